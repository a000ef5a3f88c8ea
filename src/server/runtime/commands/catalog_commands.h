#pragma once
// The worker's catalogue commands: themes, icons (reads, writes, the icon
// cache stamp), the solution list, template headers, reminders and the
// version row: what every client loads right after its login.
namespace kx {

class TWorkerCommandTable;

void AddCatalogCommands(TWorkerCommandTable& table);

}  // namespace kx
