// Kartex4: the client program. It hands its command line to a running
// client of the same user and ends, or sets up the folders and the language,
// shows the about box as splash and runs the main window, which then takes
// the hand-overs of later starts. SIGTERM and SIGINT close the main window as
// the user would, also while a modal box is open and also with CloseToTray.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <unistd.h>

#include "client_services.h"
#include "client/core/net/command_channel.h"
#include "hand_over.h"
#include "kartex_application.h"
#include "tray_shortcuts.h"
#include "client/core/plugins/plugin_cache.h"
#include "client/ui/connections/about_box.h"
#include "client/ui/documents/media/media_player.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/main_form_tray.h"
#include "client/ui/options/options_apply.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/files/program_data_check.h"
#include "common/language/language_manager.h"
#include "common/ui/accessible_item_editors.h"
#include "common/ui/accessible_popups.h"
#include "common/ui/close_signals.h"
#include "common/ui/keyboard_context_menu.h"

namespace {

void InitLanguage() {
    using namespace kx;
    const std::string langs = GetAppRootFolder() + "Langs/";
    LanguageManager().Initialize("KARTEX", langs, "*.xml", langs,
                                 GetUserDataFolder(TSpecialFolder::LocalAppData) + "Langs/");
    LanguageManager().SetLanguage(IniReadString(GetProductIniFileName(), "Misc", "Language", "czech.xml"));
    ApplyLanguageFormats(KartexConf(), LanguageManager().GetLangID());
}

// The pages of the crossroad and the home pages run in the web engine. Its
// sandbox refuses to start for root (a container, a test machine): there
// the engine runs without it rather than ending the program.
void PrepareWebEngine() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Every window is composed through the GPU from the start: a window that
    // switches over when its first page shows stops repainting on X11 (menus
    // and old title bars stay on the screen over it).
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool x11 = platform.startsWith("xcb") ||
                     (platform.isEmpty() && qEnvironmentVariableIsSet("DISPLAY") &&
                      !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"));
    if (x11 && !qEnvironmentVariableIsSet("QT_WIDGETS_RHI")) qputenv("QT_WIDGETS_RHI", "1");
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kx;
    PrepareWebEngine();
    ChooseMediaBackend();
    TKartexApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    InstallKeyboardContextMenu(app);
    InstallAccessiblePopups();
    InstallAccessibleItemEditors();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const std::optional<int> handedOver = HandOverToRunningClient(args)) return *handedOver;

    InitClientFolders();
    if (const auto missing =
            MissingProgramDataText(IniReadString(GetProductIniFileName(), "Misc", "Language", "czech.xml"))) {
        QMessageBox::critical(nullptr, "Kartex4", QString::fromStdString(*missing));
        return 1;
    }
    std::unique_ptr<TfrmAbout> splash(ShowAbout(true));
    if (splash) splash->UpdateCaptions("loading Langs ...");
    InitLanguage();
    if (splash) {
        splash->UpdateCaptions(LangConst("STR_COMPILATION", ""));
        splash->UpdateMessage(LangConst("PG_STARTING", "Spouštění..."));
    }

    // The plug-ins outlive the main window, which hands windows to them.
    TPlugInCache plugIns;
    auto main = std::make_unique<TfrmMain>(args);
    // The windows opened from now on announce their changes to each other through the main window.
    SetMainRefreshManager(main->RefreshManager.get());
    InstallClientServices(*main, plugIns);
    auto* tray = new TMainTray(*main);
    InstallTrayShortCuts(*tray, *main);
    // The signals are caught before the channel shows this client to
    // others: whoever finds it may end it at once.
    TCloseOnSignals closeOnSignals([&] {
        tray->BeforeSysClose();
        main->close();
    });
    TCommandChannel channel;
    ServeHandOver(channel, *main, *tray);
    channel.Listen();
    main->OnClose = [&](QObject*, TCloseAction&) { QTimer::singleShot(0, &app, &QCoreApplication::quit); };
    main->show();
    QTimer::singleShot(0, [&] { splash.reset(); });
    const int result = app.exec();
    main.reset();
    plugIns.UnloadAll();
    SetPlugInCache(nullptr);
    return result;
}
