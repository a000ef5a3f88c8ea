/*
 * Sends buffered edits to the server, one command per operation, and takes the answer back into
 * the operation that asked. Save calls StartBatches, which executes operations up to the first one
 * that has dependents. A row answer goes through ReadRows, PassResults and Finish; Finished then
 * counts the operation off and, when none is outstanding, starts the next batch. Params is built
 * only in Execute, so a key handed over by PassResults is already in the dependent's command. Done
 * alone decides whether an operation still has to be sent.
 */
#include "client/core/schema/join_operations.h"

#include <charconv>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/schema/class_manager_sql.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/param_list.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace join_operations {

// The row's child element of that exact name as a number; fallback when it
// is missing or no integer.
int64_t RowNumber(const XmlNode& row, const char* name, int64_t fallback) {
    const XmlNode cell = row.child(name);
    if (!cell) return fallback;
    const std::string text = cell.text();
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole cell: "12" gives 12, while "12a", " 12" and a value too large
    // for 64 bits give the fallback.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value : fallback;
}

std::string KeyText(const TRPL_KEY& key) { return std::to_string(key.DbID) + "," + std::to_string(key.ID); }

}  // namespace join_operations

using join_operations::RowNumber;

// --- TBufOp ---

void TBufOp::Finish(bool succeeded, const std::string& errorText) {
    Done = true;
    Succeeded = succeeded;
    ErrorText = succeeded ? std::string() : errorText;
}

void TBufOp::Execute() {
    // A command that cannot go out finishes the requester at once: the
    // owner must find it done then, or it would send it again.
    Finish(false, LangConst("MT_JOIN_NOTSENT", "Příkaz nebylo možno odeslat (bez spojení)."));
    // Unless the command was refused, the failure set above is taken back and the operation counts
    // as pending. Succeeded stays false until an answer says otherwise.
    if (SendCommand(Command(), Params()) != srRefused) {
        Done = false;
        ErrorText.clear();
    }
}

void TBufOp::Cancel() {
    // With Done cleared, the operation is again among those the next StartBatches sends.
    Done = false;
    Succeeded = false;
    ErrorText.clear();
}

// For most operations a plain command reply is a failure, because they wait for rows. The error
// text is the reply's parameters, or its event name when there are none.
void TBufOp::ProcessCommand(TPrcResponse& response) {
    PassResults();
    TBaseDataCMM::ProcessCommand(response);
    Finish(false, response.Params.empty() ? response.Event : response.Params);
}

void TBufOp::ProcessStream(TPrcResponse& response) {
    bool expected = false;
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(response.Stream, ClassName());
        // ReadRows must run before PassResults, as it fills the keys that are passed on. An answer
        // without a root never reaches it, and one that raises EKxError while being read counts as
        // unexpected.
        expected = doc.root() && ReadRows(doc.root().children("R"));
    } catch (const EKxError&) {
        expected = false;
    }
    PassResults();
    TBaseDataCMM::ProcessStream(response);
    // Only the rows the operation waits for are a success: an empty or
    // foreign answer would leave its dependents without the keys they need.
    Finish(expected, LangConst("MT_JOIN_UNEXPECTED", "Server neodpověděl očekávanými daty."));
}

// --- the operations ---

std::string TOpNewJoin::Params() const { return MakeJunctureSql(FirstKey, SecondKey, std::nullopt); }

// Clears the old result first, so an answer without rows leaves an empty key and fails. With
// several rows the last one wins.
bool TOpNewJoin::ReadRows(const std::vector<XmlNode>& rows) {
    NewKey = {0, 0};
    NewName.clear();
    for (const XmlNode& row : rows) {
        NewKey = {RowNumber(row, "NSHADOW_SOL", 0), RowNumber(row, "NSHADOW_ID", 0)};
        const XmlNode name = row.child("NSHADOW_NAME");
        NewName = name ? name.text() : std::string();
    }
    return !NewKey.IsEmpty();
}

// The new juncture's key becomes the JoinKey of a member to be added, but the NodeKey of a data
// connection. Dependents of other types are left as they are.
void TOpNewJoin::PassResults() {
    for (TBufOp* dependent : Dependents) {
        if (auto* add = dynamic_cast<TOpAddClass*>(dependent))
            add->JoinKey = NewKey;
        else if (auto* data = dynamic_cast<TOpConnData*>(dependent))
            data->NodeKey = NewKey;
    }
}

