#pragma once
// The time sheet window's commands: tsGroupsRequest, tsItemsRequest and
// tsItemUpdate on the worker's own connection.
#include "server/runtime/pool/worker_commands.h"

namespace kx {

void AddTimeSheetCommands(TWorkerCommandTable& table);

}  // namespace kx
