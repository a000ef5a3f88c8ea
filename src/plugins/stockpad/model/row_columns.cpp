/*
 * Parses the numbers of row columns by first bringing the text into the form std::from_chars
 * accepts.
 */
#include "plugins/stockpad/model/row_columns.h"

#include <charconv>

#include "common/text/float_format.h"
#include "common/text/format_settings.h"
#include "common/text/str_utils.h"

namespace kx::stockpad {

bool TryDotStrToExtended(std::string_view text, long double& value) {
    std::string number(TrimWhiteSpaceView(text));
    const std::string separator = RegionalSettings()->decimalSeparator;
    // With the separator "," the text " +12,5 " ends up as "12.5"; the plus goes because
    // from_chars takes none.
    if (!separator.empty() && separator != ".") number = ReplaceAll(number, separator, ".");
    if (!number.empty() && number.front() == '+') number.erase(0, 1);
    // Keeps out inf and nan, which from_chars would accept.
    if (number.empty() || number.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    long double parsed = 0;
    const char* end = number.data() + number.size();
    const auto result = std::from_chars(number.data(), end, parsed);
    if (result.ec != std::errc() || result.ptr != end) return false;
    value = parsed;
    return true;
}

}  // namespace kx::stockpad
