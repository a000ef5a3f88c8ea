/*
 * Runs a database setup template step by step over one statement object and its transaction.
 * RunTemplate builds a TRun, whose Run reads the parameters, starts a transaction if none is
 * active, checks the template and hands over to Walk. Walk runs steps until the template ends, and
 * query results go back into the template's variables. A failing step throws; Walk turns that into
 * the error text, and Run then ends the transaction, but only if it started it.
 */
#include "server/dbsetup/run_dbs_template.h"

#include <cmath>
#include <exception>

#include "common/expr/expression_evaluation.h"
#include "common/text/code_pages.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "server/db/db_errors.h"
#include "server/db/ib_script.h"
#include "server/db/provider_abi.h"
#include "server/db/value_text.h"

namespace kx {

namespace {

// Error texts stay on one line: each CR LF as the two characters "\n"
// (lone CR or LF stay as they are).
std::string EscapeCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Decoded DATA bytes are text of the database's windows-1250, except for a
// binary blob, which takes them as they are.
void BindData(TIBXSQLVAR& param, const TDBSetupData& data) {
    // Read before the setter runs, because setters change GetDataType. Memo does not count as
    // binary, so encoded memo data is converted to UTF-8.
    const int type = param.GetDataType();
    const bool binary = type == KX_DT_BLOB || type == KX_DT_GRAPHIC || type == KX_DT_BLOB27;
    param.SetAsString(data.Encoded && !binary ? Cp1250ToUtf8(data.Value) : data.Value);
}

// Blob kinds never become variables; TakeRow skips them, so a variable of that name keeps its old
// value.
bool IsTakenField(TIBXSQLVAR& field) {
    const int type = field.GetDataType();
    return type != KX_DT_BLOB && type != KX_DT_MEMO && type != KX_DT_GRAPHIC && !field.IsBlob();
}

// A result value as a variable text: "." decimals, ISO dates, NULL.
std::string FieldText(TIBXSQLVAR& field) {
    if (field.GetIsNull()) return "NULL";
    switch (field.GetDataType()) {
    case KX_DT_FLOAT:
    case KX_DT_CURRENCY:
    case KX_DT_BCD:
        return DbFloatToText(field.GetAsDouble());
    case KX_DT_DATE:
    case KX_DT_TIME:
        return DbDateTimeToText(field.GetAsDateTime(), field.GetDataType());
    case KX_DT_DATETIME: {
        const double v = field.GetAsDateTime();
        // The zero test must come first: 0.0 gives "00:00:00", not "1899-12-30". A whole number
        // drops its time, so 45000.0 gives "2023-03-15", while 45000.25 gives "2023-03-15
        // 06:00:00".
        if (std::trunc(v) == 0) return DbDateTimeToText(v, KX_DT_TIME);
        if (v == std::trunc(v)) return DbDateTimeToText(v, KX_DT_DATE);
        return DbDateTimeToText(v, KX_DT_DATETIME);
    }
    default:
        return field.GetAsString();
    }
}

// Only ASCII letters change; the bytes of other UTF-8 characters stay as they are, whatever the
// locale.
std::string UpperName(const std::string& name) {
    std::string n = name;
    for (char& c : n)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return n;
}

}  // namespace

// One run of one script: the template, its cursors and the transaction.
class TRunDBSTemplate::TRun {
public:
    TRun(TRunDBSTemplate& owner, TIBSQL& statement) : owner_(owner), sql_(statement) {}
    // Covers an exception that leaves Run before its own CloseCursors call.
    ~TRun() { CloseCursors(); }

    bool Run(const std::string& dbVersion, std::string_view bytes, const std::string& params, std::string& error,
             std::string& done);
    TDBSetupTemplate& Template() { return tpl_; }

private:
    bool Walk(std::string& error);
    void RunStep();
    // Throws the refusal of Hooks.checkStatement.
    void CheckStatement(const std::string& text);
    void RunStatement(TIBSQL& q, const std::string& text);
    void TakeRow(TIBSQL& q, bool hasRow);
    void ForSelect();
    void RunScript(const std::string& text);
    void CloseCursors();
    void AddSource(std::string& error) const;

