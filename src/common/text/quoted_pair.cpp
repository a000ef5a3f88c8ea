/*
 * Wraps the pair in double quotes, doubling inner ones: n="x" becomes "n=""x""".
 */
#include "common/text/quoted_pair.h"

namespace kx {

std::string QuotedPair(std::string_view pair) {
    std::string out = "\"";
    for (char c : pair) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace kx
