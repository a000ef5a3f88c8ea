/*
 * Writes the log lines of a background service to numbered files. The constructor opens the first
 * file, Log appends to it and moves on to the next number once the size limit is passed, and
 * StartNewFile forces that move. One mutex guards the file and the failure flag; OpenNext does not
 * lock it and relies on its callers to hold it.
 */
#include "server/runtime/services/service_log.h"

#include <filesystem>

#include "common/files/folders.h"
#include "server/runtime/server_log.h"

namespace kx {

namespace {

// The first number not in use, counting from the highest existing one.
std::string NextNumberedFile(const std::string& folder, std::string_view prefix) {
    // Folder errors end up in ec and are not raised: a folder that cannot be listed gives number
    // 1.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int highest = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        // The 5 is ".log" and at least one character for the number.
        if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 5 || !name.ends_with(".log")) continue;
        try {
            highest = std::max(highest, std::stoi(name.substr(prefix.size(), name.size() - prefix.size() - 4)));
        } catch (const std::exception&) {
        }
    }
    return (std::filesystem::path(folder) / (std::string(prefix) + std::to_string(highest + 1) + ".log")).string();
}

}  // namespace

TServiceLog::TServiceLog(std::string prefix, std::string folder) : prefix_(std::move(prefix)), folder_(std::move(folder)) {
    std::lock_guard guard(lock_);
    OpenNext();
}

bool TServiceLog::OpenNext() {
    std::string name, error;
    if (folder_.empty()) {
        // Without a new name the file already open stays in use.
        if (!GetLogFileName(true, prefix_, name)) return false;
    } else {
        name = NextNumberedFile(folder_, prefix_);
    }
    file_ = TLogFile::Open(name, error);
    return file_ != nullptr;
}

void TServiceLog::Log(std::string_view text, int type) {
    std::lock_guard guard(lock_);
    if (!file_ || failed_) return;
    const std::string line = LogTimeText() + ";" + std::to_string(type) + ";" + LogLineText(text) + "\r\n";
    if (!file_->Append(line)) {
        failed_ = true;  // logging stops for the rest of the service's life
        file_.reset();
        return;
    }
    // Checked after the append, so a line is not split between two files.
    if (file_->Size() > kJournalRotateSize) OpenNext();
}

void TServiceLog::StartNewFile() {
    std::lock_guard guard(lock_);
    if (!failed_) OpenNext();
}

std::string TServiceLog::FileName() const {
    std::lock_guard guard(lock_);
    return file_ ? file_->FileName() : std::string();
}

}  // namespace kx
