#pragma once
// The "Operative store" menu the plug-in merges into the client's main
// window, as form text, and the per-user setting that adds its order item.
#include <string>

class QObject;

namespace kx {

// The per-user Stockpad.ini (in the user's plug-in folder).
std::string StockpadIniFileName();
// Ordering of section Stockpad: non-zero is true; missing, unreadable or no number is false.
bool StockpadOrdering();
// The form text of the menu; the order item only with ordering.
std::string StockpadMenuText(bool ordering);
// Whether a window is the client's main window (class TfrmMain, any letter case).
bool IsStockpadMainWindow(const QObject* window);

}  // namespace kx
