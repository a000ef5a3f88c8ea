#include "client/core/import/import_run.h"

#include <algorithm>
#include <charconv>

#include "client/core/import/import_row_steps.h"
#include "client/core/import/import_row_writes.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_writer.h"
#include "common/text/param_list.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace import_run {

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
           });
}

XmlNode FirstRow(const XmlDocument& document) {
    XmlNode root = document.root();
    if (!root) return {};
    XmlNode row = root.child();
    while (row && !row.isElement()) row = row.nextSibling();
    return row;
}

// The key of the reply's first row: the id column named, and SOL_ID or
// CLASS_ID where the statement returns them; empty without a row.
TRPL_KEY ReplyKey(const std::string& stream, const char* dbColumn, const char* idColumn) {
    TRPL_KEY key;
    try {
        XmlDocument document = XmlDocument::LoadMemory(stream, "reply");
        if (XmlNode row = FirstRow(document)) ReadRplKeyByColumns(dbColumn, idColumn, row, key);
    } catch (const std::exception&) {
        key = {};
    }
    return key;
}

// The column of an object key or the key a step kind returns.
TRPL_KEY StepReplyKey(uint8_t kind, int rowKind, const std::string& stream) {
    if (rowKind == rkClasses && (kind == skParentLookup || kind == skNewClassId))
        return ReplyKey(stream, "SOL_ID", "CLASS_ID");
    if (rowKind == rkRelations) {
        if (kind == skCreate) return ReplyKey(stream, "", "OREL_ID");
        if (kind == skValueRowLookup || kind == skValueRowId) return ReplyKey(stream, "", "ORPROP_ID");
    }
    if (kind == skRelationLookup) return ReplyKey(stream, "", "RELATION_ID");
    switch (kind) {
        case skClassLookup:
            return ReplyKey(stream, "SOL_ID", "CLASS_ID");
        case skValueRowLookup:
        case skValueRowId:
            return ReplyKey(stream, "", "OPROP_ID");
        default:
            return ReplyKey(stream, "SOL_ID", "OBJECT_ID");
    }
}

// A whole number, 0 for any other text.
int64_t Number(const std::string& text) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

bool StartsWithSelect(const std::string& text) {
    size_t at = text.find_first_not_of(" \t\r\n");
    return at != std::string::npos && SameText(std::string_view(text).substr(at, 6), "select");
}

}  // namespace import_run

TImportRun::TImportRun(TImportRunSender& sender, QObject* parent) : QObject(parent), sender_(sender) {
    TimerWait.setSingleShot(true);
    TimerWait.setInterval(10);
    connect(&TimerWait, &QTimer::timeout, this, [this] { TimerWaitTimer(); });
}

void TImportRun::Status(const std::string& phase) {
    if (!OnStatus) return;
    const int number = curRow_ - setup_.firstRec;
    const TImportRow& row = setup_.table.rows[size_t(curRow_)];
    OnStatus(phase, std::to_string(number) + ". " + (row.empty() ? std::string() : row[0]),
             curRow_ - setup_.firstRec + 1);
}

void TImportRun::PerformImport(TImportRunSetup setup) {
    setup_ = std::move(setup);
    state_ = rsRunIdle;
    curRow_ = setup_.firstRec - 1;
    AddCount = UpdCount = ErrCount = SkipCount = 0;
    ReportText.clear();
    errors_.clear();
    steps_.clear();
    runKeys_.clear();
    plan_ = {};
    constIndex_ = -1;
    dbsResult_ = -1;
    if (OnStatus) OnStatus(LangConst("UIMP_PG_STARTING"), {}, 0);
    int next = rsDbsDone;
    if (!setup_.dbsMode) {
        try {
            plan_ = BuildImportIdentPlan(setup_.items, setup_.rowKind, setup_.generation, setup_.sol);
            next = plan_.constLookups.empty() ? rsNextRow : rsResolveConst;
        } catch (const EKxError& error) {
            Fail(error.what());
            next = rsFinish;
        }
    }
    state_ = next;
    sender_.SendRunCommand("startTransaction", "");
}

