/*
 * Turns the shown page into one archive file. SaveWebDocumentAsMht runs a script that lists the
 * page's address, images and style sheets, stores each part as a file in a work folder, and hands
 * the list with the page's HTML to the MIME writer. Image names are shortened against ArchiveBase,
 * while Content-Location keeps the absolute address. The growing part list is shared state: it
 * prevents duplicate names and also numbers the work files. A part that cannot be stored ends the
 * whole save with false.
 */
#include "client/ui/browser/web_archive.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "client/ui/browser/html_loading.h"
#include "client/ui/browser/html_saving.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/browser/mime_message.h"
#include "client/ui/browser/web_fetch.h"
#include "common/files/atomic_file.h"
#include "common/text/code_pages.h"
#include "common/text/str_utils.h"

namespace kx {
namespace {

// What the page tells about itself: its address, its images' addresses and
// its style sheets (the address as written, the absolute one, and the rules
// when the engine lets us read them).
const char kCollectScript[] = R"JS(JSON.stringify({
  url: document.URL,
  images: Array.from(document.images).map(i => i.src || ''),
  sheets: Array.from(document.styleSheets).map(s => {
    const node = s.ownerNode;
    let href = node && node.getAttribute ? (node.getAttribute('href') || '') : '';
    if (!href) href = s.href || '';
    let css = null;
    try { css = Array.from(s.cssRules).map(r => r.cssText).join('\n'); } catch (e) {}
    return {href: href, abs: s.href || '', css: css};
  })
}))JS";

