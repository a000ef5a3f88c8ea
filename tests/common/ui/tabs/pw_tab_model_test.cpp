// The tab control's model: the change protocol for indexes out of range,
// hidden and disabled tabs, deleting the current tab, the region cache's
// capacity and clear errors for indexes outside the list.
#include <gtest/gtest.h>

#include "common/ui/tabs/pw_tab_region_cache.h"
#include "pw_tab_fixture.h"

namespace kx {
namespace {

using test::MakeTabControl;

// Events are counted here by handlers bound to a control, so a test can tell a silent change of
// the current tab from one that goes through the change protocol. The tests choose a starting tab
// first and bind afterwards, which keeps that setup out of the counts. The rest covers the errors
// for bad indexes, the region cache's order of use, and properties that switch each other on or
// off. The animation test needs painting as well, since the slots for moving icons are filled when
// the control is grabbed.
struct TTabEvents {
    int Changing = 0, Change = 0, TabClick = 0;
    // Replaces whatever handlers the control had. They hold the address of this object, so it must
    // stay in place while the control can still raise events. OnChanging leaves its flag alone, so
    // the counting never refuses a change.
    void Bind(TPwTabControl& c) {
        c.OnChanging = [this](QObject*, int, bool&) { ++Changing; };
        c.OnChange = [this](QObject*) { ++Change; };
        c.OnTabClick = [this](QObject*) { ++TabClick; };
    }
};

TEST(PwTabControlModel, TabIndexOutsideHiddenOrDisabledChangesNothing) {
    auto control = MakeTabControl({"A", "B", "C"});
    control->SetTabIndex(0);
    TTabEvents events;
    events.Bind(*control);
    // Hiding and disabling come after tab 0 is current, so both refused choices below have a valid
    // tab to stay on.
    control->Tabs().Item(1).SetVisible(false);
    control->Tabs().Item(2).SetEnabled(false);
    control->SetTabIndex(1);
    control->SetTabIndex(2);
    EXPECT_EQ(control->TabIndex(), 0);
    EXPECT_EQ(events.Change, 0);
    control->SetTabIndex(3);  // the count
    // An index past the end is not refused like a hidden or disabled tab: it clears the choice to
    // -1.
    EXPECT_EQ(control->TabIndex(), -1);
    // The counters have run since Bind, so this also proves that the hidden and the disabled tab
    // did not even raise OnChanging.
    EXPECT_EQ(events.Change + events.Changing, 0);
    // A refusal keeps the current tab.
    control->SetTabIndex(0);
    control->OnChanging = [](QObject*, int, bool& allow) { allow = false; };
    // Tab 2 has to be enabled again, or the rule for disabled tabs would keep tab 0 and the
    // handler's refusal would go untested.
    control->Tabs().Item(2).SetEnabled(true);
    control->SetTabIndex(2);
    EXPECT_EQ(control->TabIndex(), 0);
}

TEST(PwTabControlModel, DeletingTabsMovesTheCurrentTabWithoutEvents) {
    struct TCase {
        int Current, Deleted, Expected;
    };
    // When the deleted index is at or before the current one, the current index drops by one but
    // not below 0: {2, 0} gives 1, which is still the same tab, and {1, 1} gives 0, the tab
    // before. With {0, 0} the index stays 0 and now means the old tab 1. A deletion further on, as
    // in {0, 2}, changes nothing.
    const TCase cases[] = {{0, 0, 0}, {2, 0, 1}, {0, 2, 0}, {2, 2, 1}, {1, 1, 0}};
    for (const TCase& c : cases) {
        auto control = MakeTabControl({"A", "B", "C"});
        control->SetTabIndex(c.Current);
        TTabEvents events;
        events.Bind(*control);
        control->Tabs().Delete(c.Deleted);
        EXPECT_EQ(control->TabIndex(), c.Expected) << c.Current << " " << c.Deleted;
        EXPECT_EQ(events.Change + events.Changing, 0);
    }
    auto control = MakeTabControl({"A"});
    control->SetTabIndex(0);
    control->Tabs().Delete(0);
    // Once the last tab is gone there is no index to fall back on, so the result is -1 and not 0.
    EXPECT_EQ(control->TabIndex(), -1);
}

TEST(PwTabControlModel, BadIndexesAndCapacitiesRaiseClearErrors) {
    auto control = MakeTabControl({"A"});
    EXPECT_THROW(control->Tabs().Item(1), EPwTabControlError);
    EXPECT_THROW(control->Tabs().Delete(-1), EPwTabControlError);
    EXPECT_THROW(control->Tab(5), EPwTabControlError);
    // EndUpdate without a matching begin is an error too.
    EXPECT_THROW(control->Tabs().EndUpdate(), EPwTabControlError);
    EXPECT_EQ(control->Tabs().Count(), 1);
    EXPECT_THROW(TPwTabData(nullptr), EPwTabControlError);
    for (int bad : {0, -2}) {
        // The exception is caught by hand because its text is checked as well as its type.
        // ADD_FAILURE is reached only if the constructor accepts the bad capacity.
        try {
            TPwTabRegionCache cache(bad);
            ADD_FAILURE() << bad;
        } catch (const EPwTabControlError& e) {
            EXPECT_STREQ(e.what(), "Capacity must be -1 (to cache all regions) or > 0");
        }
    }
    // The control ignores such values and keeps its cache.
    control->SetRegionCacheSize(0);
    // The same 0 that makes the cache's constructor throw leaves the control at its earlier size
    // of 1.
    EXPECT_EQ(control->RegionCacheSize(), 1);
    control->SetRegionCacheSize(-1);
    EXPECT_EQ(control->RegionCacheSize(), -1);
}

TEST(PwTabControlModel, RegionCacheKeepsTheMostRecentlyUsed) {
    TPwTabRegionCache cache(2);
    const TPwRect a{0, 0, 1, 1}, b{1, 1, 2, 2}, c{2, 2, 3, 3};
    cache.Add(a, QRegion(0, 0, 1, 1));
    cache.Add(b, QRegion(1, 1, 1, 1));
    ASSERT_NE(cache.Find(a), nullptr);  // a moves to the front
    cache.Add(c, QRegion(2, 2, 1, 1));  // b, the least recently used, goes
    // These lookups are part of the scenario, since each hit moves its entry to the front. Finding
    // a and then c leaves the order c, a, so cutting the capacity to 1 drops a. With the two
    // lookups swapped, c would be the one to go.
    EXPECT_NE(cache.Find(a), nullptr);
    EXPECT_EQ(cache.Find(b), nullptr);
    EXPECT_NE(cache.Find(c), nullptr);
    cache.SetCapacity(1);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_NE(cache.Find(c), nullptr);
}

TEST(PwTabControlModel, LoadingTakesTheDefaultIndexAndShadowNeedsTheFullFrame) {
    auto control = MakeTabControl({"A", "B", "C"});
    control->SetTabIndex(2);
    // Storing the default doesn't move the current tab by itself. The handlers are bound after
    // this line, so the single OnChange counted below comes from Loaded.
    control->TabIndexDefault = 1;
    TTabEvents events;
    events.Bind(*control);
    control->Loaded();
    EXPECT_EQ(control->TabIndex(), 1);
    EXPECT_EQ(events.Change, 1);
    // The two properties pull each other along: taking the full frame away switches the shadow
    // off, and asking for the shadow brings the full frame back.
    control->SetShowFullFrame(false);
    EXPECT_FALSE(control->ShowShadow());
    control->SetShowShadow(true);
    EXPECT_TRUE(control->ShowFullFrame());
    // Setting the background colour stops following the parent.
    control->SetBackgroundColor(RGBColor(1, 2, 3));
    EXPECT_FALSE(control->ParentBackgroundColor());
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

TEST(PwTabControlModel, AnimatedTabsPlayACopyOfTheSourceInASlotOfTheirOwn) {
    QWidget parent;
    parent.resize(700, 300);
    // The parent owns the control and deletes it, so there is no delete here.
    auto* control = new TPwTabControl(&parent);
    control->setObjectName("tabs");
    control->setFont(test::TestFont());
    control->setGeometry(20, 30, 600, 200);
    TPwImageList images;
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    images.Add(icon);
    control->SetImages(&images);
    control->Tabs().Add("A").SetImageIndex(0);
    control->Tabs().Item(0).SetAnimated(true);
    // Grabbing paints the control without showing a window, and painting is what hands out the
    // animation slots.
    control->grab();
    EXPECT_EQ(control->AnimatedIcon(0), nullptr);  // no source: nothing to play
    QMovie source("spinner.gif");
    control->SetAnimationSource(&source);
    control->update();
    control->grab();
    QLabel* slot = control->AnimatedIcon(0);
    ASSERT_NE(slot, nullptr);
    // The slot is a child of the control's parent, not of the control. Its position is therefore
    // the image's place plus the control's own offset of 20, 30.
    EXPECT_EQ(slot->parentWidget(), &parent);
    EXPECT_EQ(slot->objectName(), "tabs_AniIco0");
    // The parent is never shown, so isVisible() would be false in any case; isVisibleTo asks
    // whether the slot would appear along with the parent.
    EXPECT_TRUE(slot->isVisibleTo(&parent));
    ASSERT_NE(slot->movie(), nullptr);
    // The slot plays a movie object of its own that names the same file, so the source itself is
    // not handed to the label.
    EXPECT_NE(slot->movie(), &source);
    EXPECT_EQ(slot->movie()->fileName(), "spinner.gif");
    const TPwRect at = control->Tabs().Item(0).ImageRect;
    EXPECT_EQ(slot->geometry().topLeft(), control->pos() + QPoint(at.Left, at.Top));
    // No longer animated: the slot goes back, hidden, and is reused later.
    control->Tabs().Item(0).SetAnimated(false);
    // Switching the animation off frees the slot at once, without a repaint, whereas taking it
    // again needs the grab below.
    EXPECT_FALSE(control->AnimatedIconInUse(0));
    EXPECT_FALSE(slot->isVisibleTo(&parent));
    control->Tabs().Item(0).SetAnimated(true);
    control->grab();
    EXPECT_TRUE(control->AnimatedIconInUse(0));
    // No second slot exists, which shows that slot 0 was taken again.
    EXPECT_EQ(control->AnimatedIcon(1), nullptr);
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

TEST(PwTabControlModel, BackgroundFollowsTheParentUntilSetItself) {
    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(10, 20, 30));
    parent.setPalette(palette);
    auto* control = new TPwTabControl(&parent);
    EXPECT_EQ(control->BackgroundColor(), RGBColor(10, 20, 30));
    palette.setColor(QPalette::Window, QColor(40, 50, 60));
    // The control has no colour of its own yet, so it reports the parent's new one without being
    // told.
    parent.setPalette(palette);
    EXPECT_EQ(control->BackgroundColor(), RGBColor(40, 50, 60));
    EXPECT_TRUE(control->ParentBackgroundColor());
    control->SetBackgroundColor(RGBColor(1, 1, 1));
    // Whatever window colour this palette brings, the control must keep the one it was given.
    parent.setPalette(QPalette(QColor(70, 80, 90)));
    EXPECT_EQ(control->BackgroundColor(), RGBColor(1, 1, 1));
}

}  // namespace
}  // namespace kx
