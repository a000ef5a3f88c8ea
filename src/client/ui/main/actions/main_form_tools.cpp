/*
 * Creates the tool actions of the main window and does the work behind them. InstallMainTools is
 * the entry point: it connects the triggers to small handlers in main_tools_detail, which check
 * that the data module, connection or desktop they need is there and ask for files through the
 * data module's shared dialogs. The handlers then call the public functions further down, which
 * build the upload parameters, the desktop link, the program path or the report text. Failures of
 * single files go to the message console, while the outcome of a user's command is shown in a
 * message box.
 */
#include "client/ui/main/actions/main_form_tools.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QMenu>

#include <filesystem>

#include "client/core/connections/connection_rec.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "client/ui/framework/requester_link.h"
#include "client/ui/scripting/script_server_request.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/files/process_utils.h"
#include "common/files/shell_link.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/templates/template_parser.h"
#include "common/text/quoted_pair.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/lang_texts.h"

namespace kx {
namespace main_tools_detail {

// The caption follows a change of language.
QAction* ToolAction(TfrmMain& main, const char* name, const TLangKey& caption) {
    // The main window is the action's QObject parent, so it deletes the action, and lambdas that
    // capture both stay valid together. The object name is what findChild looks actions up by.
    auto* action = new QAction(&main);
    BindLangText(action, caption);
    action->setObjectName(name);
    main.addAction(action);
    return action;
}

std::string NoLineBreaks(std::string text) {
    // Each break character becomes one space, so "a\r\nb" turns into "a", two spaces and "b". An
    // exception text with several lines thus stays a single line in the message console.
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// The data module's open dialog for one use, with several files allowed.
bool ChooseTemplateFiles(TfrmMain& main, TConnectionRec& connection, QAction* action, std::vector<std::string>& files) {
    // The dialog object is shared, so its title and MultiSelect are put back right after Execute,
    // whether or not the user cancelled.
    TfrmDM* dm = main.DataModule();
    if (!dm) return false;
    TFileDialog& dialog = dm->OSD;
    const std::string title = dialog.Title;
    dialog.Title = action->toolTip().toStdString() + " - [" + ConnectionDisplayName(&connection) + "]";
    // The dialog reads this as pairs of description and patterns separated by "|". Each language
    // text here carries both halves, so a translation has to keep its inner "|" or the later pairs
    // shift.
    dialog.Filter = LangConst("FTOSD_FILTER", "Šablony (*.rpt;*.qry;*.gph)|*.rpt;*.qry;*.gph") + "|" +
                    LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*");
    dialog.FilterIndex = 1;
    dialog.MultiSelect = true;
    const bool chosen = dialog.Execute(&main);
    dialog.MultiSelect = false;
    dialog.Title = title;
    // Written only after a confirmed choice; on cancel the caller's list stays as it was.
    if (chosen) files = dialog.Files;
    return chosen && !files.empty();
}

void LoadTemplatesExecute(TfrmMain& main, QAction* action) {
    // The connection is checked before the dialog opens, so nobody picks files that have nowhere
    // to go.
    TConnectionRec* connection = main.GetActiveConnection();
    if (!connection) {
        main.MessageBox(LangConst("MT_NOACTIVECONNECTION", "Není aktivní žádné spojení."),
                        LangConst("MT_WARNING", "Varování"), MB_ICONWARNING, {});
        return;
    }
    std::vector<std::string> files;
    if (ChooseTemplateFiles(main, *connection, action, files)) UploadTemplateFiles(main, *connection, files);
}

void CreateShellLinkExecute(TfrmMain& main) {
    TfrmDM* dm = main.DataModule();
    // Checked again although the action is disabled without a saved desktop: the enabled state is
    // refreshed only at installation and when the View menu opens, so it can be out of date here.
    if (!dm || !main.DesktopManager() || main.DesktopManager()->FileName().empty()) return;
    TFileDialog& dialog = dm->OPD;
    const std::string title = dialog.Title;
    dialog.Title = LangConst("OPDT_SLICON", "Ikona zástupce");
    dialog.Filter = LangConst("FF_ALL_SUPPORTED", "Všechny podporované soubory") +
                    " (*.ico;*.bmp;*.gif;*.exe;*.cpl)|*.ico;*.bmp;*.gif;*.exe;*.cpl|" +
                    LangConst("FF_GPH_ICO", "Ikony (*.ico)|*.ico") + "|" +
                    LangConst("FF_GPH_BMP", "Obrázky (*.bmp)|*.bmp") + "|" +
                    LangConst("FF_GPH_GIF", "Obrázky GIF (*.gif)|*.gif") + "|" +
                    LangConst("FF_APP_EXE", "Programy (*.exe)|*.exe") + "|" +
                    LangConst("FF_APP_CPL", "Ovládací panely (*.cpl)|*.cpl") + "|" +
                    LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*");
    const bool chosen = dialog.Execute(&main);
    dialog.Title = title;
    // Cancelling the icon choice is silent; the warning appears only when a file was chosen and
    // the link could not be made.
    if (chosen && !CreateDesktopShellLink(main, dialog.FileName))
        main.MessageBox(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_WARNING", "Varování"), MB_ICONWARNING, {});
}

void LangsDebugExecute(TfrmMain& main, QAction* action) {
    // The report copies the messages into its own strings, so it has to be built before
    // ClearMessages is called below.
    const TLanguageReport report = LanguageReport(action->text().toStdString());
    main.MessageBox(report.Text, LangConst("MT_INFORMATION", "Informace"), MB_ICONINFORMATION, report.Detail);
    LanguageManager().ClearMessages();
}

void VersionInfoExecute(TfrmMain& main) {
    // The result goes to the clipboard and replaces its content; no window is shown. Day, month
    // and hour are written without a leading zero, minutes and seconds with two digits.
    const std::string text = main.StatusText(2) + "\r\nAktuální čas: " +
                             QDateTime::currentDateTime().toString("d.M.yyyy h:mm:ss").toStdString();
    QApplication::clipboard()->setText(QString::fromStdString(text));
}

void CompanionAction(TfrmMain& main, const char* name, const char* caption, const char* exeName) {
    // Program names, the same in every language.
    QAction* action = ToolAction(main, name, TLangKey{});
    action->setText(QString::fromUtf8(caption));
    // Copied into a string that the lambda owns. The program is looked up again at each trigger,
    // so one removed since installation leads to no action, while the enabled state below is
    // decided once.
    const std::string exe = exeName;
    QObject::connect(action, &QAction::triggered, &main, [exe] {
        const std::string file = CompanionProgramFile(exe);
        if (!file.empty()) ShellExec(file, "", "open", 1);
    });
    action->setEnabled(!CompanionProgramFile(exe).empty());
}

}  // namespace main_tools_detail

namespace mtd = main_tools_detail;

std::string TemplateUploadParams(const std::string& fileName, int solutionId, std::string& bytes) {
    // The header is checked before the file is read, so bytes is filled only for a file with a
    // usable header. Callers must be ready for exceptions: EKxError for a bad header or an
    // unreadable file, and whatever else the parser raises.
    TTemplateParser parser = TTemplateParser::ForFile(fileName);
    TTemplateHeader header;
    try {
        header = parser.GetHeader();
    } catch (const ETemplateError&) {
        // A header that fails to parse is treated like one without a kind, so both end in the same
        // EKxError below.
        header.Kind = tkNone;
    }
    if (header.Kind == tkNone) throw EKxError("Error in template definition.");
    if (!LoadFileToString(bytes, fileName)) throw EKxError("Cannot read " + fileName);
    const TTemplateStorage storage = parser.GetStorage();
    // A location taken from the file name is its name part.
    const std::string location = ExtractFileNameNoExt(BackslashToSlash(storage.Location));
    return "SOL_ID=" + std::to_string(solutionId) + "," + QuotedPair("location=" + location) + "," +
           QuotedPair("user=") + ",attr=" + std::to_string(storage.Attr);
}

bool UploadTemplateFiles(TfrmMain& main, TConnectionRec& connection, const std::vector<std::string>& files) {
    // Read once before the loop, so all files of one batch carry the same solution id.
    const int solId = SessionSolId(ReadySessionOf(&connection));
    bool allStored = true;
    for (const std::string& file : files) {
        // Declared inside the loop so that nothing of one file's parameters or content is carried
        // into the next request.
        std::string data, params;
        try {
            params = TemplateUploadParams(file, solId, data);
        } catch (const std::exception& e) {
            main.AddServerError(file + " chyba parsování hlavičky " + mtd::NoLineBreaks(e.what()));
            allStored = false;
            continue;
        }
        // Goes in as the request's name and comes back as the name of the answer, which is why it
        // is a fresh variable for each file and is compared with "templateUploaded" after the
        // call.
        std::string command = "uploadTemplate";
        const bool answered =
            ScriptServerRequest(&connection, command, params, data, [&main] { return main.Stopping(); });
        // Tested before the answer is judged: when the window is closing, the remaining files are
        // not sent, and neither a console line nor the completion box appears.
        if (main.Stopping()) return false;
        if (answered && command == "templateUploaded") continue;
        main.AddServerError(file + " " + command + " " + params);
        allStored = false;
    }
    // An empty list also gets here with allStored true and would show the box; the menu command
    // avoids that because ChooseTemplateFiles returns false when no file was chosen.
    if (allStored)
        main.MessageBox(LangConst("JOURNAL_MID_8", "Knihovna řešení") + " " + LangConst("OTL_BUSYSTATUS_0", "Volný"),
                        LangConst("MT_INFORMATION", "Informace"), MB_ICONINFORMATION, {});
    return allStored;
}

bool CreateDesktopShellLink(TfrmMain& main, const std::string& iconFile) {
    const TDesktopManager* desktops = main.DesktopManager();
    const std::string folder = GetDesktopFolderPath();
    if (!desktops || folder.empty() || !ForceFolder(folder)) return false;
    const std::string name = desktops->DesktopName();
    // The desktop's name serves both as the link's name and in its arguments: for "Work" they are
    // /C "desktop.Work". The quotes keep a name with spaces in one argument.
    return CreateLink(name, folder, QCoreApplication::applicationFilePath().toStdString(), {}, iconFile,
                      "/C \"desktop." + name + "\"");
}

std::string CompanionProgramFile(const std::string& exeName) {
    // The folder and the name are simply joined, so this relies on the folder text ending with a
    // separator. For "Glimpet.exe" the candidates are "Glimpet" and then "Glimpet.exe".
    const std::string folder = GetProgramsFolder();
    const std::string stem = ExtractFileNameNoExt(exeName);
    for (const std::string& name : {stem, exeName}) {
        // With the error_code overload, a path that cannot be examined counts as absent instead of
        // raising an exception.
        std::error_code error;
        if (std::filesystem::is_regular_file(folder + name, error)) return folder + name;
    }
    return {};
}

TLanguageReport LanguageReport(const std::string& caption) {
    const TLanguageManager& manager = LanguageManager();
    int warnings = 0;
    TLanguageReport report;
    for (const std::string& message : manager.Messages()) {
        // rfind with position 0 matches only at the very start. Of three messages, one beginning
        // "Lokalizace ", the text reports 2 warnings and 3 messages in total; all three are listed
        // in the detail.
        if (message.rfind("Lokalizace ", 0) != 0) ++warnings;
        report.Detail += message + "\r\n";
    }
    report.Detail += std::string(40, '*') + "\r\n";
    for (const std::string& missing : manager.MissingConsts()) report.Detail += missing + "\r\n";
    report.Text = caption + "\r\n" + std::to_string(warnings) + " upozornění, " +
                  std::to_string(manager.Messages().size()) + " zpráv celkem,\r\n" +
                  std::to_string(manager.MissingConsts().size()) + " chybějících konstant.";
    return report;
}

// Must run once for a window, after its acLoadTemplates exists: a second call would add the
// actions again under the same names and connect loadTemplates twice.
void InstallMainTools(TfrmMain& main) {
    QAction* loadTemplates = main.acLoadTemplates;
    QObject::connect(loadTemplates, &QAction::triggered, &main,
                     [&main, loadTemplates] { mtd::LoadTemplatesExecute(main, loadTemplates); });
    QAction* shellLink = mtd::ToolAction(main, "acCreateShellLink", LangKey("AC_CREATESHELLLINK", "Zástupce plochy"));
    QObject::connect(shellLink, &QAction::triggered, &main, [&main] { mtd::CreateShellLinkExecute(main); });
    // Only a saved desktop can be started from a link.
    const auto followDesktop = [&main, shellLink] {
        shellLink->setEnabled(main.DesktopManager() && !main.DesktopManager()->FileName().empty());
    };
    // Called once for the state at start, then each time the View menu is about to show. Using
    // shellLink as the context object ends that connection when the action is deleted.
    followDesktop();
    if (main.ViewMenu()) QObject::connect(main.ViewMenu(), &QMenu::aboutToShow, shellLink, followDesktop);
    QAction* langs = mtd::ToolAction(main, "acLangsDebug", LangKey("AC_LANGSDEBUG", "Kontrola lokalizace"));
    QObject::connect(langs, &QAction::triggered, &main, [&main, langs] { mtd::LangsDebugExecute(main, langs); });
    QAction* version = mtd::ToolAction(main, "acVersionInfo", LangKey("AC_VERSIONINFO", "Informace o verzi"));
    QObject::connect(version, &QAction::triggered, &main, [&main] { mtd::VersionInfoExecute(main); });
    mtd::CompanionAction(main, "acSpy", "Glimpet", "Glimpet.exe");
    mtd::CompanionAction(main, "acServerManager", "KxMngr4", "KxMngr4.exe");
    mtd::CompanionAction(main, "acTeamViewer", "Farspan", "Farspan.exe");
    InstallMainWindowActions(main);
    // Local pages may always run their scripts here: the first start only
    // notes that it is over.
    if (!main.Hooks.ActiveContent)
        main.Hooks.ActiveContent = [] {
            const std::string file = GetProductIniFileName();
            std::error_code error;
            // Without an ini file there is nothing to note, and none is created for it.
            if (!std::filesystem::exists(file, error)) return;
            TIniDocument ini = TIniDocument::Load(file);
            ini.WriteBool("Kartex", "VeryFirstStart", false);
            ini.Save(file);
        };
}

}  // namespace kx
