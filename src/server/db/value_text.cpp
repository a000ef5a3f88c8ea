#include "server/db/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "server/db/provider_abi.h"

namespace kx {

std::string DbFloatToText(double value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

namespace {

// Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
void CivilFromDays(long long z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(yy + (m <= 2));
}

}  // namespace

std::string DbDateTimeToText(double value, int dataType) {
    // Delphi keeps the time as the absolute fraction, also before 1899-12-30.
    double whole = std::trunc(value);
    double frac = std::fabs(value - whole);
    long long seconds = std::llround(frac * 86400.0);
    long long days = static_cast<long long>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        days += 1;  // the fraction runs forward also before 1899-12-30
    }
    int y;
    unsigned m, d;
    CivilFromDays(days - 25569, y, m, d);  // 1899-12-30 is 25569 days before 1970-01-01
    char buf[48];
    int h = static_cast<int>(seconds / 3600), n = static_cast<int>(seconds / 60 % 60),
        s = static_cast<int>(seconds % 60);
    if (dataType == KX_DT_DATE)
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", y, m, d);
    else if (dataType == KX_DT_TIME)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, n, s);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", y, m, d, h, n, s);
    return buf;
}

}  // namespace kx
