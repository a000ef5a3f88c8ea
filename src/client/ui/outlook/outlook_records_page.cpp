/*
 * Shows the compared records as two lists side by side, where row n of the database list and row n
 * of the Outlook list form a pair, with a detail pane under each. The rows live in the comparison
 * object, fetched through compare_ at each use; a node keeps just its row index in Data. Focus in
 * one list passes through FocusChanged to the other and fills both panes. Double click and menu
 * change the pair's action, which needs a repaint only. Joining two rows, by menu or by dragging
 * from the Outlook list, changes the rows themselves, so Join fills the lists anew.
 */
#include "client/ui/outlook/outlook_records_page.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

#include "client/core/outlook/outlook_detail_lines.h"
#include "client/core/outlook/outlook_display_texts.h"
#include "client/core/outlook/outlook_setting.h"
#include "client/ui/connections/image_list.h"
#include "common/language/language_manager.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

namespace records_page_detail {

QString Capitalised(const std::string& text) {
    QString s = QString::fromStdString(text);
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    return s;
}

// A code outside the table gives an empty text instead of reading past its end.
std::string ActionName(int action) {
    return action >= 0 && static_cast<size_t>(action) < SyncActionNames.size() ? SyncActionNames[static_cast<size_t>(action)]
                                                                              : std::string();
}

// Items of other types, contacts for instance, have no body and give an empty text.
std::string ItemBody(const TSyncItem& item) {
    if (const auto* t = std::get_if<TTaskItem>(&item)) return t->Body;
    if (const auto* a = std::get_if<TAppointmentItem>(&item)) return a->Body;
    if (const auto* m = std::get_if<TMailItem>(&item)) return m->Body;
    return {};
}

}  // namespace records_page_detail

using namespace records_page_detail;

// The lists come first because the menu has vstDatabase as its parent. Both callables are kept and
// called again whenever needed, so the page follows a comparison or setting that is replaced
// later.
TOutlookRecordsPage::TOutlookRecordsPage(QWidget* page, std::function<TOutlookSyncCompare*()> compare,
                                         std::function<const TOutlSyncSetting*()> setting)
    : compare_(std::move(compare)), setting_(std::move(setting)) {
    BuildLists(page);
    BuildMenu();
}

TOutlookRecordsPage::~TOutlookRecordsPage() = default;

void TOutlookRecordsPage::BuildLists(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    spHalves = new QSplitter(Qt::Horizontal, page);
    layout->addWidget(spHalves);
    QSplitter* halves[2];
    for (QSplitter*& half : halves) {
        half = new QSplitter(Qt::Vertical, spHalves);
        // Neither the list nor the pane can be dragged down to nothing.
        half->setChildrenCollapsible(false);
        spHalves->addWidget(half);
    }
    vstDatabase = new TVirtualStringTree(halves[0]);
    vstDatabase->setObjectName("vstDatabase");
    vstTDetail = new TVirtualStringTree(halves[0]);
    vstTDetail->setObjectName("vstTDetail");
    vstOutlook = new TVirtualStringTree(halves[1]);
    vstOutlook->setObjectName("vstOutlook");
    vstODetail = new TVirtualStringTree(halves[1]);
    vstODetail->setObjectName("vstODetail");
    for (int i = 0; i < 2; ++i) {
        halves[i]->setStretchFactor(0, 2);
        halves[i]->setStretchFactor(1, 1);
    }
    // The halves keep their shares when the page is resized; moving the
    // splitter sets the share anew.
    page_ = page;
    page->installEventFilter(this);
    connect(spHalves, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = spHalves->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        // Sizes of 300 and 100 give 75. A page without width yet is skipped, which also avoids
        // dividing by zero.
        if (total > 0) leftPercent_ = static_cast<int>(std::lround(100.0 * sizes.value(0) / total));
    });
    // Both detail panes keep one height, at most half of their half.
    for (int i = 0; i < 2; ++i) {
        QSplitter* own = halves[i];
        QSplitter* other = halves[1 - i];
        connect(own, &QSplitter::splitterMoved, this, [own, other] {
            QList<int> sizes = own->sizes();
            const int total = sizes.value(0) + sizes.value(1);
            // With a total of 301 the pane gets at most 150 and the list the remaining 151.
            if (sizes.value(1) > total / 2) {
                sizes = {total - total / 2, total / 2};
                own->setSizes(sizes);
            }
            // setSizes does not emit splitterMoved, so the two splitters do not call each other in
            // turn.
            other->setSizes(sizes);
        });
    }

    // The database list: text with the object's icon, then the action; the
    // Outlook list: the action, then text with the kind's icon, so that the
    // two action columns stand side by side.
    vstDatabase->AddColumn("", 200);
    vstDatabase->AddColumn("", 22);
    vstOutlook->AddColumn("", 22);
    vstOutlook->AddColumn("", 200);
    for (TVirtualStringTree* pane : {vstTDetail, vstODetail}) {
        pane->AddColumn("", 120);
        pane->AddColumn("", 200);
        pane->Header()->hide();
        pane->setRootIsDecorated(false);
    }
    // SetUpList tells the sides apart by comparing with vstOutlook, so both lists have to exist by
    // now.
    SetUpList(vstDatabase);
    SetUpList(vstOutlook);
    // Each list and each pane scrolls with its partner.
    const auto follow = [this](TVirtualStringTree* a, TVirtualStringTree* b) {
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}})
            connect(from->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, to](int value) {
                // Setting the partner's bar raises its own valueChanged. Without the guard a
                // partner with a shorter range would cut the value down and send it back, and the
                // first list could not scroll further.
                if (scrollGuard_) return;
                scrollGuard_ = true;
                to->verticalScrollBar()->setValue(value);
                scrollGuard_ = false;
            });
    };
    follow(vstDatabase, vstOutlook);
    follow(vstTDetail, vstODetail);
}

