// The shortcut column offscreen: its bars and miOpen follow the list's
// changes, clicks run the shortcut once and not again while the column is
// held, and drags are accepted by their source.
#include "client/ui/shortcuts/shortcut_bar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QListView>
#include <QMenu>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

#include "client/core/caches/shortcut_list.h"
#include "client/ui/shortcuts/shortcut_drag_rules.h"
#include "client/ui/shortcuts/shortcut_group_bar.h"
#include "client/ui/shortcuts/shortcut_lookup.h"

namespace kx {
namespace {

// Builds the column on a bare list, with hooks that record calls instead of running commands. The
// hooks read connecting and busy when they are called, so a test can change either one after the
// column exists.
class ShortcutBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        TShortCutBarHooks hooks;
        hooks.Run = [this](const TKX_ShortCut& s) { runs.push_back(s.Caption); };
        hooks.Connecting = [this] { return connecting; };
        hooks.CommandBusy = [this] { return busy; };
        hooks.Warn = [this](const std::string& text) { warnings.push_back(text); };
        hooks.Save = [this] { ++saves; };
        bar = new TShortCutBar(&host, list, hooks);
    }
    // The column goes before the members do. The list is declared after host and so is destroyed
    // first; left to host, the column could outlive the list it works on.
    void TearDown() override { delete bar; }

    // The changes are bracketed by BeginUpdate and EndUpdate, so the column takes the finished
    // group as one change of the list. A shortcut a1 gets the command system.a1. The returned
    // group still belongs to the list.
    TKX_ShortCutGroup* Group(const std::string& caption, std::initializer_list<const char*> shortCuts) {
        list.BeginUpdate();
        TKX_ShortCutGroup* group = list.AddGroup(false);
        group->SetCaption(caption);
        for (const char* name : shortCuts) {
            TKX_ShortCut* s = group->AddShortCut(false);
            s->SetCaption(name);
            s->Command.SetName(std::string("system.") + name);
        }
        list.EndUpdate();
        return group;
    }
    std::vector<std::string> Items(int bar) const {
        std::vector<std::string> captions;
        // The parameter hides the member of the same name, hence the explicit this.
        TShortCutGroupBar* b = this->bar->Bar(bar);
        for (int i = 0; i < b->ItemCount(); ++i) captions.push_back(b->Item(i)->text().toStdString());
        return captions;
    }

    QWidget host;
    TKX_ShortCutList list;
    TShortCutBar* bar = nullptr;
    std::vector<std::string> runs, warnings;
    bool connecting = false, busy = false;
    int saves = 0;
};

