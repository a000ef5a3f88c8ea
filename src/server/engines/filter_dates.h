#pragma once
// The date keywords of filter inputs ("$TODAY", "$PASTMONTH", ...): the
// point in time or the range each stands for, seen from a given now.
#include <functional>
#include <string>
#include <string_view>

#include "common/text/date_time.h"

namespace kx {

// The engine's source of "now"; tests fix it.
using TFilterClock = std::function<TDateTime()>;

struct TKeywordRange {
    TDateTime Start = 0;
    TDateTime End = 0;
    bool HasEnd = false;  // false: a single point in time
};

// false for a text that is no date keyword.
bool DateKeywordRange(std::string_view keyword, TDateTime now, TKeywordRange& range);
// The fifteen keywords that stand for a whole range.
bool IsDayRangeKeyword(std::string_view keyword);
// The text form of a keyword value: "yyyy-mm-dd hh:nn:ss" without the part
// that is empty.
std::string KeywordValueText(TDateTime value);

}  // namespace kx