void TOutlookRecordsPage::SetUpList(TVirtualStringTree* list) {
    const bool outlookSide = list == vstOutlook;
    list->Header()->hide();
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->OnGetCellData = [this, outlookSide](PVirtualNode node, int column, int role) {
        return CellData(outlookSide, node, column, role);
    };
    // Reacts to the keyboard as well as the mouse, since both move the current index.
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, outlookSide] { FocusChanged(outlookSide); });
    connect(list, &QAbstractItemView::doubleClicked, this, [this, outlookSide] { ToggleAction(outlookSide); });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list, outlookSide](QPoint at) {
        // The clicked pair is focused before the menu is prepared, because the menu's state and
        // its actions follow the focused rows. A click below the last row keeps the focus where it
        // is.
        if (const int row = RowAt(list, list->viewport()->mapFrom(list, at)); row >= 0) FocusPair(row, outlookSide);
        PreparePopup();
        pumChangeAction->popup(list->mapToGlobal(at));
    });
    list->setDragEnabled(false);  // the page starts its own drags
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    // Mouse and drag events arrive at the viewport, so eventFilter has to watch that and not the
    // list.
    list->viewport()->installEventFilter(this);
}

void TOutlookRecordsPage::BuildMenu() {
    pumChangeAction = new QMenu(vstDatabase);
    pumChangeAction->setObjectName("pumChangeAction");
    const auto item = [this](const char* name, int action) {
        QAction* a = pumChangeAction->addAction(Capitalised(ActionName(action)));
        a->setObjectName(name);
        // The code is kept with the entry so that PreparePopup can look its caption up again.
        a->setData(action);
        connect(a, &QAction::triggered, this, [this, action] { ChooseAction(action); });
        return a;
    };
    miNone = item("miNone", saNone);
    pumChangeAction->addSeparator();
    miInsOutlook = item("miInsOutlook", saInsOutlook);
    miUpdOutlook = item("miUpdOutlook", saUpdOutlook);
    miDelOutlook = item("miDelOutlook", saDelOutlook);
    pumChangeAction->addSeparator();
    miInsDB = item("miInsDB", saInsDB);
    miUpdDB = item("miUpdDB", saUpdDB);
    pumChangeAction->addSeparator();
    miJoin = pumChangeAction->addMenu(QString::fromStdString(LangConst("STR_OSYNC_JOIN")));
    miJoin->setObjectName("miJoin");
    // Hidden until PreparePopup finds rows to join with.
    miJoin->menuAction()->setVisible(false);
    pumChangeAction->addSeparator();
    miAllNone = pumChangeAction->addAction(QString::fromStdString(LangConst("STR_OSYNC_ALLNONE")));
    miAllNone->setObjectName("miAllNone");
    connect(miAllNone, &QAction::triggered, this, [this] { AllNone(); });
}