std::string TOpDelJoin::Params() const { return DeleteJunctureSql(JoinKey); }

std::string TOpAddClass::Params() const { return JunctureClassSql(MemberKey, JoinKey); }

std::string TOpDelClass::Params() const { return DeleteJunctureSql(MemberKey); }

// An empty JoinKey selects NodeKey, which is the field TOpNewJoin fills in for its dependents.
std::string TOpConnData::Params() const { return JunctureDataSql(JoinKey.IsEmpty() ? NodeKey : JoinKey); }

std::string TOpShowCnt::Params() const { return ClassRecordCountSql(ClassKey); }

void TOpShowCnt::Execute() {
    // ReadRows appends, so without this a repeated count would show the old rows too.
    Items.clear();
    TBufOp::Execute();
}

// No rows is a valid answer here, hence the constant true; ShowCountText then reports that nothing
// was found. A missing or unreadable number shows as -1.
bool TOpShowCnt::ReadRows(const std::vector<XmlNode>& rows) {
    for (const XmlNode& row : rows)
        Items.push_back({static_cast<int32_t>(RowNumber(row, "SOL_ID", -1)), static_cast<int32_t>(RowNumber(row, "CNT", -1))});
    return true;
}

// The parent is looked for in the destination's database: only ParentKey's ID is used. DestKey {7,
// 0} with ParentKey {3, 42} gives dKey "7,0" and pKey "7,42".
std::string TOpCopyClass::Params() const {
    using join_operations::KeyText;
    return ParamsTextBuilder()
        .Add("sKey", KeyText(SourceKey))
        .Add("dKey", KeyText(DestKey))
        .Add("pKey", KeyText({DestKey.DbID, ParentKey.ID}))
        .Add("genDKey", "1")
        .Add("synchro", "1")
        .Add("rights", "1")
        .Add("children", "0")
        .Text();
}

// Replaces the requested DestKey with the key the server reports. Database 0 is accepted but ID 0
// is not, and a missing column reads as -1 and fails.
bool TOpCopyClass::ReadRows(const std::vector<XmlNode>& rows) {
    bool keyRead = false;
    for (const XmlNode& row : rows) {
        DestKey = {RowNumber(row, "SOL_ID", -1), RowNumber(row, "CLASS_ID", -1)};
        keyRead = DestKey.DbID >= 0 && DestKey.ID > 0;
    }
    return keyRead;
}

void TOpCopyClass::PassResults() {
    for (TBufOp* dependent : Dependents)
        if (auto* copy = dynamic_cast<TOpCopyClass*>(dependent)) copy->ParentKey = DestKey;
}

std::string TOpModifyDefParent::Params() const {
    return SetMemberDefaultParentSql(MemberKey, DefParentId, UseJParent);
}

// This operation expects a row count, not rows, so it replaces the inherited handling, which would
// fail it. "rowsAffected" with "1" succeeds; with "0" it fails with the no-rows message, and any
// other event is quoted as the error.
void TOpModifyDefParent::ProcessCommand(TPrcResponse& response) {
    if (response.Event == "commandFail") return Finish(false, response.Params);
    // The statement names one member: no row changed means it did nothing.
    int64_t rows = 0;
    const std::string& text = response.Params;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), rows);
    const bool counted = response.Event == "rowsAffected" && ec == std::errc() && rows >= 1;
    Finish(counted, response.Event == "rowsAffected"
                        ? LangConst("MT_JOIN_NOROWS", "Žádný záznam spojení nebyl změněn.")
                        : response.Event + " " + response.Params);
}

// Meant for a count that succeeded: a failed one has no Items either and would read as "no record
// found". ClassKey {2, 15} starts the text with "pro typ objektu 2/15".
std::string ShowCountText(const TOpShowCnt& count) {
    const std::string head = "pro typ objektu " + std::to_string(count.ClassKey.DbID) + "/" +
                             std::to_string(count.ClassKey.ID) + " " + count.Name;
    if (count.Items.empty()) return head + " nebyl nalezen žádný datový záznam.";
    std::string text = head + ":\n";
    for (const TOpShowCntItem& item : count.Items)
        text += "řešení " + std::to_string(item.SolId) + " " + std::to_string(item.Count) + " záznamů\n";
    return text;
}

