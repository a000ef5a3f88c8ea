/*
 * Checks the splitter's painting pixel by pixel, the dragging of a neighbouring control, and the
 * plain state of the timer theme. The painting test grabs a splitter without a parent into an
 * image and compares single pixels with the bevel colours. The dragging test places a panel left
 * of the splitter and sends it a press, moves and a release, which together must give one OnMoved.
 */
#include "common/ui/controls/splitter_ex.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/system_colours.h"
#include "common/ui/controls/timer_theme.h"

namespace kx {
namespace {

QImage Grab(TSplitterEx& s) { return s.grab().toImage(); }

TEST(SplitterEx, BevelFramesLandOnTheirPixels) {
    const QColor face = ToQColor(RGBColor(10, 20, 30));
    const QColor highlight = ToQColor(clBtnHighlight), shadow = ToQColor(clBtnShadow);
    struct Case {
        const char* name;
        TAlign align;
        QSize size;
        bool beveled;
        // pixels across the bar at its middle, in order
        std::vector<QColor> across;
    };
    const Case cases[] = {
        {"vertical", alLeft, QSize(3, 40), true, {shadow, highlight, face}},
        {"horizontal", alTop, QSize(40, 3), true, {shadow, highlight, face}},
        {"plain", alLeft, QSize(3, 40), false, {face, face, face}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSplitterEx splitter;
        splitter.Align = c.align;
        splitter.Beveled = c.beveled;
        splitter.Color = RGBColor(10, 20, 30);
        int painted = 0;
        // The handler must run once for each grab, with or without the bevel.
        splitter.OnPaint = [&](QObject*, QPainter&) { ++painted; };
        splitter.resize(c.size);
        const QImage image = Grab(splitter);
        const bool vertical = c.align == alLeft;
        for (int i = 0; i < 3; ++i) {
            // Samples halfway along the 40 pixel side, away from the ends, which are checked
            // separately.
            const QPoint p = vertical ? QPoint(i, 20) : QPoint(20, i);
            EXPECT_EQ(image.pixelColor(p), c.across[static_cast<size_t>(i)]) << i;
        }
        // The frames run past the ends: no edge across the bar.
        const QPoint end = vertical ? QPoint(2, 0) : QPoint(0, 2);
        EXPECT_EQ(image.pixelColor(end), face);
        EXPECT_EQ(painted, 1);
    }
}

TEST(SplitterEx, DragResizesItsControl) {
    QWidget parent;
    QWidget panel(&parent);
    panel.setGeometry(0, 0, 100, 100);
    TSplitterEx splitter(&parent);
    splitter.setGeometry(100, 0, 3, 100);
    splitter.Control = &panel;
    splitter.MinSize = 50;
    int moved = 0;
    splitter.OnMoved = [&](QObject*) { ++moved; };
    // The drag is measured from this point: a move to x = 21 is 20 to the right, so the panel
    // grows from 100 to 120.
    QTest::mousePress(&splitter, Qt::LeftButton, {}, QPoint(1, 50));
    QTest::mouseMove(&splitter, QPoint(21, 50));
    // QTest::mouseMove has no argument for a held button, so the event is built by hand with the
    // left button down.
    QMouseEvent move(QEvent::MouseMove, QPointF(21, 50), splitter.mapToGlobal(QPointF(21, 50)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&splitter, &move);
    EXPECT_EQ(panel.width(), 120);
    // 91 pixels left of the press would leave a width of 100 - 91 = 9, so MinSize decides.
    QMouseEvent far(QEvent::MouseMove, QPointF(-90, 50), splitter.mapToGlobal(QPointF(-90, 50)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&splitter, &far);
    EXPECT_EQ(panel.width(), 50);  // not below the minimum
    QTest::mouseRelease(&splitter, Qt::LeftButton, {}, QPoint(-90, 50));
    // One report for the whole drag, not one for each move.
    EXPECT_EQ(moved, 1);
}

TEST(SplitterEx, ThemeTimerKeepsItsDatabase) {
    TTimerTheme timer;
    EXPECT_EQ(timer.Database, nullptr);
    EXPECT_FALSE(timer.Running);
    // The timer's own address serves as a recognisable pointer that is not null; starting the
    // timer must leave it as it is.
    timer.Database = reinterpret_cast<TKartexOpenDatabase*>(&timer);  // only kept, never used here
    timer.Running = true;
    EXPECT_EQ(timer.Database, reinterpret_cast<TKartexOpenDatabase*>(&timer));
}

}  // namespace
}  // namespace kx
