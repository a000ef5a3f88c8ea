/*
 * Writes text listings of the two kinds of disk cache and picks the kind from a file's extension.
 * A named file is read whole, parsed into a cache object local to the call and listed from there,
 * so the session's own caches are not involved. Both listings clear the caller's lines first and
 * then append to them.
 */
#include "client/core/schema/cache_listings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/core/records/prop_value_cache.h"
#include "client/core/records/reg_lists.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"

namespace kx {

namespace cache_listing {

const std::string kRule(80, '-');

std::string Stamp(TDateTime value) {
    // Without this a missing time would be formatted as if it were a real date.
    if (value == 0) return "null";
    return FormatDateTime("c", value, *RegionalSettings());
}

std::string Bytes(const std::string& fileName) {
    // Binary mode keeps the bytes as they are on Windows, where text mode would translate line
    // ends. A file that cannot be opened yields an empty string and no error here.
    std::ifstream in(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Head(std::vector<std::string>& lines, int count, const std::string& fileName) {
    lines.clear();
    lines.push_back("Vlastností v Cache: " + std::to_string(count));
    lines.push_back("Soubor cache: " + fileName);
    lines.push_back(kRule);
    lines.push_back("Opis PROPERTY_ID:");
}

}  // namespace cache_listing

void ListPropertyValues(const TPropertiesValues& cache, const std::string& fileName, std::vector<std::string>& lines) {
    using namespace cache_listing;
    Head(lines, cache.Count(), fileName);
    std::vector<int32_t> ids;
    for (int i = 0; i < cache.Count(); ++i) ids.push_back(cache.Items(i)->PropertyId());
    // Both sections below run over this one sorted list, so they show the ids in the same order,
    // whatever order the cache holds.
    std::sort(ids.begin(), ids.end());
    for (int32_t id : ids) lines.push_back(std::to_string(id));
    lines.push_back(kRule);
    lines.push_back("Opis obsahu:");
    for (int32_t id : ids) {
        const TPropertyValues* values = cache.FindValues(id);
        // An id without values gets a line of its own and the listing goes on with the next.
        if (!values) {
            lines.push_back("nil PROPERTY_ID: " + std::to_string(id));
            continue;
        }
        lines.push_back("PROPERTY_ID: " + std::to_string(id));
        lines.push_back("  last_update: " + Stamp(values->LastUpdate()));
        lines.push_back("  count: " + std::to_string(values->GetCount()));
        lines.push_back("\tPVALUE_ID\tORDER_ID\tLAST_UPDATE\tDATA\tDATA_TO\tEXTENSION\tDATA_BINARY");
        for (int i = 0; i < values->GetCount(); ++i) {
            const TPropertyValue& v = values->GetValue(i);
            lines.push_back("\t" + std::to_string(v.PVALUE_ID) + "\t" + std::to_string(v.ORDER_ID) + "\t" +
                            Stamp(v.LAST_UPDATE) + "\t" + v.DATA + "\t" + v.DATA_TO + "\t" + v.EXTENSION + "\t" +
                            v.DATA_BINARY);
        }
    }
}

void ListRegLists(const TRegLists& cache, const std::string& fileName, std::vector<std::string>& lines) {
    using namespace cache_listing;
    Head(lines, cache.Count(), fileName);
    // Code lists are shown in the cache's order, with their item counts but not their items.
    for (int i = 0; i < cache.Count(); ++i) {
        const TRegList* list = cache.Items(i);
        lines.push_back(std::to_string(list->REG_TYPE_ID) + "\t" + list->Name + "\t" + std::to_string(list->Count()));
    }
    lines.push_back(kRule);
}

TCacheFileKind CacheFileKind(const std::string& fileName) {
    std::string ext = std::filesystem::path(fileName).extension().string();
    // The unsigned char matters: tolower is undefined for negative values, which bytes of
    // non-ASCII letters can be in a plain char. Only the last extension counts, so "A.PVD" is
    // PropertyValues but "a.pvd.bak" is Unknown.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".pvd") return TCacheFileKind::PropertyValues;
    if (ext == ".rld") return TCacheFileKind::RegLists;
    return TCacheFileKind::Unknown;
}

bool ListCacheFile(const std::string& fileName, const TDbVersionParts& version, std::vector<std::string>& lines) {
    switch (CacheFileKind(fileName)) {
        case TCacheFileKind::PropertyValues: {
            TPropertiesValues cache;
            // The version matters only for property values, whose format is chosen by it; code
            // lists are loaded without it.
            cache.LoadFromBytes(cache_listing::Bytes(fileName), TPropertiesValues::FormatFor(version));
            ListPropertyValues(cache, fileName, lines);
            return true;
        }
        case TCacheFileKind::RegLists: {
            TRegLists cache;
            cache.LoadFromBytes(cache_listing::Bytes(fileName));
            ListRegLists(cache, fileName, lines);
            return true;
        }
        // An unknown extension leaves lines as the caller passed them, not cleared.
        case TCacheFileKind::Unknown: break;
    }
    return false;
}

}  // namespace kx
