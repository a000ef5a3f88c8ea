// The window list behind the main window's window bar, offscreen: tab
// texts, one stub per window, hidden windows, refused closes, one rebuild
// for a desktop load, the retry that runs only while windows are listed and
// a click on the selected tab of a covered window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/windows/window_tabs.h"
#include "client/ui/framework/window_item.h"
#include "client/ui/framework/window_list.h"
#include "client/ui/framework/windows_form.h"
#include "common/files/folders.h"
#include "common/ui/tabs/pw_tab_control.h"
#include "client/ui/main/main_form_boxes.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

class TListedForm : public TQVC_Form {
public:
    TListedForm(QWidget* owner, std::string name, const std::string& caption) : TQVC_Form(owner), name_(std::move(name)) {
        setWindowFlag(Qt::Window);
        setWindowTitle(QString::fromStdString(caption));
        resize(200, 150);
    }
    std::string ClassName() const override { return name_; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    bool IsBusy() const override { return Busy; }
    bool Busy = false;

private:
    std::string name_;
};

class WindowListTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        main = std::make_unique<TfrmMain>(std::vector<std::string>{});
        test::RecordMainFormBoxes(*main, boxes);
        List().Timer().SetClock(&clock);
    }
    void TearDown() override {
        main.reset();
        List().Timer().SetClock(nullptr);
        List().OnUpdated = nullptr;
    }
    static TWindowList& List() { return WindowListInstance(); }
    TListedForm* Open(const std::string& caption, const std::string& name = "TfrmObjects4") {
        auto* form = new TListedForm(main.get(), name, caption);
        form->show();
        return form;
    }
    // The captions of the window bar after the list's next rebuild.
    std::vector<std::string> TabsAfterRebuild() {
        clock.Advance(250);
        std::vector<std::string> captions;
        TPwTabCollection& tabs = main->WindowTabs().Tabs().Tabs();
        for (int i = 0; i < tabs.Count(); ++i) captions.push_back(tabs.Item(i).Caption());
        return captions;
    }

    test::TestFolderRoots roots;
    TPwManualClock clock;
    std::unique_ptr<TfrmMain> main;
    std::vector<std::string> boxes;
};

TEST_F(WindowListTest, TabTextsCutCaptionsAtTheirDash) {
    TListedForm* first = Open("Objects - Customers");
    Open(" - Customers");
    Open("Plain");
    Open("Form - Orders", "TfrmUFDForm");
    EXPECT_EQ(TabsAfterRebuild(), (std::vector<std::string>{"Objects", "Customers", "Plain", "Form - Orders"}));
    // A caption change shows at the next rebuild.
    first->SetCaption("Renamed - X");
    EXPECT_EQ(TabsAfterRebuild().front(), "Renamed");
}

TEST_F(WindowListTest, AWindowAddedTwiceHasOneStubAndAHiddenOneLosesItsTab) {
    Open("A");
    TListedForm* b = Open("B");
    TListedForm* c = Open("C");
    const int count = List().GetCount();
    EXPECT_EQ(List().Add(b), List().FindStub(b));
    EXPECT_EQ(List().GetCount(), count);
    EXPECT_EQ(TabsAfterRebuild(), (std::vector<std::string>{"A", "B", "C"}));
    b->hide();
    EXPECT_EQ(TabsAfterRebuild(), (std::vector<std::string>{"A", "C"}));
    EXPECT_GE(List().IndexOfForm(b), 0);  // still listed, only not shown
    EXPECT_EQ(main->WindowTabs().Tabs().Tabs().Item(1).Tag, c);
    // A user form without an owner is not listed.
    TListedForm ownerless(nullptr, "TfrmUFDForm", "U");
    EXPECT_EQ(List().Add(&ownerless), nullptr);
}

