#include "client/core/pim/pim_item_codec.h"

#include <QDateTime>
#include <QTimeZone>

#include <charconv>
#include <cmath>

#include "client/core/pim/pim_time_zone.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

constexpr std::string_view kKeySol = "X-KX-ITEMKEYSOL";
constexpr std::string_view kKeyId = "X-KX-ITEMKEYID";
constexpr std::string_view kLastSync = "X-KX-ITEMLASTSYNC";

int64_t PimInteger(const TPimProperty& prop) {
    int64_t value = 0;
    const std::string& text = prop.Value;
    const char* first = text.data();
    if (!text.empty() && text[0] == '+') ++first;
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || first == text.data() + text.size())
        throw EPimFormatError(prop.Name + ": \"" + text + "\" is not a whole number");
    return value;
}

int PimIntOr(const TPimComponent& item, std::string_view name, int fallback) {
    const TPimProperty* prop = item.Find(name);
    if (!prop) return fallback;
    const int64_t value = PimInteger(*prop);
    if (value < INT32_MIN || value > INT32_MAX) throw EPimFormatError(prop->Name + ": the number is too large");
    return static_cast<int>(value);
}

std::string PimTextOf(const TPimComponent& item, std::string_view name) {
    const TPimProperty* prop = item.Find(name);
    return prop ? PimUnescape(prop->Value) : std::string();
}

// An empty text removes the property.
void PimSetText(TPimComponent& item, std::string_view name, std::string_view text) {
    if (text.empty()) item.Remove(name);
    else item.Set(name, PimEscape(text));
}

// Categories are a comma list: the text keeps its commas (and blanks) as the
// separators, so "A, B" reads back unchanged.
std::string PimCategoriesOf(const TPimComponent& item) { return PimTextOf(item, "CATEGORIES"); }

void PimSetCategories(TPimComponent& item, std::string_view text) {
    std::string value;
    for (char c : text) {
        if (c == ',') value += c;
        else value += PimEscape(std::string_view(&c, 1));
    }
    if (value.empty()) item.Remove("CATEGORIES");
    else item.Set("CATEGORIES", value);
}

bool PimSameSecond(TDateTime a, TDateTime b) { return std::llround(a * 86400.0) == std::llround(b * 86400.0); }

// The value the property holds now; a value that does not read counts as
// none, so that it is written anew.
TDateTime PimDateNow(const TPimProperty* prop, const TPimZones& zones) {
    try {
        return PimDateOf(prop, zones);
    } catch (const EPimFormatError&) {
        return -1;
    }
}

enum class TPimTimeForm { Local, Utc };

// A time property: left alone while it holds the value (to the second);
// otherwise written in the form it had (its zone, UTC, local), a new one in
// the given form.
void PimSetTime(TPimComponent& item, std::string_view name, TDateTime value, bool dateOnly, const TPimZones& zones,
                TPimTimeForm form = TPimTimeForm::Local) {
    TPimProperty* prop = item.Find(name);
    if (value == 0) {
        item.Remove(name);
        return;
    }
    if (prop && PimSameSecond(PimDateNow(prop, zones), value)) return;
    if (dateOnly) {
        item.Set(name, "VALUE=DATE", PimLocalDateText(value, true));
        return;
    }
    const bool timed = prop && prop->Value.find('T') != std::string::npos;
    const std::string tzid = timed ? prop->Param("TZID") : std::string();
    if (!tzid.empty() && zones.Knows(tzid)) {
        prop->Value = PimLocalDateText(zones.FromLocal(tzid, value), false);
        return;
    }
    if (timed ? prop->Value.back() == 'Z' : form == TPimTimeForm::Utc) item.Set(name, "", PimUtcDateText(value));
    else item.Set(name, "", PimLocalDateText(value, false));
}

bool PimIsDateOnly(const TPimProperty* prop) {
    if (!prop) return false;
    return SameTextAscii(prop->Param("VALUE"), "DATE") || prop->Value.find('T') == std::string::npos;
}

bool PimWholeDay(TDateTime value) { return value == std::trunc(value); }

QDateTime PimToQt(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
}

