// The library's start: the hooks through which the shared exports reach
// the operative store.
#include <QObject>

#include "plugins/stockpad/stockpad_menu.h"
#include "plugins/support/plugin_hooks.h"
#include "plugins/support/server_commander.h"

namespace kx {
namespace {

void StockpadLibraryMain() {
    InitPlugInSupport();
    TPlugInHooks& hooks = PlugInHooks();
    hooks.OnInitFormCheck = [](void* form, const char*) {
        return IsStockpadMainWindow(static_cast<const QObject*>(form));
    };
    hooks.OnGetMenuText = [](void*, std::string& text) { text = StockpadMenuText(StockpadOrdering()); };
    // The commander asks the client for the active connection at its next use.
    hooks.OnSetupConnection = [](bool unregister, int64_t, int64_t, int64_t socket, const char*) {
        if (unregister) ServerCommander().ConnectionGone(reinterpret_cast<TConnectionData*>(socket));
        else ServerCommander().ResetConnection();
    };
}

const bool gStockpadStarted = (StockpadLibraryMain(), true);

}  // namespace
}  // namespace kx
