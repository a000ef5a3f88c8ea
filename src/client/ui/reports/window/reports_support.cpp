/*
 * Small helpers of the reports window for the offline switch, titles, shortcuts, folder checks and
 * error texts. The offline state is one flag for the whole program, read by a request interceptor
 * on the shared browser profile. The readers report failure as an empty text instead of throwing
 * it as an error of their own.
 */
#include "client/ui/reports/window/reports_support.h"

#include <QDir>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>

#include <atomic>
#include <filesystem>

#include "client/ui/browser/kx_web_browser.h"
#include "common/files/file_utils.h"
#include "common/files/ini_file.h"
#include "common/text/rtf_html_text.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// Written by SetGlobalOffline and read on each request; being atomic, it needs no lock between
// threads.
std::atomic<bool> gReportsOffline{false};

// While offline, only files and the program's own content load.
class TOfflineInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!gReportsOffline) return;
        // QUrl keeps schemes in lower case, so plain comparison is enough.
        const QString scheme = info.requestUrl().scheme();
        if (scheme != "file" && scheme != "data" && scheme != "about" && scheme != "qrc" && scheme != "blob")
            info.block(true);
    }
};

std::string TitleBetweenTags(const std::string& text) {
    // Positions found in the lower-case copy are used in the original, which keeps the title's own
    // case. In "<title>Ab</title>" open is 0 and close is 9, so 2 characters are taken from
    // position 7, the length of the tag.
    const std::string lower = AsciiLowerCase(text);
    const size_t open = lower.find("<title>"), close = lower.find("</title>");
    if (open == std::string::npos || close == std::string::npos || open >= close) return {};
    return text.substr(open + 7, close - open - 7);
}

}  // namespace

bool IsGlobalOffline() { return gReportsOffline; }

void SetGlobalOffline(bool offline) {
    // Installed on the first call and kept, with the profile as its parent; later calls only
    // change the flag.
    static TOfflineInterceptor* interceptor = nullptr;
    if (!interceptor) {
        interceptor = new TOfflineInterceptor(BrowserProfile());
        BrowserProfile()->setUrlRequestInterceptor(interceptor);
    }
    gReportsOffline = offline;
}

std::string FavoritesFolder() { return QDir::home().filePath("Favorites").toStdString(); }

std::string ReadDocumentTitle(const std::string& fileName) {
    std::string text;
    if (!LoadFileToString(text, fileName)) return {};
    if (AsciiLowerCase(std::filesystem::path(fileName).extension().string()) != ".xml") return TitleBetweenTags(text);
    const std::string mark = "<?xml-stylesheet href=\"";
    const size_t at = text.find(mark);
    if (at == std::string::npos) return {};
    // The href ends at the next quote.
    const size_t end = text.find('"', at + mark.size());
    if (end == std::string::npos) return {};
    // A relative href is resolved from the XML file's folder; an absolute one replaces that
    // folder.
    const std::filesystem::path sheet =
        std::filesystem::path(fileName).parent_path() / text.substr(at + mark.size(), end - at - mark.size());
    std::string style;
    if (!LoadFileToString(style, sheet.string())) return {};
    return HtmlToText(TitleBetweenTags(style), false);
}

std::string InternetShortcutUrl(const std::string& fileName) {
    return TIniDocument::Load(fileName).ReadString("InternetShortcut", "URL", "");
}

bool IsFileInsideFolder(const std::string& fileName, const std::string& folder) {
    std::error_code ec;
    // Resolves links in the part of the path that exists, so the file itself need not exist yet.
    const std::filesystem::path file = std::filesystem::weakly_canonical(fileName, ec);
    if (ec) return false;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, ec);
    if (ec || root.empty()) return false;
    // Compares whole path components: "/a/docs2/x" is not inside "/a/docs", although the text
    // begins alike. The folder itself doesn't count as inside either, since nothing of the file's
    // path is left over.
    const auto mismatch = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return mismatch.first == root.end() && mismatch.second != file.end();
}

std::string ExceptionTexts(const std::string& text) {
    const std::string open = "<_EXCEPTION>", close = "</_EXCEPTION>";
    std::string result;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const size_t begin = at + open.size(), end = text.find(close, begin);
        // An opening tag without its end stops the search; texts found before it are kept.
        if (end == std::string::npos) break;
        result += text.substr(begin, end - begin) + "\n\r";
        at = end + close.size();
    }
    return result;
}

}  // namespace kx
