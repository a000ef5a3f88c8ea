// The tab control's geometry: tab shapes, widths and steps, rows, the
// reverse sequence, row rotation and scrolling to the chosen tab.
#include <gtest/gtest.h>

#include <sstream>

#include "pw_tab_fixture.h"

namespace kx {
namespace {

using test::MakeTabControl;

// The tests reach the same geometry by two routes: some run the kxtabs command and parse the lines
// it prints, others build a control, set its properties and read rectangles, rows and shapes back.
// On the second route EnsureLayout comes after the setters and before the first read, while a
// later SetTabIndex shows its effect without another call. Widths are mostly fixed at 100, so the
// expected numbers don't depend on the font. Right and Bottom lie one past the last pixel, so
// Right - Left is the width.
struct TTabLine {
    int Index = 0, Left = 0, Top = 0, Right = 0, Bottom = 0, Row = 0;
};

// Turns the printed lines into one entry per tab in printed order, leaving out the card's line.
// The fields are read by position, so the order of the extractions must match the order in which
// kxtabs prints them. Values missing from a short line stay 0, because t starts afresh for each
// line.
std::vector<TTabLine> TabLines(const test::TKxTabsRun& run) {
    std::vector<TTabLine> tabs;
    for (const std::string& line : run.Lines) {
        if (line.starts_with("card")) continue;
        std::istringstream in(line);
        TTabLine t;
        in >> t.Index >> t.Left >> t.Top >> t.Right >> t.Bottom >> t.Row;
        tabs.push_back(t);
    }
    return tabs;
}

// Each outline starts at the card side on the left, runs over the outer edge and ends at the card
// side on the right, with y growing towards the card. The back slant is the single slant mirrored
// by x -> 100 - x: {80, 0} becomes {20, 0}, and the soft {76, 0} and {82, 2} become {24, 0} and
// {18, 2}. Soft corners leave the cut corner's points as they are.
TEST(PwTabControlLayout, TabShapesFollowTheStyle) {
    using S = TPwTabStyle;
    struct TCase {
        S Style;
        bool Soft;
        std::vector<QPoint> Points;
    };
    // Tab 0 of a top strip: 100 wide, 20 deep, at the strip's start; the
    // round and rectangle styles lie 3 pixels lower (their strip is deeper).
    const TCase cases[] = {
        {S::tsSingleSlant, false, {{0, 20}, {0, 2}, {2, 0}, {80, 0}, {100, 20}}},
        {S::tsSingleSlant, true, {{0, 20}, {0, 2}, {2, 0}, {76, 0}, {82, 2}, {100, 20}}},
        {S::tsDoubleSlant, false, {{0, 20}, {6, 0}, {94, 0}, {100, 20}}},
        {S::tsDoubleSlant, true, {{0, 20}, {4, 2}, {10, 0}, {90, 0}, {96, 2}, {100, 20}}},
        {S::tsCutCorner, false, {{0, 20}, {0, 0}, {94, 0}, {100, 6}, {100, 20}}},
        {S::tsCutCorner, true, {{0, 20}, {0, 0}, {94, 0}, {100, 6}, {100, 20}}},
        // Round tabs keep 2 pixels at the start for the larger current tab.
        {S::tsRoundCorners, false, {{2, 23}, {2, 5}, {4, 3}, {100, 3}, {102, 5}, {102, 23}}},
        {S::tsBackSlant, false, {{0, 20}, {20, 0}, {98, 0}, {100, 2}, {100, 20}}},
        {S::tsBackSlant, true, {{0, 20}, {18, 2}, {24, 0}, {98, 0}, {100, 2}, {100, 20}}},
        {S::tsRectangle, false, {{0, 23}, {0, 4}, {100, 4}, {100, 23}}},
    };
    for (const TCase& c : cases) {
        auto control = MakeTabControl({"A", "B"});
        control->SetTabStyle(c.Style);
        control->SetSoftCorners(c.Soft);
        // With the width and height fixed, the points can be written as plain numbers; a measured
        // tab would change with its caption and font.
        control->SetTabWidth(100);
        control->SetTabHeight(20);
        control->EnsureLayout();
        EXPECT_EQ(control->TabShape(0), c.Points) << static_cast<int>(c.Style) << " soft " << c.Soft;
        // The region is checked only for having some area; its pixels are not compared with the
        // outline.
        EXPECT_FALSE(control->TabRegion(0).isEmpty());
    }
}

// The step from one tab to the next is the width plus 1 minus the overlap, so a negative overlap
// widens the gap: 100 + 1 - (-1) = 102, and 100 + 1 - (-3) = 104. The width itself must stay 100
// whatever the overlap.
TEST(PwTabControlLayout, RectangleTabsStepByWidthAndOverlap) {
    struct TCase {
        const char* Overlap;
        int Step;
    };
    for (const TCase c : {TCase{"-1", 102}, TCase{"0", 101}, TCase{"-3", 104}}) {
        const test::TKxTabsRun run = test::RunKxTabs({"layout", "--TabStyle=tsRectangle", "--TabWidth=100",
                                                      QString("--TabOverlap=") + c.Overlap, "--width=600", "A", "B", "C"});
        ASSERT_EQ(run.ExitCode, 0) << run.Errors;
        const std::vector<TTabLine> tabs = TabLines(run);
        // This has to be an assertion that stops the test: it also guarantees that run.Lines is
        // not empty before back() is called on it.
        ASSERT_EQ(tabs.size(), 3u);
        ASSERT_TRUE(run.Lines.back().starts_with("card "));
        for (size_t i = 0; i < tabs.size(); ++i) {
            EXPECT_EQ(tabs[i].Right - tabs[i].Left, 100) << c.Overlap;
            if (i > 0) {
                EXPECT_EQ(tabs[i].Left - tabs[i - 1].Left, c.Step) << c.Overlap;
            }
        }
    }
    // An unknown style name must end the run with exit code 1 and an error that quotes the name,
    // not fall back to some default style.
    const test::TKxTabsRun bad = test::RunKxTabs({"layout", "--TabStyle=tsOval", "A"});
    EXPECT_EQ(bad.ExitCode, 1);
    EXPECT_NE(bad.Errors.find("tsOval"), std::string::npos);
}

TEST(PwTabControlLayout, FixedWidthIgnoresBoundsAndTheLowerBoundWins) {
    struct TCase {
        int Width, Min, Max, Expected;
    };
    // A width of 0 has the tab measured from its caption, and only then do the bounds apply. The
    // first case keeps 100 although it is below Min and above Max; in the second the bounds cross,
    // 150 against 50, and the lower one decides; in the third "Customers" is held to 40.
    for (const TCase c : {TCase{100, 150, 50, 100}, TCase{0, 150, 50, 150}, TCase{0, 0, 40, 40}}) {
        auto control = MakeTabControl({"Customers", "B"});
        control->SetTabStyle(TPwTabStyle::tsRectangle);
        control->SetTabWidth(c.Width);
        control->SetTabWidthMin(c.Min);
        control->SetTabWidthMax(c.Max);
        control->EnsureLayout();
        EXPECT_EQ(control->TabClientRect(0).Width(), c.Expected) << c.Width << " " << c.Min << " " << c.Max;
    }
}

// The order of the tabs is kept when rows are filled, so the short third tab can't move up beside
// the first one, and three tabs need three rows.
TEST(PwTabControlLayout, LongTabTakesARowOfItsOwnCutToTheStrip) {
    auto control = MakeTabControl({"A", std::string(80, 'W'), "B"}, 300);
    control->SetTabStyle(TPwTabStyle::tsRectangle);
    // Zero lifts the upper bound here: the long tab ends up 287 wide, cut by the strip and not by
    // a maximum.
    control->SetTabWidthMax(0);
    control->SetMultiLine(true);
    control->EnsureLayout();
    ASSERT_EQ(control->RowCount(), 3);
    EXPECT_NE(control->Tab(1).Row, control->Tab(0).Row);
    EXPECT_NE(control->Tab(1).Row, control->Tab(2).Row);
    // The strip is 297 long (2 pixels kept for the shadow); two indents of 5.
    EXPECT_EQ(control->Tab(1).Rect.Width(), 297 - 2 * 5);
}

// The far end is the right edge of a 600-wide control, where the first tab takes 499 to 599. The
// later tabs run leftwards at the same step of 102, with Left at 397 and 295, which is why the
// differences are taken as earlier minus later.
TEST(PwTabControlLayout, ReverseSequencePutsTheFirstTabAtTheFarEnd) {
    const test::TKxTabsRun run = test::RunKxTabs({"layout", "--TabStyle=tsRectangle", "--TabWidth=100",
                                                  "--TabSequence=tsReverse", "--width=600", "A", "B", "C"});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const std::vector<TTabLine> tabs = TabLines(run);
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[0].Right, 599);
    EXPECT_EQ(tabs[0].Left, 499);
    EXPECT_EQ(tabs[0].Left - tabs[1].Left, 102);
    EXPECT_EQ(tabs[1].Left - tabs[2].Left, 102);
}

TEST(PwTabControlLayout, ChoosingATabOfTheSecondRowMovesItsRowToTheCard) {
    // At 250 pixels two tabs of 100 fit in a row and a third does not, which gives the rows A B
    // and C D.
    auto control = MakeTabControl({"A", "B", "C", "D"}, 250);
    control->SetTabStyle(TPwTabStyle::tsRectangle);
    control->SetTabWidth(100);
    control->SetMultiLine(true);
    control->SetTabIndex(0);
    control->EnsureLayout();
    ASSERT_EQ(control->RowCount(), 2);
    const std::vector<int> before = {control->Tab(0).Row, control->Tab(1).Row, control->Tab(2).Row, control->Tab(3).Row};
    // Row 0 is the one next to the card, and higher rows lie further out. The extra parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(before, (std::vector<int>{0, 0, 1, 1}));
    // Both tops are taken before the choice, so the checks below can show that the two rows have
    // traded places exactly.
    const int cardSideTop = control->TabClientRect(0).Top, outerTop = control->TabClientRect(2).Top;
    EXPECT_LT(outerTop, cardSideTop);
    control->SetTabIndex(2);
    const std::vector<int> after = {control->Tab(0).Row, control->Tab(1).Row, control->Tab(2).Row, control->Tab(3).Row};
    EXPECT_EQ(after, (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(control->TabClientRect(2).Top, cardSideTop);
    EXPECT_EQ(control->TabClientRect(0).Top, outerTop);
    // A new layout keeps the current tab's row at the card.
    control->resize(251, 200);
    // The resize by one pixel calls for a new layout, which must not return the rows to the order
    // in which they were first filled.
    control->EnsureLayout();
    EXPECT_EQ(control->Tab(2).Row, 0);
}

TEST(PwTabControlLayout, ChoosingATabBeyondTheShownPartScrollsUntilItIsWhollyShown) {
    auto control = MakeTabControl({"A", "B", "C", "D", "E", "F"}, 300);
    control->SetTabStyle(TPwTabStyle::tsRectangle);
    control->SetTabWidth(100);
    control->SetTabIndex(0);
    control->EnsureLayout();
    // Six tabs of 100 can't fit in 300 pixels, and without scrolling the checks below would mean
    // nothing.
    ASSERT_TRUE(control->ScrollNeeded());
    EXPECT_EQ(control->FirstShownTab(), 0);
    EXPECT_FALSE(control->TabFullyShown(4));
    control->SetTabIndex(4);
    EXPECT_TRUE(control->TabFullyShown(4));
    // Scrolling goes no further than needed: tabs 3 and 4 are wholly shown and tab 4 does not
    // become the first. Three tabs of 100 would already use all 300 pixels, with no room for the
    // gaps, so tab 2 can't stay whole.
    EXPECT_EQ(control->FirstShownTab(), 3);
    EXPECT_FALSE(control->TabFullyShown(2));
    // Back before the shown part: that tab becomes the first shown.
    control->SetTabIndex(1);
    EXPECT_EQ(control->FirstShownTab(), 1);
}

TEST(PwTabControlLayout, EmptyStripHasACardOverTheWholeControl) {
    auto control = MakeTabControl({}, 300, 100);
    control->EnsureLayout();
    EXPECT_EQ(control->TabIndex(), -1);
    EXPECT_FALSE(control->ScrollNeeded());
    // The card's right and bottom are one less than the control's size, 299 and 99 for 300 by 100.
    EXPECT_EQ(control->CardArea(0), (TPwRect{0, 0, 299, 99}));
    control->SetShowCard(false);
    // With the card switched off its rectangle lies wholly outside the control, at negative
    // coordinates, so callers get a valid rectangle that covers no pixel of the control.
    EXPECT_EQ(control->GetCardRect(), (TPwRect{-2, -2, -1, -1}));
}

}  // namespace
}  // namespace kx
