/*
 * Runs the user's actions on a page shown in a web browser widget. Most of them first check that
 * there is a document and otherwise do nothing. Printing, preview and page setup work on one
 * shared printer, and both ways of saving use one shared dialog, so choices made in one action
 * carry over to the next. Saving ends in WebPageSaveToFile, which picks the format by extension,
 * and the mail actions end in ShowMailResult. The options passed in carry the differences between
 * the windows that use this.
 */
#include "client/ui/preview/web_page_actions.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputDialog>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>

#include <filesystem>

#include "client/core/options/kartex_conf.h"
#include "client/ui/browser/html_saving.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/browser/link_urls.h"
#include "client/ui/browser/web_archive.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/reports/window/mail_sending.h"
#include "common/files/file_formats.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/templates/reports/report_engine.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {
namespace {

constexpr int kMailAsBody = 0;
constexpr int kMailAsAttachment = 1;

// How long one print job may take before it counts as failed.
constexpr int kPrintTimeoutMs = 60000;

// The hourglass while the scope lasts, also when it is left by an exception.
class TWaitCursorScope {
public:
    // Qt stacks override cursors, so each one set needs exactly one restore; on_ remembers whether
    // there is one to take back.
    explicit TWaitCursorScope(bool on) : on_(on) {
        if (on_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TWaitCursorScope() {
        if (on_) QGuiApplication::restoreOverrideCursor();
    }

private:
    bool on_;
};

// Created on first use and kept, so what the user picks in page setup applies to later prints and
// previews.
QPrinter& SharedPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

// The address must be a file address and the file must still exist; a folder or a failed lookup
// answers false.
bool IsLocalPageFile(TKxWebBrowser* browser) {
    const QUrl url = browser->url();
    if (!url.isLocalFile()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(url.toLocalFile().toStdString(), ec);
}

// Shows the error, if any, brings the active window forward and hands the same text back for the
// caller to return.
std::string ShowMailResult(const std::string& error) {
    if (!error.empty()) MsgBox(error, LangConst("MT_ERROR", "Chyba"), MB_ICONERROR);
    if (QWidget* window = QApplication::activeWindow()) window->activateWindow();
    return error;
}

}  // namespace

TWebPageOptions PreviewFrameOptions() {
    TWebPageOptions options;
    options.CleanFileName = true;
    options.SendNeedsDocument = true;
    options.AttachNeedsLocalFile = true;
    return options;
}

// The document and local file checks stay off here, and the proposed file name is left uncleaned.
TWebPageOptions HomePageOptions(const std::string& saveTitle) {
    TWebPageOptions options;
    options.SaveTitle = saveTitle;
    options.WaitCursor = true;
    return options;
}

TFileDialog& WebPageSaveDialog() {
    static TFileDialog dialog(TFileDialog::fdSave, {}, true);
    return dialog;
}

// Also covers a null browser, so callers that start with this check need no other.
bool WebPageHasDocument(TKxWebBrowser* browser) { return browser && browser->ReadyState() != 0; }

std::string WebPagePrintTemplate(TKxWebBrowser* browser) {
    std::string path;
    try {
        path = UrlToLocalPath(browser->url().toString().toStdString());
    } catch (const std::exception&) {
        // An address that gives no local path leaves the lookup with the configured template name
        // and the language.
        path.clear();
    }
    return GetPrintTemplateFileName(path, KartexConf().PPTemplate, LanguageManager().GetLangID());
}

// The browser prints asynchronously, so a local event loop waits for its signal. If none comes
// within 60000 ms the loop quits and ok is still false.
bool WebPagePrintTo(TKxWebBrowser* browser, QPrinter& printer) {
    if (!WebPageHasDocument(browser)) return false;
    // The window may be closed while the loop runs, which would destroy the browser; the guard
    // then turns null and the disconnect is skipped.
    QPointer<TKxWebBrowser> guard(browser);
    bool done = false, ok = false;
    QEventLoop loop;
    const auto connection = QObject::connect(browser, &QWebEngineView::printFinished, &loop, [&](bool success) {
        done = true;
        ok = success;
        loop.quit();
    });
    // The loop is the timer's context, so a timer still pending goes away with it when printing
    // ends early.
    QTimer::singleShot(kPrintTimeoutMs, &loop, &QEventLoop::quit);
    browser->print(&printer);
    // If the signal has already arrived, its quit had no loop to end, and entering now would wait
    // for the whole timeout.
    if (!done) loop.exec();
    if (guard) QObject::disconnect(connection);
    return ok;
}

void WebPagePrint(TKxWebBrowser* browser) {
    if (!WebPageHasDocument(browser)) return;
    QPrintDialog dialog(&SharedPrinter(), browser);
    if (dialog.exec() == QDialog::Accepted) WebPagePrintTo(browser, SharedPrinter());
}

void WebPagePrintPreview(TKxWebBrowser* browser) {
    if (!WebPageHasDocument(browser)) return;
    QPrintPreviewDialog dialog(&SharedPrinter(), browser);
    // The dialog asks for the pages whenever it needs them again, so one preview may print several
    // times, each time to the printer it hands over.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, browser,
                     [browser](QPrinter* printer) { WebPagePrintTo(browser, *printer); });
    dialog.exec();
}

void WebPagePageSetup(TKxWebBrowser* browser) {
    QPageSetupDialog dialog(&SharedPrinter(), browser);
    dialog.exec();
}

// Only the extension decides, whatever filter was chosen: "page.mht" and "page.eml" become a web
// archive, all others go to SaveWebDocument.
bool WebPageSaveToFile(TKxWebBrowser* browser, const std::string& fileName) {
    const std::string ext = std::filesystem::path(fileName).extension().string();
    const uint8_t format = FindFileFormat(ext);
    if (format == ff::Mht || format == ff::Eml) return SaveWebDocumentAsMht(browser, fileName);
    return SaveWebDocument(browser, fileName);
}

void WebPageSaveAs(TKxWebBrowser* browser) {
    if (!WebPageHasDocument(browser)) return;
    TFileDialog& dialog = WebPageSaveDialog();
    dialog.Filter = GetFileFormatsFilter(fk::Html, false, 0, false) + "|" +
                    LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*");
    dialog.FileName = WebPageProposedName(browser, {});
    try {
        if (dialog.Execute(browser)) WebPageSaveToFile(browser, dialog.FileName);
    } catch (const std::exception&) {
        // The browser's own save gives no answer either.
    }
}

// Uses the page title, or the file name from the address when the title is empty or only repeats
// an "about:" or "data:" address. For a page at "docs/list.html" without a title that gives
// "list".
std::string WebPageProposedName(TKxWebBrowser* browser, const TWebPageOptions& options) {
    std::string name = browser->title().toStdString();
    if (name.empty() || name.starts_with("about:") || name.starts_with("data:"))
        name = std::filesystem::path(browser->url().fileName().toStdString()).stem().string();
    return options.CleanFileName ? RemoveInvalidFileNameChars(name) : name;
}

// Unlike WebPageSaveAs, this lets an exception from saving reach the caller.
void WebPageSaveAsHTML(TKxWebBrowser* browser, const TWebPageOptions& options) {
    if (!WebPageHasDocument(browser)) return;
    TFileDialog& dialog = WebPageSaveDialog();
    dialog.Filter = GetFileFormatsFilter(fk::Html, false, 0, false) + "|" +
                    LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*");
    dialog.FileName = WebPageProposedName(browser, options);
    if (!options.SaveTitle.empty()) dialog.Title = options.SaveTitle;
    const std::string& dir = KartexConf().DefaultSaveDir;
    std::error_code ec;
    // A default folder that no longer exists is ignored and the dialog keeps the folder it had.
    if (!dir.empty() && std::filesystem::is_directory(dir, ec)) dialog.InitialDir = dir;
    if (!dialog.Execute(browser)) return;
    // Set only after the dialog has closed, so the hourglass covers just the writing.
    TWaitCursorScope wait(options.WaitCursor);
    WebPageSaveToFile(browser, dialog.FileName);
}

void WebPageCopy(TKxWebBrowser* browser) {
    if (WebPageHasDocument(browser)) browser->page()->triggerAction(QWebEnginePage::Copy);
}

void WebPagePaste(TKxWebBrowser* browser) {
    if (WebPageHasDocument(browser)) browser->page()->triggerAction(QWebEnginePage::Paste);
}

void WebPageFind(TKxWebBrowser* browser) {
    if (!WebPageHasDocument(browser)) return;
    // Shared by all browsers and offered again next time; a cancelled dialog leaves it unchanged.
    static QString last;
    bool ok = false;
    const QString text = QInputDialog::getText(browser, QString::fromStdString(LangConst("STR_FIND", "Najít")),
                                               QString::fromStdString(LangConst("STR_FIND", "Najít")),
                                               QLineEdit::Normal, last, &ok);
    if (!ok) return;
    last = text;
    browser->findText(text);
}

void WebPageViewSource(TKxWebBrowser* browser) {
    if (browser) ViewWebDocumentSource(browser);
}

// An empty answer also comes back when there was no document to send, so it does not prove that
// something was sent.
std::string WebPageSend(TKxWebBrowser* browser, const TWebPageOptions& options) {
    if (options.SendNeedsDocument && !WebPageHasDocument(browser)) return {};
    TWaitCursorScope wait(options.WaitCursor);
    return ShowMailResult(PrepareWebDocumentForMail(browser, kMailAsBody));
}

std::string WebPageSendAsAttachment(TKxWebBrowser* browser, const TWebPageOptions& options) {
    if (options.SendNeedsDocument && !WebPageHasDocument(browser)) return {};
    // Checked before the hourglass and any message, so a page without a file on disk ends silently
    // with an empty text.
    if (options.AttachNeedsLocalFile && (!browser || !IsLocalPageFile(browser))) return {};
    TWaitCursorScope wait(options.WaitCursor);
    return ShowMailResult(PrepareWebDocumentForMail(browser, kMailAsAttachment));
}

}  // namespace kx
