// The main window offscreen with its desktops in a temporary folder: the
// desktops popup copies the desktops menu, shortcut items leave the windows
// that integrate them, the step after a desktop's login waits for the busy
// states, the one-shot Z-order guard and the interface a database imposes.
#include <gtest/gtest.h>

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>

#include "client/core/options/kartex_conf.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/actions/action_panels.h"
#include "client/ui/main/main_form.h"
#include "common/files/folders.h"
#include "client/ui/main/main_form_boxes.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Runs a real main window, built anew for each test, through its desktop, shortcut and interface
// handling, and reads the results back from its menus, timers and settings. The settings and the
// interface style are shared by the whole program, so the fixture sets defaults before the window
// is built and puts them back once it is gone. Several tests send a table of cases through one
// window; what a row leaves behind is still there for the next, so each row sets what it depends
// on and the order of rows can matter.
class MainLayoutDesktops : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        KartexConf() = TKartexConf();
        main = std::make_unique<TfrmMain>();
        test::RecordMainFormBoxes(*main, boxes);
    }
    void TearDown() override {
        // The window goes first, so its destructor still sees the settings the test ran with. Only
        // then are the shared values put back; a style changed by ApplyInterfaceStyle would
        // otherwise carry over into the next test.
        main.reset();
        KartexConf() = TKartexConf();
        InterfaceStyle = 0;
    }

    static std::vector<std::string> Captions(const QMenu& menu) {
        std::vector<std::string> out;
        for (QAction* action : menu.actions()) out.push_back(action->text().toStdString());
        return out;
    }

    // Members are built in this order and destroyed in reverse: the folder roots exist before
    // SetUp asks for the client folders, and the box list outlives the window that reports into
    // it.
    test::TestFolderRoots roots;
    std::vector<std::string> boxes;
    std::unique_ptr<TfrmMain> main;
};

TEST_F(MainLayoutDesktops, DesktopsPopupCopiesTheDesktopsMenu) {
    const std::string folder = ClientFolders().DesktopsFolder;
    test::WriteFile(folder + "Sklad.dsk", "[Special.Misc]\r\n");
    test::WriteFile(folder + "Faktury & dodací.dsk", "[Special.Misc]\r\n");
    main->DesktopManager()->SetDirectory(folder);
    ASSERT_NE(main->miDesktop, nullptr);
    const std::vector<std::string> desktops = Captions(*main->miDesktop);
    // The size must be certain here, because actions()[1] is used further down on both menus.
    ASSERT_EQ(desktops.size(), 2u);
    main->pumDesktopsPopup();
    EXPECT_EQ(Captions(*main->pumDesktops), desktops);
    // Refilled, not appended, on every opening; a click is the menu item's click.
    main->pumDesktopsPopup();
    EXPECT_EQ(Captions(*main->pumDesktops), desktops);
    int clicks = 0;
    // The counter hangs on the menu's own action while the trigger goes to the popup's copy, so a
    // count of 1 shows that the copy passes the click on, and does so once.
    QObject::connect(main->miDesktop->actions()[1], &QAction::triggered, [&] { ++clicks; });
    main->pumDesktops->actions()[1]->trigger();
    EXPECT_EQ(clicks, 1);
}

// Zobrazit → Plochy is offered only while it holds a desktop.
TEST_F(MainLayoutDesktops, DesktopsMenuIsLeftOffWhileItHoldsNothing) {
    const std::string folder = ClientFolders().DesktopsFolder;
    ASSERT_NE(main->miDesktop, nullptr);
    // A submenu is shown or hidden through its menuAction, the entry that stands for it in the
    // parent menu.
    QAction* entry = main->miDesktop->menuAction();
    struct TCase {
        const char* Name;
        std::string Directory, File;
        bool Offered;
    };
    // Files stay in the folder from row to row, so the empty folder has to come before the rows
    // that write. In the last row both files still exist, and the entry hides only because the
    // directory is empty again.
    const TCase cases[] = {
        {"no folder", "", "", false},
        {"an empty folder", folder, "", false},
        {"the last desktop alone", folder, "_Last_.dsk", false},
        {"a saved desktop", folder, "Sklad.dsk", true},
        {"no folder again", "", "", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.File.empty()) test::WriteFile(folder + c.File, "[Special.Misc]\r\n");
        main->DesktopManager()->SetDirectory(c.Directory);
        EXPECT_EQ(entry->isVisible(), c.Offered);
    }
}

TEST_F(MainLayoutDesktops, ShortcutItemsLeaveTheWindowsMenusAndToolBar) {
    QWidget window;
    // The menu and the tool bar are children of the window, which is all that
    // RemoveShortcutIntegration is given to find them by.
    auto* menu = new QMenu(&window);
    menu->addAction("Otevřít");
    QAction* shortcut = menu->addAction("Faktury");
    shortcut->setProperty(TfrmMain::kShortcutItemProperty, true);
    menu->addAction("Zavřít");
    auto* bar = new QToolBar(&window);
    bar->setObjectName(TfrmMain::kShortcutToolBarName);
    // The number of leading buttons that stay: with 1, the first of the three actions is kept and
    // the two after it go. The bar is hidden even though that button is still on it.
    bar->setProperty("fixedButtons", 1);
    bar->addAction("Pevné");
    bar->addAction("Zkratka 1");
    bar->addAction("Zkratka 2");
    main->RemoveShortcutIntegration(&window);
    EXPECT_EQ(Captions(*menu), (std::vector<std::string>{"Otevřít", "Zavřít"}));
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text().toStdString(), "Pevné");
    EXPECT_TRUE(bar->isHidden());
    // Closing: nothing is touched.
    QAction* again = menu->addAction("Sklad");
    again->setProperty(TfrmMain::kShortcutItemProperty, true);
    main->DoClosing();
    main->RemoveShortcutIntegration(&window);
    EXPECT_EQ(menu->actions().size(), 3);
}

