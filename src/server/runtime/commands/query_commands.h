#pragma once
// The worker's commands that run client SQL texts and query templates:
// sqlTxt (a SELECT's text table or a statement's run) and queryExecute /
// querySetParams of clients that keep no query state between requests.
#include "server/runtime/pool/worker_commands.h"

namespace kx {

void AddQueryCommands(TWorkerCommandTable& table);

}  // namespace kx
