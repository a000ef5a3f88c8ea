/*
 * Deletes the client's temporary data, one folder after the other. ClearTempFiles removes the
 * temporary folder outright and hands the cache, reports and common help folders to
 * ClearTempFolder. That either removes a folder whole or lists its files, deletes those last used
 * before a day limit and, for recursive folders, tidies the folders left empty. Deletions report
 * through error codes that are not acted on, so one locked file does not stop the rest.
 */
#include "client/ui/options/temp_files.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "client/ui/common_help_folder.h"
#include "common/files/folders.h"

namespace kx {

namespace {

namespace fs = std::filesystem;

// Each round climbs one level: from a file in a/b/c the rounds try c, then b, then a. Empty
// folders beyond the fifth level are left to RemoveEmptySubFolders.
constexpr int kEmptyFolderRounds = 5;

// The later of the last access and the last write.
QDateTime TempFileLastUse(const fs::path& file) {
    const QFileInfo info(QString::fromStdString(file.string()));
    return std::max(info.lastRead(), info.lastModified());
}

// A folder that cannot be read counts as not empty and is kept.
bool IsEmptyTempFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec) && fs::is_empty(folder, ec) && !ec;
}

// The comparison is case-sensitive, and an empty prefix or extension matches every name. With
// "CrossRoad" and ".htm", CrossRoad1.htm matches and crossroad1.htm does not.
bool MatchesTempMask(const fs::path& file, const std::string& prefix, const std::string& extension) {
    const std::string name = file.filename().string();
    return name.starts_with(prefix) && (extension.empty() || name.ends_with(extension));
}

// Every file of folder (its sub-folders too when recursive) matching the mask.
std::vector<fs::path> ListTempFiles(const fs::path& folder, bool recursive, const std::string& prefix,
                                    const std::string& extension) {
    // The paths are collected before the caller deletes anything, so no folder changes under the
    // iterator. An error ends the walk, and the files found until then are returned.
    std::vector<fs::path> files;
    std::error_code ec;
    const auto take = [&](const fs::directory_entry& entry) {
        std::error_code e;
        if (entry.is_regular_file(e) && MatchesTempMask(entry.path(), prefix, extension)) files.push_back(entry.path());
    };
    if (recursive) {
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            take(*it);
    } else {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) take(*it);
    }
    return files;
}

void RemoveEmptySubFolders(const fs::path& root) {
    std::error_code ec;
    std::vector<fs::path> folders;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (it->is_directory(e)) folders.push_back(it->path());
    }
    // The deepest first, so that a folder of empty folders goes too.
    std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
        return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
    });
    for (const fs::path& f : folders)
        if (IsEmptyTempFolder(f)) fs::remove(f, ec);
}

// The folders of the deleted files that are empty now, and their parents
// up to the root, in a few rounds.
void RemoveEmptiedFolders(const fs::path& root, const std::vector<fs::path>& files) {
    std::set<fs::path> folders;
    // The set visits a folder once, however many files were listed in it.
    for (const fs::path& f : files) folders.insert(f.parent_path());
    const fs::path top = root.lexically_normal();
    for (int round = 0; round < kEmptyFolderRounds && !folders.empty(); ++round) {
        std::set<fs::path> next;
        for (const fs::path& folder : folders) {
            // The listed files include those too young to delete; their folders are not empty and
            // drop out here. The root is left to the caller.
            if (folder.lexically_normal() == top || !IsEmptyTempFolder(folder)) continue;
            std::error_code ec;
            fs::remove(folder, ec);
            // Only a removed folder can have emptied its parent, so the parent is queued for the
            // next round just then.
            if (!ec && folder.has_parent_path() && folder.parent_path().lexically_normal() != top)
                next.insert(folder.parent_path());
        }
        folders = std::move(next);
    }
}

struct TTempFolder {
    std::string Path;
    std::string Prefix, Extension;
    bool Recursive;  // the cache and reports folders, whose folders are tidied too
};

void ClearTempFolder(const TTempFolder& folder, bool all, int days) {
    if (folder.Path.empty()) return;
    const fs::path root(folder.Path);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return;
    try {
        if (all) {
            fs::remove_all(root, ec);
            return;
        }
        // The limit is a midnight, so whole days count. On 10 March with days = 3 it is 7 March
        // 0:00: a file last used on 6 March at 23:59 goes, one used on 7 March stays. With days =
        // 0 everything not used today goes.
        const QDateTime limit(QDate::currentDate().addDays(-days), QTime(0, 0));
        const std::vector<fs::path> files = ListTempFiles(root, folder.Recursive, folder.Prefix, folder.Extension);
        for (const fs::path& file : files)
            if (TempFileLastUse(file) < limit) fs::remove(file, ec);
        if (!folder.Recursive) return;
        RemoveEmptiedFolders(root, files);
        if (files.empty()) fs::remove(root, ec);  // only an empty folder goes
        RemoveEmptySubFolders(root);
    } catch (const std::exception&) {
        // Whatever is left stays.
    }
}

}  // namespace

void ClearTempFiles(bool all, int days) {
    const TClientFolders& folders = ClientFolders();
    std::error_code ec;
    if (!folders.TempFolder.empty()) fs::remove_all(folders.TempFolder, ec);
    ClearTempFolder({folders.CacheFolder, "", "", true}, all, days);
    ClearTempFolder({folders.ReportsFolder, "", "", true}, all, days);
    // The crossroad writes its pages anew every day.
    ClearTempFolder({CommonHelpFolder(), "CrossRoad", ".htm", false}, false, 0);
}

}  // namespace kx