void TImportRun::Continue() { TimerWait.start(); }

void TImportRun::TimerWaitTimer() {
    TimerWait.stop();
    switch (state_) {
        case rsNextRow:
            return NextImportRow();
        case rsFinish:
            return ShowImportReport();
        case rsResolveConst:
            return ResolveNextConstant();
        case rsSearch:
            return SearchNextLevel();
        case rsImportRow:
            return ImportRow();
        case rsRunSteps:
            return RunNextStep();
        case rsDbsDone:
            if (dbsResult_ == 1) ++AddCount;
            if (dbsResult_ == 2) ++UpdCount;
            dbsResult_ = -1;
            return NextImportRow();
        default:
            return;
    }
}

void TImportRun::ResolveNextConstant() {
    state_ = rsResolveConst;
    if (++constIndex_ >= int(plan_.constLookups.size())) return NextImportRow();
    const TImportColumn& item = setup_.items[size_t(plan_.constLookups[size_t(constIndex_)])];
    TImportParam c{"C", int(TDataSetFieldType::String), item.ConstVal, item.ConstVal.empty()};
    sender_.SendRunStream(ImportParamDocument({c}, ImportConstLookupQuery(item, setup_.rowKind, setup_.sol, setup_.generation)),
                          "sqlSelectParams", "");
}

void TImportRun::NextImportRow() {
    // An empty row would become a record without values (and a new one at
    // every run, as nothing matches it).
    while (++curRow_ < int(setup_.table.rows.size()) && ImportRowIsEmpty(setup_, setup_.table.rows[size_t(curRow_)]))
        ++SkipCount;
    if (curRow_ >= int(setup_.table.rows.size())) return ShowImportReport();
    keys_ = {};
    rowSearches_.clear();
    if (setup_.dbsMode) {
        Status(LangConst("UIMP_PG_UPDATING") + " ...");
        return RunDbsRow();
    }
    if (plan_.identMode || !plan_.levels[1].query.empty() || !plan_.levels[2].query.empty()) {
        Status(LangConst("UIMP_PG_SEARCHING"));
        levelIndex_ = 4;
        return SearchNextLevel();
    }
    ImportRow();
}

void TImportRun::SearchNextLevel() {
    do --levelIndex_;
    while (levelIndex_ > 0 && plan_.levels[levelIndex_ - 1].query.empty());
    if (levelIndex_ <= 0) return ImportRow();
    state_ = rsSearch;
    const TImportIdentLevel& level = plan_.levels[levelIndex_ - 1];
    const TImportRow& row = setup_.table.rows[size_t(curRow_)];
    const std::vector<TImportParam> params = ImportSearchParams(setup_.items, level.items, row);
    const std::string search = ImportParamDocument(params, level.query);
    rowSearches_.push_back(search);
    // A record an earlier row of this run made or found by the same values:
    // the server keeps the run's writes in its own transaction, which a
    // user's searches, read in one of their own, do not see.
    if (const auto known = runKeys_.find(search); known != runKeys_.end()) {
        keys_.Found = known->second;
        state_ = rsImportRow;
        return Continue();
    }
    sender_.SendRunStream(search, "sqlSelectParams", "");
}

void TImportRun::ImportRow() {
    state_ = rsRunSteps;
    stepIndex_ = -1;
    rowCreates_ = keys_.Found.IsEmpty();
    Status(rowCreates_ ? LangConst("UIMP_PG_ADDING") : LangConst("UIMP_PG_UPDATING"));
    steps_ = QueueImportRowSteps(setup_, setup_.table.rows[size_t(curRow_)], keys_);
    RunNextStep();
}

