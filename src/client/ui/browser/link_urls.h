#pragma once
// Link texts as users type them: which scheme a text has or would get, the
// URL it completes to, and file URLs back to local paths.
#include <string>
#include <string_view>

namespace kx {

// The scheme prefixes in their fixed order; a link kind is an index here.
inline constexpr std::string_view kLinkSchemes[] = {"file:///", "ftp://",      "gopher://",   "http://",
                                                    "https://", "javascript:", "mailto:",     "news:",
                                                    "res://",   "telnet://",   "view-source:"};
inline constexpr int kLinkKindFile = 0;
inline constexpr int kLinkKindHttp = 3;
inline constexpr int kLinkKindMail = 6;

// The path exists and is a folder; false on any error.
bool IsDirectory(const std::string& path);

// The scheme index the text has (left-trimmed, any case); without one 6 for
// a text with "@", 0 for an existing file or folder of the
// trimmed name, else 3 (also for the
// empty text and on any error).
int GetLinkKind(std::string_view text);

// The text as a URL: unchanged (left-trimmed) with a scheme; "mailto:" + the
// text as given when it holds "@"; a file URL for an existing file or folder;
// else "http://" + the trimmed text.
std::string NormalizeLinkUrl(std::string_view text);

// The URL decoded; a "file://" URL gives its local path ("file:///home/a%20b"
// gives "/home/a b"); leading "!" and ":" go from any result. A malformed
// escape raises EConvertError.
std::string UrlToLocalPath(std::string_view url);

}  // namespace kx
