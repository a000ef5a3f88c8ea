#pragma once
// Moving groups and shortcuts of a list as the shortcuts window's actions and
// drops do: a group only to the place of a group, a shortcut to the place of
// a shortcut or into a group. Entries are given in tree order.
#include <functional>
#include <string>
#include <vector>

namespace kx {

class TKX_ShortCutBase;
class TKX_ShortCutList;

using TShortCutEntries = std::vector<TKX_ShortCutBase*>;

// The entries of the same kind and parent as the first one; the others stay.
TShortCutEntries SiblingsOfFirst(const TShortCutEntries& selected);
// Up: before the previous sibling of the first, else to the end of the
// previous group. Down: after the next sibling of the last, else to the top
// of the next group. False when there is no such place.
bool MoveEntriesUp(const TShortCutEntries& selected);
bool MoveEntriesDown(const TShortCutEntries& selected);

enum TShortCutDrop { sdAbove, sdBelow, sdOnto };
// Whether the entries may go there: groups above or below a group,
// shortcuts above or below a shortcut or onto a group; never onto themselves.
bool CanDropEntries(const TShortCutEntries& dragged, const TKX_ShortCutBase* target, TShortCutDrop mode);
// Above inserts before the target, below after it, onto a group appends.
void DropEntries(const TShortCutEntries& dragged, TKX_ShortCutBase* target, TShortCutDrop mode);

// base, else base + " 1", " 2", ... the first that taken does not know.
std::string FreeCaption(const std::string& base, const std::function<bool(const std::string&)>& taken);

}  // namespace kx
