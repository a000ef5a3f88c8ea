// The sheet page of the time sheet window: its rows built from the sheet
// date, its cells filled from the planner source, its status texts.
#include <QAction>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/ui/timesheet/data/timesheet_item_texts.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/text/colour_utils.h"
#include "common/ui/planners/sp_day_planner.h"

namespace kx {

void TfrmTimeSheet::BindSheet() {
    Sheet->HeaderWeekendColor = DarkenColor(clBtnFace, 5);
    Sheet->CanEdit = [this] { return acEdit->isEnabled(); };
    Sheet->ItemHint = [this](const TTSPlanItem& item) {
        QString hint = QString::fromStdString(item.Text());
        plTimeLineItemHint(&item, hint);
        return hint;
    };
    Sheet->OnSelectionChanged = [this] {
        const TTSPlanItem* item = Sheet->vstSheet->SelectedNodes().size() == 1 ? Sheet->FocusedSheetItem() : nullptr;
        UpdateStatus(usPanel3, item ? FormatItemTime(*item, false, 0, true) : std::string());
        // The item actions follow the focused cell, as they follow a planner's selection.
        acGoToUpdate();
    };
    Sheet->OnDragOver = [this](const TTSPlanItem& item, TDateTime delta, QPoint) {
        UpdateStatus(usPanel3, FormatItemTime(item, false, delta, true));
    };
    Sheet->OnItemsChanged = [this] { FillSheet(true); };
}

void TfrmTimeSheet::BuildSheetRows() {
    Sheet->BuildRows(Sheet->SheetDate != 0 ? Sheet->SheetDate : Clock(), Sheet->WantedPeriod());
    Sheet->SheetDate = Sheet->SheetStart();
}

void TfrmTimeSheet::FillSheet(bool force) {
    if (Sheet->SheetStart() == 0) return;
    if (!force && (!RequestQueue.Empty() || !Connection || ConnectionBusy(Connection->Socket.get()))) return;
    if (!plDay->Filtered()) {
        Sheet->Fill(plSource);
        return;
    }
    Sheet->Fill(plSource, [this](const TTSPlanItem& item) { return plDay->CanShowItem(&item); });
}

}  // namespace kx
