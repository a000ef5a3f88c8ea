/*
 * Drives an Outlook-like bar of buttons, each with a list of items, through mouse clicks and
 * checks selection, events, scrolling and storage. The fixture fills the bar and counts the
 * events. Rectangles of buttons, items and arrows serve both as click targets and as results, so a
 * test paints after a change of layout before it relies on new ones. Sliding is off except in the
 * one test about it.
 */
#include "common/ui/outlook_bar.h"

#include <gtest/gtest.h>

#include <QTest>

#include "common/files/component_text.h"
#include "common/ui/dd_test_forms.h"

namespace kx {
namespace {

class OutlookBar : public ::testing::Test {
public:
    void SetUp() override {
        bar.resize(120, 400);
        for (const char* caption : {"Places", "Hidden", "Other"}) {
            TGXOutlookItems* button = bar.AddButton();
            button->SetCaption(caption);
            for (int i = 0; i < 3; ++i) {
                TGXOutlookItem* item = button->Add();
                // The ampersand marks the accelerator character, so the captions read "Places &0",
                // "Places &1" and so on.
                item->SetCaption(QString("%1 &%2").arg(caption).arg(i));
                item->OnClick = [this](QObject*) { ++itemClicks; };
            }
        }
        bar.OnItemClick = [this](QObject*) { ++barItemClicks; };
        bar.OnChange = [this](QObject*) { ++changes; };
        // Without the slide a click has its full effect at once, and a test can check the
        // selection on the next line.
        bar.SmoothScrolling = false;
        Paint();
    }
    // Rendering into a pixmap runs the paint code without showing the window; the picture itself
    // is dropped.
    void Paint() { bar.grab(); }
    // Looks only in the list of the selected button, at the rectangle from the latest paint.
    QPoint CentreOfItem(int index) { return bar.GetButtons(bar.SelectedButton())->GetItem(index)->ItemRect.center(); }
    void Click(QPoint p) { QTest::mouseClick(&bar, Qt::LeftButton, {}, p); }
    TFEGXOutlookBar bar;
    int itemClicks = 0;
    int barItemClicks = 0;
    int changes = 0;
};

TEST_F(OutlookBar, HiddenButtonHasNoRectangleAndNoHit) {
    const QRect wasThere = bar.GetButtons(1)->ButtonRect;
    ASSERT_FALSE(wasThere.isEmpty());
    bar.GetButtons(1)->SetVisible(false);
    Paint();
    const QRect r = bar.GetButtons(1)->ButtonRect;
    EXPECT_EQ(r.left(), -1);
    EXPECT_EQ(r.top(), -1);
    // Adds the width instead of calling right(), which in QRect is left + width - 1. An empty
    // rectangle at -1 gives -1 + 0 = -1 here, but right() would give -2.
    EXPECT_EQ(r.left() + r.width(), -1);
    EXPECT_EQ(r.top() + r.height(), -1);
    int index = 0;
    TGXHitKind kind = 0;
    for (int i = 0; i < 3; ++i) {
        const QRect b = bar.GetButtons(i)->ButtonRect;
        if (b.isEmpty()) continue;
        bar.HitTest(b.center().x(), b.center().y(), index, kind);
        EXPECT_EQ(kind, 1);
        EXPECT_NE(index, 1);
    }
    // This is the very corner where the hidden button's empty rectangle sits, and it must still
    // count as a miss.
    bar.HitTest(-1, -1, index, kind);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(index, -1);
    // Hiding the selected button selects the nearest visible one before it.
    bar.SetSelectedButton(2);
    // Button 1 is still hidden, so the selection passes over it and lands on 0.
    bar.GetButtons(2)->SetVisible(false);
    EXPECT_EQ(bar.SelectedButton(), 0);
}

// A click on a disabled item still reaches the bar's OnItemClick, but neither selects the item nor
// calls its own OnClick.
TEST_F(OutlookBar, ItemClicks) {
    struct Case {
        const char* name;
        bool enabled;
        int selected;
        int itemClicks;
        int barItemClicks;
    };
    for (const Case& c : {Case{"disabled", false, -1, 0, 1}, Case{"enabled", true, 1, 1, 1}}) {
        SCOPED_TRACE(c.name);
        itemClicks = barItemClicks = 0;
        // Clears the selection so that a case cannot pass on what the previous one left.
        bar.SetSelectedItem(-1);
        bar.GetButtons(0)->GetItem(1)->SetEnabled(c.enabled);
        Paint();
        Click(CentreOfItem(1));
        EXPECT_EQ(bar.SelectedItem(), c.selected);
        EXPECT_EQ(itemClicks, c.itemClicks);
        EXPECT_EQ(barItemClicks, c.barItemClicks);
    }
}

TEST_F(OutlookBar, ChangingVetoKeepsSelection) {
    // The handler answers through the reference; false stops both the change of button and the
    // selection of an item.
    bar.OnChanging = [](QObject*, bool& canChange) { canChange = false; };
    Click(bar.GetButtons(2)->ButtonRect.center());
    Click(CentreOfItem(0));
    EXPECT_EQ(bar.SelectedButton(), 0);
    EXPECT_EQ(bar.SelectedItem(), -1);
    bar.OnChanging = nullptr;
    Click(bar.GetButtons(2)->ButtonRect.center());
    EXPECT_EQ(bar.SelectedButton(), 2);
}

TEST_F(OutlookBar, SelectButtonMinusOneSelectsFirst) {
    bar.SetSelectedButton(2);
    // Unlike an index beyond the count, -1 is not ignored but falls back to the first button.
    bar.SetSelectedButton(-1);
    EXPECT_EQ(bar.SelectedButton(), 0);
    bar.SetSelectedButton(7);  // beyond the count: nothing
    EXPECT_EQ(bar.SelectedButton(), 0);
}

TEST_F(OutlookBar, SlideEndsInTheSelectedState) {
    bar.SmoothScrolling = true;
    bar.ScrollDelay = 1;
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // Gives the slide something to clear: opening another button must end with no item selected
    // and the list at its top. The change counter is reset after it so that only the click counts.
    bar.SetSelectedItem(2);
    changes = 0;
    Click(bar.GetButtons(2)->ButtonRect.center());
    // The click returns while the slide is still running, hence the polling for its end.
    EXPECT_TRUE(bar.Animating());
    ASSERT_TRUE(test::PollUntil([this] { return !bar.Animating(); }));
    EXPECT_EQ(bar.SelectedButton(), 2);
    EXPECT_EQ(bar.SelectedItem(), -1);
    EXPECT_EQ(bar.TopItem(), 0);
    EXPECT_EQ(changes, 1);
    Paint();
    // The bars stack: the open one's list lies under its bar.
    EXPECT_EQ(bar.ItemsRect.top(), bar.GetButtons(2)->ButtonRect.bottom() + 1);
}

TEST_F(OutlookBar, ScrollArrows) {
    TGXOutlookItems* button = bar.GetButtons(0);
    // With 23 items the list no longer fits the height of 400, which brings up the down arrow.
    for (int i = 0; i < 20; ++i) button->Add()->SetCaption("more");
    Paint();
    ASSERT_FALSE(bar.ScrollDownRect.isEmpty());
    EXPECT_TRUE(bar.ScrollUpRect.isEmpty());
    // Hiding item 1 makes both arrows step over it: down goes from 0 to 2, and up goes from 2 back
    // to 0.
    button->GetItem(1)->SetVisible(false);
    Click(bar.ScrollDownRect.center());
    EXPECT_EQ(bar.TopItem(), 2);  // the next visible item
    Paint();
    EXPECT_FALSE(bar.ScrollUpRect.isEmpty());
    Click(bar.ScrollUpRect.center());
    EXPECT_EQ(bar.TopItem(), 0);
}

TEST_F(OutlookBar, CaptionDrawnWithoutAmpersand) {
    bar.StripAccChar = true;
    Paint();
    EXPECT_FALSE(bar.GetButtons(0)->GetItem(0)->TextRect.isEmpty());
}

TEST_F(OutlookBar, StoredListRoundTrip) {
    bar.setObjectName("obPlaces");
    TGXOutlookItem* item = bar.GetButtons(0)->GetItem(1);
    item->SetEnabled(false);
    item->SetImageIndex(4);
    item->SetTag(9);
    item->SetHint("Nápověda");
    item->Data = reinterpret_cast<intptr_t>(&bar);  // pointer-sized, not stored
    const std::string text = WriteComponentText(ComponentToText(&bar));
    EXPECT_NE(text.find("List = ("), std::string::npos) << text;

    // The copy starts without the fixture's buttons, so what is compared below comes from the
    // text.
    TFEGXOutlookBar copy;
    QObject* target = &copy;
    StringToComponent(target, text);
    ASSERT_EQ(copy.GetButtonCount(), 3);
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(copy.GetButtons(b)->Caption(), bar.GetButtons(b)->Caption());
        ASSERT_EQ(copy.GetButtons(b)->Count(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(copy.GetButtons(b)->GetItem(i)->Caption(), bar.GetButtons(b)->GetItem(i)->Caption());
    }
    const TGXOutlookItem* read = copy.GetButtons(0)->GetItem(1);
    EXPECT_FALSE(read->Enabled());
    EXPECT_EQ(read->ImageIndex(), 4);
    EXPECT_EQ(read->Tag(), 9);
    EXPECT_EQ(read->Hint(), "Nápověda");
    EXPECT_EQ(read->Data, 0);
    EXPECT_EQ(copy.objectName(), "obPlaces");
}

TEST_F(OutlookBar, DerivedColours) {
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(MixColors(RGBColor(255, 0, 0), RGBColor(0, 0, 255), 0.5), RGBColor(128, 0, 128));
    bar.SetItemHightlightColor(RGBColor(0, 0, 0));
    // For a black highlight the down colour is halfway to white, 127.5 rounded to 128, and the
    // tint lies at 70 percent, 178.5 rounded to 179.
    EXPECT_EQ(bar.ItemDownColor, RGBColor(128, 128, 128));
    EXPECT_EQ(bar.HighlightTint, RGBColor(179, 179, 179));
}

}  // namespace
}  // namespace kx
