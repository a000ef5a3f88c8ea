#pragma once
// The commands the daemon hands to the connection pool: the line commands
// (queued under the worker's name for them) and the data-stream commands
// (queued with their data, and with the announcement's parameters where the
// worker reads them).
#include <functional>
#include <string>
#include <string_view>

#include "server/runtime/daemon/command_routes.h"

namespace kx {

// Puts a command into the pool: session, worker name, request id, data
// (nullptr for a line command), parameter text.
using TQueueCommand = std::function<void(TWSClientInstance& session, const std::string& name,
                                         const std::string& requestId, const std::string* data,
                                         const std::string& params)>;

void AddQueuedRoutes(TCommandRoutes& routes, const TQueueCommand& queue);

// The parameters of a configuration write as the worker's setConf reads
// them: dataset set; bin set when given, else the pairs bin, location and
// name removed (a whole section).
std::string SetConfParams(std::string_view params, std::string_view dataset, std::string_view bin);

}  // namespace kx
