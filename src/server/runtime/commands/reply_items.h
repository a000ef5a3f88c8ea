#pragma once
// Items of the reply texts of the object commands, in the form the clients
// read: every pair between double quotes, as "key=12,345" is.
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// "\"name=value\"" for an integer value (no quote to double).
inline std::string QuotedIntItem(std::string_view name, int64_t value) {
    return "\"" + std::string(name) + "=" + std::to_string(value) + "\"";
}

}  // namespace kx
