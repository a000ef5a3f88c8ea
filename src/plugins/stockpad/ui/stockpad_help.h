#pragma once
// The operative store's help pages, opened by the desktop's opener.
#include <string>

namespace kx::stockpad {

// "file:///" + the all-users data folder + "Help/Operativni_sklad/Index.htm".
std::string StockpadHelpUrl();
void OpenStockpadHelp();

}  // namespace kx::stockpad
