#pragma once
// The web update checker's own numbered log files (KxUpdates_<n>.log):
// "yyyy-mm-dd hh:nn:ss;type;text" CR LF, a new file past 65530 bytes.
// Written from the main thread, the check thread and the download threads.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "server/runtime/log_file.h"

namespace kx {

class TUpdateLog {
public:
    // folder empty: the server's log folder (GetLogFileName).
    explicit TUpdateLog(std::string folder = {});
    void Log(std::string_view text, int type);
    void LogInfo(std::string_view text) { Log(text, 0); }
    void LogError(std::string_view text) { Log(text, 2); }
    std::string FileName() const;

private:
    bool OpenNext();

    std::string folder_;
    mutable std::mutex lock_;
    std::unique_ptr<TLogFile> file_;
    bool failed_ = false;
};

}  // namespace kx
