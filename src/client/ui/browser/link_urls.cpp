/*
 * Sorts link text typed or stored by a user into kinds, completes it to a full URL and turns file
 * URLs back into paths. GetLinkKind and NormalizeLinkUrl test in the same order (known scheme,
 * then "@", then existing path, else http), so a change to one belongs in the other too.
 */
#include "client/ui/browser/link_urls.h"

#include <filesystem>
#include <system_error>

#include "common/text/str_utils.h"

namespace kx {
namespace {

// Drops leading blanks and control characters. The cast matters: where char is signed, UTF-8 bytes
// from 0x80 up would be negative and be trimmed as well. The result points into the caller's text.
std::string_view TrimLeftView(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    return text.substr(i);
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Index of the scheme the trimmed text starts with; -1 when none.
int SchemeIndex(std::string_view trimmed) {
    const std::string lower = AsciiLower(trimmed);
    // The first match wins, so an entry that is a prefix of a later one would hide it.
    for (size_t i = 0; i < std::size(kLinkSchemes); ++i)
        if (lower.starts_with(kLinkSchemes[i])) return static_cast<int>(i);
    return -1;
}

bool PathExists(const std::string& path) {
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

}  // namespace

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

int GetLinkKind(std::string_view text) {
    try {
        if (text.empty()) return kLinkKindHttp;
        const std::string_view trimmed = TrimLeftView(text);
        // The position in kLinkSchemes is itself the returned kind, so the table's order must
        // match the kLinkKind values.
        if (const int scheme = SchemeIndex(trimmed); scheme >= 0) return scheme;
        if (text.find('@') != std::string_view::npos) return kLinkKindMail;
        if (PathExists(std::string(trimmed))) return kLinkKindFile;
        return kLinkKindHttp;
    } catch (...) {
        return kLinkKindHttp;
    }
}

std::string NormalizeLinkUrl(std::string_view text) {
    const std::string trimmed(TrimLeftView(text));
    if (SchemeIndex(trimmed) >= 0) return trimmed;
    if (text.find('@') != std::string_view::npos) return "mailto:" + std::string(text);
    // An absolute Linux path brings its own leading slash.
    if (PathExists(trimmed)) return (trimmed.starts_with('/') ? "file://" : "file:///") + trimmed;
    return "http://" + trimmed;
}

std::string UrlToLocalPath(std::string_view url) {
    std::string path = UrlDecode(url);
    if (path.size() > 7 && AsciiLower(std::string_view(path).substr(0, 7)) == "file://") path.erase(0, 7);
    size_t lead = 0;
    while (lead < path.size() && (path[lead] == '!' || path[lead] == ':')) ++lead;
    return path.substr(lead);
}

}  // namespace kx
