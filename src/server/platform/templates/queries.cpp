// Query template runs: self-contained ones for the worker and the report
// runner, and the one asynchronous run a session's platform keeps for older
// clients.
#include <sstream>

#include "common/text/param_list.h"
#include "common/text/quoted_pair.h"
#include "common/templates/template_header.h"
#include "common/templates/template_kinds.h"
#include "server/platform/platform.h"
#include "server/platform/templates/query_engine.h"

namespace kx {
namespace {

constexpr std::string_view kQueryExtension = "qry";
constexpr std::string_view kTemplateNotFound = "Template not found.";

// The request's parameter text, with the query extension when none is named.
std::string TemplateParams(const std::string& params) {
    // An extension that is already named is kept, even a different one. Otherwise location=A
    // becomes location=A,extension=qry.
    if (HasParam(ParseParamsText(params), "extension")) return params;
    return params.empty() ? "extension=" + std::string(kQueryExtension)
                          : params + ",extension=" + std::string(kQueryExtension);
}

int64_t SolIdParam(const StringList& params) {
    try {
        const std::string value = ParamValue(params, "SOL_ID");
        // Text that is no number, or one too large, gives 0 through the catch. A number with a
        // tail is read up to the tail: 12abc gives 12.
        return value.empty() ? 0 : std::stoll(value);
    } catch (const std::exception&) {
        return 0;
    }
}

// Must run before LoadForCaller, which may switch the engine to another database; a later call
// would put the platform's own one back. Callers that take the solution from elsewhere overwrite
// SolID afterwards.
void Configure(TQueryRun& run, TPlatform& platform, const std::string& params, bool compressed) {
    run.Engine.SetDatabase(platform.GetDatabase());
    run.Engine.Params = params;
    run.Engine.SolID = SolIdParam(ParseParamsText(params));
    ParamsToStorage(params, run.Engine.Storage);
    run.Engine.DescribeColumns = false;
    run.Engine.ServerRun = true;
    run.Result.Compressed = compressed;
}

bool LoadTemplate(TPlatform& platform, const std::string& params, TQueryRun& run, std::string& errorText) {
    std::ostringstream out;
    std::string lastUpdate;
    if (!platform.GetTemplate(TemplateParams(params), out, errorText, lastUpdate)) {
        // A reason given by GetTemplate is kept; the general text only fills an empty one.
        if (errorText.empty()) errorText = kTemplateNotFound;
        return false;
    }
    run.TemplateStream = std::move(out).str();
    return true;
}

// A query template that no administrator wrote is its writer's SQL text: it
// runs with his rights, whoever calls it.
bool UseWritersRights(TPlatform& platform, const std::string& params, TQueryRun& run, std::string& errorText) {
    // Null means refused, with the reason in errorText. The same platform means the run stays on
    // the caller's database. Any other platform lends its database, and the engine is told that
    // the text is a user's.
    TPlatform* sql = platform.TemplateSqlPlatform(params, std::string(kQueryExtension), errorText);
    if (sql == nullptr) return false;
    if (sql == &platform) return true;
    run.Engine.SetDatabase(sql->GetDatabase());
    run.Engine.UserText = true;
    return true;
}

bool LoadForCaller(TPlatform& platform, const std::string& params, TQueryRun& run, std::string& errorText) {
    return LoadTemplate(platform, params, run, errorText) && UseWritersRights(platform, params, run, errorText);
}

}  // namespace

// Returns 0 on failure, 1 with the result in dest, or 2 with a request for parameters in dest. The
// run ends with this call, so the values have to come through QuerySetParams, which starts again.
int TPlatform::QueryExecute(std::string& dest, const std::string& params, bool compressed, std::string& errorText) {
    TQueryRun run;
    Configure(run, *this, params, compressed);
    if (!LoadForCaller(*this, params, run, errorText)) return 0;
    if (!run.Engine.Execute()) {
        errorText = run.Engine.ErrorText();
        return 0;
    }
    if (run.Engine.State() == qesWaitingForParams) {
        WriteQueryParamsRequest(run.Engine.Template(), run.Engine, dest);
        return 2;
    }
    run.Result.SaveToStream(dest);
    return 1;
}

// Keeps nothing from an earlier QueryExecute: it loads the template again and runs it to the point
// where it waits, then gives it the values. Returns 0 on failure and 1 for a result made with the
// values. Unlike in QueryExecute, 2 means that the template asked for nothing and dest already
// holds the result.
int TPlatform::QuerySetParams(const std::string& values, std::string& dest, bool compressed, std::string& errorText,
                              const std::string& params) {
    TQueryRun run;
    Configure(run, *this, params, compressed);
    if (!LoadForCaller(*this, params, run, errorText)) return 0;
    if (!run.Engine.Execute()) {
        errorText = run.Engine.ErrorText();
        return 0;
    }
    if (run.Engine.State() != qesWaitingForParams) {
        run.Result.SaveToStream(dest);
        return 2;
    }
    if (!run.Engine.SetParams(values)) {
        errorText = run.Engine.ErrorText();
        return 0;
    }
    run.Result.SaveToStream(dest);
    return 1;
}

bool TPlatform::RunQueryTemplateText(const std::string& templateText, const std::vector<std::string>& values,
                                     std::string& document, std::string& errorText) {
    TQueryRun run;
    Configure(run, *this, {}, false);
    // Configure got empty parameters and so left the solution at 0; the values supply both the
    // parameters and the solution.
    run.Engine.AdditionalParams = values;
    run.Engine.SolID = SolIdParam(values);
    run.Engine.AskNoParams = true;
    run.TemplateStream = templateText;
    if (!run.Engine.Execute()) {
        errorText = run.Engine.ErrorText();
        return false;
    }
    document.clear();
    return run.Result.GetStream(kQueryResultEntry, document);
}

bool TPlatform::UniViewRequest(const std::string& params, const std::string& input, std::string& document,
                               std::string& errorText) {
    TQueryRun run;
    Configure(run, *this, params, false);
    // Blank input means the caller has no values, so the engine is told not to ask. Otherwise it
    // may stop and wait, and gets the input within this same call.
    const bool withValues = input.find_first_not_of(" \t\r\n") != std::string::npos;
    run.Engine.AskNoParams = !withValues;
    if (!LoadForCaller(*this, params, run, errorText)) return false;
    // SetParams is reached only when the engine waits, so a template that asks for nothing runs
    // without looking at the input.
    if (!run.Engine.Execute() || (run.Engine.State() == qesWaitingForParams && !run.Engine.SetParams(input))) {
        errorText = run.Engine.ErrorText();
        return false;
    }
    document.clear();
    return run.Result.GetStream(kQueryResultEntry, document);
}

// Returns nothing: the outcome is either the result in dest or a text in errorText, and exceptions
// end up in errorText too.
void TPlatform::ExecuteQueryTemplate(const TTemplateStorage& storage, std::string& dest, std::string& errorText,
                                     const std::string& formData, const std::vector<std::string>& paramList,
                                     const std::string& paramText) {
    try {
        TQueryRun run;
        Configure(run, *this, paramText, false);
        run.Engine.AdditionalParams = paramList;
        run.Engine.FormData = formData;
        run.Engine.AskNoParams = true;
        run.Engine.SolID = SolIdParam(paramList);
        // The load parameters are built from the storage, with the solution of paramList added, so
        // that the template is looked up for the same solution the engine runs with.
        const std::string params = BuildTemplateParams(storage, tkQuery, -1) + "," +
                                   QuotedPair("SOL_ID=" + std::to_string(run.Engine.SolID));
        // The detailed reason of a failed load is dropped; the caller gets the general text
        // instead.
        std::string ignored;
        if (!LoadTemplate(*this, params, run, ignored)) {
            errorText = kTemplateNotFound;
            return;
        }
        if (!UseWritersRights(*this, params, run, errorText)) return;
        if (!run.Engine.Execute()) errorText = run.Engine.ErrorText();
        else run.Result.SaveToStream(dest);
    } catch (const std::exception& e) {
        // Added after any text already there, with a blank between.
        errorText += (errorText.empty() ? "" : " ") + std::string(e.what());
    }
}

// ------------------------------------------------------------ asynchronous run

TQueryEngine* TPlatform::QueryEngine() const { return QueryRun_ ? &QueryRun_->Engine : nullptr; }

// Destroys the engine, so it must not be called from one of the engine's own events; those set
// QueryReleasePending_ instead.
void TPlatform::FreeQueryEngine() {
    QueryRun_.reset();
    QueryReleasePending_ = false;
}

// Called after each engine call that can raise an event, once control has left the engine.
void TPlatform::ReleaseQueryEngineIfDone() {
    if (QueryReleasePending_) FreeQueryEngine();
}

// A platform keeps one run at a time: a new one destroys the former, whatever its state, before
// its own engine is set up.
void TPlatform::CreateQueryEngine(bool compressed, const std::string& params, const std::string& queryId) {
    FreeQueryEngine();
    QueryRun_ = std::make_unique<TQueryRun>();
    Configure(*QueryRun_, *this, params, compressed);
    TQueryEngine& engine = QueryRun_->Engine;
    engine.QueryID = queryId;
    // The events only mark the engine for release: it is still inside the
    // call that raised them.
    engine.OnDone = [this](TQueryEngine& e, THKStreams& result) {
        if (OnQueryDone) OnQueryDone(Client, result, e.QueryID);
        QueryReleasePending_ = true;
    };
    // Does not mark the engine for release, because the run has to stay alive until ContinueQuery
    // brings the values.
    engine.OnNeedParams = [this](TQueryEngine& e, const std::string& request) {
        if (OnQueryParams) OnQueryParams(Client, request, e.QueryID);
    };
    engine.OnError = [this](TQueryEngine& e, const std::string& text) {
        if (OnQueryError) OnQueryError(Client, text, e.QueryID);
        QueryReleasePending_ = true;
    };
    // Only releases the engine; no callback to the client is made from here.
    engine.OnCancelled = [this](TQueryEngine&) { QueryReleasePending_ = true; };
}

// True means that the template was loaded and started, not that it succeeded; the outcome of the
// run arrives through the events.
bool TPlatform::StartQueryTemplate(const std::string& params, bool compressed, const std::string& queryId,
                                   std::string& errorText) {
    CreateQueryEngine(compressed, params, queryId);
    if (!LoadForCaller(*this, params, *QueryRun_, errorText)) {
        // Can free directly, since no engine call is under way yet.
        FreeQueryEngine();
        return false;
    }
    // The result is ignored because errors are reported by OnError. An engine that waits for
    // parameters is not marked and survives the next line.
    QueryRun_->Engine.Execute();
    ReleaseQueryEngineIfDone();
    return true;
}

bool TPlatform::ContinueQuery(const std::string& values, const std::string& queryId) {
    // Values for a run that is gone or was replaced carry an old id and are turned away without
    // touching the current run.
    if (!QueryRun_ || QueryRun_->Engine.QueryID != queryId) return false;
    QueryRun_->Engine.SetParams(values);
    ReleaseQueryEngineIfDone();
    return true;
}

void TPlatform::CancelQuery(const std::string& queryId) {
    if (!QueryRun_ || QueryRun_->Engine.QueryID != queryId) return;
    QueryRun_->Engine.Cancel();
    // Frees the run when the cancelling raised an event that marked it.
    ReleaseQueryEngineIfDone();
}

}  // namespace kx
