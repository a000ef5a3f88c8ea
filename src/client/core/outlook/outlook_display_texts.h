#pragma once
// The texts the synchronisation wizard's lists show for item values, field
// names and proposed actions. The wizard fills them from the language files
// when it is created; until then they are empty.
#include <functional>
#include <string>
#include <vector>

namespace kx {

extern std::vector<std::string> OutlookBusyStatusNames;        // [0..3]
extern std::vector<std::string> OutlookImportanceNames;        // [0..2]
extern std::vector<std::string> OutlookTaskStatusNames;        // [0..4]
extern std::vector<std::string> OutlookGenderNames;            // [0..2]
extern std::vector<std::string> OutlookContactFieldNames;      // [0..14], 14 the last synchronisation
extern std::vector<std::string> OutlookContactNameFieldNames;  // [0..3]
extern std::vector<std::string> OutlookTaskFieldNames;         // [0..9], 9 the last synchronisation
extern std::vector<std::string> OutlookAppointmentFieldNames;  // [0..8], 8 the last synchronisation
extern std::vector<std::string> OutlookMailFieldNames;         // [0..8]
extern std::vector<std::string> SyncActionNames;               // [0..7], by action code

// Fills every table; text gives the language text of an id.
void FillOutlookDisplayTexts(const std::function<std::string(const std::string&)>& text);

}  // namespace kx
