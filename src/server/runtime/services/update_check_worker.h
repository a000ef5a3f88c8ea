#pragma once
// The check thread of the web update checker and its download threads.
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/runtime/pool/thr_worker.h"
#include "server/runtime/services/update_checker.h"
#include "server/runtime/services/update_log.h"

namespace kx {

enum class TUpdateJob : uint8_t { WebCheck = 2 };

class TWWWCheckWorker : public TThrWorker {
public:
    TWWWCheckWorker(TPostToOwner post, std::string serverVersion, TUpdateSettings settings, TUpdateFolders folders,
                    const std::string& logFolder);

    void AddJob(TUpdateJob job);
    // Stops the running downloads, then the thread itself; never waits.
    void ShutdownAll();
    // Main thread: a download has ended.
    void DownloadDone(TThrWorker& download, const std::shared_ptr<TDownloadProductVersion>& entry);

    TUpdateLog& Log() { return log_; }
    TDPVList& Downloads() { return list_; }
    size_t RunningDownloads() const;

protected:
    void DoWork() override;

private:
    bool PopJob(TUpdateJob& job);
    void StartDownloads();

    TPostToOwner post_;
    std::string serverVersion_;
    TUpdateSettings settings_;
    TUpdateFolders folders_;
    TUpdateLog log_;
    std::mutex jobsLock_;
    std::deque<TUpdateJob> jobs_;
    bool stopping_ = false;
    TDPVList list_;
    mutable std::mutex downloadsLock_;
    std::vector<std::shared_ptr<TThrWorker>> downloads_;
};

}  // namespace kx
