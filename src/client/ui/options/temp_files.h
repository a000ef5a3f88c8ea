#pragma once
// Clearing the client's temporary files: the user's temporary folder goes
// whole; in the cache and reports folders the files older than a limit go
// (all of them, with the folders, when asked), and the empty folders left;
// of the crossroad's generated pages those not used today go.
namespace kx {

// days: the age limit in days (the "TempLimit" option) when all is false.
// Files or folders that cannot be deleted are left.
void ClearTempFiles(bool all, int days);

}  // namespace kx
