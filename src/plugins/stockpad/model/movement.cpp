#include <stdexcept>

#include "common/language/language_manager.h"
#include "plugins/stockpad/model/display_format.h"
#include "plugins/stockpad/model/icon_image_index.h"
#include "plugins/stockpad/model/material.h"
#include "plugins/stockpad/model/moveable.h"
#include "plugins/stockpad/model/stockpad_ids.h"

namespace kx::stockpad {
namespace {

// A destination's figures after a quantity at a price leaves (sign -1) or
// enters (sign 1) it: the price stays the quantity-weighted average of what
// is in it, and nothing is left at price 0 (no division by zero).
void MoveThroughDestination(TMaterial& destination, long double quantity, long double price, int sign) {
    const long double remaining = destination.Quantity + sign * quantity;
    if (remaining == 0) {
        destination.Price = 0;
        destination.Quantity = 0;
        return;
    }
    destination.Price = (destination.Price * destination.Quantity + sign * price * quantity) / remaining;
    destination.Quantity = remaining;
}

}  // namespace

TMovement::TMovement() {
    ClassSolID = kStockpadSolutionID;
    ClassID = kClassMovement;
    IconID = kIconMovement;
    ImageIndex = IconImageIndex(IconID);
    Name = LangConst("STR_NEW_MOVEMENT", "Novy pohyb");
    ClassName = "Pohyb";
}

// The materials get back what the item moved.
TMovement::~TMovement() { SetQuantityAndPrice(0, 0); }

void TMovement::SetSource(TMaterial* material) {
    if (Source) throw std::logic_error("the item has a source already");
    Source = material;
    if (!material) return;
    QuantityUnit = material->QuantityUnit;
    PriceUnit = material->PriceUnit;
    if (!Destination) Name = material->Caption();
}

void TMovement::SetDestination(TMaterial* material) {
    if (Destination) throw std::logic_error("the item has a destination already");
    Destination = material;
    if (!material) return;
    if (QuantityUnit.empty()) QuantityUnit = material->QuantityUnit;
    if (PriceUnit.empty()) PriceUnit = material->PriceUnit;
    Name = material->Caption();
    material->Quantity += Quantity;
}

void TMovement::SetQuantityAndPrice(long double quantity, long double price) {
    if (quantity == Quantity && price == Price) return;
    if (Source) Source->Quantity += Quantity - quantity;
    if (Destination && Quantity != 0) MoveThroughDestination(*Destination, Quantity, Price, -1);
    if (Destination && quantity != 0) MoveThroughDestination(*Destination, quantity, price, 1);
    Quantity = quantity;
    Price = price;
}

std::string TMovement::QuantityText() const {
    std::string text;
    if (Destination) text = FormatDisplayFloat(Destination->Quantity - Quantity) + " + ";
    return text + FormatDisplayFloat(Quantity) + " " + QuantityUnit;
}

std::string TMovement::PriceText() const { return FormatDisplayFloat(Price) + " " + PriceUnit; }

}  // namespace kx::stockpad
