#include "client/core/outlook/outlook_detail_lines.h"

#include "client/core/options/kartex_conf.h"
#include "client/core/outlook/outlook_display_texts.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

bool NoDate(TDateTime value) { return value == 0 || value >= kOutlookNoDate; }

std::string FormatSyncDate(TDateTime value, const std::string& timePart) {
    if (NoDate(value)) return {};
    const auto settings = RegionalSettings();
    const std::string& own = KartexConf().DateFormat;
    const std::string date = own.empty() ? settings->shortDateFormat : own;
    return FormatDateTime(timePart.empty() ? date : date + " " + timePart, value, *settings);
}

std::string Named(const std::vector<std::string>& names, int index) {
    return index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)] : std::string();
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// A name, " <", the addresses, ">"; the addresses alone without a name.
std::string NamedAddress(const std::string& name, const std::string& address) {
    return name.empty() ? address : name + " <" + address + ">";
}

std::vector<TSyncDetailLine> Labelled(const std::vector<std::string>& labels, std::vector<std::string> values) {
    std::vector<TSyncDetailLine> lines;
    for (size_t i = 0; i < values.size(); ++i) lines.push_back({Named(labels, static_cast<int>(i)), std::move(values[i])});
    return lines;
}

std::vector<TSyncDetailLine> ContactLines(const TContactItem& c, bool isCompany) {
    auto lines = Labelled(OutlookContactFieldNames,
                          {TrimWhiteSpace(c.Title + " " + c.FirstName + " " + c.LastName + " " + c.Suffix),
                           c.CompanyName, c.Email1Address, c.BusinessTelephoneNumber, c.BusinessFaxNumber,
                           c.MobileTelephoneNumber, c.MailingAddressStreet, c.MailingAddressCity,
                           c.MailingAddressPostalCode, c.Categories, c.OrganizationalIDNumber, c.GovernmentIDNumber,
                           Named(OutlookGenderNames, c.Gender), SyncDateText(c.Birthday), SyncLastSyncText(c.LastSync)});
    for (size_t hidden : isCompany ? std::vector<size_t>{0, 11, 12, 13} : std::vector<size_t>{10})
        lines[hidden].Visible = false;
    return lines;
}

std::vector<TSyncDetailLine> TaskLines(const TTaskItem& t) {
    return Labelled(OutlookTaskFieldNames,
                    {t.Subject, OneLine(t.Body), SyncDateTimeText(t.StartDate), SyncDateTimeText(t.DueDate),
                     SyncDateTimeText(t.DateCompleted), Named(OutlookImportanceNames, t.Importance),
                     Named(OutlookTaskStatusNames, t.Status), std::to_string(t.PercentComplete) + "%", t.Categories,
                     SyncLastSyncText(t.LastSync)});
}

std::vector<TSyncDetailLine> AppointmentLines(const TAppointmentItem& a) {
    return Labelled(OutlookAppointmentFieldNames,
                    {a.Subject, OneLine(a.Body), SyncDateTimeText(a.Start), SyncDateTimeText(a.End), a.Location,
                     Named(OutlookImportanceNames, a.Importance), Named(OutlookBusyStatusNames, a.BusyStatus),
                     a.Categories, SyncLastSyncText(a.LastSync)});
}

std::vector<TSyncDetailLine> MailLines(const TMailItem& m) {
    return Labelled(OutlookMailFieldNames,
                    {m.Subject, SyncDateTimeText(m.ReceivedTime), SyncDateTimeText(m.SentOn),
                     NamedAddress(m.SenderName, m.SenderAddress), NamedAddress(m.RecipientNames, m.RecipientAddresses),
                     OneLine(m.Body), Named(OutlookImportanceNames, m.Importance), m.Categories,
                     m.UnRead ? LangConst("STR_NO") : LangConst("STR_YES")});
}

}  // namespace

std::string SyncDateText(TDateTime value) { return FormatSyncDate(value, {}); }
std::string SyncDateTimeText(TDateTime value) { return FormatSyncDate(value, KartexConf().TimeFormat); }
std::string SyncLastSyncText(TDateTime value) { return FormatSyncDate(value, "hh:nn:ss"); }

bool SyncRowHasDetail(const TSyncRow& row, bool outlookSide) {
    if (outlookSide) return row.OutlookIndex >= 1;
    return !std::holds_alternative<TMailItem>(row.Item) && !IsEmptyItemKey(SyncItemKey(row.Item));
}

std::vector<TSyncDetailLine> SyncDetailLines(const TSyncRow& row, bool isCompany) {
    if (const auto* c = std::get_if<TContactItem>(&row.Item)) return ContactLines(*c, isCompany);
    if (const auto* t = std::get_if<TTaskItem>(&row.Item)) return TaskLines(*t);
    if (const auto* a = std::get_if<TAppointmentItem>(&row.Item)) return AppointmentLines(*a);
    if (const auto* m = std::get_if<TMailItem>(&row.Item)) return MailLines(*m);
    return {};
}

}  // namespace kx
