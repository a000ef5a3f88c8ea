#pragma once
// The file of a connection's last search result (the desktops folder,
// named by connection and solution, ".src"): one section per object,
// numbered from "0", with its key, name, class and icon keys and state.
#include <string>
#include <vector>

#include "client/core/records/client_records.h"

namespace kx {

struct TConnectionRec;

std::string SearchResultFileName(const TConnectionRec* connection, int solId);

// Written in the background while the caller waits; no objects delete the
// file. The name: 4.x the object's name, 3.x class name and name.
bool SaveSearchResultFile(const std::string& file, const std::vector<const TObjectData*>& objects, bool v4);

}  // namespace kx
