#pragma once
// Code loaded from a shared folder (the client's common plug-ins and scripts,
// the server's plug-ins) runs with the rights of the user, so it is taken
// only from a folder and files that belong to the user or to root and that no
// one else may write.
#include <string>
#include <vector>

namespace kx {

// Why a folder or file is refused; empty when it may be loaded.
std::string UntrustedReason(const std::string& path);
// The regular files of the folder (not recursive, sorted) that may be
// loaded. A refused folder gives none; each refusal adds a line "path: reason"
// to refused. A missing folder gives nothing and no refusal.
std::vector<std::string> TrustedFolderFiles(const std::string& folder, std::vector<std::string>& refused);

}  // namespace kx
