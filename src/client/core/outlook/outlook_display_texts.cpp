#include "client/core/outlook/outlook_display_texts.h"

namespace kx {

std::vector<std::string> OutlookBusyStatusNames;
std::vector<std::string> OutlookImportanceNames;
std::vector<std::string> OutlookTaskStatusNames;
std::vector<std::string> OutlookGenderNames;
std::vector<std::string> OutlookContactFieldNames;
std::vector<std::string> OutlookContactNameFieldNames;
std::vector<std::string> OutlookTaskFieldNames;
std::vector<std::string> OutlookAppointmentFieldNames;
std::vector<std::string> OutlookMailFieldNames;
std::vector<std::string> SyncActionNames;

namespace {

// count texts of prefix + 0 .. count-1, then the last synchronisation's
// text when the table ends with it.
void FillDisplayTable(std::vector<std::string>& table, const std::string& prefix, int count, bool lastSync,
                      const std::function<std::string(const std::string&)>& text) {
    table.clear();
    for (int i = 0; i < count; ++i) table.push_back(text(prefix + std::to_string(i)));
    if (lastSync) table.push_back(text("OTL_LAST_SYNC"));
}

}  // namespace

void FillOutlookDisplayTexts(const std::function<std::string(const std::string&)>& text) {
    FillDisplayTable(OutlookBusyStatusNames, "OTL_BUSYSTATUS_", 4, false, text);
    FillDisplayTable(OutlookImportanceNames, "OTL_IMPORTANCE_", 3, false, text);
    FillDisplayTable(OutlookTaskStatusNames, "OTL_TASKSTATUS_", 5, false, text);
    FillDisplayTable(OutlookGenderNames, "OTL_GENDER_", 3, false, text);
    FillDisplayTable(OutlookContactFieldNames, "OTL_CONTACTPROP_", 14, true, text);
    FillDisplayTable(OutlookContactNameFieldNames, "OTL_CONTACTNAMEPROP_", 4, false, text);
    FillDisplayTable(OutlookTaskFieldNames, "OTL_TASKPROP_", 9, true, text);
    FillDisplayTable(OutlookAppointmentFieldNames, "OTL_APPPROP_", 8, true, text);
    FillDisplayTable(OutlookMailFieldNames, "OTL_MAILPROP_", 9, false, text);
    FillDisplayTable(SyncActionNames, "STR_OSYNCA_", 8, false, text);
}

}  // namespace kx