// Null without a comparison and for a row outside the list, -1 included, so callers can pass
// FocusedRow's result straight in. The pointer goes into the comparison's vector and must not be
// used after a join has changed the rows.
TSyncRow* TOutlookRecordsPage::Row(bool outlookSide, int row) const {
    TOutlookSyncCompare* compare = compare_();
    if (!compare || row < 0) return nullptr;
    auto& rows = outlookSide ? compare->OutlookRows : compare->DatabaseRows;
    return static_cast<size_t>(row) < rows.size() ? &rows[static_cast<size_t>(row)] : nullptr;
}

void TOutlookRecordsPage::Clear() {
    // Emptying a list moves its current index; the guard keeps FocusChanged from running on
    // half-cleared lists.
    resyncGuard_ = true;
    for (TVirtualStringTree* list : {vstDatabase, vstOutlook, vstTDetail, vstODetail}) list->Clear();
    resyncGuard_ = false;
}

void TOutlookRecordsPage::Fill() {
    Clear();
    TOutlookSyncCompare* compare = compare_();
    if (!compare) return;
    // Set again because Clear has just released it.
    resyncGuard_ = true;
    for (bool outlookSide : {false, true}) {
        TVirtualStringTree* list = outlookSide ? vstOutlook : vstDatabase;
        const auto& rows = outlookSide ? compare->OutlookRows : compare->DatabaseRows;
        list->BeginUpdate();
        for (size_t i = 0; i < rows.size(); ++i) {
            PVirtualNode node = list->AddChild(nullptr);
            // The link between node and comparison row: Row, NodeOfRow and the painting all go by
            // this index, so nodes and rows have to be rebuilt together.
            node->Data = static_cast<intptr_t>(i);
            const std::string text = SyncItemDisplayText(rows[i].Item);
            // The empty text stands for the action column, first on the Outlook side and second on
            // the database side; CellData supplies its image.
            node->Texts = outlookSide ? std::vector<std::string>{"", text} : std::vector<std::string>{text, ""};
        }
        list->EndUpdate();
    }
    resyncGuard_ = false;
}

QIcon TOutlookRecordsPage::KindImage(int kind) const {
    return OutlookImages && kind >= oskContact && kind <= oskSentMail ? OutlookImages->Image(kind) : QIcon();
}

// Enough after a change of action, because CellData reads the action from the row each time a cell
// is drawn.
void TOutlookRecordsPage::Repaint() {
    vstDatabase->viewport()->update();
    vstOutlook->viewport()->update();
}

// Null for row -1, as the nodes count from 0, so a list without focus has no partner row.
PVirtualNode TOutlookRecordsPage::NodeOfRow(TVirtualStringTree* list, int row) const {
    for (PVirtualNode node = list->GetFirst(); node; node = list->GetNextSibling(node))
        if (node->Data == row) return node;
    return nullptr;
}

int TOutlookRecordsPage::RowAt(TVirtualStringTree* list, QPoint viewportPoint) const {
    PVirtualNode node = list->NodeAt(viewportPoint);
    return node ? static_cast<int>(node->Data) : -1;
}

int TOutlookRecordsPage::FocusedRow(bool outlookSide) const {
    PVirtualNode node = (outlookSide ? vstOutlook : vstDatabase)->FocusedNode();
    return node ? static_cast<int>(node->Data) : -1;
}

// Does nothing when the row does not exist.
void TOutlookRecordsPage::FocusPair(int row, bool outlookSide) {
    TVirtualStringTree* list = outlookSide ? vstOutlook : vstDatabase;
    PVirtualNode node = NodeOfRow(list, row);
    if (!node) return;
    list->SetFocusedNode(node);
    list->SetSelected(node, true);
    FocusChanged(outlookSide);  // also when the focus was there already
}

void TOutlookRecordsPage::FocusChanged(bool outlookSide) {
    if (resyncGuard_) return;
    // Focusing the partner below raises its currentChanged, which would come back here for the
    // other side; the guard ends that at the first step.
    resyncGuard_ = true;
    const int row = FocusedRow(outlookSide);
    FillDetailPane(outlookSide, row);
    TVirtualStringTree* other = outlookSide ? vstDatabase : vstOutlook;
    if (PVirtualNode partner = NodeOfRow(other, row)) {
        other->SetFocusedNode(partner);
        other->SetSelected(partner, true);
        other->scrollTo(other->currentIndex());
    }
    // Runs even when there is no partner row, so that the other pane is emptied and does not keep
    // the details of an earlier pair. With row -1 both panes end up empty.
    FillDetailPane(!outlookSide, row);
    resyncGuard_ = false;
}

