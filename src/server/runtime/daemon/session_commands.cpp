/*
 * Registers the commands with which a client reads or changes its own session, all of them open
 * before login. The handlers work directly on the session they are given, and those that set an
 * option answer with the state read back afterwards, so the client sees what now holds.
 */
#include "server/runtime/daemon/session_commands.h"

#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "server/runtime/daemon/client_session.h"
#include "server/runtime/daemon/server_texts.h"
#include "server/runtime/daemon/tcp_daemon.h"

namespace kx {
namespace {

std::string_view ActiveText(bool on) { return on ? "active" : "inactive"; }

// Only "active", in whatever ASCII case, sets the bit; other parameters, an empty one too, clear
// it. The remaining bits stay as they are.
void SetOption(TWSClientInstance& session, uint8_t option, std::string_view params) {
    if (SameTextAscii(params, "active")) session.StreamOptions |= option;
    else session.StreamOptions &= static_cast<uint8_t>(~option);
}

// The reply carries an empty request identifier even if the line had one; of these commands
// getSessionID alone returns it.
void ReplyGui(TWSClientInstance& session) { session.SendReply("gui", ActiveText(session.GuiActive()), ""); }

void ReplyCompressed(TWSClientInstance& session) {
    session.SendReply("compressedStreams", ActiveText(session.CompressedStreams()), "");
}

void Disconnect(TWSClientInstance& session) {
    if (!session.Connected()) {
        session.Abort();
        return;
    }
    // The reply is handed over before Close, while the session can still take output.
    const TDateTime now = Now();
    session.SendReply("disconnected",
                      DateTimeToDEF_DateTimeFormat(now) + ", " + ServerText(srv_text::ConnectionDuration) + " " +
                          DurationToStr(true, true, now - session.ConnectTime()),
                      "");
    session.Close();
}

TCommandRoute BeforeLogin(std::string name, TLineHandler handler) {
    return TCommandRoute{.Name = std::move(name), .BeforeLogin = true, .OnLine = std::move(handler), .OnStream = {}};
}

}  // namespace

void AddSessionCommands(TCommandRoutes& routes) {
    routes.Add(BeforeLogin("getSessionID", [](TWSClientInstance& s, const TRequestLine& line) {
        s.SendReply("sessionID", std::to_string(s.SessionID()), line.RequestId);
    }));
    routes.Add(BeforeLogin("getGui", [](TWSClientInstance& s, const TRequestLine&) { ReplyGui(s); }));
    routes.Add(BeforeLogin("setGui", [](TWSClientInstance& s, const TRequestLine& line) {
        SetOption(s, TWSClientInstance::kGuiOption, line.Params);
        TTcpDaemon& daemon = s.Daemon();
        // The host is told only for a logged-in session; before login the change stays in the
        // session's own bits.
        if (s.IsLoggedIn() && daemon.SetRuntimeOption) daemon.SetRuntimeOption(s, "GUI", s.GuiActive() ? "1" : "0");
        ReplyGui(s);
    }));
    routes.Add(BeforeLogin("getCompressedStreams", [](TWSClientInstance& s, const TRequestLine&) { ReplyCompressed(s); }));
    routes.Add(BeforeLogin("setCompressedStreams", [](TWSClientInstance& s, const TRequestLine& line) {
        SetOption(s, TWSClientInstance::kCompressedStreamsOption, line.Params);
        ReplyCompressed(s);
    }));
    routes.Add(BeforeLogin("disconnect", [](TWSClientInstance& s, const TRequestLine&) { Disconnect(s); }));
}

}  // namespace kx
