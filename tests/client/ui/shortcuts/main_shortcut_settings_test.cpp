// The shortcut column's settings in the desktop file, with the real main
// window offscreen: a saved desktop keeps the look, the width, the groups'
// collapse states and the visibility texts, and a load gives them back; a
// new shortcut joins the visible items, written to the desktop unless the
// caller asks not to; the windows that show shortcuts rebuild their menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <memory>

#include "client/core/caches/shortcut_list.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/conns_window.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/main/main_form.h"
#include "client/ui/shortcuts/main_shortcut_files.h"
#include "client/ui/shortcuts/shortcut_bar.h"
#include "client/ui/shortcuts/shortcut_group_bar.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

class ShortcutBarSettings : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        KartexConf() = TKartexConf();
        main = std::make_unique<TfrmMain>();
        main->MessageBox = [this](const std::string& text, const std::string&, int, const std::string&) {
            boxes.push_back(text);
            return 1;
        };
        main->ExceptionBox = [this](const std::string& text, const std::string&) { boxes.push_back(text); };
        InstallShortCutFiles(*main);
        desktop = ClientFolders().DesktopsFolder + "Prace.dsk";
        test::WriteFile(desktop, "[VisibleForms]\r\n");
        main->DesktopManager()->SetFileName(desktop);
    }
    void TearDown() override {
        main.reset();
        KartexConf() = TKartexConf();
    }
    TKX_ShortCutList& List() { return OpenDatabases()->ShortCuts; }
    TShortCutBar& Bar() { return *main->findChild<TShortCutBar*>("ShortCutBar"); }
    void Group(const std::string& caption, std::initializer_list<const char*> shortCuts) {
        List().BeginUpdate();
        TKX_ShortCutGroup* group = List().AddGroup(false);
        group->SetCaption(caption);
        for (const char* name : shortCuts) {
            TKX_ShortCut* s = group->AddShortCut(false);
            s->SetCaption(name);
            s->Command.SetName(std::string("system.") + name);
        }
        List().EndUpdate();
    }
    std::string Stored(const char* key) const {
        return TIniDocument::Load(desktop).ReadString("Special.Shortcuts", key, "<none>");
    }

    test::TestFolderRoots roots;
    std::unique_ptr<TfrmMain> main;
    std::string desktop;
    std::vector<std::string> boxes;
};

TEST_F(ShortcutBarSettings, ASavedDesktopKeepsTheColumnsSettingsAndALoadGivesThemBack) {
    Group("A", {"a1", "a2"});
    Group("B", {"b1"});
    List().GetGroup(1)->SetVisible(false);
    List().GetGroup(0)->GetItem(1)->SetVisible(false);
    Bar().Bar(0)->SetCollapsed(true);
    KartexConf().SIconsSmall = true;
    EXPECT_EQ(main->ShortcutsLayout.GroupsShow, "\"A\"") << "the main window reads the list's visibility";

    TIniDocument saved;
    main->DskSaveSpecial(saved, nullptr);
    EXPECT_EQ(saved.ReadInteger("Special.Shortcuts", "ShortcutsStyle", 0), 2);
    EXPECT_TRUE(saved.ReadBool("Special.Shortcuts", "SIconsSmall", false));
    EXPECT_EQ(saved.ReadString("Special.Shortcuts", "ShortcutXPGroups", ""), "1,0");
    EXPECT_EQ(saved.ReadString("Special.Shortcuts", "GroupsShow", ""), "\"A\"");
    EXPECT_EQ(saved.ReadString("Special.Shortcuts", "ItemsShow", ""), "\"A\\a1\"");
    saved.Save(desktop);

    // Everything shown and opened again; the desktop's load brings its state back.
    List().GetGroup(1)->SetVisible(true);
    List().GetGroup(0)->GetItem(1)->SetVisible(true);
    Bar().Bar(0)->SetCollapsed(false);
    KartexConf().SIconsSmall = false;
    main->ApplyDesktopShortcuts();
    EXPECT_FALSE(List().GetGroup(1)->GetVisible());
    EXPECT_FALSE(List().GetGroup(0)->GetItem(1)->Visible);
    EXPECT_TRUE(List().GetGroup(0)->GetItem(0)->Visible);
    EXPECT_TRUE(Bar().Bar(0)->Collapsed());
    EXPECT_FALSE(Bar().Bar(1)->Collapsed());
    EXPECT_TRUE(KartexConf().SIconsSmall);
}