// --- TJoinBuffer ---

TJoinBuffer::~TJoinBuffer() { Clear(); }

// The operation goes to the end, so an owner appended earlier stands before it and is sent first.
// The returned pointer stays valid while the buffer grows, until Withdraw or Clear frees the
// operation.
TBufOp* TJoinBuffer::Append(std::unique_ptr<TBufOp> op, TBufOp* owner) {
    TBufOp* added = op.get();
    ops_.push_back(std::move(op));
    if (owner) owner->Dependents.push_back(added);
    return added;
}

void TJoinBuffer::Withdraw(TBufOp* op) {
    // The pointer has to leave the dependents lists before the operation is freed, or PassResults
    // and SkipDependents would follow it into freed memory. The operation's own dependents stay in
    // the buffer.
    for (const auto& other : ops_) std::erase(other->Dependents, op);
    std::erase_if(ops_, [op](const std::unique_ptr<TBufOp>& held) { return held.get() == op; });
}

void TJoinBuffer::Clear() {
    // Dependents are freed with the rest; nobody refers to them afterwards.
    ops_.clear();
    running_ = 0;
}

void TJoinBuffer::Save(TConnectionRec* connection, TBaseProgressManager* progress, std::function<void()> complete) {
    connection_ = connection;
    progress_ = progress;
    complete_ = std::move(complete);
    // Only the failure lines are reset, not Done: operations finished in an earlier run, failed
    // ones included, are not sent again.
    failures_.clear();
    StartBatches();
}

// For A, B, C, D with D depending on B, the first batch is A and B, the second C and D. The loop
// goes round again only when a whole batch finished during sending; otherwise it returns and the
// last answer continues through Finished. An empty buffer completes at once.
void TJoinBuffer::StartBatches() {
    for (;;) {
        std::vector<TBufOp*> batch;
        // While this is set, Finished does not start a nested batch, even if the count drops to
        // zero between two operations.
        starting_ = true;
        for (const auto& op : ops_) {
            if (op->Done) continue;
            batch.push_back(op.get());
            op->SetConnection(connection_, progress_);
            op->OnFinished = [this](TBaseDataCMM& sender) { Finished(static_cast<TBufOp&>(sender)); };
            // Counted before Execute, so that an operation finishing inside it brings the count
            // back down correctly.
            ++running_;
            if (OnBatch && batch.size() == 1) OnBatch(batch);
            op->Execute();
            if (!op->Dependents.empty()) break;
        }
        starting_ = false;
        if (batch.empty()) {
            if (complete_) complete_();
            return;
        }
        if (running_ > 0) return;
    }
}

void TJoinBuffer::Finished(TBufOp& op) {
    op.OnFinished = nullptr;
    --running_;
    if (!op.Succeeded) {
        failures_.push_back(op.ClassName() + ": " + op.ErrorText);
        // Must come before StartBatches below, which would otherwise send the dependents.
        SkipDependents(op);
    }
    if (running_ == 0 && !starting_) StartBatches();
}

// Works down the chain: if A fails, B waiting for A is reported as skipped because of A, and C
// waiting for B as skipped because of B. A dependent already done keeps its result and gets no
// second line.
void TJoinBuffer::SkipDependents(const TBufOp& failed) {
    // What waits for a failed operation's result would run with a key it
    // never got: it is not sent, and the summary says so.
    for (TBufOp* dependent : failed.Dependents) {
        if (dependent->Done) continue;
        dependent->Done = true;
        dependent->Succeeded = false;
        dependent->ErrorText =
            LangFormat("MT_JOIN_SKIPPED", {failed.ClassName()}, "neodesláno, protože operace %s selhala");
        failures_.push_back(dependent->ClassName() + ": " + dependent->ErrorText);
        SkipDependents(*dependent);
    }
}

bool TJoinBuffer::Summary(std::string& text, std::string& detail) const {
    detail.clear();
    if (failures_.empty()) {
        text = LangConst("MT_JOIN_DONE", "Operace byly provedeny.");
        return true;
    }
    text = LangConst("MT_JOIN_FAILED", "Některé operace selhaly.");
    for (const std::string& line : failures_) detail += (detail.empty() ? "" : "\n") + line;
    return false;
}

}  // namespace kx
