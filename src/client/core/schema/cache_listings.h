#pragma once
// Plain-text listings of the session's disk caches (property values and code
// lists) for the cache viewer, and loading a cache file by name for it.
#include <string>
#include <vector>

#include "client/core/connections/connection_rec.h"

namespace kx {

class TPropertiesValues;
class TRegLists;

void ListPropertyValues(const TPropertiesValues& cache, const std::string& fileName, std::vector<std::string>& lines);
void ListRegLists(const TRegLists& cache, const std::string& fileName, std::vector<std::string>& lines);

enum class TCacheFileKind { PropertyValues, RegLists, Unknown };
// By the extension, letter case ignored: ".pvd" or ".rld".
TCacheFileKind CacheFileKind(const std::string& fileName);

// Lists the named file read into a fresh cache; false for an unknown
// extension. The file is only read: a damaged or foreign file is listed as
// far as it was read and stays where it is.
bool ListCacheFile(const std::string& fileName, const TDbVersionParts& version, std::vector<std::string>& lines);

}  // namespace kx
