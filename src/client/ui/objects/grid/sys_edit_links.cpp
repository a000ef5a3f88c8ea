#include "client/ui/objects/grid/sys_edit_links.h"

#include <QString>
#include <QUrl>

#include <cctype>
#include <filesystem>

#include "client/ui/documents/doc_cache_files.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

// The scheme before the first ':' when it is one (letters, digits, + - .).
std::string SchemeOf(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon < 2) return {};  // "C:" style names are no scheme
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    }
    return AsciiLowerCase(std::string(url.substr(0, colon)));
}

}  // namespace

TStoredLinkTarget StoredFileTarget(std::string_view text) {
    const std::string path = TrimWhiteSpace(text);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec) || IsRefusedDocumentFile(path)) return {};
    return {TStoredLinkOpen::Ask, path};
}

TStoredLinkTarget StoredLinkTarget(std::string_view text) {
    const std::string url = TrimWhiteSpace(text);
    if (url.empty()) return {};
    const std::string scheme = SchemeOf(url);
    if (scheme == "http" || scheme == "https" || scheme == "mailto") return {TStoredLinkOpen::Open, url};
    if (scheme == "file") return StoredFileTarget(FromQString(QUrl(ToQString(url)).toLocalFile()));
    if (!scheme.empty()) return {};
    std::error_code ec;
    if (std::filesystem::exists(url, ec)) return StoredFileTarget(url);
    // Completed as the user would type it: a mail address or a web address.
    if (url.find('@') != std::string::npos) return {TStoredLinkOpen::Open, "mailto:" + url};
    return {TStoredLinkOpen::Open, "http://" + url};
}

}  // namespace kx
