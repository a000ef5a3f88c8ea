#pragma once
// The main window's actions that only the Zobrazit menu offers in either
// interface: the windows of the current session that no panel holds, the
// tools and the companion programs.
#include <string>
#include <vector>

namespace kx {

class TfrmMain;

// The actions of that group, in their menu order.
const std::vector<std::string>& ViewMenuWindowActions();

// Puts them on the Zobrazit menu below the module windows, each once.
void AddWindowActionsToViewMenu(TfrmMain& main);

}  // namespace kx
