// plannext CODE START       -> "true|false yyyy-mm-dd hh:nn:ss"
// plannext --workday DATE   -> "true|false" (working day)
// Errors print "error: <text>" and exit 1.
#include <cctype>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "common/logging/errors.h"
#include "common/templates/schedules/plan_calendar.h"
#include "common/templates/schedules/plan_code.h"
#include "common/text/date_time.h"
#include "common/text/time_utils.h"

namespace {

// "yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss", strictly.
kx::TDateTime ReadDate(std::string_view text, bool withTime) {
    const std::string_view pattern = withTime ? "dddd-dd-dd dd:dd:dd" : "dddd-dd-dd";
    bool ok = text.size() == pattern.size();
    for (size_t i = 0; ok && i < pattern.size(); ++i)
        ok = pattern[i] == 'd' ? std::isdigit(static_cast<unsigned char>(text[i])) != 0 : pattern[i] == text[i];
    if (!ok) throw kx::EConvertError("'" + std::string(text) + "' is not a date in the form " + std::string(pattern));
    // The wire reader takes a zero date part as a time alone; a start must be a day.
    const auto number = [&](size_t at, size_t size) { return std::stoi(std::string(text.substr(at, size))); };
    kx::TDateTime day = 0;
    if (!kx::TryEncodeDate(number(0, 4), number(5, 2), number(8, 2), day))
        throw kx::EConvertError("'" + std::string(text) + "' is not a valid date");
    return kx::DefStrToDateTime(text);
}

int Run(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--workday") {
        std::puts(kx::CheckHolidays(ReadDate(argv[2], false)) ? "true" : "false");
        return 0;
    }
    if (argc != 3) throw kx::EConvertError("usage: plannext CODE START | plannext --workday DATE");
    kx::TDateTime date = ReadDate(argv[2], true);
    const bool found = kx::GetNearestPlanDate(argv[1], date);
    std::printf("%s %s\n", found ? "true" : "false", kx::DateTimeToDEF_DateTimeFormat(date).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
        return 1;
    }
}
