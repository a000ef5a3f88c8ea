/*
 * Runs the selects of a query template inside one transaction and writes parameters, rows and
 * timings as a single XML document into the result container. Execute loads the template and fills
 * in the given values; when a visible parameter has none it can hand out a request and stop, and
 * SetParams later resumes the same engine. Both ways end in Run, which needs the database from
 * SetDatabase and a Result container. The state field ties the steps together: SetParams works
 * only while the engine waits, and Cancel sets a mark that the statement loop looks at. Exceptions
 * from loading or running end in Fail.
 */
#include "server/platform/templates/query_engine.h"

#include "server/platform/sql/user_sql_guard.h"

#include <unistd.h>

#include <atomic>
#include <exception>

#include "common/records/dataset_writer.h"
#include "common/text/date_time.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_utils.h"
#include "server/db/db_errors.h"
#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"
#include "server/platform/sql/dataset_sql.h"

namespace kx {
namespace {

constexpr std::string_view kNotQueryTemplate = "This is not a query template";
constexpr std::string_view kStatementElement = "SQL";
constexpr std::string_view kDefaultGroup = "DATASET";

// Ids count up from 1 within the process; the atomic counter keeps them distinct when engines are
// created on several threads at once.
std::string NextEngineId() {
    static std::atomic<uint64_t> counter{0};
    return std::to_string(++counter);
}

// The first match counts. The pointer leads into the list itself, so SetParams can write through
// it, and it holds only until the list is resized.
TQueryParam* FindParam(TQueryParamList& list, std::string_view name) {
    for (TQueryParam& p : list)
        if (SameTextAscii(p.Name, name)) return &p;
    return nullptr;
}

// The value travels as a parameter of the statement: empty is NULL, dates
// in their wire form as date-times, everything else as text the database
// converts to the column's type.
void BindParam(TIBXSQLVAR& var, const TQueryParam& param) {
    if (param.Value.empty()) {
        var.SetNull();
        return;
    }
    // The range test relies on the date kinds standing together in the enum, from qptDate to
    // qptDateTime; another kind inserted between them would be bound as a date-time.
    if (param.Type >= qptDate && param.Type <= qptDateTime) var.SetAsDateTime(IsoStrToDateTime(param.Value));
    else var.SetAsString(param.Value);
}

void BindParams(TIBSQL& sql, TQueryParamList& params) {
    TIBXSQLDA& vars = sql.Params();
    for (int i = 0; i < vars.GetCount(); ++i) {
        TIBXSQLVAR& var = vars[i];
        if (var.IsSet()) continue;  // set together with a same-named one
        const std::string name = var.GetName();
        const TQueryParam* param = FindParam(params, name);
        // An undefined name ends the whole run: the exception reaches Run, which rolls back and
        // drops the results of earlier statements too.
        if (param == nullptr) throw EDBError("Parameter '" + name + "' is not defined in the query template.");
        BindParam(var, *param);
    }
}

std::string NowText() { return DateTimeToIsoStr(kDefDateTimeFormat, Now()); }

// The QUERY_PARAMS element of a parameter list, without its declaration.
std::string ParamsElement(TQueryParamList& list) {
    std::string text = WriteQueryParamList(list);
    // An XML declaration may stand only at the start of a document, and this text goes inside one.
    // With the closing mark found at position 19, 21 characters are cut; without a closing mark
    // nothing is.
    if (text.starts_with("<?xml")) {
        const size_t end = text.find("?>");
        text.erase(0, end == std::string::npos ? 0 : end + 2);
    }
    return text;
}

}  // namespace

TQueryEngine::TQueryEngine() : id_(NextEngineId()) {}

TQueryEngine::~TQueryEngine() {
    // The pointer is null until SetDatabase has been called, hence the first test.
    if (transaction_ && transaction_->GetInTransaction()) transaction_->Rollback();
}

void TQueryEngine::SetDatabase(TIBDatabase* database) {
    // Run tests only database_ before it uses the transaction, so the two must be set together.
    database_ = database;
    transaction_ = std::make_unique<TIBTransaction>(database);
}

// The result is false in every case, so callers return it directly. Going back to idle also means
// that SetParams is refused until Execute starts again.
bool TQueryEngine::Fail(const std::string& text) {
    errorText_ = OneLineError(text);
    state_ = qesIdle;
    if (OnError) OnError(*this, errorText_);
    return false;
}

bool TQueryEngine::Load() {
    state_ = qesLoading;
    // A null stream is loaded as empty text, which the root check below then turns into a failure.
    template_.LoadFromStream(TemplateStream ? std::string_view(*TemplateStream) : std::string_view());
    if (!Storage.Location.empty()) template_.RememberStorage(Storage);
    const XmlNode root = template_.Root();
    if (!root || root.name() != "QUERY") {
        const std::string reason = template_.ParseError().Reason;
        return Fail(std::string(kNotQueryTemplate) + (reason.empty() ? "" : ": " + reason));
    }
    params_ = template_.GetParams();
    // This changes the engine's own list; the parameter request is built from the template's list
    // instead.
    ResolveQueryParamMacros(params_, GivenValues());
    state_ = qesLoaded;
    return true;
}

StringList TQueryEngine::GivenValues() const {
    StringList given = ParseParamsText(Params);
    given.insert(given.end(), AdditionalParams.begin(), AdditionalParams.end());
    return given;
}

bool TQueryEngine::ApplyGivenValues(TQueryParamList& list) const {
    const StringList given = GivenValues();
    bool complete = true;
    for (TQueryParam& p : list) {
        const std::optional<std::string> value = FindParamValue(given, p.Name);
        if (value) p.Value = *value;
        else if (!p.Hidden) complete = false;
    }
    return complete;
}

bool TQueryEngine::Execute() {
    errorText_.clear();
    try {
        if (!Load()) return false;
        // The values are applied whether or not questions are allowed; AskNoParams only lets the
        // run go on with the template's values for the rest.
        if (!ApplyGivenValues(params_) && !AskNoParams) {
            state_ = qesWaitingForParams;
            std::string request;
            WriteQueryParamsRequest(template_, *this, request);
            if (OnNeedParams) OnNeedParams(*this, request);
            // True here means that the engine waits; Result has nothing new yet.
            return true;
        }
        return Run();
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

bool TQueryEngine::SetParams(const std::string& values) {
    if (state_ != qesWaitingForParams) return false;
    try {
        // Names the template does not define are ignored, and parameters missing from the answer
        // keep the value they had after Execute.
        for (const TQueryParam& v : ReadQueryParamListFromStream(values))
            if (TQueryParam* p = FindParam(params_, v.Name)) p->Value = v.Value;
        return Run();
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

void TQueryEngine::Cancel() {
    if (state_ == qesIdle) {
        if (OnCancelled) OnCancelled(*this);
        return;
    }
    state_ = qesCancelled;
}

bool TQueryEngine::Run() {
    if (database_ == nullptr || Result == nullptr) return Fail("The query engine has no database.");
    state_ = qesPrepared;
    std::string document;
    try {
        transaction_->StartTransaction();
        state_ = qesRunning;
        WriteResult(document);
        transaction_->Commit();
    } catch (const std::exception& e) {
        if (transaction_->GetInTransaction()) transaction_->Rollback();
        return Fail(e.what());
    }
    // A run cancelled on the way gives up its document: nothing is added to Result and OnDone is
    // not called.
    if (state_ == qesCancelled) return false;
    Result->AddStreamOwned(kQueryResultEntry, std::move(document));
    state_ = qesIdle;
    if (OnDone) OnDone(*this, *Result);
    return true;
}

void TQueryEngine::WriteResult(std::string& out) {
    TDataSetWriter writer(out);
    writer.BeginDocument("COMPLEX_QUERY_RESULT", {{"version", "4.0"}});
    // The parameters are appended to out past the writer, so its pending text has to be there
    // first or the order would break.
    writer.Flush();
    out += ParamsElement(params_);
    for (const XmlNode& statement : template_.Root().children(kStatementElement)) {
        // Cancelling takes effect between statements; a select that is already being read goes on
        // to its last row.
        if (state_ == qesCancelled) break;
        const std::string text = TrimWhiteSpace(statement.text());
        if (GetSQLStatementKind(text) != 1) throw EDBError("noSelectStatement");
        const std::string refusal = UserText ? UserSqlRefusal(text) : std::string();
        if (!refusal.empty()) throw EDBError(refusal);
        // Taken before the statement is prepared, so start to end covers preparing, executing and
        // reading all rows.
        const std::string started = NowText();
        TIBSQL sql(database_, transaction_.get());
        sql.SetSQL(text);
        sql.Prepare();
        BindParams(sql, params_);
        sql.ExecQuery();
        writer.BeginElement(statement.attr("name", kDefaultGroup), {{"cqrds", "1"}});
        int64_t rows = 0;
        for (; !sql.Eof(); sql.Next(), ++rows) WriteDataSetRowXML(writer, sql, true, true);
        writer.BeginElement("DATASET_TIMES", {{"start", started}, {"end", NowText()}, {"rows", std::to_string(rows)}});
        writer.EndElement();
        writer.EndElement();
        sql.Close();
    }
    writer.EndDocument();
}

void WriteQueryParamsRequest(const TQueryTemplate& tpl, const TQueryEngine& engine, std::string& stream) {
    TQueryParamList list = tpl.GetParams();
    // The list is written and parsed again so that the storage and engine attributes can be set on
    // its root element.
    XmlDocument doc = LoadXMLDocumentFromStream(WriteQueryParamList(list));
    XmlNode root = doc.root();
    const TTemplateStorage storage = tpl.GetStorage();
    root.setAttr("location", storage.Location);
    root.setAttr("user", storage.User);
    root.setAttr("attr", std::to_string(storage.Attr));
    root.setAttr("QE_ID", engine.Id());
    root.setAttr("ThrID", std::to_string(static_cast<int64_t>(gettid())));
    stream.clear();
    SaveXMLDocumentToStream(doc, stream, true);
}

}  // namespace kx
