#pragma once
// How the reports window answers the report engine's two parameter events:
// values its caller supplied serve one request without a form; a query whose
// only parameter is a MULTI one, or whose parameters are all hidden, needs
// no form either; otherwise the parameter form decides. Picker parameters
// reach the server as two integers, P_DB in place and P_ID at the end.
#include <functional>
#include <string>
#include <vector>

#include "common/templates/reports/query_param.h"
#include "common/templates/reports/report_template.h"
#include "common/templates/template_header.h"

namespace kx {

struct TConnectionRec;

struct TReportParamsContext {
    bool& ParamsSupplied;
    const std::string& SuppliedParams;
    const std::vector<TQueryParamEnum>& SelectionItems;
    int SolId = 0;
    TConnectionRec* Connection = nullptr;
    TTemplateStorage Storage;
    // The forms; the modal parameter forms when unset.
    std::function<bool(TQueryParamList&, const StringList& values)> AskQueryParams;
    std::function<bool(TReportParamList&)> AskReportParams;
};

bool ReportParamsRequested(TReportParamsContext& context, TReportParamList& list);
// The engine's parameter document, rewritten in place on success.
bool QueryParamsRequested(TReportParamsContext& context, std::string& document);

// The picker parameters (CLASS, OBJECT, ...) whose value is a key "db,id":
// each becomes P_DB with the database part, and P_ID with the record part is
// added at the end; both integers.
void SplitPickerParams(TQueryParamList& list);
bool IsPickerParam(const TQueryParam& param);

}  // namespace kx
