// The reports window's runs: the engine wired to the window's connection,
// the status panel, finished, failed and cancelled reports, and the replies
// that come to the window itself.
#include <QAction>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>

#include <filesystem>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/main/main_form.h"
#include "client/ui/reports/report_params_answer.h"
#include "client/ui/reports/window/reports_support.h"
#include "client/ui/reports/window/reports_window.h"
#include "client/ui/templates/template_tree_frame.h"
#include "client/ui/web_browser_ready.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/templates/reports/report_engine.h"
#include "common/templates/reports/report_streams.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/model/component_model.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

// Runs one report at a time through Engine and shows its state either in the status panel or in
// the browser. ShowTemplate prepares the engine and starts it; its callbacks send commands and
// streams out through the window, and ProcessCommand and ProcessStream bring the replies back to
// it. The run ends in ReportFinished, ReportFailed or ReportCanceled. Documents are not loaded
// directly: ShowReportStatus puts the address in PendingURL and starts TimerNavigate, and
// NavigateLater opens it once the browser is free.
constexpr int kBrowserWaitMs = 60000;
constexpr std::string_view kOfflineMark = " offline";
const char* const kRunningFormat = "Sestava \"%s\" se zpracovává vyčkejte ...";

std::string RunningText(const std::string& location) {
    std::string text = kRunningFormat;
    // The format is a constant that holds "%s", so find cannot fail here; CreatingReportText has
    // to check, since a translation may lack it.
    text.replace(text.find("%s"), 2, location);
    return text;
}

// Adds a carriage return only where one is missing: "a\nb" becomes "a\r\nb", while "a\r\nb" stays
// as it is.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
        out += c;
    }
    return out;
}

// Without a space find gives npos, and the whole text is the word.
std::string ReplyWord(const std::string& text) { return text.substr(0, text.find(' ')); }

bool StartsWithText(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// The working text with the location put in place of "%s".
std::string CreatingReportText(const std::string& location) {
    std::string text = LangConst("PG_CREATINGREPORT", "Vytvářím sestavu %s ...");
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, location);
    return text;
}

// No engine, an idle one and a cancelled one all count as free for a new run.
bool EngineIdle(const TReportEngine* engine) {
    return !engine || engine->State == rsIdle || engine->State == rsCanceled;
}

}  // namespace

// The engine raised the event it is freed for: it goes once the event has
// returned, unless a new run has taken its place by then.
void TfrmReportsUI::ReleaseEngineLater() {
    // The captured pointer is only compared, never followed, so it does no harm if that engine is
    // already gone. With the window as the timer's context, nothing runs after the window is
    // destroyed.
    QTimer::singleShot(0, this, [this, engine = Engine.get()] {
        if (Engine.get() == engine && !EngineRunning()) Engine.reset();
    });
}

bool TfrmReportsUI::EngineRunning() const { return !EngineIdle(Engine.get()); }

// The window's own folder comes first, then the client's, then the temporary one. The result ends
// with a slash, so file names can be appended to it.
std::string TfrmReportsUI::FolderOfReports() const {
    const std::string folder = !ReportsFolder.empty()                  ? ReportsFolder
                               : !ClientFolders().ReportsFolder.empty() ? ClientFolders().ReportsFolder
                                                                        : GetTempFolder();
    return IncludeTrailingSlash(folder);
}

