#pragma once
// The manager's operations as the windows' tests need them: documents and
// items kept as plain lists, figures set as given, and a sequence whose
// replies wait until the test delivers them, as the command channel's
// replies arrive later on the event loop.
#include <QCoreApplication>
#include <QEventLoop>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugins/stockpad/model/display_format.h"
#include "plugins/stockpad/model/object_with_material.h"
#include "plugins/stockpad/ui/stockpad_operations.h"

namespace kx::stockpad::doubles {

struct TOperationsDouble {
    // Fills a manager as a finished load would.
    std::function<void(TStockpadDM&)> Loader;
    // The sequence ("load", "options", "save") whose reply is a failure with FailureText.
    std::string FailOn, FailureText = "Spojení se serverem bylo přerušeno.";
    std::string SummaryFile;
    std::vector<std::function<void()>> Pending;
    std::vector<std::pair<long double, long double>> FiguresSet;
    TStockpadDM Sender{2, 384};  // the sender of delivered replies

    std::vector<std::pair<TStockpadDM*, TStockpadDM::TTextNotify>> failed;

    TStockpadDM::TTextNotify FailedHandler(TStockpadDM& dm) {
        for (auto& [manager, handler] : failed)
            if (manager == &dm) return handler;
        return {};
    }
    // A reply that reaches the manager's handlers as they are now.
    void QueueLoaded(TStockpadDM& dm) {
        Pending.push_back([this, handler = dm.OnLoaded] {
            if (handler) handler(Sender);
        });
    }
    void QueueSaved(TStockpadDM& dm) {
        Pending.push_back([this, handler = dm.OnSaved] {
            if (handler) handler(Sender);
        });
    }
    void QueueFailure(TStockpadDM& dm, const std::string& text) {
        Pending.push_back([this, error = dm.OnError, fail = FailedHandler(dm), text] {
            if (error) error(Sender, text);
            if (fail) fail(Sender, text);
        });
    }
    // Runs the replies that arrived so far.
    void Deliver() {
        std::vector<std::function<void()>> replies;
        replies.swap(Pending);
        for (auto& reply : replies) reply();
        QCoreApplication::processEvents();
    }

    void Install() {
        TStockpadOperations& o = StockpadOperations();
        o = {};
        o.SetOnFailed = [this](TStockpadDM& dm, TStockpadDM::TTextNotify handler) {
            std::erase_if(failed, [&](auto& entry) { return entry.first == &dm; });
            if (handler) failed.emplace_back(&dm, std::move(handler));
        };
        o.StartLoading = o.Load = [this](TStockpadDM& dm) {
            if (FailOn == "load") return QueueFailure(dm, FailureText);
            dm.Moveables.Clear();
            if (Loader) Loader(dm);
            QueueLoaded(dm);
        };
        o.SaveOptions = [this](TStockpadDM& dm) {
            if (FailOn == "options") return QueueFailure(dm, FailureText);
            dm.Step = 19;
            QueueSaved(dm);
        };
        o.Save = [this](TStockpadDM& dm) {
            if (FailOn == "save") return QueueFailure(dm, FailureText);
            dm.Step = 20;
            dm.SummaryHtml = "<html><body><p id='all'>Všechny doklady</p></body></html>";
            dm.SummaryHtmlFile = SummaryFile;
            QueueSaved(dm);
        };
        o.SelectGenerator = [](TStockpadDM& dm, TGenerator* generator) { dm.Generator = generator; };
        o.SelectReport = [](TStockpadDM& dm, TReport* report) { dm.Report = report; };
        o.SetLocation = [](TStockpadDM& dm, std::unique_ptr<TObjectDB> location) { dm.Location = std::move(location); };
        o.GetMoveableFor = [](TStockpadDM& dm, TObjectDB* source, TObjectDB* destination) -> TMoveable* {
            for (TMoveable* document : dm.Moveables)
                if (document->ParentID == source->ObjectID && document->ObjectID == destination->ObjectID)
                    return document;
            std::unique_ptr<TMoveable> document;
            if (dm.Mode() == 1) document = std::make_unique<TIncoming>();
            else if (dm.Mode() == 2) document = std::make_unique<TTransfer>();
            else document = std::make_unique<TDistribution>();
            // The pair is kept in the key fields, which nothing else reads here.
            document->ParentID = source->ObjectID;
            document->ObjectID = destination->ObjectID;
            document->Name = source->Name + " -> " + destination->Name;
            return dm.Moveables.Add(std::move(document));
        };
        o.RemoveMoveable = [](TStockpadDM& dm, TMoveable* document) { dm.Moveables.Remove(document); };
        o.ClearMoveables = [](TStockpadDM& dm) { dm.Moveables.Clear(); };
        o.SetQuantityAndPrice = [this](TMovement& item, long double quantity, long double price) {
            FiguresSet.emplace_back(quantity, price);
            item.Quantity = quantity;
            item.Price = price;
        };
        o.SetDestination = [](TMovement& item, TMaterial* material) {
            item.Destination = material;
            if (material) item.Name = material->Caption();
        };
        o.GetMovement = [](TMoveable& document, TMaterial* source, TMaterial* destination) {
            for (TMovement* item : document.Movements)
                if (item->Source == source && item->Destination == destination) return item;
            auto item = std::make_unique<TMovement>();
            item->Source = source;
            item->Destination = destination;
            item->Name = source ? source->Caption() : destination ? destination->Caption() : std::string();
            return document.Movements.Add(std::move(item));
        };
        o.RemoveMovement = [](TMoveable& document, TMovement* item) { document.Movements.Remove(item); };
        o.QuantityText = [](const TMovement& item) { return FormatDisplayFloat(item.Quantity); };
    }
    ~TOperationsDouble() { StockpadOperations() = {}; }
};

}  // namespace kx::stockpad::doubles
