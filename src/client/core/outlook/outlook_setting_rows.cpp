#include "client/core/outlook/outlook_setting_rows.h"

#include <array>
#include <vector>

#include "client/core/outlook/outlook_display_texts.h"
#include "client/core/outlook/outlook_mapping.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

// Per kind and row: the index into the class's field keys, and the caption
// index into the kind's field-name table (contacts: name fields below 4).
struct TSettingRowField {
    int Property;
    int Caption;
};

const std::vector<TSettingRowField>& SettingRowFields(int settingKind) {
    // Contacts: Title, FirstName, LastName, Suffix, then CompanyName,
    // Email1Address, the three numbers, the three address fields,
    // Categories, OrganizationalIDNumber, GovernmentIDNumber, Gender, Birthday.
    static const std::vector<TSettingRowField> contacts = {
        {1, 0}, {2, 1}, {3, 2}, {4, 3}, {0, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 5},
        {9, 6}, {10, 7}, {11, 8}, {16, 9}, {12, 10}, {15, 11}, {14, 12}, {13, 13}};
    // Tasks: Subject, Body, StartDate, DueDate, DateComplete, Importance,
    // Status, PercentComplete, Categories.
    static const std::vector<TSettingRowField> tasks = {{7, 0}, {8, 1}, {0, 2}, {1, 3}, {2, 4},
                                                        {3, 5}, {4, 6}, {5, 7}, {6, 8}};
    // Appointments: Subject, Body, Start, End, Location, Importance,
    // BusyStatus, Categories.
    static const std::vector<TSettingRowField> appointments = {{0, 0}, {7, 1}, {1, 2}, {2, 3},
                                                               {6, 4}, {4, 5}, {3, 6}, {5, 7}};
    // Mails: Subject, ReceivedTime, SentOn, Body, Importance, Categories,
    // UnRead (the read line) and the message file, which has a caption of its own.
    static const std::vector<TSettingRowField> mails = {{0, 0}, {1, 1}, {2, 2}, {7, 5},
                                                        {4, 6}, {5, 7}, {3, 8}, {6, -1}};
    static const std::vector<TSettingRowField> none;
    switch (settingKind) {
        case 0: return contacts;
        case 1: return tasks;
        case 2: return appointments;
        case 3:
        case 4: return mails;
        default: return none;
    }
}

std::string SettingRowTableText(const std::vector<std::string>& table, int index) {
    return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<size_t>(index)] : std::string();
}

}  // namespace

int SettingRowCount(int settingKind) { return static_cast<int>(SettingRowFields(settingKind).size()); }

int SettingRowPropertyIndex(int settingKind, int row) {
    const auto& fields = SettingRowFields(settingKind);
    return row >= 0 && row < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(row)].Property : -1;
}

TPropertyDB* SettingRowProperty(TClassDB& cls, int settingKind, int row) {
    const int index = SettingRowPropertyIndex(settingKind, row);
    return index < 0 ? nullptr : cls.GetProperty(index);
}

std::string MappingFieldCaption(int settingKind, int row) {
    const auto& fields = SettingRowFields(settingKind);
    if (row < 0 || row >= static_cast<int>(fields.size())) return {};
    const int caption = fields[static_cast<size_t>(row)].Caption;
    switch (settingKind) {
        case 0: return row < 4 ? SettingRowTableText(OutlookContactNameFieldNames, caption)
                               : SettingRowTableText(OutlookContactFieldNames, caption);
        case 1: return SettingRowTableText(OutlookTaskFieldNames, caption);
        case 2: return SettingRowTableText(OutlookAppointmentFieldNames, caption);
        default: return caption < 0 ? LangConst("OTL_MAILPROP_MESSAGE") : SettingRowTableText(OutlookMailFieldNames, caption);
    }
}

bool ContactRowVisible(bool isCompany, int row) {
    if (isCompany) return row >= 4 && row <= 13;
    return row != 13;
}

}  // namespace kx
