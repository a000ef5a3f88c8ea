#pragma once
// The worker's commands on single object records: path, row updates,
// definitions as they apply to an object, class change, version stamp,
// history deletion and the records of the recycle bin.
namespace kx {

class TWorkerCommandTable;

void AddObjectRecordCommands(TWorkerCommandTable& table);

}  // namespace kx
