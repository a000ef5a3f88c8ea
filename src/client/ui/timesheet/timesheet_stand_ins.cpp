// Handlers that the item commands, the items list, the sheet and printing
// fill in; until then they do the least the window needs of them.
#include <QTimer>

#include "client/ui/timesheet/timesheet_window.h"

namespace kx {

void TfrmTimeSheet::FillItemsList(bool) {}

void TfrmTimeSheet::ApplyItemsFilter() {}

void TfrmTimeSheet::BuildNewItemMenus() {}

void TfrmTimeSheet::SelectItemByKey(const TRPL_KEY&, TDateTime, TDateTime) {}

void TfrmTimeSheet::AssignImages() {}

void TfrmTimeSheet::ViewChanged() {}

void TfrmTimeSheet::plTimeLineBeforeItemInsert(const std::string&, TDateTime&, TDateTime&, bool&) {}

bool TfrmTimeSheet::OnCanShowItem(const TSPPlanItem*) const { return true; }

void TfrmTimeSheet::RemoveItemRow(TTSPlanItem*) {}

// The message waits for the event or answer being handled to end.
void TfrmTimeSheet::PostMessageText(int kind, const std::string& text, const std::string& detail) {
    pendingMessage_ = {kind, text, detail};
    TimerMsg->start();
}

}  // namespace kx
