#include "client/core/pim/pim_time_zone.h"

#include <QTimeZone>

#include <algorithm>
#include <set>

#include "common/text/text_case.h"

namespace kx {

namespace {

// Plain date-times are kept in UTC so that adding seconds never meets a
// zone's transition.
QDateTime Plain(int year, int month, int day, const QTime& time) {
    return QDateTime(QDate(year, month, day), time, QTimeZone::utc());
}

QDateTime PlainOf(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    return Plain(p.year, p.month, p.day, QTime(p.hour, p.minute, p.second, p.msec));
}


// "yyyymmddThhmmss" with an optional "Z"; invalid when it is not one.
QDateTime PlainText(std::string_view text) {
    if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
    const QDateTime dt = QDateTime::fromString(QString::fromLatin1(text.data(), static_cast<int>(text.size())),
                                               text.size() == 8 ? "yyyyMMdd" : "yyyyMMdd'T'HHmmss");
    if (!dt.isValid()) return {};
    return QDateTime(dt.date(), dt.time(), QTimeZone::utc());
}

// "+0100", "-0430", "+013000" in seconds.
int OffsetText(const TPimProperty* prop) {
    if (!prop) throw EPimFormatError("VTIMEZONE: an observance lacks its offset");
    const std::string& v = prop->Value;
    const auto digits = [&](size_t at) {
        if (at + 2 > v.size() || v[at] < '0' || v[at] > '9' || v[at + 1] < '0' || v[at + 1] > '9')
            throw EPimFormatError(prop->Name + ": \"" + v + "\" is not an offset");
        return (v[at] - '0') * 10 + (v[at + 1] - '0');
    };
    if (v.size() != 5 && v.size() != 7) throw EPimFormatError(prop->Name + ": \"" + v + "\" is not an offset");
    const int seconds = digits(1) * 3600 + digits(3) * 60 + (v.size() == 7 ? digits(5) : 0);
    if (v[0] == '-') return -seconds;
    if (v[0] == '+') return seconds;
    throw EPimFormatError(prop->Name + ": \"" + v + "\" is not an offset");
}

int WeekdayOf(std::string_view text) {
    static const char* kDays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    for (int i = 0; i < 7; ++i)
        if (SameTextAscii(text, kDays[i])) return i + 1;
    return 0;
}

// The parts of a yearly RRULE this reader follows; other rules leave only
// the observance's own onset.
void ReadRule(const TPimProperty& rule, TPimZones::TObservance& o) {
    std::string freq;
    for (const std::string& part : PimSplitFields(rule.Value)) {
        const size_t eq = part.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = AsciiUpperCase(part.substr(0, eq));
        const std::string value = part.substr(eq + 1);
        if (name == "FREQ") freq = AsciiUpperCase(value);
        else if (name == "BYMONTH") o.Month = std::atoi(value.c_str());
        else if (name == "BYMONTHDAY") o.MonthDay = std::atoi(value.c_str());
        else if (name == "UNTIL") o.Until = PlainText(value);
        else if (name == "BYDAY" && value.size() >= 2) {
            o.Weekday = WeekdayOf(std::string_view(value).substr(value.size() - 2));
            const std::string ordinal = value.substr(0, value.size() - 2);
            o.Week = ordinal.empty() ? 1 : std::atoi(ordinal.c_str());
        }
    }
    const bool byDay = o.Weekday != 0 && o.Week >= -5 && o.Week <= 5 && o.Week != 0;
    if (freq != "YEARLY" || o.Month < 1 || o.Month > 12 || (!byDay && (o.MonthDay < 1 || o.MonthDay > 31))) {
        o.Month = 0;
        return;
    }
    if (!byDay) o.Week = o.Weekday = 0;
}

TPimZones::TObservance ReadObservance(const TPimComponent& c) {
    TPimZones::TObservance o;
    const TPimProperty* start = c.Find("DTSTART");
    o.Start = start ? PlainText(start->Value) : QDateTime();
    if (!o.Start.isValid()) throw EPimFormatError("VTIMEZONE: an observance lacks its start");
    o.OffsetFrom = OffsetText(c.Find("TZOFFSETFROM"));
    o.OffsetTo = OffsetText(c.Find("TZOFFSETTO"));
    for (const TPimProperty& prop : c.Props) {
        if (prop.Name == "RRULE") ReadRule(prop, o);
        if (prop.Name != "RDATE") continue;
        size_t pos = 0;
        while (pos <= prop.Value.size()) {
            const size_t comma = std::min(prop.Value.find(',', pos), prop.Value.size());
            if (QDateTime d = PlainText(std::string_view(prop.Value).substr(pos, comma - pos)); d.isValid())
                o.Dates.push_back(d);
            pos = comma + 1;
        }
    }
    return o;
}

// The rule's onset in a year, invalid when there is none.
QDateTime RuleOnset(const TPimZones::TObservance& o, int year) {
    if (o.Month == 0) return {};
    QDate day;
    if (o.Weekday == 0) {
        day = QDate(year, o.Month, o.MonthDay);
    } else if (o.Week > 0) {
        const QDate first(year, o.Month, 1);
        day = first.addDays((o.Weekday - first.dayOfWeek() + 7) % 7 + 7 * (o.Week - 1));
        if (day.month() != o.Month) return {};
    } else {
        const QDate last = QDate(year, o.Month, 1).addMonths(1).addDays(-1);
        day = last.addDays(-((last.dayOfWeek() - o.Weekday + 7) % 7) - 7 * (-o.Week - 1));
        if (day.month() != o.Month) return {};
    }
    if (!day.isValid()) return {};
    const QDateTime onset(day, o.Start.time(), QTimeZone::utc());
    // UNTIL is a UTC time.
    if (onset < o.Start || (o.Until.isValid() && onset.addSecs(-o.OffsetFrom) > o.Until)) return {};
    return onset;
}

QDateTime SystemWall(const QDateTime& utc, const QTimeZone& zone) {
    const QDateTime there = utc.toTimeZone(zone);
    return QDateTime(there.date(), there.time(), QTimeZone::utc());
}

QTimeZone SystemZone(std::string_view tzid) {
    const QByteArray id(tzid.data(), static_cast<qsizetype>(tzid.size()));
    if (QTimeZone::isTimeZoneIdAvailable(id)) return QTimeZone(id);
    // Windows programs write their own names ("Central Europe Standard Time").
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id);
    return iana.isEmpty() ? QTimeZone() : QTimeZone(iana);
}

// This session's local time follows TZ as the rest of the store's dates do.
QDateTime LocalToUtc(const QDateTime& plainLocal) {
    return QDateTime(plainLocal.date(), plainLocal.time(), Qt::LocalTime).toUTC();
}

QDateTime UtcToLocal(const QDateTime& utc) {
    const QDateTime local = utc.toLocalTime();
    return QDateTime(local.date(), local.time(), QTimeZone::utc());
}

}  // namespace

