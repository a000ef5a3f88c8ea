#pragma once
// One web update check, step by step: fetch the version document and keep it
// (archiving the previous one), plan the setup downloads of the newest
// versions, download one setup and check its CRC-32. Nothing downloaded is
// ever run. The threads and the timer that drive these steps are in
// update_check_service.h.
#include <cstdint>
#include <string>

#include "server/runtime/services/www_engine.h"
#include "common/files/www_versions.h"

namespace kx {

class TUpdateLog;

struct TUpdateFolders {
    std::string data;      // versions.xml, its archived copies, downloads.xml
    std::string download;  // the downloaded setups
    // Under the all-users data folder: "DATA/" and "Updates/Server/".
    static TUpdateFolders Default();
    // Creates both when missing.
    void Create() const;
};

// -1 the fetch failed (logged), 0 the answer equals the stored versions.xml,
// 1 a new versions.xml was written.
int CheckVersions(const TUpdateSettings& settings, const std::string& serverVersion, const TUpdateFolders& folders,
                  TUpdateLog& log);

// Merges downloads.xml and adds the newest version of every product that has
// a URL; entries whose pid or version cannot name a file are skipped and
// logged. -1 no usable versions.xml, 0 nothing to download, 1 entries added.
int CollectDownloads(TDPVList& list, const TUpdateFolders& folders, TUpdateLog& log);

// True when the entry has no saved setup in the download folder yet and no
// download running. Call under the entry's lock.
bool NeedsDownload(const TDownloadProductVersion& entry, const std::string& downloadFolder);

// Downloads the entry's setup (bounded by maxBytes), checks its CRC-32 and
// saves it as its setup file name; the outcome goes into the entry's
// response. Never raises.
void DownloadSetup(TDownloadProductVersion& entry, const std::string& downloadFolder, int64_t maxBytes,
                   TUpdateLog& log);

}  // namespace kx