TEST_F(MainLayoutDesktops, AfterLoadStepWaitsForTheBusyStates) {
    struct TCase {
        const char* Name;
        int StatusImage;
        bool ThemesPending;
        bool Waits;
    };
    // Either reason alone is enough to wait: images 6 and 8 do it without the themes timer, and
    // the running themes timer does it with image -1. Image 5 shows that not every image counts as
    // busy.
    const TCase cases[] = {
        {"logging in", 6, false, true},
        {"updating", 8, false, true},
        {"themes filter pending", -1, true, true},
        {"other image", 5, false, false},
        {"idle", -1, false, false},
    };
    for (const TCase& c : cases) {
        main->SetStatusImage(1, c.StatusImage);
        if (c.ThemesPending) main->TimerThemesFilter.start();
        else main->TimerThemesFilter.stop();
        // Switched off in each row, so that an active manager afterwards can only come from the
        // step under test.
        main->DesktopManager()->SetActive(false);
        main->TimerDskAfterLoad.start();
        // The handler is called directly, without waiting for the interval. While it has to wait,
        // the timer keeps running for another try; otherwise it stops and the desktop manager
        // becomes active.
        main->TimerDskAfterLoadTimer();
        EXPECT_EQ(main->TimerDskAfterLoad.isActive(), c.Waits) << c.Name;
        EXPECT_EQ(main->DesktopManager()->Active(), !c.Waits) << c.Name;
    }
    main->TimerThemesFilter.stop();
}

TEST_F(MainLayoutDesktops, ZOrderGuardUndoesOneMoveOnly) {
    main->KeepZOrderOnce = true;
    QEvent first(QEvent::ZOrderChange);
    // sendEvent delivers at once, so the flag can be read on the next line. The first move uses
    // the guard up, and the second must not set it again.
    QCoreApplication::sendEvent(main.get(), &first);
    EXPECT_FALSE(main->KeepZOrderOnce);
    QEvent second(QEvent::ZOrderChange);
    QCoreApplication::sendEvent(main.get(), &second);
    EXPECT_FALSE(main->KeepZOrderOnce);
}

TEST_F(MainLayoutDesktops, ImposedInterfaceHidesTheStyleSwitch) {
    struct TCase {
        int Generation, Imposed, StartStyle;
        bool SwitchShown;
        int Style;
    };
    // For generation 4, an imposed 1 gives style 0 and an imposed 2 gives style 1, both with the
    // switch hidden: {4, 2, 0} starts at style 0 and ends at 1. The values 0 and 7 impose nothing
    // and the start style stays, as it does for generation 3 even with a 2.
    const TCase cases[] = {
        {4, 0, 0, true, 0},  {4, 0, 1, true, 1},  {4, 1, 1, false, 0},
        {4, 2, 0, false, 1}, {4, 7, 1, true, 1},  {3, 2, 0, true, 0},
    };
    for (const TCase& c : cases) {
        main->ApplyInterfaceStyle(c.StartStyle);
        TMainRightsContext context;
        context.Generation = c.Generation;
        context.Level = 3;
        context.ImposedInterface = c.Imposed;
        main->ApplyRights(context);
        EXPECT_EQ(main->mi_RTM_Style->isVisible(), c.SwitchShown) << c.Generation << "/" << c.Imposed;
        EXPECT_EQ(InterfaceStyle, c.Style) << c.Generation << "/" << c.Imposed;
        // The panel interface's own action follows the imposed interface.
        QAction* shellLink = main->findChild<QAction*>("acCreateShellLink");
        if (shellLink && c.Generation == 4) EXPECT_EQ(shellLink->isVisible(), c.Style == 0);
    }
}

TEST_F(MainLayoutDesktops, NavigationButtonsShowOnlyWhileTheyFit) {
    auto* page = &main->ActionPanels().NewPage();
    struct TCase {
        int Left;
        bool Shown;
    };
    const int width = page->contentsRect().width();
    // A button needs 20 pixels from its left edge to the edge of the page: at width - 20 it just
    // fits, one pixel further right it is hidden.
    const TCase cases[] = {{width - 20, true}, {width - 19, false}, {width + 5, false}, {0, true}};
    for (const TCase& c : cases) {
        auto* button = new QWidget(page);
        button->setObjectName("btn_oms_case");
        button->move(c.Left, 0);
        button->show();
        main->pgNaviPagesResize();
        // isVisibleTo asks whether the button would show if the page did. Plain isVisible would be
        // false in a main window that is never shown.
        EXPECT_EQ(button->isVisibleTo(page), c.Shown) << c.Left;
        delete button;
    }
    // The full-text box takes the search button's height.
    QWidget* find = main->PanelNavi->findChild<QWidget*>("bNaviFind");
    ASSERT_NE(find, nullptr);
    find->setFixedHeight(31);
    main->PanelNaviResize();
    EXPECT_EQ(main->edFullText->minimumHeight(), 31);
    EXPECT_EQ(main->edFullText->maximumHeight(), 31);
}

}  // namespace
}  // namespace kx
