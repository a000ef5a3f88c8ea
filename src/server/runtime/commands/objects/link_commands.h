#pragma once
// The worker's relation link commands: link and unlink objects, one at a
// time or by a DATASET list.
namespace kx {

class TWorkerCommandTable;

void AddLinkCommands(TWorkerCommandTable& table);

}  // namespace kx
