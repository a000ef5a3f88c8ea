#pragma once
// Small helpers of the solution installation: a log block closed on every
// way out, the root of a node, files of the package.
#include <filesystem>
#include <optional>
#include <string>

#include "schemer/installer_log.h"
#include "schemer/solution_nodes.h"

namespace kx::schemer {

class TLogBlockGuard {
public:
    TLogBlockGuard(TQV_Logger& log, const std::string& name) : log_(log) { log_.BeginBlock(name); }
    ~TLogBlockGuard() { log_.EndBlock(); }
    TLogBlockGuard(const TLogBlockGuard&) = delete;
    TLogBlockGuard& operator=(const TLogBlockGuard&) = delete;

private:
    TQV_Logger& log_;
};

// The document root above a node (the top of its parent chain).
TSolutions& RootOf(const TBaseDataNode& node);

// A file of the package named by a document ("\" separates folders), below
// baseFolder/subFolder; nothing when the name leads out of the package.
std::optional<std::filesystem::path> PackageFile(const std::string& baseFolder, const std::string& subFolder,
                                                 const std::string& name);

}  // namespace kx::schemer
