#pragma once
// The run of the universal import: imports the data rows of the source table
// inside one server transaction, one command at a time; on 4.x databases a
// row's writes go as one writeObjects list, whose rights the server checks. Each reply goes to
// ProcessText or ProcessData; the run continues from a one-shot 10 ms timer,
// so that no command is sent from inside a reply handler. The wizard and the
// command-line import share it through a small sender interface.
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/core/import/import_column.h"
#include "client/core/import/import_ident.h"
#include "client/core/import/import_table.h"

namespace kx {

class TImportRunSender {
public:
    virtual ~TImportRunSender() = default;
    virtual void SendRunCommand(const std::string& command, const std::string& params) = 0;
    virtual void SendRunStream(const std::string& stream, const std::string& command, const std::string& params) = 0;
};

enum TImportStepKind : uint8_t {
    skCreate = 0,
    skUpdate = 1,
    skNewClassId = 2,
    skParentLookup = 3,
    skClassLookup = 4,
    skRelationLookup = 5,
    skFromLookup = 6,
    skToLookup = 7,
    skValueRowLookup = 8,
    skValueUpdate = 9,
    skValueRowId = 10,
    skValueRowInsert = 11,
    skWrites = 12,
};

// The keys gathered while one row's statements run.
struct TImportRowKeys {
    TRPL_KEY Found, Parent, Class, Relation, From, To, ValueRow;
};

// One queued statement. Sql may hold "%K" places filled from the keys
// gathered so far when the step is sent (see FillStepKeys). A step of kind
// skWrites is the row's list of writes for writeObjects, made from the keys
// when it is sent.
struct TImportStep {
    uint8_t Kind = skCreate;
    std::string Params;  // one-row DATASET document, or empty
    std::string Sql;
    std::string LookupValue;  // the value a lookup searches for; not found = row error
    std::function<std::string(const TImportRowKeys&)> Writes = {};
};

enum TImportRunState : int {
    rsRunIdle = -1,
    rsNextRow = 0,
    rsFinish = 1,
    rsResolveConst = 2,
    rsSearch = 3,
    rsImportRow = 4,
    rsRunSteps = 5,
    rsDbsDone = 6,
};

struct TImportRunSetup {
    TImportSourceTable table;
    TImportColumns items;
    int rowKind = rkObjects;
    int generation = 4;
    int sol = 0;
    int firstRec = 1;
    bool dbsMode = false;
    std::string script;
};

class TImportRun : public QObject {
    Q_OBJECT
public:
    explicit TImportRun(TImportRunSender& sender, QObject* parent = nullptr);

    // Starts the run: sends startTransaction.
    void PerformImport(TImportRunSetup setup);
    // On the commit page: commits or rolls back.
    void Finish(bool commit);
    // Rolls back the open transaction (Cancel, closing); false when none is open.
    bool Abandon();
    bool TransactionOpen() const { return transactionOpen_; }

    void ProcessText(const std::string& event, const std::string& text);
    void ProcessData(const std::string& stream);

    const TImportRunSetup& Setup() const { return setup_; }
    int RunState() const { return state_; }
    int AddCount = 0, UpdCount = 0, ErrCount = 0;
    // Rows with nothing to import (empty lines, empty rows of a sheet).
    int SkipCount = 0;
    std::string ReportText;

    // The report is ready (the run ended); commit is the recommended choice.
    std::function<void(bool commit)> OnReport;
    // The transaction ended: 0 committed, 2 rolled back, 1 no active transaction.
    std::function<void(int result)> OnClosed;
    // Status lines: the first names the phase, the second the row.
    std::function<void(const std::string& phase, const std::string& row, int position)> OnStatus;

    QTimer TimerWait;

private:
    void TimerWaitTimer();
    void Continue();
    void NextImportRow();
    void ResolveNextConstant();
    void SearchNextLevel();
    void ImportRow();
    void RunNextStep();
    void RunDbsRow();
    void ShowImportReport();
    void Fail(const std::string& line);
    void StoreStepKey(const std::string& stream);
    void Status(const std::string& phase);

    TImportRunSender& sender_;
    TImportRunSetup setup_;
    TImportIdentPlan plan_;
    int state_ = rsRunIdle;
    // The table's row r is the source's r-th line or record, so a row's
    // error names curRow_ as the user counts it in his file.
    int curRow_ = 0;
    int levelIndex_ = 0;
    int constIndex_ = 0;
    int stepIndex_ = -1;
    int dbsResult_ = -1;
    bool rowCreates_ = false;
    bool transactionOpen_ = false;
    std::string rowPhase_;
    TImportRowKeys keys_;
    std::vector<TImportStep> steps_;
    std::vector<std::string> errors_;
    // The searches of the current row, and the record each search of an
    // earlier row of the run gave it.
    std::vector<std::string> rowSearches_;
    std::map<std::string, TRPL_KEY> runKeys_;
};

}  // namespace kx
