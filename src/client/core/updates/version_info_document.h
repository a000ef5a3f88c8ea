#pragma once
// The server's version-info document (answer of getWWWVersionInfo) as the
// versions window reads it: the server's and the database's versions, the
// updates the server downloaded, the update service's versions and the
// installed solutions.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/www_versions.h"

namespace kx {

// One update the application server keeps downloaded.
struct TDownloadedUpdate {
    int32_t pid = 0;
    std::string version;
    std::string file;
};

struct TInstalledSolution {
    int32_t solId = -1;
    std::string version, name, note;
};

struct TVersionInfoDocument {
    bool hasRoot = false;
    std::string srvVersion;
    bool hasSrvVersion = false;
    std::vector<TDownloadedUpdate> downloads;
    TVersionsInfo web;
    std::vector<TInstalledSolution> solutions;
    bool hasLastUpdate = false;
    std::string lastUpdate, dbVersion, dbSrvVersion;
};

// Never throws: a stream without a root gives hasRoot false; a VERSIONS
// part that cannot be read leaves the web versions empty with its error.
TVersionInfoDocument ReadVersionInfoDocument(std::string_view stream);

}  // namespace kx
