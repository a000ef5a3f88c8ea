// The drawing routines the views share, painted into images: bar fills,
// the shadow's alpha, the glow band, the marks and the icons.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/planners/sp_drawing.h"
#include "common/ui/planners/sp_plan_item.h"
#include "common/ui/planners/sp_types.h"
#include "view_fixture.h"
#include "view_kinds.h"

namespace kx {
namespace {

// White ground makes painting easy to measure: an untouched pixel reads 255 in all channels, and
// anything darker or coloured was drawn.
QImage White(int w = 60, int h = 40) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(PlannerBase, BarFillsByStyle) {
    struct TCase {
        uint8_t style;
        TColor color;
    } cases[] = {{0, 0x0080FF}, {2, 0xFF0000}, {3, 0x800080}, {4, 0xFFFFFF}, {5, 0xC0C0C0}, {9, 0xFFFFFF}};
    for (const TCase& c : cases) {
        QImage image = White();
        QPainter p(&image);
        SPFillBar(p, QRect(0, 0, 6, 20), c.style);
        // The painter must be finished before the image is read.
        p.end();
        EXPECT_EQ(FromQColor(image.pixelColor(3, 10)), c.color) << int(c.style);
    }
    // Each channel is the mean of the two, rounded down: (255 + 0) / 2 gives 127, which is 7F.
    EXPECT_EQ(BlendColors(0xFFFFFF, 0), 0x7F7F7F);
}

TEST(PlannerBase, TheShadowFadesOutwards) {
    QImage image = White();
    QPainter p(&image);
    const QRect item(10, 5, 30, 20);  // right 39, bottom 24
    // The item only gives the shadow its place. The routine paints around it and leaves the item
    // to its caller.
    SPDrawShadow(p, item);
    p.end();
    // Alpha 90 then 68, 34, 11 away from the right edge.
    const int expected[] = {255 - 90, 255 - 68, 255 - 34, 255 - 11};
    // Black at alpha a over white leaves 255 - a, so 90 reads as 165. One step either way is
    // allowed for rounding in the blending.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(qRed(image.pixel(40 + i, 15)), expected[i], 1) << i;
    EXPECT_NEAR(qRed(image.pixel(20, 25)), 255 - 90, 1);
    // The fifth pixel from the edge is untouched, so the shadow is four pixels wide.
    EXPECT_EQ(qRed(image.pixel(44, 15)), 255);
    EXPECT_EQ(qRed(image.pixel(20, 15)), 255);  // the item itself is left alone
}

TEST(PlannerBase, GlowAndMarksLieWhereTheySay) {
    QImage image = White();
    QPainter p(&image);
    SPDrawGlow(p, QRect(0, 0, 20, 20));
    SPDrawMoreMark(p, QRect(30, 0, 30, 20), false);
    SPDrawGlow(p, QRect(0, 30, 20, 2));  // too low: nothing
    p.end();
    // The glow is a band of three pixel lines at the bottom of its rectangle: 17 to 19 are painted
    // and 16 is not. A rectangle two lines high has no room for it.
    EXPECT_NE(image.pixel(10, 19), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(10, 17), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(10, 16), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(10, 31), qRgb(255, 255, 255));
    // The mark's exact shape is left open: some pixel in the lower left of its rectangle must be
    // painted, and the right half must stay white.
    int marked = 0;
    for (int x = 30; x < 45; ++x)
        for (int y = 11; y < 18; ++y) marked += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(marked, 0);
    EXPECT_EQ(image.pixel(50, 15), qRgb(255, 255, 255));
}

TEST(PlannerBase, IconsTakeTheLeadingSideOfTheText) {
    std::vector<QPixmap> images(2, QPixmap(16, 16));
    // The two pixmaps begin as copies of one, and filling one detaches it, so the colours stay
    // separate.
    images[0].fill(Qt::red);
    images[1].fill(Qt::blue);
    // Pictures are 16 pixels high, so two stack in a height of 40, but in 20 the second needs a
    // new column. The text then starts at 2 + 16 = 18 or 2 + 32 = 34. From right to left the
    // column comes off the right end, which moves from 99 to 83.
    struct TCase {
        std::vector<int> icons;
        std::vector<QPixmap> images;
        int height;
        bool rtl;
        QRect after;
    } cases[] = {
        {{}, images, 40, false, QRect(0, 0, 100, 40)},
        {{0, 1}, {}, 40, false, QRect(0, 0, 100, 40)},                  // no pictures
        {{0, 1}, images, 40, false, QRect(QPoint(18, 0), QPoint(99, 39))},  // one column
        {{0, 1}, images, 20, false, QRect(QPoint(34, 0), QPoint(99, 19))},  // a second column
        {{0, 7}, images, 40, false, QRect(QPoint(18, 0), QPoint(99, 39))},  // 7 names no picture
        {{0, 1}, images, 40, true, QRect(QPoint(0, 0), QPoint(83, 39))},
    };
    for (const TCase& c : cases) {
        TSPPlanIcons icons;
        for (int i : c.icons) icons.Add(i);
        QImage image = White(100, 40);
        QPainter p(&image);
        // Goes in as the whole space and comes back as what is left for the text.
        QRect r(0, 0, 100, c.height);
        SPDrawIcons(p, r, icons, c.images, {}, c.rtl);
        p.end();
        EXPECT_EQ(r, c.after) << c.icons.size() << " " << c.height << " " << c.rtl;
    }
}

TEST(PlannerBase, ImagesLeadCaptionsWhereThreeOfThemFit) {
    QPixmap red(16, 16);
    red.fill(Qt::red);
    // Three pictures of 16 need 48 pixels: a width of 60 has them and 40 does not. Where the image
    // is drawn, it takes 16 pixels and the gap of 2 off the leading side.
    struct TCase {
        int width;
        bool rtl;
        QRect after;
    } cases[] = {
        {60, false, QRect(QPoint(18, 0), QPoint(59, 19))},
        {60, true, QRect(QPoint(0, 0), QPoint(41, 19))},
        {40, false, QRect(0, 0, 40, 20)},  // two widths and a half: no image
    };
    for (const TCase& c : cases) {
        QImage image = White(100, 40);
        QPainter p(&image);
        QRect r(0, 0, c.width, 20);
        SPDrawLeadingImage(p, r, &red, c.rtl, 2);
        p.end();
        EXPECT_EQ(r, c.after) << c.width << " " << c.rtl;
    }
    // A resource's image beside its caption in the timeline's ruler.
    test::TViewFixture<TSPTimelinePlanner> f;
    f.planner->Images.push_back(red);
    // The index points into the Images list filled just above.
    f.planner->Resources().Add("Anna").SetImageIndex(0);
    QImage image(f.planner->size(), QImage::Format_RGB32);
    f.planner->render(&image);
    int reds = 0;
    for (int y = f.planner->RulerRect.top(); y <= f.planner->RulerRect.bottom(); ++y)
        for (int x = f.planner->RulerRect.left(); x <= f.planner->RulerRect.right(); ++x)
            reds += image.pixel(x, y) == qRgb(255, 0, 0);
    // A picture shown whole has 16 * 16 = 256 red pixels. The lower bound asks for a good part of
    // it without fixing its place.
    EXPECT_GT(reds, 100);
}

TEST(PlannerBase, EveryViewPaintsItsItemsBothWays) {
    for (const test::TView& v : test::Views())
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            // Declared before the planner, so it is destroyed after it and the linked source
            // outlives the control.
            TSPCustomSource source;
            std::unique_ptr<TSPBasePlanner> planner = v.make();
            planner->setLayoutDirection(direction);
            test::AddItems(source);
            planner->SetSource(&source);
            QImage image(planner->size(), QImage::Format_RGB32);
            planner->render(&image);
            // The meeting's light yellow (or its gradient) shows somewhere.
            int yellow = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb c = image.pixel(x, y);
                    // Yellow is strong red and green with little blue. White ground fails the last
                    // condition, so it isn't counted.
                    yellow += qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) < 170;
                }
            EXPECT_GT(yellow, 20) << v.name << " " << direction;
        }
}

TEST(PlannerBase, EveryColumnHeaderIsWrittenInTheButtonText) {
    // The weekday letters of the year view, not only the first one.
    std::unique_ptr<TSPBasePlanner> planner = test::Made<TSPYearPlanner>([](auto& p) { p.SetYear(2024); });
    // A fixed font for the tests, so the letters are really drawn and their dark pixels can be
    // counted.
    planner->setFont(test::TestFont());
    QImage image(planner->size(), QImage::Format_RGB32);
    planner->render(&image);
    // Samples from the first column to far along the header, so a letter written only at the start
    // would be noticed.
    for (int col : {0, 1, 2, 20, 36}) {
        const TSPPlannerColumn& c = planner->Columns(col);
        int dark = 0;
        // The outer pixels of the header cell are left out, so that its border lines don't count
        // as writing.
        for (int y = planner->HeaderRect.top(); y < planner->HeaderRect.bottom() - 2; ++y)
            for (int x = c.Left + 1; x < c.Right - 2; ++x) dark += qGray(image.pixel(x, y)) < 100;
        EXPECT_GT(dark, 0) << col;
    }
}

}  // namespace
}  // namespace kx
