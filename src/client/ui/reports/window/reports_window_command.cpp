// The reports window as the main window sees it: the commands it takes,
// when it may be reused, its hint, its documents page, and the actions on
// the shown document (save, export, print, find, mail).
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QToolBar>
#include <QWebEngineFindTextResult>
#include <QInputDialog>

#include <algorithm>
#include <filesystem>

#include "client/core/exports/xml_export.h"
#include "client/core/net/oms_request.h"
#include "client/ui/browser/html_saving.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/browser/web_archive.h"
#include "client/ui/command_form_classes.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/plughost/plugin_host_requests.h"
#include "client/ui/reports/window/mail_sending.h"
#include "client/ui/reports/window/reports_support.h"
#include "client/ui/reports/window/reports_window.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "client/core/options/kartex_conf.h"
#include "common/ui/model/component_model.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// The commas at both ends let a name be looked up with its own commas around it, so only whole
// names match: "system.showReport" is sought as ",system.showReport," and found at position 0,
// while "showReport" becomes ",showReport," and is refused. A new command must keep a comma on
// each side.
constexpr std::string_view kReportCommands = ",system.showReport,system.showReports,";

bool AcceptsReportCommand(std::string_view name) {
    return !name.empty() && kReportCommands.find("," + std::string(name) + ",") != std::string_view::npos;
}

// Trimming makes a value of blanks count as empty, so ApplyCommand starts no run for a
// tmplLocation of spaces.
std::string RequestParam(const TOMS_Request& request, std::string_view name) {
    return TrimWhiteSpace(request.GetParam(name));
}

bool AsksSimple(const TOMS_Request& request) { return SameTextAscii(request.GetParam("show"), "simple"); }
bool AsksNew(const TOMS_Request& request) { return request.GetParam("opennew") == "1"; }

// The working text of a run the command named: the location in bold.
std::string CommandRunText(const std::string& location) {
    std::string text = LangConst("PG_CREATINGREPORT", "Vytvářím sestavu %s ...");
    const size_t at = text.find("%s ...");
    // The six replaced characters are the whole "%s ..." pattern, and the replacement brings its
    // own dots. A translation without exactly this pattern is shown as it stands, without the
    // location.
    if (at != std::string::npos) text.replace(at, 6, " <b>" + location + "</b> ...");
    return text;
}

// "*.htm*" covers both .htm and .html, and also any longer ending such as .htm.bak.
const char* const kDocumentMasks[] = {"*.htm*", "*.xml", "*.url", "*.mht", "*.eml", "*.pdf"};

}  // namespace

bool TfrmReportsUI::AcceptsCommand(std::string_view commandName) const { return AcceptsReportCommand(commandName); }

// Turns the command's request into window state first and starts work last, because ShowTemplate
// and OpenReportsDocument should find the supplied parameters, the selection and the layout
// already in place.
void TfrmReportsUI::ApplyCommand() {
    // Without a request (a restored desktop) there is nothing to run yet.
    if (!CommandRequest) {
        ShowLeftSide(true);
        return;
    }
    const TOMS_Request& request = *CommandRequest;
    TTemplateStorage storage;
    storage.Location = RequestParam(request, "tmplLocation");
    storage.User = RequestParam(request, "tmplUserName");
    if (request.GetParam("wparams") == "1") {
        ParamsSupplied = true;
        SuppliedParams = request.GetParamsText();
    }
    // Cleared first because the window can be reused: the values of an earlier command must not
    // join those of this one.
    SelectionItems.clear();
    for (const std::string& value : SplitCommaQuoted(request.GetParam("enum_obj"))) {
        TQueryParamEnum item;
        item.Value = value;
        item.Selected = true;
        SelectionItems.push_back(item);
    }
    const bool simple = AsksSimple(request);
    // The left side is hidden in one case only, system.showReport with show=simple.
    // system.showReports shows it even when simple is asked for.
    ShowLeftSide(SameTextAscii(request.GetName(), "system.showReports") || !simple);
    // This hidden action is also the mark by which CanReuseForCommand later tells a simple window
    // from a full one.
    if (simple) acTemplates->setVisible(false);
    const std::string url = request.GetParam("URL");
    // A URL wins over a template: with both given, the document is opened and no report is run.
    // With neither, just the layout changes.
    if (!url.empty()) {
        OpenReportsDocument(url);
    } else if (!storage.Location.empty()) {
        const std::string info = request.GetParam("info");
        ShowTemplate(storage, info.empty() ? CommandRunText(storage.Location) : info, request.GetParamsText());
    }
}