// Only A to Z change, so the bytes of UTF-8 characters pass through unharmed and the locale plays
// no role.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A folder beside the target for the fetched files, removed at the end.
class TArchiveWorkFolder {
public:
    // For a target "page.mht" the folder is "page" plus six characters chosen by mkdtemp, which
    // writes them into the pattern itself and therefore needs the string's own buffer. On failure
    // path_ stays empty and Ok is false.
    explicit TArchiveWorkFolder(const std::string& fileName) {
        const std::filesystem::path target(fileName);
        std::string pattern = (target.parent_path() / (target.stem().string() + "XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    // Runs on each way out of the save, also after an exception. Errors while removing are
    // ignored, as the archive's outcome is already settled.
    ~TArchiveWorkFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TArchiveWorkFolder(const TArchiveWorkFolder&) = delete;
    TArchiveWorkFolder& operator=(const TArchiveWorkFolder&) = delete;

    bool Ok() const { return !path_.empty(); }
    // The number must be new for each stored part; callers pass the part count plus one and add
    // the part before asking again.
    std::string NextFile(size_t count) const { return path_ + "/" + std::to_string(count) + ".tmp"; }

private:
    std::string path_;
};

// Five characters are enough for the scheme, and case does not matter: "FILE:" counts too.
bool IsFileUrl(const std::string& url) { return Lower(url.substr(0, 5)) == "file:"; }

// Local files go into the archive only for a local page: a page from the
// net that names "file:" addresses gets nothing of the user's disk.
bool MayFetch(const std::string& url, bool localPage) { return localPage || !IsFileUrl(url); }

// Pages made from text in memory have no address a reader could resolve.
bool HasLocatableScheme(const std::string& url) {
    const std::string lower = Lower(url.substr(0, 8));
    return lower.starts_with("file:") || lower.starts_with("http:") || lower.starts_with("https:") ||
           lower.starts_with("ftp:");
}

// Names are compared exactly, so the same picture under two spellings becomes two parts.
bool HasPart(const TMimeMessage& message, const std::string& name) {
    for (const TMimePart& part : message.Parts)
        if (part.PartName == name) return true;
    return false;
}

bool AddImages(const QJsonArray& images, const std::string& base, bool localPage, const TArchiveWorkFolder& work,
               TMimeMessage& message) {
    for (const QJsonValue& value : images) {
        const std::string url = value.toString().toStdString();
        // An inline picture travels inside the HTML already.
        if (url.empty() || Lower(url.substr(0, 5)) == "data:" || !MayFetch(url, localPage)) continue;
        const std::string name = ArchivePartName(url, base);
        // A picture used several times on the page is fetched once; this check comes before the
        // fetch to save the transfer.
        if (HasPart(message, name)) continue;
        const std::string file = work.NextFile(message.Parts.size() + 1);
        if (!FetchUrlToFile(url, file)) return false;
        // The name serves for duplicates and the content type; the full address becomes the
        // Content-Location.
        message.Parts.push_back({file, name, url});
    }
    return true;
}

bool AddStyleSheets(const QJsonArray& sheets, bool localPage, const TArchiveWorkFolder& work, TMimeMessage& message) {
    for (const QJsonValue& value : sheets) {
        const QJsonObject sheet = value.toObject();
        const std::string name = sheet.value(QLatin1String("href")).toString().toStdString();
        // A sheet written inside the page has no address and travels with the HTML, so it needs no
        // part.
        if (name.empty() || HasPart(message, name)) continue;
        const std::string file = work.NextFile(message.Parts.size() + 1);
        // The rules the engine already holds are preferred. The script leaves css null when
        // reading them threw, and only then is the sheet fetched from its address.
        const QJsonValue css = sheet.value(QLatin1String("css"));
        const std::string address = sheet.value(QLatin1String("abs")).toString().toStdString();
        if (!css.isString() && !MayFetch(address, localPage)) continue;
        if (css.isString()) {
            try {
                WriteFileAtomic(file, Utf8ToCp1250Lenient(css.toString().toStdString()));
            } catch (...) {
                return false;
            }
        } else if (!FetchUrlToFile(address, file)) {
            return false;  // a sheet the engine keeps closed and we cannot fetch
        }
        message.Parts.push_back({file, name, address});
    }
    return true;
}

}  // namespace

// Shown on paths alone: "/docs/a.htm#top" gives "/docs/", while "/docs/a.mht" stays whole because
// an archive acts as the folder of its parts. A last piece without a dot, as in "/docs/list", also
// stays whole.
std::string ArchiveBase(std::string_view documentUrl) {
    std::string base = UrlDecode(documentUrl);
    if (const size_t hash = base.rfind('#'); hash != std::string::npos) base.erase(hash);
    const size_t slash = base.rfind('/');
    const size_t dot = base.rfind('.');
    // A dot before the last slash belongs to a folder, so "/v1.2/list" has no extension.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (hasExtension) {
        const std::string ext = Lower(base.substr(dot));
        if (ext != ".mht" && ext != ".eml" && ext != ".chm" && slash != std::string::npos) base.erase(slash + 1);
    }
    return base;
}

std::string ArchivePartName(std::string_view imageUrl, std::string_view base) {
    // The base was decoded as well; comparing an escaped address with it would miss the common
    // start when a folder name holds "%20".
    std::string name = UrlDecode(imageUrl);
    if (!base.empty() && name.starts_with(base)) {
        name.erase(0, base.size());
        // With the base "/docs/", "/docs/img/a.png" becomes "img/a.png". With an archive as base,
        // "/docs/a.mht!/a.png" leaves "!/a.png", and the separator is dropped to give "/a.png". An
        // address outside the base keeps its full decoded form.
        size_t lead = 0;
        while (lead < name.size() && (name[lead] == '!' || name[lead] == ':')) ++lead;
        name.erase(0, lead);
    }
    return name;
}

// A script that gives no answer counts as a page without images and sheets.
bool HasStyleSheetsOrImages(TKxWebBrowser* browser) {
    if (!HasHtmlDocument(browser)) return false;
    QVariant answer;
    return browser->RunScript(QStringLiteral("document.images.length + document.styleSheets.length > 0"), answer) &&
           answer.toBool();
}

bool SaveWebDocumentAsMht(TKxWebBrowser* browser, const std::string& fileName) {
    try {
        if (!HasHtmlDocument(browser)) return false;
        // Fetching the parts waits and runs events: the browser may go meanwhile.
        const QPointer<TKxWebBrowser> live(browser);
        QVariant collected;
        if (!browser->RunScript(QString::fromLatin1(kCollectScript), collected)) return false;
        const QJsonObject page = QJsonDocument::fromJson(collected.toString().toUtf8()).object();
        const std::string url = page.value(QLatin1String("url")).toString().toStdString();
        const std::string base = ArchiveBase(url);
        const bool localPage = IsFileUrl(url);

        // The folder must live until the message is written, since SaveMimeMessageToFile reads the
        // part files only then. As a local object it is removed when this function ends.
        TArchiveWorkFolder work(fileName);
        if (!work.Ok()) return false;
        TMimeMessage message;
        if (!AddImages(page.value(QLatin1String("images")).toArray(), base, localPage, work, message)) return false;
        if (!AddStyleSheets(page.value(QLatin1String("sheets")).toArray(), localPage, work, message)) return false;

        // The guarded pointer is passed instead of browser, because it turns null when the browser
        // is deleted while the parts are collected.
        message.Html = GetWebDocumentHtml(live, kDocumentCharset);
        // The address is stored as the page gave it, neither decoded nor cut to its folder, so
        // that readers can resolve relative links against it.
        if (HasLocatableScheme(url)) message.HtmlLocation = url;
        if (message.Html.empty()) return false;
        message.Subject = std::filesystem::path(fileName).stem().string();
        message.FromName = QCoreApplication::applicationName().toStdString();
        message.FromAddress = std::string(kArchiveFromAddress);
        return SaveMimeMessageToFile(message, fileName);
    } catch (...) {
        return false;
    }
}

}  // namespace kx
