/*
 * Opens a popup form in its three ways, as a blocking drop-down, a non-blocking one and a modal
 * dialog, and checks where it lands, what ends it and which result it returns. The blocking calls
 * run an event loop of their own, so the steps that act on the open popup are queued with a zero
 * timer beforehand and run inside that loop. Positions are worked out from the screen's available
 * area, so the expected numbers follow the machine. One popup is reused within a test, which also
 * shows that it can be opened again after closing.
 */
#include "common/ui/controls/dd_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "common/ui/controls/dd_test_forms.h"

namespace kx {
namespace {

using test::TestParentForm;
using test::TestPopup;

class DropDownForm : public ::testing::Test {
public:
    void SetUp() override {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        work = QGuiApplication::primaryScreen()->availableGeometry();
    }
    // Runs step inside the blocking drop-down once it is open.
    int DropDownWith(std::function<void()> step, int left = 300, int top = 200) {
        // Queued before DropDown is called, because that call returns only when the popup has
        // closed. The step therefore has to close it, or the test would hang.
        QTimer::singleShot(0, [this, step] {
            EXPECT_EQ(popup.State(), ddsOpen);
            step();
        });
        return popup.DropDown(nullptr, left, top, 150, 100);
    }
    TestParentForm form;
    // Declared after form, so it is destroyed first and has left its parent before the form
    // deletes its remaining children.
    TestPopup popup{&form};
    QRect work;
};

TEST_F(DropDownForm, BlockingEnds) {
    struct Case {
        const char* name;
        std::function<void(DropDownForm*)> step;
        int result;
    };
    // Only Cancel and Accept leave a result of their own. Escape and a click outside just end the
    // drop-down with mrNone, so a caller can tell them from an explicit Cancel.
    const Case cases[] = {
        {"escape", [](DropDownForm* f) { QTest::keyClick(f->popup.list, Qt::Key_Escape); }, mrNone},
        {"cancel", [](DropDownForm* f) { f->popup.Cancel(); }, mrCancel},
        {"accept", [](DropDownForm* f) { f->popup.Accept(); }, mrOk},
        {"clickOutside", [](DropDownForm* f) { QTest::mouseClick(f->form.target, Qt::LeftButton); }, mrNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DropDownWith([&] { c.step(this); }), c.result);
        EXPECT_EQ(popup.State(), ddsClosed);
        EXPECT_FALSE(popup.isVisible());
        EXPECT_EQ(popup.DropDownKind(), ddkBlocking);
    }
    // The click that closed the drop-down reached no widget.
    EXPECT_EQ(form.targetClicks, 0);
}

TEST_F(DropDownForm, PressInsideReleaseOutsideKeepsItOpen) {
    bool stillOpen = false;
    const int result = DropDownWith([&] {
        QTest::mousePress(popup.list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(popup.MouseDown);
        // The press began inside, so this is the end of a drag and not a click outside. The
        // release still has to clear MouseDown although it arrives at another widget.
        QTest::mouseRelease(form.target, Qt::LeftButton);
        EXPECT_FALSE(popup.MouseDown);
        test::ProcessPosted();
        // Read only after the posted events have run, so a close that was merely queued would be
        // noticed.
        stillOpen = popup.State() == ddsOpen;
        popup.Cancel();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(form.targetClicks, 0);
}

TEST_F(DropDownForm, Placement) {
    // One past the last usable row. QRect::bottom() would give one less, so the sum is used.
    const int bottom = work.y() + work.height();
    struct Case {
        const char* name;
        int top;
        int height;
        int expectedTop;
        TDropDownPosition position;
    };
    // A popup that does not fit below its drop point moves above it: dropped at bottom - 50 with
    // height 100, it starts at bottom - 150 and ends on the drop point. If there is no room above
    // either, its lower edge goes to bottom. For the popup 40 pixels too tall that would give
    // work.y() - 40, so the top is held at work.y().
    const Case cases[] = {
        {"below", 100, 100, 100, ddpBelow},
        {"above", bottom - 50, 100, bottom - 150, ddpAbove},
        // After a show above, a show that fits below has its grips below again.
        {"belowAgain", 100, 100, 100, ddpBelow},
        // Fits neither below nor above: pinned to the work-area bottom.
        {"pinned", work.y() + 100, work.height() - 50, bottom - (work.height() - 50), ddpAbove},
        // Taller than the work area: never pushed above it.
        {"tooTall", work.y() + 100, work.height() + 40, work.y(), ddpAbove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popup.DropDownNonBlocking(nullptr, 50, c.top, 150, c.height, false);
        EXPECT_EQ(popup.State(), ddsOpen);
        EXPECT_EQ(popup.geometry().top(), c.expectedTop);
        EXPECT_EQ(popup.height(), c.height);
        EXPECT_EQ(popup.DropDownPosition, c.position);
        const QRect g = popup.frameGeometry();
        // The probes lie two pixels inside the frame. The sizing grips are on the side away from
        // the drop point, so the edge next to that point must report HTNOWHERE.
        const int right = g.x() + g.width() - 2;
        if (c.position == ddpBelow) {
            EXPECT_EQ(popup.HitTestGrip(QPoint(right, g.y() + g.height() - 2)), HTBOTTOMRIGHT);
            EXPECT_EQ(popup.HitTestGrip(QPoint(g.x() + 20, g.y() + g.height() - 2)), HTBOTTOM);
            EXPECT_EQ(popup.HitTestGrip(QPoint(g.x() + 20, g.y() + 2)), HTNOWHERE);
        } else {
            EXPECT_EQ(popup.HitTestGrip(QPoint(right, g.y() + 2)), HTTOPRIGHT);
            EXPECT_EQ(popup.HitTestGrip(QPoint(g.x() + 20, g.y() + 2)), HTTOP);
            EXPECT_EQ(popup.HitTestGrip(QPoint(g.x() + 20, g.y() + g.height() - 2)), HTNOWHERE);
        }
        EXPECT_EQ(popup.HitTestGrip(QPoint(right, g.y() + 40)), HTRIGHT);
        popup.Cancel();
        EXPECT_EQ(popup.State(), ddsClosed);
        EXPECT_EQ(popup.ModalResult(), mrCancel);
    }
    // With sizing switched off even the corner, which is a grip otherwise, reports nothing.
    popup.Sizable = false;
    EXPECT_EQ(popup.HitTestGrip(popup.frameGeometry().bottomRight() - QPoint(2, 2)), HTNOWHERE);
}

TEST_F(DropDownForm, BlockingBottomLandsOnTheDropPoint) {
    const int atop = work.y() + work.height() - 40;
    int bottomEdge = 0;
    DropDownWith([&] {
        // bottom() is the last row inside the popup, so one is added to get the edge. Only 40
        // pixels remain under the drop point for a height of 100, so the popup goes above and its
        // edge must equal atop exactly.
        bottomEdge = popup.geometry().bottom() + 1;
        popup.Cancel();
    }, 300, atop);
    EXPECT_EQ(bottomEdge, atop);
    EXPECT_EQ(popup.DropDownPosition, ddpAbove);
}

TEST_F(DropDownForm, Failures) {
    popup.DropDownNonBlocking(nullptr, 50, 50, 150, 100, false);
    try {
        // Opening a popup that is already open is a programming error and throws; it does not move
        // or restart the popup.
        popup.DropDownNonBlocking(nullptr, 50, 50, 150, 100, false);
        ADD_FAILURE() << "no failure";
    } catch (const EAssertionFailed& e) {
        EXPECT_STREQ(e.what(), "Assertion failure");
    }
    popup.Cancel();

    // An ordinary widget does not count as a parent form, so both ways of opening have to throw
    // and leave the state closed.
    QWidget plain;
    TestPopup orphan(&plain);
    EXPECT_EQ(orphan.ParentForm(), nullptr);
    for (bool blocking : {true, false}) {
        try {
            if (blocking) {
                orphan.DropDown(nullptr, 0, 0, 10, 10);
            } else {
                orphan.DropDownNonBlocking(nullptr, 0, 0, 10, 10, false);
            }
            ADD_FAILURE() << "no failure";
        } catch (const EAssertionFailed& e) {
            EXPECT_STREQ(e.what(), "DropDownForm must have a parent form.");
        }
        EXPECT_EQ(orphan.State(), ddsClosed);
    }
}

TEST_F(DropDownForm, DialogEndsOnModalResult) {
    QTimer::singleShot(0, [this] {
        popup.Accept();
        // Accept does not hide a dialog by itself; the modal loop ends.
        EXPECT_TRUE(popup.isVisible());
    });
    EXPECT_EQ(popup.ShowAsDialog(nullptr, 50, 50, 150, 100), mrOk);
    EXPECT_EQ(popup.State(), ddsClosed);
    EXPECT_EQ(popup.DropDownKind(), ddkDialog);
    QTimer::singleShot(0, [this] { QTest::keyClick(popup.list, Qt::Key_Escape); });
    // Escape means mrCancel in a dialog, whereas in a blocking drop-down it leaves mrNone.
    EXPECT_EQ(popup.ShowAsDialog(nullptr, 50, 50, 150, 100), mrCancel);
}

TEST_F(DropDownForm, NonBlockingCancelsWhenTheParentLosesActivation) {
    popup.DropDownNonBlocking(nullptr, 50, 50, 150, 100, true);
    QWidget other;
    other.show();
    // Sent by hand, so the test does not depend on the window manager really moving the activation
    // to the other window.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&form, &deactivate);
    EXPECT_EQ(popup.State(), ddsClosed);
    EXPECT_EQ(popup.ModalResult(), mrCancel);
}

TEST_F(DropDownForm, CloseUpEventAndClosing) {
    int closeUps = 0;
    popup.OnCloseUp = [&](QObject* sender) {
        EXPECT_EQ(sender, &popup);
        ++closeUps;
    };
    // Called on a popup that is not open, so exactly one event must come from the call itself.
    popup.DoCloseUp();
    EXPECT_EQ(closeUps, 1);
    popup.DropDownNonBlocking(nullptr, 50, 50, 150, 100, false);
    popup.close();  // closing hides and ends the drop-down, never frees
    EXPECT_EQ(popup.State(), ddsClosed);
    EXPECT_FALSE(popup.isVisible());
}

// A quit request during a blocking drop-down ends it and still ends the
// program's event loop.
TEST_F(DropDownForm, QuitEndsDropDownAndProgram) {
    int result = -1;
    bool loopEnded = false;
    QTimer::singleShot(0, [&] {
        // Queued before DropDown blocks, so the quit arrives while the inner loop is running
        // inside the program's loop. Both have to end, the inner one first.
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        result = popup.DropDown(nullptr, 300, 200, 150, 100);
        loopEnded = true;
    });
    QTimer guard;  // a stuck drop-down fails the test instead of hanging it
    guard.setSingleShot(true);
    // Any code other than 0 would do here: the check on the exit code then tells this forced end
    // from the expected one.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(10000);
    const int code = QCoreApplication::exec();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(loopEnded);
    EXPECT_EQ(result, mrNone);
    EXPECT_EQ(popup.State(), ddsClosed);
}

}  // namespace
}  // namespace kx
