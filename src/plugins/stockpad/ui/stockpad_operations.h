#pragma once
// The manager's and the documents' operations that the windows call, as
// hooks: the loading and saving sequence, the options, the documents with
// their items and their texts. The module fills them at start; an unset
// hook does nothing (and an unset text hook gives the fallback).
#include <functional>
#include <memory>
#include <string>

#include "plugins/stockpad/model/stockpad_dm.h"

namespace kx::stockpad {

struct TStockpadOperations {
    using TManagerCall = std::function<void(TStockpadDM&)>;
    // The sequence: a first load, a fresh load, saving the documents, the options.
    TManagerCall StartLoading, Load, Save, SaveOptions, ClearMoveables;
    // A failure reply ended the sequence (after OnError with its text).
    std::function<void(TStockpadDM&, TStockpadDM::TTextNotify)> SetOnFailed;
    std::function<void(TStockpadDM&, TGenerator*)> SelectGenerator;
    std::function<void(TStockpadDM&, TReport*)> SelectReport;
    // The manager takes the location over.
    std::function<void(TStockpadDM&, std::unique_ptr<TObjectDB>)> SetLocation;
    std::function<TMoveable*(TStockpadDM&, TObjectDB* source, TObjectDB* destination)> GetMoveableFor;
    std::function<void(TStockpadDM&, TMoveable*)> RemoveMoveable;

    // Items and documents.
    std::function<void(TMovement&, long double quantity, long double price)> SetQuantityAndPrice;
    std::function<void(TMovement&, TMaterial*)> SetDestination;
    std::function<TMovement*(TMoveable&, TMaterial* source, TMaterial* destination)> GetMovement;
    std::function<void(TMoveable&, TMovement*)> RemoveMovement;

    // Texts.
    std::function<std::string(const TMoveable&)> MoveableCaption, TotalPriceText;
    std::function<std::string(const TMovement&)> QuantityText, PriceText;
    std::function<std::string(const TGenerator&)> FormatNumber;
};

// The plug-in's one set.
TStockpadOperations& StockpadOperations();

// The text hook's answer, or the fallback when it is unset.
template <class T>
std::string OperationText(const std::function<std::string(const T&)>& hook, const T& object,
                          const std::string& fallback) {
    return hook ? hook(object) : fallback;
}

}  // namespace kx::stockpad
