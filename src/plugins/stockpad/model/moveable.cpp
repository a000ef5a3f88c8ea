#include <stdexcept>

#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "plugins/stockpad/model/display_format.h"
#include "plugins/stockpad/model/icon_image_index.h"
#include "plugins/stockpad/model/material.h"
#include "plugins/stockpad/model/moveable.h"
#include "plugins/stockpad/model/object_with_material.h"
#include "plugins/stockpad/model/stockpad_ids.h"

namespace kx::stockpad {
namespace {

void InitDocument(TMoveable& document, int32_t classId, std::string name, const char* className) {
    document.ClassSolID = kStockpadSolutionID;
    document.ClassID = classId;
    document.IconID = kIconDocument;
    document.ImageIndex = IconImageIndex(kIconDocument);
    document.Name = std::move(name);
    document.ClassName = className;
}

template <class T>
void SetOnce(T*& field, T* value) {
    if (field) throw std::logic_error("the document's partner or store is set already");
    field = value;
}

std::string NameOf(const TObjectDB* object) { return object ? object->Name : std::string(); }

}  // namespace

std::string TMoveable::Caption() const {
    return TObjectDB::Caption() + " [" + NameOf(SourceObject()) + " -> " + NameOf(DestinationObject()) + "]";
}

TMovement* TMoveable::AddMovement(std::unique_ptr<TMovement> item) {
    if (item && !Movements.Contains(item.get())) item->ParentID = ObjectID;
    return Movements.AddOnce(std::move(item));
}

TMovement* TMoveable::GetMovement(TMaterial* source, TMaterial* destination) {
    for (TMovement* item : Movements)
        if (item->Source == source && item->Destination == destination) return item;
    auto item = std::make_unique<TMovement>();
    item->SetSource(source);
    item->SetDestination(destination);
    return AddMovement(std::move(item));
}

long double TMoveable::TotalPrice() const {
    long double total = 0;
    for (const TMovement* item : Movements) total += item->Quantity * item->Price;
    return total;
}

std::string TMoveable::PriceUnitText() const {
    for (const TMovement* item : Movements)
        if (!item->PriceUnit.empty()) return item->PriceUnit;
    return {};
}

std::string TMoveable::TotalPriceText() const {
    return std::string(TrimControlsView(FormatDisplayFloat(TotalPrice()) + " " + PriceUnitText()));
}

void TMoveable::SetNumber(const std::string& number) {
    if (number == Number) return;
    Number = number;
    Name = "č. " + number;
}

TIncoming::TIncoming() { InitDocument(*this, kClassIncoming, LangConst("STR_NEW_INCOMING", "Novy prijem"), "Příjem"); }
void TIncoming::SetSupplier(TSupplier* supplier) { SetOnce(Supplier, supplier); }
void TIncoming::SetStore(TStore* store) { SetOnce(Store, store); }
TObjectWithMaterial* TIncoming::SourceObject() const { return Supplier; }
TObjectWithMaterial* TIncoming::DestinationObject() const { return Store; }

TTransfer::TTransfer() { InitDocument(*this, kClassTransfer, LangConst("STR_NEW_TRANSFER", "Novy presun"), "Přesun"); }
void TTransfer::SetSourceStore(TStore* store) { SetOnce(SourceStore, store); }
void TTransfer::SetDestStore(TStore* store) { SetOnce(DestStore, store); }
TObjectWithMaterial* TTransfer::SourceObject() const { return SourceStore; }
TObjectWithMaterial* TTransfer::DestinationObject() const { return DestStore; }

TDistribution::TDistribution() {
    InitDocument(*this, kClassDistribution, LangConst("STR_NEW_DISTRIBUTION", "Novy vydej"), "Výdej");
}
void TDistribution::SetStore(TStore* store) { SetOnce(Store, store); }
void TDistribution::SetCustomer(TCustomer* customer) { SetOnce(Customer, customer); }
TObjectWithMaterial* TDistribution::SourceObject() const { return Store; }
TObjectWithMaterial* TDistribution::DestinationObject() const { return Customer; }

}  // namespace kx::stockpad