    TRunDBSTemplate& owner_;
    TIBSQL& sql_;
    TDBSetupTemplate tpl_;
    // A stack of the open loop queries, innermost last.
    std::vector<std::unique_ptr<TIBSQL>> cursors_;
    // Rows taken so far by the cursor at the same index; both vectors must be pushed and popped
    // together.
    std::vector<int> rowNumbers_;
};

void TRunDBSTemplate::TRun::CheckStatement(const std::string& text) {
    // A missing hook or an empty answer lets the statement run.
    const std::string refusal = owner_.Hooks.checkStatement ? owner_.Hooks.checkStatement(text) : std::string();
    if (!refusal.empty()) throw EDBError(refusal);
}

void TRunDBSTemplate::TRun::RunStatement(TIBSQL& q, const std::string& text) {
    // Checked before q is touched, so a refused text leaves the statement as it was.
    CheckStatement(text);
    q.Close();
    q.SetSQL(text);
    q.Prepare();
    for (int i = 0; i < q.Params().GetCount(); ++i) {
        TIBXSQLVAR& p = q.Params()[i];
        BindData(p, tpl_.GetDataParam(p.GetName()));
    }
    q.ExecQuery();
}

// Columns become variables of their upper-case names; the first one is the
// step's result.
void TRunDBSTemplate::TRun::TakeRow(TIBSQL& q, bool hasRow) {
    TDBSetupStep& step = tpl_.Step();
    for (int i = 0; i < q.FieldCount(); ++i) {
        TIBXSQLVAR& f = q.Fields(i);
        if (!IsTakenField(f)) continue;
        // Without a row the columns are still set to "NULL", so no values of an earlier query
        // linger.
        const std::string value = hasRow ? FieldText(f) : "NULL";
        // The index counts skipped blobs too: if column 0 is a blob or NULL, no later column takes
        // its place and Result stays unchanged.
        if (i == 0 && hasRow && !f.GetIsNull()) step.Result = value;
        tpl_.SetVariable(UpperName(f.GetName()), value);
    }
}

// Handles one pass of a loop per call: the first opens the query, later ones move to the next row.
// The cursor on top of the stack is this loop's own, since an inner loop pops its cursor when it
// ends.
void TRunDBSTemplate::TRun::ForSelect() {
    TDBSetupStep& step = tpl_.Step();
    bool hasRow = false;
    if (!tpl_.StepOpened()) {
        tpl_.SetStepMarks(true, false);
        // The loop needs its own statement, because steps in its body reuse and close sql_ while
        // the loop must keep its position.
        auto cursor = std::make_unique<TIBSQL>(sql_.Database, sql_.Transaction);
        try {
            RunStatement(*cursor, step.Text);
        } catch (const std::exception& e) {
            // A failing loop query only skips the loop.
            tpl_.SetVariable("RESULT", EscapeCrLf(e.what()));
            // Nothing was pushed for this loop, so it returns here; the pop below would remove the
            // cursor of an enclosing loop.
            tpl_.SetStepMarks(true, true);
            return;
        }
        cursors_.push_back(std::move(cursor));
        rowNumbers_.push_back(0);
        hasRow = !cursors_.back()->Eof();
    } else if (!cursors_.empty()) {
        cursors_.back()->Next();
        hasRow = !cursors_.back()->Eof();
    }
    if (hasRow) {
        ++rowNumbers_.back();
        // Row numbers start at 1. The hook runs before TakeRow, so the variables do not yet hold
        // this row.
        if (owner_.Hooks.onStep) owner_.Hooks.onStep(step, rowNumbers_.back());
        TakeRow(*cursors_.back(), true);
        return;
    }
    // At the end TakeRow is not called, so the variables keep the values of the last row.
    tpl_.SetStepMarks(true, true);
    if (!cursors_.empty()) {
        cursors_.back()->Close();
        cursors_.pop_back();
        rowNumbers_.pop_back();
    }
}

void TRunDBSTemplate::TRun::RunScript(const std::string& text) {
    CheckStatement(text);
    TIBScript script(sql_.Database, sql_.Transaction);
    script.SetText(text);
    script.ExecuteScript();
}

void TRunDBSTemplate::TRun::RunStep() {
    TDBSetupStep& step = tpl_.Step();
    // Loops report themselves with a row number in ForSelect; other steps pass -1.
    if (step.Kind != dskForSelect && owner_.Hooks.onStep) owner_.Hooks.onStep(step, -1);
    switch (step.Kind) {
    case dskIf:
        // Only the outcome is stored; no branch is taken here.
        step.Condition = owner_.EvalCondition(step.Text);
        break;
    case dskScript:
        RunScript(step.Text);
        break;
    case dskSelect:
    case dskInsert:
    case dskUpdate:
    case dskDelete:
        // Stands as the result when there is no row or the first column is NULL, and for
        // statements that return no rows.
        step.Result = "NULL";
        RunStatement(sql_, step.Text);
        if (step.Kind == dskSelect)
            TakeRow(sql_, !sql_.Eof());
        else
            tpl_.SetVariable("ROWSAFFECTED", std::to_string(sql_.RowsAffected));
        // Must follow TakeRow and the reading of RowsAffected, which still need the executed
        // statement.
        sql_.Close();
        break;
    case dskForSelect:
        ForSelect();
        break;
    case dskMailTo:
        if (owner_.Hooks.mailTo) {
            if (std::string e = owner_.Hooks.mailTo(tpl_); !e.empty()) throw EDatabaseError(e);
        }
        break;
    default:  // RECONNECT, SHELLEXECUTE, DISCONNECT: nothing to do here
        break;
    }
}

// An exception stops the walk with the template still on the failing step, which AddSource relies
// on to describe it.
bool TRunDBSTemplate::TRun::Walk(std::string& error) {
    try {
        tpl_.First();
        while (!tpl_.Eof()) {
            RunStep();
            tpl_.Next();
        }
        return true;
    } catch (const std::exception& e) {
        error = "Error! " + EscapeCrLf(e.what());
    }
    // Reached only after a failure. The result stays false even if this script succeeds, and its
    // own error is appended to the first one.
    if (const std::string finally = tpl_.GetFinallyScript(); !finally.empty()) {
        try {
            RunScript(finally);
        } catch (const std::exception& e) {
            error += "; " + EscapeCrLf(e.what());
        }
    }
    return false;
}

// Nothing may escape from here, as the destructor calls it too. A second call finds empty vectors
// and does nothing.
void TRunDBSTemplate::TRun::CloseCursors() {
    for (auto& c : cursors_) {
        try {
            c->Close();
        } catch (...) {
            // The transaction's end takes the cursor with it.
        }
    }
    cursors_.clear();
    rowNumbers_.clear();
}

void TRunDBSTemplate::TRun::AddSource(std::string& error) const {
    const TDBSetupStep& step = tpl_.Step();
    if (step.Node) {
        error += " [SOURCE: <" + step.Node.name() + " ";
        for (const auto& [name, value] : step.Node.attributes()) error += name + "=\"" + value + "\" ";
        error += ">" + EscapeCrLf(TrimWhiteSpace(step.Text)) + "]";
    }
    if (tpl_.HasVariable("RESULT")) error += " [RESULT: <" + tpl_.GetVariable("RESULT") + ">]";
}

bool TRunDBSTemplate::TRun::Run(const std::string& dbVersion, std::string_view bytes, const std::string& params,
                                std::string& error, std::string& done) {
    const StringList list = ParseParamsText(params);
    done = ParamValue(list, "done");
    // The statement must have a transaction assigned, since the pointer is dereferenced unchecked.
    TIBTransaction& tr = *sql_.Transaction;
    // If the caller's transaction is already active, it is neither committed nor rolled back here,
    // and onCommit and onRollback are not called.
    const bool ownTransaction = !tr.GetInTransaction();
    if (ownTransaction && !tr.TryStartTransaction(error)) return false;

    bool result = false;
    tpl_.LoadFromStream(bytes);
    if (!tpl_.IsValid()) {
        error = kTemplateNotValidText;
    } else if (const int platform = tpl_.GetPlatform(); platform > 0) {
        error = std::string("Database platform conflict. Template is intented for \"") +
                kDBSetupPlatforms[platform] + "\" platform only.";
    } else if (std::string refused = owner_.Hooks.checkVersion ? owner_.Hooks.checkVersion(tpl_, dbVersion) : "";
               !refused.empty()) {
        error = refused;
    } else {
        // Splits at the first "=": the entry "a=b=c" sets a to "b=c". Entries without "=" are
        // skipped.
        for (const std::string& line : list) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) tpl_.SetVariable(line.substr(0, eq), line.substr(eq + 1));
        }
        result = Walk(error);
    }
    // A failed walk can leave loops open; their cursors are closed before the transaction ends.
    CloseCursors();
    if (ownTransaction) {
        if (result) {
            std::string commitError;
            // A failed commit makes the whole run a failure, with the commit's text as the error.
            if (!tr.TryCommit(commitError)) {
                error = commitError;
                result = false;
            } else if (owner_.Hooks.onCommit) {
                owner_.Hooks.onCommit();
            }
        } else {
            // A rollback error is dropped so that the error that caused it is the one reported.
            std::string ignored;
            tr.TryRollback(ignored);
            if (owner_.Hooks.onRollback) owner_.Hooks.onRollback();
        }
    }
    if (!result) {
        // After a full walk whose commit failed there is no current step to describe.
        if (!tpl_.Eof()) AddSource(error);
        if (owner_.Hooks.onError) owner_.Hooks.onError(error);
    }
    // Replaced on failure too. Variables are applied one after another from last to first, so a
    // "$" name inside an inserted value is itself replaced if its turn is still to come. With
    // ROWSAFFECTED at 3, "$ROWSAFFECTED rows" becomes "3 rows".
    if (done.find('$') != std::string::npos) {
        const auto& vars = tpl_.Variables();
        // Case-sensitive, as the done text's own placeholders are.
        for (auto it = vars.rbegin(); it != vars.rend(); ++it) done = ReplaceAll(done, "$" + it->first, it->second);
    }
    return result;
}

