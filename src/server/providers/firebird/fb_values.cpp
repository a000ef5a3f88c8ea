/*
 * Converts between Delphi day numbers and Firebird's split form, a day number with a count of
 * 1/10000-second ticks, and turns a column's descriptor into a provider type code. The text form
 * goes through the same timestamp conversion, so it rounds the same way before its fraction of a
 * second is dropped.
 */
#include "server/providers/firebird/fb_values.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "server/db/provider_abi.h"

namespace kx::fb {

namespace {

// 1899-12-30 as a Firebird date (days since 1858-11-17).
constexpr long kDelphiEpoch = 15018;
constexpr double kTicksPerDay = 864000000.0;  // ISC_TIME counts 1/10000 s

}  // namespace

// Truncates toward zero and takes the fraction without its sign: -1.25 gives day 15017 and
// 216000000 ticks, which is 06:00 on 1899-12-29.
ISC_TIMESTAMP DelphiToTimestamp(double value) {
    double whole = std::trunc(value);
    double frac = std::fabs(value - whole);
    long long ticks = std::llround(frac * kTicksPerDay);
    long long days = static_cast<long long>(whole);
    // A tick count of a full day is outside the range of ISC_TIME, so it becomes tick 0 of the
    // next day.
    if (ticks >= static_cast<long long>(kTicksPerDay)) {  // rounded up to midnight
        ticks -= static_cast<long long>(kTicksPerDay);
        days += 1;
    }
    ISC_TIMESTAMP ts;
    ts.timestamp_date = static_cast<ISC_DATE>(days + kDelphiEpoch);
    ts.timestamp_time = static_cast<ISC_TIME>(ticks);
    return ts;
}

double DateToDelphi(ISC_DATE date) { return static_cast<double>(date - kDelphiEpoch); }

double TimeToDelphi(ISC_TIME time) { return time / kTicksPerDay; }

double TimestampToDelphi(ISC_DATE date, ISC_TIME time) {
    double days = DateToDelphi(date);
    double frac = TimeToDelphi(time);
    // Mirrors DelphiToTimestamp before the epoch: day -1 at 06:00 gives -1 - 0.25 = -1.25, where
    // adding would give -0.75.
    return days >= 0 ? days + frac : days - frac;
}

std::string DelphiToSqlText(double value) {
    ISC_TIMESTAMP ts = DelphiToTimestamp(value);
    struct tm t {};
    isc_decode_timestamp(&ts, &t);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

int ProviderType(const XSQLVAR& var) {
    // The low bit only marks the variable as nullable; with it left in, no case below would match.
    const int type = var.sqltype & ~1;
    // A negative scale means decimals: a stored 1234 with scale -2 stands for 12.34, which an
    // integer type could not carry.
    const bool scaled = var.sqlscale < 0;
    switch (type) {
        case SQL_TEXT:
        case SQL_VARYING: return KX_DT_STRING;
        case SQL_SHORT: return scaled ? KX_DT_FLOAT : KX_DT_SMALLINT;
        case SQL_LONG: return scaled ? KX_DT_FLOAT : KX_DT_INTEGER;
        case SQL_INT64: return scaled ? KX_DT_FLOAT : KX_DT_LARGEINT;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return KX_DT_FLOAT;
        case SQL_TYPE_DATE: return KX_DT_DATE;
        case SQL_TYPE_TIME: return KX_DT_TIME;
        case SQL_TIMESTAMP: return KX_DT_DATETIME;
        case SQL_BOOLEAN: return KX_DT_BOOLEAN;
        case SQL_BLOB: return var.sqlsubtype == 1 ? KX_DT_MEMO : KX_DT_BLOB;
        default: return 0;
    }
}

int32_t SqlTypeOf(int providerType) {
    return kx_provider_type_to_sql_type(providerType);
}

}  // namespace kx::fb