void TfrmReportsUI::CreateEngine() {
    // An engine kept for a refresh stays as it is, callbacks included; SolID, Connection and
    // OutputFolder are set only on a new one.
    if (Engine) return;
    Engine = std::make_unique<TReportEngine>();
    Engine->SolID = GetSolId();
    Engine->Connection = Connection;
    Engine->OutputFolder = FolderOfReports();
    Engine->OnSendCommand = [this](TReportConnection, const std::string& command, const std::string&,
                                   const std::string& params) { SendCommand(command, params); };
    Engine->OnSendStream = [this](TReportConnection, const std::string& stream, int kind, const std::string&,
                                  const std::string& params, const std::string& command) {
        SendStream(stream, command, params, {}, kind);
    };
    // A deferred step runs from the event loop after the current call has returned, and is dropped
    // if the window is destroyed first.
    Engine->OnDefer = [this](std::function<void()> step) { QTimer::singleShot(0, this, std::move(step)); };
    Engine->OnReportParams = [this](TReportEngine& engine, TReportParamList& list) {
        TReportParamsContext context{ParamsSupplied, SuppliedParams, SelectionItems, GetSolId(), Connection,
                                     engine.Storage};
        return ReportParamsRequested(context, list);
    };
    Engine->OnQueryParams = [this](TReportEngine& engine, std::string& document) {
        TReportParamsContext context{ParamsSupplied, SuppliedParams, SelectionItems, GetSolId(), Connection,
                                     engine.Storage};
        // The callback is set only when the window has one of its own, so QueryParamsRequested can
        // tell the two cases apart.
        if (AskQueryParams)
            context.AskQueryParams = [this, &engine](TQueryParamList& list, const StringList& values) {
                return AskQueryParams(engine, list, values);
            };
        return QueryParamsRequested(context, document);
    };
    Engine->OnFinished = [this](TReportEngine& engine) { ReportFinished(engine); };
    Engine->OnError = [this](TReportEngine& engine, const std::string& text, const std::string& fileName) {
        ReportFailed(engine, text, fileName);
    };
    Engine->OnCanceled = [this](TReportEngine& engine) { ReportCanceled(engine); };
}

void TfrmReportsUI::ShowTemplate(const TTemplateStorage& storage, const std::string& caption,
                                 const std::string& params) {
    // A second report is refused while one runs, and the message names the running one. A refresh
    // passes this check.
    if (!EngineIdle(Engine.get()) && !Refreshing) {
        ShowMessageBox(false, RunningText(Engine->Storage.Location), {});
        return;
    }
    // Drops a document still waiting to be opened; otherwise the timer could bring the browser
    // back in the middle of the new run.
    TimerNavigate->stop();
    PendingURL.clear();
    LastPrintTemplate.clear();
    // A new report starts with a fresh engine, while a refresh keeps the old one and sets
    // ResendParams on it below.
    if (!Refreshing) Engine.reset();
    CreateEngine();
    Engine->Storage = storage;
    // Refresh passes these very fields as the arguments, so clearing one of them before this point
    // would empty its argument too.
    CurrentStorage = storage;
    CurrentCaption = caption;
    CurrentParams = params;
    const std::string working = caption.empty() ? RunningText(storage.Location) : caption;
    // A browser that never loaded a page has nothing to finish.
    if (WebBrowser->ReadyState() != 0) TWebBrowserReady(WebBrowser, kBrowserWaitMs).WaitFor();
    ShowReportStatus(rsmWorking, working);
    Engine->Params = ParseParamsText(params);
    if (GetDbVersion() >= 4) SetParamValue(Engine->Params, "SOL_ID", std::to_string(GetSolId()));
    Engine->ResendParams = Refreshing;
    // Cleared before Run, so the next call counts as a new report unless Refresh sets it again.
    Refreshing = false;
    UpdateActions();
    // Must come before Run: a run that ends inside that call switches the action off again in its
    // callback.
    acStop->setEnabled(true);
    const std::string show = ParamValue(ParseParamsText(params), "show");
    // "show" set to "simple" in any case hides the left side, any other value shows it, and
    // without the parameter it stays as the user left it.
    if (HasParam(ParseParamsText(params), "show")) ShowLeftSide(!SameTextAscii(show, "simple"));
    Engine->Run();
}

void TfrmReportsUI::Refresh() {
    // Needs the engine of the last run. ReportFinished keeps it, but after a failure or a cancel
    // it is freed, and the focused template is run anew instead.
    if (pcContents->currentWidget() == tsTemplates && Engine && !CurrentStorage.Location.empty()) {
        Refreshing = true;
        ShowTemplate(CurrentStorage, CurrentCaption, CurrentParams);
    } else if (pcContents->currentWidget() == tsTemplates) {
        if (const TTemplateItem* item = TemplateTree->GetFocusedItem()) ShowTemplate(item->Storage, {}, {});
    } else if (pcContents->currentWidget() == tsDocuments) {
        OpenFocusedDocument();
    } else {
        WebBrowser->reload();
    }
    if (acTemplates->isChecked()) acRefreshReports->trigger();
}