int PimDigits(std::string_view text, size_t pos, size_t count) {
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The person named by an ORGANIZER property: its CN, else the address.
std::string PimPersonOf(const TPimComponent& item) {
    const TPimProperty* prop = item.Find("ORGANIZER");
    if (!prop) return {};
    if (std::string cn = prop->Param("CN"); !cn.empty()) return cn;
    std::string value = prop->Value;
    if (value.size() >= 7 && SameTextAscii(std::string_view(value).substr(0, 7), "mailto:")) value.erase(0, 7);
    return value;
}

// A duration ("-PT15M", "P1DT2H") in minutes.
int64_t PimDurationMinutes(std::string_view text) {
    bool negative = false;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i++] != 'P') throw EPimFormatError("TRIGGER: bad duration");
    int64_t seconds = 0;
    int64_t number = -1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            number = (number < 0 ? 0 : number) * 10 + (c - '0');
            if (number > 100'000'000) throw EPimFormatError("TRIGGER: duration too long");
            continue;
        }
        if (c == 'T') continue;
        if (number < 0) throw EPimFormatError("TRIGGER: bad duration");
        switch (c) {
            case 'W': seconds += number * 604800; break;
            case 'D': seconds += number * 86400; break;
            case 'H': seconds += number * 3600; break;
            case 'M': seconds += number * 60; break;
            case 'S': seconds += number; break;
            default: throw EPimFormatError("TRIGGER: bad duration");
        }
        number = -1;
    }
    return (negative ? -seconds : seconds) / 60;
}

// The time of the item's first alarm, 0 without one. A relative trigger
// counts from the start (or from the end / due date with RELATED=END).
TDateTime PimReminderOf(const TPimComponent& item, std::string_view startName, std::string_view endName,
                        const TPimZones& zones) {
    const TPimComponent* alarm = item.FindChild("VALARM");
    if (!alarm) return 0;
    const TPimProperty* trigger = alarm->Find("TRIGGER");
    if (!trigger) return 0;
    if (SameTextAscii(trigger->Param("VALUE"), "DATE-TIME")) return PimDateOf(trigger);
    const bool fromEnd = SameTextAscii(trigger->Param("RELATED"), "END");
    const TDateTime base = PimDateOf(item.Find(fromEnd ? endName : startName), zones);
    if (base == 0) return 0;
    return IncMinutes(base, static_cast<int>(PimDurationMinutes(trigger->Value)));
}

// 0 low, 1 normal, 2 high and the PRIORITY values 9, 5, 1.
int PimImportanceOf(const TPimComponent& item) {
    const int priority = PimIntOr(item, "PRIORITY", 0);
    if (priority >= 1 && priority <= 4) return 2;
    if (priority >= 6 && priority <= 9) return 0;
    return 1;
}

void PimSetImportance(TPimComponent& item, int importance) {
    item.Set("PRIORITY", importance <= 0 ? "9" : importance >= 2 ? "1" : "5");
}

void PimSetStamp(TPimComponent& item) {
    item.Set("DTSTAMP", PimUtcDateText(PimFromQt(QDateTime::currentDateTime())));
}

// The telephone roles of a contact, told apart by their TYPE parameters.
enum class TPimPhone { Business, Fax, Mobile };

bool PimIsPhone(const TPimProperty& prop, TPimPhone role) {
    if (prop.Name != "TEL") return false;
    const std::string types = AsciiLowerCase(prop.Params);
    const bool fax = types.find("fax") != std::string::npos;
    const bool cell = types.find("cell") != std::string::npos;
    switch (role) {
        case TPimPhone::Fax: return fax;
        case TPimPhone::Mobile: return cell && !fax;
        case TPimPhone::Business: return !fax && !cell && types.find("work") != std::string::npos;
    }
    return false;
}

const char* PimPhoneParams(TPimPhone role) {
    switch (role) {
        case TPimPhone::Fax: return "TYPE=work,fax";
        case TPimPhone::Mobile: return "TYPE=cell";
        case TPimPhone::Business: return "TYPE=work,voice";
    }
    return "";
}

std::string PimPhoneOf(const TPimComponent& vcard, TPimPhone role) {
    for (const TPimProperty& prop : vcard.Props) {
        if (!PimIsPhone(prop, role)) continue;
        std::string value = PimUnescape(prop.Value);
        if (value.size() >= 4 && SameTextAscii(std::string_view(value).substr(0, 4), "tel:")) value.erase(0, 4);
        return value;
    }
    return {};
}

