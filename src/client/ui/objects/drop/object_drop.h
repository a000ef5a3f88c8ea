#pragma once
// The pending drop of the objects window: the wizard's record of the
// operation and its values, with the tree side the window keeps beside it
// (the target node, the source and how it stands against the target).
#include <QPoint>

#include <cstdint>
#include <functional>
#include <vector>

#include "client/ui/admin/classes/bobj_wizard_rules.h"
#include "client/ui/objects/drop/object_drop_rules.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QAction;
class QEvent;
class QMenu;
class QObject;

namespace kx {

struct TObjectDrop {
    // Operation (Action), Key1 and Key2 (FirstKey, SecondKey), Count
    // (Copies), Text1 and Text2 (Value, ValueTo), the dragged objects and the
    // target's record, as the wizard reads and fills them.
    TBObjWizOperation Wiz;
    const void* Source = nullptr;  // the source list, or the clipboard
    TVirtualStringTree* TargetTree = nullptr;
    PVirtualNode TargetNode = nullptr;
    uint8_t DropMode = odmNowhere;
    QPoint ScreenPoint;
    TDropSource Info;
    // The operations the menu offers for this drop (bit 2^code).
    uint16_t Offered = 0;

    bool Pending() const { return Source && TargetTree && TargetNode && DropMode != odmNowhere; }
};

// How an attempt at the operation ended: sent, not possible with what was
// dropped (the user is warned), or stopped by the user.
enum class TDropOutcome { Sent, NotAvailable, Declined };

// Everything back to nothing.
void ClearObjectDrop(TObjectDrop& drop);

class TKartexOpenDatabase;
class TRecordsMimeData;

// The operations the drop menu lists, in its order.
inline constexpr int kDropMenuOperations[] = {odoChangeIndex, odoMoveTo,       odoAddRelation, odoDuplicateTo,
                                              odoDuplicateToN, odoIntTransfer, odoIntSplit};

// The drop menu: the operation actions (acoo by code) of kDropMenuOperations, the wizard's item and
// Storno, each part by a separator; wizard and cancel are made here.
void FillDropMenu(QMenu& menu, QAction* const* acoo, QAction*& wizard, QAction*& cancel);

// Where the drop lands: the list, its row (target: the row's object, if any), the mode and the screen point.
void SetDropPlace(TObjectDrop& drop, TVirtualStringTree* list, PVirtualNode node, uint8_t mode, QPoint screenPoint,
                  const TObjectData* target);

// The program's clipboard as the drop's source: its entries, how they stand to the session.
void TakeClipboardAsDropSource(TObjectDrop& drop, const TKartexOpenDatabase* session);

// The drag events of a list's viewport: entering takes any records, so that the moves over the
// rows are asked; a move or drop over a row at its drop mode is taken when accepts says so, and
// a drop goes to drop with the keys, the right button and the screen point. False for other events.
using TDropAccepts = std::function<bool(const TRecordsMimeData&, PVirtualNode, uint8_t)>;
using TDropDone = std::function<void(const TRecordsMimeData&, PVirtualNode, uint8_t, Qt::KeyboardModifiers, bool, QPoint)>;
bool HandleRecordsDrag(QEvent* e, TVirtualStringTree& list, const TDropAccepts& accepts, const TDropDone& drop);

}  // namespace kx
