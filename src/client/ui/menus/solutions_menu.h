#pragma once
// The solutions popup of the main window: every open session with its
// solutions, those of database type "DATA" on the top level and the others
// in one submenu per type at the end; separator lines between the items of
// different sessions and before the type submenus. Also the shortcut popup
// and the colouring of the solutions button by database type.
#include <functional>
#include <string>

class QAction;
class QMenu;

namespace kx {

class TKartexOpenDatabase;
class TKX_ShortCutList;
struct TKX_Solution;
struct TGlowButtonAppearance;

using TMenuClickHandler = std::function<void(QAction* item)>;

// "<short name> - <name> (<display name>)" for a solution, the connection's
// display name for a session without one; three blanks follow.
std::string SolutionItemCaption(const TKartexOpenDatabase& session, const TKX_Solution* solution);
// Adds or refreshes the items of one session.
void BuildSolutionsMenu(QMenu& menu, TKartexOpenDatabase& session, const TMenuClickHandler& onClick);
// Checks exactly the item of that solution of that session (and the type
// submenu holding it); true when an item was checked.
bool CheckSolutionItems(QMenu& menu, const TKartexOpenDatabase* session, int solId);
// The same for sessions without solutions.
bool CheckSessionItems(QMenu& menu, const TKartexOpenDatabase* session);
// Clears the tagged items, then puts one submenu per shortcut group with a
// visible shortcut at the top, in list order.
void BuildShortCutsMenu(TKX_ShortCutList& list, QMenu& menu, const TMenuClickHandler& onClick);
// Colours the normal set by database type (gradient: vertical, else radial);
// true when its border colour changed.
bool ApplyDbTypeButtonAppearance(const std::string& dbType, TGlowButtonAppearance& appearance, bool gradient);

}  // namespace kx
