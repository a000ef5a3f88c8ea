// The glow button offscreen: groups, check style, the split drop-down part,
// the automatic size and the painting of its caption.
#include "client/ui/controls/glow_button_fixture.h"

#include <QMenu>
#include <QTest>
#include <QTimer>

namespace kx {
namespace {

TEST_F(GlowButtonFixture, GlowButtonGroupButtonsReleaseEachOther) {
    TX2_GlowButton* first = Add(0);
    TX2_GlowButton* second = Add(110);
    // Buttons under the same parent with the same GroupIndex form one group, in which pressing one
    // releases the other.
    first->GroupIndex = second->GroupIndex = 1;
    ClickAt(first);
    EXPECT_TRUE(first->Down());
    EXPECT_EQ(first->State(), kGlowChecked);
    ClickAt(second);
    EXPECT_TRUE(second->Down());
    EXPECT_FALSE(first->Down());
    EXPECT_EQ(first->State(), kGlowNormal);
    ClickAt(second);  // AllowAllUp is false: the down button stays down
    EXPECT_TRUE(second->Down());
    EXPECT_EQ(second->State(), kGlowChecked);
}

TEST_F(GlowButtonFixture, GlowButtonPlainButtonNeverStaysDown) {
    TX2_GlowButton* button = Add(0);
    int clicks = 0;
    button->OnClick = [&](TX2_GlowButton&) { ++clicks; };
    // The button is set down by hand first, so the check after the click shows that a button
    // without a group or check style does not keep that state.
    button->SetDown(true);
    ClickAt(button);
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(button->State(), kGlowNormal);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GlowButtonFixture, GlowButtonCheckStyleTogglesAndShowsTheCheckedColours) {
    TX2_GlowButton* button = Add(0);
    button->Style = bsCheck;
    button->Appearance.Checked.Color = 0x123456;
    for (const bool expected : {true, false, true}) {
        ClickAt(button);
        EXPECT_EQ(button->Down(), expected);
        // Both sides are compared as truth values, so the marker colour must appear when the
        // button is down and must be absent when it is up.
        EXPECT_EQ(button->CurrentColorSet().Color == 0x123456, expected);
    }
}

TEST_F(GlowButtonFixture, GlowButtonSplitPartOpensTheMenuTheRestClicks) {
    struct Case {
        int x;
        bool split;
        int dropDowns, clicks;
    };
    // The button is 100 pixels wide. With the split, a click at 90 opens the menu and one at 80 is
    // an ordinary click, so the border lies between them. Without the split the click at 80 opens
    // the menu too.
    for (const Case c : {Case{90, true, 1, 0}, Case{80, true, 0, 1}, Case{80, false, 1, 0}}) {
        SCOPED_TRACE(c.x);
        TX2_GlowButton* button = Add(0);
        button->resize(100, 41);
        button->DropDownButton = true;
        button->DropDownSplit = c.split;
        QMenu menu;
        menu.addAction("Položka");
        int shown = 0, dropDowns = 0, clicks = 0;
        QObject::connect(&menu, &QMenu::aboutToShow, [&] {
            ++shown;
            // The timer closes the menu as soon as events are processed, so a menu that holds up
            // the click until it closes cannot stall the test.
            QTimer::singleShot(0, &menu, &QMenu::close);
        });
        button->DropDownMenu = &menu;
        button->OnDropDown = [&](TX2_GlowButton&) { ++dropDowns; };
        button->OnClick = [&](TX2_GlowButton&) { ++clicks; };
        ClickAt(button, {c.x, 20});
        EXPECT_EQ(dropDowns, c.dropDowns);
        EXPECT_EQ(shown, c.dropDowns);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(button->State(), kGlowNormal);
        // The button is deleted while its menu still exists, and the next case starts with an
        // empty host.
        delete button;
    }
}

TEST_F(GlowButtonFixture, GlowButtonAutomaticSizeIsStableOnRecompute) {
    TX2_GlowButton* button = Add(0);
    button->DropDownButton = true;
    button->SetCaption("Řešení");
    button->SetAutoSize(true);
    const QSize first = button->size();
    EXPECT_EQ(first, button->ContentSize());
    // Repeating the setting, and changing the margin and the caption there and back, must end at
    // the first size. A size computed from the previous one would drift here.
    button->SetAutoSize(true);
    button->SetMarginHorz(4);
    button->SetMarginHorz(2);
    button->SetCaption("Jiné");
    button->SetCaption("Řešení");
    EXPECT_EQ(button->size(), first);
    button->SetMarginVert(5);
    // A margin of 5 adds 6 pixels, 3 above and 3 below, which fits an earlier margin of 2.
    EXPECT_EQ(button->height(), first.height() + 6);
}

// The caption's pixels: those of the rendered button that are dark.
int DarkPixels(TX2_GlowButton& button) {
    // All colours of the normal and hot sets become white, so only the caption can be dark,
    // whether or not the pointer is over the button.
    button.Appearance.Normal = button.Appearance.Hot = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    button.render(&image);
    int dark = 0;
    // Each comparison adds 1 for a pixel in the darker half of the grey scale and 0 for the rest.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

TEST_F(GlowButtonFixture, GlowButtonDrawsItsCaptionAlsoWithoutWordWrap) {
    for (const bool wrap : {true, false}) {
        TX2_GlowButton* button = Add(0);
        button->resize(200, 60);
        button->SetCaption("Caption");
        button->WordWrap = wrap;
        // More than 20 dark pixels tells drawn text from a blank button without depending on the
        // font's exact shape.
        EXPECT_GT(DarkPixels(*button), 20) << wrap;
        delete button;
    }
}

TEST_F(GlowButtonFixture, GlowButtonBackslashNBreaksTheCaption) {
    TX2_GlowButton* button = Add(0);
    // The caption holds the two characters backslash and n, not a real line break. With automatic
    // size on, the two-line caption must make the button taller than the same words on one line.
    button->SetCaption("Jedna\\nDvě");
    button->SetAutoSize(true);
    const int twoLines = button->height();
    button->SetCaption("Jedna Dvě");
    EXPECT_GT(twoLines, button->height());
}

TEST_F(GlowButtonFixture, GlowButtonStylePresetsColourTheNormalHotAndDownSets) {
    TX2_GlowButton* button = Add(0);
    button->SetComponentStyle(9);
    EXPECT_EQ(button->Appearance.Normal.Color, 0xF3F3F1);
    EXPECT_EQ(button->Appearance.Normal.BorderColor, 0xCCCAC9);
    EXPECT_EQ(button->Appearance.Hot.Color, 0xEBFDFF);
    EXPECT_EQ(button->Appearance.Down.BorderColor, 0x45667B);
    // The preset gives the checked set the same border colour as the down set.
    EXPECT_EQ(button->Appearance.Checked.BorderColor, 0x45667B);
    button->SetComponentStyle(8);  // no preset: nothing changes
    EXPECT_EQ(button->Appearance.Normal.Color, 0xF3F3F1);
}

}  // namespace
}  // namespace kx
