#include "server/runtime/commands/search_commands.h"

#include <sstream>
#include <string>

#include "server/platform/platform.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"

namespace kx {

void AddSearchCommands(TWorkerCommandTable& t) {
    // Both fail also when the operation leaves an error text.
    AddStreamCommand(t, "search", "searchResult", [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
        return w.Platform()->Search(out, w.ParamText(), e) && e.empty();
    });
    AddStreamCommand(t, "searchClass", "searchClassResult",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
                         return w.Platform()->SearchClass(out, w.ParamText(), w.PlainClient(), e) && e.empty();
                     });
}

}  // namespace kx
