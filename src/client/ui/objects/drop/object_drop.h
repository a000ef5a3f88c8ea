#pragma once
// The pending drop of the objects window: the wizard's record of the
// operation and its values, with the tree side the window keeps beside it
// (the target node, the source and how it stands against the target).
#include <QPoint>

#include <cstdint>
#include <vector>

#include "client/ui/admin/classes/bobj_wizard_rules.h"
#include "client/ui/objects/drop/object_drop_rules.h"
#include "common/ui/virtual_tree/virtual_tree.h"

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

}  // namespace kx
