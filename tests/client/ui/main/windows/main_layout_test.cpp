// The main window's desktop look offscreen, with the desktop files and
// Product.ini in a temporary folder: where the shortcut bar's look comes
// from, the group states, the window-tab panel by style and position, the
// tab bar of each interface and the progress indicator's file.
#include <gtest/gtest.h>

#include <QAction>
#include <QFrame>
#include <QVBoxLayout>

#include <filesystem>

#include "client/core/options/kartex_conf.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/windows/desktop_layout_settings.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/windows/window_tabs.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/logging/errors.h"
#include "common/ui/tabs/pw_tab_control.h"
#include "client/ui/main/main_form_boxes.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Fixture for the desktop look. KartexConf() and InterfaceStyle are process-wide, so what one test
// loads would show up in the next; SetUp and TearDown put the configuration back to its defaults
// around each test. Window tests build their main window through MakeMain and hold it in a local,
// so it is gone before the members below are destroyed.
class MainLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The roots member is already constructed when SetUp runs, so the client folders are
        // initialised with the test roots in place.
        InitClientFolders();
        KartexConf() = TKartexConf();
    }
    void TearDown() override {
        KartexConf() = TKartexConf();
        // InterfaceStyle is a global of its own, which resetting KartexConf() does not cover.
        InterfaceStyle = 0;
    }

    // Only points the desktop manager at the file; the settings are read when a test calls
    // LoadShortcutsLayout or LoadDesktopSettings. Every call overwrites the same Look.dsk, so load
    // a window before making the next one with another text.
    std::unique_ptr<TfrmMain> MakeMain(const std::string& desktopText) {
        auto main = std::make_unique<TfrmMain>();
        test::RecordMainFormBoxes(*main, boxes);
        const std::string file = ClientFolders().DesktopsFolder + "Look.dsk";
        test::WriteFile(file, desktopText);
        main->DesktopManager()->SetFileName(file);
        return main;
    }

    test::TestFolderRoots roots;
    std::vector<std::string> boxes;
};

TEST_F(MainLayoutTest, ShortcutLookComesFromTheDesktopOnlyWithShortcutsStyle) {
    test::WriteFile(GetProductIniFileName(),
                    "[Kartex]\r\nSIconsSmall=1\r\nSWordWrap=0\r\nSGradStyle=3\r\nWColor_Shortcuts=255\r\n"
                    "ShortcutXPGroups=1,0\r\n");
    // Each value differs from its counterpart in Product.ini, so every expectation tells which of
    // the two files was read. The colours hold red in the low byte: 255 is pure red, 65280
    // (0x00FF00) pure green.
    const std::string look = "SIconsSmall=0\r\nSWordWrap=1\r\nSGradStyle=2\r\nWColor_Shortcuts=65280\r\n";
    struct TCase {
        std::string Desktop;
        bool FromDesktop, Small, Wrap;
        int Grad;
        TColor Colour;
    };
    // The first desktop carries the whole look but no ShortcutsStyle, so Product.ini still wins: a
    // filled section is not enough. The second adds ShortcutsStyle=1 and its own values count. The
    // third has no section at all.
    const TCase cases[] = {
        {"[Special.Shortcuts]\r\nGroupsShow=A\r\n" + look, false, true, false, 3, 255},
        {"[Special.Shortcuts]\r\nShortcutsStyle=1\r\n" + look, true, false, true, 2, 65280},
        {"", false, true, false, 3, 255},
    };
    for (const TCase& c : cases) {
        auto main = MakeMain(c.Desktop);
        main->LoadShortcutsLayout();
        const TShortcutsLayout& l = main->ShortcutsLayout;
        EXPECT_EQ(l.FromDesktop, c.FromDesktop) << c.Desktop;
        EXPECT_EQ(l.SIconsSmall, c.Small) << c.Desktop;
        EXPECT_EQ(l.SWordWrap, c.Wrap) << c.Desktop;
        EXPECT_EQ(l.SGradStyle, c.Grad) << c.Desktop;
        EXPECT_EQ(l.WColor_Shortcuts, c.Colour) << c.Desktop;
        // The shared configuration must follow the layout. It is not reset between the cases, so
        // the last one also proves that SIconsSmall returns to 1 after the desktop of the second
        // case set it to 0.
        EXPECT_EQ(KartexConf().SIconsSmall, c.Small);
    }
}

// The return value says whether the filter differs from the one the window already holds: the
// first load brings in "A,B", the second reads the same text and returns false while the filter
// stays.
TEST_F(MainLayoutTest, FilterChangeIsReportedOnce) {
    auto main = MakeMain("[Special.Shortcuts]\r\nGroupsShow=A,B\r\nItemsShow=*\r\n");
    EXPECT_TRUE(main->LoadShortcutsLayout());
    EXPECT_FALSE(main->LoadShortcutsLayout());
    EXPECT_EQ(main->ShortcutsLayout.GroupsShow, "A,B");
}

