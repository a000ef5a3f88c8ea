#pragma once
// Which stored links and file names the system edit hands to the desktop:
// web and mail links open at once, a local file only after a question, and
// programs, desktop entries, scripts and other schemes never.
#include <string>
#include <string_view>

namespace kx {

enum class TStoredLinkOpen { Open, Ask, Refuse };

struct TStoredLinkTarget {
    TStoredLinkOpen How = TStoredLinkOpen::Refuse;
    std::string Target;  // the URL to open, or the local file's path
};

// A link-label value (completed into a URL first).
TStoredLinkTarget StoredLinkTarget(std::string_view text);
// A file-link value: a local path.
TStoredLinkTarget StoredFileTarget(std::string_view text);

}  // namespace kx
