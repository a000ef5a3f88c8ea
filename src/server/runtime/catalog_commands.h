#pragma once
// The worker's catalogue commands: themes, icons (reads, writes, the icon
// cache stamp), the solution list, template headers and the version row.
namespace kx {

class TWorkerCommandTable;

void AddCatalogCommands(TWorkerCommandTable& table);

}  // namespace kx
