/*
 * Checks the tree helpers against one small sample tree whose nodes differ in depth, expansion and
 * having children, so that walking, checking, counting and finding each have a known answer. The
 * header helpers are called directly, with pixels read back from an image, and then through the
 * events of a real tree's header. Each test builds its own tree, so no state passes between them.
 */
#include "common/ui/virtual_tree/vt_utils.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/system_colours.h"

namespace kx {
namespace {

// A (expanded) { A0, A1 (collapsed) { A1a, A1b } }, B, C (collapsed) { C0 }
struct SampleTree {
    TVirtualStringTree tree;
    PVirtualNode A, A0, A1, A1a, A1b, B, C, C0;
    // The order of the calls fixes each node's index among its siblings. Only A is expanded, which
    // leaves five of the eight nodes visible: A, A0, A1, B and C.
    SampleTree() {
        A = tree.AddChild(nullptr, "A");
        A0 = tree.AddChild(A, "A0");
        A1 = tree.AddChild(A, "A1");
        A1a = tree.AddChild(A1, "A1a");
        A1b = tree.AddChild(A1, "A1b");
        B = tree.AddChild(nullptr, "B");
        C = tree.AddChild(nullptr, "C");
        C0 = tree.AddChild(C, "C0");
        tree.SetExpanded(A, true);
    }
    // Lists the matching nodes in walk order, those under collapsed parents included, with a space
    // after each name; the expected strings therefore end in a space.
    std::string Names(TCheckState state) {
        std::string names;
        for (PVirtualNode n = tree.GetFirst(); n; n = tree.GetNext(n))
            if (tree.CheckState(n) == state) names += tree.Text(n, -1) + " ";
        return names;
    }
};

TEST(VTUtils, WalkOrderIncludesCollapsedChildren) {
    SampleTree s;
    std::string order;
    for (PVirtualNode n = s.tree.GetFirst(); n; n = s.tree.GetNext(n)) order += s.tree.Text(n, -1) + " ";
    EXPECT_EQ(order, "A A0 A1 A1a A1b B C C0 ");
    EXPECT_EQ(s.tree.TotalCount(), 8u);
}

// One round of setting and then counting check states. The two steps have separate visibility
// flags, so a case can check all nodes and count just the visible ones.
struct CheckCase {
    const char* name;
    bool setOnlyVisible;
    bool countOnlyVisible;
    bool countOnlyLeaves;
    int expectedCount;
    const char* checkedNames;
};

class VTUtilsCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(VTUtilsCheck, SetAndCount) {
    const CheckCase& c = GetParam();
    SampleTree s;
    VTSetCheckStateAll(&s.tree, csCheckedNormal, c.setOnlyVisible);
    EXPECT_EQ(VTCountCheckState(&s.tree, csCheckedNormal, c.countOnlyVisible, c.countOnlyLeaves), c.expectedCount);
    EXPECT_EQ(s.Names(csCheckedNormal), c.checkedNames);
    EXPECT_TRUE(s.tree.updatesEnabled());  // the update bracket closed
}

// The leaves are A0, A1a, A1b, B and C0, which gives 5. Of these only A0 and B are visible, which
// gives 2; A1 and C are collapsed but have children, so they are no leaves. Setting only the
// visible nodes leaves A1a, A1b and C0 unchecked.
INSTANTIATE_TEST_SUITE_P(
    Table, VTUtilsCheck,
    ::testing::Values(
        CheckCase{"all", false, false, false, 8, "A A0 A1 A1a A1b B C C0 "},
        // a checked parent counts only through its children
        CheckCase{"leaves", false, false, true, 5, "A A0 A1 A1a A1b B C C0 "},
        CheckCase{"visibleCount", false, true, false, 5, "A A0 A1 A1a A1b B C C0 "},
        CheckCase{"visibleLeaves", false, true, true, 2, "A A0 A1 A1a A1b B C C0 "},
        // children of collapsed nodes are left alone
        CheckCase{"visibleSet", true, false, false, 5, "A A0 A1 B C "},
        CheckCase{"visibleSetLeaves", true, false, true, 2, "A A0 A1 B C "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VTUtils, HiddenNodeIsNotVisible) {
    SampleTree s;
    s.tree.SetVisible(s.B, false);
    VTSetCheckStateAll(&s.tree, csCheckedNormal, true);
    EXPECT_EQ(s.Names(csCheckedNormal), "A A0 A1 C ");
    // Four of the eight nodes stay unchecked: the hidden B, and A1a, A1b and C0 under their
    // collapsed parents.
    EXPECT_EQ(VTCountCheckState(&s.tree, csUncheckedNormal, false, false), 4);
}

TEST(VTUtils, SetExpandedAll) {
    SampleTree s;
    VTSetExpandedAll(&s.tree, true);
    for (PVirtualNode n : {s.A1a, s.A1b, s.C0}) EXPECT_TRUE(s.tree.IsVisible(n));
    EXPECT_TRUE(s.tree.isExpanded(s.tree.model()->index(2, 0)));
    VTSetExpandedAll(&s.tree, false);
    // A node is visible only while all its ancestors are expanded, so collapsing everything leaves
    // the top level, such as B.
    for (PVirtualNode n : {s.A0, s.A1a, s.C0}) EXPECT_FALSE(s.tree.IsVisible(n));
    EXPECT_TRUE(s.tree.IsVisible(s.B));
}

TEST(VTUtils, FindChildAndNextNoChild) {
    SampleTree s;
    struct Case {
        PVirtualNode parent;
        uint32_t index;
        PVirtualNode expected;
    };
    // A null parent stands for the top level, and an index past the last child gives null: A1 has
    // two children, so index 2 finds nothing.
    for (const Case& c : {Case{nullptr, 0, s.A}, Case{nullptr, 2, s.C}, Case{nullptr, 3, nullptr}, Case{s.A, 1, s.A1},
                          Case{s.A1, 1, s.A1b}, Case{s.A1, 2, nullptr}, Case{s.B, 0, nullptr}})
        EXPECT_EQ(VTFindChildByIndex(&s.tree, c.parent, c.index), c.expected);

    struct Next {
        PVirtualNode node;
        PVirtualNode expected;
    };
    // The subtree of the node is skipped, so A leads to B. A last child climbs until an ancestor
    // has a next sibling: A1b goes up through A1 and A to B, while C0 ends at null because C is
    // the last node.
    for (const Next& c : {Next{s.A, s.B}, Next{s.A0, s.A1}, Next{s.A1, s.B}, Next{s.A1b, s.B}, Next{s.C, nullptr},
                          Next{s.C0, nullptr}, Next{nullptr, nullptr}})
        EXPECT_EQ(VTGetNextNoChild(&s.tree, c.node), c.expected);
}

TEST(VTUtils, HeaderElements) {
    SampleTree s;
    THeaderPaintInfo column{nullptr, 0, {}, false};
    THeaderPaintInfo rest{nullptr, -1, {}, false};
    THeaderPaintElements elements = hpeText | hpeSortGlyph;
    // The elements are changed in place. A real column keeps what was asked for and gains the
    // background; column -1, the area beyond the columns, is reduced to the background alone.
    VTHeaderDrawQueryElements(s.tree.Header(), column, elements);
    EXPECT_EQ(elements, hpeText | hpeSortGlyph | hpeBackground);
    elements = hpeText;
    VTHeaderDrawQueryElements(s.tree.Header(), rest, elements);
    EXPECT_EQ(elements, hpeBackground);
}

// The header drawn into an image: lines and gradient bands by pixel.
TEST(VTUtils, HeaderDraw) {
    SampleTree s;
    s.tree.Color = RGBColor(0, 0, 0);
    s.tree.Header()->Background = RGBColor(200, 0, 0);
    s.tree.Header()->setFixedHeight(20);
    const QColor shadow = ToQColor(clBtnShadow);
    const QColor highlight = ToQColor(clBtnHighlight);
    struct Case {
        int column;
        bool down;
        bool rightLine;
        bool sunken;
    };
    // Only real columns get a line at their right edge, x = 39. The pressed column is also drawn
    // sunken, with shadow at the top and left and highlight just inside the bottom and right
    // lines.
    for (const Case& c : {Case{0, false, true, false}, Case{-1, false, false, false}, Case{1, true, true, true}}) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        THeaderPaintInfo info{&p, c.column, QRect(0, 0, 40, 20), c.down};
        VTAdvancedHeaderDraw(s.tree.Header(), info, hpeBackground);
        // Painting has to end before the pixels are read.
        p.end();
        SCOPED_TRACE(c.column);
        EXPECT_EQ(image.pixelColor(10, 19), shadow);
        EXPECT_EQ(image.pixelColor(39, 5) == shadow, c.rightLine);
        if (c.sunken) {
            EXPECT_EQ(image.pixelColor(10, 0), shadow);
            EXPECT_EQ(image.pixelColor(0, 10), shadow);
            EXPECT_EQ(image.pixelColor(10, 18), highlight);
            EXPECT_EQ(image.pixelColor(38, 10), highlight);
            // 18 bands over 17 rows, from one step past black to red 200
            EXPECT_EQ(image.pixelColor(10, 17).red(), 200);
        } else {
            // 20 bands over 19 rows: the first is one step past the tree colour
            EXPECT_EQ(image.pixelColor(10, 0).red(), 10);
            // Red climbs from 0 to 200 in 20 bands, 10 per band, so the last row above the bottom
            // line is near the full colour.
            EXPECT_GE(image.pixelColor(10, 18).red(), 180);
        }
    }
    // Without the background element nothing is drawn.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    THeaderPaintInfo info{&p, 0, QRect(0, 0, 10, 10), false};
    VTAdvancedHeaderDraw(s.tree.Header(), info, hpeText);
    p.end();
    // This pixel is in the bottom row, where the shadow line would be if the background were
    // drawn.
    EXPECT_EQ(image.pixelColor(5, 9), QColor(Qt::white));
}

TEST(VTUtils, TreeHeaderUsesEvents) {
    TVirtualStringTree tree;
    tree.AddColumn("Name", 60);
    tree.AddColumn("Value", 60);
    tree.AddChild(nullptr, "x");
    int columnsDrawn = 0, restDrawn = 0;
    tree.Header()->OnHeaderDrawQueryElements = VTHeaderDrawQueryElements;
    tree.Header()->OnAdvancedHeaderDraw = [&](TVTHeader* h, THeaderPaintInfo& info, THeaderPaintElements e) {
        (info.Column < 0 ? restDrawn : columnsDrawn)++;
        VTAdvancedHeaderDraw(h, info, e);
    };
    // The two columns take 120 of the 300 pixels, so a rest area remains to be drawn. grab()
    // renders the tree without showing it.
    tree.resize(300, 200);
    tree.grab();
    EXPECT_EQ(columnsDrawn, 2);
    EXPECT_GE(restDrawn, 1);
    EXPECT_EQ(tree.model()->headerData(1, Qt::Horizontal).toString(), "Value");
}

}  // namespace
}  // namespace kx
