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

struct TLayout {
    std::vector<TPwRect> Tabs;
    TPwRect Card;
};

TLayout ReadLayout(const test::TKxTabsRun& run) {
    TLayout layout;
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
    QImage Render(const QStringList& options, TLayout& layout) {
        const QStringList tail = options + QStringList{"--width=400", "--height=200", "A", "B", "C"};
        const test::TKxTabsRun laid = test::RunKxTabs(QStringList{"layout"} + tail);
        EXPECT_EQ(laid.ExitCode, 0) << laid.Errors;
        layout = ReadLayout(laid);
        const QString file = dir.filePath("tabs.png");
        const test::TKxTabsRun rendered = test::RunKxTabs(QStringList{"render", file} + tail);
        EXPECT_EQ(rendered.ExitCode, 0) << rendered.Errors;
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }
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
            TLayout layout;
            const QImage image = Render({QString("--TabStyle=") + style, QString("--TabOrientation=") + side,
                                         across ? "--TabWidth=80" : "--TabWidth=0", "--TabIndex=1"},
                                        layout);
            ASSERT_EQ(layout.Tabs.size(), 3u);
            const std::string what = std::string(style) + " " + side;
            const TPwRect& c = layout.Card;
            auto edgePixel = [&](const TPwRect& tab) {
                const int x = (tab.Left + tab.Right) / 2, y = (tab.Top + tab.Bottom) / 2;
                const std::string s = side;
                if (s == "toTop") return image.pixelColor(x, c.Top - 1);
                if (s == "toBottom") return image.pixelColor(x, c.Bottom);
                if (s == "toLeft") return image.pixelColor(c.Left - 1, y);
                return image.pixelColor(c.Right, y);
            };
            EXPECT_NE(edgePixel(layout.Tabs[1]), frame) << what;
            EXPECT_EQ(edgePixel(layout.Tabs[0]), frame) << what;
        }
    // Rectangle tabs leave the card without a frame while a tab is current.
    TLayout layout;
    const QImage image = Render({"--TabStyle=tsRectangle", "--TabWidth=80", "--TabIndex=1"}, layout);
    const int x = (layout.Tabs[0].Left + layout.Tabs[0].Right) / 2;
    EXPECT_NE(image.pixelColor(x, layout.Card.Top - 1), frame);
}

TEST_F(PwTabControlRender, ShadowOnlyOnTopStripsInStandardSequence) {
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
        TLayout layout;
        const QImage image = Render({QString("--TabOrientation=") + c.Side, QString("--TabSequence=") + c.Sequence,
                                     "--TabWidth=80", "--TabIndex=0"},
                                    layout);
        const std::string what = std::string(c.Side) + " " + c.Sequence;
        EXPECT_EQ(image.pixelColor(399, 150) == outer, c.Shadow) << what;
        EXPECT_EQ(image.pixelColor(398, 150) == inner, c.Shadow) << what;
        EXPECT_EQ(image.pixelColor(200, 199) == outer, c.Shadow) << what;
    }
}

TEST_F(PwTabControlRender, CurrentTabMeetsTheCardInItsSideColour) {
    const QStringList colours = {"--UseColoredTabs=True", "--TabColors.Selected=clWhite",
                                 "--TabColors.Unselected=clLime", "--TabColors.Shadow=clRed", "--TabWidth=80",
                                 "--TabIndex=1"};
    TLayout layout;
    // Top strips: the card side of the current tab ends in Shadow.
    QImage image = Render(colours + QStringList{"--TabOrientation=toTop"}, layout);
    const TPwRect top = layout.Tabs[1];
    EXPECT_EQ(image.pixelColor(top.Left + 4, top.Bottom - 1), QColor(255, 0, 0));
    // Bottom strips: in Unselected (the row next to the card's edge).
    image = Render(colours + QStringList{"--TabOrientation=toBottom"}, layout);
    const TPwRect bottom = layout.Tabs[1];
    const QColor near = image.pixelColor(bottom.Left + 4, bottom.Top + 1);
    EXPECT_EQ(near.green(), 255);
    EXPECT_LT(near.red(), 60);
}

}  // namespace
}  // namespace kx
