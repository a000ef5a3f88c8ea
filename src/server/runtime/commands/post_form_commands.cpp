// The daemon's postObjectForm: a posted user form stored on the session
// platform (one transaction unless the session opened one), journalled as
// a change of the object. postObjectForm2 is the worker's
// (view_form_commands.cpp).
#include <string>

#include "server/platform/platform.h"
#include "server/runtime/daemon/client_session.h"
#include "server/runtime/routing/server_commands.h"
#include "server/runtime/daemon/tcp_daemon.h"

namespace kx {

void TServerCommands::AddPostFormCommands(TCommandRoutes& routes) {
    routes.Add(StreamRoute("postObjectForm", [this](TWSClientInstance& s, std::string& data) {
        const auto& d = s.Data();
        std::string error;
        if (!RequirePlatform(s).PostUserForm(d.StreamParams, data, error)) {
            s.SendReply("objectFormPostFailed", error, d.StreamRequestId);
            return;
        }
        daemon_.WriteClientLog("postObjectForm " + d.StreamParams, log_level::Security, &s, journal_kind::Updated);
        s.SendReply("objectFormPosted", "", d.StreamRequestId);
    }));
}

}  // namespace kx
