#include "server/runtime/server_log.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/protocol/line_protocol.h"
#include "common/text/str_utils.h"

namespace kx {
namespace {

std::string Slashed(std::string_view folder) { return IncludeTrailingSlash(folder); }

// The number after "<user>_" in a journal file name, 0 when there is none.
int64_t JournalNumber(const std::string& path, std::string_view user) {
    const std::string stem = ExtractFileNameNoExt(path);
    if (stem.size() <= user.size() + 1) return 0;
    const auto n = TryStrToInt32(std::string_view(stem).substr(user.size() + 1));
    return n && *n > 0 ? *n : 0;
}

}  // namespace

std::string ServerLogFileName(std::string_view logBase) { return Slashed(logBase) + "Logs/KxSrv4.log"; }

std::string LogBaseFolder(std::string_view logPath) {
    if (logPath.empty()) return GetDefaultLogBaseFolder();
    return Slashed(logPath);
}

bool TServerLog::Open(const std::string& fileName, std::string& error) {
    fileName_ = fileName;
    file_ = TLogFile::Open(fileName, error);
    return file_ != nullptr;
}

void TServerLog::Write(std::string_view text, int level) {
    if (!file_ || text.empty()) return;
    const std::string line = LogTimeText() + ";" + std::to_string(level) + ";" + LogLineText(text) + "\r\n";
    if (!file_->Append(line)) file_.reset();
}

std::string JournalFolder(std::string_view logBase, TDateTime date) {
    const DateTimeParts p = DecodeDateTime(date);
    return Slashed(logBase) + "Logs/Journal/" + std::to_string(p.year) + "/" + std::to_string(p.month) + "/";
}

std::string JournalUserName(std::string_view userName) {
    std::string name = RemoveInvalidFileNameChars(userName);
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }),
               name.end());
    return name.empty() ? "_" : name;
}

namespace {

std::string JournalFileName(const std::string& folder, const std::string& user, int64_t n) {
    return folder + user + "_" + std::to_string(n) + ".log";
}

int64_t FreeJournalNumber(const std::string& folder, const std::string& user, int64_t from) {
    while (FileExistsEx(JournalFileName(folder, user, from))) ++from;
    return from;
}

int64_t HighestJournalNumber(const std::string& folder, const std::string& user) {
    TFileList files;
    GetFilesByMask(folder, files, user + "_*.log");
    int64_t n = 1;
    for (const std::string& file : files) n = std::max(n, JournalNumber(file, user));
    return n;
}

// The number of the journal this server opened last per folder and user: a
// busy user's folder fills with thousands of journals, and listing it at
// each rotation took longer the longer the server ran.
int64_t NextOpenedJournalNumber(const std::string& folder, const std::string& user) {
    static std::mutex lock;
    static std::map<std::string, int64_t> opened;
    std::lock_guard guard(lock);
    auto [it, first] = opened.try_emplace(folder + user, 0);
    it->second = FreeJournalNumber(folder, user, first ? HighestJournalNumber(folder, user) : it->second + 1);
    return it->second;
}

}  // namespace

std::string NextJournalFileName(const std::string& folder, std::string_view userName) {
    const std::string user = JournalUserName(userName);
    return JournalFileName(folder, user, FreeJournalNumber(folder, user, HighestJournalNumber(folder, user)));
}

std::unique_ptr<TClientJournal> TClientJournal::Open(std::string_view logBase, std::string_view userName,
                                                     std::string& error) {
    const std::string folder = JournalFolder(logBase, Now());
    if (!ForceFolder(folder)) {
        error = "Cannot create directory " + folder;
        return nullptr;
    }
    const std::string user = JournalUserName(userName);
    const std::string fileName = JournalFileName(folder, user, NextOpenedJournalNumber(folder, user));
    std::string reason;
    auto file = TLogFile::Open(fileName, reason);
    if (!file) {
        error = "Cannot create cli-log, " + reason + "," + fileName;
        return nullptr;
    }
    return std::unique_ptr<TClientJournal>(new TClientJournal(std::move(file)));
}

TClientJournal::~TClientJournal() { Flush(); }

void TClientJournal::Write(std::string_view text, int level, int kind) {
    pending_ += LogTimeText();
    pending_ += ';';
    pending_ += std::to_string(level);
    pending_ += ';';
    pending_ += std::to_string(kind);
    pending_ += ';';
    pending_ += LogLineText(text);
    pending_ += "\r\n";
}

bool TClientJournal::Flush() {
    if (pending_.empty()) return true;
    const bool written = file_->Append(pending_);
    pending_.clear();
    return written;
}

}  // namespace kx
