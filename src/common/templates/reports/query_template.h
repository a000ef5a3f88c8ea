#pragma once
// The query template (kind 2, root QUERY): its parameters are what the
// server asks for before it runs the query.
#include <string_view>

#include "common/templates/reports/query_param.h"
#include "common/templates/template.h"

namespace kx {

// The entry of a query result container that holds the result document.
inline constexpr std::string_view kQueryResultEntry = "QUERYRESULT";

class TQueryTemplate : public TTemplate {
public:
    TQueryParamList GetParams(bool hiddenOnly = false) const { return ReadQueryParamList(Root(), hiddenOnly); }
    // Replaces the PARAMETER elements by the list (the root is made when missing).
    void SetParams(TQueryParamList& list);
};

}  // namespace kx