void PimSetPhone(TPimComponent& vcard, TPimPhone role, std::string_view number) {
    auto it = std::find_if(vcard.Props.begin(), vcard.Props.end(),
                           [&](const TPimProperty& prop) { return PimIsPhone(prop, role); });
    if (number.empty()) {
        if (it != vcard.Props.end()) vcard.Props.erase(it);
        return;
    }
    if (it == vcard.Props.end()) {
        vcard.Props.push_back({"TEL", PimPhoneParams(role), PimEscape(number)});
        return;
    }
    // Another program's URI form stays a URI.
    it->Value = SameTextAscii(it->Param("VALUE"), "uri") ? "tel:" + std::string(number) : PimEscape(number);
}

// Changes the listed fields of a structured property, keeping the others;
// the property goes when every field is empty.
void PimSetFields(TPimComponent& item, std::string_view name, size_t count,
                  const std::vector<std::pair<size_t, std::string_view>>& values) {
    TPimProperty* prop = item.Find(name);
    std::vector<std::string> fields = prop ? PimSplitFields(prop->Value) : std::vector<std::string>();
    if (fields.size() < count) fields.resize(count);
    for (const auto& [index, text] : values) fields[index] = text;
    const bool empty = std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
    if (empty) item.Remove(name);
    else item.Set(name, PimJoinFields(fields));
}

std::vector<std::string> PimFieldsOf(const TPimComponent& item, std::string_view name, size_t count) {
    const TPimProperty* prop = item.Find(name);
    std::vector<std::string> fields = prop ? PimSplitFields(prop->Value) : std::vector<std::string>();
    fields.resize(std::max(fields.size(), count));
    return fields;
}

std::string PimFormattedName(const TContactItem& item) {
    std::string name;
    for (const std::string* part : {&item.Title, &item.FirstName, &item.LastName, &item.Suffix}) {
        if (part->empty()) continue;
        if (!name.empty()) name += ' ';
        name += *part;
    }
    return name.empty() ? item.CompanyName : name;
}

}  // namespace

TDateTime PimDateOf(const TPimProperty* prop, const TPimZones& zones) {
    if (!prop) return 0;
    std::string text;
    for (char c : prop->Value)
        if (c != '-' && c != ':') text += c;
    if (prop->Value.rfind("--", 0) == 0) return 0;  // a date without its year
    const auto bad = [&] { return EPimFormatError(prop->Name + ": \"" + prop->Value + "\" is not a date"); };
    const int year = PimDigits(text, 0, 4), month = PimDigits(text, 4, 2), day = PimDigits(text, 6, 2);
    if (year < 0 || month < 0 || day < 0) throw bad();
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date)) throw bad();
    if (text.size() == 8) return date;
    if (text[8] != 'T') throw bad();
    size_t pos = 9;
    const int hour = PimDigits(text, pos, 2);
    const int minute = PimDigits(text, pos + 2, 2);
    pos += 4;
    int second = 0;
    if (pos < text.size() && text[pos] != 'Z' && text[pos] != '+') {
        second = PimDigits(text, pos, 2);
        pos += 2;
    }
    if (hour < 0 || minute < 0 || second < 0) throw bad();
    const bool utc = pos < text.size() && text[pos] == 'Z';
    if (utc) ++pos;
    if (pos != text.size()) throw bad();
    TDateTime time = 0;
    if (!TryEncodeTime(hour, minute, std::min(second, 59), 0, time)) throw bad();
    const TDateTime value = CombineDateTime(date, time);
    if (!utc) {
        const std::string tzid = prop->Param("TZID");
        return tzid.empty() ? value : zones.ToLocal(tzid, value);
    }
    QDateTime dt = PimToQt(value);
    dt.setTimeZone(QTimeZone::utc());
    return PimFromQt(dt.toLocalTime());
}

std::string PimLocalDateText(TDateTime value, bool dateOnly) {
    const DateTimeParts p = DecodeDateTime(value);
    char buffer[32];
    if (dateOnly)
        std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", p.year, p.month, p.day);
    else
        std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d%02d", p.year, p.month, p.day, p.hour, p.minute,
                      p.second);
    return buffer;
}

std::string PimUtcDateText(TDateTime value) {
    QDateTime dt = PimToQt(value);
    dt.setTimeSpec(Qt::LocalTime);
    return PimLocalDateText(PimFromQt(dt.toUTC()), false) + "Z";
}

