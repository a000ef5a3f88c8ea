// The daemon's own answers to published shortcut lists and TSP runs, on
// the session's thread with its platform.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "server/platform/platform.h"
#include "server/runtime/daemon/client_session.h"
#include "server/runtime/daemon/tcp_daemon.h"
#include "server/runtime/routing/server_commands.h"
#include "server/runtime/services/tsp_engine.h"
#include "server/runtime/services/update_documents.h"

namespace kx {
namespace {

constexpr std::string_view kInvalidParameterList = "Invalid parameter list";

// Writes the bundle as "Shortcuts/<name>" of the client update folder; the
// file system's message on failure.
bool WriteShortcutFile(const std::string& name, const std::string& data, std::string& error) {
    const std::filesystem::path folder = std::filesystem::path(ClientUpdatesFolder()) / "Shortcuts";
    std::error_code ec;
    // An existing folder is no error to create_directories, so only a real failure to make the
    // path ends here.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // Binary mode keeps the bundle's bytes as they came, and truncation lets a second publish
    // under the same name replace the first.
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    if (out) out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Closing flushes what is still buffered, so a write that fails late shows in the test below
    // instead of passing silently in the destructor. A file that never opened fails the same test.
    out.close();
    if (!out) {
        error = "Cannot write file \"" + name + "\". " + std::strerror(errno);
        return false;
    }
    return true;
}

// Serves both TSP routes: the engine runs on the session's own database, and its answer decides
// between an mfStream frame and an ordinary stream.
void SendTSP(TWSClientInstance& s, TPlatform& p, const std::string& params, const std::string& requestId) {
    const TTSPAnswer answer = RunTSP(p.GetDatabase(), params);
    if (answer.MfStream) s.SendMfStream(answer.Stream, requestId, answer.FrameName);
    else s.SendStream(answer.Stream, answer.FrameName, TStreamKind::PackWhenCompressed, requestId);
}

}  // namespace

void TServerCommands::AddShortcutAndTspCommands(TCommandRoutes& routes) {
    // Every client downloads the published lists: administrators only.
    routes.Add(StreamRoute("publishShortcuts", [this](TWSClientInstance& s, std::string& data) {
        const auto& d = s.Data();
        const std::string name = d.StreamParams;
        if (name.empty()) {
            s.SendReply("commandFail", kInvalidParameterList, d.StreamRequestId);
            return;
        }
        // The name is joined to the update folder, so it has to pass this check before a path is
        // built from it.
        if (!IsPlainFileName(name)) {
            s.SendReply("commandFail", "Invalid file name \"" + name + "\"", d.StreamRequestId);
            return;
        }
        // Rights are checked before the disk is touched, so a refused publish leaves the folder as
        // it was.
        if (!RequirePlatform(s).IsUserAdmin()) {
            s.SendReply("commandFail", "Access denied", d.StreamRequestId);
            return;
        }
        std::string error;
        if (!WriteShortcutFile(name, data, error)) {
            s.SendReply("commandFail", error, d.StreamRequestId);
            return;
        }
        s.SendReply("shortcutsPublished", name, d.StreamRequestId);
        // Reached only after a successful write, so refused and failed publishes get no entry
        // here.
        daemon_.WriteClientLog("publishShortcuts; " + name, log_level::Security, &s, journal_kind::Published);
    }));
    routes.Add(LineRoute("tsp", [this](TWSClientInstance& s, const TRequestLine& l) {
        SendTSP(s, RequirePlatform(s), l.Params, l.RequestId);
    }));
    // Takes its parameters from the stream's header data; the body goes unused.
    routes.Add(StreamRoute("tspStream", [this](TWSClientInstance& s, std::string&) {
        SendTSP(s, RequirePlatform(s), s.Data().StreamParams, s.Data().StreamRequestId);
    }));
}

}  // namespace kx