// False for anything but a contact, and when there is no setting or its class is not found.
bool TOutlookRecordsPage::IsCompanyRow(const TSyncRow& row) const {
    const TOutlSyncSetting* setting = setting_ ? setting_() : nullptr;
    if (!setting || row.Kind != oskContact) return false;
    const TClassContactDB* cls = setting->ContactClasses(setting->IndexOfClass(row.ClassKey, row.Kind));
    return cls && cls->IsCompany;
}

void TOutlookRecordsPage::FillDetailPane(bool outlookSide, int row) {
    TVirtualStringTree* pane = outlookSide ? vstODetail : vstTDetail;
    pane->Clear();
    const TSyncRow* r = Row(outlookSide, row);
    if (!r || !SyncRowHasDetail(*r, outlookSide)) return;
    // A company's class decides for both sides of the pair.
    const TSyncRow* d = Row(false, row);
    for (const TSyncDetailLine& line : SyncDetailLines(*r, IsCompanyRow(d ? *d : *r))) {
        PVirtualNode node = pane->AddChild(nullptr);
        node->Texts = {line.Label, line.Value};
        // A line that is not visible still gets its node, so hiding does not shift the node
        // positions within the pane.
        if (!line.Visible) pane->SetVisible(node, false);
    }
}

// The action column shows just the action's name. Elsewhere the parts add up: the item's text,
// then the action in square brackets, then the body on a new line, with action and body left out
// when empty.
std::string TOutlookRecordsPage::Hint(bool, const TSyncRow& row, bool actionColumn) const {
    const std::string action = row.Action != saNone ? ActionName(row.Action) : std::string();
    if (actionColumn) return action;
    std::string hint = SyncItemDisplayText(row.Item);
    if (!action.empty()) hint += " [" + action + "]";
    if (const std::string body = ItemBody(row.Item); !body.empty()) hint += "\n" + body;
    return hint;
}

// Measured on vstDatabase for both lists, so that a pair has one height. A 16 pixel icon and a 19
// pixel font give 19 + 2 = 21.
int TOutlookRecordsPage::RowHeight() const {
    const int icon = vstDatabase->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, vstDatabase);
    return std::max(icon, vstDatabase->fontMetrics().height()) + 2;
}

QVariant TOutlookRecordsPage::CellData(bool outlookSide, PVirtualNode node, int column, int role) const {
    // The rows of a pair stand side by side.
    if (role == Qt::SizeHintRole) return QSize(0, RowHeight());
    const TSyncRow* row = Row(outlookSide, static_cast<int>(node->Data));
    if (!row) return {};
    const bool actionColumn = outlookSide ? column == 0 : column == 1;
    // An Outlook row with an OutlookIndex of 1 or more counts as filled even if its item has an
    // empty key; a database row needs the key.
    const bool hasItem = outlookSide ? row->OutlookIndex >= 1 || !IsEmptyItemKey(SyncItemKey(row->Item))
                                     : !IsEmptyItemKey(SyncItemKey(row->Item));
    switch (role) {
    case Qt::DecorationRole:
        // Both image lists and the DatabaseIcon callback are optional; without them the cell stays
        // without an icon.
        if (actionColumn) return ActionImages ? ActionImages->Image(row->Action) : QIcon();
        if (!hasItem) return {};
        if (outlookSide) return KindImage(row->Kind);
        return DatabaseIcon ? DatabaseIcon(*row) : QIcon();
    case Qt::ToolTipRole: {
        // The blank half of a pair gets no hint unless the pair has an action to name.
        if (!actionColumn && !hasItem && row->Action == saNone) return {};
        const std::string hint = Hint(outlookSide, *row, actionColumn);
        if (hint.empty()) return {};
        // Item values are shown as they are, never read as markup.
        return Qt::convertFromPlainText(QString::fromStdString(hint), Qt::WhiteSpaceNormal);
    }
    case Qt::FontRole: {
        // Candidate rows stand out in bold; the others keep the list's own font.
        if (!row->Candidate) return {};
        QFont font = vstDatabase->font();
        font.setBold(true);
        return font;
    }
    case Qt::ForegroundRole: return vstDatabase->palette().color(QPalette::Text);
    default: return {};
    }
}

void TOutlookRecordsPage::ToggleAction(bool outlookSide) {
    TSyncRow* d = Row(false, FocusedRow(false));
    TSyncRow* o = Row(true, FocusedRow(true));
    // An action belongs to a pair, so without a row on both sides nothing changes. ChooseAction
    // keeps the same rule.
    if (!d || !o) return;
    ToggleSyncAction(*d, *o, outlookSide);
    Repaint();
}

