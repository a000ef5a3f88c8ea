/*
 * Drives an outlook bar through painting, mouse clicks, property changes and its stored text form.
 * The fixture builds three buttons with three items each and counts the events of the items and of
 * the bar. Clicks are aimed at rectangles read back from the bar, which the fixture has painted
 * once before a test begins. Sliding is switched off there, so that a selection settles at once,
 * and only the test of the slide itself turns it on.
 */
#include "common/ui/controls/outlook_bar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <functional>

#include "common/files/component_text.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/dd_test_forms.h"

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
                // Gives captions such as "Places &0", so the items carry an accelerator mark that
                // the caption test can have stripped.
                item->SetCaption(QString("%1 &%2").arg(caption).arg(i));
                item->OnClick = [this](QObject*) { ++itemClicks; };
            }
        }
        // Counted apart from the items' own handlers, since a click may reach one and not the
        // other: a click on a disabled item is reported by the bar alone.
        bar.OnItemClick = [this](QObject*) { ++barItemClicks; };
        bar.OnChange = [this](QObject*) { ++changes; };
        bar.SmoothScrolling = false;
        Paint();
    }
    // Grabbing renders the widget into a pixmap, so the bar is painted without being shown; the
    // picture itself is dropped.
    void Paint() { bar.grab(); }
    // Looks only among the items of the selected button, so a test must have the right button open
    // before it asks.
    QPoint CentreOfItem(int index) { return bar.GetButtons(bar.SelectedButton())->GetItem(index)->ItemRect.center(); }
    void Click(QPoint p) { QTest::mouseClick(&bar, Qt::LeftButton, {}, p); }
    TFEGXOutlookBar bar;
    int itemClicks = 0;
    int barItemClicks = 0;
    int changes = 0;
};

TEST_F(OutlookBar, HiddenButtonHasNoRectangleAndNoHit) {
    // Read before hiding, so that the empty rectangle found later is known to come from
    // SetVisible.
    const QRect wasThere = bar.GetButtons(1)->ButtonRect;
    ASSERT_FALSE(wasThere.isEmpty());
    bar.GetButtons(1)->SetVisible(false);
    Paint();
    const QRect r = bar.GetButtons(1)->ButtonRect;
    EXPECT_EQ(r.left(), -1);
    EXPECT_EQ(r.top(), -1);
    // The edge is computed as left + width because QRect::right() is one less. With left at -1 the
    // sum is -1 only if the width is 0.
    EXPECT_EQ(r.left() + r.width(), -1);
    EXPECT_EQ(r.top() + r.height(), -1);
    int index = 0;
    TGXHitKind kind = 0;
    for (int i = 0; i < 3; ++i) {
        const QRect b = bar.GetButtons(i)->ButtonRect;
        // The hidden button has no centre to aim at. The visible ones must still be hit as kind 1,
        // and none of them under the hidden button's index.
        if (b.isEmpty()) continue;
        bar.HitTest(b.center().x(), b.center().y(), index, kind);
        EXPECT_EQ(kind, 1);
        EXPECT_NE(index, 1);
    }
    // The point where the collapsed rectangle lies must not count as a hit on the hidden button; a
    // miss gives kind 0 and index -1.
    bar.HitTest(-1, -1, index, kind);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(index, -1);
    // Hiding the selected button selects the nearest visible one before it.
    bar.SetSelectedButton(2);
    // Button 1 is still hidden from above, so the search back from 2 passes over it and ends at 0.
    bar.GetButtons(2)->SetVisible(false);
    EXPECT_EQ(bar.SelectedButton(), 0);
}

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
        // The counters are cleared before the selection is, so an event fired by SetSelectedItem
        // itself would be noticed in the checks below.
        itemClicks = barItemClicks = 0;
        // With nothing selected at the start, a selected item 1 can only come from the click, and
        // -1 shows that the disabled item refused it.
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
    // One veto covers both kinds of change: the click on button 2 and the click on an item.
    bar.OnChanging = [](QObject*, bool& canChange) { canChange = false; };
    Click(bar.GetButtons(2)->ButtonRect.center());
    // Aims into button 0, which is still the open one because the click before was refused.
    Click(CentreOfItem(0));
    EXPECT_EQ(bar.SelectedButton(), 0);
    EXPECT_EQ(bar.SelectedItem(), -1);
    // The same click succeeds without the handler, which proves that the veto and not a badly
    // aimed point kept the selection.
    bar.OnChanging = nullptr;
    Click(bar.GetButtons(2)->ButtonRect.center());
    EXPECT_EQ(bar.SelectedButton(), 2);
}

