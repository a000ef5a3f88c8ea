/*
 * Connects the shortcut bar to the main window in both directions. InstallShortCutBar makes the
 * bar with hooks that call into the main window, puts its column, button and menus in place, and
 * then sets the main window's own hooks for restyling, creating shortcuts and exchanging the
 * layout. The hooks hold references to the main window and the list and a plain pointer to the
 * bar, so these must be alive whenever a hook uses them. The visible state and width are shared
 * through main.ShortcutsLayout.
 */
#include "client/ui/shortcuts/main_shortcut_bar.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolButton>

#include <memory>

#include "client/core/caches/shortcut_list.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/windows/desktop_layout_settings.h"
#include "client/ui/shortcuts/shortcut_bar.h"
#include "client/ui/shortcuts/shortcut_from_control.h"
#include "client/ui/shortcuts/shortcut_group_bar.h"
#include "common/language/language_manager.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/lang_texts.h"

namespace kx {

namespace {

constexpr int kMinimumWidth = 100;

void StyleBar(TfrmMain& main, TShortCutGroupBar& bar, int groupIndex) {
    const TKartexConf& conf = KartexConf();
    // A group without a colour of its own takes the configured one. With three colours, index 2
    // uses the third, while 3 and -1 fall back.
    const bool known = groupIndex >= 0 && groupIndex < static_cast<int>(main.ShortcutColours.size());
    const TColor body = known ? main.ShortcutColours[static_cast<size_t>(groupIndex)].Body : conf.WColor_Shortcuts;
    bar.SetLook(conf.SIconsSmall ? 16 : 32, ToQColor(body));
}

// The column left of the work area, the splitter's first handle between them.
void PlaceColumn(TfrmMain& main, TShortCutBar& bar) {
    QSplitter* splitter = main.CrossRoadSplitter();
    if (!splitter) return;
    splitter->insertWidget(0, bar.pShortcuts);
    // Stretch 0 lets the column keep its width while the work area takes up a change in the
    // window's size.
    splitter->setStretchFactor(0, 0);
    // In a QSplitter, handle 0 is never shown; handle 1 lies between the first two widgets. The
    // work area must therefore be in the splitter already.
    splitter->handle(1)->setObjectName("seShortcuts");
    bar.pShortcuts->setMinimumWidth(kMinimumWidth);
}

// The flag is stored in the configuration and the layout even when no width changes. The column is
// only ever made wider here, and only when shown narrower than the saved width.
void Widen(TfrmMain& main, TShortCutBar& bar, bool shown) {
    KartexConf().ShowShortcuts = shown;
    main.ShortcutsLayout.ShowShortcuts = shown;
    QSplitter* splitter = main.CrossRoadSplitter();
    if (!shown || !splitter || bar.pShortcuts->width() >= main.ShortcutsLayout.ShortcutsWidth) return;
    QList<int> sizes = splitter->sizes();
    // The column gains what its neighbour loses: with a saved width of 180, sizes of 100 and 900
    // become 180 and 820. The neighbour stops at 0. Index 0 is the column because PlaceColumn
    // inserted it first.
    const int grow = main.ShortcutsLayout.ShortcutsWidth - sizes[0];
    sizes[0] += grow;
    if (sizes.size() > 1) sizes[1] = std::max(0, sizes[1] - grow);
    splitter->setSizes(sizes);
}

// Menu bar and edit action are found by object name, so they must exist before this runs. A part
// that isn't found is skipped without an error.
void PlaceButtonAndMenus(TfrmMain& main, TShortCutBar& bar) {
    BindLangText(bar.tbShortcuts, LangKey("STR_SHORTCUTS_BAR", "Zástupci"));
    BindLangText(bar.tbShortcuts, LangKey("STR_SHORTCUTS_BAR", "Zástupci"), "toolTip");
    BindLangText(bar.tbShortcuts, LangKey("STR_SHORTCUTS_BAR", "Zástupci"), "accessibleName");
    if (main.PanelNavi && main.PanelNavi->layout()) main.PanelNavi->layout()->addWidget(bar.tbShortcuts);
    BindLangText(bar.miOpen, LangKey("MI_OPEN", "Otevřít"), "title");
    if (auto* menuBar = main.findChild<QMenuBar*>("MainMenu")) menuBar->addMenu(bar.miOpen);
    if (auto* edit = main.findChild<QAction*>("acEditShortCuts")) bar.pumShortcuts->addAction(edit);
}

// The total over all groups; CreateDroppedShortCut compares it before and after to see whether the
// list grew.
int ShortCutCount(const TKX_ShortCutList& list) {
    int count = 0;
    for (const auto& group : list.Groups) count += group->GetCount();
    return count;
}

// A failure shows in an error box; nothing is swallowed. A new shortcut
// joins the desktop's visible items, saved there unless noSave.
void CreateDroppedShortCut(TfrmMain& main, TKX_ShortCutList& list, TKX_ShortCutGroup* group, QObject* source,
                           const QMimeData* data, bool noSave) {
    TShortCutCreation how;
    how.Group = group;
    how.Dropped = data;
    // Asks for the keys held right now, since the modifiers known from past events may be out of
    // date during a drag.
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    how.Keys = {keys.testFlag(Qt::ShiftModifier), keys.testFlag(Qt::AltModifier)};
    how.ProgramFile = QCoreApplication::applicationFilePath().toStdString();
    how.ErrorBox = [&main](const std::string& text) {
        if (main.MessageBox) main.MessageBox(text, LangConst("MT_COMMONERROR", "Chyba"), MB_ICONERROR, {});
    };
    how.RequestLargeIcon = [](TConnectionRec* connection, int, const std::string& iconKey) {
        // The request needs both an open session and a connection; without either, no icon is
        // asked for.
        TKartexOpenDatabase* session = OpenDatabases() ? OpenDatabases()->FindByConnection(connection, true) : nullptr;
        if (!session || !connection) return;
        const TRPL_KEY key = StrToKey(iconKey);
        session->RequestIcon({key.DbID, key.ID, connection->Socket.get()});
    };
    try {
        const int before = ShortCutCount(list);
        TKX_ShortCut* made = CreateShortCut(list, source, how);
        if (!made) return;
        main.CurrentShortCut = made;
        // Only a list that grew makes the shortcut a visible item. With 7 before and 8 after it is
        // added; with 7 and 7 it just becomes the current one.
        if (ShortCutCount(list) > before) main.AddVisibleShortcut(made->Group->Caption, made->Caption, !noSave);
    } catch (const std::exception& e) {
        if (main.ExceptionBox) main.ExceptionBox(LangConst("MT_COMMONERROR", "Chyba"), e.what());
    }
}

// The column's width and the groups' collapse states, in bar order.
void BarLayout(TShortCutBar& bar, TShortcutsLayout& layout, bool read) {
    // With read false, the saved states are applied to the bar, up to the shorter of the two
    // counts: three states for five groups leave the last two as they are. The width isn't applied
    // here; Widen does that.
    if (!read) {
        for (int i = 0; i < bar.BarCount() && i < static_cast<int>(layout.GroupCollapsed.size()); ++i)
            bar.Bar(i)->SetCollapsed(layout.GroupCollapsed[static_cast<size_t>(i)]);
        return;
    }
    // A hidden column leaves the last stored width alone, so it's still there when the column is
    // shown again.
    if (bar.pShortcuts->isVisible()) layout.ShortcutsWidth = bar.pShortcuts->width();
    // The states are stored by position, so they fit only while the groups keep their order.
    layout.GroupCollapsed.clear();
    for (int i = 0; i < bar.BarCount(); ++i) layout.GroupCollapsed.push_back(bar.Bar(i)->Collapsed());
}

// slot: the bar, once made.
TShortCutBarHooks BarHooks(TfrmMain& main, TKX_ShortCutList& list, const std::shared_ptr<TShortCutBar*>& slot) {
    TShortCutBarHooks hooks;
    hooks.Run = [&main](const TKX_ShortCut& shortCut) { main.RunShortCut(shortCut); };
    hooks.Connecting = [&main] { return main.Connections() && main.Connections()->Manager().LoginBusy; };
    hooks.CommandBusy = [&main] { return main.Executor().Busy() || main.Executor().CommandPending(); };
    hooks.Warn = [&main](const std::string& text) {
        if (main.MessageBox) main.MessageBox(text, LangConst("MT_WARNING", "Upozornění"), MB_ICONWARNING, {});
    };
    hooks.Save = [&main] {
        if (main.Hooks.SaveShortCuts) main.Hooks.SaveShortCuts();
    };
    hooks.Style = [&main](TShortCutGroupBar& bar, int groupIndex) { StyleBar(main, bar, groupIndex); };
    // The hooks are made before the bar, so this one reaches it through the slot. A call during
    // the bar's construction finds the slot empty and does nothing.
    hooks.Shown = [&main, slot](bool shown) {
        if (*slot) Widen(main, **slot, shown);
    };
    // Compares addresses only and doesn't touch the list's content, so it can be asked after the
    // open databases are gone.
    hooks.ListAlive = [&list] { return OpenDatabases() && &OpenDatabases()->ShortCuts == &list; };
    hooks.CreateShortCut = [&main, &list](TKX_ShortCutGroup* group, QObject* source, const QMimeData* data) {
        // A drop onto the bar passes false for noSave, so a new item is saved to the desktop.
        CreateDroppedShortCut(main, list, group, source, data, false);
    };
    hooks.VisibilityRead = [&main](const std::string& groupsShow, const std::string& itemsShow) {
        main.ShortcutsLayout.GroupsShow = groupsShow;
        main.ShortcutsLayout.ItemsShow = itemsShow;
    };
    hooks.MenuRebuilt = [&main] { main.RefreshWindowShortCutMenus(nullptr); };
    return hooks;
}

}  // namespace

TShortCutBar& InstallShortCutBar(TfrmMain& main, TKX_ShortCutList& list) {
    // The slot breaks the circle between bar and hooks: the hooks share it while it's empty, and
    // it's filled as soon as the constructor returns.
    auto slot = std::make_shared<TShortCutBar*>(nullptr);
    auto* bar = new TShortCutBar(&main, list, BarHooks(main, list, slot));
    *slot = bar;
    PlaceColumn(main, *bar);
    PlaceButtonAndMenus(main, *bar);
    // The colours come first because StyleBar reads them from the main window when the bars are
    // restyled.
    main.Hooks.RestyleShortCutBars = [&main, bar] {
        main.ApplyShortcutColors();
        bar->SetShowShortcuts(KartexConf().ShowShortcuts);
        bar->RestyleShortCutBars();
    };
    // Run once at once, to give the new bar its first look and visibility. The slot and the column
    // must be set by then, as showing the bar may widen it.
    main.Hooks.RestyleShortCutBars();
    // There's no drag data on this path, and the caller decides whether the new item is saved.
    main.Hooks.CreateShortCut = [&main, &list](TKX_ShortCutGroup* group, QObject* source, bool noSave) {
        CreateDroppedShortCut(main, list, group, source, nullptr, noSave);
    };
    main.Hooks.ShortcutBarLayout = [bar](TShortcutsLayout& layout, bool read) { BarLayout(*bar, layout, read); };
    return *bar;
}

}  // namespace kx
