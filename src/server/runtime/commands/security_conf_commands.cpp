#include "server/runtime/commands/security_conf_commands.h"

#include <ostream>

#include "server/platform/platform.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"

namespace kx {

void AddSecurityConfCommands(TWorkerCommandTable& t) {
    // The operation's text is the reply text either way; an exception of
    // the operation is its failure, never a commandException.
    AddStreamCommand(
        t, "getConf", "getConfRes",
        [](TThrDMWorker& w, std::ostream& out, std::string& text, std::string& error) {
            bool ok = false;
            try {
                ok = w.Platform()->GetConf(w.ParamText(), out, text);
            } catch (const std::exception& e) {
                text = e.what();
            }
            if (!ok) error = text;
            return ok;
        },
        "getConfFailed");
    AddStreamCommand(
        t, "setConf", "confUpdated",
        [](TThrDMWorker& w, std::ostream&, std::string& text, std::string& error) {
            bool ok = false;
            try {
                ok = w.Platform()->SetConf(w.ParamText(), w.Data(), text);
            } catch (const std::exception& e) {
                text = e.what();
            }
            if (!ok) error = text;
            return ok;
        },
        "setConfFailed");
    AddStreamCommand(t, "getSecurity", "security",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& error) {
                         return w.Platform()->GetSecurity(w.ParamText(), out, error);
                     });
    // The client gets the state the change left: the document read again.
    AddStreamCommand(t, "updateSecurity", "security",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& error) {
                         return w.Platform()->UpdateSecurity(w.ParamText(), RequestInput(w), error) &&
                                w.Platform()->GetSecurity(w.ParamText(), out, error);
                     });
}

}  // namespace kx
