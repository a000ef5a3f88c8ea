/*
 * Checks the date and time frame together with the analogue clock inside it. The frame's
 * constructor takes the start value, flags for the parts shown, and the end of a range; the tests
 * then read the result through GetDateTime, GetEndDate or the clock. Mouse drags are made of a
 * press, a move and a release sent straight to the clock widget, in that order, because the press
 * picks the hand that the move turns. The clock is also tested alone, without a frame, for its
 * running state, centre and picture.
 */
#include "client/ui/documents/values/doc_date.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QMouseEvent>

#include <numbers>

#include "client/ui/documents/values/am_clock.h"
#include "client/ui/documents/values/month_calendar.h"

namespace kx {
namespace {

// Hand positions are angles in radians from the top of the dial: hour h is at h * 2 * kPi / 12,
// minute m at m * 2 * kPi / 60.
constexpr double kPi = std::numbers::pi;

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers) {
    // Qt reports the buttons still held after the event, so a release carries none, while a press
    // or move carries the left one.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, modifiers);
    // sendEvent delivers at once, so the caller can check the clock on the next line without
    // running an event loop.
    QApplication::sendEvent(w, &e);
}

TEST(DocDate, FrameResizeShowsWholeMonths) {
    const std::tuple<int, int, int, int> cases[] = {
        // frame width, height -> calendar width, height
        {600, 200, 380, 153}, {300, 200, 185, 153}, {110 + 570, 320, 570, 316}, {100, 100, 185, 153},
    };
    // The calendar takes the size of whole months, not that of the frame. Widths of 300 and 100
    // both give 185, so even a frame smaller than one month gets a full one, and 600 gives 380 for
    // two. The time panel stays 4 pixels to the right of whatever width results.
    for (const auto& [w, h, cw, ch] : cases) {
        TfrmDocDate frame(nullptr, EncodeDate(2024, 3, 15), true, true, false, 0, true, nullptr);
        frame.resize(w, h);
        frame.FrameResize();
        EXPECT_EQ(frame.mcDate->width(), cw) << w;
        EXPECT_EQ(frame.mcDate->height(), ch) << h;
        EXPECT_EQ(frame.pTime->x(), cw + 4) << w;
    }
    TfrmDocDate frame(nullptr, EncodeDate(2024, 3, 15), true, true, false, 0, true, nullptr);
    frame.resize(600, 200);
    frame.FrameResize();
    EXPECT_EQ(frame.mcDate->MonthCount(), 2);
    // The frame's date is in March 2024, so the second month beside it is April.
    EXPECT_EQ(frame.mcDate->MonthWidgets()[1]->monthShown(), 4);
}

TEST(DocDate, ValuesOfTheShownParts) {
    const TDateTime value = CombineDateTime(EncodeDate(2024, 3, 15), EncodeTime(14, 30, 5, 0));
    // A TDateTime counts days, with the time as the fraction of a day. Showing the date alone
    // therefore gives a whole number, the time alone a value below 1 (14:30:05 is about 0.6042),
    // and neither part gives 0.
    const std::tuple<bool, bool, TDateTime> cases[] = {
        {true, true, value},
        {true, false, EncodeDate(2024, 3, 15)},
        {false, true, EncodeTime(14, 30, 5, 0)},
        {false, false, 0},
    };
    for (const auto& [date, time, expected] : cases) {
        TfrmDocDate frame(nullptr, value, date, time, false, 0, true, nullptr);
        // The tolerance of 1e-7 days is about 9 milliseconds: wide enough for floating point, yet
        // far below one second.
        EXPECT_NEAR(frame.GetDateTime(), expected, 1e-7) << date << time;
    }
    TfrmDocDate timeOnly(nullptr, 0, false, true, false, 0, true, nullptr);
    // Whatever hour a start value of 0 leads to, the result must hold no date, so it lies from 0
    // up to but not including 1.
    EXPECT_LT(timeOnly.GetDateTime(), 1.0);
    EXPECT_GE(timeOnly.GetDateTime(), 0.0);
}

TEST(DocDate, ARangeNeverEndsBeforeItStarts) {
    TfrmDocDate before(nullptr, EncodeDate(2024, 3, 15), true, false, true, EncodeDate(2024, 3, 1), true, nullptr);
    // The end of 1 March lies before the start and is raised to it; the end of 2 April below is
    // kept as given.
    EXPECT_EQ(before.GetEndDate(), EncodeDate(2024, 3, 15));
    TfrmDocDate after(nullptr, EncodeDate(2024, 3, 15), true, false, true, EncodeDate(2024, 4, 2), true, nullptr);
    EXPECT_EQ(after.GetEndDate(), EncodeDate(2024, 4, 2));
}

TEST(DocDate, DraggingTheHoursHand) {
    // Shift picks the other half of the day: 3 becomes 15 and 11 becomes 23. At the top mark the
    // plain drag gives 12 and the shifted one 0, so an hour of 24 cannot appear.
    const std::tuple<int, bool, int> cases[] = {
        // to the hour mark, Shift held -> hour
        {3, true, 15}, {12, true, 0}, {12, false, 12}, {3, false, 3}, {11, true, 23},
    };
    for (const auto& [mark, shift, hour] : cases) {
        int changes = 0;
        TfrmDocDate frame(nullptr, EncodeTime(10, 0, 0, 0), false, true, false, 0, true,
                          [&](TfrmDocDate&) { ++changes; });
        TAMClock* clock = frame.amClock;
        const int radius = clock->Hand(TAMClock::hkHours).Radius;
        const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        // The frame starts at 10:00, so the hours hand is taken at the angle of 10. The radius
        // comes from the clock itself, which keeps the press on the hand if the dial changes.
        SendMouse(clock, QEvent::MouseButtonPress, clock->PointAt(10 * 2 * kPi / 12, radius), Qt::NoModifier);
        EXPECT_EQ(clock->DraggedHand(), TAMClock::hkHours);
        // The offset of a few pixels shows that the pointer need not hit the mark exactly.
        SendMouse(clock, QEvent::MouseMove, clock->PointAt(mark * 2 * kPi / 12, radius) + QPoint(2, -1), mods);
        SendMouse(clock, QEvent::MouseButtonRelease, clock->PointAt(mark * 2 * kPi / 12, radius), mods);
        EXPECT_EQ(clock->CurrentTime().hour(), hour) << mark << shift;
        // The whole drag, from press to release, counts as one change.
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(clock->DraggedHand(), TAMClock::hkNone);
    }
}

TEST(DocDate, DraggingTheMinutesHandAndMissingEveryHand) {
    TAMClock clock;
    clock.SetCurrentTime(QTime(10, 20, 40));
    const int radius = clock.Hand(TAMClock::hkMinutes).Radius;
    SendMouse(&clock, QEvent::MouseButtonPress, clock.PointAt(20 * 2 * kPi / 60, radius), Qt::NoModifier);
    // Neighbouring minutes' squares overlap: the first one checked wins, so
    // the top of the dial is the one unambiguous place.
    SendMouse(&clock, QEvent::MouseMove, clock.PointAt(0, radius) + QPoint(-1, 1), Qt::NoModifier);
    SendMouse(&clock, QEvent::MouseButtonRelease, clock.PointAt(0, radius), Qt::NoModifier);
    // Turning the minutes from 20 back to 0 leaves the hour at 10 and the seconds at 40.
    EXPECT_EQ(clock.CurrentTime(), QTime(10, 0, 40));
    // The corner of the widget is away from every hand, so the press takes none.
    SendMouse(&clock, QEvent::MouseButtonPress, QPoint(2, 2), Qt::NoModifier);
    EXPECT_EQ(clock.DraggedHand(), TAMClock::hkNone);
}

TEST(DocDate, TheRunningClockKeepsItsTime) {
    TAMClock clock;
    clock.SetCurrentTime(QTime(1, 2, 3));
    clock.SetClockEnabled(true);
    clock.SetCurrentTime(QTime(5, 6, 7));
    // While the clock runs, a time set from outside is ignored.
    EXPECT_EQ(clock.CurrentTime(), QTime(1, 2, 3));
    int seconds = 0;
    clock.OnSecond = [&](uint16_t) { ++seconds; };
    // Tick is called by hand, so the test does not have to wait for a timer.
    clock.Tick();
    EXPECT_NE(clock.CurrentTime(), QTime(1, 2, 3));
    // A running clock's hands cannot be taken.
    SendMouse(&clock, QEvent::MouseButtonPress, clock.PointAt(0, 48), Qt::NoModifier);
    EXPECT_EQ(clock.DraggedHand(), TAMClock::hkNone);
    clock.SetClockEnabled(false);
}

TEST(DocDate, CentreAndPicture) {
    TAMClock clock;
    EXPECT_TRUE(clock.AutoCenter());
    clock.SetCenter({30, 40});
    EXPECT_FALSE(clock.AutoCenter());
    clock.SetAutoCenter(true);
    // Switching automatic centring back on drops the point (30, 40) set by hand and computes the
    // middle again.
    EXPECT_EQ(clock.Center(), QPoint(50, 50));
    clock.SetPicture(TAMClock::DefaultDial({120, 80}), false);
    EXPECT_EQ(clock.size(), QSize(120, 80));
    EXPECT_FALSE(clock.Transparent());
    clock.SetTransparent(true);
    // With this picture in place the request has no effect, and the clock stays opaque.
    EXPECT_FALSE(clock.Transparent());
}

}  // namespace
}  // namespace kx