void TImportRun::RunNextStep() {
    state_ = rsRunSteps;
    for (;;) {
        if (++stepIndex_ >= int(steps_.size())) {
            // The row counts once its last statement succeeded.
            ++(rowCreates_ ? AddCount : UpdCount);
            if (!keys_.Found.IsEmpty())
                for (const std::string& search : rowSearches_) runKeys_[search] = keys_.Found;
            steps_.clear();
            return NextImportRow();
        }
        const uint8_t kind = steps_[size_t(stepIndex_)].Kind;
        if (kind == skValueUpdate && keys_.ValueRow.IsEmpty()) continue;
        if (kind == skValueRowId && !keys_.ValueRow.IsEmpty()) {
            ++stepIndex_;
            continue;
        }
        if (kind == skValueRowInsert && keys_.ValueRow.IsEmpty()) {
            ++stepIndex_;
            continue;
        }
        break;
    }
    TImportStep& step = steps_[size_t(stepIndex_)];
    if (step.Kind == skWrites) {
        const std::string writes = step.Writes(keys_);
        if (writes.empty()) return RunNextStep();  // a found record with nothing to write
        sender_.SendRunStream(writes, "writeObjects", "");
        return;
    }
    const std::string text = FillImportStepKeys(step.Sql, keys_);
    step.Params = FillImportStepKeys(step.Params, keys_);
    if (step.Kind == skValueUpdate) keys_.ValueRow = {};
    if (step.Kind == skParentLookup && step.Params.empty()) {
        sender_.SendRunCommand("getObjectKeyByPath",
                               "SOL_ID=" + std::to_string(setup_.sol) + ",\"path=" + step.Sql + "\"");
        return;
    }
    const bool query = import_run::StartsWithSelect(text) || (step.Kind >= skParentLookup && step.Kind <= skToLookup &&
                                                              !step.Params.empty());
    if (query) {
        if (step.Params.empty())
            sender_.SendRunCommand("sqlSelect", text);
        else
            sender_.SendRunStream(step.Params, "sqlSelectParams", step.Kind >= skParentLookup && step.Kind <= skToLookup ? "" : text);
    } else if (step.Params.empty()) {
        sender_.SendRunCommand("sqlExec", text);
    } else {
        sender_.SendRunStream(step.Params, "sqlExecParams", text);
    }
}

void TImportRun::RunDbsRow() {
    dbsResult_ = -1;
    state_ = rsDbsDone;
    sender_.SendRunStream(BindImportScriptRow(setup_.script, setup_.table.rows[size_t(curRow_)], setup_.table.blob),
                          "executeDbsScript", "done=$RESULT");
}

void TImportRun::Fail(const std::string& line) {
    state_ = rsFinish;
    ++ErrCount;
    errors_.push_back(line);
}

void TImportRun::ShowImportReport() {
    state_ = rsRunIdle;
    const int rows = std::max(0, int(setup_.table.rows.size()) - setup_.firstRec);
    ReportText = LangFormat("UIMP_STR_STATS", {rows, AddCount, UpdCount, ErrCount});
    if (SkipCount > 0) ReportText += "\r\n" + LangFormat("UIMP_STR_SKIPPED", {SkipCount});
    for (const std::string& line : errors_) ReportText += "\r\n" + line;
    if (OnReport) OnReport(ErrCount == 0);
}

void TImportRun::Finish(bool commit) {
    if (!commit) ReportText.clear();
    sender_.SendRunCommand(commit ? "commitTransaction" : "rollbackTransaction", "");
}

bool TImportRun::Abandon() {
    if (!transactionOpen_) return false;
    TimerWait.stop();
    state_ = rsRunIdle;
    transactionOpen_ = false;
    ReportText.clear();
    sender_.SendRunCommand("rollbackTransaction", "");
    return true;
}

void TImportRun::StoreStepKey(const std::string& stream) {
    TImportStep& step = steps_[size_t(stepIndex_)];
    const TRPL_KEY key = setup_.generation < 4 ? import_run::ReplyKey(stream, "RPL_GUID_DB", "RPL_GUID_ID")
                                               : import_run::StepReplyKey(step.Kind, setup_.rowKind, stream);
    switch (step.Kind) {
        case skCreate:
            if (setup_.rowKind != rkClasses) keys_.Found = key;
            break;
        case skNewClassId:
            keys_.Found = key;
            break;
        case skParentLookup:
            keys_.Parent = key;
            break;
        case skClassLookup:
            keys_.Class = key;
            break;
        case skRelationLookup:
            keys_.Relation = key;
            break;
        case skFromLookup:
            keys_.From = key;
            break;
        case skToLookup:
            keys_.To = key;
            break;
        case skValueRowLookup:
        case skValueRowId:
            keys_.ValueRow = key;
            break;
        default:
            break;
    }
    if (key.IsEmpty() && !step.LookupValue.empty())
        Fail(LangFormat("UIMP_ERR_NOTFOUND", {curRow_, step.LookupValue}));
}

