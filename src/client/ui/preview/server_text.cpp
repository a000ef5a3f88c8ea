/*
 * Turns escaped line breaks in server texts into real ones.
 */
#include "client/ui/preview/server_text.h"

namespace kx {

std::string ServerTextWithLineBreaks(std::string text) {
    // Searching resumes behind each inserted break.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
    return text;
}

}  // namespace kx