// Working and error modes use the panel and take text as the message; any other mode shows the
// browser and takes text as the address to open. An empty address only brings the browser back
// with its present page.
void TfrmReportsUI::ShowReportStatus(int mode, const std::string& text) {
    if (mode == rsmWorking || mode == rsmError) {
        pWebBrowser->setVisible(false);
        pWbProgress->setVisible(true);
        wbProgress->setPlainText(ToQString(text));
        pErrTop->setVisible(mode == rsmError);
        pProgress->setVisible(mode == rsmWorking);
        return;
    }
    pWbProgress->setVisible(false);
    pWebBrowser->setVisible(true);
    wbProgress->clear();
    PendingURL = text;
    if (text.empty()) return;
    // A page still loading is stopped first, since NavigateLater puts the new address off as long
    // as the state is 1.
    if (WebBrowser->ReadyState() == 1) WebBrowser->Stop();
    TimerNavigate->setProperty("tag", 0);
    TimerNavigate->start();
}

// While the browser is loading, the timer is started again and PendingURL stays for the next try.
void TfrmReportsUI::NavigateLater() {
    if (WebBrowser->ReadyState() == 1) {
        TimerNavigate->start();
        return;
    }
    if (PendingURL.empty()) return;
    // Taking the address empties PendingURL, so a further tick does not open it twice.
    const std::string url = std::exchange(PendingURL, {});
    WebBrowser->NavigateTo(url);
}

// For an internet shortcut the address inside it is opened, not the file; the extension may be in
// any case.
void TfrmReportsUI::OpenReportsDocument(const std::string& document) {
    std::string target = document;
    if (SameTextAscii(std::filesystem::path(document).extension().string(), ".url"))
        target = InternetShortcutUrl(document);
    ShowReportStatus(rsmBrowser, target);
    UpdateActions();
}

// With the action checked, "r.xml" beside "r.xsl" is turned into "r.htm", which is shown, and both
// sources are removed. If the conversion fails they stay, and after the message the XML itself is
// shown.
void TfrmReportsUI::ShowFinishedDocument(const std::string& path) {
    std::string shown = path;
    const std::filesystem::path file(path);
    if (acTransformXML->isChecked() && SameTextAscii(file.extension().string(), ".xml")) {
        std::filesystem::path sheet = file, html = file;
        sheet.replace_extension(".xsl");
        html.replace_extension(".htm");
        if (std::filesystem::exists(sheet)) {
            std::string error;
            if (TransformXMLFiles(file, sheet, html, error)) {
                std::error_code ec;
                std::filesystem::remove(file, ec);
                std::filesystem::remove(sheet, ec);
                shown = html.string();
            } else {
                ShowMessageBox(true, "Chyba při převodu XML do Html.", error);
            }
        }
    }
    OpenReportsDocument(shown);
}

