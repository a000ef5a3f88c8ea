#include "server/runtime/services/update_check_worker.h"

#include <algorithm>

namespace kx {

namespace {

class TWWWDownloadWorker : public TThrWorker {
public:
    TWWWDownloadWorker(TPostToOwner post, TUpdateLog& log, std::string folder, int64_t maxBytes,
                       std::shared_ptr<TDownloadProductVersion> entry)
        : TThrWorker(std::move(post)), log_(log), folder_(std::move(folder)), maxBytes_(maxBytes),
          entry_(std::move(entry)) {}

protected:
    void DoWork() override { DownloadSetup(*entry_, folder_, maxBytes_, log_); }

private:
    TUpdateLog& log_;
    std::string folder_;
    int64_t maxBytes_;
    std::shared_ptr<TDownloadProductVersion> entry_;
};

}  // namespace

TWWWCheckWorker::TWWWCheckWorker(TPostToOwner post, std::string serverVersion, TUpdateSettings settings,
                                 TUpdateFolders folders, const std::string& logFolder)
    : TThrWorker(post), post_(std::move(post)), serverVersion_(std::move(serverVersion)),
      settings_(std::move(settings)), folders_(std::move(folders)), log_(logFolder) {
    try {
        folders_.Create();
    } catch (const std::exception& e) {
        log_.LogError(std::string("Update folders cannot be created: ") + e.what());
    }
}

void TWWWCheckWorker::AddJob(TUpdateJob job) {
    {
        std::lock_guard guard(jobsLock_);
        if (stopping_) return;
        jobs_.push_back(job);
    }
    Wake();
}

bool TWWWCheckWorker::PopJob(TUpdateJob& job) {
    std::lock_guard guard(jobsLock_);
    if (stopping_ || jobs_.empty()) return false;
    job = jobs_.front();
    jobs_.pop_front();
    return true;
}

void TWWWCheckWorker::DoWork() {
    try {
        TUpdateJob job;
        while (PopJob(job)) {
            if (job != TUpdateJob::WebCheck) continue;
            const int checked = CheckVersions(settings_, serverVersion_, folders_, log_);
            if (checked >= 0 && CollectDownloads(list_, folders_, log_) == 1) StartDownloads();
        }
    } catch (const std::exception& e) {
        log_.LogError(std::string("General unhandled exception: ") + e.what());
    }
}

void TWWWCheckWorker::StartDownloads() {
    auto self = std::static_pointer_cast<TWWWCheckWorker>(shared_from_this());
    for (size_t i = 0; i < list_.Count(); ++i) {
        std::shared_ptr<TDownloadProductVersion> entry = list_.Entry(i);
        std::lock_guard guard(entry->lock);
        if (!NeedsDownload(*entry, folders_.download)) continue;
        log_.LogInfo("Init download: " + entry->url);
        auto download =
            std::make_shared<TWWWDownloadWorker>(post_, log_, folders_.download, settings_.MaxDownload, entry);
        download->OnNotify = [self, entry](TThrWorker& w) { self->DownloadDone(w, entry); };
        download->OnResult = [self, entry](TThrWorker& w, const std::string&) { self->DownloadDone(w, entry); };
        entry->downloading = true;
        {
            std::lock_guard running(downloadsLock_);
            downloads_.push_back(download);
        }
        download->Start();
        download->Wake();
    }
}

void TWWWCheckWorker::DownloadDone(TThrWorker& download, const std::shared_ptr<TDownloadProductVersion>& entry) {
    {
        std::lock_guard guard(entry->lock);
        entry->downloading = false;
    }
    download.Shutdown();
    {
        std::lock_guard running(downloadsLock_);
        std::erase_if(downloads_, [&](const auto& d) { return d.get() == &download; });
    }
    list_.SaveToXML(folders_.data + "downloads.xml");
}

size_t TWWWCheckWorker::RunningDownloads() const {
    std::lock_guard running(downloadsLock_);
    return downloads_.size();
}

void TWWWCheckWorker::ShutdownAll() {
    {
        std::lock_guard guard(jobsLock_);
        stopping_ = true;
    }
    std::vector<std::shared_ptr<TThrWorker>> downloads;
    {
        std::lock_guard running(downloadsLock_);
        downloads.swap(downloads_);
    }
    for (auto& d : downloads) d->Shutdown();
    Shutdown();
}

}  // namespace kx
