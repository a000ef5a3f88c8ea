// Kartex4: the client program. It sets up the folders and the language,
// shows the about box as splash, hands its command line to a running
// instance of the same user or becomes the one, and runs the main window.
// SIGTERM and SIGINT close the main window as the user would.
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "client_services.h"
#include "command_channel.h"
#include "client/core/plugins/plugin_cache.h"
#include "client/ui/connections/about_box.h"
#include "client/ui/main/main_form.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"

namespace {

int g_signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_signalPipe[1], &byte, 1);
}

// Signals arrive as a byte on a socket pair, read on the GUI thread.
void InstallSignals(QObject* owner, std::function<void()> onSignal) {
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [onSignal] {
        char byte;
        [[maybe_unused]] const ssize_t got = read(g_signalPipe[0], &byte, 1);
        onSignal();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void InitLanguage() {
    using namespace kx;
    const std::string langs = GetAppRootFolder() + "Langs/";
    LanguageManager().Initialize("KARTEX", langs, "*.xml", langs,
                                 GetUserDataFolder(TSpecialFolder::LocalAppData) + "Langs/");
    LanguageManager().SetLanguage(IniReadString(GetProductIniFileName(), "Misc", "Language", "czech.xml"));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kx;
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && TCommandChannel::HandOver(args)) return 0;

    InitClientFolders();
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
    InstallClientServices(*main, plugIns);
    TCommandChannel channel;
    channel.Listen([&](const std::vector<std::string>& command) {
        if (main->Hooks.RunStartCommand) main->Hooks.RunStartCommand(command);
        main->BringFormToTop(main.get());
    });
    InstallSignals(&app, [&] { main->close(); });
    main->OnClose = [&](QObject*, TCloseAction&) { QTimer::singleShot(0, &app, &QCoreApplication::quit); };
    main->show();
    QTimer::singleShot(0, [&] { splash.reset(); });
    const int result = app.exec();
    main.reset();
    plugIns.UnloadAll();
    SetPlugInCache(nullptr);
    return result;
}
