/*
 * Shows a tree of rows as a modal popup under a field and gives back the picked row. Setup stores
 * the mode and connects, which loads the list if asked to; ShowAt preselects a key, places the
 * popup and runs the modal loop. Keys and clicks end in Choose or in mrCancel, while mouse moves
 * shift the focus and let tmrScroll scroll. The focused node is the pick, and for properties
 * Choose also copies it to Result, asking the connection for fixed values before the popup may
 * close.
 */
#include "client/ui/groupactions/chooser/list_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "client/core/records/record_keys.h"
#include "client/ui/groupactions/chooser_geometry.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/dialogs/shell_dialogs.h"

namespace kx {

TListBox::TListBox() : vstList(new TVirtualStringTree) {
    setObjectName("frmListBox");
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    vstList->setObjectName("vstList");
    vstList->setAccessibleName("vstList");
    vstList->header()->hide();
    vstList->setRootIsDecorated(false);
    vstList->setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vstList);
    // As tall as its rows, however few.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    vstList->setMinimumSize(1, 1);
    setMinimumSize(1, 1);
    resize(200, ListHeight());
    vstList->OnGetCellData = [this](PVirtualNode node, int, int role) { return CellData(node, role); };
    // Both are watched because keys arrive at the tree and mouse moves at its viewport. The moves
    // come without a pressed button only thanks to the mouse tracking set above.
    vstList->installEventFilter(this);
    vstList->viewport()->installEventFilter(this);
    connect(vstList, &QAbstractItemView::clicked, this, [this] { Choose(); });
    tmrScroll.setInterval(100);
    connect(&tmrScroll, &QTimer::timeout, this, [this] { ScrollTick(); });
}

TListBox::~TListBox() {
    // Must come first: SetConnection at the end tests Destroying() and would otherwise load the
    // list again. The cell callback is cleared before the nodes and rows_ go, so that no paint
    // asks for a row that is gone.
    BeginDestroy();
    tmrScroll.stop();
    disconnect(appState_);
    vstList->OnGetCellData = nullptr;
    vstList->Clear();
    rows_.clear();
    SetConnection(nullptr);
}

void TListBox::Setup(TConnectionRec* connection, uint8_t mode, bool load, TListBoxImages images) {
    // A mode above lbmProperties falls back to lbmObjects.
    Mode = mode <= lbmProperties ? mode : static_cast<uint8_t>(lbmObjects);
    Load = load;
    images_ = std::move(images);
    BeginFill(true);
    EndFill();
    // Comes last, because it may call LoadList, which needs the mode and images set above.
    SetConnection(connection);
}

void TListBox::SetConnection(TConnectionRec* connection) {
    // The same connection again doesn't reload the list; null is passed on even when there is no
    // connection.
    if (connection == Connection && connection) return;
    TQVC_Form::SetConnection(connection);
    if (Load && !Destroying()) LoadList();
}

QRect TListBox::PlaceUnder(QWidget* panel) {
    QRect field;
    if (panel) {
        // pos() is relative to the parent, so the parent maps it to the screen; a panel without a
        // parent maps its own corner.
        const QPoint origin = panel->parentWidget() ? panel->parentWidget()->mapToGlobal(panel->pos())
                                                    : panel->mapToGlobal(QPoint(0, 0));
        field = QRect(origin, panel->size());
        FieldHeight = panel->height();
    }
    QRect work;
    GetDesktopWorkArea(work);
    // Without a usable work area a square of 65536 stands in, so that the placement is hardly
    // limited.
    if (work.isEmpty()) work = QRect(0, 0, 1 << 16, 1 << 16);
    return ChooserRect(field, ListHeight(), size(), work);
}

bool TListBox::ShowAt(QWidget* panel, const TRPL_KEY& key, const std::string& extra) {
    PreselectedKey = key;
    extra_ = nullptr;
    if (!extra.empty()) {
        TListBoxRow row;
        // The name goes into all three records, so the row has its text whichever of them is read.
        // SortRows then puts it in its place among the others.
        row.Object.Name = row.Relation.Name = row.Property.Name = extra;
        extra_ = AddNode(std::move(row));
        SortRows();
    }
    // An empty key preselects nothing. The loop doesn't stop at a match, so of several rows with
    // the same key the last gets the focus.
    for (PVirtualNode n = vstList->GetFirst(); n && !IsEmptyKey(key); n = vstList->GetNextSibling(n))
        if (SameKey(RowKey(*Row(n)), key)) FocusRow(n);
    setGeometry(PlaceUnder(panel));
    const Qt::ApplicationState before = QGuiApplication::applicationState();
    appState_ = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this, before](Qt::ApplicationState s) {
        // Only leaving the active state cancels; a popup opened while the application was inactive
        // is not closed by state changes.
        if (before == Qt::ApplicationActive && s != Qt::ApplicationActive) ApplicationDeactivated();
    });
    const int result = ShowModal();
    disconnect(appState_);
    tmrScroll.stop();
    ScrollDirection = 0;
    // Worked out before the extra row is removed, since that takes the focus away. Picking the
    // extra row thus gives true while Selected() returns null.
    const bool chosen = result == mrOk && vstList->FocusedNode();
    if (extra_) {
        if (vstList->FocusedNode() == extra_) vstList->SetFocusedNode(nullptr);
        rows_.erase(extra_);
        vstList->DeleteNode(extra_);
        extra_ = nullptr;
    }
    return chosen;
}

