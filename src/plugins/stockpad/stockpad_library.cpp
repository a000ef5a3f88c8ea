// The library's start: the hooks through which the shared exports reach
// the operative store.
#include <QObject>
#include <QWidget>

#include "common/language/language_manager.h"
#include "common/ui/model/language_locale.h"
#include "plugins/stockpad/stockpad_data_module.h"
#include "plugins/stockpad/stockpad_file_formats.h"
#include "plugins/stockpad/stockpad_menu.h"
#include "plugins/support/plugin_exports.h"
#include "plugins/support/plugin_hooks.h"
#include "plugins/support/plugin_language.h"
#include "plugins/support/server_commander.h"

namespace kx {
namespace {

void StockpadLanguageChanged(const std::string& langId) {
    // The library keeps settings of its own: its numbers and dates follow the client's language too.
    UseLanguageFormats(langId);
    if (SelectPlugInLanguage("STOCKPAD", "Stockpad", langId)) LoadFileFormatTexts();
    if (TdmOperativeStore* module = StockpadDataModule()) module->TranslateMenu();
}

void StockpadCleanup() {
    delete StockpadDataModule();
    StockpadDataModule() = nullptr;
}

void StockpadLibraryMain() {
    InitPlugInSupport();
    StockpadDataModule() = nullptr;
    TPlugInHooks& hooks = PlugInHooks();
    hooks.OnPlugInStart = [](const std::string&) {
        InitPlugInLanguages("STOCKPAD");
        if (!StockpadDataModule()) StockpadDataModule() = new TdmOperativeStore;
        // Now that the module exists the language call re-captions its menu.
        LanguageChanged(LanguageManager().GetLangID().c_str());
    };
    hooks.OnPlugInCleanup = StockpadCleanup;
    hooks.OnPlugInInfo = [](std::string& text) { text = LangConst("_PLUGININFO"); };
    hooks.OnInitFormCheck = [](void* form, const char*) {
        return IsStockpadMainWindow(static_cast<const QObject*>(form));
    };
    hooks.OnGetMenuText = [](void*, std::string& text) { text = StockpadMenuText(StockpadOrdering()); };
    hooks.OnAssignFormEvents = [](void* form) {
        auto* window = static_cast<QObject*>(form);
        if (StockpadDataModule() && IsStockpadMainWindow(window) && window->isWidgetType())
            StockpadDataModule()->BindMainMenu(static_cast<QWidget*>(window));
    };
    // The commander asks the client for the active connection at its next use.
    hooks.OnSetupConnection = [](bool unregister, int64_t, int64_t, int64_t socket, const char*) {
        ServerCommander().ConnectionChanged(unregister, socket);
    };
    hooks.OnLanguageChanged = StockpadLanguageChanged;
}

const bool gStockpadStarted = (StockpadLibraryMain(), true);

}  // namespace
}  // namespace kx
