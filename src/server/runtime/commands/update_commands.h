#pragma once
// Worker commands of the web update service and the clients' log uploads.
namespace kx {

class TWorkerCommandTable;

void AddUpdateCommands(TWorkerCommandTable& table);

}  // namespace kx