TRPL_KEY PimReadKey(const TPimComponent& item) {
    TRPL_KEY key;
    const TPimProperty* id = item.Find(kKeyId);
    if (!id) return key;
    key.ID = PimInteger(*id);
    if (const TPimProperty* sol = item.Find(kKeySol)) key.DbID = PimInteger(*sol);
    return key;
}

void PimWriteKey(TPimComponent& item, const TRPL_KEY& key) {
    if (IsEmptyItemKey(key)) {
        item.Remove(kKeyId);
        item.Remove(kKeySol);
        return;
    }
    item.Set(kKeyId, std::to_string(key.ID));
    item.Set(kKeySol, std::to_string(key.DbID));
}

TDateTime PimReadLastSync(const TPimComponent& item) { return PimDateOf(item.Find(kLastSync)); }

void PimWriteLastSync(TPimComponent& item, TDateTime lastSync) {
    if (lastSync == 0) item.Remove(kLastSync);
    else item.Set(kLastSync, PimLocalDateText(lastSync, false));
}

TPimComponent* PimItemOf(TPimKind kind, std::vector<TPimComponent>& file) {
    const std::string_view wanted = kind == TPimKind::Contact ? "VCARD" : kind == TPimKind::Task ? "VTODO" : "VEVENT";
    for (TPimComponent& component : file) {
        if (component.Name == wanted) return &component;
        if (component.Name != "VCALENDAR") continue;
        for (TPimComponent& child : component.Children)
            if (child.Name == wanted) return &child;
    }
    return nullptr;
}

std::vector<TPimComponent> PimNewFile(TPimKind kind, std::string_view uid) {
    TPimComponent item;
    item.Props.push_back({"UID", {}, PimEscape(uid)});
    if (kind == TPimKind::Contact) {
        item.Name = "VCARD";
        item.Props.insert(item.Props.begin(), {"VERSION", {}, "4.0"});
        return {std::move(item)};
    }
    item.Name = kind == TPimKind::Task ? "VTODO" : "VEVENT";
    TPimComponent calendar;
    calendar.Name = "VCALENDAR";
    calendar.Props = {{"VERSION", {}, "2.0"}, {"PRODID", {}, "-//Kartex//PimStore//EN"}};
    calendar.Children.push_back(std::move(item));
    return {std::move(calendar)};
}

void PimReadContact(const TPimComponent& vcard, TContactItem& item) {
    const std::vector<std::string> name = PimFieldsOf(vcard, "N", 5);
    item.LastName = name[0];
    item.FirstName = name[1];
    item.Title = name[3];
    item.Suffix = name[4];
    item.CompanyName = PimFieldsOf(vcard, "ORG", 1)[0];
    item.Email1Address = PimTextOf(vcard, "EMAIL");
    item.BusinessTelephoneNumber = PimPhoneOf(vcard, TPimPhone::Business);
    item.BusinessFaxNumber = PimPhoneOf(vcard, TPimPhone::Fax);
    item.MobileTelephoneNumber = PimPhoneOf(vcard, TPimPhone::Mobile);
    const std::vector<std::string> adr = PimFieldsOf(vcard, "ADR", 7);
    item.MailingAddressStreet = adr[2];
    item.MailingAddressCity = adr[3];
    item.MailingAddressPostalCode = adr[5];
    item.OrganizationalIDNumber = PimTextOf(vcard, "X-KX-ORGANIZATIONALID");
    item.GovernmentIDNumber = PimTextOf(vcard, "X-KX-GOVERNMENTID");
    item.Birthday = PimDateOf(vcard.Find("BDAY"));
    if (item.Birthday == kOutlookNoDate) item.Birthday = 0;
    const std::string gender = PimTextOf(vcard, "GENDER");
    item.Gender = gender.rfind('F', 0) == 0 ? 1 : gender.rfind('M', 0) == 0 ? 2 : 0;
    item.Categories = PimCategoriesOf(vcard);
    item.Key = PimReadKey(vcard);
    item.LastSync = PimReadLastSync(vcard);
}

