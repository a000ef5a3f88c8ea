/*
 * Turns a service description into a systemd unit file and drives systemctl for it. The unit
 * folder decides how far each call goes: it is worked out from the environment on every call, and
 * in a folder other than the system's most functions touch the file alone or do nothing.
 * Installing writes the file first and then has systemd reload and enable it; removing runs the
 * other way round. Failures that the caller must know of arrive as EServiceError.
 */
#include "common/protocol/service_control.h"

#include <cstdlib>
#include <filesystem>

#include "common/files/atomic_file.h"
#include "common/files/process_utils.h"
#include "common/text/str_utils.h"

namespace kx {
namespace {

std::string UnitName(std::string_view service) { return std::string(service) + ".service"; }

// A word of a unit's command line or environment: quoted, with the
// characters systemd would expand escaped.
std::string QuoteUnitWord(std::string_view word) {
    // The word 50% "a" becomes "50%% \"a\"", so spaces do not split it and systemd reads the
    // percent sign literally.
    std::string out = "\"";
    for (char c : word) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '%': out += "%%"; break;
            case '$': out += "$$"; break;
            case '\n': out += "\\n"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

// Runs systemctl with the arguments; its exit code (or 255 when it could
// not be started).
int Systemctl(std::vector<std::string> args) {
    // The program's own name has to be the first argument. A failed start returns 255, which
    // callers testing for 0 see as a failure.
    args.insert(args.begin(), "systemctl");
    TChildProcess child;
    if (child.Start(TProcessStart{.Argv = args, .CurrentDir = {}, .StdHandle = -1, .Environment = {}}) != 0) return 255;
    child.Wait();
    return static_cast<int>(child.ExitCode());
}

void SystemctlOrThrow(std::vector<std::string> args) {
    // The message is put together first, because args is moved away by the call.
    std::string what = "systemctl";
    for (const std::string& a : args) what += " " + a;
    if (Systemctl(std::move(args)) != 0) throw EServiceError(what + " failed");
}

}  // namespace

std::string ServiceUnitFolder() {
    const char* dir = std::getenv("KX_SYSTEMD_DIR");
    // An empty variable counts as not set.
    return dir && *dir ? IncludeTrailingSlash(dir) : std::string(kSystemUnitFolder);
}

// Compares the resulting path, so a variable that names the system folder itself also counts as
// the system's.
bool IsSystemUnitFolder() { return ServiceUnitFolder() == kSystemUnitFolder; }

std::string ServiceUnitFileName(std::string_view service) { return ServiceUnitFolder() + UnitName(service); }

std::optional<std::string> PackagedServiceUnit() {
    if (!IsSystemUnitFolder()) return std::nullopt;
    std::error_code ec;
    // Both places are looked at, as /lib is not a link to /usr/lib on every system. An error
    // during the check counts as not found.
    for (const char* folder : {"/usr/lib/systemd/system/", "/lib/systemd/system/"}) {
        const std::string file = folder + UnitName(kPackagedServiceName);
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::string PackagedServiceText(const std::string& unitFile) {
    const std::string name(kPackagedServiceName);
    return "The service " + name + " is the installed package's (" + unitFile +
           "); it is managed with systemctl (systemctl enable --now " + name + ", systemctl disable --now " + name +
           "). /INSTALL and /UNINSTALL leave it as the package installed it.";
}

std::string BuildServiceUnitText(const TServiceUnit& unit) {
    std::string text = "[Unit]\nDescription=" + unit.Description + "\nAfter=network.target\n\n[Service]\nType=simple\n";
    for (const std::string& env : unit.Environment) text += "Environment=" + QuoteUnitWord(env) + "\n";
    text += "ExecStart=" + QuoteUnitWord(unit.ExecPath);
    for (const std::string& arg : unit.Arguments) text += " " + QuoteUnitWord(arg);
    text += "\nKillSignal=SIGTERM\nRestart=on-failure\n";
    // Without a limit the line is left out altogether, and systemd's default applies.
    if (unit.OpenFilesLimit > 0) text += "LimitNOFILE=" + std::to_string(unit.OpenFilesLimit) + "\n";
    text += "\n[Install]\nWantedBy=multi-user.target\n";
    return text;
}

void InstallService(std::string_view service, const TServiceUnit& unit) {
    try {
        WriteFileAtomic(ServiceUnitFileName(service), BuildServiceUnitText(unit));
    } catch (const EFileError& e) {
        // Callers have to catch only one kind of exception, whether the file or systemctl failed.
        throw EServiceError(e.what());
    }
    if (!IsSystemUnitFolder()) return;
    // systemd has to reread its units to notice a new or changed file. Enabling does not start the
    // service, and if one of these steps throws, the written file stays.
    SystemctlOrThrow({"daemon-reload"});
    SystemctlOrThrow({"enable", UnitName(service)});
}

void UninstallService(std::string_view service) {
    if (!ServiceExists(service)) return;
    // Disabled while the unit file still exists. The exit codes here and at the reload are not
    // looked at, so only a failed removal throws. A running service is not stopped by this
    // function.
    if (IsSystemUnitFolder()) Systemctl({"disable", UnitName(service)});
    std::error_code ec;
    std::filesystem::remove(ServiceUnitFileName(service), ec);
    if (ec) throw EServiceError("Cannot remove " + ServiceUnitFileName(service) + ": " + ec.message());
    if (IsSystemUnitFolder()) Systemctl({"daemon-reload"});
}

bool ServiceExists(std::string_view service) {
    std::error_code ec;
    return std::filesystem::is_regular_file(ServiceUnitFileName(service), ec);
}

bool IsServiceRunning(std::string_view service) {
    // The answer is the exit code: 0 means active, and anything else, also a systemctl that could
    // not be started, gives false.
    return IsSystemUnitFolder() && Systemctl({"is-active", "--quiet", UnitName(service)}) == 0;
}

void StopService(std::string_view service) {
    if (IsSystemUnitFolder()) SystemctlOrThrow({"stop", UnitName(service)});
}

void StartServiceAndWait(std::string_view service) {
    if (IsSystemUnitFolder()) SystemctlOrThrow({"start", UnitName(service)});
}

void SetServiceStartType(std::string_view service, int startType) {
    // Any value other than kServiceAutoStart disables. Unlike stop and start, this calls systemctl
    // for a unit outside the system folder too.
    if (startType == kServiceAutoStart)
        SystemctlOrThrow({"enable", IsSystemUnitFolder() ? UnitName(service) : ServiceUnitFileName(service)});
    else
        SystemctlOrThrow({"disable", UnitName(service)});
}

}  // namespace kx
