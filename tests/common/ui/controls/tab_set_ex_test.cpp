#include "common/ui/controls/tab_set_ex.h"

#include <gtest/gtest.h>

#include <QTest>

namespace kx {
namespace {

class TabSetEx : public ::testing::Test {
public:
    void SetUp() override {
        tabs.resize(300, 21);
        tabs.OnClick = [this](QObject*) { ++clicks; };
    }
    TTabSetEx tabs;
    int clicks = 0;
};

TEST_F(TabSetEx, NoTabsDrawsOnlyTheBackground) {
    tabs.Render();
    EXPECT_EQ(tabs.VisibleTabs(), 0);
    EXPECT_EQ(tabs.TabIndex(), -1);
    EXPECT_TRUE(tabs.Scroller()->isHidden());
}

TEST_F(TabSetEx, TabIndexBounds) {
    tabs.SetTabs({"One", "Two", "Three"});
    EXPECT_EQ(tabs.TabIndex(), -1);  // kept: -1 is valid
    for (int bad : {-2, 3}) {
        try {
            tabs.SetTabIndex(bad);
            ADD_FAILURE() << bad;
        } catch (const ETabSetError& e) {
            EXPECT_STREQ(e.what(), "Tab index out of bounds");
        }
    }
    tabs.SetTabIndex(2);
    EXPECT_EQ(tabs.TabIndex(), 2);
    EXPECT_EQ(clicks, 1);
    // A veto keeps the selection.
    tabs.OnChange = [](QObject*, int, bool& allow) { allow = false; };
    tabs.SetTabIndex(0);
    EXPECT_EQ(tabs.TabIndex(), 2);
}

TEST_F(TabSetEx, ClickToleranceBesideATab) {
    tabs.SetTabs({"One", "Two", "Three"});
    tabs.SetTabIndex(0);
    tabs.Render();
    ASSERT_EQ(tabs.VisibleTabs(), 3);
    const int start = tabs.TabPositions()[1].first;
    const int upper = 2, lower = tabs.ActualTabHeight() - 2;
    struct Case {
        int dx;
        int y;
        int selected;
    };
    for (const Case& c : {Case{-5, upper, 0}, Case{-4, upper, 0}, Case{-3, upper, 1}, Case{-5, lower, 0},
                          Case{-4, lower, 1}, Case{0, tabs.ActualTabHeight() + 1, 0}}) {
        tabs.SetTabIndex(0);
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(start + c.dx, c.y));
        EXPECT_EQ(tabs.TabIndex(), c.selected) << c.dx << "," << c.y;
    }
}

TEST_F(TabSetEx, TabListChanges) {
    tabs.SetTabs({"A", "B", "C", "D"});
    tabs.SetTabIndex(2);
    tabs.Tabs()->Insert(1, "X");  // before the selection: it moves along
    EXPECT_EQ(tabs.TabIndex(), 3);
    EXPECT_EQ(tabs.Tabs()->At(3), "C");
    clicks = 0;
    tabs.Tabs()->Delete(3);  // the selected one: same index, a click
    EXPECT_EQ(tabs.TabIndex(), 3);
    EXPECT_EQ(clicks, 1);
    tabs.Tabs()->Delete(3);  // the last one: the new last is selected
    EXPECT_EQ(tabs.TabIndex(), 2);
    tabs.Tabs()->Clear();
    EXPECT_EQ(tabs.TabIndex(), -1);
}

TEST_F(TabSetEx, LongRowScrolls) {
    QStringList many;
    for (int i = 0; i < 20; ++i) many << QString("Tab%1").arg(i);
    many.last() = "&Last";
    tabs.SetTabs(many);
    tabs.SetTabIndex(0);
    tabs.Render();
    ASSERT_LT(tabs.VisibleTabs(), 20);
    EXPECT_FALSE(tabs.Scroller()->isHidden());
    EXPECT_EQ(tabs.FirstIndex(), 0);
    // The scroller's right arrow shifts the row by one.
    QTest::mouseClick(tabs.Scroller(), Qt::LeftButton, {}, QPoint(16, 6));
    EXPECT_EQ(tabs.FirstIndex(), 1);
    // The accelerator of the last tab selects it and scrolls it into view.
    QTest::keyClick(&tabs, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(tabs.TabIndex(), 19);
    tabs.Render();
    EXPECT_EQ(tabs.FirstIndex() + tabs.VisibleTabs() - 1, 19);
    // With the last tab shown the right arrow cannot scroll further.
    EXPECT_EQ(tabs.Scroller()->Position(), tabs.Scroller()->Max());
}

TEST_F(TabSetEx, SelectedTabMergesWithTheArea) {
    tabs.SetTabs({"One", "Two"});
    tabs.SelectedColor = RGBColor(200, 0, 0);
    tabs.UnselectedColor = RGBColor(0, 0, 200);
    tabs.SetTabIndex(1);
    const QImage image = tabs.Render();
    const auto [s0, w0] = tabs.TabPositions()[0];
    const auto [s1, w1] = tabs.TabPositions()[1];
    EXPECT_EQ(image.pixelColor(s0 + 1, 5), QColor(0, 0, 200));
    EXPECT_EQ(image.pixelColor(s1 + 1, 5), QColor(200, 0, 0));
    EXPECT_GT(w0, 0);
    EXPECT_GT(w1, 0);
    // An unselected tab has a line along its top, the selected one none.
    EXPECT_NE(image.pixelColor(s0 + 1, 0), QColor(0, 0, 200));
    EXPECT_EQ(image.pixelColor(s1 + 1, 1), QColor(200, 0, 0));
}

}  // namespace
}  // namespace kx
