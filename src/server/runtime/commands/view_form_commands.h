#pragma once
// The worker's view and form commands: uniViewRequest (a stored query
// template run with the client's parameter values, answered with its result
// document) and postObjectForm2 (a posted user form stored, answered with
// the record version and the change records).
#include "server/runtime/pool/worker_commands.h"

namespace kx {

void AddViewFormCommands(TWorkerCommandTable& table);

}  // namespace kx
