#pragma once
// File helpers of report runs on disk.
#include <string>
#include <string_view>

namespace kx {

// Writes data to folder/name (created with its sub-folders), "\" in the name
// taken as a folder separator. False, and nothing written, for a name that
// would leave the folder (absolute or with a ".." segment) or a file that
// cannot be written.
bool WriteEntryFile(const std::string& folder, std::string_view name, std::string_view data);

// Deletes every file and sub-folder inside folder, read-only ones too; the
// folder itself stays. Refuses protected folders (see IsProtectedFolder).
bool ClearFolder(const std::string& folder);

}  // namespace kx