// A full window takes any request that asks neither for simple nor for a new window. A simple one
// takes just another simple request for the same template: shown for "A", it accepts "A" again but
// refuses "B", and refuses "A" too with opennew=1.
bool TfrmReportsUI::CanReuseForCommand(const TOMS_Request& request) const {
    if (acTemplates->isVisible()) return !AsksSimple(request) && !AsksNew(request);
    if (CommandRequest && AsksSimple(*CommandRequest) && AsksSimple(request) && !AsksNew(request))
        return SameTextUser(TrimWhiteSpace(CommandRequest->GetParam("tmplLocation")), TrimWhiteSpace(request.GetParam("tmplLocation")));
    // Reached with the templates action hidden; a window that already holds a command is refused
    // here.
    return !CommandRequest;
}

std::string TfrmReportsUI::GetWindowHint() const {
    std::string hint;
    // isVisibleTo asks whether the left side would show if this window did, so the hint stays
    // right while the window itself is hidden.
    if (pcContents->isVisibleTo(this)) hint = LangConst("RUI_OVERVIEW", "Přehled sestav") + "\r\n";
    hint += LangConst("RUI_SINGLE", "Sestava") + ": \r\n";
    // The first known name wins: the title picked in the documents list, then the location the
    // command asked for, then the caption or location of the current template.
    if (!FocusedDocument.empty())
        hint += FocusedDocument;
    else if (CommandRequest && !CommandRequest->GetParam("tmplLocation").empty())
        hint += CommandRequest->GetParam("tmplLocation") + " (" + LangConst("RUI_REQUEST", "požadováno") + ")";
    else if (!CurrentCaption.empty() || !CurrentStorage.Location.empty())
        hint += CurrentCaption.empty() ? CurrentStorage.Location : CurrentCaption;
    else
        hint += LangConst("RUI_NONE", "Nebyla vybrána");
    if (LoadingDocuments) hint += "\r\n" + LangConst("RUI_STATE", "Stav zpracování") + ": zpracování dokumentu, ";
    return hint;
}

void TfrmReportsUI::RefreshSource(const std::string& folder, TConnectionRec* connection) {
    // A reload already running for the same connection is not started a second time.
    if (LoadingDocuments && connection == Connection) return;
    // The folder travels through the edit field, which LoadDocuments reads back when there is no
    // connection. With a connection the folder is ignored.
    if (!connection && !folder.empty()) edSource->setText(ToQString(folder));
    if (pcContents->currentWidget() == tsDocuments) LoadDocuments();
}

