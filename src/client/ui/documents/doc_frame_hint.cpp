#include "client/ui/documents/doc_frame_hint.h"

namespace kx {

std::string OpenWithHintFor(const std::string& hint, const std::string& program) {
    if (program.empty()) return hint;
    const std::string named = " (" + program + ")";
    const size_t lineBreak = hint.find_first_of("\r\n");
    if (lineBreak == std::string::npos) return hint + named;
    return hint.substr(0, lineBreak) + named + hint.substr(lineBreak);
}

}  // namespace kx
