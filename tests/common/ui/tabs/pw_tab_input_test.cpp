// The tab control driven by mouse and keyboard: clicks, keys, hot-tracked
// closing, the scroller's repeat on a manual clock, and dragging tabs.
#include <gtest/gtest.h>

#include <QCursor>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "common/ui/tabs/pw_tab_buttons.h"
#include "pw_tab_fixture.h"

namespace kx {
namespace {

using test::MakeTabControl;

// The layout is brought up to date first, since the rectangle depends on it. The point is in the
// control's own coordinates, as QTest expects, and has to be asked for again once tabs move.
QPoint TabCentre(TPwTabControl& c, int index) {
    c.EnsureLayout();
    const TPwRect r = c.TabClientRect(index);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

struct TTabEventLog {
    std::vector<std::string> Events;
    // The handlers hold a pointer to this log, so it must stay where it is while the control can
    // raise events. The changing handler leaves its flag alone, so the log watches without
    // altering what is allowed.
    void Bind(TPwTabControl& c) {
        c.OnChanging = [this](QObject*, int index, bool&) { Events.push_back("changing " + std::to_string(index)); };
        c.OnChange = [this](QObject*) { Events.push_back("change"); };
        c.OnTabClick = [this](QObject*) { Events.push_back("click"); };
        c.OnTabOrderChange = [this](QObject*, int a, int b) {
            Events.push_back("order " + std::to_string(a) + " " + std::to_string(b));
        };
    }
};

class PwTabControlInput : public ::testing::Test {
protected:
    std::unique_ptr<TPwTabControl> Shown(const std::vector<std::string>& captions, int width = 600) {
        auto control = MakeTabControl(captions, width);
        // A fixed style and a tab width of 100 make positions predictable: six tabs need about 600
        // pixels and cannot fit a control 300 wide, which the scroller tests rely on.
        control->SetTabStyle(TPwTabStyle::tsRectangle);
        control->SetTabWidth(100);
        // The control is given the address of the fixture's clock, so its timers move when a test
        // calls Advance and not with real time.
        control->SetTimerClock(&clock);
        control->show();
        control->EnsureLayout();
        return control;
    }
    // As a member of the fixture the clock outlives the controls, which are local to the test
    // bodies.
    TPwManualClock clock;
};

TEST_F(PwTabControlInput, ClickingSelectsAndTheCurrentTabOnlyReportsTheClick) {
    auto control = Shown({"A", "B", "C"});
    control->SetTabIndex(0);
    TTabEventLog r;
    r.Bind(*control);
    QTest::mouseClick(control.get(), Qt::LeftButton, {}, TabCentre(*control, 1));
    // The order matters: the question comes before the change, and the click is reported last. A
    // second click on the same tab skips the first two, and a disabled tab reports nothing at all.
    EXPECT_EQ(r.Events, (std::vector<std::string>{"changing 1", "change", "click"}));
    r.Events.clear();
    QTest::mouseClick(control.get(), Qt::LeftButton, {}, TabCentre(*control, 1));
    EXPECT_EQ(r.Events, (std::vector<std::string>{"click"}));
    r.Events.clear();
    control->Tabs().Item(2).SetEnabled(false);
    QTest::mouseClick(control.get(), Qt::LeftButton, {}, TabCentre(*control, 2));
    EXPECT_TRUE(r.Events.empty());
    EXPECT_EQ(control->TabIndex(), 1);
}

TEST_F(PwTabControlInput, ArrowKeysSkipHiddenDisabledAndRefusedTabs) {
    auto control = Shown({"A", "B", "C", "D", "E"});
    control->SetTabIndex(0);
    control->Tabs().Item(1).SetVisible(false);
    control->Tabs().Item(2).SetEnabled(false);
    // Going right from A, tab 1 is hidden, tab 2 disabled and tab 3 refused by this handler, so
    // the selection lands on 4. A refusal makes the search go on to the next tab and does not end
    // it.
    control->OnChanging = [](QObject*, int index, bool& allow) { allow = index != 3; };
    QTest::keyClick(control.get(), Qt::Key_Right);
    EXPECT_EQ(control->TabIndex(), 4);
    QTest::keyClick(control.get(), Qt::Key_Right);  // wraps round to A
    EXPECT_EQ(control->TabIndex(), 0);
    QTest::keyClick(control.get(), Qt::Key_Left);
    EXPECT_EQ(control->TabIndex(), 4);
    QTest::keyClick(control.get(), Qt::Key_Home);
    EXPECT_EQ(control->TabIndex(), 0);
    // With every other tab refused the current tab stays.
    control->OnChanging = [](QObject*, int, bool& allow) { allow = false; };
    // Right has to try the other tabs and give up after one round, leaving the selection at 0, and
    // End may not force its way past the refusal either.
    QTest::keyClick(control.get(), Qt::Key_Right);
    QTest::keyClick(control.get(), Qt::Key_End);
    EXPECT_EQ(control->TabIndex(), 0);
}

TEST_F(PwTabControlInput, HotTrackedCloseButtonClosesTheHotTabOnlyWhenAllowed) {
    auto control = Shown({"A", "B", "C"});
    control->SetShowCloseButton(true);
    control->SetTabIndex(0);
    control->EnsureLayout();
    // The selected tab is 0 and the pointer is over 2. Keeping them apart shows that the button
    // belongs to the tab under the pointer and not to the selected one.
    QTest::mouseMove(control.get(), TabCentre(*control, 2));
    ASSERT_EQ(control->HotTab(), 2);
    TPwTabCloseButton* close = control->CloseButton();
    ASSERT_NE(close, nullptr);
    const TPwRect hot = control->TabClientRect(2);
    EXPECT_TRUE(hot.Contains(close->geometry().center().x(), close->geometry().center().y()));
    // Without a handler nothing closes.
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_EQ(control->Tabs().Count(), 3);
    std::vector<int> asked;
    control->OnClose = [&asked](QObject*, int index, bool& allow) {
        asked.push_back(index);
        allow = true;
    };
    // The pointer is put over the tab again so that tab 2 is the hot one when the button is
    // pressed.
    QTest::mouseMove(control.get(), TabCentre(*control, 2));
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_EQ(asked, std::vector<int>{2});
    ASSERT_EQ(control->Tabs().Count(), 2);
    EXPECT_EQ(control->Tabs().Item(1).Caption(), "B");
    // The closed tab stood behind the selected one, so the selected index does not shift.
    EXPECT_EQ(control->TabIndex(), 0);
}

TEST_F(PwTabControlInput, HoldingTheScrollerRepeatsAfterTheFirstDelay) {
    auto control = Shown({"A", "B", "C", "D", "E", "F"}, 300);
    control->SetTabIndex(0);
    control->grab();  // places the buttons
    ASSERT_TRUE(control->ScrollNeeded());
    TPwTabScroller* scroller = control->Scroller();
    std::vector<int64_t> fired;
    scroller->OnUpRightClick = [&] { fired.push_back(clock.Now()); };
    const QPoint right(scroller->width() - 2, scroller->height() / 2);
    QTest::mousePress(scroller, Qt::LeftButton, {}, right);
    clock.Advance(1000);
    // The first repeat comes 400 after the press and the others 100 apart, so 1000 holds seven of
    // them. The times count from the press because the clock still stands at 0.
    EXPECT_EQ(fired, (std::vector<int64_t>{400, 500, 600, 700, 800, 900, 1000}));
    QTest::mouseRelease(scroller, Qt::LeftButton, {}, right);
    // Letting go over the button counts as a click of its own, the eighth call. The clock has not
    // moved, so it also carries the time 1000.
    EXPECT_EQ(fired.size(), 8u);
    EXPECT_EQ(fired.back(), 1000);
    // Released outside: nothing more.
    QTest::mousePress(scroller, Qt::LeftButton, {}, right);
    QTest::mouseRelease(scroller, Qt::LeftButton, {}, QPoint(-20, -20));
    clock.Advance(1000);
    // The second press ended outside before the first delay was over, so neither the release nor
    // the later advance adds a call.
    EXPECT_EQ(fired.size(), 8u);
}

TEST_F(PwTabControlInput, ScrollerScrollsOneTabAtATime) {
    auto control = Shown({"A", "B", "C", "D", "E", "F"}, 300);
    control->SetTabIndex(0);
    control->grab();
    TPwTabScroller* scroller = control->Scroller();
    // The scroller is one widget with two halves: a point near its right edge scrolls forward, and
    // one at its left edge scrolls back.
    QTest::mouseClick(scroller, Qt::LeftButton, {}, QPoint(scroller->width() - 2, 2));
    EXPECT_EQ(control->FirstShownTab(), 1);
    QTest::mouseClick(scroller, Qt::LeftButton, {}, QPoint(1, 2));
    EXPECT_EQ(control->FirstShownTab(), 0);
    QTest::mouseClick(scroller, Qt::LeftButton, {}, QPoint(1, 2));  // nothing before the first
    EXPECT_EQ(control->FirstShownTab(), 0);
}

TEST_F(PwTabControlInput, DraggingMovesTheTabAndRefusesItsOwnPlace) {
    auto control = Shown({"A", "B", "C", "D"});
    control->AllowTabDragging = true;
    control->SetTabIndex(0);
    TTabEventLog r;
    r.Bind(*control);
    const QPoint b = TabCentre(*control, 1);
    // Onto itself: no mark, no move.
    QTest::mousePress(control.get(), Qt::LeftButton, {}, b);
    // A move of 20 pixels is enough to start a drag, yet stays within the tab, whose centre is 50
    // from either edge. So a drag is under way with no place to drop.
    QTest::mouseMove(control.get(), b + QPoint(20, 0));
    EXPECT_TRUE(control->Dragging());
    EXPECT_EQ(control->DropTarget(), -1);
    EXPECT_TRUE(control->DropMark().Empty());
    QTest::mouseRelease(control.get(), Qt::LeftButton, {}, b + QPoint(20, 0));
    EXPECT_FALSE(control->Dragging());
    // The press has already selected B, so these events come from the press and none from the
    // drag. In the second drag B is the current tab, and just the click is reported.
    EXPECT_EQ(r.Events, (std::vector<std::string>{"changing 1", "change", "click"}));
    r.Events.clear();
    // B behind D.
    QTest::mousePress(control.get(), Qt::LeftButton, {}, b);
    // The short move starts the drag and the next one carries it to D.
    QTest::mouseMove(control.get(), b + QPoint(20, 0));
    QTest::mouseMove(control.get(), TabCentre(*control, 3));
    EXPECT_EQ(control->DropTarget(), 3);
    EXPECT_FALSE(control->DropMark().Empty());
    QTest::mouseRelease(control.get(), Qt::LeftButton, {}, TabCentre(*control, 3));
    EXPECT_EQ(r.Events, (std::vector<std::string>{"click", "order 1 3"}));
    std::vector<std::string> captions;
    for (int i = 0; i < control->Tabs().Count(); ++i) captions.push_back(control->Tabs().Item(i).Caption());
    // Taking B out of A, B, C, D leaves A, C, D, and putting it in at 3 makes it the last. The
    // selection goes with the moved tab, so the index becomes 3.
    EXPECT_EQ(captions, (std::vector<std::string>{"A", "C", "D", "B"}));
    EXPECT_EQ(control->TabIndex(), 3);
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

TEST(PwTabControlMenu, MenuListsTheVisibleTabsAndChoosingOneAsksFirst) {
    auto control = test::MakeTabControl({"A", "B", "C", "D"});
    control->SetShowMenuButton(true);
    control->SetTabIndex(2);
    control->Tabs().Item(1).SetVisible(false);
    control->Tabs().Item(3).SetEnabled(false);
    TPwTabMenuButton* button = control->MenuButton();
    ASSERT_NE(button, nullptr);
    // The menu is filled directly, without opening it, since a shown popup would wait for the
    // user.
    button->FillMenu();
    const QList<QAction*> items = button->Menu().actions();
    // Item numbers are not tab numbers: with B hidden, item 1 stands for tab 2. The disabled D
    // keeps its place in the list but cannot be chosen.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "A");
    EXPECT_EQ(items[1]->text(), "C");
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_FALSE(items[2]->isEnabled());
    std::vector<int> asked;
    control->OnChanging = [&asked](QObject*, int index, bool& allow) {
        asked.push_back(index);
        allow = false;
    };
    items[0]->trigger();
    // Choosing an item goes through OnChanging with the tab's own index, and a refusal leaves tab
    // 2 selected. With no handler set, the same item is accepted.
    EXPECT_EQ(asked, std::vector<int>{0});
    EXPECT_EQ(control->TabIndex(), 2);
    control->OnChanging = nullptr;
    items[0]->trigger();
    EXPECT_EQ(control->TabIndex(), 0);
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

TEST(PwTabControlKeys, AcceleratorSelectsItsTabFromAnywhereInTheWindow) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    // The widgets belong to the window, which deletes them when it goes out of scope.
    auto* control = new TPwTabControl(&window);
    layout->addWidget(edit);
    layout->addWidget(control);
    control->Tabs().Add("&Alpha");
    control->Tabs().Add("&Beta");
    control->Tabs().Add("&&Gamma");  // a doubled ampersand is no accelerator
    control->SetTabIndex(0);
    int clicks = 0;
    control->OnTabClick = [&clicks](QObject*) { ++clicks; };
    window.show();
    QApplication::setActiveWindow(&window);
    // The focus is put in the edit so that the key reaches a widget other than the tab control.
    // The accelerator must still find its tab, count as a click and move the focus to the control.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(control->TabIndex(), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(window.focusWidget(), control);
    // G follows a doubled ampersand, so the key changes nothing and tab 1 stays selected.
    QTest::keyClick(control, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(control->TabIndex(), 1);
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

TEST(PwTabControlHover, HintFollowsTheHotTabUntilThePollFindsNoTab) {
    // The clock is declared before the control so that it is destroyed after it.
    TPwManualClock clock;
    auto control = test::MakeTabControl({"A", "B"});
    control->SetTimerClock(&clock);
    control->SetTabStyle(TPwTabStyle::tsRectangle);
    control->SetTabWidth(100);
    control->SetTabHints(true);
    control->setToolTip("strip");
    control->Loaded();  // remembers the control's own hint
    control->Tabs().Item(1).SetHint("Second window");
    control->show();
    control->EnsureLayout();
    const TPwRect b = control->TabClientRect(1);
    const QPoint onB((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    QTest::mouseMove(control.get(), onB);
    // The move event makes the tab hot, but the poll looks at the real cursor position, so the
    // cursor has to be put there as well.
    QCursor::setPos(control->mapToGlobal(onB));
    EXPECT_EQ(control->HotTab(), 1);
    EXPECT_EQ(control->toolTip(), "Second window");
    clock.Advance(60);  // still over the tab
    EXPECT_EQ(control->HotTab(), 1);
    // This point is well away from the two tabs of width 100. No move event is sent, so leaving
    // the tab can be noticed just by the poll, which the next advance of 60 brings on.
    QCursor::setPos(control->mapToGlobal(QPoint(300, 150)));
    EXPECT_EQ(control->HotTab(), 1);  // until the next poll
    clock.Advance(60);
    EXPECT_EQ(control->HotTab(), -1);
    EXPECT_EQ(control->toolTip(), "strip");
    // Hot tracking and hints both off: no more polling.
    control->SetHotTrack(false);
    control->SetTabHints(false);
    // With both features off, a move over the tab does not make it hot again.
    QTest::mouseMove(control.get(), onB);
    EXPECT_EQ(control->HotTab(), -1);
}

}  // namespace
}  // namespace kx
