#pragma once
// The rows of the data box window's contact lists and what their detail
// lists show: the 26 fields of a data box owner, side by side for the
// stored contact and the data box's one.
#include <memory>
#include <string>
#include <vector>

#include "plugins/mailvault/core/mailvault_records.h"
#include "plugins/mailvault/core/mailvault_settings.h"

namespace mailvault {

// A contact of the contact synchronisation.
struct TContactRow {
    std::string BoxID;
    int ResultCount = 0;
    TVXContact* Stored = nullptr;  // an item of the contact list
    std::unique_ptr<TVXContact> Box;
    bool Checked = false;
    bool Hidden = false;
};

// A sender of received messages unknown to the records system.
struct TNewContactRow {
    std::unique_ptr<TVXContact> Contact;  // to create or complete
    TVXContact* Box = nullptr;             // an item of the new-contacts list
    int Type = 0;                          // 0 nothing, 1 new contact, 2 an existing object
    std::string ClassName;
    TRecordKey ClassKey;
};

// A contact the user builds from a searched box.
struct TContactSearchRow {
    std::string BoxID;
    std::unique_ptr<TVXContact> Contact;
    std::unique_ptr<TVXContact> Box;
};

inline constexpr size_t kContactDetailRows = 26;
inline constexpr size_t kFirmNameRow = 7;

// A date and time as the lists show it; empty for 0.
std::string DateTimeText(double value);
// A detail row's value as the list shows it.
std::string FormatDetailValue(const TVXContact& contact, size_t row);
bool DetailValuesDiffer(const TVXContact& a, const TVXContact& b, size_t row);
// Sets the value through its setter, so that the change is saved.
void CopyDetailValue(const TVXContact& from, TVXContact& to, size_t row);
// The rows shown: all 26 unless the contact's class is configured; then
// the rows its class maps, plus the firm name when one of them has it.
std::vector<size_t> DetailRows(const TKX_SettingMailvault& settings, const TVXContact* contact,
                               const TVXContact* box);
// Every owner field from one contact into the other.
void CopyContactData(const TVXContact& from, TVXContact& to);
// The class of an automatic new contact: the last contact class whose
// company flag fits the box type (below 5 persons, 5 to 11 legal persons).
TRecordKey AutoContactClass(const TKX_SettingMailvault& settings, TVXDbType type);

// The columns of a contact search row: name and address.
std::string ContactSearchName(const TVXContact& contact);
std::string ContactSearchAddress(const TVXContact& contact);
// A new contact row's first column: last and first name, or the firm.
std::string NewContactName(const TVXContact& box);

}  // namespace mailvault
