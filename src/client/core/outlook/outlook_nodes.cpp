#include "client/core/outlook/outlook_nodes.h"

#include <stdexcept>

#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"

namespace kx {

namespace {

// The caption of a node: a language text picked by the node's number.
std::string PickText(const std::initializer_list<const char*>& names, int index, std::string_view def = {}) {
    if (index < 0 || index >= static_cast<int>(names.size())) return {};
    return LangConst(*(names.begin() + index), def);
}

void CheckColumn(int column) {
    if (column != 0 && column != 1) throw std::out_of_range("the period has only the columns 0 and 1");
}

}  // namespace

std::string TSettingGroup::Caption() const {
    return PickText({"OTL_SETTING_CONTACTS", "OTL_SETTING_TASKS", "OTL_SETTING_APPOINTMENTS", "OTL_SETTING_INBOX",
                     "OTL_SETTING_SENTMAIL"},
                    Kind);
}

std::string TSettingTypes::Caption() const {
    return PickText({"OTL_SETTING_MAPPING_CONTACTS", "OTL_SETTING_MAPPING_TASKS", "OTL_SETTING_MAPPING_APPOINTMENTS",
                     "OTL_SETTING_MAPPING_INBOX", "OTL_SETTING_MAPPING_SENTMAIL"},
                    Kind);
}

std::string SettingLocationCaption(const TSettingLocation& location) {
    return PickText({"OTL_SETTING_LOCATION_CONTACTS", "OTL_SETTING_LOCATION_TASKS", "OTL_SETTING_LOCATION_APPOINTMENTS",
                     "OTL_SETTING_LOCATION_INBOX", "OTL_SETTING_LOCATION_SENTMAIL"},
                    location.Kind);
}

std::string RangeLocationCaption(const TRangeLocation& location) {
    return PickText({"OTL_RANGE_LOCATION_IN_CONTACTS", "OTL_RANGE_LOCATION_OUT_CONTACTS", "OTL_RANGE_LOCATION_IN_TASKS",
                     "OTL_RANGE_LOCATION_OUT_TASKS", "OTL_RANGE_LOCATION_IN_APPOINTMENTS",
                     "OTL_RANGE_LOCATION_OUT_APPOINTMENTS", "OTL_RANGE_LOCATION_INBOX", "OTL_RANGE_LOCATION_SENTMAIL"},
                    location.Kind);
}

std::string TSettingOutlookFolders::Caption() const {
    return PickText({"OTL_SETTING_OUTLOOKFOLDERS_INBOX", "OTL_SETTING_OUTLOOKFOLDERS_SENTMAIL"}, Kind);
}

TSettingOutlookFolder::TSettingOutlookFolder(const std::string& line) {
    const size_t eq = line.find('=');
    EntryID = line.substr(0, eq);
    if (eq != std::string::npos) Caption = line.substr(eq + 1);
}

bool& TSettingBoolean::Value() const { return Kind == 0 ? setting_.DeleteTasks : setting_.DeleteAppointments; }

std::string TSettingBoolean::Caption() const {
    return PickText({"OTL_SETTING_BOOLEAN_TASK", "OTL_SETTING_BOOLEAN_APPOINTMENT"}, Kind);
}

std::string TSettingBoolean::GetValueText() const { return LangConst(Value() ? "STR_YES" : "STR_NO"); }

void TSettingBoolean::SetValueText(const std::string& text) { Value() = text == LangConst("STR_YES"); }

bool& TRangeBoolean::Value() const {
    bool* fields[] = {&range_.SyncContacts,     &range_.ContactsOutlook, &range_.SyncTasks, &range_.TasksOutlook,
                      &range_.SyncAppointments, &range_.AppsOutlook,     &range_.SyncInbox, &range_.SyncSentMail};
    if (Kind < 0 || Kind > 7) throw std::out_of_range("no such range value");
    return *fields[Kind];
}

std::string TRangeBoolean::Caption() const {
    return PickText({"OTL_RANGE_BOOLEAN_SYNCCONTACT", "OTL_RANGE_BOOLEAN_OUTLOOKCONTACT", "OTL_RANGE_BOOLEAN_SYNCTASK",
                     "OTL_RANGE_BOOLEAN_OUTLOOKTASK", "OTL_RANGE_BOOLEAN_SYNCAPPOINTMENT",
                     "OTL_RANGE_BOOLEAN_OUTLOOKAPPOINTMENT", "OTL_RANGE_BOOLEAN_SYNCINBOX",
                     "OTL_RANGE_BOOLEAN_SYNCSENTMAIL"},
                    Kind);
}

std::string TRangeDateTime::Caption() const {
    return PickText({"OTL_RANGE_DATETIME_TASK", "OTL_RANGE_DATETIME_APPOINTMENT"}, Kind, "Z obdobi");
}

bool TRangeDateTime::GetEnabled() const { return Kind == 0 ? range_.TasksRange : range_.AppsRange; }

void TRangeDateTime::SetEnabled(bool value) { (Kind == 0 ? range_.TasksRange : range_.AppsRange) = value; }

TDateTime& TRangeDateTime::Date(int column) const {
    CheckColumn(column);
    if (Kind == 0) return column == 0 ? range_.TasksFrom : range_.TasksTo;
    return column == 0 ? range_.AppsFrom : range_.AppsTo;
}

TDateTime TRangeDateTime::GetDate(int column) const { return Date(column); }

std::string TRangeDateTime::GetDateText(int column) const {
    const TDateTime value = Date(column);
    return value == 0 ? std::string() : FormatDateTime("dd.mm.yyyy", value, InvariantSettings());
}

void TRangeDateTime::SetDateText(int column, const std::string& text) {
    TDateTime& target = Date(column);
    TDateTime value = 0;
    if (!TryStrToDateTime(text, value, *RegionalSettings()))
        throw EConvertError("'" + text + "' is not a valid date and time");
    target = value;
}

}  // namespace kx
