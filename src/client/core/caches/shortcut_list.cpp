/*
 * Keeps the tree of list, groups and shortcuts and reports its changes. Parents own their children
 * through unique_ptr, while children hold plain pointers back. A setter that alters a field calls
 * Changed, which climbs the tree: a node inside its own update bracket only counts the change,
 * otherwise it goes on until NotifyChange marks the list modified and tells the notifier.
 * Assignment brings another tree into line in place, matching nodes by caption, so nodes that are
 * kept keep their address.
 */
#include "client/core/caches/shortcut_list.h"

#include <algorithm>

#include "common/logging/kx_assert.h"

namespace kx {

namespace {

template <class T>
int IndexIn(const std::vector<std::unique_ptr<T>>& items, const T* item) {
    // Compares addresses, not contents; -1 means the item is not in this vector.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == item) return static_cast<int>(i);
    return -1;
}

// Moves the item at from to position to, neighbour by neighbour.
template <class T>
void MoveItem(std::vector<std::unique_ptr<T>>& items, int from, int to) {
    // A from of -1 comes from IndexIn for an item that is not in the vector. The empty case must
    // leave here too, since clamp is undefined when its upper bound, -1, is below 0.
    if (from < 0 || items.empty()) return;
    to = std::clamp(to, 0, static_cast<int>(items.size()) - 1);
    // Swapping neighbours keeps the order of the others: moving A from 0 to 2 in A B C gives B A
    // C, then B C A. At most one of the two loops does anything.
    for (; from < to; ++from) std::swap(items[static_cast<size_t>(from)], items[static_cast<size_t>(from) + 1]);
    for (; from > to; --from) std::swap(items[static_cast<size_t>(from)], items[static_cast<size_t>(from) - 1]);
}

// The base class declares these setters pure virtual, so the list has to define them although its
// caption, hint and index are fixed.
void ProgrammingError(std::string_view what) {
    KxAssert(false, "Assertion failed: TKX_ShortCutList." + std::string(what) + " must not be called");
}

}  // namespace

// ---- nodes ----

void TKX_ShortCutBase::BeginUpdate() {
    // Brackets on one node do not nest: Updating is a flag, not a depth, so a second BeginUpdate
    // starts the count again and the first EndUpdate closes the bracket.
    Updating = true;
    ChangeCount = 0;
}

void TKX_ShortCutBase::EndUpdate() {
    // Must come before Changed, which would otherwise count itself into the bracket and report
    // nothing. Three changes inside a bracket give one report, none gives none.
    Updating = false;
    if (ChangeCount >= 1) Changed();
}

bool TKX_ShortCutBase::CountChange() {
    if (!Updating) return false;
    ++ChangeCount;
    return true;
}

void TKX_ShortCutBase::TakeCaption(std::string& field, const std::string& value, std::string_view emptyText) {
    // Comes before the empty test, so setting an empty caption on a node that has none yet does
    // nothing and does not raise.
    if (value == field) return;
    if (value.empty()) throw EShortcutConstraint(std::string(emptyText));
    field = value;
    // Only the first caption is remembered: a node named Mail and later renamed Post keeps Mail as
    // FirstCaption.
    if (!HasFirstCaption) {
        HasFirstCaption = true;
        FirstCaption = value;
    }
    Changed();
}

// ---- shortcut ----

bool TKX_ShortCut::GetVisible() const { return Visible && (!Group || Group->GetVisible()); }

// A shortcut in a hidden group does not count as an agent, though its own flag is kept for when
// the group is shown again.
bool TKX_ShortCut::GetAgent() const { return Agent && (!Group || Group->GetVisible()); }

void TKX_ShortCut::SetVisible(bool value) {
    if (value == Visible) return;
    Visible = value;
    Changed();
}

void TKX_ShortCut::SetAgent(bool value) {
    if (value == Agent) return;
    Agent = value;
    Changed();
}

void TKX_ShortCut::SetCaption(const std::string& value) {
    TakeCaption(Caption, value, "Název zástupce nesmí být prázdný");
}

void TKX_ShortCut::SetHint(const std::string& value) {
    if (value == Hint) return;
    Hint = value;
    Changed();
}

int TKX_ShortCut::GetIndex() const { return Group ? Group->IndexOf(this) : -1; }

void TKX_ShortCut::SetIndex(int index) {
    if (!Group) return;
    MoveItem(Group->ShortCuts, GetIndex(), index);
    // The order belongs to the group, so the group reports it, even when the index stayed the
    // same.
    Group->Changed();
}

void TKX_ShortCut::Changed() {
    // CountChange has to be asked first, because it does the counting. A shortcut that is not in
    // its group's vector reports nothing.
    if (CountChange() || !Group || GetIndex() < 0) return;
    // With no bracket open above, the report names the shortcut itself. Otherwise the change goes
    // to the group, which counts it or hands it to the list's bracket, and the later report names
    // that node.
    if (!Group->IsUpdating() && !Group->List->IsUpdating())
        Group->List->NotifyChange(this);
    else
        Group->Changed();
}

// The shortcut must already be in a group. The brackets gather the changes of both groups, so that
// listeners hear of them only after the shortcut has arrived and Group points to its new owner.
void TKX_ShortCut::MoveToGroup(TKX_ShortCutGroup* group, bool atTop) {
    TKX_ShortCutGroup* from = Group;
    from->BeginUpdate();
    group->BeginUpdate();
    const int i = from->IndexOf(this);
    // self owns the shortcut while it is in neither vector; the erase below then removes only an
    // empty pointer and not the object this method runs on.
    std::unique_ptr<TKX_ShortCut> self = std::move(from->ShortCuts[static_cast<size_t>(i)]);
    from->ShortCuts.erase(from->ShortCuts.begin() + i);
    from->Changed();
    group->ShortCuts.insert(atTop ? group->ShortCuts.begin() : group->ShortCuts.end(), std::move(self));
    Group = group;
    group->Changed();
    group->EndUpdate();
    from->EndUpdate();
}

// Goes through the setters, so a field that is already equal counts no change; the bracket joins
// the rest into one report.
void TKX_ShortCut::AssignTo(TKX_ShortCut& dest) const {
    dest.BeginUpdate();
    dest.SetVisible(Visible);
    dest.SetAgent(Agent);
    dest.SetCaption(Caption);
    dest.SetHint(Hint);
    dest.SetIcons(SmallIcon, LargeIcon);
    if (AssignRequest(Command, dest.Command)) dest.Changed();
    dest.EndUpdate();
}

// ---- group ----

void TKX_ShortCutGroup::SetVisible(bool value) {
    if (value == Visible) return;
    Visible = value;
    Changed();
}

void TKX_ShortCutGroup::SetCaption(const std::string& value) {
    TakeCaption(Caption, value, "Název skupiny zástupců nesmí být prázdný");
}

void TKX_ShortCutGroup::SetHint(const std::string& value) {
    if (value == Hint) return;
    Hint = value;
    Changed();
}

void TKX_ShortCutGroup::SetColor(int value) {
    if (value == Color) return;
    Color = value;
    Changed();
}

int TKX_ShortCutGroup::GetIndex() const { return List ? List->IndexOf(this) : -1; }

void TKX_ShortCutGroup::SetIndex(int index) {
    if (!List) return;
    MoveItem(List->Groups, GetIndex(), index);
    // The report names the list, since the order of the groups is the list's own.
    List->NotifyChange(List);  // at once, also inside an update bracket
}

void TKX_ShortCutGroup::Changed() {
    // A group that is not (yet) in its list reports nothing.
    if (CountChange() || !List || GetIndex() < 0) return;
    if (List->IsUpdating())
        List->Changed();
    else
        List->NotifyChange(this);
}

TKX_ShortCut* TKX_ShortCutGroup::GetItem(int i) const {
    return i >= 0 && i < GetCount() ? ShortCuts[static_cast<size_t>(i)].get() : nullptr;
}

int TKX_ShortCutGroup::IndexOf(const TKX_ShortCut* shortCut) const { return IndexIn(ShortCuts, shortCut); }

// An exact comparison of bytes; of several shortcuts with the same caption the first one wins.
int TKX_ShortCutGroup::IndexOfCaption(std::string_view caption) const {
    for (size_t i = 0; i < ShortCuts.size(); ++i)
        if (ShortCuts[i]->Caption == caption) return static_cast<int>(i);
    return -1;
}

TKX_ShortCut* TKX_ShortCutGroup::AddShortCut(bool atTop) {
    auto shortCut = std::make_unique<TKX_ShortCut>(this);
    // Taken before the move empties shortCut. The pointer stays good while the vector grows,
    // because only the owning pointers move, not the shortcuts.
    TKX_ShortCut* added = shortCut.get();
    ShortCuts.insert(atTop ? ShortCuts.begin() : ShortCuts.end(), std::move(shortCut));
    Changed();
    return added;
}

void TKX_ShortCutGroup::Delete(int i) {
    if (i < 0 || i >= GetCount()) return;
    // Destroys the shortcut, so pointers to it end here and the report below can only name the
    // group.
    ShortCuts.erase(ShortCuts.begin() + i);
    Changed();
}

void TKX_ShortCutGroup::Clear() {
    // One report for the whole group instead of one for each shortcut; an empty group reports
    // nothing.
    BeginUpdate();
    while (!ShortCuts.empty()) Delete(GetCount() - 1);
    EndUpdate();
}

void TKX_ShortCutGroup::AssignTo(TKX_ShortCutGroup& dest) const {
    dest.BeginUpdate();
    dest.SetVisible(Visible);
    dest.SetCaption(Caption);
    dest.SetHint(Hint);
    dest.SetColor(Color);
    // A shortcut renamed in the source is still matched by its first caption.
    for (int i = dest.GetCount() - 1; i >= 0; --i) {
        // The loop runs from the back, so a delete shifts no index that is still to be visited.
        const std::string& caption = dest.ShortCuts[static_cast<size_t>(i)]->Caption;
        const bool kept = std::any_of(ShortCuts.begin(), ShortCuts.end(), [&](const auto& s) {
            return s->Caption == caption || (s->HasFirstCaption && s->FirstCaption == caption);
        });
        if (!kept) dest.Delete(i);
    }
    for (size_t i = 0; i < ShortCuts.size(); ++i) {
        const TKX_ShortCut& source = *ShortCuts[i];
        const int at = dest.IndexOfCaption(source.HasFirstCaption ? source.FirstCaption : source.Caption);
        TKX_ShortCut* target = at >= 0 ? dest.GetItem(at) : dest.AddShortCut(false);
        // Brings the target to the source's position; one just added at the end comes forward in
        // the same way. This counts a change in dest even when nothing moves, so dest reports
        // whenever the source has a shortcut.
        target->SetIndex(static_cast<int>(i));
        source.AssignTo(*target);
    }
    dest.EndUpdate();
}

// ---- list ----

void TKX_ShortCutList::SetVisible(bool) { ProgrammingError("SetVisible"); }
void TKX_ShortCutList::SetCaption(const std::string&) { ProgrammingError("SetCaption"); }
void TKX_ShortCutList::SetHint(const std::string&) { ProgrammingError("SetHint"); }
void TKX_ShortCutList::SetIndex(int) { ProgrammingError("SetIndex"); }

void TKX_ShortCutList::Changed() {
    if (!CountChange()) NotifyChange(this);
}

void TKX_ShortCutList::NotifyChange(TKX_ShortCutBase* node) {
    // Set before the listeners run, so one that looks at Modified already sees the change.
    Modified = true;
    Notifier.Notify(node, "AfterChange");
}

TKX_ShortCutGroup* TKX_ShortCutList::GetGroup(int i) const {
    return i >= 0 && i < GetGroupCount() ? Groups[static_cast<size_t>(i)].get() : nullptr;
}

int TKX_ShortCutList::IndexOf(const TKX_ShortCutGroup* group) const { return IndexIn(Groups, group); }

int TKX_ShortCutList::IndexOfGroup(std::string_view caption) const {
    for (size_t i = 0; i < Groups.size(); ++i)
        if (Groups[i]->Caption == caption) return static_cast<int>(i);
    return -1;
}

TKX_ShortCutGroup* TKX_ShortCutList::AddGroup(bool atTop) {
    auto group = std::make_unique<TKX_ShortCutGroup>(this);
    TKX_ShortCutGroup* added = group.get();
    Groups.insert(atTop ? Groups.begin() : Groups.end(), std::move(group));
    Changed();
    return added;
}

void TKX_ShortCutList::DeleteGroup(int i) {
    if (i < 0 || i >= GetGroupCount()) return;
    Groups.erase(Groups.begin() + i);
    Changed();
}

// Sends no report and leaves Modified as it was. Reset adds the report; ReloadFromStream leaves it
// to the load that follows.
void TKX_ShortCutList::Clear() {
    Groups.clear();
    SmallImages.Clear();
    LargeImages.Clear();
}

void TKX_ShortCutList::Reset() {
    Clear();
    // Sent past NotifyChange, so an emptied list does not count as modified.
    Notifier.Notify(this, "AfterChange");
}

void TKX_ShortCutList::AssignTo(TKX_ShortCutList& dest) const {
    dest.BeginUpdate();
    for (int i = dest.GetGroupCount() - 1; i >= 0; --i) {
        const std::string& caption = dest.Groups[static_cast<size_t>(i)]->Caption;
        const bool kept = std::any_of(Groups.begin(), Groups.end(), [&](const auto& g) {
            return g->Caption == caption || (g->HasFirstCaption && g->FirstCaption == caption);
        });
        if (!kept) dest.DeleteGroup(i);
    }
    for (size_t i = 0; i < Groups.size(); ++i) {
        const TKX_ShortCutGroup& source = *Groups[i];
        const int at = dest.IndexOfGroup(source.HasFirstCaption ? source.FirstCaption : source.Caption);
        TKX_ShortCutGroup* target = at >= 0 ? dest.GetGroup(at) : dest.AddGroup(false);
        // Reports at once for each group, in spite of the bracket on dest, so listeners can be
        // called while the assignment is still under way.
        target->SetIndex(static_cast<int>(i));
        source.AssignTo(*target);
    }
    std::string groupsText, itemsText;
    GetVisibility(groupsText, itemsText);
    // Visibility is carried over as two texts once the groups and shortcuts are in place, and
    // still inside the bracket.
    dest.SetVisibility(groupsText, itemsText);
    dest.EndUpdate();
}

}  // namespace kx
