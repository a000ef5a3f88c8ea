#pragma once
// The property rows of a class row on the synchronisation settings page:
// row r of a kind shows the item field named by the kind's field-name table
// at the caption index and is bound to the class's mapped property of that
// field. Contacts list the name fields first (rows 0-3), then the fields of
// the contact table from CompanyName on (rows 4-16).
#include <string>

namespace kx {

class TClassDB;
class TPropertyDB;

// Setting kinds of the page: 0 contacts, 1 tasks, 2 appointments, 3 inbox, 4 sent mail.
int SettingRowCount(int settingKind);
// The index of the class's property (GetProperty) that row r is bound to; -1 outside.
int SettingRowPropertyIndex(int settingKind, int row);
TPropertyDB* SettingRowProperty(TClassDB& cls, int settingKind, int row);
// The row's caption from the field-name tables of the display texts.
std::string MappingFieldCaption(int settingKind, int row);
// Company contacts show rows 4-13; other contacts every row but 13.
bool ContactRowVisible(bool isCompany, int row);

}  // namespace kx
