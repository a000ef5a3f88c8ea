/*
 * Carries out the browser's save, properties and options commands. A save goes from SaveWebPageAs,
 * which asks for name and filter, through PageSaveFormatOfFilter to SaveWebPage, which either
 * writes text at once or hands the page to the engine and follows its download signals. The filter
 * table ties these steps together: the dialog shows its texts, and the position of the chosen text
 * is the format. The outcome of a save travels only through the done callback, which may run
 * before SaveWebPage returns or later from the event loop.
 */
#include "client/ui/browser/page_dialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "client/ui/browser/active_content.h"
#include "client/ui/browser/html_saving.h"
#include "client/ui/browser/kx_web_browser.h"
#include "common/files/file_utils.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

// One line of the save dialog's filter list: key and text go to LangConst for the label, masks are
// the file patterns shown in parentheses.
struct TSaveFilter {
    const char* key;
    const char* text;
    const char* masks;
};

// In the order of TPageSaveFormat.
constexpr TSaveFilter kSaveFilters[] = {
    {"RUI_SAVE_COMPLETE", "Webová stránka, kompletní", "*.htm *.html"},
    {"RUI_SAVE_ARCHIVE", "Webový archiv, jeden soubor", "*.mht"},
    {"RUI_SAVE_HTMLONLY", "Webová stránka, pouze HTML", "*.htm *.html"},
    {"RUI_SAVE_TEXT", "Textový soubor", "*.txt"},
};

// Both the list for the dialog and the later comparison use this one function; if they built the
// label differently, no choice would be recognized.
QString FilterText(const TSaveFilter& filter) {
    return QString::fromStdString(LangConst(filter.key, filter.text)) + " (" + filter.masks + ")";
}

// Text has no engine format and would fall into the default; SaveWebPage handles it before it gets
// here.
QWebEngineDownloadRequest::SavePageFormat EngineFormat(TPageSaveFormat format) {
    switch (format) {
    case TPageSaveFormat::Archive: return QWebEngineDownloadRequest::MimeHtmlSaveFormat;
    case TPageSaveFormat::HtmlOnly: return QWebEngineDownloadRequest::SingleHtmlSaveFormat;
    default: return QWebEngineDownloadRequest::CompleteHtmlSaveFormat;
    }
}

std::string SaveFailedText(const std::string& fileName) {
    return LangConst("MT_COMMONERROR", "Chyba") + "\n" + fileName;
}

// The label has no parent yet; it belongs to the caller until a layout of the dialog takes it
// over. The text can be selected so that an address can be copied.
QLabel* ValueLabel(const QString& text, const char* name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // page titles and addresses are never markup
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

// An invalid time gives an empty text. File systems that record no creation time lead here.
QString DateText(const QDateTime& when) {
    return when.isValid() ? QLocale().toString(when, QLocale::ShortFormat) : QString();
}

}  // namespace

// Two semicolons are the separator QFileDialog expects between filters; the blanks inside the
// parentheses separate masks of one filter.
std::string PageSaveFilters() {
    QStringList filters;
    for (const TSaveFilter& filter : kSaveFilters) filters << FilterText(filter);
    return filters.join(";;").toStdString();
}

TPageSaveFormat PageSaveFormatOfFilter(const std::string& filter) {
    // The whole label is compared, not the masks, since the complete page and HTML only share
    // "*.htm *.html". The index is cast to the format, so a new table line needs its enum value at
    // the same position.
    for (size_t i = 0; i < std::size(kSaveFilters); ++i)
        if (FilterText(kSaveFilters[i]).toStdString() == filter) return TPageSaveFormat(i);
    return TPageSaveFormat::Complete;
}

void SaveWebPage(TKxWebBrowser* browser, const std::string& fileName, TPageSaveFormat format,
                 std::function<void(const std::string& error)> done) {
    // Without an address there is no page to save; done is called at once, before the function
    // returns.
    if (browser->url().isEmpty()) {
        done(SaveFailedText(fileName));
        return;
    }
    if (format == TPageSaveFormat::Text) {
        done(SaveWebDocument(browser, fileName) ? std::string() : SaveFailedText(fileName));
        return;
    }
    // The engine writes the page as a download of its own; its end tells the outcome.
    QWebEnginePage* page = browser->page();
    QWebEngineProfile* profile = page->profile();
    // The handler must disconnect itself, but the connection exists only after connect returns.
    // The shared pointer lets the lambda hold a place that is filled in afterwards.
    auto watch = std::make_shared<QMetaObject::Connection>();
    const QString path = QString::fromStdString(fileName);
    *watch = QObject::connect(
        profile, &QWebEngineProfile::downloadRequested, browser,
        [watch, browser, page, path, fileName, done](QWebEngineDownloadRequest* request) {
            // A profile can serve several pages and ordinary downloads too, so requests that are
            // not this page's save are passed over and the watch stays on. The first match ends
            // it, so a later save is not reported to this done.
            if (!request->isSavePageDownload() || request->page() != page) return;
            QObject::disconnect(*watch);
            // Only a browser that still lives hears the outcome: a window closed
            // meanwhile, or the program ending (its profile then cancels what
            // still runs), is told nothing.
            QObject::connect(request, &QWebEngineDownloadRequest::isFinishedChanged, browser,
                             [request, fileName, done] {
                                 if (!request->isFinished()) return;
                                 // A cancelled or interrupted save is finished as well; only the
                                 // completed state counts as success.
                                 const bool ok = request->state() == QWebEngineDownloadRequest::DownloadCompleted;
                                 done(ok ? std::string() : SaveFailedText(fileName));
                             });
        });
    // Called after the watch is connected, since the request is announced through the profile's
    // signal and would be missed otherwise. The call only starts the save and returns.
    page->save(path, EngineFormat(format));
}

