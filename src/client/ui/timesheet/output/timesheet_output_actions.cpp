// The window's printing, report, Outlook and reminder actions, the planner
// and parameter menus, and their texts.
#include <QAbstractScrollArea>
#include <QAction>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>

#include "client/ui/lang_text.h"
#include "client/ui/templates/template_tree_frame.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/ui/named_action.h"
#include "common/ui/planners/sp_base_planner.h"

namespace kx {

namespace {

QAction* TimeSheetAction(QWidget* window, const char* name) {
    return AddNamedAction(window, name);
}

// Without a hint the caption also becomes the tool tip, replacing one left from an earlier call.
void TimeSheetActionText(QAction* action, const QString& caption, const QString& hint = {}) {
    action->setText(caption);
    action->setToolTip(hint.isEmpty() ? caption : hint);
}

}  // namespace

// Only acPrint2, acPrintItems, acClearParam and the two menus are created here. The other actions,
// the timers, the template tree, the sheet and the planners must exist before the call. It is
// meant to run once per window, because a second run would connect the handlers again and each
// click would act twice.
void TfrmTimeSheet::CreateOutputActions() {
    acPrint2 = TimeSheetAction(this, "acPrint2");
    acPrintItems = TimeSheetAction(this, "acPrintItems");
    acClearParam = TimeSheetAction(this, "acClearParam");
    pumPlanner = new QMenu(this);
    pumPlanner->setObjectName("pumPlanner");
    pumParams = new QMenu(this);
    pumParams->setObjectName("pumParams");
    connect(acPrint2, &QAction::triggered, this, [this] { acPrint2Execute(); });
    connect(tbPrint2, &QAction::triggered, this, [this] { acPrint2Execute(); });
    connect(acPrintItems, &QAction::triggered, this, [this] { acPrintItemsExecute(); });
    connect(acPrint, &QAction::triggered, this, [this] { acPrintExecute(); });
    connect(acOutlookSync, &QAction::triggered, this, [this] { acOutlookSyncExecute(); });
    connect(acReminder, &QAction::triggered, this, [this] { acReminderExecute(); });
    connect(acClearParam, &QAction::triggered, this, [this] { acClearParamExecute(); });
    connect(TimerMsg, &QTimer::timeout, this, [this] { TimerMsgTimer(); });
    // This runs after every finished upload, but CloseAfterSave does nothing unless FormCloseQuery
    // has set its flag, so an ordinary save leaves the window open.
    TemplateTree->OnUploadFinished = [this](TfrmTemplTree&) { CloseAfterSave(); };
    // The items list's tool bar prints the list, first, where the narrow navigator shows it.
    tlbItems->insertAction(tlbItems->actions().value(0), acPrintItems);
    // The menu shares these action objects with the rest of the window, so enabling or hiding one
    // shows here as well.
    for (QAction* a : {acEdit, acDelete, acGoTo}) pumPlanner->addAction(a);
    pumPlanner->addSeparator();
    for (QAction* a : {acReminder, acOutlookSync}) pumPlanner->addAction(a);
    pumPlanner->addSeparator();
    for (QAction* a : {acPrint, acPrint2, acRefresh}) pumPlanner->addAction(a);
    // Hidden until pumPlannerPopup finds a selected item whose class is set up for
    // synchronisation.
    acOutlookSync->setVisible(false);
    // aboutToShow comes before the menu is drawn, so visibility and enabling match the selection
    // at that moment.
    connect(pumPlanner, &QMenu::aboutToShow, this, [this] {
        pumPlannerPopup();
        acPrint2Update();
    });
    // The planners' and the sheet's menu.
    std::vector<QWidget*> views{Sheet->vstSheet};
    // Counts on the page numbers from tpDay to tpTimeLine being consecutive and each having a
    // planner.
    for (int page = tpDay; page <= tpTimeLine; ++page) {
        TSPBasePlanner* planner = PlannerOfPage(page);
        planner->setAccessibleName(planner->objectName());  // where a person right-clicks for the menu
        views.push_back(planner);
    }
    for (QWidget* view : views) {
        // With this policy Qt emits customContextMenuRequested instead of calling the widget's own
        // context menu handler.
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](QPoint at) {
                    // A tree tells the point in its viewport.
                    const auto* tree = qobject_cast<QAbstractScrollArea*>(view);
                    // popup needs screen coordinates and returns at once, without waiting for a
                    // choice.
                    pumPlanner->popup((tree ? tree->viewport() : view)->mapToGlobal(at));
                });
    }
    // Printing follows the loading: on while a planner shows finished data.
    const auto update = [this] {
        // Has to come first, since the tool bar button copies the enabled state that this call
        // sets.
        acPrint2Update();
        tbPrint2->setEnabled(acPrint2->isEnabled());
        acPrintItemsUpdate();
    };
    // The same update runs on each timer tick and on each page change, so switching views does not
    // wait for the next tick.
    connect(TimerWait, &QTimer::timeout, this, update);
    connect(nbViews, &QStackedWidget::currentChanged, this, update);
    BindParamsArea();
    BindDataItemImages();
    TranslateOutputTexts();
}

// Sets texts only and creates nothing, so it can be called again. It needs the actions to exist,
// which is why CreateOutputActions calls it last.
void TfrmTimeSheet::TranslateOutputTexts() {
    TimeSheetActionText(acPrint2, LangText("TS_PRINTPLANNER", "Tisk"));
    // tbPrint2 takes its texts from acPrint2, so acPrint2 must be translated before it.
    tbPrint2->setText(acPrint2->text());
    tbPrint2->setToolTip(acPrint2->toolTip());
    TimeSheetActionText(acPrintItems, LangText("TS_PRINTITEMS", "Tisk"), LangText("TS_PRINTITEMSHINT", "Tisk seznamu položek"));
    TimeSheetActionText(acPrint, LangText("TS_PRINTSHEET", "Tisk přehledu"));
    TimeSheetActionText(acReminder, LangText("AC_REMINDER", "Připomínka"), LangText("AC_REMINDERHINT", "Nová připomínka"));
    TimeSheetActionText(acOutlookSync, LangText("AC_OUTLOOKSYNC", "Synchronizovat s Outlookem"));
    TimeSheetActionText(acClearParam, LangText("TS_CLEARPARAM", "Vymazat hodnotu"));
}

}  // namespace kx
