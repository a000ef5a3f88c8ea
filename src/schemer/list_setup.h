#pragma once
// The unattended setup of a list of databases: one run of the setup per
// database, in list order, on one installer log.
#include <cstdint>
#include <string>
#include <vector>

#include "schemer/progress.h"

namespace kx::schemer {

class TQV_Logger;
class TSchemer_Conf;

struct TListSetupOutcome {
    bool allOk = true;
    int32_t lastResult = 0;
    std::vector<std::string> errors;  // the last message of each failed database
    std::string logFile;              // of the last run
};

// -1 and a failed settings check (2) end the list; any other failure is
// recorded and the next database follows.
TListSetupOutcome RunDatabaseList(TSchemer_Conf& conf, TQV_Logger& log, const TProgressCallback& progress);

}  // namespace kx::schemer
