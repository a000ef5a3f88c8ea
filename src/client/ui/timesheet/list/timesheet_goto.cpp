// The current item's actions and the window's general action update, the
// step to the current item's object, and the jumps to a date from the
// navigator's date field and the calendar picker.
#include <QAction>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "client/core/net/oms_request.h"
#include "client/ui/timesheet/dialogs/calendar_picker.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/templates/schedules/timesheet_template.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"

namespace kx {

namespace {

// Kinds of the child nodes under an item's definition. Whether such a child has a text decides
// which actions the item allows.
enum TGoToDefinitionKind : int { kGoToUpdText = 8, kGoToDel = 11, kGoToForm = 13 };

std::string ItemDefinitionText(const TTSPlanItem& item, int kind) {
    return TTimeSheetEditors::ChildText(static_cast<PVirtualNode>(item.Definition), kind);
}

}  // namespace

// Sets the enabled state of the item's actions from the selection, the rights and the item's
// definition. It has to run after each change of one of these, as nothing here watches them.
void TfrmTimeSheet::acGoToUpdate() {
    TSPBasePlanner* planner = CurrentPlanner();
    // In a planner, no selected item or several count as no item, which disables all the item's
    // actions. Without a planner, CurrentItem alone decides.
    TTSPlanItem* item = planner && planner->SelectedCount() != 1 ? nullptr : CurrentItem();
    const bool editable = planner ? planner->CanEdit() : plSource.CanModify();
    const TTimeSheetForm form = item ? ParseTimeSheetForm(ItemDefinitionText(*item, kGoToForm)) : TTimeSheetForm{};
    acReminder->setEnabled(item && !item->Reminder);
    // Deleting needs a StateFlag of 0 and a delete text in the definition. Editing below doesn't
    // look at StateFlag and is content with either a form or an update text.
    acDelete->setEnabled(item && editable && !item->Locked() && item->StateFlag == 0 &&
                         !ItemDefinitionText(*item, kGoToDel).empty());
    acEdit->setEnabled(item && editable && !item->Locked() &&
                       (form.UseForm || !ItemDefinitionText(*item, kGoToUpdText).empty()));
    acGoTo->setEnabled(item && form.UseForm);
    const int page = CurrentPage();
    tbGroupBy->setEnabled(plTimeLine->Resources().Count() > 0 &&
                          (page == tpDay || page == tpWeek || page == tpMonth || page == tpTimeLine));
    // The label is hidden only while the navigators are shown with the views page in front.
    lbTmplSel->setVisible(pcNavigators->currentWidget() != tsViews || !showNavigators_);
}

void TfrmTimeSheet::acGoToExecute() {
    // The action's state may be older than the selection, so it is worked out afresh and then
    // serves as the check for this call.
    acGoToUpdate();
    const TTSPlanItem* item = CurrentItem();
    if (!acGoTo->isEnabled() || !item) return;
    auto request = std::make_unique<TOMS_Request>("showObject");
    // An item with DbID 3 and ID 120 is asked for as "key=3,120".
    request->Params.push_back("key=" + std::to_string(item->Key.DbID) + "," + std::to_string(item->Key.ID));
    ExecuteRequest(request);
}

void TfrmTimeSheet::tbCalPickerClick() {
    QWidget* button = tlbViews->widgetForAction(tbCalPicker);
    // A step of 0 gives the date the picker starts from, and PickDate puts the chosen date into
    // the same variable. The picker opens at the lower left corner of the button.
    TDateTime date = StepRange(0, {});
    if (PickDate(button->mapToGlobal(QPoint(0, button->height())), date)) GoToDate(GetSelectedResourceName(), date);
}

// The menu pumGroupBy is made in CreateItemsList, so that must have run before this.
void TfrmTimeSheet::BindNavigation() {
    connect(acGoTo, &QAction::triggered, this, [this] { acGoToExecute(); });
    connect(tbCalPicker, &QAction::triggered, this, [this] { tbCalPickerClick(); });
    connect(tbZoomIn, &QAction::triggered, this, [this] { tbZoomInClick(); });
    connect(tbZoomOut, &QAction::triggered, this, [this] { tbZoomOutClick(); });
    connect(tbGroupBy, &QAction::triggered, this, [this] { tbGroupByClick(); });
    if (auto* button = qobject_cast<QToolButton*>(tlbCurrOpt->widgetForAction(tbGroupBy))) {
        button->setMenu(pumGroupBy);
        // A click on the button itself still triggers the action, while the arrow beside it opens
        // the menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // Enter in the date field jumps as its button does.
    if (auto* edit = dtpGoto->findChild<QLineEdit*>())
        connect(edit, &QLineEdit::returnPressed, this,
                [this] { GoToDate(GetSelectedResourceName(), TimeSheetDate(dtpGoto->date())); });
    // The visibility of lbTmplSel depends on the page in front, so a change of page updates it
    // too.
    connect(pcNavigators, &QTabWidget::currentChanged, this, [this] { acGoToUpdate(); });
    // Counts through the page numbers, so the planner pages must stay consecutive from tpDay to
    // tpTimeLine.
    for (int page = tpDay; page <= tpTimeLine; ++page) BindPlannerFeedback(PlannerOfPage(page));
}

}  // namespace kx
