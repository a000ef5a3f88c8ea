#pragma once
// The web update checker's own numbered log files (KxUpdates_<n>.log).
#include <string>

#include "server/runtime/services/service_log.h"

namespace kx {

class TUpdateLog : public TServiceLog {
public:
    explicit TUpdateLog(std::string folder = {}) : TServiceLog("KxUpdates_", std::move(folder)) {}
};

}  // namespace kx