void SaveWebPageAs(TKxWebBrowser* browser, QWidget* parent, const std::string& folder,
                   std::function<void(const std::string& error)> done) {
    QString proposed = browser->title();
    // A page without a title may report its address as one, which makes a poor file name. The
    // path's last piece is used then: "/docs/list.htm" proposes "list.htm", and a path that ends
    // in "/" proposes nothing.
    if (proposed.isEmpty() || proposed == browser->url().toString()) proposed = QFileInfo(browser->url().path()).fileName();
    // A title is free text, so it is cleaned before it is joined to the folder.
    proposed = QString::fromStdString(RemoveInvalidFileNameChars(proposed.toStdString()));
    QString filter;
    const QString fileName = QFileDialog::getSaveFileName(
        parent, QString::fromStdString(LangConst("RUI_SAVEAS", "Uložit stránku jako ...")),
        QDir(QString::fromStdString(folder)).filePath(proposed), QString::fromStdString(PageSaveFilters()), &filter);
    if (fileName.isEmpty()) return;
    // The format follows the filter the dialog reports, not the extension the user typed.
    SaveWebPage(browser, fileName.toStdString(), PageSaveFormatOfFilter(filter.toStdString()), std::move(done));
}

void ShowWebPageProperties(TKxWebBrowser* browser, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName("frmPageProperties");
    dialog.setWindowTitle(QString::fromStdString(LangConst("RUI_PROPERTIES", "Vlastnosti")));
    auto* form = new QFormLayout;
    const QUrl url = browser->url();
    // For a page from the net this stays an empty file info, and the rows that read it are left
    // out or use the address instead.
    const QFileInfo file(url.isLocalFile() ? url.toLocalFile() : QString());
    const QMimeDatabase types;
    // A local file can be examined by its content; for other addresses the type is judged from the
    // address without loading anything.
    const QMimeType type = url.isLocalFile() ? types.mimeTypeForFile(file) : types.mimeTypeForUrl(url);
    const auto row = [&](const char* key, const char* text, QLabel* value) {
        form->addRow(QString::fromStdString(LangConst(key, text)) + ":", value);
    };
    row("RUI_PROP_TITLE", "Název", ValueLabel(browser->title(), "lbTitle"));
    row("RUI_PROP_ADDRESS", "Adresa", ValueLabel(url.isLocalFile() ? file.filePath() : url.toString(), "lbAddress"));
    row("RUI_PROP_TYPE", "Typ", ValueLabel(type.comment(), "lbType"));
    // A local page whose file has been deleted meanwhile still shows title, address and type.
    if (url.isLocalFile() && file.exists()) {
        row("RUI_PROP_SIZE", "Velikost", ValueLabel(QLocale().toString(file.size()), "lbSize"));
        row("RUI_PROP_CREATED", "Vytvořeno", ValueLabel(DateText(file.birthTime()), "lbCreated"));
        row("RUI_PROP_MODIFIED", "Změněno", ValueLabel(DateText(file.lastModified()), "lbModified"));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    // Here the dialog takes over the form with its labels; nothing owned them before.
    layout->addLayout(form);
    layout->addWidget(buttons);
    dialog.exec();
}

void ShowBrowserOptions(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName("frmBrowserOptions");
    dialog.setWindowTitle(QString::fromStdString(LangConst("RUI_OPTIONS", "Možnosti prohlížeče")));
    auto* active = new QCheckBox(
        QString::fromStdString(LangConst("RUI_ACTIVECONTENT", "Povolit aktivní obsah místních stránek")));
    active->setObjectName("cbActiveContent");
    active->setChecked(IsLocalActiveContentAllowed(kBrowserProgramName));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(active);
    layout->addWidget(buttons);
    // The stored value is read again after the dialog closes, and written only when OK was pressed
    // and the choice differs from it.
    if (dialog.exec() == QDialog::Accepted && active->isChecked() != IsLocalActiveContentAllowed(kBrowserProgramName))
        SetLocalActiveContentAllowed(kBrowserProgramName, active->isChecked());
}

}  // namespace kx
