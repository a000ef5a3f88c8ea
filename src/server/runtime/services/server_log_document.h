#pragma once
// The LOGS document of getServerLog: the tails of the scheduler's and the
// server's logs and the scheduler's status, for the administrators' windows.
#include <string>

namespace kx {

inline constexpr size_t kServerLogTailBytes = 30720;

struct TServerLogParts {
    bool Server = true;
    bool Scheduler = true;
    bool SchedStatus = true;
};

// Empty parameters: all three; else the pairs server=1, scheduler=1, sched_status=1.
TServerLogParts ServerLogParts(const std::string& params);

// The current (highest numbered) "KxSched_<n>.log" of logBase + "Logs/";
// empty when there is none.
std::string CurrentSchedulerLog(const std::string& logBase);

// The document in windows-1250. The tails are converted from the logs'
// UTF-8; a "]]>" in them is split across two CDATA sections. Raises
// EKxError with the file system's message for a log that cannot be read.
std::string ServerLogDocument(const TServerLogParts& parts, const std::string& logBase,
                              const std::string& schedulerStatus);

// A text as the content of CDATA sections: "]]>" never ends one early.
std::string CDataContent(std::string_view text);

}  // namespace kx