TEST_F(ShortcutBarTest, EveryGroupHasABarAndASubmenu) {
    Group("A", {"a1", "a2"});
    Group("B", {"b1"});
    // Stops here on a wrong count, since the lines below index the bars without a check.
    ASSERT_EQ(bar->BarCount(), 2);
    EXPECT_EQ(bar->Bar(0)->Header->text(), "A");
    EXPECT_EQ(Items(0), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(Items(1), (std::vector<std::string>{"b1"}));
    ASSERT_EQ(bar->miOpen->actions().size(), 2);
    EXPECT_EQ(bar->miOpen->actions()[1]->menu()->actions()[0]->text(), "b1");
    EXPECT_GT(saves, 0);  // the list as a whole changed: it is written
}

TEST_F(ShortcutBarTest, ChangesOfAGroupMoveAddAndRemoveItsItems) {
    TKX_ShortCutGroup* group = Group("A", {"a1", "a2", "a3"});
    // Moving index 2 to 0 turns a1, a2, a3 into a3, a1, a2. The next step deletes index 1 of that
    // new order, so it removes a1 and not a2.
    group->GetItem(2)->SetIndex(0);
    EXPECT_EQ(Items(0), (std::vector<std::string>{"a3", "a1", "a2"}));
    group->Delete(1);
    EXPECT_EQ(Items(0), (std::vector<std::string>{"a3", "a2"}));
    group->GetItem(0)->SetCaption("nové");
    EXPECT_EQ(Items(0), (std::vector<std::string>{"nové", "a2"}));
    group->GetItem(1)->SetVisible(false);
    // A hidden shortcut keeps its item and its index in the bar. The test asks isHidden because
    // the host is never shown here, so isVisible would be false for a shown shortcut too.
    EXPECT_TRUE(bar->Bar(0)->Item(1)->isHidden());
    group->SetCaption("A2");
    EXPECT_EQ(bar->Bar(0)->Header->text(), "A2");
    list.DeleteGroup(0);
    EXPECT_EQ(bar->BarCount(), 0);
    // With the last group gone the submenu has nothing to offer, so its entry is hidden as well.
    EXPECT_FALSE(bar->miOpen->menuAction()->isVisible());
}

TEST_F(ShortcutBarTest, AClickRunsOnceAndASecondOneWaitsForTheGuard) {
    Group("A", {"a1"});
    TShortCutBarItem* item = bar->Bar(0)->Item(0);
    // The first click runs the shortcut and disables the column for the guard time. A disabled
    // button ignores click(), so the second call adds no run and no warning.
    item->click();
    item->click();  // within the guard: the held column takes no click
    EXPECT_EQ(runs, std::vector<std::string>{"a1"});
    EXPECT_TRUE(bar->TimerDblClick.isActive());
    // The menu does not lie in the disabled column, so its action still fires. The guard has to be
    // checked on this way too, and here it answers with a warning.
    QAction* menuItem = bar->miOpen->actions()[0]->menu()->actions()[0];
    menuItem->trigger();  // through miOpen: the busy warning
    EXPECT_EQ(warnings, std::vector<std::string>{"Právě probíhá zpracování předchozího požadavku, vyčkejte."});
    busy = true;
    // The timer's handler is called directly, so the test need not wait. While a command is busy
    // it must leave the column held; the next call, with busy cleared, releases it and stops the
    // timer.
    bar->TimerDblClickTimer();  // a command still runs: held on
    EXPECT_FALSE(bar->pShortcuts->isEnabled());
    busy = false;
    bar->TimerDblClickTimer();
    EXPECT_TRUE(bar->pShortcuts->isEnabled());
    EXPECT_FALSE(bar->TimerDblClick.isActive());
    menuItem->trigger();
    EXPECT_EQ(runs, (std::vector<std::string>{"a1", "a1"}));
}

TEST_F(ShortcutBarTest, NothingRunsWhileBusy) {
    Group("A", {"a1"});
    struct Case {
        bool connecting, busy;
        const char* warning;
    } cases[] = {{true, false, "Právě probíhá připojování databáze, vyčkejte."},
                 {false, true, "Právě probíhá zpracování předchozího požadavku, vyčkejte."}};
    // Each state is set alone, so each must bring its own warning text, and neither may run the
    // shortcut.
    for (const Case& c : cases) {
        connecting = c.connecting;
        busy = c.busy;
        warnings.clear();
        bar->obShortcutsItemClick(bar->Bar(0)->Item(0));
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
    }
    EXPECT_TRUE(runs.empty());
    connecting = busy = false;
    bar->obShortcutsItemClick(nullptr);  // no current shortcut: nothing
    EXPECT_TRUE(runs.empty());
    // A null item falls back on CurrentShortCut, so the same call that did nothing above now runs
    // a1.
    bar->CurrentShortCut = list.GetGroup(0)->GetItem(0);
    bar->obShortcutsItemClick(nullptr);
    EXPECT_EQ(runs, std::vector<std::string>{"a1"});
}

TEST_F(ShortcutBarTest, TheButtonShowsAndHidesTheColumn) {
    Group("A", {"a1"});
    // The host is shown first, so the column's state below comes from the button and not from a
    // hidden parent.
    host.show();
    // The handler toggles: the first call shows the column and checks the button, the second
    // undoes both.
    bar->tbShortcutsClick();
    EXPECT_TRUE(bar->ShowShortcuts);
    EXPECT_TRUE(bar->tbShortcuts->isChecked());
    EXPECT_FALSE(bar->pShortcuts->isHidden());
    EXPECT_FALSE(bar->sbWinXP->isHidden());
    EXPECT_EQ(bar->pShortcuts->property("tag").toInt(), 1);
    bar->tbShortcutsClick();
    EXPECT_TRUE(bar->pShortcuts->isHidden());
    EXPECT_FALSE(bar->tbShortcuts->isChecked());
}

TEST_F(ShortcutBarTest, TheGroupsAreNamedAndShortcutsFoundInAnyCase) {
    EXPECT_EQ(bar->GetShortcutGroups(), "");
    TKX_ShortCutGroup* a = Group("A", {"Přehled"});
    Group("B", {"přehled"});
    EXPECT_EQ(bar->GetShortcutGroups(), "\"A\",\"B\"");
    // Captions match in any case, also for letters outside ASCII such as Ř. Both groups hold a
    // match, and without a command the first in group order wins.
    EXPECT_EQ(FindShortCut(list, nullptr, "PŘEHLED", ""), a->GetItem(0));
    // A command name narrows the match and is compared exactly: group A has system.Přehled, so
    // only the shortcut in group B fits.
    EXPECT_EQ(FindShortCut(list, nullptr, "PŘEHLED", "system.přehled"), list.GetGroup(1)->GetItem(0));
    EXPECT_EQ(FindShortCut(list, a, "přehled", "system.Přehled"), a->GetItem(0));
    // The caption matches, but the command differs in case, so nothing is found.
    EXPECT_EQ(FindShortCut(list, a, "přehled", "system.PŘEHLED"), nullptr);
}

TEST_F(ShortcutBarTest, ImportedShortcutsJoinTheVisibleItems) {
    Group("A", {"a1"});
    list.GetGroup(0)->AddShortCut(false)->SetCaption("a2");
    list.GetGroup(0)->GetItem(1)->SetVisible(false);
    // One hidden shortcut is enough to have the visible ones listed by name, as group and caption
    // joined by a backslash.
    EXPECT_EQ(bar->ItemsShow, "\"A\\a1\"");
    // While importing, a new group joins the visible items as a whole: B\* stands for every
    // shortcut in it. The entry for A keeps a2 hidden.
    bar->Importing = true;
    Group("B", {"b1"});
    EXPECT_EQ(bar->ItemsShow, "\"A\\a1\",\"B\\*\"");
}

TEST(ShortcutBarDrag, SourcesAreAcceptedByTheirKindAndTag) {
    using S = TShortCutDragSource;
    // Each row pairs a source with the place under the pointer. Tags are judged per kind: 105
    // passes from a tree but not from a list. A list tagged 104 needs an item under the point, one
    // tagged 106 does not, and a source of the kind skOther is refused even with a tag and a place
    // that suit a list.
    struct Case {
        S source;
        bool itemUnderPoint, accepted;
    } cases[] = {
        {{S::skTree, 100, true, false}, false, true},   {{S::skTree, 100, true, true}, false, false},
        {{S::skTree, 100, false, false}, false, false}, {{S::skTree, 105}, false, true},
        {{S::skTree, 116}, false, true},                {{S::skTree, 104}, false, false},
        {{S::skTree, 117}, false, false},               {{S::skTree, 110, true, false, 4}, false, true},
        {{S::skTree, 110, true, false, 3, 8}, false, true}, {{S::skTree, 110, true, false, 3, 2}, false, false},
        {{S::skTree, 121, true, false, -1, -1, true}, false, true}, {{S::skTree, 121}, false, false},
        {{S::skList, 104}, true, true},                 {{S::skList, 104}, false, false},
        {{S::skList, 106}, false, true},                {{S::skList, 105}, false, false},
        {{S::skOther, 106}, true, false},
    };
    for (const Case& c : cases) {
        // Names the failing row by its kind and tag, because the check is the same line for all
        // the rows.
        SCOPED_TRACE(std::to_string(c.source.Kind) + "/" + std::to_string(c.source.Tag));
        EXPECT_EQ(ShortCutDragAccepted(c.source, c.itemUnderPoint), c.accepted);
    }
}

TEST(ShortcutBarDrag, TheSourceIsReadFromTheControl) {
    QStandardItemModel model;
    // The items are handed over to the model, which deletes them; the view does not own them.
    auto* top = new QStandardItem("server");
    top->appendRow(new QStandardItem("db"));
    model.appendRow(top);
    QTreeView tree;
    tree.setModel(&model);
    tree.setProperty("tag", 100);
    // In a tree tagged 100 the current row decides: the top row, the server, is refused and the
    // database below it is accepted.
    tree.setCurrentIndex(model.index(0, 0));
    EXPECT_FALSE(ShortCutDragAccepted(DescribeDragSource(&tree), false));
    tree.setCurrentIndex(model.index(0, 0, model.index(0, 0)));
    // A drag in an item view starts from its viewport, so the description must climb from there to
    // the view that carries the tag.
    EXPECT_TRUE(ShortCutDragAccepted(DescribeDragSource(tree.viewport()), false));
    QListView view;
    view.setProperty("tag", 106);
    EXPECT_TRUE(ShortCutDragAccepted(DescribeDragSource(&view), false));
    // A drag from outside the program has no source widget. Null must be refused, even over an
    // item.
    EXPECT_FALSE(ShortCutDragAccepted(DescribeDragSource(nullptr), true));
    // The windows' trees carry their tag as "Tag".
    QTreeView classes;
    // Qt property names are case-sensitive, so both spellings have to be looked up.
    classes.setProperty("Tag", 105);
    EXPECT_EQ(DescribeDragSource(classes.viewport()).Tag, 105);
    EXPECT_TRUE(ShortCutDragAccepted(DescribeDragSource(&classes), false));
}

}  // namespace
}  // namespace kx
