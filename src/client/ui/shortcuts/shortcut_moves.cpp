/*
 * Reorders the entries of a shortcut list for move commands and drops, working in place through
 * SetIndex and MoveToGroup. Groups and shortcuts arrive as base pointers, and small cast helpers
 * tell which kind is at hand and where its siblings live. Moving up or down first narrows the
 * selection to siblings of its first entry, while a drop is refused as a whole if one entry does
 * not fit.
 */
#include "client/ui/shortcuts/shortcut_moves.h"

#include "client/core/caches/shortcut_list.h"

namespace kx {

namespace {

TKX_ShortCutGroup* AsGroup(TKX_ShortCutBase* entry) { return dynamic_cast<TKX_ShortCutGroup*>(entry); }
TKX_ShortCut* AsShortCut(TKX_ShortCutBase* entry) { return dynamic_cast<TKX_ShortCut*>(entry); }

// The pointer serves as an identity for comparing parents, hence void. Null for a null or detached
// entry, which the move functions refuse.
const void* ParentOf(TKX_ShortCutBase* entry) {
    if (TKX_ShortCut* s = AsShortCut(entry)) return s->Group;
    if (TKX_ShortCutGroup* g = AsGroup(entry)) return g->List;
    return nullptr;
}

// The entry must have a parent. The move functions take null as no sibling at that index, such as
// -1 or one past the end.
TKX_ShortCutBase* Sibling(TKX_ShortCutBase* entry, int index) {
    if (TKX_ShortCut* s = AsShortCut(entry)) return s->Group->GetItem(index);
    return AsGroup(entry)->List->GetGroup(index);
}

// The group next to the shortcut's own (step -1 or 1), null at either end.
TKX_ShortCutGroup* NeighbourGroup(TKX_ShortCut& shortCut, int step) {
    TKX_ShortCutList& list = *shortCut.Group->List;
    return list.GetGroup(list.IndexOf(shortCut.Group) + step);
}

// Entry and anchor are siblings: the entry ends right before or after it.
void PlaceBeside(TKX_ShortCutBase* entry, TKX_ShortCutBase* anchor, bool after) {
    // SetIndex takes the final position, and taking the entry out from before the anchor shifts
    // the anchor down by one. With the entry at 1 and the anchor at 3, after gives 3 and before
    // gives 2; with the entry at 3 and the anchor at 1, they give 2 and 1.
    const int from = entry->GetIndex(), at = anchor->GetIndex();
    if (from == at) return;
    if (after) entry->SetIndex(from < at ? at : at + 1);
    else entry->SetIndex(from > at ? at : at - 1);
}

// A shortcut joins the anchor's group and ends beside it.
void PlaceShortCutBeside(TKX_ShortCut* entry, TKX_ShortCut* anchor, bool after) {
    // Indexes compare only within one group, so the group changes first.
    if (entry->Group != anchor->Group) entry->MoveToGroup(anchor->Group, false);
    PlaceBeside(entry, anchor, after);
}

void PlaceBesideAny(TKX_ShortCutBase* entry, TKX_ShortCutBase* anchor, bool after) {
    TKX_ShortCut *s = AsShortCut(entry), *a = AsShortCut(anchor);
    if (s && a) PlaceShortCutBeside(s, a, after);
    else PlaceBeside(entry, anchor, after);
}

bool Contains(const TShortCutEntries& entries, const TKX_ShortCutBase* entry) {
    for (const TKX_ShortCutBase* e : entries)
        if (e == entry) return true;
    return false;
}

}  // namespace

TShortCutEntries SiblingsOfFirst(const TShortCutEntries& selected) {
    TShortCutEntries siblings;
    if (selected.empty()) return siblings;
    const void* parent = ParentOf(selected.front());
    const bool group = AsGroup(selected.front()) != nullptr;
    for (TKX_ShortCutBase* entry : selected)
        if (ParentOf(entry) == parent && (AsGroup(entry) != nullptr) == group) siblings.push_back(entry);
    return siblings;
}

bool MoveEntriesUp(const TShortCutEntries& selected) {
    const TShortCutEntries entries = SiblingsOfFirst(selected);
    if (entries.empty() || !ParentOf(entries.front())) return false;
    TKX_ShortCutBase* first = entries.front();
    if (TKX_ShortCutBase* target = Sibling(first, first->GetIndex() - 1)) {
        // The target's index is read again for each entry because every insertion pushes it down.
        // Moving C and D up in A B C D gives A C B D, then A C D B.
        for (TKX_ShortCutBase* entry : entries) entry->SetIndex(target->GetIndex());
        return true;
    }
    TKX_ShortCut* shortCut = AsShortCut(first);
    TKX_ShortCutGroup* previous = shortCut ? NeighbourGroup(*shortCut, -1) : nullptr;
    if (!previous) return false;
    for (TKX_ShortCutBase* entry : entries) AsShortCut(entry)->MoveToGroup(previous, false);
    return true;
}

bool MoveEntriesDown(const TShortCutEntries& selected) {
    const TShortCutEntries entries = SiblingsOfFirst(selected);
    if (entries.empty() || !ParentOf(entries.front())) return false;
    TKX_ShortCutBase* last = entries.back();
    TKX_ShortCutBase* anchor = Sibling(last, last->GetIndex() + 1);
    size_t next = 0;
    if (!anchor) {
        TKX_ShortCut* shortCut = AsShortCut(last);
        TKX_ShortCutGroup* following = shortCut ? NeighbourGroup(*shortCut, 1) : nullptr;
        if (!following) return false;
        // With no sibling below, the first entry opens the next group and becomes the anchor for
        // the rest, which change group in PlaceShortCutBeside.
        TKX_ShortCut* top = AsShortCut(entries.front());
        top->MoveToGroup(following, true);
        anchor = top;
        next = 1;
    }
    for (; next < entries.size(); ++next) {
        PlaceBesideAny(entries[next], anchor, true);
        // The entry just placed is the next anchor: moving A and B down in A B C D gives B C A D,
        // then C A B D.
        anchor = entries[next];
    }
    return true;
}

bool CanDropEntries(const TShortCutEntries& dragged, const TKX_ShortCutBase* target, TShortCutDrop mode) {
    if (dragged.empty() || !target || Contains(dragged, target)) return false;
    const bool targetIsGroup = dynamic_cast<const TKX_ShortCutGroup*>(target) != nullptr;
    // A selection mixing groups and shortcuts fails for any target: over a group, sdOnto refuses
    // the group and the other modes refuse the shortcut; over a shortcut, the group is refused.
    for (TKX_ShortCutBase* entry : dragged) {
        const bool isGroup = AsGroup(entry) != nullptr;
        if (isGroup && (!targetIsGroup || mode == sdOnto)) return false;
        if (!isGroup && targetIsGroup && mode != sdOnto) return false;
    }
    return true;
}

void DropEntries(const TShortCutEntries& dragged, TKX_ShortCutBase* target, TShortCutDrop mode) {
    if (!CanDropEntries(dragged, target, mode)) return;
    if (mode == sdOnto) {
        for (TKX_ShortCutBase* entry : dragged) AsShortCut(entry)->MoveToGroup(AsGroup(target), false);
        return;
    }
    // Each before the target keeps the order; after it they go last first.
    if (mode == sdAbove)
        for (TKX_ShortCutBase* entry : dragged) PlaceBesideAny(entry, target, false);
    else
        for (auto it = dragged.rbegin(); it != dragged.rend(); ++it) PlaceBesideAny(*it, target, true);
}

std::string FreeCaption(const std::string& base, const std::function<bool(const std::string&)>& taken) {
    if (!taken(base)) return base;
    // Ends when taken returns false, so it has to do so at some point. Gaps are filled: with A and
    // A 2 taken the result is A 1.
    for (int i = 1;; ++i)
        if (const std::string caption = base + " " + std::to_string(i); !taken(caption)) return caption;
}

}  // namespace kx
