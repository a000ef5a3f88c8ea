/*
 * Decides from plain facts about the source, target, mode and modifier keys whether a drop is
 * taken, what it means and where the objects land. ObjectDropModeAt turns a height in a row into
 * the mode that the other functions build on. Acceptance, the choice of an operation and the
 * offered set are separate answers, so a chosen operation still has to be among the offered ones.
 * No state is kept between calls.
 */
#include "client/ui/objects/drop/object_drop_rules.h"

namespace kx {

namespace {

bool Beside(uint8_t mode) { return mode == odmAbove || mode == odmBelow; }

// Nothing is offered for a drop of the object onto itself.
bool OntoItself(const TDropSource& s, const TDropTarget& t) {
    // A copied clipboard entry may be pasted onto its own object, which SendDropDuplicate turns
    // into a copy beside it. A cut one may not.
    if (s.Clipboard) return s.ClipboardCut && s.Count > 0 && s.FirstKey == t.Key;
    return s.FirstIsTarget || (s.Count > 0 && s.FirstKey == t.Key);
}

bool MoveOffered(const TDropSource& s, const TDropTarget& t, uint8_t mode) {
    if (!s.SameConnection) return false;
    if (!s.Clipboard) {
        if (s.IsTargetTree) {
            // Beside a row of the same parent the drop is a reorder, not a move. A target below
            // the first object would place that object inside its own subtree.
            if ((mode != odmOnNode && s.SameParentNode) || s.TargetBelowFirst) return false;
        } else if ((mode != odmOnNode && t.ParentKey == s.FirstParentKey) || s.FirstIsTargetAncestor) {
            return false;
        }
    }
    return !(t.SecurityRoot && (Beside(mode) || t.Key.IsEmpty()));
}

bool OrderOffered(const TDropSource& s, const TDropTarget& t, uint8_t mode) {
    if (s.Clipboard || !s.SameConnection || s.Tag != kDropTagObjectTrees || mode == odmOnNode || t.SecurityRoot)
        return false;
    return s.IsTargetTree ? s.SameParentNode : t.ParentKey == s.FirstParentKey;
}

}  // namespace

bool ObjectDropAccepted(const TDropSource& s, const TDropTarget& t, uint8_t mode, bool unposted) {
    if (unposted || mode == odmNowhere || !t.Exists) return false;
    if (s.Tag != kDropTagClasses && s.Tag != kDropTagObjectTrees && s.Tag != kDropTagObjectLists) return false;
    if (s.IsTargetTree && s.FirstIsTarget) return false;
    if (s.Count == 1 && s.FirstKey.IsEmpty()) return false;
    // Nothing can stand beside the database root, nor beside a security root.
    if (mode != odmOnNode && t.Key.IsEmpty()) return false;
    return !(t.SecurityRoot && (Beside(mode) || t.Key.IsEmpty()));
}

uint8_t ChooseObjectDropOperation(const TDropSource& s, uint8_t mode, const TDropKeys& keys) {
    // The order of the tests sets the priority: the menu flag beats Ctrl, Ctrl beats Shift, and
    // both keys beat the option that shows the menu.
    if (keys.MenuFlag) return odoNone;
    if (keys.Ctrl) return odoAddRelation;
    if (keys.Shift) return odoDuplicateTo;
    if (keys.MenuOption) return odoNone;
    if (s.IsTargetTree && Beside(mode) && s.SameParentNode) return odoChangeIndex;
    return odoMoveTo;
}

uint16_t OfferedObjectDropOperations(const TDropSource& s, const TDropTarget& t, uint8_t mode) {
    if (s.Count <= 0 || !t.Exists || mode == odmNowhere || OntoItself(s, t)) return 0;
    uint16_t bits = 0;
    const auto offer = [&](int operation, bool on) {
        if (on) bits |= DropBit(operation);
    };
    const bool same = s.SameConnection, one = s.Count == 1, onNode = mode == odmOnNode;
    offer(odoMoveTo, MoveOffered(s, t, mode));
    offer(odoAddRelation, same && onNode);
    offer(odoChangeIndex, OrderOffered(s, t, mode));
    offer(odoDuplicateTo, same);
    offer(odoDuplicateToN, same);
    offer(odoIntTransfer, same && one && onNode);
    offer(odoIntSplit, same && one);
    // This must come last, because the wizard bit depends on the bits already set. Objects from
    // another connection set none, so the result stays 0.
    offer(0, bits != 0);
    return bits;
}

int ObjectDropLevelIndex(uint8_t mode, int targetLevelIndex) {
    if (mode == odmOnNode) return -1;
    return targetLevelIndex + (mode == odmBelow ? 1 : 0);
}

int ObjectDropOrderIndex(uint8_t mode, int targetLevelIndex, int sourceLevelIndex) {
    const int index = targetLevelIndex + (mode == odmBelow ? 1 : 0);
    return targetLevelIndex == 0 && sourceLevelIndex == index ? 0 : index;
}

uint8_t ObjectDropModeAt(int y, int rowTop, int rowHeight) {
    if (rowHeight <= 0 || y < rowTop || y >= rowTop + rowHeight) return odmNowhere;
    // For a row at 100 with height 18 the quarter is 4: 100 to 103 is above, 104 to 113 on the
    // node, 114 to 117 below. A row under 4 high has no edge zones.
    const int quarter = rowHeight / 4;
    if (y < rowTop + quarter) return odmAbove;
    if (y >= rowTop + rowHeight - quarter) return odmBelow;
    return odmOnNode;
}

}  // namespace kx
