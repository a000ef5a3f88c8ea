// The main window's desktop look: the shortcut bar's settings, the window-tab
// panel with its style and place, the progress indicator and the commands
// that act on all child windows.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QVBoxLayout>

#include <filesystem>

#include "client/core/caches/shortcut_list.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/windows/window_tabs.h"
#include "client/ui/framework/owned_window.h"
#include "client/ui/framework/window_list.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/ui/model/lang_texts.h"

namespace kx {
namespace {

// Moves the main window's look between the desktop file, the global settings and the widgets.
// Loading reads the file into ShortcutsLayout and KartexConf() first and only then calls the hooks
// and windowTabs_, which work from those values; saving goes the other way. The window-tab
// commands change the panel and its stored setting together, so that SyncMDITabsShown finds them
// equal. The window commands at the end act on the child forms, and closing is posted to the event
// loop instead of being done inside the click.
constexpr const char* kLayoutHomePageClass = "TfrmHomePage";

// A null form counts as not being the home page, so callers can pass ActiveChildForm() unchecked.
bool LayoutIsHomePage(const TQVC_Form* form) { return form && form->ClassName() == kLayoutHomePageClass; }

// The tab bar setting of the interface in use (0 the navigation pages).
bool& LayoutShowTabsSetting() {
    // The result is a reference into the global settings, so assigning to it stores the choice for
    // the interface in use and leaves the other interface's flag alone.
    TKartexConf& conf = KartexConf();
    return InterfaceStyle == 0 ? conf.ShowMDITabs4 : conf.ShowMDITabs;
}

}  // namespace

// The file the desktop manager has open comes first. Without one, the last-desktop file in the
// manager's folder is used, or in the general desktops folder while there is no manager yet.
std::string TfrmMain::MainDesktopFile() const {
    if (desktopManager_ && !desktopManager_->FileName().empty()) return desktopManager_->FileName();
    const std::string folder = desktopManager_ ? desktopManager_->Directory() : ClientFolders().DesktopsFolder;
    return folder + kLastDesktop + kDesktopExt;
}

// Returns what ReadShortcutsLayout reports as changed; ApplyDesktopShortcuts sets the filter only
// then. Before openDatabases_ exists the group count is passed as 0.
bool TfrmMain::LoadShortcutsLayout() {
    const TIniDocument desktop = TIniDocument::Load(MainDesktopFile());
    const TIniDocument product = TIniDocument::Load(GetProductIniFileName());
    TKX_ShortCutList* list = openDatabases_ ? &openDatabases_->ShortCuts : nullptr;
    const bool changed = ReadShortcutsLayout(desktop, product, list ? list->GetGroupCount() : 0, ShortcutsLayout);
    // Restyling may report the list's own texts; the desktop's are kept.
    const std::string groupsShow = ShortcutsLayout.GroupsShow, itemsShow = ShortcutsLayout.ItemsShow;
    TKartexConf& conf = KartexConf();
    // The settings are copied before the restyle hooks run, so that a hook reading KartexConf()
    // already finds the new desktop's values.
    conf.SIconsSmall = ShortcutsLayout.SIconsSmall;
    conf.SWordWrap = ShortcutsLayout.SWordWrap;
    conf.WColor_Shortcuts = ShortcutsLayout.WColor_Shortcuts;
    conf.ShowShortcuts = ShortcutsLayout.ShowShortcuts;
    conf.SGradStyle = ShortcutsLayout.SGradStyle;
    ApplyShortcutColors();
    if (Hooks.RestyleShortCutBars) Hooks.RestyleShortCutBars();
    if (Hooks.ShortcutBarLayout) Hooks.ShortcutBarLayout(ShortcutsLayout, false);
    ShortcutsLayout.GroupsShow = groupsShow;
    ShortcutsLayout.ItemsShow = itemsShow;
    return changed;
}

void TfrmMain::ApplyDesktopShortcuts() {
    if (LoadShortcutsLayout()) ApplyShortcutFilter(ShortcutsLayout.GroupsShow, ShortcutsLayout.ItemsShow);
}

// Has two modes. With a document, the whole layout is refreshed from the settings and written into
// it, and saving the document is left to the caller. With null, the desktop file is loaded, only
// the visibility part is replaced, and the file is saved at once, so its other entries stay as
// loaded.
void TfrmMain::SaveShortcutSettings(TIniDocument* desktop) {
    if (desktop) {
        const TKartexConf& conf = KartexConf();
        ShortcutsLayout.SIconsSmall = conf.SIconsSmall;
        ShortcutsLayout.SWordWrap = conf.SWordWrap;
        ShortcutsLayout.WColor_Shortcuts = conf.WColor_Shortcuts;
        ShortcutsLayout.ShowShortcuts = conf.ShowShortcuts;
        ShortcutsLayout.SGradStyle = conf.SGradStyle;
        if (Hooks.ShortcutBarLayout) Hooks.ShortcutBarLayout(ShortcutsLayout, true);
        return WriteShortcutsLayout(*desktop, ShortcutsLayout);
    }
    const std::string file = MainDesktopFile();
    try {
        TIniDocument ini = TIniDocument::Load(file);
        WriteShortcutsVisibility(ini, ShortcutsLayout);
        ini.Save(file);
    } catch (const std::exception& e) {
        // A failed load or save is reported and goes no further; the visibility in memory stays as
        // set.
        ReportException(e.what(), e);
    }
}

void TfrmMain::AddVisibleShortcut(const std::string& group, const std::string& caption, bool save) {
    // The entry is added to a copy, and ApplyShortcutFilter then puts the text into
    // ShortcutsLayout and the shortcut list together.
    std::string items = ShortcutsLayout.ItemsShow;
    AddVisibleShortcutEntry(items, group, caption);
    ApplyShortcutFilter(ShortcutsLayout.GroupsShow, items);
    if (save) SaveShortcutSettings(nullptr);
}

void TfrmMain::ApplyShortcutFilter(std::string groupsText, std::string itemsText) {
    ShortcutsLayout.GroupsShow = groupsText;
    ShortcutsLayout.ItemsShow = itemsText;
    if (TKX_ShortCutList* list = openDatabases_ ? &openDatabases_->ShortCuts : nullptr)
        list->SetVisibility(groupsText, itemsText);
}

// Rebuilds one entry per shortcut group, in group order, so an index into ShortcutColours is the
// group's index. It must run again when groups, the base colour or the gradient style change.
void TfrmMain::ApplyShortcutColors() {
    ShortcutColours.clear();
    TKX_ShortCutList* list = openDatabases_ ? &openDatabases_->ShortCuts : nullptr;
    const int count = list ? list->GetGroupCount() : 0;
    for (int i = 0; i < count; ++i) {
        const int own = list->GetGroup(i)->Color;
        // A group colour of 0 or clNone means the group has none of its own and takes the
        // desktop's shortcut colour.
        const TColor base = own != 0 && own != clNone ? static_cast<TColor>(own) : ShortcutsLayout.WColor_Shortcuts;
        ShortcutColours.push_back(ShortcutGroupColours(base, ShortcutsLayout.SGradStyle));
    }
}

void TfrmMain::LoadDesktopSettings() {
    const TIniDocument ini = TIniDocument::Load(MainDesktopFile());
    if (Hooks.CrossRoadDesktop) {
        // The hook gets its own copy, so nothing it does to the document can affect the reads
        // below.
        TIniDocument copy = ini;
        Hooks.CrossRoadDesktop(copy, true);
    }
    TKartexConf& conf = KartexConf();
    // The three tab values fall back to the current settings when the key is missing, so a desktop
    // file without them keeps the present layout. Most keys further down fall back to fixed
    // defaults instead.
    conf.MDITabWidth = ini.ReadInteger("Special.MDITabs", "TabWidth", conf.MDITabWidth);
    conf.MDITabPos = ini.ReadInteger("Special.MDITabs", "TabPos", conf.MDITabPos);
    conf.MDITabStyle = ini.ReadInteger("Special.MDITabs", "TabStyle", conf.MDITabStyle);
    CheckMDITabWidth(conf.MDITabWidth);
    CheckMDITabPos(conf.MDITabPos);
    CheckMDITabStyle(conf.MDITabStyle);
    conf.ShowMDITabs = ini.ReadBool("Special.MDITabs", "ShowMDITabs", conf.ShowMDITabs);
    conf.ShowMDITabs4 = ini.ReadBool("Special.MDITabs", "ShowMDITabs4", conf.ShowMDITabs4);
    // Both flags must be read before this, because the interface in use decides which of them
    // counts.
    windowTabs_->SetShown(LayoutShowTabsSetting());
    SemiCloseFlag = ini.ReadBool("Special.frmConns", "SemiCloseFlag", true);
    conf.ShowHomePageToolBar = ini.ReadBool("Special.HomePage", "ShowHomePageToolBar", false);
    conf.HomePageMax = ini.ReadBool("Special.HomePage", "HomePageMax", true);
    conf.ObjectsAddToolBar = ini.ReadBool("Special.Misc", "ObjectsAddToolBar", true);
    conf.ObjAddToolBarStyle = ini.ReadInteger("Special.Misc", "ObjAddToolBarStyle", 0);
    conf.ShortcutsIntegration = ini.ReadBool("Special.Misc", "ShortcutsIntegration", true);
    const std::string indicator = ini.ReadString("Special.Misc", "ProgressIndicator", "");
    DatabaseFilter = ini.ReadString("Special.Misc", "DatabaseFilter", "");
    // The indicator is loaded again only when its name changed or the panel has none yet.
    if (indicator != ProgressIndicator || !windowTabs_->HasProgressIndicator()) {
        ProgressIndicator = indicator;
        LoadProgressIndicator();
    }
    ApplyMDITabLayout();
}

void TfrmMain::ApplyMDITabLayout() {
    const TKartexConf& conf = KartexConf();
    windowTabs_->ApplyLayout(conf.MDITabStyle, conf.MDITabPos, conf.MDITabWidth, tbMainFncs, statusBar_);
}

void TfrmMain::LoadProgressIndicator() {
    const std::string file = ProgressIndicatorFile(ProgressIndicator, GetUserDataFolder(TSpecialFolder::AppData));
    std::error_code ec;
    // The error_code form of exists() does not throw: an unreadable path counts as missing, and
    // the panel is then given an empty name.
    windowTabs_->LoadProgressIndicator(std::filesystem::exists(file, ec) ? file : std::string());
}

void TfrmMain::acShowMDITabsClick() {
    // The new state comes from the panel and not from the action's check mark, which the click has
    // already flipped.
    const bool shown = !windowTabs_->Shown();
    windowTabs_->SetShown(shown);
    LayoutShowTabsSetting() = shown;
    ApplyMDITabLayout();
}

// Brings the panel in line with the stored setting and returns true only if it had to change.
bool TfrmMain::SyncMDITabsShown() {
    const bool shown = LayoutShowTabsSetting();
    if (windowTabs_->Shown() == shown) return false;
    windowTabs_->SetShown(shown);
    return true;
}

void TfrmMain::miCloseMDITabsClick() {
    windowTabs_->SetShown(false);
    LayoutShowTabsSetting() = false;
}

// ------------------------------------------------------------------ all child windows

void TfrmMain::tbWinMinAllClick() {
    for (TQVC_Form* form : ChildForms())
        if (form->isVisible()) form->showMinimized();
    try {
        QApplication::processEvents();
    } catch (const std::exception& e) {
        ReportException(e.what(), e);
    }
}

void TfrmMain::tbWinNormAllClick() {
    for (TQVC_Form* form : ChildForms())
        if (form->isVisible() && form->isMinimized()) form->showNormal();
}

void TfrmMain::tbWinTileAllClick() {
    if (TQVC_Form* active = ActiveChildForm(); active && IsShownMaximized(*active) && !RestoreFromArea(*active))
        active->showNormal();
    QApplication::processEvents();
    // processEvents() can run handlers that close windows or the program, so the stop test and the
    // collecting of forms come after it.
    if (Stopping()) return;
    std::vector<TQVC_Form*> forms;
    for (TQVC_Form* form : ChildForms())
        if (form->isVisible() && !form->isMinimized()) forms.push_back(form);
    if (forms.empty()) return;
    // Side by side over the work area, each the same width.
    const QRect area = RealClientArea();
    // The empty test above keeps this from dividing by zero. An area 1000 wide with three forms
    // gives 333 each, at offsets 0, 333 and 666; the last pixel stays free.
    const int width = area.width() / static_cast<int>(forms.size());
    for (size_t i = 0; i < forms.size(); ++i)
        forms[i]->setGeometry(area.left() + static_cast<int>(i) * width, area.top(), width, area.height());
}

void TfrmMain::tbWinCloseAllClick() { CloseAllWindows(true); }

// With onlyActive and no active child the list holds a single null, which the loop skips. The home
// page is left open in both modes.
void TfrmMain::PostCloseToChildren(bool onlyActive) {
    const std::vector<TQVC_Form*> forms = onlyActive ? std::vector<TQVC_Form*>{ActiveChildForm()} : ChildForms();
    for (TQVC_Form* form : forms) {
        if (!form || LayoutIsHomePage(form)) continue;
        // The close runs after the current handler has returned, and an earlier close may have
        // deleted this form by then, hence the weak pointer.
        QPointer<TQVC_Form> guarded(form);
        QMetaObject::invokeMethod(
            this, [guarded] { if (guarded) guarded->close(); }, Qt::QueuedConnection);
    }
}

void TfrmMain::AdvGlowButton2Click() { PostCloseToChildren(false); }

void TfrmMain::acWindowCloseExecute() { PostCloseToChildren(true); }

void TfrmMain::UpdateWindowCloseAction() {
    // With no active child the action stays enabled, and a click then does nothing.
    if (acWindowClose) acWindowClose->setEnabled(!LayoutIsHomePage(ActiveChildForm()));
}

void TfrmMain::CreateWindowActions(QMenu* menu) {
    const auto make = [&](QAction*& action, const char* name, const TLangKey& caption,
                          void (TfrmMain::*run)()) {
        action = menu->addAction(QString());
        action->setObjectName(name);
        BindLangText(action, caption);
        // run is captured by value, because the parameter is gone by the time the action fires.
        connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
    };
    make(tbWinMinAll, "miWinMinAll", LangKey("MI_WINMINALL", "Minimalizovat vše"), &TfrmMain::tbWinMinAllClick);
    make(tbWinNormAll, "miWinNormAll", LangKey("MI_WINNORMALL", "Obnovit vše"), &TfrmMain::tbWinNormAllClick);
    make(tbWinTileAll, "miWinTileAll", LangKey("MI_WINTILEALL", "Uspořádat vedle sebe"), &TfrmMain::tbWinTileAllClick);
    make(tbWinCloseAll, "miWinCloseAll", LangKey("MI_WINCLOSEALL", "Zavřít vše"), &TfrmMain::tbWinCloseAllClick);
    make(acWindowClose, "acWindowClose", LangKey("AC_WINDOWCLOSE", "Zavřít okno"), &TfrmMain::acWindowCloseExecute);
    make(acShowMDITabs, "acShowMDITabs", LangKey("AC_SHOWMDITABS", "Záložky oken"), &TfrmMain::acShowMDITabsClick);
    acShowMDITabs->setCheckable(true);
    // The click toggles by itself: the check follows the panel.
    acShowMDITabs->setChecked(true);
    windowTabs_->BindShowAction(acShowMDITabs);
    make(miCloseMDITabs, "miCloseMDITabs", LangKey("MI_CLOSEMDITABS", "Skrýt záložky oken"),
         &TfrmMain::miCloseMDITabsClick);
    // The active child can change between openings, so the close action's state is worked out each
    // time the menu is about to show.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateWindowCloseAction(); });
}

}  // namespace kx
