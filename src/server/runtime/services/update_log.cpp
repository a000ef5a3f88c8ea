#include "server/runtime/services/update_log.h"

#include <filesystem>

#include "common/files/folders.h"
#include "server/runtime/server_log.h"

namespace kx {

namespace {

constexpr std::string_view kPrefix = "KxUpdates_";

// The first number not in use, counting from the highest existing one.
std::string NextNumberedFile(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int highest = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0 || name.size() < kPrefix.size() + 5 || !name.ends_with(".log")) continue;
        try {
            highest = std::max(highest, std::stoi(name.substr(kPrefix.size(), name.size() - kPrefix.size() - 4)));
        } catch (const std::exception&) {
        }
    }
    return (std::filesystem::path(folder) / (std::string(kPrefix) + std::to_string(highest + 1) + ".log")).string();
}

}  // namespace

TUpdateLog::TUpdateLog(std::string folder) : folder_(std::move(folder)) {
    std::lock_guard guard(lock_);
    OpenNext();
}

bool TUpdateLog::OpenNext() {
    std::string name, error;
    if (folder_.empty()) {
        if (!GetLogFileName(true, kPrefix, name)) return false;
    } else {
        name = NextNumberedFile(folder_);
    }
    file_ = TLogFile::Open(name, error);
    return file_ != nullptr;
}

void TUpdateLog::Log(std::string_view text, int type) {
    std::lock_guard guard(lock_);
    if (!file_ || failed_) return;
    const std::string line = LogTimeText() + ";" + std::to_string(type) + ";" + LogLineText(text) + "\r\n";
    if (!file_->Append(line)) {
        failed_ = true;  // logging stops for the rest of the checker's life
        file_.reset();
        return;
    }
    if (file_->Size() > kJournalRotateSize) OpenNext();
}

std::string TUpdateLog::FileName() const {
    std::lock_guard guard(lock_);
    return file_ ? file_->FileName() : std::string();
}

}  // namespace kx
