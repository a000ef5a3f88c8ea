#pragma once
// Worker commands of stored templates, selections and object previews.
namespace kx {

class TWorkerCommandTable;

void AddStoredItemCommands(TWorkerCommandTable& table);

}  // namespace kx
