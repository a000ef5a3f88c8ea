// The crossroad floating in a window of its own: shown and hidden by the
// controller, closed by the user, and its bounds kept in the controller.
#include <QTest>
#include <QToolButton>

#include "client/ui/crossroad/crossroad_fixture.h"
#include "client/ui/crossroad/crossroad_float.h"
#include "client/ui/crossroad/crossroad_info.h"
#include "client/ui/browser/browser_fixture.h"

namespace kx::test {
namespace {

// Runs a controller with both displays registered and display 1, the floating window, chosen. Each
// reported change of visibility is kept in changes, so a test can check the number of reports as
// well as the final state.
class CrossRoadFloat : public CrossRoadFolders {
protected:
    void SetUp() override {
        CrossRoadFolders::SetUp();
        RegisterFloatingCrossRoad();
        RegisterEmbeddedCrossRoad(0);
        info.OnChange = [this] { changes.push_back(info.Visible()); };
        info.SetDisplay(1);
    }
    void TearDown() override {
        // The displays go first, while both adapters are still registered. The registrations are
        // not part of info and would otherwise last into the next test.
        info.CloseDisplays();
        RegisterCrossRoadAdapter(0, nullptr);
        RegisterCrossRoadAdapter(1, nullptr);
    }

    // Null when display 1 has no adapter, which the tests read as the floating window being gone.
    TFloatingFrameCR* Display() const { return dynamic_cast<TFloatingFrameCR*>(info.Adapter(1)); }
    TEmbededFrameCR* Embedded() const {
        // The second cast turns away a floating frame, which the cast to TEmbededFrameCR alone
        // could let through.
        auto* display = dynamic_cast<TEmbededFrameCR*>(info.Adapter(0));
        return display && !dynamic_cast<TFloatingFrameCR*>(display) ? display : nullptr;
    }
    static int ImageOf(const QToolButton* button) { return button->property("imageIndex").toInt(); }

    TCrossRoadInfo info;
    std::vector<bool> changes;
};

TEST_F(CrossRoadFloat, ShowsTheCrossroadInAWindowOfItsOwnAtItsBounds) {
    // The bounds are edges, not sizes: 440 - 40 gives the width 400 and 650 - 50 the height 600
    // expected below.
    info.bLeft = 40, info.bTop = 50, info.bRight = 440, info.bBottom = 650;
    info.SetVisible(true);
    ASSERT_NE(Display(), nullptr);
    TfrmCrossRoadFloat* window = Display()->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->Closed);
    EXPECT_EQ(window->findChild<QWidget*>("FloatFrameCR"), Display()->Host());
    EXPECT_EQ(window->geometry().size(), QSize(400, 600));

    // Right and bottom are stored as left plus width and top plus height: 60 + 300 = 360 and 70 +
    // 200 = 270. QRect::right() and bottom() would give 359 and 269, so they can't be stored as
    // they are.
    window->setGeometry(60, 70, 300, 200);
    Display()->StoreSettings();
    EXPECT_EQ(info.bLeft, 60);
    EXPECT_EQ(info.bTop, 70);
    EXPECT_EQ(info.bRight, 360);
    EXPECT_EQ(info.bBottom, 270);
}

TEST_F(CrossRoadFloat, ClosingTheWindowHidesTheCrossroad) {
    info.SetVisible(true);
    ASSERT_NE(Display(), nullptr);
    // QPointer turns null when the window is deleted, so the test can wait for the deletion and
    // not just for the hiding.
    QPointer<TfrmCrossRoadFloat> window = Display()->Window();
    window->close();  // the title bar's close button
    EXPECT_TRUE(WaitUntil([&] { return !info.Visible(); }));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));  // the main window's action follows
    EXPECT_EQ(Display(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));

    info.SetVisible(true);  // shown again only through the controller: a new window
    ASSERT_NE(Display(), nullptr);
    EXPECT_TRUE(Display()->Window()->isVisible());
}

TEST_F(CrossRoadFloat, HidingFromTheMainWindowClosesTheWindowWithoutAnotherReport) {
    info.SetVisible(true);
    ASSERT_NE(Display(), nullptr);
    QPointer<TfrmCrossRoadFloat> window = Display()->Window();
    info.SetVisible(false);
    // The window may be deleted already or only hidden and waiting for deletion; both count as
    // closed.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    // Lets a report still waiting in the event queue arrive before changes is compared; a second
    // false would show up there.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(info.Visible());
}

TEST_F(CrossRoadFloat, StoringBeforeTheWindowExistsKeepsTheBounds) {
    info.bLeft = 1, info.bTop = 2, info.bRight = 3, info.bBottom = 4;
    // This display is made directly and not by the controller, so no window has been created for
    // it and there is no geometry to store.
    TFloatingFrameCR display(info);
    EXPECT_EQ(display.Window(), nullptr);
    display.StoreSettings();
    EXPECT_EQ(std::vector<int>({info.bLeft, info.bTop, info.bRight, info.bBottom}), std::vector<int>({1, 2, 3, 4}));
}

TEST_F(CrossRoadFloat, TheSwitchButtonMovesTheCrossroadBetweenWindowAndPanel) {
    info.SetVisible(true);
    ASSERT_NE(Display(), nullptr);
    // The floating frame is closed by its title bar; its switch shows the panel's image.
    EXPECT_TRUE(Display()->btnClose->isHidden());
    EXPECT_EQ(ImageOf(Display()->btnSwitch), 29);
    QPointer<TfrmCrossRoadFloat> window = Display()->Window();

    Display()->btnSwitch->click();
    // The switch may finish after the click returns. The frame that held the clicked button is
    // then replaced, so the display has to be fetched again and not kept in a variable.
    ASSERT_TRUE(WaitUntil([&] { return info.Display() == 0; }));
    EXPECT_EQ(Display(), nullptr);
    ASSERT_NE(Embedded(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));
    EXPECT_TRUE(info.Visible());
    // isHidden() tells whether the button itself was hidden, whatever the state of its parents, so
    // the check holds even if the panel is not on screen.
    EXPECT_FALSE(Embedded()->btnClose->isHidden());
    EXPECT_EQ(ImageOf(Embedded()->btnSwitch), 30);

    Embedded()->btnSwitch->click();
    ASSERT_TRUE(WaitUntil([&] { return info.Display() == 1; }));
    ASSERT_NE(Display(), nullptr);
    EXPECT_TRUE(Display()->Window()->isVisible());
    // Moving there and back must not be reported as hiding and showing; only the first
    // SetVisible(true) counts.
    EXPECT_EQ(changes, (std::vector<bool>{true}));  // visible throughout
}

TEST_F(CrossRoadFloat, TheCloseButtonOfThePanelHidesTheCrossroad) {
    info.SetVisible(true);
    // Changing the display while the crossroad is visible creates the panel's frame at once, so it
    // can be used without waiting.
    info.SetDisplay(0);
    ASSERT_NE(Embedded(), nullptr);
    Embedded()->btnClose->click();
    EXPECT_TRUE(WaitUntil([&] { return !info.Visible(); }));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(info.Adapter(0), nullptr);
}

}  // namespace
}  // namespace kx::test