void TOutlookRecordsPage::PreparePopup() {
    // The action texts are the window's tables, filled when it was made.
    for (QAction* a : {miNone, miInsOutlook, miUpdOutlook, miDelOutlook, miInsDB, miUpdDB})
        a->setText(Capitalised(ActionName(a->data().toInt())));
    miJoin->clear();
    // Everything is disabled before the pair is looked up, so the early return below leaves a menu
    // in which no insert, update or delete can be chosen. miNone is not touched and stays
    // available.
    for (QAction* a : {miInsOutlook, miUpdOutlook, miDelOutlook, miInsDB, miUpdDB}) a->setEnabled(false);
    miJoin->menuAction()->setVisible(false);
    const int row = FocusedRow(false);
    TSyncRow* d = Row(false, row);
    TSyncRow* o = Row(true, FocusedRow(true));
    if (!d || !o) return;
    const TSyncActionMenuState state = SyncActionMenuState(*d, *o);
    miInsOutlook->setEnabled(state.InsOutlook);
    miUpdOutlook->setEnabled(state.UpdOutlook);
    miDelOutlook->setEnabled(state.DelOutlook);
    miInsDB->setEnabled(state.InsDB);
    miUpdDB->setEnabled(state.UpdDB);
    // compare_ cannot give null here, because the two rows above came from it.
    const TJoinMenu menu = JoinCandidates(*compare_(), row, state);
    // Remembered for JoinWithCandidate, which gets only a row number and has to know which list it
    // counts in.
    joinDatabaseSide_ = menu.DatabaseSide;
    for (const TJoinCandidate& candidate : menu.Items) {
        const TSyncRow* c = Row(menu.DatabaseSide, candidate.Row);
        const QIcon icon =
            menu.DatabaseSide ? (DatabaseIcon && c ? DatabaseIcon(*c) : QIcon()) : KindImage(c ? c->Kind : 0);
        // An item's "&" is a character, not a shortcut mark.
        QAction* entry = miJoin->addAction(icon, QString::fromStdString(candidate.Caption).replace('&', "&&"));
        entry->setData(candidate.Row);
        // The row is captured by value, as the candidate list ends with this method while the
        // entry lives on in the menu.
        connect(entry, &QAction::triggered, this, [this, r = candidate.Row] { JoinWithCandidate(r); });
    }
    miJoin->menuAction()->setVisible(!menu.Items.empty());
}

void TOutlookRecordsPage::ChooseAction(int action) {
    TSyncRow* d = Row(false, FocusedRow(false));
    TSyncRow* o = Row(true, FocusedRow(true));
    if (!d || !o) return;
    SetSyncAction(*d, *o, static_cast<uint8_t>(action));
    Repaint();
}

void TOutlookRecordsPage::AllNone() {
    if (TOutlookSyncCompare* compare = compare_()) ClearAllSyncActions(*compare);
    Repaint();
}

// The candidate takes the place of the row on its own side and the focused row supplies the other.
// If database rows are offered, candidate 7 with Outlook row 3 focused gives Join(7, 3, true).
void TOutlookRecordsPage::JoinWithCandidate(int candidateRow) {
    if (joinDatabaseSide_) Join(candidateRow, FocusedRow(true), true);
    else Join(FocusedRow(false), candidateRow, false);
}

// Takes row numbers and not pointers, since joining may change both vectors. A negative result
// means nothing was joined, and lists and focus stay as they are.
void TOutlookRecordsPage::Join(int dRow, int oRow, bool focusOutlook) {
    TOutlookSyncCompare* compare = compare_();
    if (!compare || dRow < 0 || oRow < 0) return;
    const int joined = JoinSyncRows(*compare, dRow, oRow);
    if (joined < 0) return;
    // Row numbers may have shifted, so the old nodes are of no use. Fill also loses the focus,
    // which FocusPair then sets on the joined row.
    Fill();
    FocusPair(joined, focusOutlook);
    vstDatabase->scrollTo(vstDatabase->currentIndex(), QAbstractItemView::EnsureVisible);
}

// ---- drag and drop ----

