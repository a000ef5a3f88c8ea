#pragma once
// The daemon's own commands about the session itself, accepted before
// login: getSessionID, getGui, setGui, getCompressedStreams,
// setCompressedStreams, disconnect.
#include "server/runtime/daemon/command_routes.h"

namespace kx {

void AddSessionCommands(TCommandRoutes& routes);

}  // namespace kx
