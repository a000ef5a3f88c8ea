// Deleting and editing the current item, and what a double click and the
// add button do; the window's handlers are bound here.
#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/timesheet/data/timesheet_item_texts.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/items/timesheet_item_queue.h"
#include "client/ui/timesheet/items/timesheet_item_request.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/language/language_manager.h"
#include "common/templates/schedules/timesheet_template.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/planners/sp_base_planner.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"

namespace kx {

namespace {

// Numbers of the child entries under an item's definition node, as ChildText looks them up: the
// statement that deletes the item and the description of its form.
constexpr int kItemDel = 11, kItemForm = 13;

// A double click on a planner, after the planner has taken it.
class TItemDblClickFilter : public QObject {
public:
    // The handler is posted, not called, so it runs from the event loop once the planner has dealt
    // with the double click, and CurrentItem then reads the selection that the click left. The
    // filter itself is the context of the posted call, so a call still waiting when the filter is
    // destroyed is dropped.
    TItemDblClickFilter(QObject* parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) QMetaObject::invokeMethod(this, handler_, Qt::QueuedConnection);
        // The base class returns false here, so the event still reaches the planner; returning
        // true would swallow the double click.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

std::string ItemDefinition(const TTSPlanItem& item, int kind) {
    return TTimeSheetEditors::ChildText(static_cast<PVirtualNode>(item.Definition), kind);
}

// The shown text serves only when both the name and the class name are empty. Trimming removes the
// blank that one empty part leaves: class name "" and name "Plan" give "Plan", not " Plan".
std::string ItemFormCaption(const TTSPlanItem& item) {
    if (item.Name.empty() && item.ClassName.empty()) return item.Text();
    return TrimWhiteSpace(item.ClassName + " " + item.Name);
}

}  // namespace

void TfrmTimeSheet::BindItemCommands() {
    plSource.OnItemSave = [this](TSPCustomSource&, TSPPlanItem* item) { plSourceItemSave(item); };
    plSource.OnItemDelete = [this](TSPCustomSource&, TSPPlanItem* item) {
        // The request queue is created at its first use, so it may still be null here. Queue and
        // PendingItem hold plain pointers to items; both must let go of the item before it is
        // freed.
        if (itemRequests_) itemRequests_->Forget(static_cast<TTSPlanItem*>(item));
        if (PendingItem == item) PendingItem = nullptr;
    };
    acDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    // The Delete key works only while the focus is in a widget that carries the action or in one
    // of its children, so it does not delete items from elsewhere in the program.
    acDelete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(acEdit, &QAction::triggered, this, [this] { acEditExecute(); });
    connect(acDelete, &QAction::triggered, this, [this] { acDeleteExecute(); });
    connect(tbAdd, &QToolButton::clicked, this, [this] { tbAddClick(); });
    auto* filter = new TItemDblClickFilter(this, [this] { plTimeLineDblClick(); });
    // Relies on the page numbers from tpDay to tpTimeLine being consecutive and each having a
    // planner. The sheet is not among them and reports its double clicks through its own callback,
    // which ends in the same method.
    for (int page = tpDay; page <= tpTimeLine; ++page) PlannerOfPage(page)->installEventFilter(filter);
    Sheet->OnDblClick = [this] { plTimeLineDblClick(); };
    SetDefaultItemPickers();
}

// The item that the commands act on: the focused one on the sheet page, otherwise the first
// selected one of the current planner, however many are selected. Null when nothing is selected or
// the selected item is not a TTSPlanItem, so callers must check it.
TTSPlanItem* TfrmTimeSheet::CurrentItem() const {
    if (CurrentPage() == tpSheet) return Sheet->FocusedSheetItem();
    TSPBasePlanner* planner = CurrentPlanner();
    if (!planner || planner->SelectedCount() == 0) return nullptr;
    return dynamic_cast<TTSPlanItem*>(planner->SelectedItems(0));
}

// Only queues the request. The item stays in the view until ItemUpdateDone gets a reply that
// contains "delete", so a refused deletion has nothing to put back.
void TfrmTimeSheet::acDeleteExecute() {
    if (!Connection || ConnectionBusy(Connection->Socket.get())) return;
    TTSPlanItem* item = CurrentItem();
    if (!item) return;
    // A definition with a missing or blank delete statement makes its items undeletable here, and
    // the user is not even asked.
    const std::string statement = ItemDefinition(*item, kItemDel);
    if (TrimWhiteSpace(statement).empty()) return;
    if (KartexConf().ConfirmDelete) {
        // AskQuestion, when set, takes the place of the message box and must answer with the same
        // codes: anything but IDYES cancels the deletion.
        const int answer = AskQuestion ? AskQuestion(LangConst("MT_DELETEITEM"), LangConst("MT_QUESTION"))
                                       : MsgBox(LangConst("MT_DELETEITEM"), LangConst("MT_QUESTION"),
                                                MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES) return;
    }
    // Open editors, in the planner and in the sheet, are closed before the document is built, so
    // none stays open on an item that is about to be deleted.
    if (TSPBasePlanner* planner = CurrentPlanner()) planner->EndInplaceEdit(false);
    Sheet->CancelEdit();
    // The request keeps references to the parameters and to the local statement, so it must not
    // outlive this method. What goes into the queue is the finished document, which depends on
    // neither.
    TItemRequest request{Editors->Params, statement, RangeMode, &plTimeLine->Resources()};
    request.Item = item;
    std::string document = WriteItemRequest(request);
    if (document.empty()) return;
    QueueItemRequest({TItemRequestKind::Delete, std::move(document), "delete", LangConst("PG_DELETINGRECORD"), item, {}});
}

// Takes one of three ways, by the item's form definition: editing in place when it uses no form,
// opening the object by its key when the form has no location, and otherwise opening the form at
// that location.
void TfrmTimeSheet::acEditExecute() {
    if (!Connection || ConnectionBusy(Connection->Socket.get())) return;
    TTSPlanItem* item = CurrentItem();
    if (!item) return;
    const TTimeSheetForm form = ParseTimeSheetForm(ItemDefinition(*item, kItemForm));
    if (!form.UseForm) {
        if (TSPBasePlanner* planner = CurrentPlanner())
            planner->StartInplaceEdit(item);
        else
            Sheet->EditFocusedCell();
        return;
    }
    // PendingItem tells RefreshEditedItem which item was edited. While a request is on its way the
    // field belongs to that request and must not be overwritten.
    if (!ItemRequestOutstanding()) PendingItem = item;
    if (!OpenDatabase) return;
    if (form.Location.empty()) {
        OpenDatabase->OpenObject({}, {}, item->Key);
        return;
    }
    if (!OpenDatabase->OnOpenObjectForm) return;
    // Each parameter name is expanded as a macro on this item, so the form gets the values the
    // item has now.
    const std::string params =
        FormParamText(form.Params, [item](const std::string& macro) { return ExpandHint(*item, macro); });
    QObject* window = nullptr;
    OpenDatabase->OnOpenObjectForm(*OpenDatabase, item->Key, params, ItemFormCaption(*item), 0, true, form.User,
                                   form.Location, LanguageManager().GetLangID(), window);
}

// Serves the planners and the sheet alike. With editing disabled or no current item, the double
// click offers the menu of new items at the mouse pointer, unless that menu is empty.
void TfrmTimeSheet::plTimeLineDblClick() {
    acGoToUpdate();
    if (acEdit->isEnabled() && CurrentItem()) {
        acEditExecute();
        return;
    }
    if (!pumNewItems->isEmpty()) pumNewItems->popup(QCursor::pos());
}

void TfrmTimeSheet::tbAddClick() {
    const QList<QAction*> entries = pumNewItems->actions();
    if (entries.isEmpty()) return;
    // Skips one leading separator: for separator, A, B the button triggers A. A menu that holds
    // only a separator triggers nothing, because of the check that follows.
    QAction* entry = entries.front()->isSeparator() && entries.size() > 1 ? entries[1] : entries.front();
    if (!entry->isSeparator()) entry->trigger();
}

}  // namespace kx
