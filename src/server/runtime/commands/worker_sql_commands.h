#pragma once
// The worker's generic SQL commands: sqlSelect, sqlSelectAsTXT,
// sqlSelectParams, sqlExec and sqlExecParams on the worker's own connection.
#include "server/runtime/pool/worker_commands.h"

namespace kx {

void AddSqlCommands(TWorkerCommandTable& table);

}  // namespace kx
