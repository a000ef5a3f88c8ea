// The sheet's share of the items list and the status bar: the period it
// covers, an item shown in its cells, the range of its selected rows and
// its zoom by period.
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "client/ui/timesheet/timesheet_window.h"

namespace kx {

void TfrmTimeSheet::SheetViewRange(TDateTime& start, TDateTime& end) const {
    start = Sheet->SheetStart();
    end = Sheet->SheetEnd();
}

void TfrmTimeSheet::ShowItemInSheet(TTSPlanItem* item) { Sheet->ShowItem(item); }

bool TfrmTimeSheet::SheetSelectionRange(TDateTime& start, TDateTime& end) const {
    return Sheet->SheetFocusedRange(start, end);
}

// In: a year to months, months to weeks; out the other way.
void TfrmTimeSheet::ZoomSheet(bool in) {
    const int period = Sheet->WantedPeriod();
    const int next = in ? (period == spYear ? spMonth : period == spMonth ? spWeek : period)
                        : (period == spWeek ? spMonth : period == spMonth ? spYear : period);
    if (next == period) return;
    Sheet->SetPeriod(next);
    BuildSheetRows();
    FillSheet(true);
}

}  // namespace kx
