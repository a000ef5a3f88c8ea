#pragma once
// The client's values of a query template's parameters, as it sends them
// with a run: here the one parameter CITY of the tests' query templates.
#include <string>

#include "common/templates/reports/query_param.h"

namespace kx::test {

inline std::string CityValuesDoc(const std::string& city) {
    TQueryParamList list(1);
    list[0].Name = "CITY";
    list[0].Value = city;
    return WriteQueryParamList(list);
}

}  // namespace kx::test
