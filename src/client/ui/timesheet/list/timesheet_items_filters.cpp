// The text and group filters of the items list: their buttons and the
// dialog that asks for a text, the list's menu, the planners' item filter,
// and the list's place (its navigator page or docked under the planner).
#include <QAction>
#include <QLayout>
#include <QList>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>

#include "client/ui/connections/search_text_tree.h"
#include "client/ui/timesheet/list/timesheet_list_rules.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"

namespace kx {

namespace {

// The planner's kinds of items: timed, all-day, private.
bool PlannerKindShows(uint8_t filter, const TSPPlanItem& item) {
    const bool kind = ((filter & flNormal) && !item.AllDay()) || ((filter & flAllDay) && item.AllDay());
    return kind && (!item.Private() || (filter & flPrivate));
}

}  // namespace

bool TfrmTimeSheet::OnCanShowItem(const TSPBasePlanner& planner, const TSPPlanItem* item) const {
    if (!item) return false;
    if (planner.Filtered()) {
        if (!PlannerKindShows(planner.Filter(), *item)) return false;
        const auto* sheetItem = dynamic_cast<const TTSPlanItem*>(item);
        if (!plannerTextFilter_.empty() && !(sheetItem && ItemTextMatches(*sheetItem, plannerTextFilter_)))
            return false;
        if (!plannerGroupFilter_.empty() && !ItemGroupMatches(*item, plannerGroupFilter_)) return false;
    }
    const TSPPlannerResources& resources = planner.Resources();
    if (resources.Count() == 0) return true;
    for (int i = 0; i < resources.Count(); ++i)
        if (resources.Items(i).Name() == item->Resource()) return true;
    return false;
}

// A button gone down asks for its text (an empty one puts it up again);
// gone up, the filters are applied without it. A cancelled question keeps
// the button down with the text it had, and that is what filters.
void TfrmTimeSheet::AskItemsFilter(QAction* button, std::string& filter, bool down) {
    if (down) {
        std::string value = filter;
        if (AskFilterText(button->toolTip().toStdString(), value)) {
            filter = value;
            if (filter.empty()) button->setChecked(false);
        }
    }
    ApplyItemsFilter();
}

void TfrmTimeSheet::tbItemsFilterClick(bool down) { AskItemsFilter(tbItemsFilter, ItemsTextFilter, down); }

void TfrmTimeSheet::tbItemsGroupFilterClick(bool down) {
    AskItemsFilter(tbItemsGroupFilter, ItemsGroupFilter, down);
}

void TfrmTimeSheet::pumItemsPopup() {
    miFilterItem->setEnabled(!vstItems->SelectedNodes().empty());
    miFilterGroup->setEnabled(miFilterItem->isEnabled() && plTimeLine->Resources().Count() > 0);
    miClearFilter->setEnabled(tbItemsFilter->isChecked() || tbItemsGroupFilter->isChecked());
    pumPlannerPopup();
}

void TfrmTimeSheet::miFilterItemClick() {
    const TTSPlanItem* item = ItemOfRow(vstItems->FocusedNode());
    if (!item) return;
    ItemsTextFilter = item->Text();
    tbItemsFilter->setChecked(true);
    ApplyItemsFilter();
}

void TfrmTimeSheet::miFilterGroupClick() {
    const TTSPlanItem* item = ItemOfRow(vstItems->FocusedNode());
    if (!item) return;
    ItemsGroupFilter = item->Resource();
    tbItemsGroupFilter->setChecked(true);
    ApplyItemsFilter();
}

void TfrmTimeSheet::miClearFilterClick() {
    tbItemsFilter->setChecked(false);
    tbItemsGroupFilter->setChecked(false);
    ApplyItemsFilter();
}

void TfrmTimeSheet::miItemsAtBottomClick() {
    SetItemsAtBottom(!itemsAtBottom_);
    if (!itemsAtBottom_ && showNavigators_) pcNavigators->setCurrentWidget(tsItems);
}

void TfrmTimeSheet::SetItemsAtBottom(bool value) {
    itemsAtBottom_ = value;
    miItemsAtBottom->setChecked(value);
    PlaceItemsList();
}

// The list is shown wherever it is while the parameter page is (with a
// template open); at the bottom it keeps the height it had there last.
void TfrmTimeSheet::PlaceItemsList() {
    const bool open = pcNavigators->isTabVisible(pcNavigators->indexOf(tsParameters));
    const bool atBottom = pItems->parentWidget() == seItems;
    if (itemsAtBottom_) {
        pcNavigators->setTabVisible(pcNavigators->indexOf(tsItems), false);
        if (!atBottom) {
            const int height = pItems->property("Tag").toInt() > 0 ? pItems->property("Tag").toInt() : 160;
            seItems->addWidget(pItems);
            seItems->setSizes({std::max(1, seItems->height() - height), height});
        }
    } else {
        if (atBottom) {
            pItems->setProperty("Tag", pItems->height());
            tsItems->layout()->addWidget(pItems);
        }
        pcNavigators->setTabVisible(pcNavigators->indexOf(tsItems), open);
    }
    pItems->setVisible(open || !itemsAtBottom_);
    KeepTabsWhole();
}

}  // namespace kx
