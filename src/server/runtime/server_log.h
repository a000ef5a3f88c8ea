#pragma once
// The server's text log (Logs/KxSrv4.log under the log base folder) and the
// per-session client journals (Logs/Journal/<year>/<month>/<user>_<n>.log).
//
//   server log line    time;level;text CR LF
//   journal line       time;level;kind;text CR LF
//
// Texts are written on one line (line breaks as "\n"). Passwords never
// reach either: callers log names and addresses, never login records.
#include <memory>
#include <string>
#include <string_view>

#include "common/text/date_time.h"
#include "server/runtime/log_file.h"

namespace kx {

// Levels of the server log.
namespace log_level {
inline constexpr int Info = 0;
inline constexpr int Warning = 1;  // journals: a request answered with a failure
inline constexpr int Error = 2;
inline constexpr int Security = 3;  // server log: failed login; journals: a change of data
}  // namespace log_level

// Kinds of journal lines.
namespace journal_kind {
inline constexpr int Request = 0;
inline constexpr int Login = 1;
inline constexpr int Logout = 2;
inline constexpr int Inserted = 3;
inline constexpr int Updated = 4;
inline constexpr int Deleted = 5;
inline constexpr int Sql = 6;
inline constexpr int SqlScript = 7;
inline constexpr int TypeLibrary = 8;
inline constexpr int Published = 8;  // a shortcut list published for the clients
}  // namespace journal_kind

// A journal file is closed (and the next one opened) once it passes this size.
inline constexpr int64_t kJournalRotateSize = 65530;

// logBase + "Logs/KxSrv4.log"; logBase ends with "/".
std::string ServerLogFileName(std::string_view logBase);
// The log base folder for a LogPath setting: the setting with a trailing
// "/", or the all-users data folder when it is empty.
std::string LogBaseFolder(std::string_view logPath);

class TServerLog {
public:
    // Opens (creating folder and file); false and the reason when it cannot.
    bool Open(const std::string& fileName, std::string& error);
    void Close() { file_.reset(); }
    bool IsOpen() const { return file_ != nullptr; }
    const std::string& FileName() const { return fileName_; }
    // Nothing without an open file or with an empty text; a write error
    // closes the log.
    void Write(std::string_view text, int level);
    // Writes the line also when the log could not be opened (another
    // server holds the file): why a start failed is never lost.
    void WriteEvenUnopened(std::string_view text, int level);

private:
    std::unique_ptr<TLogFile> file_;
    std::string fileName_;
};

class TClientJournal {
public:
    // The next free journal of the user in today's folder under the log
    // base; nothing and the reason in error when it cannot be created.
    static std::unique_ptr<TClientJournal> Open(std::string_view logBase, std::string_view userName,
                                                std::string& error);
    // What is still held is written.
    ~TClientJournal();
    TClientJournal(const TClientJournal&) = delete;
    TClientJournal& operator=(const TClientJournal&) = delete;
    // Takes the line into the buffer; nothing is written until Flush, so a
    // busy session costs one write per turn of its thread, not per request.
    void Write(std::string_view text, int level, int kind);
    // False on a write error (the held lines are dropped).
    bool Flush();
    bool HasPending() const { return !pending_.empty(); }
    // Written and held bytes together.
    int64_t Size() const { return file_->Size() + static_cast<int64_t>(pending_.size()); }
    const std::string& FileName() const { return file_->FileName(); }

private:
    explicit TClientJournal(std::unique_ptr<TLogFile> file) : file_(std::move(file)) {}
    std::unique_ptr<TLogFile> file_;
    std::string pending_;
};

// logBase + "Logs/Journal/<yyyy>/<m>/" for the date.
std::string JournalFolder(std::string_view logBase, TDateTime date);
// The user name as it may stand in a file name (no folder separators,
// wildcards or control characters).
std::string JournalUserName(std::string_view userName);
// folder + user + "_" + n + ".log" for the first n from the highest number
// in use whose file does not exist (1 when there is none).
std::string NextJournalFileName(const std::string& folder, std::string_view userName);

}  // namespace kx