// Every report file of the folder by its title, sorted; the focused title
// is focused again.
void TfrmReportsUI::LoadDocuments() {
    // The condition groups as (Connection or empty field): the typed folder counts only without a
    // connection and when it is not blank.
    const std::string folder = Connection || edSource->text().isEmpty() ? FolderOfReports()
                                                                       : edSource->text().toStdString();
    LoadingDocuments = true;
    vtDocuments->Clear();
    QStringList masks;
    for (const char* mask : kDocumentMasks) masks << mask;
    const QFileInfoList files =
        QDir(ToQString(folder)).entryInfoList(masks, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    std::vector<std::pair<std::string, std::string>> entries;
    for (const QFileInfo& file : files) {
        // Clearing the flag while titles are being read ends the reading early; the entries
        // gathered so far are still sorted and listed.
        if (!LoadingDocuments) break;
        std::string title = ReadDocumentTitle(file.filePath().toStdString());
        if (title.empty()) title = file.fileName().toStdString();
        entries.emplace_back(title, file.filePath().toStdString());
    }
    // The files arrive in name order and the sort is stable, so documents with equal titles stay
    // ordered by file name.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return CompareTextUser(a.first, b.first) < 0; });
    documentPaths_.clear();
    for (const auto& [title, path] : entries) {
        PVirtualNode node = vtDocuments->AddChild(nullptr, title);
        // The size before the push is the index the path is about to get: 0 for the first node, 1
        // for the second. Both lines must stay in this order, since OpenFocusedDocument finds the
        // path by this number.
        node->Data = intptr_t(documentPaths_.size());
        documentPaths_.push_back(path);
        // Titles need not be unique; among several equal ones the last ends up focused.
        if (title == FocusedDocument) vtDocuments->SetFocusedNode(node);
    }
    LoadingDocuments = false;
    UpdateActions();
}

void TfrmReportsUI::OpenFocusedDocument() {
    PVirtualNode node = vtDocuments->FocusedNode();
    // The cast to an unsigned type makes a negative index huge, so one comparison refuses both
    // ends of the range.
    if (!node || size_t(node->Data) >= documentPaths_.size()) return;
    // The title, not the path, is remembered, because LoadDocuments compares titles to restore the
    // focus.
    FocusedDocument = vtDocuments->Text(node, -1);
    OpenReportsDocument(documentPaths_[size_t(node->Data)]);
}

void TfrmReportsUI::SaveHtml() {
    const QUrl url = WebBrowser->url();
    QString proposed = WebBrowser->title();
    if (proposed.isEmpty()) proposed = QFileInfo(url.path()).fileName();
    const QString fileName = QFileDialog::getSaveFileName(
        this, acSaveHTML->text(), QDir(ToQString(KartexConf().DefaultOpenDir)).filePath(proposed),
        "HTML (*.htm *.html);;MHT (*.mht *.eml)");
    if (fileName.isEmpty()) return;
    const std::string name = fileName.toStdString();
    const std::string ext = AsciiLowerCase(std::filesystem::path(name).extension().string());
    // The typed extension decides the format, not the filter chosen in the dialog: "page.MHT" is
    // lowered to ".mht" and saved as an archive, while a name without an extension is saved as
    // HTML.
    const bool ok = ext == ".mht" || ext == ".eml" ? SaveWebDocumentAsMht(WebBrowser, name)
                                                   : SaveWebDocument(WebBrowser, name);
    if (!ok) ShowMessageBox(true, LangConst("MT_COMMONERROR", "Chyba"), name);
}

void TfrmReportsUI::ExportXml() {
    const QUrl url = WebBrowser->url();
    // The export reads the file from disk again rather than the page in the browser, so it needs a
    // local path ending in .xml, in any letter case.
    if (!url.isLocalFile() || !url.toLocalFile().toLower().endsWith(".xml")) {
        ShowMessageBox(false, "Zobrazená stránka není lokální XML soubor, nelze exportovat.", url.toString().toStdString());
        return;
    }
    QString filter;
    const QString fileName = QFileDialog::getSaveFileName(this, acExport->text(), QFileInfo(url.toLocalFile()).baseName(),
                                                          "CSV (*.csv);;DBF (*.dbf)", &filter);
    if (fileName.isEmpty()) return;
    try {
        const XmlDocument doc = XmlDocument::LoadFile(url.toLocalFile().toStdString());
        // Either sign is enough for DBF: "out.dbf" under the CSV filter and "out.csv" under the
        // DBF filter are both written as DBF.
        if (filter.startsWith("DBF") || fileName.toLower().endsWith(".dbf"))
            ExportDatasetToDbf(doc, fileName.toStdString());
        else
            ExportDatasetToText(doc, fileName.toStdString());
    } catch (const std::exception& e) {
        ShowMessageBox(true, LangConst("MT_COMMONERROR", "Chyba"), e.what());
    }
}

// Browser print templates have no form here: printing takes Qt's page setup.
void TfrmReportsUI::PrintDocument(bool preview) {
    // Being static, the printer keeps its settings between calls, is shared by preview and
    // printing in all windows of this class, and outlives the call that passes its address to the
    // browser.
    static QPrinter printer;
    if (preview) {
        QPrintPreviewDialog dialog(&printer, this);
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { WebBrowser->print(p); });
        dialog.exec();
        return;
    }
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) WebBrowser->print(&printer);
}

void TfrmReportsUI::PageSetup() {
    static QPrinter printer;
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
}

void TfrmReportsUI::FindInPage() {
    // Cancelling and confirming an empty field both return an empty text, and neither starts a
    // search.
    const QString text = QInputDialog::getText(this, acFind->text(), acFind->text());
    if (!text.isEmpty()) WebBrowser->findText(text);
}

void TfrmReportsUI::SendMail(int mode) {
    // An empty result means success; otherwise the returned text itself is the message shown.
    const std::string error = PrepareWebDocumentForMail(WebBrowser, mode);
    if (!error.empty()) ShowMessageBox(true, error, {});
    activateWindow();
}

void RegisterReportsCommandClass() { RegisterCommandFormClass({"TfrmReportsUI", AcceptsReportCommand}); }

// The plug-in handler is set only if PlugInHost exists by now, so the host must be created before
// this call. The handler keeps a reference to main, which must outlive it.
void InstallReportsWindow(TfrmMain& main) {
    main.FormClasses.Register("TfrmReportsUI", [](QWidget* owner, const std::string&) { return new TfrmReportsUI(owner); });
    RegisterReportsCommandClass();
    main.Hooks.ShowReportsDocument = [](QWidget* window, const std::string& file) {
        // The hook accepts any widget; a null or a window of another class is silently ignored.
        if (auto* reports = qobject_cast<TfrmReportsUI*>(window)) reports->OpenReportsDocument(file);
    };
    // Finished reports of plug-ins open in the connection's reports window.
    if (main.PlugInHost)
        main.PlugInHost->OpenReportsDocument = [&main](TConnectionRec* connection, const std::string& file) {
            if (auto* window = qobject_cast<TfrmReportsUI*>(main.ShowConnectionWindow("TfrmReportsUI", connection, false)))
                window->OpenReportsDocument(file);
        };
}

}  // namespace kx