void TfrmReportsUI::ReportFinished(TReportEngine& engine) {
    std::string title = windowTitle().toStdString();
    // Takes the part before " - [" and then cuts an old offline mark, so repeated runs do not pile
    // marks up: "Reports offline - [x]" gives "Reports", and the mark returns only if this run was
    // offline too.
    caption_ = title.substr(0, title.find(" - ["));
    if (caption_.size() >= kOfflineMark.size() &&
        caption_.compare(caption_.size() - kOfflineMark.size(), kOfflineMark.size(), kOfflineMark) == 0)
        caption_.resize(caption_.size() - kOfflineMark.size());
    if (!engine.Online) caption_ += kOfflineMark;
    UpdateCaption({});
    acStop->setEnabled(false);
    // A run without a document of its own only brings the browser back; nothing is navigated.
    if (engine.DocumentURL.empty() || StartsWithText(engine.DocumentURL, "about:")) {
        ShowReportStatus(rsmBrowser, {});
        return;
    }
    LastPrintTemplate = engine.PrintTemplateName;
    if (!LastPrintTemplate.empty()) {
        const std::filesystem::path templates(ClientFolders().InstallTemplatesFolder);
        std::filesystem::path target(engine.DocumentURL);
        // The print template is put beside the document under its name: "out/r.htm" gets
        // "out/r.pt". Errors go to ec and are ignored, so a missing template does not keep the
        // report from being shown.
        target.replace_extension(".pt");
        std::error_code ec;
        std::filesystem::copy_file(templates / (LastPrintTemplate + ".pt"), target,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (std::filesystem::is_directory(templates / "PT_Images", ec))
            std::filesystem::copy(templates / "PT_Images", target.parent_path() / "PT_Images",
                                  std::filesystem::copy_options::overwrite_existing |
                                      std::filesystem::copy_options::recursive,
                                  ec);
    }
    ShowFinishedDocument(engine.DocumentURL);
}

// The detail of a faulty query is read only from the user's own reports: a
// file named by the server's text must not reach outside them.
void TfrmReportsUI::ReportFailed(TReportEngine&, const std::string& text, const std::string& fileName) {
    ShowReportStatus(rsmError, WithCrLf(text));
    acStop->setEnabled(false);
    // Only queues the release: text and fileName come from the engine's event and are still read
    // below.
    ReleaseEngineLater();
    // Other failures have no detail file to read, so the status panel is all they show.
    if (!StartsWithText(text, "Chybný SQL dotaz v souboru ") || fileName.empty()) return;
    if (!IsFileInsideFolder(fileName, FolderOfReports()) || !std::filesystem::is_regular_file(fileName)) return;
    std::string content;
    if (!LoadFileToString(content, fileName)) return;
    const std::string detail = ExceptionTexts(content);
    if (!detail.empty()) ShowMessageBox(true, text, detail);
}

void TfrmReportsUI::ReportCanceled(TReportEngine&) {
    ShowReportStatus(rsmError, "Zpracování sestavy bylo přerušeno.");
    acStop->setEnabled(false);
    ReleaseEngineLater();
}

void TfrmReportsUI::CommandFailed(const std::string& text) {
    const std::string shown = WithCrLf(text);
    // The window's own error list gets the text if there is one; otherwise it goes to the main
    // form, which needs a connection.
    if (AddErrorLine)
        AddErrorLine(text);
    else if (TfrmMain* main = frmMain(); main && Connection)
        main->ServerMessage(*Connection, text, 2, "commandFail", windowTitle().toStdString());
    if (!EngineIdle(Engine.get())) return;  // the engine reports it as its failure
    ShowReportStatus(rsmError, shown);
}

void TfrmReportsUI::ProcessCommand(TPrcResponse& r) {
    const std::string word = ReplyWord(r.Event);
    const bool failed = SameTextAscii(word, "commandFail");
    // Comes before the engine gets the reply: CommandFailed must still see the run as active to
    // leave the status to it. In the other order the engine could already have ended the run, and
    // its message would be overwritten.
    if (failed) CommandFailed(r.Params);
    if (Engine && !EngineIdle(Engine.get())) Engine->HandleCommandReply(word, r.Params);
    UpdateActions();
}

void TfrmReportsUI::ProcessStream(TPrcResponse& r) {
    // While a run is active, each stream belongs to it, whatever its name.
    if (Engine && !EngineIdle(Engine.get())) {
        Engine->HandleStreamReply(r.Stream, r.IsMfStream);
        UpdateActions();
        return;
    }
    // A stream that no run waits for: a result container or a page of its own.
    ShowReportStatus(rsmWorking, CreatingReportText({}));
    std::string mainFile;
    try {
        if (r.IsMfStream || StartsWithText(r.StreamName, "mfStream")) {
            ExtractReportStreams(r.Stream, FolderOfReports(), mainFile);
        } else {
            // A single page is saved as an .mht file named after the first word of the stream's
            // name.
            mainFile = GetUniqueFileName(FolderOfReports(), ReplyWord(r.StreamName), ".mht");
            if (!SaveStringToFile(r.Stream, mainFile)) mainFile.clear();
        }
    } catch (const std::exception&) {
        // An exception may come after mainFile was set; emptying it leads to the error status
        // below, as a failed save does.
        mainFile.clear();
    }
    if (mainFile.empty())
        ShowReportStatus(rsmError, "Template not found.");
    else
        OpenReportsDocument(mainFile);
}

}  // namespace kx
