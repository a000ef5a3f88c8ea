// Drops onto the object tree: which drags the tree takes and where, the
// operation a drop means, and the drop menu with the in-between wizard.
#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>

#include "client/core/options/internal_clipboard.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/classes/bobj_wizard.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/pickers/rel_popup.h"
#include "client/ui/records_mime_data.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// The operation actions by their codes.
constexpr const char* kDropActionNames[kBObjOperationCount] = {
    "",
    "acooChangeIndex",
    "acooMoveTo",
    "acooAddRelation",
    "acooSynchronize",
    "acooDuplicateTo",
    "acooDuplicateToN",
    "acooSCardTransfer",
    "acooSCardDepot",
    "acooSCardDeliver",
    "acooSCardSplit",
    "acooIntTransfer",
    "acooIntSplit"};

}  // namespace

void ClearObjectDrop(TObjectDrop& drop) { drop = TObjectDrop{}; }

// Sets up both sides of dragging: the tree as a source of its selected objects and as a target,
// with one action per operation code. It creates the actions and the menu that the other drop
// methods use, so it has to run before them.
void TfrmObjects4::InstallObjectDrops() {
    vstTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The connection and the selection are read through callbacks, when they are asked for and not
    // at this point.
    OfferObjectsDrag(*vstTree, kDropTagObjectTrees, [this] { return Connection; }, [this] {
        std::vector<TObjectData> objects;
        for (PVirtualNode node : vstTree->SelectedNodes())
            if (const TObjectData* data = NodeData(node)) objects.push_back(*data);
        return objects;
    });
    vstTree->setAcceptDrops(true);
    vstTree->viewport()->setAcceptDrops(true);
    // Drag and context menu events arrive at the viewport, not at the tree widget, so the filter
    // sits there.
    vstTree->viewport()->installEventFilter(this);
    treeViewport_ = vstTree->viewport();

    pumDrop = new QMenu(this);
    pumDrop->setObjectName("pumDrop");
    // Code 0 stands for no operation and gets no action. For code 3 the text comes from STR_BOA_3,
    // the name is acooAddRelation and the Tag is 3.
    for (int code = 1; code < kBObjOperationCount; ++code) {
        acoo[code] = new QAction(QString::fromStdString(LangConst("STR_BOA_" + std::to_string(code))), this);
        acoo[code]->setObjectName(kDropActionNames[code]);
        acoo[code]->setProperty("Tag", code);
        acoo[code]->setVisible(false);
        connect(acoo[code], &QAction::triggered, this, [this, code] { DropOperationExecute(code); });
    }
    // The wizard and cancel items are created by this call, so they can be connected only after
    // it.
    FillDropMenu(*pumDrop, acoo, acooBetweenWizard, miIBOpCancel);
    acooBetweenWizard->setVisible(false);
    connect(acooBetweenWizard, &QAction::triggered, this, [this] { acooBetweenWizardExecute(); });
    connect(miIBOpCancel, &QAction::triggered, this, [this] { miIBOpCancelClick(); });

    InstallDropDuplicates();
    SelectDropRelation = [this](const TRPL_KEY& fromClass, const TRPL_KEY& toClass, QRect at) {
        TRelationData relation;
        SelectObjectRelation(Connection, fromClass, toClass, TPickerRect{at.left(), at.top(), at.right(), at.bottom()},
                             nullptr, false, relation);
        return relation.Key;
    };
}

// Contains is asked before the node's data is read, so a node that has left the tree yields the
// same empty target (Exists false) as no node at all.
TDropTarget TfrmObjects4::DropTargetOf(PVirtualNode node) const {
    TDropTarget t;
    const TObjectData* data = node && Nodes->Contains(node) ? NodeData(node) : nullptr;
    if (!data) return t;
    t.Exists = true;
    t.Key = data->Key;
    t.ParentKey = data->ParentKey;
    t.SecurityRoot = data->SecurityRoot != 0;
    t.LevelIndex = data->LevelIndex;
    return t;
}

