#include "server/db/db_errors.h"

namespace kx {

std::string ExceptionClassName(const std::exception& e) {
    if (dynamic_cast<const EDatabaseError*>(&e)) return "EDatabaseError";
    if (dynamic_cast<const EIBSQLParseError*>(&e)) return "EIBSQLParseError";
    if (dynamic_cast<const EAssertionFailed*>(&e)) return "EAssertionFailed";
    if (dynamic_cast<const EConvertError*>(&e)) return "EConvertError";
    return "Exception";
}

std::string OneLineError(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace kx