TEST_F(OutlookBar, SelectButtonMinusOneSelectsFirst) {
    // Moves away from the first button, so that the 0 after -1 is a real change and not the
    // initial state.
    bar.SetSelectedButton(2);
    bar.SetSelectedButton(-1);
    EXPECT_EQ(bar.SelectedButton(), 0);
    bar.SetSelectedButton(7);  // beyond the count: nothing
    EXPECT_EQ(bar.SelectedButton(), 0);
}

TEST_F(OutlookBar, SlideEndsInTheSelectedState) {
    bar.SmoothScrolling = true;
    bar.ScrollDelay = 1;
    bar.show();
    // The slide is watched on a window that is really on screen; the other tests only grab the
    // bar.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // Selects an item first, so that the -1 after the slide shows that changing the button clears
    // the item. The change counter is zeroed only afterwards, to leave this step out.
    bar.SetSelectedItem(2);
    changes = 0;
    Click(bar.GetButtons(2)->ButtonRect.center());
    // Checked straight after the click: the slide must still be running then and finish through
    // the events that PollUntil lets in.
    EXPECT_TRUE(bar.Animating());
    ASSERT_TRUE(test::PollUntil([this] { return !bar.Animating(); }));
    EXPECT_EQ(bar.SelectedButton(), 2);
    EXPECT_EQ(bar.SelectedItem(), -1);
    EXPECT_EQ(bar.TopItem(), 0);
    // The whole slide counts as a single change, however many steps it takes.
    EXPECT_EQ(changes, 1);
    // Places the rectangles for the resting state. QRect::bottom() is the last row inside the
    // rectangle, so the list begins one row below it.
    Paint();
    // The bars stack: the open one's list lies under its bar.
    EXPECT_EQ(bar.ItemsRect.top(), bar.GetButtons(2)->ButtonRect.bottom() + 1);
}

TEST_F(OutlookBar, ScrollArrows) {
    TGXOutlookItems* button = bar.GetButtons(0);
    // 23 items do not fit into a height of 400, so the down arrow appears; at the top of the list
    // there is no up arrow.
    for (int i = 0; i < 20; ++i) button->Add()->SetCaption("more");
    Paint();
    ASSERT_FALSE(bar.ScrollDownRect.isEmpty());
    EXPECT_TRUE(bar.ScrollUpRect.isEmpty());
    // With item 1 hidden, one step down from 0 must land on 2, and one step up from 2 must return
    // to 0.
    button->GetItem(1)->SetVisible(false);
    Click(bar.ScrollDownRect.center());
    EXPECT_EQ(bar.TopItem(), 2);  // the next visible item
    // The up arrow has had no rectangle so far; it gets one when the bar is painted with items
    // scrolled off the top.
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
    // Letters outside ASCII check that the text keeps its encoding on the way out and back.
    item->SetHint("Nápověda");
    // Any value but 0 would do: the 0 read back below then shows that Data was left out of the
    // text.
    item->Data = reinterpret_cast<intptr_t>(&bar);  // pointer-sized, not stored
    const std::string text = WriteComponentText(ComponentToText(&bar));
    EXPECT_NE(text.find("List = ("), std::string::npos) << text;

    // A bar without the fixture's set-up, so the three buttons found in it must have come from the
    // text.
    TFEGXOutlookBar copy;
    QObject* target = &copy;
    StringToComponent(target, text);
    // The counts are asserted because the lookups after them need those buttons and items to
    // exist.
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
    // Halves round up in each channel: 255 * 0.5 = 127.5 gives 128.
    EXPECT_EQ(MixColors(RGBColor(255, 0, 0), RGBColor(0, 0, 255), 0.5), RGBColor(128, 0, 128));
    // The setter also derives the two other colours. From black the numbers come to half and seven
    // tenths of 255: 127.5 gives 128 and 178.5 gives 179.
    bar.SetItemHightlightColor(RGBColor(0, 0, 0));
    EXPECT_EQ(bar.ItemDownColor, RGBColor(128, 128, 128));
    EXPECT_EQ(bar.HighlightTint, RGBColor(179, 179, 179));
}

