#pragma once
// Nested rows of a reply row and the numbers of its columns (the columns
// themselves are read with the shared row readers).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/xml/xml_rows.h"

namespace kx::stockpad {

// A number with "." or the locale's decimal separator, blanks around and an
// optional sign and exponent; false for anything else (no infinities).
bool TryDotStrToExtended(std::string_view text, long double& value);

// Reads the nested rows under path/R of row (the first R and its following
// siblings) into new objects handed to add; stops at the first row whose
// object is not usable, frees that object and answers false.
template <class T, class Add>
bool LoadNestedRows(const XmlNode& row, std::string_view path, Add add) {
    const XmlNode holder = row.child(path);
    if (!holder) return true;
    for (XmlNode nested = holder.child("R"); nested; nested = nested.nextSibling()) {
        auto object = std::make_unique<T>();
        if (!object->LoadFromRow(nested)) return false;
        add(std::move(object));
    }
    return true;
}

}  // namespace kx::stockpad