TEST_F(ShortcutBarSettings, ShortcutCreationOfANewShortcutWritesTheVisibleItemsUnlessNoSave) {
    Group("A", {"a1", "a2"});
    List().GetGroup(0)->GetItem(1)->SetVisible(false);
    ASSERT_TRUE(main->Hooks.CreateShortCut);
    QObject* program = QCoreApplication::instance();

    main->Hooks.CreateShortCut(nullptr, program, true);
    ASSERT_EQ(List().GetGroupCount(), 2) << (boxes.empty() ? "" : boxes.front());
    const std::string group = List().GetGroup(1)->Caption;
    const std::string entry = "\"" + group + "\\*\"";
    EXPECT_NE(main->ShortcutsLayout.ItemsShow.find(entry), std::string::npos) << main->ShortcutsLayout.ItemsShow;
    EXPECT_EQ(Stored("ItemsShow"), "<none>") << "noSave leaves the desktop alone";

    // The same shortcut again is no new one: nothing is written either.
    main->Hooks.CreateShortCut(nullptr, program, false);
    EXPECT_EQ(List().GetGroup(1)->GetCount(), 1);
    EXPECT_EQ(Stored("ItemsShow"), "<none>");

    List().GetGroup(1)->Delete(0);
    main->Hooks.CreateShortCut(nullptr, program, false);
    EXPECT_EQ(List().GetGroup(1)->GetCount(), 1);
    EXPECT_EQ(Stored("ItemsShow"), main->ShortcutsLayout.ItemsShow);
    EXPECT_EQ(Stored("GroupsShow"), "*");
    EXPECT_NE(Stored("ItemsShow").find("\"A\\a1\""), std::string::npos);
    EXPECT_EQ(Stored("ItemsShow").find("a2"), std::string::npos) << "a hidden shortcut stays hidden";
}

// A bookmarks window that shows shortcuts in a menu of its own.
class TBookmarksStandIn : public TQVC_Form {
    Q_OBJECT
public:
    using TQVC_Form::TQVC_Form;
    std::string ClassName() const override { return "TfrmBookmarks"; }
    Q_INVOKABLE void RebuildShortCutMenus() { ++rebuilds; }
    int rebuilds = 0;
};

TEST_F(ShortcutBarSettings, RefreshWindowShortCutMenusDropsTheShortcutItemsAndRebuilds) {
    TBookmarksStandIn window;
    QMenu menu(&window);
    QAction* kept = menu.addAction("Záložka");
    QAction* runs = menu.addAction("Zástupce");
    runs->setProperty(TfrmMain::kShortcutItemProperty, true);
    main->RefreshWindowShortCutMenus(&window);
    EXPECT_EQ(window.rebuilds, 1);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions().front(), kept);

    // A window of another class is left as it is.
    TQVC_Form other;
    QMenu otherMenu(&other);
    otherMenu.addAction("Zástupce")->setProperty(TfrmMain::kShortcutItemProperty, true);
    main->RefreshWindowShortCutMenus(&other);
    EXPECT_EQ(otherMenu.actions().size(), 1);
}

// The connections window opens beside the shortcut column; when the column
// widens later in the start (its shortcuts load after the window is placed)
// the window moves along instead of covering it, but a window the user has
// moved stays where he put it.
TEST_F(ShortcutBarSettings, TheConnectionsWindowStaysBesideTheColumnAsItWidens) {
    Group("journey", {"a1"});
    main->resize(1280, 1000);
    main->show();
    test::DrainEvents();
    QWidget* column = Bar().pShortcuts;
    const QWidget* conns = main->frmConns();
    ASSERT_NE(conns, nullptr);
    ASSERT_TRUE(column->isVisible());
    const auto columnRight = [&] { return column->mapToGlobal(QPoint(column->width(), 0)).x(); };
    EXPECT_GE(conns->frameGeometry().left(), columnRight());
    column->setMinimumWidth(400);
    test::DrainEvents();
    ASSERT_GE(column->width(), 400);
    EXPECT_GE(conns->frameGeometry().left(), columnRight());

    QWidget* moved = main->frmConns();
    moved->move(700, moved->y());
    column->setMinimumWidth(450);
    test::DrainEvents();
    EXPECT_EQ(moved->x(), 700);
}

}  // namespace
}  // namespace kx

#include "main_shortcut_settings_test.moc"
