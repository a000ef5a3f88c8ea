#pragma once
// The scheduler's numbered log files (KxSched_<n>.log). Types: 0
// information, 2 error, 4 detail. A line may carry a date-time, written
// after the text as " další kontrola: " and the date and time.
#include <string>
#include <string_view>

#include "common/text/date_time.h"
#include "server/runtime/services/service_log.h"

namespace kx {

class TSchedLog : public TServiceLog {
public:
    explicit TSchedLog(std::string folder = {}) : TServiceLog("KxSched_", std::move(folder)) {}
    void LogInfo(std::string_view text, TDateTime at = 0) { Log(WithTime(text, at), 0); }
    void LogError(std::string_view text, TDateTime at = 0) { Log(WithTime(text, at), 2); }
    void LogDetail(std::string_view text, TDateTime at = 0) { Log(WithTime(text, at), 4); }

private:
    static std::string WithTime(std::string_view text, TDateTime at);
};

// Date and time in the regional short date and long time format; the
// regional long time format alone.
std::string SchedDateTimeText(TDateTime value);
std::string SchedTimeText(TDateTime value);

}  // namespace kx
