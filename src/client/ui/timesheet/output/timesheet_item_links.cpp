// What the selected items hand on: their objects to the Outlook
// synchronisation, and the current item to a new reminder.
#include <QAction>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/outlook/outlook_setting.h"
#include "client/core/records/client_records.h"
#include "client/core/session/open_databases.h"
#include "client/ui/import/outlook_sync.h"
#include "client/ui/reminders/object_reminder.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/text/date_time.h"
#include "common/ui/planners/sp_base_planner.h"

namespace kx {

namespace {

// The items of the planner's selection.
std::vector<TTSPlanItem*> PlannerSelectedItems(const TSPBasePlanner& planner) {
    std::vector<TTSPlanItem*> items;
    for (int i = 0; i < planner.SelectedCount(); ++i)
        if (auto* item = dynamic_cast<TTSPlanItem*>(planner.SelectedItems(i))) items.push_back(item);
    return items;
}

constexpr int kReminderStateIcon = 1;

}  // namespace

// The items the Outlook action works on: the planner's selection, or in the
// sheet the focused column's items of the selected rows.
std::vector<TTSPlanItem*> TfrmTimeSheet::OutlookItems() const {
    if (CurrentPage() == tpSheet) return Sheet->GetSheetSelectedItems();
    const TSPBasePlanner* planner = CurrentPlanner();
    return planner ? PlannerSelectedItems(*planner) : std::vector<TTSPlanItem*>();
}

void TfrmTimeSheet::pumPlannerPopup() {
    acPrint->setVisible(CurrentPage() == tpSheet);
    acOutlookSync->setVisible(false);
    if (!OutlookAvailable || !OpenDatabase || !OpenDatabase->OutlookSetting) return;
    const TOutlSyncSetting& setting = *OpenDatabase->OutlookSetting;
    for (const TTSPlanItem* item : OutlookItems())
        if (setting.HasSyncClass({item->ClassSolId, item->ClassId})) {
            acOutlookSync->setVisible(true);
            return;
        }
}

void TfrmTimeSheet::acOutlookSyncExecute() {
    std::vector<TRPL_KEY> objects, classes;
    for (const TTSPlanItem* item : OutlookItems()) {
        objects.push_back(item->Key);
        classes.push_back({item->ClassSolId, item->ClassId});
    }
    if (objects.empty()) return;
    if (ShowOutlookSync(Connection, objects, classes, QRect()) && CanRefresh()) Refresh();
}

// The reminder opens the item's object only where its form definition lets
// the user go to it (acGoTo).
void TfrmTimeSheet::acReminderExecute() {
    TTSPlanItem* item = CurrentItem();
    if (!item || !Connection || ConnectionBusy(Connection->Socket.get())) return;
    const TRPL_KEY key = acGoTo->isEnabled() ? item->Key : TRPL_KEY{};
    const TDateTime start = item->StartTime();
    const TDateTime day = TDateTime(DatePart(start));
    const bool created = OnNewReminder ? OnNewReminder(Connection, key, day, start, item->Text())
                                       : NewReminder(Connection, key, day, start, item->Text(), this);
    if (!created) return;
    item->Reminder = 1;
    item->Icons().AddState(kReminderStateIcon);
    acReminder->setEnabled(false);
}

}  // namespace kx
