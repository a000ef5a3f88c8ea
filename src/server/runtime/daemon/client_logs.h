#pragma once
// Log files that clients upload: stored per user and month under the
// server's log folder, each stamped with the time the client gave.
#include <string>
#include <string_view>

#include "common/text/date_time.h"

namespace kx {

// The time of the logs from "yyyy-mm-dd hh:nn:ss" (or "_" between date and
// time; anything after ";" ignored); 0 when it cannot be read.
TDateTime ClientLogsTime(std::string_view text);

// The user name as one file-name token: letters (any alphabet), digits and
// "_-." stay, everything else becomes "_"; never empty, never "." or "..".
std::string FileSafeUserName(std::string_view user);

// logBase + "Logs/Clients/<user>/<year>/<month>/" for now.
std::string ClientLogsFolder(const std::string& logBase, std::string_view user, TDateTime now);

// Writes every entry of the container into folder (sub-folders allowed, no
// way out of it) with the given modification time. Entries whose names
// leave the folder are skipped. False and the reason on any other error.
bool SaveClientLogs(std::string_view container, const std::string& folder, TDateTime time, std::string& error);

}  // namespace kx
