#include "client/core/records/catalog_file_names.h"

#include "client/core/connections/connection_rec.h"

namespace kx {

namespace {
constexpr std::string_view kStandardPort = "4050";
}

std::string CatalogFileName(const TConnectionRec& connection, int solutionId, std::string_view folder,
                            std::string_view extension) {
    std::string name = connection.Server.str();
    const std::string port = connection.Port.str();
    if (!port.empty() && port != kStandardPort) name += "_" + port;
    name += "_" + connection.Alias.str();
    if (connection.DbVersion.a == 4) name += "_" + std::to_string(solutionId);
    for (char& c : name)
        if (c == ' ' || c == '.' || c == '/' || c == '\\') c = '_';
    std::string path(folder);
    // A folder given without its closing separator still holds the file:
    // without one, the file would land beside the folder under a longer name.
    if (!path.empty() && path.back() != '/') path += '/';
    return path + name + std::string(extension);
}

}  // namespace kx
