#pragma once
// A tree of temporary files of given ages under the client's cache, reports
// and Help folders, and which of them a clearing with a 7-day limit leaves.
#include <fcntl.h>
#include <sys/stat.h>

#include <QDateTime>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kx::test {

struct TTempTreeFile {
    std::string Path;  // below the root given
    int AgeDays;       // access and write time this many days before now
    bool Stays;        // after ClearTempFiles(false, 7)
};

// Both times of the file set (utimensat), the given days back from now.
inline void SetFileAge(const std::filesystem::path& file, int days) {
    const qint64 secs = QDateTime::currentDateTime().addDays(-days).toSecsSinceEpoch();
    timespec times[2] = {{static_cast<time_t>(secs), 0}, {static_cast<time_t>(secs), 0}};
    utimensat(AT_FDCWD, file.c_str(), times, 0);
}

// cache, reports and help are the folders as the client names them,
// relative to a root (the user's or all-users folder).
inline std::vector<TTempTreeFile> TempTreeFiles(const std::string& cache, const std::string& reports,
                                                const std::string& help) {
    return {
        {cache + "old/deep/a.rld", 10, false}, {cache + "fresh.pvd", 5, true},  {cache + "old2.ilb", 8, false},
        {reports + "r1/old.htm", 30, false},    {reports + "today.pdf", 0, true},
        {help + "CrossRoad.htm", 1, false},      {help + "CrossRoad1.htm", 0, true}, {help + "KxHome.htm", 40, true},
        {help + "sub/CrossRoad2.htm", 3, true},
    };
}

inline void WriteTempTree(const std::vector<TTempTreeFile>& files, const std::filesystem::path& root) {
    for (const TTempTreeFile& f : files) {
        const std::filesystem::path path = root / f.Path;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        SetFileAge(path, f.AgeDays);
    }
}

}  // namespace kx::test
