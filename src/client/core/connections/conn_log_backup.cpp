#include "client/core/connections/conn_log_backup.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "common/files/atomic_file.h"
#include "common/files/file_utils.h"
#include "common/streams/hk_streams.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"

namespace kx {

namespace {

constexpr const char* kStampFormat = "yyyy-mm-dd_hh-nn-ss";
constexpr TDateTime kOneHour = 1.0 / 24;

// The number of the characters [from, from + count) (1-based); 0 when it is none.
int NumberAt(const std::string& text, size_t from, size_t count) {
    if (text.size() < from - 1) return 0;
    const std::string part = text.substr(from - 1, count);
    if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::atoi(part.c_str());
}

// The same day and time one calendar month back, the day cut to that month's length.
TDateTime OneMonthBefore(TDateTime value) {
    DateTimeParts p = DecodeDateTime(value);
    if (--p.month == 0) {
        p.month = 12;
        --p.year;
    }
    p.day = std::min(p.day, DaysInMonth(p.year, p.month));
    return CombineDateTime(EncodeDate(p.year, p.month, p.day), EncodeTime(p.hour, p.minute, p.second, p.msec));
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

TConnLogBackup::TConnLogBackup(std::string logFolder, std::string programFolder, std::string baseName, bool start)
    : logFolder_(IncludeTrailingSlash(logFolder)),
      programFolder_(IncludeTrailingSlash(programFolder)),
      baseName_(std::move(baseName)) {
    fileName_ = NewFileName();
    lines_.push_back("init client log " + fileName_);
    if (start) thread_ = std::thread([this] { Run(); });
}

TConnLogBackup::~TConnLogBackup() {
    {
        std::lock_guard lock(wakeLock_);
        terminated_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::string TConnLogBackup::NewFileName() const {
    // Two files begun within one second get a number, so that the second
    // never overwrites the first.
    const std::string stem = baseName_ + DateTimeToIsoStr("_yyyy-mm-dd_hh-nn-ss", Now());
    std::string name = stem + ".log";
    for (int n = 2; name == fileName_ || std::filesystem::exists(logFolder_ + name); ++n)
        name = stem + "_" + std::to_string(n) + ".log";
    return name;
}

std::string TConnLogBackup::FileName() const {
    std::lock_guard lock(nameLock_);
    return fileName_;
}

std::vector<std::string> TConnLogBackup::PendingLines() const {
    std::lock_guard lock(linesLock_);
    return lines_;
}

void TConnLogBackup::AddLine(const std::string& text) {
    std::lock_guard lock(linesLock_);
    lines_.push_back(text);
}

void TConnLogBackup::Run() {
    // The writer must never compete with the GUI: on Linux the nice value of
    // a thread id is the thread's own, 19 the lowest priority.
    const int tid = static_cast<int>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, static_cast<id_t>(tid), 19);
    writerTid_ = tid;
    for (;;) {
        RunPass();
        std::unique_lock lock(wakeLock_);
        if (wake_.wait_for(lock, std::chrono::milliseconds(1000), [this] { return terminated_; })) return;
    }
}

void TConnLogBackup::DeleteOldLogs() {
    TFileList files;
    GetFilesByMask(logFolder_, files, baseName_ + "-*.log");
    const TDateTime limit = OneMonthBefore(Now());
    for (const std::string& file : files) {
        std::error_code ec;
        if (GetFileDateTime(file) <= limit) std::filesystem::remove(file, ec);
    }
}

void TConnLogBackup::RunPass() {
    const std::string fileName = FileName();
    try {
        if (savedCount_ == -1) DeleteOldLogs();
        const std::vector<std::string> copy = PendingLines();
        if (static_cast<long>(copy.size()) == savedCount_) return;
        try {
            std::filesystem::create_directories(logFolder_);
            WriteFileAtomic(logFolder_ + fileName, JoinLines(copy), TFileAccess::Private);
        } catch (const std::exception& e) {
            AddLine("client log - failed save \"" + fileName + "\", " + e.what());
            return;
        }
        savedCount_ = static_cast<long>(copy.size());
        if (copy.size() <= kLinesPerFile) return;
        std::string next;
        {
            std::lock_guard lock(nameLock_);
            fileName_ = next = NewFileName();
        }
        std::lock_guard lock(linesLock_);
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(copy.size()));
        lines_.push_back("new client log " + next);
    } catch (const std::exception& e) {
        AddLine("client log - general exception " + fileName + ", " + e.what());
    }
}

TDateTime TConnLogBackup::StampTime(const std::string& stamp) {
    const std::string text = stamp.substr(0, stamp.find(';'));
    size_t split = text.find(' ');
    if (split == std::string::npos) split = text.find('_');
    if (split == std::string::npos) return 0;
    const std::string date = text.substr(0, split);
    const std::string time = text.substr(split + 1);
    TDateTime d = 0, t = 0;
    if (!TryEncodeDate(NumberAt(date, 1, 4), NumberAt(date, 6, 2), NumberAt(date, 9, 2), d)) return 0;
    if (!TryEncodeTime(NumberAt(time, 1, 2), NumberAt(time, 4, 2), NumberAt(time, 7, 2), 0, t)) return 0;
    return CombineDateTime(d, t);
}

void TConnLogBackup::CollectFiles(const std::string& folder, const std::string& mask, const std::string& prefix,
                                  TDateTime since, bool ownOnly, std::vector<Candidate>& out) const {
    TFileList files;
    GetFilesByMask(folder, files, mask);
    for (const std::string& file : files) {
        const std::string name = FileNameOf(file);
        // Only the program's own crash reports: other archives may lie in
        // the program folder and are none of the server's business.
        if (ownOnly && !AsciiLowerCase(name).starts_with(AsciiLowerCase(baseName_))) continue;
        const TDateTime time = GetFileDateTime(file);
        if (time > since) out.push_back({file, prefix + name, time});
    }
}

bool TConnLogBackup::Pack(std::string& stamp, std::string& stream) {
    const TDateTime since = StampTime(stamp);
    const bool due = Now() - since > kOneHour || stamp != lastStamp_;
    std::vector<Candidate> files;
    if (due) {
        lastStamp_ = stamp;
        CollectFiles(logFolder_, "*.log", "log\\", since, false, files);
        CollectFiles(programFolder_, "*.elf", "elf\\", since, false, files);
        CollectFiles(programFolder_, "*.zip", "elf\\", since, true, files);
    }
    // Oldest first, so that the files a full package leaves out are the
    // newer ones, which the advanced stamp still lets through next time.
    std::stable_sort(files.begin(), files.end(), [](const Candidate& a, const Candidate& b) { return a.time < b.time; });
    THKStreams package;
    TDateTime newest = since;
    bool packed = false;
    size_t total = 0;
    for (const Candidate& file : files) {
        const int64_t size = GetFileSize(file.path);
        if (size < 0 || static_cast<size_t>(size) > MaxPackageBytes) continue;  // gone, or can never fit
        if (total + static_cast<size_t>(size) > MaxPackageBytes) break;
        std::string data = ReadFileBytes(file.path);
        total += data.size();
        package.AdoptStream(file.entry, std::move(data));
        newest = std::max(newest, file.time);
        packed = true;
    }
    stream.clear();
    package.SaveToStream(stream);
    stamp = newest > 0 ? DateTimeToIsoStr(kStampFormat, newest) : std::string();
    lastStamp_ = stamp;
    return packed;
}

std::function<std::string(const std::string& stamp, std::string& newStamp)> ClientLogPackerOf(TConnLogBackup& backup) {
    return [&backup](const std::string& stamp, std::string& newStamp) {
        newStamp = stamp;
        std::string package;
        return backup.Pack(newStamp, package) ? package : std::string();
    };
}

}  // namespace kx