TEST_F(MainLayoutTest, GroupStatesFillMissingEntriesAndKeepOneGroupOpen) {
    struct TCase {
        std::string Text;
        int Groups;
        bool MissingCollapsed;
        std::vector<bool> States;
    };
    // In the text 1 means collapsed, while 0 and an unreadable entry such as x mean open. Missing
    // entries take MissingCollapsed and surplus ones are dropped, so "1,0,1" for two groups gives
    // collapsed, open. The first group is forced open only when the text was too short and
    // everything came out collapsed: "1,1" for four groups fills up to four collapsed ones, then
    // opens the first. "1" with missing groups open already has open groups, so its first one
    // stays collapsed.
    const TCase cases[] = {
        // Shorter than the groups and all collapsed: the first one opens.
        {"1,1", 4, true, {false, true, true, true}},
        {"1", 3, false, {true, false, false}},
        // As many entries as groups: all collapsed stays so.
        {"1,1,1", 3, true, {true, true, true}},
        {"0,x,1", 3, true, {false, false, true}},
        {"", 2, true, {false, true}},
        {"1,0,1", 2, false, {true, false}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(GroupCollapseStates(c.Text, c.Groups, c.MissingCollapsed), c.States) << c.Text << " " << c.Groups;

    // Through the reading: a desktop with ShortcutsStyle counts missing groups collapsed.
    TShortcutsLayout layout;
    const TIniDocument desktop =
        TIniDocument::FromText("[Special.Shortcuts]\r\nShortcutsStyle=1\r\nShortcutXPGroups=1,1\r\n");
    // Two entries for three groups: the third is filled in as collapsed, all three are then
    // collapsed, and so the first one opens.
    ReadShortcutsLayout(desktop, TIniDocument(), 3, layout);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(layout.GroupCollapsed, (std::vector<bool>{false, true, true}));
}

TEST_F(MainLayoutTest, TabPanelFollowsStyleAndPosition) {
    struct TCase {
        int Style, Pos, Width;
        int Height;
        bool OnTop, FaceTop, Bevel;
        int ShownWidth;
    };
    // Position 1 is the top, 0 the bottom. On top, styles 2 and 3 turn the tabs upwards and have
    // no bevel, while 0 and 1 show the bevel instead. A width out of range is replaced by 200 and
    // not cut to the nearest limit: 450 and -1 both give 200, while 400 and 0 are kept.
    const TCase cases[] = {
        {2, 1, 150, 24, true, true, false, 150},   {2, 0, 150, 25, false, false, false, 150},
        {0, 1, 450, 28, true, false, true, 200},   {1, 0, 0, 28, false, false, false, 0},
        {3, 1, 400, 22, true, true, false, 400},   {4, 0, 200, 25, false, false, false, 200},
        {9, 1, -1, 28, true, false, true, 200},  // out of range: style 1 and width 200
    };
    for (const TCase& c : cases) {
        // Each case starts from the defaults, so a value the loading rejects cannot be covered by
        // one left from the case before.
        KartexConf() = TKartexConf();
        auto main = MakeMain("[Special.MDITabs]\r\nTabStyle=" + std::to_string(c.Style) +
                             "\r\nTabPos=" + std::to_string(c.Pos) + "\r\nTabWidth=" + std::to_string(c.Width) + "\r\n");
        main->LoadDesktopSettings();
        const std::string label = std::to_string(c.Style) + "/" + std::to_string(c.Pos);
        EXPECT_EQ(main->WindowTabs().Panel().maximumHeight(), c.Height) << label;
        EXPECT_EQ(main->WindowTabs().Tabs().TabOrientation() == TPwTabOrientation::toTop, c.FaceTop) << label;
        // The main window is never shown here, so isVisible() would be false for every child;
        // isVisibleTo asks whether the child would appear together with the window.
        EXPECT_EQ(main->WindowTabs().Bevel().isVisibleTo(main.get()), c.Bevel) << label;
        EXPECT_EQ(main->WindowTabs().Tabs().TabWidth(), c.ShownWidth) << label;
        // On top it follows the navigation, at the bottom the one before the status bar.
        auto* layout = qobject_cast<QVBoxLayout*>(main->layout());
        ASSERT_NE(layout, nullptr);
        const int index = layout->indexOf(&main->WindowTabs().Panel());
        EXPECT_EQ(index == layout->indexOf(main->tbMainFncs) + 1, c.OnTop) << label;
        // The last item of the layout is the status bar, hence count - 2. Comparing with the flag
        // also checks that the panel is absent from the place it should not have.
        EXPECT_EQ(index == layout->count() - 2, !c.OnTop) << label;
    }
    // The geometry itself refuses an unknown style, whereas a stored 9 is turned into style 1
    // while the desktop is loaded.
    EXPECT_THROW(MDITabGeometry(5, 1), EKxError);
}

// Two flags hold the setting: style 0, the panel interface, uses ShowMDITabs4 and style 1, the
// menu interface, uses ShowMDITabs. Closing the bar must clear the flag of the current style and
// leave the other one alone.
TEST_F(MainLayoutTest, EachInterfaceKeepsItsOwnTabBarSetting) {
    for (int style : {0, 1}) {
        KartexConf() = TKartexConf();
        auto main = MakeMain("[Special.MDITabs]\r\nShowMDITabs=1\r\nShowMDITabs4=1\r\n");
        // The style comes before the loading because it decides which of the two flags the panel
        // follows.
        main->ApplyInterfaceStyle(style);
        main->LoadDesktopSettings();
        EXPECT_TRUE(main->WindowTabs().Panel().isVisibleTo(main.get()));
        main->miCloseMDITabsClick();
        EXPECT_FALSE(main->WindowTabs().Panel().isVisibleTo(main.get()));
        EXPECT_FALSE(main->acShowMDITabs->isChecked());
        EXPECT_EQ(KartexConf().ShowMDITabs4, style != 0) << style;
        EXPECT_EQ(KartexConf().ShowMDITabs, style == 0) << style;
        // Showing the bar again sets the current flag back; the other one was never cleared, so
        // both are on afterwards.
        main->acShowMDITabs->trigger();
        EXPECT_TRUE(main->WindowTabs().Panel().isVisibleTo(main.get()));
        EXPECT_TRUE(main->WindowTabs().Tabs().isVisibleTo(main.get()));
        EXPECT_TRUE(main->acShowMDITabs->isChecked());
        EXPECT_TRUE(KartexConf().ShowMDITabs4);
        EXPECT_TRUE(KartexConf().ShowMDITabs);
    }
    // A desktop that hides the bar of the menu interface shows it in the panel interface.
    auto main = MakeMain("[Special.MDITabs]\r\nShowMDITabs=0\r\nShowMDITabs4=1\r\n");
    main->ApplyInterfaceStyle(0);
    main->LoadDesktopSettings();
    EXPECT_TRUE(main->WindowTabs().Panel().isVisibleTo(main.get()));
    // Same window and same desktop file: the other style alone makes the second loading hide the
    // panel.
    main->ApplyInterfaceStyle(1);
    main->LoadDesktopSettings();
    EXPECT_FALSE(main->WindowTabs().Panel().isVisibleTo(main.get()));
}

TEST_F(MainLayoutTest, DesktopSettingsOfHomePageMiscAndConnections) {
    auto main = MakeMain(
        "[Special.frmConns]\r\nSemiCloseFlag=0\r\n[Special.HomePage]\r\nShowHomePageToolBar=1\r\nHomePageMax=0\r\n"
        "[Special.Misc]\r\nObjectsAddToolBar=0\r\nObjAddToolBarStyle=2\r\nShortcutsIntegration=0\r\n"
        "DatabaseFilter=sklad\r\n");
    main->LoadDesktopSettings();
    // A reference, not a copy: the checks after the second window's loading rely on seeing the new
    // values through it.
    const TKartexConf& conf = KartexConf();
    EXPECT_FALSE(main->SemiCloseFlag);
    EXPECT_TRUE(conf.ShowHomePageToolBar);
    EXPECT_FALSE(conf.HomePageMax);
    EXPECT_FALSE(conf.ObjectsAddToolBar);
    EXPECT_EQ(conf.ObjAddToolBarStyle, 2);
    EXPECT_FALSE(conf.ShortcutsIntegration);
    EXPECT_EQ(main->DatabaseFilter, "sklad");
    // An empty desktop gives the defaults back.
    auto plain = MakeMain("");
    // The first window's values are still in the shared configuration, so the loading has to write
    // a default for each absent key and not just skip it.
    plain->LoadDesktopSettings();
    EXPECT_TRUE(plain->SemiCloseFlag);
    EXPECT_FALSE(conf.ShowHomePageToolBar);
    EXPECT_TRUE(conf.HomePageMax);
    EXPECT_TRUE(conf.ObjectsAddToolBar);
}

TEST_F(MainLayoutTest, ProgressIndicatorPlaysTheGifOfAStoredAniName) {
    test::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    test::WriteFile(folder + "Spin.gif", "GIF89a");
    test::WriteFile(folder + "Images/Indicator3.gif", "GIF89a");
    struct TCase {
        std::string Stored, File;
    };
    // A stored .ani name, in either case, stands for the .gif beside it. If that file does not
    // exist, as with Gone.ani, or nothing is stored, the result is Indicator3.gif in the Images
    // folder.
    const TCase cases[] = {
        {folder + "Spin.ani", folder + "Spin.gif"},
        {folder + "Spin.ANI", folder + "Spin.gif"},
        {folder + "Spin.gif", folder + "Spin.gif"},
        {folder + "Gone.ani", folder + "Images/Indicator3.gif"},
        {"", folder + "Images/Indicator3.gif"},
    };
    for (const TCase& c : cases) EXPECT_EQ(ProgressIndicatorFile(c.Stored, folder), c.File) << c.Stored;
}

TEST_F(MainLayoutTest, ShortcutColoursLightenTheBase) {
    // The base is pure red with no green in it, so green in a result can only come from lightening
    // and measures how far the colour moved from the base.
    const TShortcutGroupColours red = ShortcutGroupColours(0x0000FF, 1);
    // Lighter than the base, the header text darker.
    EXPECT_GT(GreenOf(red.Body), 0);
    EXPECT_GT(GreenOf(red.GradientEnd), 0);
    EXPECT_LT(RedOf(red.HeaderText), 0xFF);
    EXPECT_EQ(GreenOf(red.HeaderText), 0);
    // Gradient styles 1 and 3 end nearer the base than the others.
    EXPECT_LT(GreenOf(ShortcutGroupColours(0x0000FF, 3).GradientEnd), GreenOf(ShortcutGroupColours(0x0000FF, 2).GradientEnd));
    // A white base cannot be made lighter; its border becomes the button face colour.
    EXPECT_EQ(ShortcutGroupColours(0xFFFFFF, 1).Border, clBtnFace);
}

}  // namespace
}  // namespace kx

