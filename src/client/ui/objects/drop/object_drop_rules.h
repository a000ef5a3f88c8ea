#pragma once
// What a drop onto the object tree may do: whether the tree takes the drag,
// which operation a plain or modified drop means, which operations the drop
// menu offers, and where the dropped objects land. Plain functions over what
// the drop handler read from the trees, so that they can be checked alone.
#include <cstdint>

#include "common/records/rpl_key.h"

namespace kx {

// Where the drop point lies against the target row.
enum TObjectDropMode : uint8_t { odmNowhere = 0, odmAbove = 1, odmOnNode = 2, odmBelow = 3 };

// Operations between objects; each is also the tag of its menu action and
// bit 2^code in the wizard's set of allowed operations.
enum TObjectDropOperation : uint8_t {
    odoNone = 0,
    odoChangeIndex = 1,
    odoMoveTo = 2,
    odoAddRelation = 3,
    odoSynchronize = 4,
    odoDuplicateTo = 5,
    odoDuplicateToN = 6,
    odoIntTransfer = 11,
    odoIntSplit = 12,
};

// Tags of the drag sources the tree takes.
inline constexpr int kDropTagClasses = 105, kDropTagObjectTrees = 106, kDropTagObjectLists = 107;

inline constexpr uint16_t DropBit(int operation) { return static_cast<uint16_t>(1u << operation); }

// The row dropped on.
struct TDropTarget {
    bool Exists = false;
    TRPL_KEY Key, ParentKey;
    bool SecurityRoot = false;
    int LevelIndex = 0;
};

// The dragged objects (a list's selection or the clipboard's entries) as
// they stand against the target.
struct TDropSource {
    int Tag = 0;                   // the source list's tag; 0 for the clipboard
    bool Clipboard = false;        // the program's clipboard, not a drag
    bool ClipboardCut = false;     // the clipboard holds a cut
    bool IsTargetTree = false;     // dragged inside the tree dropped on
    bool SameConnection = false;   // the objects come from the target's connection
    int Count = 0;                 // selected rows or clipboard entries
    TRPL_KEY FirstKey, FirstParentKey;
    // Inside one tree, read from the nodes: the first selected node is the
    // target, has the target's parent node, or the target lies below it.
    bool FirstIsTarget = false, SameParentNode = false, TargetBelowFirst = false;
    // From another tree: the first object is one of the target's ancestors.
    bool FirstIsTargetAncestor = false;
};

// The tree takes the drag over the target at that mode; never while the
// system edit holds unposted changes.
bool ObjectDropAccepted(const TDropSource& source, const TDropTarget& target, uint8_t mode, bool unposted);

struct TDropKeys {
    bool MenuFlag = false;  // a right-button drop, or the menu was asked for
    bool Ctrl = false, Shift = false;
    bool MenuOption = false;  // the drop menu always (optBetweenObjectsMenu)
};

// The operation a drop means; odoNone shows the drop menu.
uint8_t ChooseObjectDropOperation(const TDropSource& source, uint8_t mode, const TDropKeys& keys);

// The operations the drop menu offers (bit 2^code); kDropWizardBit when the
// wizard is offered too (whenever any operation is).
inline constexpr uint16_t kDropWizardBit = DropBit(0);
uint16_t OfferedObjectDropOperations(const TDropSource& source, const TDropTarget& target, uint8_t mode);

// The level index the objects get under their new parent: the target's
// place (after it when below), or -1 (the last child) onto a node.
int ObjectDropLevelIndex(uint8_t mode, int targetLevelIndex);
// The new place of a reordered object: the target's place (after it when
// below); a first row whose object already stands there goes to 0.
int ObjectDropOrderIndex(uint8_t mode, int targetLevelIndex, int sourceLevelIndex);
// The drop mode at a height inside a row: its upper quarter above, its lower
// quarter below, the rest on the row; outside any row nowhere.
uint8_t ObjectDropModeAt(int y, int rowTop, int rowHeight);

}  // namespace kx
