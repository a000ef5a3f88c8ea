#pragma once
// Names of the per-session catalogue files (code lists, property values,
// bookmarks): server, "_" and the port unless it is the default one, "_" and
// the alias, and for 4.x databases "_" and the solution id.
#include <string>
#include <string_view>

namespace kx {

struct TConnectionRec;

// folder + the name + extension (with its dot); a folder without its
// trailing '/' gets one.
std::string CatalogFileName(const TConnectionRec& connection, int solutionId, std::string_view folder,
                            std::string_view extension);

}  // namespace kx
