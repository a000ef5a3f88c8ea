#pragma once
// The worker's batch edits of many objects: class change and renaming, with
// the objects named by the request's document.
namespace kx {

class TWorkerCommandTable;

void AddBatchEditCommands(TWorkerCommandTable& table);

}  // namespace kx
