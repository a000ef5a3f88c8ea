/*
 * Hands the shown page to the desktop's mail client by running xdg-email. Preparing a page waits
 * until it is loaded and then either attaches its file with the files beside it, or reads the HTML
 * from the browser, puts the style sheets inside and attaches a new file. Formats that can't be
 * read as HTML are attached as they are. Functions report through a text, where empty means there
 * is nothing to show. Files made here are registered in a static list and removed when the program
 * ends.
 */
#include "client/ui/reports/window/mail_sending.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>

#include <filesystem>

#include "client/ui/browser/html_commands.h"
#include "client/ui/browser/html_loading.h"
#include "client/ui/browser/html_saving.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/browser/link_urls.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

const char* const kMailErrorFirstLine = "Error while trying to send email.\r\n";

// The mail files of this run: an asynchronous mail client may still read
// them after xdg-email returned, so they go only when the program ends.
struct TMailFiles {
    std::vector<std::string> Files;
    ~TMailFiles() {
        // The error code overload doesn't throw, so a file already gone can't stop the cleanup or
        // end the program in a destructor.
        std::error_code ec;
        for (const std::string& file : Files) std::filesystem::remove(file, ec);
    }
};
TMailFiles& MailFiles() {
    // Built on first use and destroyed at normal program exit, which is when the files are
    // deleted.
    static TMailFiles files;
    return files;
}

// The page's style sheets linked by LINK elements: the href as written and
// the sheet's text.
std::vector<std::pair<std::string, std::string>> PageStyleSheets(TKxWebBrowser* browser) {
    // The page collects the rules itself, as the browser has already loaded and parsed them. Links
    // without a loaded sheet are passed over, and so are sheets whose rules the browser refuses to
    // show, such as those of another origin. The href is taken as written, not resolved, because
    // InlineStyleSheets searches for it in the HTML text.
    const QString script = R"JS((function(){var r=[];var l=document.querySelectorAll('link[href]');
for(var i=0;i<l.length;i++){var s=l[i].sheet;if(!s)continue;var t='';
try{for(var j=0;j<s.cssRules.length;j++)t+=s.cssRules[j].cssText+'\n';}catch(e){continue;}
r.push({href:l[i].getAttribute('href'),css:t});}return JSON.stringify(r);})())JS";
    QVariant result;
    std::vector<std::pair<std::string, std::string>> sheets;
    // On failure the list is empty and the page goes out with its links unchanged.
    if (!browser || !browser->RunScript(script, result)) return sheets;
    for (const QJsonValue& v : QJsonDocument::fromJson(result.toString().toUtf8()).array()) {
        const QJsonObject o = v.toObject();
        if (!o["href"].toString().isEmpty())
            sheets.emplace_back(o["href"].toString().toStdString(), o["css"].toString().toStdString());
    }
    return sheets;
}

std::vector<std::string> CompanionFiles(const std::string& path) {
    const QFileInfo page(QString::fromStdString(path));
    std::vector<std::string> files;
    const QDir folder = page.dir();
    // For "/r/stock.htm" this takes "/r/stock.*", including the page itself, and then the files
    // directly in the folder "/r/stock". A missing folder lists as empty.
    for (const QFileInfo& f : folder.entryInfoList({page.completeBaseName() + ".*"}, QDir::Files))
        files.push_back(f.filePath().toStdString());
    const QDir companions(folder.filePath(page.completeBaseName()));
    for (const QFileInfo& f : companions.entryInfoList(QDir::Files)) files.push_back(f.filePath().toStdString());
    return files;
}

}  // namespace

std::string SendMailByXdgEmail(const std::string& recipient, const std::string& subject,
                               const std::vector<std::string>& files, const std::string& body) {
    // Passed as a list without a shell, so spaces and quotes in subjects or paths need no
    // escaping. Empty values are left out entirely.
    QStringList args;
    if (!subject.empty()) args << "--subject" << QString::fromStdString(subject);
    if (!body.empty()) args << "--body" << QString::fromStdString(body);
    for (const std::string& file : files) args << "--attach" << QString::fromStdString(file);
    if (!recipient.empty()) args << QString::fromStdString(recipient);
    QProcess process;
    process.start("xdg-email", args);
    if (!process.waitForStarted()) return std::string(kMailErrorFirstLine) + "The mail client could not be started.";
    // No time limit: the calling thread blocks until xdg-email returns.
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::string(kMailErrorFirstLine) + "The mail client ended with the status " +
               std::to_string(process.exitCode()) + ".";
    return {};
}