void PimWriteContact(TPimComponent& vcard, const TContactItem& item) {
    PimSetFields(vcard, "ORG", 1, {{0, item.CompanyName}});
    PimSetFields(vcard, "N", 5, {{0, item.LastName}, {1, item.FirstName}, {3, item.Title}, {4, item.Suffix}});
    vcard.Set("FN", PimEscape(PimFormattedName(item)));
    PimSetCategories(vcard, item.Categories);
    if (TPimProperty* email = vcard.Find("EMAIL"); email && item.Email1Address.empty())
        vcard.Props.erase(vcard.Props.begin() + (email - vcard.Props.data()));
    else if (!item.Email1Address.empty())
        vcard.Set("EMAIL", PimEscape(item.Email1Address));
    PimSetPhone(vcard, TPimPhone::Business, item.BusinessTelephoneNumber);
    PimSetPhone(vcard, TPimPhone::Fax, item.BusinessFaxNumber);
    PimSetPhone(vcard, TPimPhone::Mobile, item.MobileTelephoneNumber);
    PimSetFields(vcard, "ADR", 7,
                 {{2, item.MailingAddressStreet}, {3, item.MailingAddressCity}, {5, item.MailingAddressPostalCode}});
    PimSetText(vcard, "X-KX-ORGANIZATIONALID", item.OrganizationalIDNumber);
    // vCard 4 dates carry no VALUE=DATE parameter.
    if (item.Birthday == 0 || item.Birthday == kOutlookNoDate) vcard.Remove("BDAY");
    else vcard.Set("BDAY", "", PimLocalDateText(item.Birthday, true));
    if (item.Gender == 1 || item.Gender == 2) vcard.Set("GENDER", item.Gender == 1 ? "F" : "M");
    else vcard.Remove("GENDER");
    PimSetText(vcard, "X-KX-GOVERNMENTID", item.GovernmentIDNumber);
    PimWriteKey(vcard, item.Key);
    PimWriteLastSync(vcard, item.LastSync);
}

void PimReadTask(const TPimComponent& vtodo, TTaskItem& item, const TPimZones& zones) {
    item.Delegator = PimPersonOf(vtodo);
    item.DelegationState = PimIntOr(vtodo, "X-KX-DELEGATIONSTATE", 0);
    item.Subject = PimTextOf(vtodo, "SUMMARY");
    const auto dateOf = [&](std::string_view name) {
        const TDateTime value = PimDateOf(vtodo.Find(name), zones);
        return value == kOutlookNoDate ? 0 : value;
    };
    item.StartDate = dateOf("DTSTART");
    item.DueDate = dateOf("DUE");
    item.DateCompleted = dateOf("COMPLETED");
    const std::string status = AsciiUpperCase(PimTextOf(vtodo, "STATUS"));
    const int own = PimIntOr(vtodo, "X-KX-TASKSTATUS", 0);
    if (status == "IN-PROCESS") item.Status = 1;
    else if (status == "COMPLETED") item.Status = 2;
    else if (status == "CANCELLED") item.Status = 4;
    else item.Status = (own == 3 || own == 4) ? own : 0;
    item.Importance = PimImportanceOf(vtodo);
    item.PercentComplete = PimIntOr(vtodo, "PERCENT-COMPLETE", 0);
    item.Body = PimTextOf(vtodo, "DESCRIPTION");
    item.Categories = PimCategoriesOf(vtodo);
    item.ReminderTime = PimReminderOf(vtodo, "DTSTART", "DUE", zones);
    item.Key = PimReadKey(vtodo);
    item.LastSync = PimReadLastSync(vtodo);
}

