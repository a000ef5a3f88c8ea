/*
 * Answers a report's requests for its own parameters and for its query's parameters, either from
 * values the caller supplied or through a form. ParamsSupplied refers to the caller's flag, shared
 * by both requests, and is cleared by the first one that uses it. The query path parses the
 * document into a list, resolves macros, fills and splits the parameters, and writes the document
 * back only on success.
 */
#include "client/ui/reports/report_params_answer.h"

#include <algorithm>

#include "client/ui/reports/query_params_form.h"
#include "client/ui/reports/report_params_form.h"
#include "common/text/param_list.h"

namespace kx {

namespace {

constexpr std::string_view kMultiSpecial = "MULTI";

bool IsMulti(const TQueryParam& param) { return param.Special == kMultiSpecial; }

void TakeSelectionItems(TQueryParamList& list, const std::vector<TQueryParamEnum>& items) {
    for (TQueryParam& param : list)
        if (IsMulti(param)) param.EnumItems = items;
}

}  // namespace

// The comparison is exact and case-sensitive. This list decides which parameters get a picker
// input in the form and which are split into two integers.
bool IsPickerParam(const TQueryParam& param) {
    static const char* const kPickers[] = {"CLASS", "OBJECT", "PROPERTY", "RELATION", "ICON", "THEME"};
    return std::any_of(std::begin(kPickers), std::end(kPickers),
                       [&](const char* kind) { return param.Special == kind; });
}

void SplitPickerParams(TQueryParamList& list) {
    // The count is fixed first because the loop appends to the list. With P = "3,17" followed by
    // Q, the result is P_DB = 3, Q, P_ID = 17.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        if (!IsPickerParam(list[i])) continue;
        int64_t db = 0, id = 0;
        ParseKeyValue(list[i].Value, db, id);
        // Copied before the entry is changed, so that "_ID" is added to the original name.
        TQueryParam record = list[i];
        list[i].Name += "_DB";
        list[i].Type = qptInteger;
        list[i].Special.clear();
        list[i].Value = std::to_string(db);
        record.Name += "_ID";
        record.Type = qptInteger;
        // Clearing Special on both halves makes a second call on the same list harmless.
        record.Special.clear();
        record.Value = std::to_string(id);
        list.push_back(std::move(record));
    }
}

bool ReportParamsRequested(TReportParamsContext& context, TReportParamList& list) {
    if (context.ParamsSupplied) {
        context.ParamsSupplied = false;
        return true;
    }
    if (context.AskReportParams) return context.AskReportParams(list);
    return ShowReportParamsForm(context.Connection, list, context.Storage);
}

bool QueryParamsRequested(TReportParamsContext& context, std::string& document) {
    TQueryParamList list = ReadQueryParamListFromStream(document);
    StringList values;
    SetParamValue(values, "SOL_ID", std::to_string(context.SolId));
    if (context.ParamsSupplied) {
        context.ParamsSupplied = false;
        ResolveQueryParamMacros(list, values);
        const StringList given = ParseParamsText(context.SuppliedParams);
        for (TQueryParam& param : list) {
            if (IsMulti(param))
                param.EnumItems = context.SelectionItems;
            else
                param.Value = ParamValue(given, param.Name);
        }
        SplitPickerParams(list);
        document = WriteQueryParamList(list);
        return true;
    }
    const bool onlyMulti = list.size() == 1 && IsMulti(list[0]);
    // Also true for an empty list, so a query without parameters shows no form.
    const bool allHidden = std::all_of(list.begin(), list.end(), [](const TQueryParam& p) { return p.Hidden; });
    if (onlyMulti) {
        ResolveQueryParamMacros(list, values);
    } else if (allHidden) {
        ResolveQueryParamMacros(list, values);
        SplitPickerParams(list);
    } else {
        // No split follows here: the form's TakeValues has already done it, and an AskQueryParams
        // handler must return its list split as well. A refusal leaves the document untouched.
        const bool ok = context.AskQueryParams ? context.AskQueryParams(list, values)
                                               : ShowQueryParamsForm(context.Connection, list, context.Storage, values);
        if (!ok) return false;
    }
    TakeSelectionItems(list, context.SelectionItems);
    document = WriteQueryParamList(list);
    return true;
}

}  // namespace kx
