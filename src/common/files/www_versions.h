#pragma once
// The vendor's version document (versions.xml: which products exist in which
// versions, where their setups are) and the server's own download list
// (downloads.xml: which setups it decided to fetch and what came of it).
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/date_time.h"
#include "common/xml/xml_document.h"

namespace kx {

// a*100000000 + b*1000000 + c*10000 + d over up to four parts (missing or
// non-numeric: 0). 64 bits: majors from 22 up do not fit in 32.
int64_t VersionStrToInt64(std::string_view text);

// A version text safe to become part of a file name: digits separated by
// single points ("4.1.2.30"), nothing else.
bool IsVersionNumberText(std::string_view text);

// "Setup_<pid>_<version with dashes>.exe".
std::string SetupFileName(int32_t pid, std::string_view version);

struct TDepencyItem {
    std::string id;
    int32_t pid = 0;
    std::string version;
    void LoadFromXML(const XmlNode& element);
};

struct TProductVersion {
    std::string id;
    std::string productVersion;
    TDateTime created = 0;
    bool update = false;
    bool patch = false;
    std::string updateNote, patchNote;
    std::string updateNF, patchNF;
    std::string url;
    std::string crc32;
    std::vector<TDepencyItem> dependencies;
    void LoadFromXML(const XmlNode& element);
};

// Negative, zero or positive as v is older than, equal to or newer than text;
// without full only the first three numbers count.
int64_t CompareProductVersion(const TProductVersion& v, std::string_view text, bool full);
// other when it is strictly newer than v, else v.
const TProductVersion* NewerProductVersion(const TProductVersion* v, const TProductVersion* other);

struct TProductInfo {
    std::string id;
    int32_t pid = 0;
    std::vector<TProductVersion> versions;
    void LoadFromXML(const XmlNode& element);
    // The newest version; among equal numbers the last one listed.
    const TProductVersion* GetLatestVersion() const;
};

class TVersionsInfo {
public:
    // Raises EXmlError when a URL lacks its crc32.
    void LoadFromXML(const XmlNode& root);
    const TProductInfo* FindProduct(int32_t pid) const;

    std::string error;
    TDateTime created = 0;
    std::vector<TProductInfo> products;

private:
    std::map<int32_t, size_t> index_;
};

// One planned download, shared by the check thread and its download thread.
struct TDownloadProductVersion {
    mutable std::mutex lock;
    int32_t pid = 0;
    std::string version;
    std::string url;
    std::string crc32;
    // empty, the saved file name, "crc_error" or "http_error_<code>"
    std::string response;
    bool downloading = false;
};

struct TDownloadSnapshot {
    int32_t pid = 0;
    std::string version, url, crc32, response;
};

// At most one entry per (pid, version). The list itself is guarded by its own
// lock, so that a save from one thread never overlaps a merge on another.
class TDPVList {
public:
    size_t AddVersion(int32_t pid, std::string_view version, std::string_view crc32, std::string_view url);
    // Merges the file; a missing or unreadable file changes nothing.
    void LoadFromXML(const std::string& fileName);
    // Writes the whole list; errors are swallowed.
    void SaveToXML(const std::string& fileName) const;

    size_t Count() const;
    std::shared_ptr<TDownloadProductVersion> Entry(size_t index) const;
    std::vector<TDownloadSnapshot> Snapshot() const;

private:
    size_t AddLocked(int32_t pid, std::string_view version, std::string_view crc32, std::string_view url);

    mutable std::mutex lock_;
    std::vector<std::shared_ptr<TDownloadProductVersion>> entries_;
};

}  // namespace kx
