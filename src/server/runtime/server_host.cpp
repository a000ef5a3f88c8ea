#include "server/runtime/server_host.h"

#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/files/folders.h"
#include "common/files/install_layout.h"
#include "common/files/program_data_check.h"
#include "common/text/format_settings.h"
#include "common/text/program_locale.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/files/registry_store.h"
#include "common/protocol/server_pid_file.h"
#include "common/protocol/service_control.h"
#include "common/text/text_case.h"
#include "common/files/version_info.h"
#include "server/runtime/pool/main_loop.h"
#include "server/runtime/server_settings.h"
#include "server/runtime/routing/server_commands.h"
#include "server/runtime/daemon/session_commands.h"
#include "server/runtime/daemon/tcp_daemon.h"
#include "server/runtime/daemon/version_texts.h"

namespace kx {
namespace {

constexpr std::string_view kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr std::string_view kAutostartValue = "KxServer4";
constexpr std::string_view kServiceDisplayName = "Brandel4 - Server";
// The open files a service unit of the server allows (a client each).
constexpr uint64_t kServiceOpenFilesLimit = 524288;

std::string OneLine(std::string text) {
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.replace(at, 2, " ");
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

void InitLanguage(const TServerSettings& settings) {
    const std::string langs = GetAppRootFolder() + "Langs/";
    LanguageManager().Initialize("KxSrv4", langs, "*.xml", langs,
                                 GetUserDataFolder(TSpecialFolder::LocalAppData) + "Langs/");
    LanguageManager().SetLanguage(settings.LanguageFile);
}

// The server log file that a failed start is recorded in.
std::string BootLogFileName(TServerMode mode, const std::string& logPath) {
    if (mode == TServerMode::Service)
        return InstalledLayout() ? ServerLogFileName(GetDefaultLogBaseFolder()) : GetAppRootFolder() + "Logs/KxSrv4.log";
    return ServerLogFileName(LogBaseFolder(logPath));
}

void Say(bool silent, const std::string& text) {
    if (!silent) std::fprintf(stdout, "%s\n", text.c_str());
}

// Every client holds a descriptor: the soft limit a service or a shell
// gives (often 1024) is raised to the hard one, so that the server serves
// as many clients as the system lets it.
void RaiseOpenFilesLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    const rlim_t wanted = limit.rlim_max;
    limit.rlim_cur = wanted;
    if (::setrlimit(RLIMIT_NOFILE, &limit) == 0 || wanted != RLIM_INFINITY) return;
    // An unlimited hard limit: as far as the kernel goes.
    limit.rlim_cur = 1 << 20;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

// While the server listens, the manager finds it by its pid file.
struct TPidFileGuard {
    TPidFileGuard() { WriteServerPidFile(); }
    ~TPidFileGuard() { RemoveServerPidFile(); }
    TPidFileGuard(const TPidFileGuard&) = delete;
    TPidFileGuard& operator=(const TPidFileGuard&) = delete;
};

TServiceUnit ServerUnit() {
    TServiceUnit unit;
    unit.Description = std::string(kServiceDisplayName);
    unit.ExecPath = GetModulePath();
    unit.OpenFilesLimit = kServiceOpenFilesLimit;
    for (const char* name : {"KX_PROGRAM_DIR", "KX_USER_DIR", "KX_COMMON_DIR"})
        if (const char* value = std::getenv(name); value && *value) unit.Environment.push_back(std::string(name) + "=" + value);
    return unit;
}

int Install(bool startService, bool silent) {
    try {
        InstallService(kServerServiceName, ServerUnit());
        if (startService) StartServiceAndWait(kServerServiceName);
        Say(silent, "The service " + std::string(kServerServiceName) + " is installed.");
        return 0;
    } catch (const EKxError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

int Uninstall(bool silent) {
    RegDeleteValueEx(TRegRoot::LocalMachine, kRunKey, kAutostartValue);
    if (!ServiceExists(kServerServiceName)) return 0;
    try {
        if (IsServiceRunning(kServerServiceName) || IsServicePaused(kServerServiceName)) StopService(kServerServiceName);
        UninstallService(kServerServiceName);
        Say(silent, "The service " + std::string(kServerServiceName) + " is removed.");
        return 0;
    } catch (const EKxError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

}  // namespace

TServerSwitches ParseServerSwitches(const std::vector<std::string>& args) {
    TServerSwitches switches;
    for (const std::string& arg : args) {
        if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/')) continue;
        const std::string name = AsciiUpperCase(std::string_view(arg).substr(1));
        if (name == "INSTALL") switches.Install = true;
        else if (name == "UNINSTALL") switches.Uninstall = true;
        else if (name == "SILENT") switches.Silent = true;
    }
    return switches;
}

void WriteBootFailed(const std::string& logFileName, const std::string& message) {
    try {
        ForceFolder(std::filesystem::path(logFileName).parent_path().string());
        // Only the key is replaced: log lines written after an earlier
        // record sit in its section and must stay.
        IniUpdate(logFileName, [&](TIniDocument& log) {
            log.DeleteKey("BootFailed", "Error");
            log.WriteString("BootFailed", "Error", OneLine(message));
        });
    } catch (const std::exception&) {
        // Nowhere left to report it.
    }
}

int RunServer(TServerMode mode, TServerWindowLoop* window) {
    asio::io_context io;
    // Caught before anything opens a database: the database library then
    // leaves the stop to the server.
    asio::signal_set signals(io, SIGINT, SIGTERM);
    std::unique_ptr<TTcpDaemon> daemon;
    std::unique_ptr<TServerCommands> commands;  // goes before the daemon
    TServerSettings settings;
    // The window lets go of the daemon before the daemon goes.
    const std::unique_ptr<TServerWindowLoop, void (*)(TServerWindowLoop*)> detach(
        window, [](TServerWindowLoop* w) { w->Detach(); });
    try {
        settings = ReadServerSettings(GetServerIniFileName(), GetProductIniFileName(), mode == TServerMode::Service);
        InitLanguage(settings);
        // The server can serve on its built-in texts; its administrator learns at once what is missing.
        if (const auto missing = MissingProgramDataText(settings.LanguageFile)) std::fprintf(stderr, "%s\n", missing->c_str());
        const TVersionInfo& program = ProgramVersionInfo();
        daemon = std::make_unique<TTcpDaemon>(io, MakeDaemonSettings(settings), ReadServerOptions(GetServerIniFileName()),
                                              BuildBannerText(program), BuildVersionText(program));
        AddSessionCommands(daemon->Routes());
        commands = std::make_unique<TServerCommands>(*daemon);
        SetServerSettings(settings);
        if (window) window->Attach(*daemon, *commands);
    } catch (const std::exception& e) {
        WriteBootFailed(BootLogFileName(mode, settings.Ini.LogPath), e.what());
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Caught before the port opens: a stop sent at once still closes cleanly.
    if (!daemon->Start()) {
        // Started by hand, the terminal says why too (the log may be another
        // server's, or where nobody looks).
        std::fprintf(stderr, "KxSrv4: %s\n", daemon->StartError().c_str());
        daemon->Stop();
        return 1;
    }
    const TPidFileGuard pidFile;
    signals.async_wait([&](const std::error_code& error, int) {
        if (error) return;
        if (window) window->Close();  // closing the window stops the daemon
        else daemon->Stop();
    });
    if (window) {
        window->Run();
        signals.cancel();
    }
    // Headless this is the main loop; after a window it ends what the stop
    // left behind (closed sessions, cancelled work).
    RunMainLoop(io);
    return 0;
}

int RunServerProgram(int argc, char** argv, const TServerWindowFactory& makeWindow) {
    SetUpProgramLocale();
    RefreshRegionalSettings();
    std::signal(SIGPIPE, SIG_IGN);
    const TServerSwitches switches = ParseServerSwitches(std::vector<std::string>(argv + 1, argv + argc));
    const bool service = IniReadBool(GetServerIniFileName(), "Server", "Service", false);
    if (switches.Install || switches.Uninstall) {
        if (const auto packaged = PackagedServiceUnit()) {
            std::fprintf(stderr, "%s\n", PackagedServiceText(*packaged).c_str());
            return 1;
        }
    }
    if (switches.Install) return Install(service, switches.Silent);
    if (switches.Uninstall) return Uninstall(switches.Silent);
    NameClientFolders();
    RaiseOpenFilesLimit();
    if (service) return RunServer(TServerMode::Service);
    const std::unique_ptr<TServerWindowLoop> window = makeWindow ? makeWindow() : nullptr;
    return RunServer(TServerMode::Application, window.get());
}

}  // namespace kx