TEST_F(WindowListTest, ClosingTheTabOfTheHomePageOrABusyWindowDoesNothing) {
    TListedForm* home = Open("Home", "TfrmHomePage");
    TListedForm* busy = Open("Busy");
    busy->Busy = true;
    Open("Free");
    ASSERT_EQ(TabsAfterRebuild().size(), 3u);
    TPwTabControl& bar = main->WindowTabs().Tabs();
    for (int index : {0, 1}) {
        bool allow = true;
        bar.OnClose(&bar, index, allow);
        EXPECT_FALSE(allow);
    }
    EXPECT_TRUE(home->isVisible());
    EXPECT_TRUE(busy->isVisible());
    // A busy window cannot be left for either.
    bool allowChange = true;
    bar.OnChanging(&bar, 1, allowChange);
    EXPECT_FALSE(allowChange);
    bool allow = true;
    bar.OnClose(&bar, 2, allow);
    EXPECT_FALSE(allow);  // the window closes; its tab goes with it
    EXPECT_EQ(TabsAfterRebuild(), (std::vector<std::string>{"Home", "Busy"}));
}

TEST_F(WindowListTest, AClosedOrFreedWindowLeavesTheTabsBeforeAnyFocusChange) {
    Open("A");
    TListedForm* closed = Open("Closed");
    TListedForm* freed = Open("Freed");
    ASSERT_EQ(TabsAfterRebuild().size(), 3u);
    closed->setAttribute(Qt::WA_DeleteOnClose);
    closed->close();
    delete freed;
    // No timer ran: the tabs already lost both, and the activation hook
    // that a focus change calls finds nothing of them.
    std::vector<std::string> captions;
    TPwTabCollection& tabs = main->WindowTabs().Tabs().Tabs();
    for (int i = 0; i < tabs.Count(); ++i) captions.push_back(tabs.Item(i).Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"A"}));
    test::DrainEvents();  // the closed window is freed now
    List().SetActiveWindow(nullptr);
    main->ActiveFormChange();
    for (int i = 0; i < tabs.Count(); ++i) EXPECT_NE(List().FormOfTab(main->WindowTabs().Tabs(), i), nullptr);
}

TEST_F(WindowListTest, TheMainWindowsMenuLeavesTheLastChildWindowActive) {
    main->show();
    Open("A");
    TListedForm* b = Open("B");
    QApplication::setActiveWindow(b);
    main->ActiveFormChange();  // what a focus change calls
    // A click on the main window's menu makes the main window active.
    QApplication::setActiveWindow(main.get());
    test::DrainEvents();
    main->ActiveFormChange();
    EXPECT_EQ(main->ActiveChildForm(), b);
    b->close();
    EXPECT_EQ(main->ActiveChildForm(), nullptr);
}

TEST_F(WindowListTest, ADesktopOfTwentyWindowsGivesOneRebuild) {
    main->FormClasses.Register("TfrmObjects4", [](QWidget* owner, const std::string&) {
        return new TListedForm(owner, "TfrmObjects4", "Objects");
    });
    std::string lines = "[Kartex4.VisibleForms]\r\n";
    for (int i = 1; i <= 20; ++i) lines += "TfrmObjects4." + std::to_string(i) + "=1\r\n";
    const std::string file = ClientFolders().DesktopsFolder + "Twenty.dsk";
    test::WriteFile(file, lines);
    int rebuilds = 0;
    List().OnUpdated = [&rebuilds](TWindowList*) { ++rebuilds; };
    main->DesktopManager()->SetFileName(file);
    main->DesktopManager()->Load();
    main->DesktopManager()->Load();
    EXPECT_EQ(rebuilds, 0);
    clock.Advance(250);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(main->WindowTabs().Tabs().Tabs().Count(), 20);
}

TEST_F(WindowListTest, RetryRunsOnlyWhileWindowsAreListedAndNoneIsActive) {
    TListedForm* only = Open("Only");
    clock.Advance(250);
    ASSERT_EQ(main->WindowTabs().Tabs().Tabs().Count(), 1);
    EXPECT_EQ(main->WindowTabs().Tabs().TabIndex(), -1);
    EXPECT_TRUE(List().Timer().Active());  // no window is active: try again
    only->close();
    clock.Advance(250);
    EXPECT_EQ(main->WindowTabs().Tabs().Tabs().Count(), 0);
    EXPECT_FALSE(List().Timer().Active());
}

