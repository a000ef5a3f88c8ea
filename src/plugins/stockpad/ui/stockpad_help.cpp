/*
 * Builds the file URL of the help index and hands it to ShellExecute.
 */
#include "plugins/stockpad/ui/stockpad_help.h"

#include "common/files/folders.h"
#include "common/files/process_utils.h"

namespace kx::stockpad {

std::string StockpadHelpUrl() {
    std::string folder = GetUserDataFolder(TSpecialFolder::CommonAppData);
    // The folders /srv/data and /srv/data/ give the same result, with one slash before Help.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    if (folder.starts_with('/')) folder.erase(0, 1);  // "file:///" brings the root
    return "file:///" + folder + "Help/Operativni_sklad/Index.htm";
}

void OpenStockpadHelp() { ShellExecute("Open", StockpadHelpUrl(), ""); }

}  // namespace kx::stockpad
