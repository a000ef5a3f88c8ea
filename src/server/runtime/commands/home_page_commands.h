#pragma once
// Worker commands of home pages: the user's home page run on the server,
// the list of home page reports and what the server holds of the
// templates a client caches.
namespace kx {

class TWorkerCommandTable;

void AddHomePageCommands(TWorkerCommandTable& table);

}  // namespace kx