const TListBoxRow* TListBox::Selected() const {
    PVirtualNode node = vstList->FocusedNode();
    return node ? Row(node) : nullptr;
}

// Result is filled by Choose in lbmProperties only, so it is the pick once ShowAt has returned
// true in that mode.
const TObjPropData* TListBox::SelectedProperty() const { return Selected() ? &Result : nullptr; }

void TListBox::Choose() {
    PVirtualNode node = vstList->FocusedNode();
    // A header row can't be picked; the popup just stays open. With no row focused, mrOk is still
    // set below, but ShowAt returns false.
    if (node && Row(node) && RowState(*Row(node)) == kListBoxHeaderState) return;
    if (Mode == lbmProperties && node && Row(node)) {
        const TPropertyData& p = Row(node)->Property;
        // Cleared first, so that no values of an earlier pick remain in it.
        Result.Clear();
        Result.PropertyKey = p.Key;
        Result.LastUpdate = p.LastUpdate;
        Result.Name = p.Name;
        Result.Kind = p.Kind;
        Result.SpecialKind = p.SpecialKind;
        Result.FixedValues = p.FixedValues;
        Result.StateFlag = p.StateFlag;
        Result.SystemFlag = p.SystemFlag;
        Result.Extension = p.Extension;
        Result.Data = p.Data;
        Result.DataTo = p.DataTo;
        if (p.FixedValues != 0 && Connection) {
            // The caller gets the property with its allowed values.
            Busy = AwaitingValues = true;
            SendCommand("getPropertyValues",
                        "\"key=" + std::to_string(p.Key.DbID) + "," + std::to_string(p.Key.ID) + "\"");
            // No modal result is set yet: the popup stays open, marked busy, until the values have
            // come or FailValues cancels.
            return;
        }
    }
    SetModalResult(mrOk);
}

void TListBox::ApplicationDeactivated() {
    if (IsModal()) SetModalResult(mrCancel);
}

void TListBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return Choose();
    if (e->key() == Qt::Key_Escape) return SetModalResult(mrCancel);
    TQVC_Form::keyPressEvent(e);
}

bool TListBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vstList && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // These keys are handled by the form and kept from the tree, which would otherwise take
        // them as its own.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
            keyPressEvent(key);
            return true;
        }
        // Plain and shifted characters go to the search, and its result decides whether the tree
        // still gets the key. Ctrl and Alt combinations are passed on.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return IncrementalSearch(key->text());
    }
    if (event->type() == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(event);
        TrackMouse(m->globalPosition().toPoint(), m->buttons(), m->modifiers());
    }
    return TQVC_Form::eventFilter(watched, event);
}

void TListBox::TrackMouse(QPoint global, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    const QRect list(vstList->viewport()->mapToGlobal(QPoint(0, 0)), vstList->viewport()->size());
    int direction = 0;
    if (buttons == Qt::NoButton && modifiers == Qt::NoModifier && global.x() >= list.left() &&
        global.x() <= list.right()) {
        // The field above the list doesn't scroll: with the list's top at 500 and a field height
        // of 24, scrolling up starts above 476, and 476 to 499 is neutral.
        if (global.y() < list.top() - FieldHeight)
            direction = -1;
        else if (global.y() > list.bottom())
            direction = 1;
        else if (PVirtualNode node = vstList->NodeAt(vstList->viewport()->mapFromGlobal(global)))
            FocusRow(node);
    }
    ScrollDirection = direction;
    // Starting a running timer would begin its interval anew, so a mouse kept in motion would hold
    // back the scrolling.
    if (direction != 0 && !tmrScroll.isActive()) tmrScroll.start();
    if (direction == 0) tmrScroll.stop();
}

// Moves the focus by one row per tick and stays put at either end. Without a focused row,
// scrolling up begins at the first row and scrolling down at the last, which the loop finds.
void TListBox::ScrollTick() {
    PVirtualNode focused = vstList->FocusedNode();
    PVirtualNode next = nullptr;
    if (ScrollDirection < 0)
        next = focused ? vstList->GetPreviousVisible(focused) : vstList->GetFirst();
    else if (ScrollDirection > 0) {
        next = focused ? vstList->GetNextVisible(focused) : nullptr;
        if (!focused)
            for (PVirtualNode n = vstList->GetFirst(); n; n = vstList->GetNextSibling(n)) next = n;
    }
    if (next) FocusRow(next);
}

void TListBox::FailValues(const std::string& detail) {
    // A partial list of allowed values would let the caller store values
    // outside the property's list: the pick fails instead.
    Busy = AwaitingValues = false;
    Result.Values.clear();
    const std::string text = LangConst("LB_VALUESFAILED");
    if (ErrorBox)
        ErrorBox(text, detail);
    else
        MsgDlg(mtError, text, detail);
    // Set after the message, so the modal loop ends once the error has been reported; ShowAt then
    // returns false.
    SetModalResult(mrCancel);
}

}  // namespace kx
