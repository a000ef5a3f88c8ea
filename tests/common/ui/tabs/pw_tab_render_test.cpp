// The painted tab control as kxtabs renders it: the card frame's gap under
// the current tab, the shadow of top strips and the gradient that meets
// the card.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <sstream>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/system_colours.h"
#include "common/ui/tabs/pw_tab_colours.h"
#include "pw_tab_fixture.h"

namespace kx {
namespace {

// Most tests here run kxtabs twice with the same options, once for the coordinates and once for
// the picture, and then look up single pixels at places worked out from the layout. The expected
// colours come from the system colours and the blending function, so few are written as fixed
// numbers. The last tests skip the command and grab a control directly, which lets them use an
// image list and switch off single tabs.
struct TTabsLayout {
    std::vector<TPwRect> Tabs;
    TPwRect Card;
};

// Tab lines start with a number and the card line with a word, so each kind has its own read. The
// index and the row are read only to move the stream past them; a tab's place in the vector comes
// from the order of the lines.
TTabsLayout ReadTabsLayout(const test::TKxTabsRun& run) {
    TTabsLayout layout;
    for (const std::string& line : run.Lines) {
        std::istringstream in(line);
        if (line.starts_with("card")) {
            std::string word;
            in >> word >> layout.Card.Left >> layout.Card.Top >> layout.Card.Right >> layout.Card.Bottom;
            continue;
        }
        int index = 0, row = 0;
        TPwRect r;
        in >> index >> r.Left >> r.Top >> r.Right >> r.Bottom >> row;
        layout.Tabs.push_back(r);
    }
    return layout;
}

class PwTabControlRender : public ::testing::Test {
protected:
    // Lays out and renders the same control; the picture and the layout.
    QImage Render(const QStringList& options, TTabsLayout& layout) {
        // Both runs share this list. If their options differed, the coordinates would no longer
        // describe the picture.
        const QStringList tail = options + QStringList{"--width=400", "--height=200", "A", "B", "C"};
        const test::TKxTabsRun laid = test::RunKxTabs(QStringList{"layout"} + tail);
        // Only the EXPECT forms work here: an ASSERT returns without a value, which a function
        // that returns an image does not allow. The test therefore goes on after a failed run.
        EXPECT_EQ(laid.ExitCode, 0) << laid.Errors;
        layout = ReadTabsLayout(laid);
        const QString file = dir.filePath("tabs.png");
        const test::TKxTabsRun rendered = test::RunKxTabs(QStringList{"render", file} + tail);
        EXPECT_EQ(rendered.ExitCode, 0) << rendered.Errors;
        // The picture is loaded into memory before the next call overwrites tabs.png. RGB32 has no
        // transparency, so its pixels compare equal to opaque colours. A file that can't be loaded
        // gives a null image.
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }
    // The folder and its picture are deleted with the fixture, and each test gets a fixture of its
    // own.
    QTemporaryDir dir;
};

TEST_F(PwTabControlRender, CardFrameOpensUnderTheCurrentTabOnly) {
    const char* styles[] = {"tsSingleSlant", "tsDoubleSlant", "tsCutCorner", "tsRoundCorners", "tsBackSlant"};
    const char* sides[] = {"toTop", "toLeft", "toBottom", "toRight"};
    const QColor frame = ToQColor(clBtnShadow);
    for (const char* style : styles)
        for (const char* side : sides) {
            // Side strips measure their tabs (a fixed width is their depth).
            const bool across = std::string(side) == "toTop" || std::string(side) == "toBottom";
            TTabsLayout layout;
            const QImage image = Render({QString("--TabStyle=") + style, QString("--TabOrientation=") + side,
                                         across ? "--TabWidth=80" : "--TabWidth=0", "--TabIndex=1"},
                                        layout);
            ASSERT_EQ(layout.Tabs.size(), 3u);
            const std::string what = std::string(style) + " " + side;
            const TPwRect& c = layout.Card;
            // Picks the pixel on the card's frame line that faces the middle of the tab, away from
            // slanted or rounded ends. Right and Bottom already lie one past the card, so the line
            // is at c.Bottom or c.Right on those sides, but at c.Top - 1 or c.Left - 1 on the
            // others. The side is copied into a string so that == compares text and not pointers.
            auto edgePixel = [&](const TPwRect& tab) {
                const int x = (tab.Left + tab.Right) / 2, y = (tab.Top + tab.Bottom) / 2;
                const std::string s = side;
                if (s == "toTop") return image.pixelColor(x, c.Top - 1);
                if (s == "toBottom") return image.pixelColor(x, c.Bottom);
                if (s == "toLeft") return image.pixelColor(c.Left - 1, y);
                return image.pixelColor(c.Right, y);
            };
            // The two checks belong together: the first alone would also pass if no frame were
            // drawn at all, the second alone if the frame had no gap.
            EXPECT_NE(edgePixel(layout.Tabs[1]), frame) << what;
            EXPECT_EQ(edgePixel(layout.Tabs[0]), frame) << what;
        }
    // Rectangle tabs leave the card without a frame while a tab is current.
    TTabsLayout layout;
    // The pixel is taken under tab 0, which is not current, where the styles above do show the
    // frame.
    const QImage image = Render({"--TabStyle=tsRectangle", "--TabWidth=80", "--TabIndex=1"}, layout);
    const int x = (layout.Tabs[0].Left + layout.Tabs[0].Right) / 2;
    EXPECT_NE(image.pixelColor(x, layout.Card.Top - 1), frame);
}

TEST_F(PwTabControlRender, ShadowOnlyOnTopStripsInStandardSequence) {
    // The shadow is two pixels wide: the outermost column and row take the blend with 15, the
    // column inside it the blend with 30.
    const QColor outer = ToQColor(pwtab::BlendColors(RGBColor(0, 0, 0), clBtnFace, 15));
    const QColor inner = ToQColor(pwtab::BlendColors(RGBColor(0, 0, 0), clBtnFace, 30));
    struct TCase {
        const char* Side;
        const char* Sequence;
        bool Shadow;
    };
    const TCase cases[] = {{"toTop", "tsStandard", true}, {"toTop", "tsReverse", false},
                           {"toBottom", "tsStandard", false}, {"toLeft", "tsStandard", false},
                           {"toRight", "tsStandard", false}};
    for (const TCase& c : cases) {
        TTabsLayout layout;
        const QImage image = Render({QString("--TabOrientation=") + c.Side, QString("--TabSequence=") + c.Sequence,
                                     "--TabWidth=80", "--TabIndex=0"},
                                    layout);
        const std::string what = std::string(c.Side) + " " + c.Sequence;
        // Comparing the match itself with c.Shadow lets one line demand the colour in the first
        // case and its absence in the others. The picture is 400 by 200, so x = 399 and y = 199
        // are its last column and row.
        EXPECT_EQ(image.pixelColor(399, 150) == outer, c.Shadow) << what;
        EXPECT_EQ(image.pixelColor(398, 150) == inner, c.Shadow) << what;
        EXPECT_EQ(image.pixelColor(200, 199) == outer, c.Shadow) << what;
    }
}

TEST_F(PwTabControlRender, CurrentTabMeetsTheCardInItsSideColour) {
    // Three strong, different colours make it plain which end of the gradient a pixel comes from.
    const QStringList colours = {"--UseColoredTabs=True", "--TabColors.Selected=clWhite",
                                 "--TabColors.Unselected=clLime", "--TabColors.Shadow=clRed", "--TabWidth=80",
                                 "--TabIndex=1"};
    TTabsLayout layout;
    // Top strips: the card side of the current tab ends in Shadow.
    QImage image = Render(colours + QStringList{"--TabOrientation=toTop"}, layout);
    const TPwRect top = layout.Tabs[1];
    // Bottom lies one past the tab, so Bottom - 1 is its last row, and there the gradient must
    // have reached pure red.
    EXPECT_EQ(image.pixelColor(top.Left + 4, top.Bottom - 1), QColor(255, 0, 0));
    // Bottom strips: in Unselected (the row next to the card's edge).
    image = Render(colours + QStringList{"--TabOrientation=toBottom"}, layout);
    const TPwRect bottom = layout.Tabs[1];
    const QColor near = image.pixelColor(bottom.Left + 4, bottom.Top + 1);
    // White and lime both have full green, so red tells how far the gradient has come: 255 at
    // white, 0 at lime. Below 60 is close to the lime end without having to be exactly on it.
    EXPECT_EQ(near.green(), 255);
    EXPECT_LT(near.red(), 60);
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// The darkest pixel inside r: captions are drawn in button text colour.
int DarkestTabPixel(const QImage& image, const TPwRect& r) {
    // Starting from the brightest grey means that an empty rectangle gives 255, which fails a
    // check for a dark pixel. The rectangle must lie inside the image, since pixels can't be read
    // beyond it.
    int darkest = 255;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

TEST(PwTabControlPaint, VerticalCaptionsAreDrawnInsideTheirTabs) {
    for (const char* side : {"toLeft", "toRight", "toTop"}) {
        auto control = test::MakeTabControl({"Wide caption", "B"}, 400, 300);
        control->SetTextOrientation(TPwTextOrientation::orVertical);
        control->SetTabOrientation(std::string(side) == "toLeft"    ? TPwTabOrientation::toLeft
                                   : std::string(side) == "toRight" ? TPwTabOrientation::toRight
                                                                    : TPwTabOrientation::toTop);
        control->SetTabIndex(0);
        const QImage image = control->grab().toImage();
        // There is no EnsureLayout here: the rectangle is read after the grab has painted the
        // control.
        const TPwRect tab = control->TabClientRect(0);
        // On the sides the turned caption makes the tab longer than deep.
        if (std::string(side) != "toTop") {
            EXPECT_GT(tab.Height(), tab.Width()) << side;
        }
        // A missing caption, or one drawn outside its own tab, would leave no pixel this dark in
        // the rectangle.
        EXPECT_LT(DarkestTabPixel(image, tab), 80) << side;
    }
}

TEST(PwTabControlPaint, DisabledTabsShowTheirImageGreyedOrTheirDisabledImage) {
    TPwImageList images;
    QPixmap red(16, 16), blue(16, 16);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    images.Add(red);
    images.Add(blue);
    struct TCase {
        int DisabledIndex;
        QColor Expected;
        bool Exact;
    };
    // With -1 there is no separate disabled image and the red one is greyed, so the test only asks
    // that the pixel is no longer pure red. With 1 the blue image is shown unchanged and must
    // match exactly.
    for (const TCase& c : {TCase{-1, Qt::red, false}, TCase{1, Qt::blue, true}}) {
        auto control = test::MakeTabControl({"A", "B"});
        // The control gets a pointer to the list. It is built anew in each pass and gone before
        // the list, which is declared outside the loop.
        control->SetImages(&images);
        control->SetUseGradients(false);
        control->Tabs().Item(1).SetImageIndex(0);
        control->Tabs().Item(1).SetDisabledIndex(c.DisabledIndex);
        control->Tabs().Item(1).SetEnabled(false);
        // Tab 0 is made current so that the disabled tab is painted as an ordinary one.
        control->SetTabIndex(0);
        const QImage image = control->grab().toImage();
        const TPwRect at = control->Tabs().Item(1).ImageRect;
        // An offset of 8 is the middle of the 16 by 16 image, away from its edges.
        const QColor pixel = image.pixelColor(at.Left + 8, at.Top + 8);
        if (c.Exact)
            EXPECT_EQ(pixel, c.Expected);
        else
            EXPECT_NE(pixel, c.Expected);  // dimmed
    }
}

}  // namespace
}  // namespace kx
