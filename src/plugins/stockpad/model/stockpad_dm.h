#pragma once
// The manager of one wizard window: the stores, partners, material types,
// documents, generators, reports and extended properties of one mode, and
// the state of the sequence that loads and saves them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugins/stockpad/model/class_db.h"
#include "plugins/stockpad/model/generator.h"
#include "plugins/stockpad/model/moveable.h"
#include "plugins/stockpad/model/object_db.h"
#include "plugins/stockpad/model/object_list.h"
#include "plugins/stockpad/model/property_db.h"
#include "plugins/stockpad/model/report.h"

namespace kx::stockpad {

// The three kinds of document a manager prepares.
enum : uint8_t { kModeIncoming = 1, kModeTransfer = 2, kModeDistribution = 3 };

class TStockpadDM {
public:
    using TNotify = std::function<void(TStockpadDM& sender)>;
    using TTextNotify = std::function<void(TStockpadDM& sender, const std::string& text)>;

    // The mode is fixed for the manager's life; in transfer its
    // destinations are the stores its sources own.
    TStockpadDM(uint8_t mode, int32_t solutionId);
    TStockpadDM(const TStockpadDM&) = delete;
    TStockpadDM& operator=(const TStockpadDM&) = delete;

    int32_t SolutionID;
    std::string ExPropIDs;  // comma-separated ids of the extended properties
    std::string UserName;
    uint8_t Mode() const { return mode_; }
    uint8_t Operation = 0, Step = 0, SubStep = 0;
    // Objects whose details are still to be loaded; not owned.
    std::vector<TModelObject*> WorkStack;

    TNotify OnLoaded, OnSaved;
    TTextNotify OnError, OnProgress;

    // The lists are declared so that the documents go before the stores and
    // partners whose materials their items refer to.
    // Suppliers (income) or stores (transfer, distribution).
    TObjectList<TObjectDB> Sources;
    // Stores (income, transfer) or customers (distribution).
    TObjectList<TObjectDB> Destinations;
    TObjectList<TMaterialType> MaterialTypes;
    TObjectList<TMoveable> Moveables;
    TObjectList<TGenerator> Generators;
    TObjectList<TReport> Reports;
    TObjectList<TPropertyDB> ExProps;

    TGenerator* Generator = nullptr;  // the selected one, in Generators
    TReport* Report = nullptr;  // the selected one, in Reports
    std::unique_ptr<TObjectDB> Location;  // where new documents are created
    bool AllowPrice = true;
    std::string SummaryHtml, SummaryHtmlFile;

    TObjectDB* GetSource(int index) const { return Sources.Get(index); }
    int SourceCount() const { return Sources.Count(); }
    TObjectDB* GetDestination(int index) const { return Destinations.Get(index); }
    int DestinationCount() const { return Destinations.Count(); }
    TMaterialType* GetMaterialType(int index) const { return MaterialTypes.Get(index); }
    int MaterialTypeCount() const { return MaterialTypes.Count(); }
    TGenerator* GetGenerator(int index) const { return Generators.Get(index); }
    int GeneratorCount() const { return Generators.Count(); }
    TReport* GetReport(int index) const { return Reports.Get(index); }
    int ReportCount() const { return Reports.Count(); }
    TMoveable* GetMoveable(int index) const { return Moveables.Get(index); }
    int MoveableCount() const { return Moveables.Count(); }

    // Documents, numbering and location (stockpad_movements.cpp).
    // The document of that source and destination, made (of the mode's
    // kind) and added when there is none; objects of the wrong class raise.
    TMoveable* GetMoveableFor(TObjectDB* source, TObjectDB* destination);
    // Takes document over under the location, numbered by the generator;
    // nothing for none or a document listed already.
    TMoveable* AddMoveable(std::unique_ptr<TMoveable> document);
    // Freeing a document frees its items, which give their quantities back.
    void RemoveMoveable(const TMoveable* document) { Moveables.Remove(document); }
    void DeleteMoveable(int index) { Moveables.Delete(index); }
    void ClearMoveables() { Moveables.Clear(); }
    // Generator numbers every document anew; the one selected before goes
    // back to its loaded counter. Nothing for the selected one or one that
    // is not in Generators.
    void SelectGenerator(TGenerator* generator);
    // The manager takes location over; every document moves under it.
    void SetLocation(std::unique_ptr<TObjectDB> location);

private:
    const uint8_t mode_;
};

}  // namespace kx::stockpad
