/*
 * Turns doubles from the database into text that does not depend on the locale; type codes other
 * than date and time get the full date-time pattern.
 */
#include "server/db/value_text.h"

#include "common/text/date_format.h"
#include "common/text/time_utils.h"
#include "server/db/provider_abi.h"

namespace kx {

std::string DbFloatToText(double value) { return FloatToDEF_FloatStr(value); }

std::string DbDateTimeToText(double value, int dataType) {
    if (dataType == KX_DT_DATE) return DateTimeToIsoStr("yyyy-mm-dd", value);
    if (dataType == KX_DT_TIME) return DateTimeToIsoStr("hh:nn:ss", value);
    return FormatDateTime(kDefDateTimeFormat, value, InvariantSettings());
}

}  // namespace kx
