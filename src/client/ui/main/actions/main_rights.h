#pragma once
// Which of the main window's actions, buttons and pages a user sees, by the
// database generation, the security level and the window rights of the
// session.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kx {

struct TMainRightsContext {
    // 4 for a 4.x database; anything else (3.x, no session) the older rules.
    int Generation = 0;
    int Level = 0;  // 0..3, 3 administrators
    bool PanelInterface = true;
    bool OutlookOption = false;
    // The database's own interface (1 navigation pages, 2 menus); 0 none.
    int ImposedInterface = 0;
    // Whether the window-rights entry of that number hides its window.
    std::function<bool(int entry)> EntryHidden;
};

// Component names with their visibility, in the order they are applied.
std::vector<std::pair<std::string, bool>> MainRightsVisibility(const TMainRightsContext& context);

// The interface style the database switches to (0 navigation pages,
// 1 menus); -1 when it leaves the choice to the user.
int ImposedInterfaceStyle(const TMainRightsContext& context);

// The settings panel's actions for the level, and those shown as check items.
std::vector<std::pair<std::string, bool>> SettingsPanelActions(const TMainRightsContext& context);

// The order of two items of the new-object, filter, report and action
// panels: entries before actions, entries with an order before those
// without; items of one kind by caption, without regard to case.
int ButtonsCompare(int order1, int order2, const std::string& caption1, const std::string& caption2);

}  // namespace kx
