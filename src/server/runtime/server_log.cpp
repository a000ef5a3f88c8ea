#include "server/runtime/server_log.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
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

namespace {

std::string ServerLogLine(std::string_view text, int level) {
    return LogTimeText() + ";" + std::to_string(level) + ";" + LogLineText(text) + "\r\n";
}

}  // namespace

void TServerLog::Write(std::string_view text, int level) {
    if (!file_ || text.empty()) return;
    if (!file_->Append(ServerLogLine(text, level))) file_.reset();
}

void TServerLog::WriteEvenUnopened(std::string_view text, int level) {
    if (file_ || fileName_.empty() || text.empty()) {
        Write(text, level);
        return;
    }
    TLogFile::AppendOnce(fileName_, ServerLogLine(text, level));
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

// Any entry of the name counts (a file, a folder, a link, one we may not see).
bool JournalNumberTaken(const std::string& folder, const std::string& user, int64_t n) {
    struct stat st {};
    return ::lstat(JournalFileName(folder, user, n).c_str(), &st) == 0 || errno != ENOENT;
}

// The number after the user's journals, found by looking up names instead
// of listing the folder, which holds the journals of every user of the
// month: the numbers of a user run on from 1, so the end of the run is
// found by doubling and halving, in a few dozen lookups for any count.
int64_t FirstFreeJournalNumber(const std::string& folder, const std::string& user) {
    if (!JournalNumberTaken(folder, user, 1)) return 1;
    int64_t taken = 1, free = 2;
    while (JournalNumberTaken(folder, user, free)) {
        taken = free;
        if (free > INT32_MAX / 2) return free + 1;
        free *= 2;
    }
    while (free - taken > 1) {
        const int64_t middle = taken + (free - taken) / 2;
        (JournalNumberTaken(folder, user, middle) ? taken : free) = middle;
    }
    return free;
}

// The number to try first for the user's next journal: after the one this
// server opened last in the folder, or the first free one at the first.
class TJournalNumbers {
public:
    int64_t Next(const std::string& folder, const std::string& user) {
        std::lock_guard guard(lock_);
        const auto it = last_.find(folder + user);
        return it != last_.end() ? it->second + 1 : FirstFreeJournalNumber(folder, user);
    }
    void Opened(const std::string& folder, const std::string& user, int64_t n) {
        std::lock_guard guard(lock_);
        last_[folder + user] = n;
    }

private:
    std::mutex lock_;
    std::map<std::string, int64_t> last_;
};

TJournalNumbers& JournalNumbers() {
    static TJournalNumbers numbers;
    return numbers;
}

// Creates the journal under the first number from n whose name nobody has
// taken; a name taken meanwhile (another server on the same folder) moves
// on to the next.
std::unique_ptr<TLogFile> CreateJournalFile(const std::string& folder, const std::string& user, int64_t& n,
                                            std::string& error) {
    constexpr int kAttempts = 1000;
    for (int attempt = 0; attempt < kAttempts; ++attempt, ++n) {
        bool taken = false;
        auto file = TLogFile::Create(JournalFileName(folder, user, n), error, taken);
        if (file || !taken) return file;
    }
    error = "no free number";
    return nullptr;
}

}  // namespace

std::string NextJournalFileName(const std::string& folder, std::string_view userName) {
    const std::string user = JournalUserName(userName);
    return JournalFileName(folder, user, FirstFreeJournalNumber(folder, user));
}

std::unique_ptr<TClientJournal> TClientJournal::Open(std::string_view logBase, std::string_view userName,
                                                     std::string& error) {
    const std::string folder = JournalFolder(logBase, Now());
    if (!ForceFolder(folder)) {
        error = "Cannot create directory " + folder;
        return nullptr;
    }
    const std::string user = JournalUserName(userName);
    int64_t n = JournalNumbers().Next(folder, user);
    std::string reason;
    auto file = CreateJournalFile(folder, user, n, reason);
    if (!file) {
        error = "Cannot create cli-log, " + reason + "," + JournalFileName(folder, user, n);
        return nullptr;
    }
    JournalNumbers().Opened(folder, user, n);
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