TRunDBSTemplate::TRunDBSTemplate() = default;
TRunDBSTemplate::~TRunDBSTemplate() = default;

// Built on first use and kept for later conditions; the reference stays owned by this object.
TExprEvaluator& TRunDBSTemplate::Number() {
    if (!number_) number_ = std::make_unique<TExprEvaluator>(TExprEvaluator::Number("."));
    return *number_;
}

TExprEvaluator& TRunDBSTemplate::General() {
    if (!general_) general_ = std::make_unique<TExprEvaluator>(TExprEvaluator::General());
    return *general_;
}

bool TRunDBSTemplate::EvalCondition(std::string_view text) { return EvaluateCondition(Number(), General(), text); }

bool TRunDBSTemplate::RunTemplate(TIBSQL& statement, const std::string& dbVersion, std::string_view templateBytes,
                                  const std::string& params, std::string& errorText, std::string& doneText,
                                  std::vector<std::pair<std::string, std::string>>* variables) {
    // Cleared first so that the caller never sees texts of an earlier run.
    errorText.clear();
    doneText.clear();
    try {
        TRun run(*this, statement);
        const bool ok = run.Run(dbVersion, templateBytes, params, errorText, doneText);
        // Copied after a failed run as well, but left untouched when an exception leaves Run.
        if (variables) *variables = run.Template().Variables();
        return ok;
    } catch (const std::exception& e) {
        errorText = "Error! " + EscapeCrLf(e.what());
        return false;
    }
}

}  // namespace kx
