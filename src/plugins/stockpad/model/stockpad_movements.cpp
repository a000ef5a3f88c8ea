// The manager's documents: which document a pair of objects gets, their
// numbers and their place.
#include <stdexcept>
#include <typeinfo>

#include "plugins/stockpad/model/object_with_material.h"
#include "plugins/stockpad/model/stockpad_dm.h"
#include "plugins/stockpad/model/stockpad_statements.h"

namespace kx::stockpad {
namespace {

// Null stays null, but an object of another class throws, so a wrong argument is not mistaken for
// a missing one.
template <class T>
T* As(TObjectDB* object) {
    auto* result = dynamic_cast<T*>(object);
    if (object && !result) throw std::bad_cast();
    return result;
}

// A throw from As frees the half-made document, and GetMoveableFor has added nothing to Moveables
// by then.
std::unique_ptr<TMoveable> NewMoveable(uint8_t mode, TObjectDB* source, TObjectDB* destination) {
    switch (mode) {
        case kModeIncoming: {
            auto document = std::make_unique<TIncoming>();
            document->SetSupplier(As<TSupplier>(source));
            document->SetStore(As<TStore>(destination));
            return document;
        }
        case kModeTransfer: {
            auto document = std::make_unique<TTransfer>();
            document->SetSourceStore(As<TStore>(source));
            document->SetDestStore(As<TStore>(destination));
            return document;
        }
        case kModeDistribution: {
            auto document = std::make_unique<TDistribution>();
            document->SetStore(As<TStore>(source));
            document->SetCustomer(As<TCustomer>(destination));
            return document;
        }
        default: throw std::logic_error("the manager has no document kind for its mode");
    }
}

}  // namespace

TMoveable* TStockpadDM::GetMoveableFor(TObjectDB* source, TObjectDB* destination) {
    // Documents match by the addresses of both objects, not by ids, and by direction: store A to B
    // and store B to A are two documents.
    for (TMoveable* document : Moveables)
        if (document->SourceObject() == source && document->DestinationObject() == destination) return document;
    return AddMoveable(NewMoveable(mode_, source, destination));
}

TMoveable* TStockpadDM::AddMoveable(std::unique_ptr<TMoveable> document) {
    // Tested before numbering, so that a null or already listed document draws no number from the
    // generator.
    if (document && !Moveables.Contains(document.get())) {
        if (Location) document->ParentID = Location->ObjectID;
        if (Generator) document->SetNumber(Generator->NextNumber());
    }
    return Moveables.AddOnce(std::move(document));
}

void TStockpadDM::SelectGenerator(TGenerator* generator) {
    if (generator == Generator || !Generators.Contains(generator)) return;
    if (Generator) {
        Generator->Reset();
        Generator->Selected = false;
    }
    Generator = generator;
    generator->Selected = true;
    // Numbers are drawn in list order: with three documents the new generator is asked three
    // times, and the next document added takes the fourth.
    for (TMoveable* document : Moveables) document->SetNumber(generator->NextNumber());
}

void TStockpadDM::SetLocation(std::unique_ptr<TObjectDB> location) {
    // Releasing the parameter keeps it from deleting, at the end of the call, the object that
    // Location already owns.
    if (location && location.get() == Location.get()) {
        location.release();
        return;
    }
    Location = std::move(location);
    for (TMoveable* document : Moveables) document->ParentID = Location ? Location->ObjectID : 0;
}

void TStockpadDM::SelectReport(TReport* report) {
    if (report == Report) return;
    Report = report;
    if (!report || !report->TemplateText.empty()) return;
    if (Operation != 1) Operation = 0;  // the template's reply is read while idle
    Step = 4;
    // The report is put on the stack, where the loading chain also has it when it asks for step 4.
    WorkStack.push_back(report);
    Send("getTemplate", ReportTemplateParams(report->Header, report->Storage, SolutionID));
}

}  // namespace kx::stockpad
