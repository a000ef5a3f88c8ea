#pragma once
// The separators, patterns and names by which values are shown to users
// ("regional" form), and the fixed invariant set. Regional settings come
// from the C library's current locale (LC_NUMERIC, LC_TIME), which programs
// set from the environment at start-up (Qt does it for the GUI programs).
// The wire form never depends on them.
#include <array>
#include <memory>
#include <string>

namespace kx {

struct FormatSettings {
    std::string decimalSeparator = ".";
    std::string thousandSeparator = ",";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    // Patterns in the date-time format language ("d.m.yyyy", "hh:nn:ss").
    std::string shortDateFormat = "mm/dd/yyyy";
    std::string shortTimeFormat = "hh:nn";
    std::string longTimeFormat = "hh:nn:ss";
    std::string timeAMString = "AM";
    std::string timePMString = "PM";
    std::array<std::string, 12> shortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> longMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                               "July",    "August",   "September", "October", "November", "December"};
    // Sunday first.
    std::array<std::string, 7> shortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> longDayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
};

// Fixed settings independent of every locale.
const FormatSettings& InvariantSettings();

// The settings of the current locale, read once and kept; safe to call from
// any thread.
std::shared_ptr<const FormatSettings> RegionalSettings();
// Reads the current locale again (after setlocale).
void RefreshRegionalSettings();
// Makes the settings those that RegionalSettings() gives from now on (a
// program's own display formats).
void SetRegionalSettings(const FormatSettings& settings);
// The settings with the user's display patterns of dates and times in place
// of theirs (an empty pattern keeps theirs). The date and time separators
// follow the patterns, as the system's own settings do, so that a value
// shown reads back.
FormatSettings WithDisplayFormats(FormatSettings settings, const std::string& dateFormat,
                                  const std::string& timeFormat);
// The settings of the current locale, read now.
FormatSettings ReadLocaleSettings();
// The settings of the program's own locale: those a program gave (the client
// shows its language's, whatever the machine's locale), else the current
// locale's, read now.
FormatSettings LocaleSettings();
// Makes the settings the program's own locale and, until a program lays its
// display formats over them, the regional settings too.
void SetLocaleSettings(const FormatSettings& settings);

// A strftime pattern ("%-d.%-m.%Y") in the date-time format language ("d.m.yyyy").
std::string StrftimeToPattern(const std::string& strftimeFormat);

}  // namespace kx
