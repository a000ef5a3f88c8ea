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

namespace kx {
struct TTCPCommand;
}  // namespace kx

namespace kx::stockpad {

// The three kinds of document a manager prepares.
enum : uint8_t { kModeIncoming = 1, kModeTransfer = 2, kModeDistribution = 3 };

// The state a command of the sequence was sent in; its reply continues there.
struct TStateToken {
    uint8_t Operation = 0, Step = 0, SubStep = 0;
};

class TStockpadDM {
public:
    using TNotify = std::function<void(TStockpadDM& sender)>;
    using TTextNotify = std::function<void(TStockpadDM& sender, const std::string& text)>;

    // The mode is fixed for the manager's life; in transfer its
    // destinations are the stores its sources own.
    TStockpadDM(uint8_t mode, int32_t solutionId);
    // Commands still queued for the manager are dropped; a reply on its way
    // finds the manager gone and is not read.
    ~TStockpadDM();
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
    // A failure reply ended the sequence (after OnError with its text).
    TTextNotify OnFailed;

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

    // Loading and saving (one chain of server commands, one at a time).
    void Load();
    void Clear();
    void StartLoading();
    void NextStep();
    void CommandDone(const TStateToken& token, TTCPCommand& command);
    std::string GetProgressText() const;
    // The work stack: the top, the top when it is a T (or below T), taking it off.
    TModelObject* Top() const { return WorkStack.empty() ? nullptr : WorkStack.back(); }
    template <class T>
    T* TopAs() const { return dynamic_cast<T*>(Top()); }
    TModelObject* Pop();
    TPropertyDB* FindExProp(int32_t propertyId) const;
    // ExPropIDs names at least one property id.
    bool HasExProps() const;
    // The options of the mode, one per command.
    void SaveOptions();
    // Queues a command of the sequence on the library's channel with the
    // current state as its token; its reply comes to CommandDone.
    void Send(const std::string& name, const std::string& params, const std::string& stream = {});
    // The documents' reports, then the saving script (step 18); OnSaved
    // after the server's reply, OnError and OnFailed when it fails.
    void Save();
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
    // Report becomes the selected one (none clears it); a report without
    // its template fetches it (step 4, read also while idle).
    void SelectReport(TReport* report);

private:
    void RequestOption();
    void WriteOption();
    bool WriteCurrentOption();
    std::string ReadOption(const TTCPCommand& command);
    std::string RunReader(const TTCPCommand& command);
    void NextLoadingStep();
    void NextOptionStep();
    void NextSavingStep();
    void NextPhase();
    void SendSql(const std::string& statement) { Send("sqlSelect", statement); }
    void DoLoaded();
    void DoSaved();
    void DoError(const std::string& text);
    void DoProgress(const std::string& text);
    // The sequence ends on the error: OnError, then OnFailed.
    void Fail(const std::string& text);
    void SaveDocuments();

    const uint8_t mode_;
    bool failed_ = false;  // the last command's reply was a failure
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // replies check it
};

}  // namespace kx::stockpad
