#include "tray_shortcuts.h"

#include <QMenu>

#include "client/core/caches/shortcut_list.h"
#include "client/core/session/open_databases.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/main_form_tray.h"
#include "client/ui/menus/menu_item_tags.h"
#include "client/ui/menus/solutions_menu.h"

namespace kx {
namespace {

void RunShortCut(TfrmMain& main, const QAction* item) {
    const auto* tag = dynamic_cast<const TKX_ShortCut_ID*>(ItemTag(item));
    const auto* shortCut = tag ? dynamic_cast<const TKX_ShortCut*>(tag->Node) : nullptr;
    if (!shortCut) return;
    const TKX_ShortCutCommand& command = shortCut->Command;
    std::string error;
    main.ExecuteCommand(nullptr, command.GetName(), command.GetParamsText(), command.GetResultsText(), command.Extra,
                        error, true);
}

}  // namespace

void InstallTrayShortCuts(TMainTray& tray, TfrmMain& main) {
    tray.BuildShortCutsMenu = [&main](QMenu* menu, QAction*) {
        if (TKartexOpenDatabaseList* list = OpenDatabases())
            BuildShortCutsMenu(list->ShortCuts, *menu, [&main](QAction* item) { RunShortCut(main, item); });
    };
    tray.ClearShortCutsMenu = [](QMenu* menu) { ClearTaggedMenuItems(*menu); };
}

}  // namespace kx
