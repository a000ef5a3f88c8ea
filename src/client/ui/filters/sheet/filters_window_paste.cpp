// Drops and pastes onto the filters window's sheet: which drags the sheet
// takes, the drop state a drop or paste leaves, and the drop menu. The
// sheet carries no operation between objects (the objects window does), so
// the menu lists what the drop would offer there, greyed, beside Storno.
#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QTimer>

#include "client/core/options/internal_clipboard.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/filters/filters_window.h"
#include "client/ui/filters/sheet/sheet_drop_rules.h"
#include "client/ui/records_mime_data.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

// The right-button mark of pumList: the context menu that follows the drop is not shown.
constexpr int kDropMenuShown = 1;

}  // namespace

// Both paste actions and the drop menu are built here. The acoo entries must exist before
// FillDropMenu receives them, and miIBOpCancel is connected only after that call.
void TfrmFilters4::BuildPasteActions() {
    const auto action = [this](const char* name, const std::string& text, QKeySequence keys, bool before) {
        auto* a = new QAction(ToQString(text), this);
        a->setObjectName(name);
        a->setShortcut(keys);
        // With this context the shortcut fires only while vstSheet itself has the focus, so Ctrl+V
        // typed in another control of the window is left to that control.
        a->setShortcutContext(Qt::WidgetShortcut);
        vstSheet->addAction(a);
        connect(a, &QAction::triggered, this, [this, a, before] {
            // The enabled state may date from an earlier focus or clipboard content, so it is
            // refreshed before it decides whether to paste.
            UpdateActions();
            if (a->isEnabled()) PasteRows(before);
        });
        return a;
    };
    acPaste = action("acPaste", LangConst("AC_PASTEOBJECTS", "Vložit"), QKeySequence(Qt::CTRL | Qt::Key_V), false);
    acPasteBefore = action("acPasteBefore", LangConst("AC_PASTEOBJECTSBEFORE", "Vložit před"),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), true);
    pumDrop = new QMenu(this);
    pumDrop->setObjectName("pumDrop");
    for (int code : kDropMenuOperations) {
        acoo[code] = new QAction(ToQString(LangConst("STR_BOA_" + std::to_string(code))), pumDrop);
        acoo[code]->setProperty("Tag", code);
        // ShowDropMenu changes only the visibility of these entries, so they stay disabled
        // whenever the menu opens.
        acoo[code]->setEnabled(false);
    }
    FillDropMenu(*pumDrop, acoo, acooBetweenWizard, miIBOpCancel);
    acooBetweenWizard->setEnabled(false);
    // Cancelling discards the recorded drop and also resets the mark on pumList, so that a mark
    // left by a right-button drag does not suppress a later context menu.
    connect(miIBOpCancel, &QAction::triggered, this, [this] {
        ClearObjectDrop(DropOperation);
        pumList->setProperty("Tag", 0);
    });
}

void TfrmFilters4::UpdatePasteActions(bool sheetPage) {
    PVirtualNode focused = vstSheet->FocusedNode();
    const bool filled = !InternalClipboard().IsEmpty();
    const bool sheetFocused = vstSheet->hasFocus();
    acPaste->setEnabled(Connection && sheetPage && focused && sheetFocused && filled);
    acPasteBefore->setEnabled(Connection && focused && sheetFocused && filled && SheetRow(focused));
}

// A node without row data still counts as existing, but its key, parent key, level and security
// root flag keep their defaults.
TDropTarget TfrmFilters4::SheetDropTargetOf(PVirtualNode node) const {
    TDropTarget t;
    t.Exists = node != nullptr;
    if (const TSheetRowData* row = SheetRow(node)) {
        t.Key = row->Object.Key;
        t.ParentKey = row->Object.ParentKey;
        t.SecurityRoot = row->Object.SecurityRoot != 0;
        t.LevelIndex = row->Object.LevelIndex;
    }
    return t;
}

void TfrmFilters4::SetDropState(const void* source, PVirtualNode target, uint8_t mode, QPoint screenPoint,
                                uint8_t kind) {
    DropOperation.Source = source;
    const TSheetRowData* row = SheetRow(target);
    SetDropPlace(DropOperation, vstSheet, target, mode, screenPoint, row ? &row->Object : nullptr);
    DropOperation.Wiz.Action = kind;
    // Must stay last, because ShowDropMenu reads the source, place and mode recorded above. For
    // any other kind the state is only recorded.
    if (kind == odoNone) ShowDropMenu();
}

void TfrmFilters4::PasteRows(bool before) {
    PVirtualNode target = vstSheet->FocusedNode();
    const TInternalClipboard& clipboard = InternalClipboard();
    if (!target || clipboard.IsEmpty()) return;
    // Cleared first, so that nothing of an earlier drop mixes with the source taken from the
    // clipboard.
    ClearObjectDrop(DropOperation);
    TakeClipboardAsDropSource(DropOperation, OpenDatabase);
    const QRect cell = vstSheet->CellRect(target, 0);
    // The menu opens just under the left end of the focused row, in screen coordinates.
    // QRect::bottom() is top + height - 1, so a cell at top 40 with height 20 gives y = 61 in the
    // viewport.
    const QPoint point = vstSheet->viewport()->mapToGlobal(QPoint(cell.left(), cell.bottom() + 2));
    const uint8_t kind = SheetPasteKind(clipboard.IsCut(), vstSheet->hasFocus(), KartexConf().optBetweenObjectsMenu);
    SetDropState(&clipboard, target, before ? odmAbove : odmOnNode, point, kind);
}

