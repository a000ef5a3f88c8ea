// New items: the menus built from the insert definitions, the pickers a
// definition asks for, and the TS_ITEM_INSERT request over the selected
// time range and group.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolButton>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/picture_icons.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/items/timesheet_item_queue.h"
#include "client/ui/timesheet/items/timesheet_item_request.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/language/language_manager.h"
#include "common/records/object_records.h"
#include "common/templates/schedules/timesheet_template.h"
#include "common/text/str_utils.h"
#include "common/text/time_utils.h"
#include "common/ui/planners/sp_base_planner.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"

namespace kx {

namespace {

// The Kind values by which insert definitions are told from the other children of the template's
// groups and items roots.
constexpr int kGroupInsert = 4, kItemInsert = 12;

// Looks at direct children only and keeps their order, which becomes the order of the menu
// entries. A null root gives an empty list.
std::vector<PVirtualNode> InsertNodes(PVirtualNode root, int kind) {
    std::vector<PVirtualNode> nodes;
    if (!root) return nodes;
    for (const auto& child : root->Children)
        if (const TTSDataItem* data = TTimeSheetEditors::DataItemOf(child.get()); data && data->Kind == kind)
            nodes.push_back(child.get());
    return nodes;
}

// The entry holds its node as a plain number, which keeps nothing alive: the menus have to be
// built again whenever the template's nodes are replaced. An entry without a node, such as a
// separator, gives an empty text, and the click then does nothing.
std::string InsertText(const QAction* entry) {
    auto node = reinterpret_cast<PVirtualNode>(entry->data().value<quintptr>());
    const TTSDataItem* data = node ? TTimeSheetEditors::DataItemOf(node) : nullptr;
    return data ? data->Texts[data->Kind] : std::string();
}

// The header lines of an insert definition as name=value pairs.
StringList InsertPairs(const std::string& header) {
    // Blank lines are dropped and the others trimmed, so indentation in the template doesn't
    // become part of a name.
    StringList pairs;
    for (const std::string& line : TextLines(header))
        if (const std::string pair = TrimWhiteSpace(line); !pair.empty()) pairs.push_back(pair);
    return pairs;
}

// The picture of the icon the definition names, from the session's icon cache.
QIcon EntryIcon(TKartexOpenDatabase* session, const StringList& pairs) {
    // A definition without an icon leaves both halves at 0, which makes the key empty and the
    // entry go without a picture.
    const TRPL_KEY key{StrToIntDefEx(ParamValue(pairs, "ICONS_DB"), 0), StrToIntDefEx(ParamValue(pairs, "ICONS_ID"), 0)};
    if (!session || key.IsEmpty()) return {};
    return PictureIcon(session->GetSmallImages(), session->IconImageIndex(key));
}

// The menus share the same actions rather than copies, so one handler, icon and node serve an
// entry wherever it is clicked. The source menu stays their parent, which is why clearing the
// target here doesn't delete them.
void CopyEntries(const QMenu& from, QMenu& to) {
    to.clear();
    for (QAction* entry : from.actions()) to.addAction(entry);
}

}  // namespace

// Starts from an empty menu, so without a connection there are no entries and the button and both
// submenus end up disabled.
void TfrmTimeSheet::BuildNewItemMenus() {
    pumNewItems->clear();
    if (Connection) {
        const auto add = [this](PVirtualNode node) {
            const TTimeSheetInsert insert = SplitTimeSheetInsert(TTimeSheetEditors::DataItemOf(node)->Text());
            // A definition with a blank header has no caption or settings to show and gets no
            // entry.
            if (TrimWhiteSpace(insert.Header).empty()) return false;
            const StringList pairs = InsertPairs(insert.Header);
            const std::string caption = ParamValue(pairs, "CAPTION"), hint = ParamValue(pairs, "HINT");
            QAction* entry = pumNewItems->addAction(QString::fromStdString(caption));
            entry->setToolTip(QString::fromStdString(hint.empty() ? caption : hint));
            entry->setIcon(EntryIcon(OpenDatabase, pairs));
            // InsertText turns this number back into the node pointer when the entry is clicked.
            entry->setData(QVariant::fromValue(reinterpret_cast<quintptr>(node)));
            connect(entry, &QAction::triggered, this, [this, entry] { miNewItemClick(entry); });
            return true;
        };
        for (PVirtualNode node : InsertNodes(Editors->ItemsRoot, kItemInsert)) add(node);
        bool separated = false;
        for (PVirtualNode node : InsertNodes(Editors->GroupsRoot, kGroupInsert)) {
            // The header is tested here as well as in add, so that the separator is placed only
            // when a group entry really follows it. It is added once, ahead of the first such
            // entry.
            if (TrimWhiteSpace(SplitTimeSheetInsert(TTimeSheetEditors::DataItemOf(node)->Text()).Header).empty()) continue;
            if (!separated) pumNewItems->addSeparator();
            separated = true;
            add(node);
        }
    }
    const bool any = !pumNewItems->actions().isEmpty();
    tbAdd->setEnabled(any && TemplateOpen());
    // Pointers to the members are walked so that a menu made on the first call is stored in its
    // member. Later calls only refill it.
    for (QMenu** menu : {&miAdd, &miAdd2}) {
        if (!*menu) *menu = new QMenu(this);
        CopyEntries(*pumNewItems, **menu);
        (*menu)->setEnabled(any);
    }
}

void TfrmTimeSheet::plTimeLineBeforeItemInsert(const std::string&, TDateTime&, TDateTime&, bool& accept) {
    // The planner's own insert is always refused. The menu opens instead, and the chosen entry
    // reads the time range from the selection itself, so the times passed in are not used.
    accept = false;
    TSPBasePlanner* planner = CurrentPlanner();
    if (!planner || pumNewItems->isEmpty()) return;
    const QPoint cursor = planner->mapFromGlobal(QCursor::pos());
    // If the mouse is outside the planner, as it can be when the insert came from the keyboard,
    // the menu opens at the planner's centre.
    const QPoint at = planner->rect().contains(cursor) ? cursor : planner->rect().center();
    pumNewItems->popup(planner->mapToGlobal(at));
}

// Range and group are taken from the selection before any picker opens, and the request is queued
// last. Each check before that leaves without a message and without sending anything.
void TfrmTimeSheet::miNewItemClick(QAction* entry) {
    if (!Connection || ConnectionBusy(Connection->Socket.get())) return;
    const std::string text = InsertText(entry);
    if (text.empty()) return;
    std::string resource;
    TDateTime start = 0, end = 0;
    TSPBasePlanner* planner = CurrentPlanner();
    if (planner) {
        if (!planner->GetSelectionRange(resource, start, end)) return;
    } else if (CurrentPage() == tpSheet) {
        // The sheet has no planner selection, so the focused cells give the range. The right to
        // modify is checked here on the source.
        if (!plSource.CanModify() || Sheet->vstSheet->SelectedNodes().empty() || !Sheet->SheetFocusedRange(start, end))
            return;
        // The column caption stands for a group only when there are resources. Otherwise the name
        // stays empty and the request carries no group.
        if (plTimeLine->Resources().Count() > 0) resource = Sheet->FocusedColumnCaption();
    } else {
        return;
    }
    const TSPPlannerResource* group = resource.empty() ? nullptr : FindResource(resource);
    const TTimeSheetInsert insert = SplitTimeSheetInsert(text);
    if (!insert.HasStatement || insert.Statement.empty()) return;
    StringList values = InsertPairs(insert.Header);
    // Open edits are ended before the pickers show, so none is left in a view that is about to be
    // disabled.
    if (planner) planner->EndInplaceEdit(false);
    Sheet->CancelEdit();
    QWidget* view = planner ? static_cast<QWidget*>(planner) : Sheet;
    // The view takes no input while the pickers are open, so the user can't change the selection
    // from which the range was read. It is enabled again before the result is looked at, so a
    // cancel doesn't leave it locked.
    view->setEnabled(false);
    const bool chosen = PickNewItemKeys(values);
    view->setEnabled(true);
    if (!chosen) return;
    TItemRequest request{Editors->Params, insert.Statement, RangeMode, &plTimeLine->Resources()};
    request.Start = start;
    request.End = end;
    request.Group = group;
    request.Values = values;
    std::string document = WriteItemRequest(request);
    if (document.empty()) return;
    // With SHOW_FORM=1 the parameters are "insert,showform"; any other value, or none, gives plain
    // "insert".
    const std::string params = ParamValue(values, "SHOW_FORM") == "1" ? "insert,showform" : "insert";
    QueueItemRequest({TItemRequestKind::Insert, std::move(document), params, LangConst("PG_INSERTINGRECORD"), nullptr, {}});
}

}  // namespace kx
