#include "client_services.h"

#include "main_crossroad.h"
#include "plugin_loading.h"
#include "main_preview_windows.h"

#include <string_view>

#include "client/core/session/open_databases.h"
#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/script_cache.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/records/client_records.h"
#include "client/ui/browser/browser_component_class.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/browser/link_urls.h"
#include "client/ui/userforms/ufd_files.h"
#include "client/ui/userforms/ufd_form.h"
#include "client/ui/scripting/glue/script_run.h"
#include "client/ui/client_component_classes.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/main/main_form.h"
#include "client/ui/plugins/plugin_form_merge.h"
#include "client/ui/scripting/script_host_functions.h"
#include "client/ui/scripting/script_editor_window.h"
#include "client/ui/console/srv_console.h"
#include "client/ui/documents/html/doc_html.h"
#include "client/ui/help/help_window.h"
#include "client/ui/options/action_setting_window.h"
#include "client/ui/options/options_command.h"
#include "client/ui/shortcuts/main_shortcut_files.h"
#include "client/ui/scripting/script_host_hooks.h"
#include "client/ui/preview/preview_frame.h"
#include "client/ui/reports/search_output_export.h"
#include "client/ui/reports/window/reports_window.h"
#include "client/ui/scheduling/sched_tasks_window.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

// Scripts of the three languages in the order the cache loads a folder.
void LoadScripts(const std::vector<std::string>& files, std::vector<std::string>& errors) {
    for (const std::string_view extension : {".js", ".vbs", ".pas"})
        for (const std::string& file : files) {
            if (!HasExtension(file, extension)) continue;
            try {
                ScriptCache().AddFile(file);
            } catch (const std::exception& e) {
                errors.push_back(file + ": " + e.what());
            }
        }
}

}  // namespace

void InstallClientServices(TfrmMain& main, TPlugInCache& plugIns) {
    RegisterClientComponentClasses();
    RegisterBrowserComponentClass();
    RegisterPreviewFrame();
    RegisterHtmlDocFrame();
    InstallPreviewWindows(main);
    InstallSearchOutputExport();
    // A user form's browser shows a mail, news or script link as a page with that link.
    TfrmUFDForm::BrowserNavigator() = [](QObject* browser, const std::string& text) {
        auto* web = qobject_cast<TKxWebBrowser*>(browser);
        if (!web) return;
        const int kind = GetLinkKind(text);
        web->NavigateTo(kind >= 5 && kind <= 7 ? AboutLinkPage(NormalizeLinkUrl(text), text) : text);
    };
    // Libraries fetched from servers go to the user's own plug-in folder.
    plugIns.Folder = ClientFolders().UserPlugInsFolder;
    plugIns.UserFolder = ClientFolders().UserPlugInsFolder;
    SetPlugInCache(&plugIns);
    InstallPlugInHostProviders(plugIns);
    if (OpenDatabases()) plugIns.WatchSessions(*OpenDatabases());
    main.Hooks.LoadPlugIns = [&plugIns](const std::string&, const std::vector<std::string>& files,
                                        std::vector<std::string>& errors) { LoadPlugIns(plugIns, files, errors); };
    // The script editor writes into the folder the scripts came from.
    // A script that has run says its last word before its engine goes.
    ScriptCache().OnFreeScript = [](TScriptObject& script) { FinalizeScript(script); };
    main.Hooks.LoadScripts = [](const std::string& folder, const std::vector<std::string>& files,
                                std::vector<std::string>& errors) {
        ScriptCache().SetFolder(folder);
        LoadScripts(files, errors);
    };
    new TScriptHostFunctions(main);  // a child of the main window
    InstallScriptEditor(main);
    InstallServerConsole(main);
    InstallOptionsCommand(main);
    InstallActionSettingWindow(main);
    InstallShortCutFiles(main);
    InstallHelpWindow(main);
    // A script command runs its method in the engine its cached script keeps
    // (compiled once) with the main window's hooks; a failure is shown, not
    // thrown at the caller.
    main.Executor().Services.ExecuteScriptMethod = [&main](const std::string& script, const std::string& method,
                                                           const StringList& values) {
        try {
            ExecuteScriptMethod(script, method, values);
        } catch (const std::exception& e) {
            if (main.Executor().Services.Alert) main.Executor().Services.Alert(e.what(), LangConst("MT_ERROR"), true);
        }
    };
    // Synchronisation is offered when the user's store folder can be read.
    SetOutlookProbe(&OutlookStoreAvailable);
    main.Hooks.CheckOutlook = [] {
        CheckOutlookAvailable();
        return OutlookAvailable;
    };
    new TMainCrossRoad(main);  // a child of the main window
    InstallReportsWindow(main);
    InstallSchedTasksWindow(main);
    InstallTimeSheetWindow(main);
    main.FillFixedActionPanels();  // the script editor's and the services' actions exist now
}

}  // namespace kx
