#pragma once
// The worker's database script commands: executeDbsScript (a script sent by
// the client, or the stored template its parameters name) and
// executeDbsScriptMsg (a stored template whose variables fill a condition
// and a message). The daemon answers both itself inside a session's open
// transaction (TServerCommands::AddDbsScriptCommands).
#include "server/runtime/pool/worker_commands.h"

namespace kx {

void AddDbsScriptCommands(TWorkerCommandTable& table);

}  // namespace kx
