#pragma once
// The zones of a calendar file's TZID parameters: the file's own VTIMEZONE
// components (their STANDARD and DAYLIGHT offsets, with yearly rules by
// month and weekday or day of the month, and RDATE onsets), else the
// system's zone database by the same name. Times are converted between
// such a zone's wall time and this session's local time.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <QDateTime>

#include "client/core/pim/pim_text_file.h"
#include "common/text/date_time.h"

namespace kx {

class TPimZones {
public:
    TPimZones() = default;
    // The VTIMEZONE components among the file's components and theirs.
    explicit TPimZones(const std::vector<TPimComponent>& file);

    // Whether the zone is known (the file's or the system's).
    bool Knows(std::string_view tzid) const;
    // A wall time of the zone as this session's local time; an unknown
    // zone counts as local.
    TDateTime ToLocal(std::string_view tzid, TDateTime wall) const;
    // This session's local time as a wall time of the zone.
    TDateTime FromLocal(std::string_view tzid, TDateTime local) const;

    // One onset of an observance, as VTIMEZONE gives it.
    struct TObservance {
        QDateTime Start;  // wall time before the onset, as a plain date-time
        int OffsetFrom = 0, OffsetTo = 0;  // seconds east of UTC
        int Month = 0;     // a yearly rule's BYMONTH, 0 without a rule
        int Week = 0;      // BYDAY's ordinal (-1 the last), 0 without BYDAY
        int Weekday = 0;   // 1 Monday … 7 Sunday
        int MonthDay = 0;  // BYMONTHDAY, 0 without
        QDateTime Until;   // the rule's UNTIL (invalid: none)
        std::vector<QDateTime> Dates;  // RDATE onsets
    };

private:
    using TZone = std::vector<TObservance>;
    // Seconds east of UTC at an instant given as a plain UTC date-time.
    static int OffsetAt(const TZone& zone, const QDateTime& utc);
    static QDateTime WallToUtc(const TZone& zone, const QDateTime& wall);

    std::map<std::string, TZone, std::less<>> zones_;
};

// A Qt date-time as a stored value; EPimFormatError outside the value's range.
TDateTime PimFromQt(const QDateTime& dt);

}  // namespace kx
