#pragma once
// TConnLogBackup: the client's connection log. Every line of the connections
// console comes here; a background thread writes the collected lines to a
// rolling log file once a second (a new file after every 2000 lines) and, at
// its first pass, deletes the older hyphen-named logs of the program that are
// more than a month old. On request it packs the logs and the program's own
// crash reports that are newer than a stamp into a named-stream container,
// which the sessions send to their servers.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/text/date_time.h"

namespace kx {

class TConnLogBackup {
public:
    // A package never holds more than this many bytes of file content; the
    // files that do not fit wait for the next package.
    static constexpr size_t kDefaultMaxPackageBytes = size_t{16} << 20;
    static constexpr size_t kLinesPerFile = 2000;

    // logFolder: the user's logs folder; programFolder: where the crash
    // reports lie; baseName: the program's file name without extension.
    // start false leaves the thread out (the passes are then run by hand).
    TConnLogBackup(std::string logFolder, std::string programFolder, std::string baseName, bool start = true);
    ~TConnLogBackup();
    TConnLogBackup(const TConnLogBackup&) = delete;
    TConnLogBackup& operator=(const TConnLogBackup&) = delete;

    void AddLine(const std::string& text);
    // Writes the package of the files newer than stamp into stream, advances
    // stamp to the newest packed file's time; true when a file was packed.
    // Raises when a chosen file cannot be read.
    bool Pack(std::string& stamp, std::string& stream);

    // One pass of the writer thread.
    void RunPass();
    std::string FileName() const;
    std::vector<std::string> PendingLines() const;
    const std::string& LogFolder() const { return logFolder_; }
    // The kernel id of the writer thread once it runs; 0 before (or without a thread).
    int WriterThreadId() const { return writerTid_.load(); }

    size_t MaxPackageBytes = kDefaultMaxPackageBytes;

    // The time of a stamp ("yyyy-mm-dd_hh-nn-ss", a blank also separates);
    // 0 for an empty or invalid one.
    static TDateTime StampTime(const std::string& stamp);

private:
    void Run();
    void DeleteOldLogs();
    std::string NewFileName() const;
    struct Candidate {
        std::string path;
        std::string entry;
        TDateTime time;
    };
    void CollectFiles(const std::string& folder, const std::string& mask, const std::string& prefix,
                      TDateTime since, bool ownOnly, std::vector<Candidate>& out) const;

    std::string logFolder_;
    std::string programFolder_;
    std::string baseName_;
    mutable std::mutex nameLock_;
    std::string fileName_;
    mutable std::mutex linesLock_;
    std::vector<std::string> lines_;
    long savedCount_ = -1;
    std::string lastStamp_;

    std::mutex wakeLock_;
    std::condition_variable wake_;
    bool terminated_ = false;
    std::atomic<int> writerTid_{0};
    std::thread thread_;
};

// The session's hook: the package of the logs newer than stamp (empty when
// nothing is new) and the new stamp.
std::function<std::string(const std::string& stamp, std::string& newStamp)> ClientLogPackerOf(TConnLogBackup& backup);

}  // namespace kx
