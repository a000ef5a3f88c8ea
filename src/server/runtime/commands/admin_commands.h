#pragma once
// Worker commands of administration and diagnostics: the logs' tails, the
// version row's use, the lists offered before login (for requests that
// reach the worker under their names) and the special-command placeholder.
namespace kx {

class TWorkerCommandTable;

void AddAdminCommands(TWorkerCommandTable& table);

}  // namespace kx
