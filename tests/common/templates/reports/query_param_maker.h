#pragma once
// A query parameter for the tests' tables: name, type, value and special kind.
#include <string>

#include "common/templates/reports/query_param.h"

namespace kx::test {

inline TQueryParam MakeQueryParam(const std::string& name, uint8_t type, const std::string& value = {},
                                  const std::string& special = {}) {
    TQueryParam p;
    p.Name = name;
    p.Type = type;
    p.Value = value;
    p.Special = special;
    return p;
}

}  // namespace kx::test
