// The property-value cache file on disk.
#include <filesystem>

#include "client/core/records/catalog_file_names.h"
#include "client/core/connections/connection_defs.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/records/prop_value_cache.h"
#include "common/files/atomic_file.h"

namespace kx {

namespace {

// The error code overload keeps a failed removal from throwing; a file that does not exist is no
// error.
void DeleteFile(const std::string& fileName) {
    std::error_code ignored;
    std::filesystem::remove(fileName, ignored);
}

}  // namespace

int TPropertiesValues::FormatFor(const TDbVersionParts& v) {
    return VersionAtLeast(v.a, v.b, v.c, v.d, 4, 0, 0, 4) ? 2 : 1;
}

std::string TPropertiesValues::GetCacheFileName(const TConnectionRec& connection, int solutionId,
                                                std::string_view folder) {
    return CatalogFileName(connection, solutionId, folder, ".pvd");
}

// Leaves Modified as it is, on success too; resetting it is up to the caller.
bool TPropertiesValues::SaveToFile(const std::string& fileName) const {
    try {
        WriteFileAtomic(fileName, SaveToBytes());
        return true;
    } catch (const EKxError&) {
        DeleteFile(fileName);
        return false;
    }
}

void TPropertiesValues::LoadFromFile(const std::string& fileName, const TDbVersionParts& version) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const EKxError&) {
        // An unreadable file counts as an empty one: LoadFromBytes refuses it as too short, and
        // the cache starts empty without an exception.
        bytes.clear();
    }
    // A file in the other format fails on its header and is deleted as well.
    if (!LoadFromBytes(bytes, FormatFor(version))) DeleteFile(fileName);
    Modified = false;
}

}  // namespace kx