TEST_F(WindowListTest, TheActiveWindowsTabIsSelectedAndATabClickActivatesItsWindow) {
    TListedForm* a = Open("A");
    TListedForm* b = Open("B");
    QApplication::setActiveWindow(b);
    test::DrainEvents();
    ASSERT_EQ(main->ActiveChildForm(), b);
    clock.Advance(250);
    EXPECT_EQ(main->WindowTabs().Tabs().TabIndex(), 1);
    EXPECT_FALSE(List().Timer().Active());  // a window is active: no retry
    main->WindowTabs().Tabs().SetTabIndex(0);
    test::WaitUntil([&] { return main->ActiveChildForm() == a; }, 5000);
    EXPECT_EQ(main->ActiveChildForm(), a);
}

// The selected tab may still stand for a window that another one has covered
// (the tabs follow the activation on the list's timer): a click on it brings
// its window up as a click on any other tab does.
TEST_F(WindowListTest, AClickOnTheSelectedTabBringsUpItsCoveredWindow) {
    main->resize(1280, 800);
    main->show();
    TListedForm* a = Open("A");
    TListedForm* b = Open("B");
    QApplication::setActiveWindow(b);
    test::DrainEvents();
    clock.Advance(250);
    TPwTabControl& tabs = main->WindowTabs().Tabs();
    const int tabOfB = tabs.TabIndex();
    ASSERT_GE(tabOfB, 0);
    ASSERT_EQ(tabs.Tabs().Item(tabOfB).Tag, b);
    a->activateWindow();
    test::WaitUntil([&] { return main->ActiveChildForm() == a; }, 5000);
    ASSERT_EQ(main->ActiveChildForm(), a);
    ASSERT_EQ(tabs.TabIndex(), tabOfB);
    tabs.EnsureLayout();
    const TPwRect r = tabs.TabClientRect(tabOfB);
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    test::WaitUntil([&] { return main->ActiveChildForm() == b; }, 5000);
    EXPECT_EQ(main->ActiveChildForm(), b);
}

TEST_F(WindowListTest, MisuseRaisesClearErrorsAndKeepsTheCounts) {
    EXPECT_THROW(List().EndUpdate(), EWindowListError);
    EXPECT_FALSE(List().IsUpdating());
    List().BeginUpdate();
    EXPECT_EQ(List().EndUpdate(), 0);
    EXPECT_THROW(List().GetItem(List().GetCount()), EWindowListError);
    EXPECT_THROW(List().GetItem(-1), EWindowListError);
    TPwTabControl other;
    other.OnChange = [](QObject*) {};
    EXPECT_THROW(List().AttachTabControl(&other), EWindowListError);
}

// The switcher as the main window opens it and handles its events.
class WindowSwitcherOfMain : public WindowListTest {};

TEST_F(WindowSwitcherOfMain, TilesCloseTheirWindowOrBringItUpAndCloseTheSwitcher) {
    TListedForm* a = Open("A");
    TListedForm* b = Open("B");
    QPointer<TfrmWindows> switcher = main->ShowWindowSwitcher(QPoint(0, 0));
    ASSERT_TRUE(switcher);
    std::vector<TKXC_WindowItem*> tiles = switcher->Tiles();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->Window, a);
    EXPECT_EQ(switcher->TileWidth(), 300);
    // The close button of A's tile closes A; the switcher stays.
    QPointer<TListedForm> closing = a;
    QTest::mouseClick(tiles[0], Qt::LeftButton, {}, QPoint(tiles[0]->width() - 5, 5));
    test::DrainEvents();
    EXPECT_TRUE(!closing || !closing->isVisible());
    ASSERT_TRUE(switcher);
    tiles = switcher->Tiles();
    ASSERT_EQ(tiles.size(), 1u);
    // B's tile brings B up and closes the switcher.
    QTest::mouseClick(tiles[0], Qt::LeftButton, {}, QPoint(20, 100));
    test::DrainEvents();
    EXPECT_FALSE(switcher);
    EXPECT_TRUE(b->isVisible());
}

}  // namespace
}  // namespace kx