std::string InlineStyleSheets(std::string html, const std::vector<std::pair<std::string, std::string>>& sheets) {
    // Searches run on this copy and cuts are made in both strings, so the two must keep equal
    // length; every replacement below is applied to both.
    std::string upper = AsciiUpperCase(html);
    if (upper.find("</HEAD>") == std::string::npos) return html;
    for (const auto& [href, css] : sheets) {
        const size_t at = upper.find(AsciiUpperCase(href));
        if (at == std::string::npos || at == 0) continue;
        // Looks back for the nearest bracket to learn whether the href stands inside a LINK tag.
        // In <link href="a.css"> the href is at 12, open is 0 and close is 18, so 19 characters
        // are replaced by the block. The test for at == 0 above keeps at - 1 from wrapping around.
        const size_t open = upper.find_last_of("<>", at - 1);
        if (open == std::string::npos || upper.compare(open, 5, "<LINK") != 0) continue;
        const size_t close = upper.find_first_of("<>", at + href.size());
        if (close == std::string::npos || upper[close] != '>') continue;
        const std::string block = "<STYLE>" + css + "</STYLE>";
        html.replace(open, close + 1 - open, block);
        upper.replace(open, close + 1 - open, block);
    }
    return html;
}

std::string PrepareWebDocumentForMail(TKxWebBrowser* browser, int mode, const std::string& recipient, int waitMs) {
    if (!browser) return "empty document";
    if (mode != 0 && mode != 1) return {};
    // Each question to the page waits and runs events, so the browser may go
    // between two of them: the later ones ask the guard.
    const QPointer<TKxWebBrowser> live(browser);
    if (!WaitForBrowser(browser, waitMs)) return std::string(kMailErrorFirstLine) + "The page did not finish loading.";
    try {
        if (!live) return {};
        const std::string title = browser->title().toStdString();
        std::string path = UrlToLocalPath(browser->url().toString().toStdString());
        // The fragment is no part of the file name: "stock.htm#total" becomes "stock.htm".
        if (const size_t hash = path.rfind('#'); hash != std::string::npos) path.resize(hash);
        const std::string ext = AsciiLowerCase(std::filesystem::path(path).extension().string());
        const bool isFile = std::filesystem::is_regular_file(path);
        if (mode == 1) {
            if (!isFile) return {};
            return SendMailByXdgEmail(recipient, title, CompanionFiles(path), " ");
        }
        // These formats have no HTML to read from the page, so the location itself is attached.
        if (ext == ".mht" || ext == ".eml" || ext == ".pdf" || !HasHtmlDocument(live))
            return SendMailByXdgEmail(recipient, title, {path}, {});
        const std::string base = isFile ? "file://" + std::filesystem::path(path).parent_path().string() + "/" : path;
        const std::string oldBase = GetBaseHref(live);
        SetBaseHref(live, base);
        // Must run between the two SetBaseHref calls, so that the base is part of the saved HTML
        // while the shown page gets its old one back.
        const std::string html = InlineStyleSheets(GetWebDocumentHtml(live), PageStyleSheets(live));
        SetBaseHref(live, oldBase);
        const std::string folder = ClientFolders().ReportsFolder.empty() ? GetTempFolder() : ClientFolders().ReportsFolder;
        const std::string mailFile = GetUniqueFileName(IncludeTrailingSlash(folder), "MailSend", ".htm");
        if (mailFile.empty() || !SaveStringToFile(html, mailFile)) return {};
        // Registered before sending, so the file is removed at exit even when the mail client
        // fails.
        MailFiles().Files.push_back(mailFile);
        return SendMailByXdgEmail(recipient, title, {mailFile}, {});
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace kx
