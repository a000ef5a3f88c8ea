#include "plugins/stockpad/model/row_columns.h"

#include <charconv>

#include "common/text/float_format.h"
#include "common/text/format_settings.h"
#include "common/text/str_utils.h"

namespace kx::stockpad {

std::string GetChildNodeText(const XmlNode& row, std::string_view name, std::string_view fallback) {
    const XmlNode column = row ? row.child(name) : XmlNode();
    return column ? column.text() : std::string(fallback);
}

int32_t GetChildNodeInt(const XmlNode& row, std::string_view name, int32_t fallback) {
    const XmlNode column = row ? row.child(name) : XmlNode();
    int value = 0;
    return column && TryStrToInt(column.text(), value) ? value : fallback;
}

long double GetChildNodeFloat(const XmlNode& row, std::string_view name, long double fallback) {
    const XmlNode column = row ? row.child(name) : XmlNode();
    long double value = 0;
    return column && TryDotStrToExtended(column.text(), value) ? value : fallback;
}

bool TryDotStrToExtended(std::string_view text, long double& value) {
    std::string number(TrimWhiteSpaceView(text));
    const std::string separator = RegionalSettings()->decimalSeparator;
    if (!separator.empty() && separator != ".") number = ReplaceAll(number, separator, ".");
    if (!number.empty() && number.front() == '+') number.erase(0, 1);
    if (number.empty() || number.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    long double parsed = 0;
    const char* end = number.data() + number.size();
    const auto result = std::from_chars(number.data(), end, parsed);
    if (result.ec != std::errc() || result.ptr != end) return false;
    value = parsed;
    return true;
}

}  // namespace kx::stockpad