TEST_F(OutlookBar, ActionLinkFollowsWhileTheItemShowsTheActionsValue) {
    // A case takes one property through four steps: change it on the action, see the item follow,
    // give the item its own value, and see that value outlast a later change.
    struct Case {
        const char* name;
        std::function<void(QAction&)> changeAction;
        std::function<bool(const TGXOutlookItem&)> followed;
        std::function<void(TGXOutlookItem&)> setOwn;
        std::function<bool(const TGXOutlookItem&)> keepsOwn;
    };
    const Case cases[] = {
        {"caption", [](QAction& a) { a.setText("Close"); },
         [](const TGXOutlookItem& i) { return i.Caption() == "Close"; },
         [](TGXOutlookItem& i) { i.SetCaption("Mine"); }, [](const TGXOutlookItem& i) { return i.Caption() == "Mine"; }},
        {"enabled", [](QAction& a) { a.setEnabled(false); }, [](const TGXOutlookItem& i) { return !i.Enabled(); },
         [](TGXOutlookItem& i) { i.SetEnabled(true); }, [](const TGXOutlookItem& i) { return i.Enabled(); }},
        {"visible", [](QAction& a) { a.setVisible(false); }, [](const TGXOutlookItem& i) { return !i.Visible(); },
         [](TGXOutlookItem& i) { i.SetVisible(true); }, [](const TGXOutlookItem& i) { return i.Visible(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAction action("Open");
        TGXOutlookItem* item = bar.GetButtons(0)->GetItem(0);
        // The item is shared by the cases, so linking must bring caption, enabled and visible over
        // from the fresh action; this also undoes what the case before left behind.
        item->SetAction(&action);
        ASSERT_EQ(item->Action(), &action);
        EXPECT_EQ(item->Caption(), "Open");
        EXPECT_TRUE(item->Enabled());
        EXPECT_TRUE(item->Visible());
        c.changeAction(action);
        EXPECT_TRUE(c.followed(*item)) << "follows while equal";
        // Once the item's own value differs, later changes of the action leave it.
        c.setOwn(*item);
        // In the enabled and visible cases this touches another property: the action is still
        // disabled or hidden, and the change must not push that state onto the item.
        action.setText("Later");
        EXPECT_TRUE(c.keepsOwn(*item)) << "own value kept";
        // Unlinks while the action is still alive; it is destroyed at the end of each turn.
        item->SetAction(nullptr);
        EXPECT_EQ(item->Action(), nullptr);
    }
}

TEST_F(OutlookBar, ActionLinkClick) {
    struct Case {
        const char* name;
        bool ownHandlerAfterLinking;
        int actionRuns;
        int ownClicks;
    };
    // Linking takes the place of the handler set by the fixture, so the click runs the action and
    // itemClicks stays 0. A handler assigned after linking wins, and the action does not run. The
    // bar's own event comes in both cases.
    for (const Case& c : {Case{"linking replaces the handler", false, 1, 0}, Case{"own handler set later", true, 0, 1}}) {
        SCOPED_TRACE(c.name);
        QAction action("Open");
        int runs = 0;
        QObject::connect(&action, &QAction::triggered, [&runs] { ++runs; });
        TGXOutlookItem* item = bar.GetButtons(0)->GetItem(1);
        item->SetAction(&action);
        if (c.ownHandlerAfterLinking) item->OnClick = [this](QObject*) { ++itemClicks; };
        itemClicks = 0;
        Paint();
        Click(CentreOfItem(1));
        EXPECT_EQ(runs, c.actionRuns);
        EXPECT_EQ(itemClicks, c.ownClicks);
        EXPECT_EQ(barItemClicks, 1);
        barItemClicks = 0;
        bar.SetSelectedItem(-1);
    }
    // An action that goes away leaves the item unlinked.
    TGXOutlookItem* item = bar.GetButtons(0)->GetItem(2);
    {
        // Destroyed at the end of the block while still linked. The item must drop both the action
        // and the link, and still take a click.
        QAction gone("Gone");
        item->SetAction(&gone);
    }
    EXPECT_EQ(item->Action(), nullptr);
    EXPECT_EQ(item->ActionLink(), nullptr);
    Paint();
    Click(CentreOfItem(2));
    EXPECT_EQ(bar.SelectedItem(), 2);
}

TEST_F(OutlookBar, BackgroundTiledAndCutAtTheAreaEdges) {
    QImage tile(16, 16, QImage::Format_RGB32);
    // Red depends on x and green on y, so each of the 256 pixels has its own colour and a match
    // proves the exact place in the tile. The largest value, 15 * 16 = 240, stays within a byte.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) tile.setPixel(x, y, qRgb(x * 16, y * 16, 200));
    QPixmap picture = QPixmap::fromImage(tile);
    bar.SlideBorder = sbBevel;  // its frame lies outside the area
    bar.AddButton()->SetCaption("Empty");
    // Opens the new button, whose list is empty, so that no item covers the picture.
    bar.SetSelectedButton(3);
    bar.SetBackground(picture);
    picture.fill(Qt::black);  // the bar keeps its own copy
    const QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = bar.ItemsRect;
    ASSERT_NE(area.width() % 16, 0) << "the last tile of a row is cut";
    // Covers the first and last pixel of one tile, the start of the next tile diagonally, and the
    // right and bottom edges where tiles are cut.
    const QPoint points[] = {area.topLeft(),
                             area.topLeft() + QPoint(15, 15),
                             area.topLeft() + QPoint(16, 16),
                             QPoint(area.right(), area.top() + 3),
                             QPoint(area.left() + 5, area.bottom()),
                             area.bottomRight()};
    for (const QPoint& p : points) {
        SCOPED_TRACE(::testing::Message() << p.x() << "," << p.y());
        // The tiling starts at the corner of the area and not of the bar: an offset of 15 is the
        // tile's last pixel, and 16 is 0 again.
        const QPoint inTile((p.x() - area.left()) % 16, (p.y() - area.top()) % 16);
        EXPECT_EQ(QColor(shot.pixel(p)), QColor(tile.pixel(inTile)));
    }
    // Without a picture the area takes the bar's colour again.
    bar.SetBackground(QPixmap());
    EXPECT_EQ(QColor(bar.grab().toImage().pixel(area.center())), ToQColor(bar.Color));
}

TEST_F(OutlookBar, ScalingScalesTheThreeFonts) {
    bar.ButtonFont.setPointSize(10);
    bar.SelectedFont.setPointSize(9);
    // Set in pixels, which leaves pointSize() at -1, so this font has to be scaled by its pixel
    // size.
    bar.ItemHightlightFont.setPixelSize(12);
    Paint();
    const int buttonHeight = bar.ButtonHeight();
    // The cases run on one bar, each from the sizes the last one left: the button font goes from
    // 10 to 15, back to 10, and stays there at 1/1.
    struct Case {
        int m, d;
        int button, selected, highlightPixels;
        QSize size;
    };
    // 9 * 3 / 2 rounds up to 14; back again 14 * 2 / 3 rounds down to 9.
    for (const Case& c : {Case{3, 2, 15, 14, 18, QSize(180, 600)}, Case{2, 3, 10, 9, 12, QSize(120, 400)},
                          Case{1, 1, 10, 9, 12, QSize(120, 400)}}) {
        SCOPED_TRACE(::testing::Message() << c.m << "/" << c.d);
        bar.ScaleBy(c.m, c.d);
        EXPECT_EQ(bar.ButtonFont.pointSize(), c.button);
        EXPECT_EQ(bar.SelectedFont.pointSize(), c.selected);
        EXPECT_EQ(bar.ItemHightlightFont.pixelSize(), c.highlightPixels);
        EXPECT_EQ(bar.size(), c.size);
        Paint();
        if (c.m > c.d) EXPECT_GT(bar.ButtonHeight(), buttonHeight);
    }
}

}  // namespace
}  // namespace kx
