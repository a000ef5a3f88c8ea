#pragma once
// TQueryEngine: runs a query template (root QUERY) and writes its result
// document into a named-stream container under "QUERYRESULT".
//
// The template form the engine reads:
//   <QUERY>
//     <PARAMETER name="CITY" kind="string" .../>     (the shared parameter model)
//     <SQL name="CUSTOMERS"><![CDATA[select ... where CITY = :CITY]]></SQL>
//     ...
//   </QUERY>
// Every SQL element is one select; its ":NAME" parameters take the values of
// the same-named PARAMETERs, always bound, never put into the SQL text.
//
// The result document (windows-1250):
//   <COMPLEX_QUERY_RESULT version="4.0">
//     <QUERY_PARAMS> the parameters with the values used </QUERY_PARAMS>
//     <CUSTOMERS cqrds="1"> <R>...</R> ... <DATASET_TIMES .../> </CUSTOMERS>
//   </COMPLEX_QUERY_RESULT>
// one group per SQL element (named by its name attribute, "DATASET" without
// one), its rows first and its timing element last.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/streams/hk_streams.h"
#include "common/text/param_list.h"
#include "common/templates/reports/query_template.h"

namespace kx {

class TIBDatabase;
class TIBTransaction;

enum TQueryEngineState : int {
    qesIdle = 0,
    qesLoading = 1,
    qesLoaded = 2,
    qesWaitingForParams = 3,
    qesPrepared = 4,
    qesRunning = 5,
    qesCancelled = 6,
};

class TQueryEngine {
public:
    using TDoneEvent = std::function<void(TQueryEngine& engine, THKStreams& result)>;
    using TNeedParamsEvent = std::function<void(TQueryEngine& engine, const std::string& request)>;
    using TErrorEvent = std::function<void(TQueryEngine& engine, const std::string& text)>;
    using TCancelledEvent = std::function<void(TQueryEngine& engine)>;

    TQueryEngine();
    ~TQueryEngine();
    TQueryEngine(const TQueryEngine&) = delete;
    TQueryEngine& operator=(const TQueryEngine&) = delete;

    // Supplied and owned by the creator.
    std::string* TemplateStream = nullptr;
    THKStreams* Result = nullptr;

    int64_t SolID = 0;
    std::string QueryID;
    std::string Params;            // name=value list of the request
    StringList AdditionalParams;   // further name=value lines (report runs)
    std::string FormData;          // carried for report runs
    TTemplateStorage Storage;      // where the template came from (the parameter request names it)
    bool DescribeColumns = false;  // no column descriptions are written either way
    bool ServerRun = true;
    bool AskNoParams = false;
    // The statements are a non-administrator's text (user_sql_guard.h).
    bool UserText = false;

    TDoneEvent OnDone;
    TNeedParamsEvent OnNeedParams;
    TErrorEvent OnError;
    TCancelledEvent OnCancelled;

    int State() const { return state_; }
    const std::string& ErrorText() const { return errorText_; }
    // The id the parameter request carries (QE_ID).
    const std::string& Id() const { return id_; }
    const TQueryTemplate& Template() const { return template_; }

    // Binds the engine and its own transaction to the database.
    void SetDatabase(TIBDatabase* database);

    bool Execute();
    // Only while waiting for values: takes them from a QUERY_PARAMS document
    // and runs.
    bool SetParams(const std::string& values);
    void Cancel();

private:
    bool Fail(const std::string& text);
    bool Load();
    // The request's name=value pairs, then the additional ones.
    StringList GivenValues() const;
    // Given values by name; true when every visible parameter has one.
    bool ApplyGivenValues(TQueryParamList& list) const;
    bool Run();
    void WriteResult(std::string& out);

    TIBDatabase* database_ = nullptr;
    std::unique_ptr<TIBTransaction> transaction_;
    TQueryTemplate template_;
    TQueryParamList params_;
    int state_ = qesIdle;
    std::string errorText_;
    std::string id_;
};

// An engine with the template stream and result container it runs on.
struct TQueryRun {
    std::string TemplateStream;
    THKStreams Result;
    TQueryEngine Engine;
    TQueryRun() {
        Engine.TemplateStream = &TemplateStream;
        Engine.Result = &Result;
    }
};

// The parameter request of a waiting engine: root QUERY_PARAMS with the
// template's storage (location, user, attr), QE_ID, ThrID and copies of the
// template's PARAMETER elements.
void WriteQueryParamsRequest(const TQueryTemplate& tpl, const TQueryEngine& engine, std::string& stream);

}  // namespace kx