// The selection says something about the drag only when the drag started in this sheet; for
// another source both selection flags stay false. With rows A and B selected in that order,
// FirstIsTarget is true over A and false over B.
TSheetDrag TfrmFilters4::SheetDragOf(const TRecordsMimeData& drag, PVirtualNode target) const {
    TSheetDrag d;
    d.SourceTag = drag.SourceTag;
    d.FromSheet = drag.SourceList == vstSheet;
    if (!d.FromSheet) return d;
    const std::vector<PVirtualNode> selected = vstSheet->SelectedNodes();
    d.FirstIsTarget = !selected.empty() && selected.front() == target;
    d.SingleHeader = selected.size() == 1 && IsHeaderNode(selected.front());
    return d;
}

// Asked while the drag hovers and once more by DropOnSheet, so both follow the same rules. Without
// a connection every drag is refused.
bool TfrmFilters4::SheetAccepts(const TRecordsMimeData& drag, PVirtualNode target, uint8_t mode) const {
    TSheetDropTarget t;
    t.Exists = target != nullptr;
    t.Header = target && IsHeaderNode(target);
    t.SecurityRoot = SheetDropTargetOf(target).SecurityRoot;
    return Connection && SheetDropAccepted(SheetDragOf(drag, target), t, mode);
}

bool TfrmFilters4::SheetDragEvent(QEvent* e) {
    // Entered with the context button held: its release opens no context menu.
    if (e->type() == QEvent::DragEnter) {
        // Valid for this event type, since QDragEnterEvent derives from QDropEvent through
        // QDragMoveEvent.
        auto* drag = static_cast<QDropEvent*>(e);
        if (TRecordsMimeData::Of(drag->mimeData()) && (drag->buttons() & Qt::RightButton))
            pumList->setProperty("Tag", kDropMenuShown);
    }
    return HandleRecordsDrag(
        e, *vstSheet,
        [this](const TRecordsMimeData& drag, PVirtualNode target, uint8_t mode) {
            return SheetAccepts(drag, target, mode);
        },
        [this](const TRecordsMimeData& drag, PVirtualNode target, uint8_t mode, Qt::KeyboardModifiers keys,
               bool rightButton, QPoint at) { DropOnSheet(drag, target, mode, keys, rightButton, at); });
}

void TfrmFilters4::DropOnSheet(const TRecordsMimeData& drag, PVirtualNode target, uint8_t mode,
                               Qt::KeyboardModifiers keys, bool rightButton, QPoint screenPoint) {
    if (!SheetAccepts(drag, target, mode)) return;
    if (rightButton) pumList->setProperty("Tag", kDropMenuShown);
    // Classes take their own path and leave DropOperation untouched. Only a single class dropped
    // on a node with row data has an effect; several classes at once do nothing.
    if (drag.SourceTag == kDropTagClasses) {
        const TSheetRowData* row = SheetRow(target);
        if (row && drag.Classes.size() == 1) DropClassOnRow(row->Object.Key, drag.Classes.front().Key);
        return;
    }
    ClearObjectDrop(DropOperation);
    TDropSource& s = DropOperation.Info;
    s.Tag = drag.SourceTag;
    s.IsTargetTree = drag.SourceList == vstSheet;
    // The first test keeps two null connections from counting as the same one.
    s.SameConnection = drag.Connection && drag.Connection == Connection;
    s.Count = static_cast<int>(drag.Objects.size());
    if (!drag.Objects.empty()) {
        s.FirstKey = drag.Objects.front().Key;
        s.FirstParentKey = drag.Objects.front().ParentKey;
        const TSheetRowData* row = SheetRow(target);
        // Judged by the first dragged object alone: if its ParentKey is 7 and the target row's is
        // 7 too, this is true, but only for a drag from this sheet.
        s.SameParentNode = s.IsTargetTree && row && row->Object.ParentKey == s.FirstParentKey;
    }
    DropOperation.Wiz.Source = const_cast<QObject*>(drag.SourceList);
    DropOperation.Wiz.SourceObjects = drag.Objects;
    SetDropState(drag.SourceList, target, mode, screenPoint,
                 SheetDropKind(rightButton, keys & Qt::ShiftModifier, KartexConf().optBetweenObjectsMenu));
}

void TfrmFilters4::ShowDropMenu() {
    try {
        // Needs the state that SetDropState has filled in; with no drop pending there is nothing
        // to offer.
        if (!DropOperation.Pending()) return;
        DropOperation.Offered = OfferedObjectDropOperations(DropOperation.Info, SheetDropTargetOf(DropOperation.TargetNode),
                                                            DropOperation.DropMode);
        // Only other objects of this session, and only while the menu is the way between objects.
        if (DropOperation.Offered == 0 || KartexConf().BetweenObjectsMode != 0) return;
        // Offered is a bit mask: each operation code has its own bit, and the wizard entry has a
        // separate one.
        for (int code : kDropMenuOperations) acoo[code]->setVisible(DropOperation.Offered & DropBit(code));
        acooBetweenWizard->setVisible(DropOperation.Offered & kDropWizardBit);
        // After the event that asked: a paste from the sheet's menu comes while that menu still closes.
        const QPoint at = DropOperation.ScreenPoint;
        // The point is captured by value, since DropOperation may change before the timer fires.
        // With pumDrop as the context object, the call is dropped if the menu is destroyed first.
        QTimer::singleShot(0, pumDrop, [this, at] { pumDrop->popup(at); });
    } catch (const std::exception& e) {
        if (ShowMessage) ShowMessage(mtError, LangConst("MT_COMMONERROR", "Chyba"), e.what());
    }
}

// Reading the mark also consumes it, so one right-button drag suppresses one context menu. A Tag
// that was never set reads as 0 and gives false.
bool TfrmFilters4::TakeContextMenuMark() {
    if (pumList->property("Tag").toInt() != kDropMenuShown) return false;
    pumList->setProperty("Tag", 0);
    return true;
}

}  // namespace kx
