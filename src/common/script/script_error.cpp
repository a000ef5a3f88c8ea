/*
 * Builds the display texts of compiler messages: the kind's name, one message as a line, and the
 * whole list joined.
 */
#include "common/script/script_error.h"

namespace kx {

const char* ScriptMessageKindName(TScriptMessageKind kind) {
    switch (kind) {
        case TScriptMessageKind::Warning: return "Warning";
        case TScriptMessageKind::Hint: return "Hint";
        // Error, and a value outside the enumeration, reads as an error.
        default: return "Error";
    }
}

std::string TScriptMessage::Full() const {
    return std::string("[") + ScriptMessageKindName(kind) + "] (" + pos.Text() + "): " + text;
}

std::string ScriptMessagesText(const TScriptMessages& messages) {
    if (messages.empty()) return "compile failed";
    std::string out;
    for (const TScriptMessage& m : messages) out += m.Full() + "\r\n";
    return out;
}

}  // namespace kx