// Describes the dragged records in relation to the target. Within this tree nodes are compared, so
// two nodes of one object stay distinct; for a drag from another list only keys can be compared.
TDropSource TfrmObjects4::DropSourceOf(const TRecordsMimeData& drag, PVirtualNode target) const {
    TDropSource s;
    s.Tag = drag.SourceTag;
    s.IsTargetTree = drag.SourceList == vstTree;
    // Two missing connections do not count as the same one.
    s.SameConnection = drag.Connection && drag.Connection == Connection;
    s.Count = static_cast<int>(drag.SourceTag == kDropTagClasses ? drag.Classes.size() : drag.Objects.size());
    // Dragged classes have no place in the tree, so only their count and first key are filled in.
    if (drag.SourceTag == kDropTagClasses) {
        if (!drag.Classes.empty()) s.FirstKey = drag.Classes.front().Key;
        return s;
    }
    if (drag.Objects.empty()) return s;
    s.FirstKey = drag.Objects.front().Key;
    s.FirstParentKey = drag.Objects.front().ParentKey;
    if (s.IsTargetTree) {
        const std::vector<PVirtualNode> selected = vstTree->SelectedNodes();
        PVirtualNode first = selected.empty() ? FindNode(s.FirstKey) : selected.front();
        s.FirstIsTarget = first && first == target;
        s.SameParentNode = first && target && first->Parent == target->Parent;
        // Climbs from the target's parent to the top. If A is dragged onto C, which lies below B
        // in A, the climb meets B and then A, and TargetBelowFirst becomes true. The target itself
        // is left out, as FirstIsTarget covers it.
        for (PVirtualNode up = target ? target->Parent : nullptr; first && up; up = up->Parent)
            s.TargetBelowFirst = s.TargetBelowFirst || up == first;
    } else {
        for (PVirtualNode up = target ? target->Parent : nullptr; up; up = up->Parent)
            if (const TObjectData* data = Nodes->Contains(up) ? NodeData(up) : nullptr)
                s.FirstIsTargetAncestor = s.FirstIsTargetAncestor || data->Key == s.FirstKey;
    }
    return s;
}

bool TfrmObjects4::TreeDropAccepted(const TRecordsMimeData& drag, PVirtualNode target, uint8_t mode) const {
    if (!qobject_cast<const TVirtualStringTree*>(drag.SourceList)) return false;
    // An enabled post action is taken as a sign of unposted changes, which the drop rules take
    // into account.
    const bool unposted = acPost && acPost->isEnabled();
    return ObjectDropAccepted(DropSourceOf(drag, target), DropTargetOf(target), mode, unposted);
}

bool TfrmObjects4::TreeDragEvent(QEvent* e) {
    // The flag is used up by the first context menu event, so the next right click opens the
    // normal menu again.
    if (e->type() == QEvent::ContextMenu) {
        // A right-button drop has shown its menu: the context menu that follows is not shown.
        if (DropMenuFlag != 1) return false;
        DropMenuFlag = 0;
        return true;
    }
    return HandleRecordsDrag(
        e, *vstTree,
        [this](const TRecordsMimeData& drag, PVirtualNode target, uint8_t mode) {
            return TreeDropAccepted(drag, target, mode);
        },
        [this](const TRecordsMimeData& drag, PVirtualNode target, uint8_t mode, Qt::KeyboardModifiers keys,
               bool rightButton, QPoint at) { TreeDrop(drag, target, mode, keys, rightButton, at); });
}

void TfrmObjects4::TreeDrop(const TRecordsMimeData& drag, PVirtualNode target, uint8_t mode,
                            Qt::KeyboardModifiers keys, bool rightButton, QPoint screenPoint) {
    // The drop passes the same test as the moves before it, so a refused one changes nothing, not
    // even the pending drop.
    if (!TreeDropAccepted(drag, target, mode)) return;
    // Set before the branch for classes, because a context menu event can follow a right-button
    // drop of a class too.
    if (rightButton) DropMenuFlag = 1;
    if (drag.SourceTag == kDropTagClasses) {
        const TRPL_KEY classKey = drag.Classes.front().Key;
        if (Connection) frmDM().SetLastUsedClass(*Connection, classKey);
        if (OnCreateDroppedObject) OnCreateDroppedObject(classKey, target, mode);
        return;
    }
    // The pending drop is reset first, so that no key, text or action of an earlier one reaches
    // this operation.
    ClearObjectDrop(DropOperation);
    DropOperation.Source = drag.SourceList;
    SetDropPlace(DropOperation, vstTree, target, mode, screenPoint, NodeData(target));
    DropOperation.Info = DropSourceOf(drag, target);
    DropOperation.Wiz.Source = const_cast<QObject*>(drag.SourceList);
    DropOperation.Wiz.SourceObjects = drag.Objects;
    const TKartexConf& conf = KartexConf();
    TDropKeys choice;
    choice.MenuFlag = DropMenuFlag == 1;
    choice.Ctrl = keys & Qt::ControlModifier;
    choice.Shift = keys & Qt::ShiftModifier;
    choice.MenuOption = conf.optBetweenObjectsMenu;
    DropOperation.Wiz.Action = ChooseObjectDropOperation(DropOperation.Info, mode, choice);
    // No operation chosen means that the user is asked by menu; otherwise the chosen one runs at
    // once.
    if (DropOperation.Wiz.Action == odoNone)
        ShowDropMenu(false);
    else
        ExecuteDropOperation(true, false);
}

