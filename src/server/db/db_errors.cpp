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
    // Provider messages come framed by line breaks (an empty context, the
    // message, a line end): the text starts and ends at the message.
    const size_t first = text.find_first_not_of("\r\n");
    if (first == std::string::npos) return {};
    const size_t end = text.find_last_not_of("\r\n") + 1;
    std::string out;
    out.reserve(end - first);
    for (size_t i = first; i < end; ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\\n";
            if (c == '\r' && i + 1 < end && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace kx
