#pragma once
// Columns of one reply row (an R element of a DATASET document or a report
// row), looked up by child-element name; a missing column gives the default.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/xml/xml_document.h"

namespace kx::stockpad {

std::string GetChildNodeText(const XmlNode& row, std::string_view name, std::string_view fallback = {});
// The column as a 32-bit integer; fallback when it is no number.
int32_t GetChildNodeInt(const XmlNode& row, std::string_view name, int32_t fallback = 0);
// The column written with "." (or the locale's separator) as the decimal
// point; fallback when it is no number.
long double GetChildNodeFloat(const XmlNode& row, std::string_view name, long double fallback = 0);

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