QMimeData* TOutlookRecordsPage::DragData(TVirtualStringTree* source) const {
    auto* data = new QMimeData;
    PVirtualNode node = source->SelectedNodes().empty() ? nullptr : source->SelectedNodes().front();
    // Which list of which page, and the dragged row.
    data->setData(kSyncRowMimeType, QByteArray::number(reinterpret_cast<quintptr>(source)) + " " +
                                        QByteArray::number(node ? static_cast<qlonglong>(node->Data) : -1));
    return data;
}

// Gives -1 for foreign data and for each source but this page's Outlook list, so a drag begun in
// the database list finds no target here.
int TOutlookRecordsPage::DraggedRow(const QMimeData* data) const {
    if (!data || !data->hasFormat(kSyncRowMimeType)) return -1;
    const QList<QByteArray> parts = data->data(kSyncRowMimeType).split(' ');
    if (parts.size() != 2 || parts[0] != QByteArray::number(reinterpret_cast<quintptr>(vstOutlook))) return -1;
    // The dragged row is the Outlook list's selected one.
    const std::vector<PVirtualNode> selected = vstOutlook->SelectedNodes();
    return selected.empty() ? -1 : static_cast<int>(selected.front()->Data);
}

// Used both while dragging and once more on dropping, so the same rule decides in both cases. The
// target may be either list, since a row number means the same pair in both.
bool TOutlookRecordsPage::DragAccepted(TVirtualStringTree* target, const QMimeData* data, QPoint viewportPoint) const {
    TOutlookSyncCompare* compare = compare_();
    const int dragged = DraggedRow(data);
    const int row = RowAt(target, viewportPoint);
    return compare && dragged >= 0 && row >= 0 && JoinDropAllowed(*compare, dragged, row);
}

bool TOutlookRecordsPage::Drop(TVirtualStringTree* target, const QMimeData* data, QPoint viewportPoint) {
    if (!DragAccepted(target, data, viewportPoint)) return false;
    // Both row numbers are worked out before Join runs, because Join clears the lists they are
    // read from.
    Join(RowAt(target, viewportPoint), DraggedRow(data), false);
    return true;
}

void TOutlookRecordsPage::StartDrag(TVirtualStringTree* list) {
    auto* drag = new QDrag(list);
    drag->setMimeData(DragData(list));
    // Does not return until the drag has ended; a drop on this page, with its refilling of the
    // lists, happens inside this call.
    drag->exec(Qt::MoveAction);
}

void TOutlookRecordsPage::ApplyLeftPercent() {
    const QList<int> sizes = spHalves->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (total <= 0) return;
    // With 75 percent and a total of 800 the left half gets 600. The right half takes the
    // remainder, so rounding loses no pixel. Nothing is set before the splitter has a width.
    const int left = static_cast<int>(std::lround(total * leftPercent_ / 100.0));
    spHalves->setSizes({left, total - left});
}

bool TOutlookRecordsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            QMetaObject::invokeMethod(this, [this] { ApplyLeftPercent(); }, Qt::QueuedConnection);
        return false;
    }
    TVirtualStringTree* list = watched == vstDatabase->viewport() ? vstDatabase
                               : watched == vstOutlook->viewport() ? vstOutlook
                                                                   : nullptr;
    if (!list) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            pressAt_ = e->position().toPoint();
            // Remembers where a drag might begin. The press still goes on to the list, which
            // focuses and selects the row that DragData and DraggedRow read later.
            pressedList_ = list;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The drag starts once the pointer is far enough from the press: with a distance of 10, a
        // move of 6 across and 4 down is enough. A press that began in the other list does not
        // count.
        if (pressedList_ == list && (e->buttons() & Qt::LeftButton) &&
            (e->position().toPoint() - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
            // Reset before StartDrag, as that call blocks and the button's release ends the drag
            // instead of arriving here.
            pressedList_ = nullptr;
            StartDrag(list);
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: pressedList_ = nullptr; return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (e->mimeData()->hasFormat(kSyncRowMimeType)) {
            if (DragAccepted(list, e->mimeData(), e->position().toPoint())) e->acceptProposedAction();
            else if (event->type() == QEvent::DragEnter) e->acceptProposedAction();  // to be asked on moving
            else e->ignore();
        } else {
            e->ignore();
        }
        // Drag events end here, whether accepted or not, so the tree's own drag handling does not
        // change the answer.
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (Drop(list, e->mimeData(), e->position().toPoint())) e->acceptProposedAction();
        else e->ignore();
        return true;
    }
    default: return QObject::eventFilter(watched, event);
    }
}

}  // namespace kx
