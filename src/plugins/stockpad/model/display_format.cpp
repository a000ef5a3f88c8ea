/*
 * Formats numbers with one shared pattern, held in a function-local static and handed out by
 * reference, so writing to it changes later output.
 */
#include "plugins/stockpad/model/display_format.h"

#include "common/text/float_format.h"
#include "common/text/format_settings.h"

namespace kx::stockpad {

std::string& FloatDisplayFormat() {
    static std::string pattern;
    return pattern;
}

std::string FormatDisplayFloat(long double value) {
    return FormatFloat(FloatDisplayFormat(), static_cast<double>(value), *RegionalSettings());
}

}  // namespace kx::stockpad
