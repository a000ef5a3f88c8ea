#pragma once
// The numbered log files of the background services (<prefix><n>.log in the
// server's log folder): "yyyy-mm-dd hh:nn:ss;type;text" CR LF, a new file
// past 65530 bytes. Written from the main thread and the service threads.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "server/runtime/log_file.h"

namespace kx {

class TServiceLog {
public:
    // folder empty: the server's log folder (GetLogFileName).
    TServiceLog(std::string prefix, std::string folder);
    virtual ~TServiceLog() = default;
    void Log(std::string_view text, int type);
    void LogInfo(std::string_view text) { Log(text, 0); }
    void LogError(std::string_view text) { Log(text, 2); }
    std::string FileName() const;
    // A new numbered file from the next line on.
    void StartNewFile();

private:
    bool OpenNext();

    std::string prefix_;
    std::string folder_;
    mutable std::mutex lock_;
    std::unique_ptr<TLogFile> file_;
    bool failed_ = false;
};

}  // namespace kx