void PimWriteTask(TPimComponent& vtodo, const TTaskItem& item, const TPimZones& zones) {
    PimSetText(vtodo, "SUMMARY", item.Subject);
    TDateTime start = item.StartDate == kOutlookNoDate ? 0 : item.StartDate;
    TDateTime due = item.DueDate == kOutlookNoDate ? 0 : item.DueDate;
    if (start != 0 && due < start) due = start;
    const bool dateOnly = PimWholeDay(start) && PimWholeDay(due);
    PimSetTime(vtodo, "DTSTART", start, dateOnly, zones);
    PimSetTime(vtodo, "DUE", due, dateOnly, zones);
    static constexpr const char* kStatus[] = {"NEEDS-ACTION", "IN-PROCESS", "COMPLETED", "NEEDS-ACTION", "NEEDS-ACTION"};
    vtodo.Set("STATUS", kStatus[(item.Status >= 0 && item.Status <= 4) ? item.Status : 0]);
    if (item.Status == 3 || item.Status == 4) vtodo.Set("X-KX-TASKSTATUS", std::to_string(item.Status));
    else vtodo.Remove("X-KX-TASKSTATUS");
    PimSetImportance(vtodo, item.Importance);
    PimSetText(vtodo, "DESCRIPTION", item.Body);
    PimSetCategories(vtodo, item.Categories);
    if (item.PercentComplete > 0) vtodo.Set("PERCENT-COMPLETE", std::to_string(std::min(item.PercentComplete, 100)));
    else vtodo.Remove("PERCENT-COMPLETE");
    const TDateTime completed = item.DateCompleted == kOutlookNoDate ? 0 : item.DateCompleted;
    PimSetTime(vtodo, "COMPLETED", completed, false, zones, TPimTimeForm::Utc);
    PimSetStamp(vtodo);
    PimWriteKey(vtodo, item.Key);
    PimWriteLastSync(vtodo, item.LastSync);
}

void PimReadAppointment(const TPimComponent& vevent, TAppointmentItem& item, const TPimZones& zones) {
    item.Organizer = PimPersonOf(vevent);
    item.Subject = PimTextOf(vevent, "SUMMARY");
    const TPimProperty* start = vevent.Find("DTSTART");
    item.Start = PimDateOf(start, zones);
    item.End = PimDateOf(vevent.Find("DTEND"), zones);
    item.AllDayEvent = start && PimIsDateOnly(start);
    const std::string busy = AsciiUpperCase(PimTextOf(vevent, "X-MICROSOFT-CDO-BUSYSTATUS"));
    if (busy == "FREE") item.BusyStatus = 0;
    else if (busy == "TENTATIVE") item.BusyStatus = 1;
    else if (busy == "OOF") item.BusyStatus = 3;
    else if (busy == "BUSY") item.BusyStatus = 2;
    else if (SameTextAscii(PimTextOf(vevent, "TRANSP"), "TRANSPARENT")) item.BusyStatus = 0;
    else if (SameTextAscii(PimTextOf(vevent, "STATUS"), "TENTATIVE")) item.BusyStatus = 1;
    else item.BusyStatus = 2;
    item.Importance = PimImportanceOf(vevent);
    item.Categories = PimCategoriesOf(vevent);
    item.Location = PimTextOf(vevent, "LOCATION");
    item.Body = PimTextOf(vevent, "DESCRIPTION");
    item.ReminderTime = PimReminderOf(vevent, "DTSTART", "DTEND", zones);
    item.Key = PimReadKey(vevent);
    item.LastSync = PimReadLastSync(vevent);
}

void PimWriteAppointment(TPimComponent& vevent, const TAppointmentItem& item, const TPimZones& zones) {
    PimSetText(vevent, "SUMMARY", item.Subject);
    // No end where the file gives none (a DURATION, or none at all) and the
    // start is as it was: the item's end is then the absent one it read.
    const TPimProperty* start = vevent.Find("DTSTART");
    const bool endAsRead = !vevent.Find("DTEND") && item.End == 0 && start &&
                           PimSameSecond(PimDateNow(start, zones), item.Start);
    if (item.Start > 0) {
        PimSetTime(vevent, "DTSTART", item.Start, item.AllDayEvent, zones);
        if (!endAsRead)
            PimSetTime(vevent, "DTEND", item.End >= item.Start ? item.End : item.Start, item.AllDayEvent, zones);
    }
    static constexpr const char* kBusy[] = {"FREE", "TENTATIVE", "BUSY", "OOF"};
    vevent.Set("X-MICROSOFT-CDO-BUSYSTATUS", kBusy[(item.BusyStatus >= 0 && item.BusyStatus <= 3) ? item.BusyStatus : 2]);
    vevent.Set("TRANSP", item.BusyStatus == 0 ? "TRANSPARENT" : "OPAQUE");
    PimSetImportance(vevent, item.Importance);
    PimSetText(vevent, "DESCRIPTION", item.Body);
    PimSetCategories(vevent, item.Categories);
    PimSetText(vevent, "LOCATION", item.Location);
    PimSetStamp(vevent);
    PimWriteKey(vevent, item.Key);
    PimWriteLastSync(vevent, item.LastSync);
}

}  // namespace kx
