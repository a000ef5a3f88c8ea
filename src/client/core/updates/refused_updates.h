#pragma once
// Setups the client refused to install because their publisher's signature
// did not check. Their files leave the user's updates folder and the
// folder's "updates.ini" keeps the refused version under [Refused], so the
// server's next offer of the same setup does not hold up the connection
// again; a newer version is offered as usual.
#include <string>

namespace kx {

// Removes the setup and its signature ("<file>.p7s") from folder (only the
// file-name part of file counts) and remembers the version as refused;
// false when it could not be remembered.
bool RefuseUpdate(const std::string& folder, const std::string& file, const std::string& version);
// Whether that version of the setup was refused in folder.
bool IsRefusedUpdate(const std::string& folder, const std::string& file, const std::string& version);

}  // namespace kx
