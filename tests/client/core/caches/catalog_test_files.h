#pragma once
// The cache files the independent script builds, and a connection record of
// the given server, port, alias and major version for file names.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "client/core/connections/connection_rec.h"
#include "support/temp_dir.h"

namespace kx::test {

// Runs catalog_files/build_caches.py for kind ("rld", "pvd1", "pvd2") and
// gives the file's bytes; empty when python3 failed.
inline std::string ScriptCacheFile(const TempDir& dir, const std::string& kind) {
    const std::filesystem::path out = dir / ("script." + kind);
    const std::string script = std::string(KX_SOURCE_DIR) + "/tests/client/core/catalog_files/build_caches.py";
    const std::string command = "python3 '" + script + "' " + kind + " '" + out.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    return ReadFile(out);
}

inline std::unique_ptr<TConnectionRec> Connection(const std::string& server, const std::string& port,
                                                  const std::string& alias, uint8_t major, uint8_t build = 0) {
    auto rec = std::make_unique<TConnectionRec>();
    rec->Server = server;
    rec->Port = port;
    rec->Alias = alias;
    rec->DbVersion = {major, 0, 0, build};
    return rec;
}

}  // namespace kx::test
