#pragma once
// The worker's filter sheet commands: the objects sheet of a filter template
// and the columns a filter can show.
namespace kx {

class TWorkerCommandTable;

void AddSheetCommands(TWorkerCommandTable& table);

}  // namespace kx
