// The daemon's solution library commands on the session platform: the
// library's description, the import of a selection and the import script.
#include <sstream>
#include <string>

#include "common/language/language_manager.h"
#include "server/platform/platform.h"
#include "server/runtime/daemon/client_session.h"
#include "server/runtime/routing/server_commands.h"
#include "server/runtime/server_log.h"
#include "server/runtime/daemon/tcp_daemon.h"

namespace kx {
namespace {

// The server's language unless the client named one.
std::string TypeLibParams(const std::string& params, const std::string& langID) {
    if (params.find("langid=") != std::string::npos) return params;
    return params + (params.empty() ? "" : ",") + "langid=" + langID;
}

}  // namespace

void TServerCommands::AddTypeLibCommands(TCommandRoutes& routes) {
    const auto platform = [this](TWSClientInstance& s) -> TPlatform& {
        TPlatform& p = RequirePlatform(s);
        p.LibraryFolder = daemon_.Settings().LibraryFolder;
        return p;
    };
    routes.Add(LineRoute("getTypeLibCompInfo", [platform](TWSClientInstance& s, const TRequestLine& l) {
        std::ostringstream out;
        std::string text;
        const std::string params = TypeLibParams(l.Params, LanguageManager().GetLangID());
        if (!platform(s).GetTypeLibCompInfo(out, params, text)) {
            s.SendReply("typeLibCompInfoFailed", text, l.RequestId);
            return;
        }
        s.SendStream(out.str(), "typeLibCompInfo", TStreamKind::PackWhenCompressed, l.RequestId);
        if (!text.empty()) s.SendReply("commandWarning", text, l.RequestId);
    }));
    routes.Add(StreamRoute("importFromTypeLib", [this, platform](TWSClientInstance& s, std::string& data) {
        const auto& d = s.Data();
        std::string text;
        const std::string params = TypeLibParams(d.StreamParams, LanguageManager().GetLangID());
        if (!platform(s).ImportFromTypeLib(data, params, nullptr, text)) {
            s.SendReply("importFromTypeLibFailed", text, d.StreamRequestId);
            return;
        }
        daemon_.WriteClientLog(d.Line, log_level::Security, &s, journal_kind::Updated);
        s.SendReply("importFromTypeLibDone", text, d.StreamRequestId);
    }));
    routes.Add(StreamRoute("getImportFromTypeLibScript", [platform](TWSClientInstance& s, std::string& data) {
        const auto& d = s.Data();
        std::ostringstream out;
        std::string text;
        const std::string params = TypeLibParams(d.StreamParams, LanguageManager().GetLangID());
        if (!platform(s).ImportFromTypeLib(data, params, &out, text)) {
            s.SendReply("commandFail", text, d.StreamRequestId);
            return;
        }
        s.SendStream(out.str(), "importFromTypeLibScript", TStreamKind::PackWhenCompressed, d.StreamRequestId);
    }));
}

}  // namespace kx