#include <QApplication>
#include <QToolButton>

#include "client/ui/framework/window_list.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// A child window whose class name is given at construction. The home page and the objects window
// below share this C++ type and the caption, so the main window can tell them apart only by
// ClassName().
class TLayoutChild : public TQVC_Form {
public:
    TLayoutChild(QWidget* owner, std::string name) : TQVC_Form(owner), name_(std::move(name)) {
        // With an owner a widget would be embedded in it; as a window of its own it can be
        // activated and maximised.
        setWindowFlag(Qt::Window);
        setWindowTitle("Objekty - SKLAD");
        resize(200, 150);
    }
    std::string ClassName() const override { return name_; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }

private:
    std::string name_;
};

TEST_F(MainLayoutTest, ChildWindowCommandsAndTabDoubleClick) {
    auto main = MakeMain("");
    main->show();
    auto* objects = new TLayoutChild(main.get(), "TfrmObjects4");
    auto* home = new TLayoutChild(main.get(), "TfrmHomePage");
    for (TLayoutChild* form : {home, objects}) form->show();
    objects->activateWindow();
    // Activation arrives through the window system's events, so ActiveFormChange may be called
    // only once it has taken effect.
    ASSERT_TRUE(test::WaitUntil([&] { return QApplication::activeWindow() == objects; }, 5000));
    main->ActiveFormChange();
    EXPECT_EQ(main->findChild<QToolButton*>("bNaviActive")->text().toStdString(), "Objekty - SKLAD");

    // The double click of a selected tab toggles the active window's size in the panel interface only.
    WindowListInstance().Update(false);
    ASSERT_GT(main->WindowTabs().Tabs().Tabs().Count(), 0);
    main->WindowTabs().Tabs().SetTabIndex(0);
    main->ApplyInterfaceStyle(1);
    // In the menu interface the double click must leave the window as it is; the same call under
    // style 0 below maximises it and a further one restores it.
    main->ptMDITabsDblClick();
    EXPECT_FALSE(objects->isMaximized());
    main->ApplyInterfaceStyle(0);
    main->ptMDITabsDblClick();
    EXPECT_TRUE(test::WaitUntil([&] { return objects->isMaximized(); }, 5000));
    main->ptMDITabsDblClick();
    EXPECT_TRUE(test::WaitUntil([&] { return !objects->isMaximized(); }, 5000));

    // Closing the active window spares a home page; all windows too.
    main->UpdateWindowCloseAction();
    EXPECT_TRUE(main->acWindowClose->isEnabled());
    // The guards turn null when a form is destroyed, so the checks below may look at a window
    // whether closing hides it or frees it.
    QPointer<TLayoutChild> guardedObjects(objects), guardedHome(home);
    main->AdvGlowButton2Click();
    EXPECT_TRUE(test::WaitUntil([&] { return !guardedObjects || !guardedObjects->isVisible(); }, 5000));
    // Lets a pending close of the home page take effect before the check that it is still there.
    QApplication::processEvents();
    ASSERT_TRUE(guardedHome);
    EXPECT_TRUE(guardedHome->isVisible());
    home->activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return QApplication::activeWindow() == home; }, 5000));
    main->UpdateWindowCloseAction();
    EXPECT_FALSE(main->acWindowClose->isEnabled());
}

}  // namespace
}  // namespace kx