void TImportRun::ProcessText(const std::string& event, const std::string& text) {
    using import_run::SameText;
    if (SameText(event, "transactionStarted") || SameText(event, "transactionAlreadyStarted")) {
        transactionOpen_ = true;
        return Continue();
    }
    if (SameText(event, "transactionCommited")) {
        transactionOpen_ = false;
        if (OnClosed) OnClosed(0);
        return;
    }
    if (SameText(event, "noActiveTransaction")) {
        transactionOpen_ = false;
        ReportText += "\r\nnoActiveTransaction";
        if (OnClosed) OnClosed(1);
        return;
    }
    if (SameText(event, "transactionRolledback")) {
        transactionOpen_ = false;
        if (OnClosed) OnClosed(2);
        return;
    }
    if (SameText(event, "sqlTxtDone")) {
        try {
            dbsResult_ = text.empty() ? 0 : std::stoi(text);
        } catch (const std::exception&) {
            dbsResult_ = 0;
        }
        return Continue();
    }
    if (SameText(event, "objectKeyByPath")) {
        if (state_ == rsRunSteps && stepIndex_ >= 0 && stepIndex_ < int(steps_.size())) {
            keys_.Parent = StrToKey(text);
            if (keys_.Parent.IsEmpty()) Fail(LangFormat("UIMP_ERR_NOTFOUND", {curRow_, steps_[size_t(stepIndex_)].LookupValue}));
        }
        return Continue();
    }
    if (SameText(event, "objectsWritten")) {
        // The new object's or link's key, when the row made one.
        const int64_t id = import_run::Number(ParamValue(ParseParamsText(text), kImportFoundVar));
        if (id != 0 && keys_.Found.IsEmpty()) keys_.Found = {setup_.rowKind == rkRelations ? 0 : setup_.sol, id};
        return Continue();
    }
    if (SameText(event, "rowsAffected")) return Continue();
    if (SameText(event, "commandFail") || SameText(event, "commandWarning") || SameText(event, "sqlTxtFailed")) {
        Fail(LangConst("MT_COMMONERROR") + " " + text);
        return Continue();
    }
}

void TImportRun::ProcessData(const std::string& stream) {
    switch (state_) {
        case rsResolveConst:
            setup_.items[size_t(plan_.constLookups[size_t(constIndex_)])].ResolvedKey =
                setup_.generation < 4 ? import_run::ReplyKey(stream, "RPL_GUID_DB", "RPL_GUID_ID")
                : import_run::ReplyKey(stream, "SOL_ID", "CLASS_ID").IsEmpty()
                    ? import_run::ReplyKey(stream, "SOL_ID", "OBJECT_ID")
                    : import_run::ReplyKey(stream, "SOL_ID", "CLASS_ID");
            break;
        case rsSearch:
            keys_.Found = setup_.generation < 4   ? import_run::ReplyKey(stream, "RPL_GUID_DB", "RPL_GUID_ID")
                          : setup_.rowKind == rkRelations ? import_run::ReplyKey(stream, "", "OREL_ID")
                              : import_run::ReplyKey(stream, "SOL_ID", setup_.rowKind == rkClasses ? "CLASS_ID" : "OBJECT_ID");
            if (!keys_.Found.IsEmpty()) state_ = rsImportRow;
            break;
        case rsRunSteps:
            if (stepIndex_ >= 0 && stepIndex_ < int(steps_.size())) StoreStepKey(stream);
            break;
        default:
            return;
    }
    Continue();
}

}  // namespace kx