// When the target or the clipboard gives nothing, the drop stays cleared. Pending() is then false
// and ShowDropMenu offers nothing.
void TfrmObjects4::SetClipboardDrop(PVirtualNode target, uint8_t mode, QPoint screenPoint) {
    ClearObjectDrop(DropOperation);
    if (!target || !Nodes->Contains(target) || InternalClipboard().IsEmpty()) return;
    TakeClipboardAsDropSource(DropOperation, OpenDatabase);
    SetDropPlace(DropOperation, vstTree, target, mode, screenPoint, NodeData(target));
}

void TfrmObjects4::ShowDropMenu(bool direct) {
    try {
        // All items are hidden before any early return, since their visibility is later read as
        // the set of allowed operations.
        for (int code = 1; code < kBObjOperationCount; ++code) acoo[code]->setVisible(false);
        acooBetweenWizard->setVisible(false);
        if (!DropOperation.Pending()) return;
        if (DropOperation.Wiz.Action != odoNone && !direct) {
            ExecuteDropOperation(false, false);
            return;
        }
        const TDropTarget target = DropTargetOf(DropOperation.TargetNode);
        DropOperation.Offered = OfferedObjectDropOperations(DropOperation.Info, target, DropOperation.DropMode);
        // The bit of code n is 2^n: an Offered value of 10 (2 + 8) shows the actions of codes 1
        // and 3.
        for (int code = 1; code < kBObjOperationCount; ++code)
            acoo[code]->setVisible(DropOperation.Offered & DropBit(code));
        acooBetweenWizard->setVisible(DropOperation.Offered & kDropWizardBit);
        // A direct call only updates which actions are visible and opens neither menu nor wizard.
        if (direct) return;
        if (KartexConf().BetweenObjectsMode != 0) {
            if (acooBetweenWizard->isVisible()) acooBetweenWizardExecute();
        } else {
            pumDrop->popup(DropOperation.ScreenPoint);
        }
    } catch (const std::exception& e) {
        ShowMessage(mtError, LangConst("MT_COMMONERROR", "Chyba"), e.what());
    }
}

void TfrmObjects4::DropOperationExecute(int operation) {
    DropOperation.Wiz.Action = static_cast<uint8_t>(operation);
    // Codes 7 to 12, acooSCardTransfer to acooIntSplit, go through the wizard first; codes 1 to 6
    // run without it.
    if (operation >= 7 && operation <= 12)
        acooBetweenWizardExecute();
    else
        ExecuteDropOperation(false, false);
}

// The wizard may offer just the operations whose actions are visible, so ShowDropMenu must have
// set them for the current drop. The operation runs only when the wizard ends with success.
void TfrmObjects4::acooBetweenWizardExecute() {
    uint16_t allowed = 0;
    for (int code = 1; code < kBObjOperationCount; ++code)
        if (acoo[code]->isVisible()) allowed |= DropBit(code);
    const bool ok = RunBObjWiz(DropOperation.Wiz, allowed, Connection, DropOperation.Wiz.Action);
    DropMenuFlag = 0;
    if (ok) ExecuteDropOperation(false, true);
}

// The flag is not part of DropOperation, so clearing the drop alone would leave it set and swallow
// a later context menu.
void TfrmObjects4::miIBOpCancelClick() {
    ClearObjectDrop(DropOperation);
    DropMenuFlag = 0;
}

}  // namespace kx