TDateTime PimFromQt(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(d.year(), d.month(), d.day(), date) ||
        !TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), time))
        throw EPimFormatError("date out of range");
    return CombineDateTime(date, time);
}

TPimZones::TPimZones(const std::vector<TPimComponent>& file) {
    const auto visit = [&](const auto& self, const TPimComponent& c) -> void {
        if (c.Name == "VTIMEZONE") {
            const std::string tzid = c.Find("TZID") ? PimUnescape(c.Find("TZID")->Value) : std::string();
            TZone zone;
            try {
                for (const TPimComponent& o : c.Children)
                    if (o.Name == "STANDARD" || o.Name == "DAYLIGHT") zone.push_back(ReadObservance(o));
            } catch (const EPimFormatError&) {
                zone.clear();  // a zone another program wrote badly must not lose the item
            }
            // A component without (readable) observances leaves the name to the system.
            if (!tzid.empty() && !zone.empty()) zones_[tzid] = std::move(zone);
            return;
        }
        for (const TPimComponent& child : c.Children) self(self, child);
    };
    for (const TPimComponent& c : file) visit(visit, c);
}

int TPimZones::OffsetAt(const TZone& zone, const QDateTime& utc) {
    const TObservance* first = nullptr;
    QDateTime firstOnset, latest;
    int offset = 0;
    const auto consider = [&](const TObservance& o, const QDateTime& wall) {
        if (!wall.isValid()) return;
        const QDateTime at = wall.addSecs(-o.OffsetFrom);
        if (!firstOnset.isValid() || at < firstOnset) {
            firstOnset = at;
            first = &o;
        }
        if (at <= utc && (!latest.isValid() || at > latest)) {
            latest = at;
            offset = o.OffsetTo;
        }
    };
    const int year = utc.date().year();
    for (const TObservance& o : zone) {
        consider(o, o.Start);
        for (const QDateTime& d : o.Dates) consider(o, d);
        for (int y = year - 1; y <= year + 1; ++y) consider(o, RuleOnset(o, y));
    }
    if (latest.isValid()) return offset;
    // Before every onset the zone keeps the offset its first onset leaves.
    return first ? first->OffsetFrom : 0;
}

QDateTime TPimZones::WallToUtc(const TZone& zone, const QDateTime& wall) {
    std::set<int> offsets;
    for (const TObservance& o : zone) offsets.insert({o.OffsetFrom, o.OffsetTo});
    // A wall time that occurs twice is the first (the larger offset); one in
    // a gap is read with the offset before it.
    for (auto it = offsets.rbegin(); it != offsets.rend(); ++it)
        if (OffsetAt(zone, wall.addSecs(-*it)) == *it) return wall.addSecs(-*it);
    return wall.addSecs(-OffsetAt(zone, wall.addSecs(-*offsets.rbegin())));
}

bool TPimZones::Knows(std::string_view tzid) const {
    return zones_.find(tzid) != zones_.end() || SystemZone(tzid).isValid();
}

TDateTime TPimZones::ToLocal(std::string_view tzid, TDateTime wall) const {
    const QDateTime plain = PlainOf(wall);
    QDateTime utc;
    if (const auto it = zones_.find(tzid); it != zones_.end()) {
        utc = WallToUtc(it->second, plain);
    } else if (const QTimeZone zone = SystemZone(tzid); zone.isValid()) {
        utc = QDateTime(plain.date(), plain.time(), zone).toUTC();
    } else {
        return wall;
    }
    return PimFromQt(UtcToLocal(utc));
}

TDateTime TPimZones::FromLocal(std::string_view tzid, TDateTime local) const {
    const QDateTime utc = LocalToUtc(PlainOf(local));
    if (const auto it = zones_.find(tzid); it != zones_.end())
        return PimFromQt(utc.addSecs(OffsetAt(it->second, utc)));
    if (const QTimeZone zone = SystemZone(tzid); zone.isValid()) return PimFromQt(SystemWall(utc, zone));
    return local;
}

}  // namespace kx
