// The solutions and shortcut popups built over offline sessions, the menu
// column marks, the colours by database type and the HSL240 helpers.
#include "client/ui/menus/solutions_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <memory>

#include "client/core/caches/shortcut_list.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/controls/glow_button.h"
#include "client/ui/menus/menu_item_tags.h"
#include "common/text/colour_hsl240.h"

namespace kx {
namespace {

// Builds menus from sessions made in memory and reads them back as short strings, so that one
// comparison covers order, nesting and lines. The sessions are passed to BuildSolutionsMenu one
// after another on the same menu, often repeatedly, since a rebuild has to update what stands
// there and not add to it. Which item belongs to what is read from its tag, not from its caption.
// Beside this the column marks, the colour helpers with the button colours built on them, and the
// shortcut popup are checked on their own.
struct TOfflineSession {
    TOfflineSession(const std::string& alias, const std::string& dbType, int solutions) {
        rec.Server = "srv";
        rec.Alias = alias;
        session = std::make_unique<TKartexOpenDatabase>(&rec);
        session->Connection = &rec;  // offline: no requester on the connection
        session->Solutions->SetDbType(dbType);
        // Ids count from 1, so solution 2 is "S2" with SolId 2. With a count of 0 the session has
        // no solutions, and the menu shows one item for the session itself.
        for (int i = 1; i <= solutions; ++i) {
            TKX_Solution& s = session->Solutions->AddSolution();
            s.SolId = i;
            s.Name = "Řešení " + std::to_string(i);
            s.ShortName = "S" + std::to_string(i);
        }
    }
    // The session keeps this record's address, so the record is declared first and destroyed last.
    // For the same reason an object of this type must not be moved once built.
    TConnectionRec rec;
    std::unique_ptr<TKartexOpenDatabase> session;
};

// Takes the name from the same function for the expected text, so the caption test fixes what
// surrounds the name and not how the name is formed.
std::string Display(const TOfflineSession& s) { return ConnectionDisplayName(&s.rec, kLocalServerName, true); }

// "S" for a solution item, "K" for a session item, "T:<type>[...]" for a
// type submenu, "-" for a line.
std::string Shape(const QMenu& menu) {
    // A submenu is read by recursion: one solution, a line and a TEST submenu with two solutions
    // give "S-T:TEST[SS]". An item without a known tag becomes "?" and so fails the comparison.
    std::string out;
    for (const QAction* item : menu.actions()) {
        const TMenuItemTag* tag = ItemTag(item);
        if (item->isSeparator())
            out += "-";
        else if (const auto* type = dynamic_cast<const TKX_CATHEGORY*>(tag))
            out += "T:" + type->DbType + "[" + Shape(*item->menu()) + "]";
        else if (dynamic_cast<const TKX_SOL_ID*>(tag))
            out += "S";
        else if (dynamic_cast<const TKX_KOD*>(tag))
            out += "K";
        else
            out += "?";
    }
    return out;
}

TEST(SolutionsMenu, TestSessionWithTwoSolutionsGetsATestSubmenuOfTwoRadioItems) {
    TOfflineSession test("BAR", "TEST", 2);
    QMenu menu;
    int clicked = 0;
    BuildSolutionsMenu(menu, *test.session, [&](QAction*) { ++clicked; });
    ASSERT_EQ(Shape(menu), "T:TEST[SS]");
    QAction* typeItem = menu.actions().last();
    EXPECT_EQ(typeItem->text().toStdString(), "TEST   ");
    const QList<QAction*> items = typeItem->menu()->actions();
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(items[i]->text().toStdString(), "S" + n + " - Řešení " + n + " (" + Display(test) + ")   ");
        EXPECT_TRUE(items[i]->isCheckable());
        ASSERT_NE(items[i]->actionGroup(), nullptr);
        EXPECT_TRUE(items[i]->actionGroup()->isExclusive());
        // The cast is used unchecked because the shape asserted above has already proved that both
        // items carry this tag.
        EXPECT_EQ(dynamic_cast<TKX_SOL_ID*>(ItemTag(items[i]))->SolId, i + 1);
    }
    // One trigger must give one call, even though both items were built with the same callback.
    items[1]->trigger();
    EXPECT_EQ(clicked, 1);
}

// Databases not logged in have no type yet: in their submenu each is named by
// its server and alias, so that two of one server differ.
TEST(SolutionsMenu, DatabasesOfOneServerAreToldApartByTheirAliases) {
    TOfflineSession first("journey", "", 0), second("journey_joe", "", 0), other("journey", "", 0);
    // The session points at this record, so the new server counts as long as it is set before the
    // menu is built. The third database then shares its alias with the first and differs by server
    // alone.
    other.rec.Server = "localhost";
    QMenu menu;
    // The click callback may be empty; nothing is triggered in this case.
    for (TOfflineSession* s : {&first, &second, &other}) BuildSolutionsMenu(menu, *s->session, {});
    ASSERT_EQ(Shape(menu), "T:[K-K-K]");
    std::vector<std::string> captions;
    for (const QAction* item : menu.actions().last()->menu()->actions())
        if (!item->isSeparator()) captions.push_back(item->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"srv\\journey   ", "srv\\journey_joe   ",
                                                  std::string(kLocalServerName) + "\\journey   "}));
}

TEST(SolutionsMenu, BuildingTwiceKeepsOneItemPerSolutionAndNoDoubleLines) {
    TOfflineSession data1("A", "DATA", 2), data2("B", "DATA", 0), test("C", "TEST", 1), smp("D", "SMP", 1);
    QMenu menu;
    // DATA items stand directly in the menu, the other types in submenus. A gives "SS", B without
    // solutions gives "K" after a line, and the two submenus follow a further line with none
    // between them.
    const std::string expected = "SS-K-T:TEST[S]T:SMP[S]";
    for (int round = 0; round < 3; ++round) {
        for (TOfflineSession* s : {&data1, &data2, &test, &smp}) BuildSolutionsMenu(menu, *s->session, {});
        EXPECT_EQ(Shape(menu), expected) << round;
    }
    QAction* first = menu.actions().first();
    BuildSolutionsMenu(menu, *data1.session, {});
    EXPECT_EQ(menu.actions().first(), first);  // the first item is reused
    EXPECT_EQ(Shape(menu), expected);
}

TEST(SolutionsMenu, AChangedTypeMovesTheItemsIntoTheTypeSubmenu) {
    TOfflineSession other("A", "DATA", 1), moving("B", "DATA", 2);
    QMenu menu;
    BuildSolutionsMenu(menu, *other.session, {});
    BuildSolutionsMenu(menu, *moving.session, {});
    EXPECT_EQ(Shape(menu), "S-SS");
    // The items of this session already stand in the menu under the old type. The next build must
    // find them there and take them out, or they would show twice.
    moving.session->Solutions->SetDbType("SMP");
    BuildSolutionsMenu(menu, *moving.session, {});
    EXPECT_EQ(Shape(menu), "S-T:SMP[SS]");
    moving.session->Solutions->SetDbType("TEST");
    BuildSolutionsMenu(menu, *moving.session, {});
    EXPECT_EQ(Shape(menu), "S-T:TEST[SS]");  // the emptied submenu goes
}

TEST(SolutionsMenu, CheckMarksFollowTheSessionAndSolution) {
    TOfflineSession a("A", "DATA", 2), b("B", "TEST", 0);
    QMenu menu;
    BuildSolutionsMenu(menu, *a.session, {});
    BuildSolutionsMenu(menu, *b.session, {});
    // B has no solutions, so the menu is "SS-T:TEST[K]": indexes 0 and 1 are A's solutions, and
    // the last item is the submenu.
    EXPECT_TRUE(CheckSolutionItems(menu, a.session.get(), 2));
    EXPECT_FALSE(menu.actions()[0]->isChecked());
    EXPECT_TRUE(menu.actions()[1]->isChecked());
    EXPECT_TRUE(CheckSessionItems(menu, b.session.get()));
    // Marking a session must also clear the mark that the solution check left on this item.
    EXPECT_FALSE(menu.actions()[1]->isChecked());
    EXPECT_TRUE(menu.actions().last()->isChecked());  // the type submenu holding it
    // With no solution of B in the menu there is nothing to mark, which the false result reports.
    EXPECT_FALSE(CheckSolutionItems(menu, b.session.get(), 1));
}

TEST(SolutionsMenu, SetMenuColumnsBreaksAtEveryNthItem) {
    QMenu menu;
    for (int i = 0; i < 25; ++i) menu.addAction(QString::number(i));
    SetMenuColumns(menu, 10);
    std::vector<int> breaks;
    for (int i = 0; i < 25; ++i)
        if (StartsMenuColumn(menu.actions()[i])) breaks.push_back(i);
    // The very first item counts as the start of a column too. 25 items by 10 make three columns,
    // the last with five.
    EXPECT_EQ(breaks, (std::vector<int>{0, 10, 20}));
}

TEST(SolutionsMenu, HSL240Helpers) {
    const TColor light = HSL240ToColor(20, 200, 200);
    EXPECT_EQ(ColorToHSL240(light).Lightness, 200);
    // On a scale that ends at 240, 200 plus 90 would lie past the top; the result stops at white
    // and does not wrap round.
    EXPECT_EQ(LightenColor240(light, 90), 0xFFFFFF);
    struct Case {
        TColor color;
        THSL240 hsl;
    };
    // A TColor has red in its lowest byte, so 0x0000FF is red with hue 0. Greys have no hue and
    // expect 0 for it, and 0x80 gives 128 * 240 / 255, about 120.5, expected as 120.
    for (const Case c : {Case{0x0000FF, {0, 240, 120}}, Case{0x00FF00, {80, 240, 120}}, Case{0x808080, {0, 0, 120}},
                         Case{0xFFFFFF, {0, 0, 240}}}) {
        const THSL240 hsl = ColorToHSL240(c.color);
        EXPECT_EQ(hsl.Hue, c.hsl.Hue) << c.color;
        EXPECT_EQ(hsl.Saturation, c.hsl.Saturation) << c.color;
        EXPECT_EQ(hsl.Lightness, c.hsl.Lightness) << c.color;
    }
    EXPECT_EQ(DarkenColor240(0x0000FF, 240), 0);
    // Hue goes back divided by 239: a pure blue turns a shade towards red.
    const TColor navy = DarkenColor240(0x800000, 0);
    // Darkening by 0 still converts to HSL and back. Blue 0x80 alone has lightness 64 of 255,
    // which is 60 of 240.
    EXPECT_EQ(navy, HSL240ToColor(160, 240, 60));
    EXPECT_EQ(BlueOf(navy), 0x80);
    EXPECT_EQ(GreenOf(navy), 0);
    // 160 / 239 is about 0.6695 where pure blue lies at 2/3, and that small excess leaves a trace
    // of red.
    EXPECT_LE(RedOf(navy), 2);
}

TEST(SolutionsMenu, ButtonColoursFollowTheDatabaseType) {
    TGlowButtonAppearance appearance;
    appearance.Normal.BorderColor = 0xCCCAC9;
    EXPECT_TRUE(ApplyDbTypeButtonAppearance("DATA", appearance, false));
    EXPECT_EQ(appearance.Normal.BorderColor, DarkenColor240(0x0000FF, 30));
    EXPECT_EQ(appearance.Normal.Color, LightenColor240(0x0000FF, 90));
    EXPECT_EQ(appearance.Normal.ColorMirror, appearance.Normal.Color);
    EXPECT_EQ(appearance.Normal.Gradient, ggRadial);
    // The same appearance is used again, so the radial gradient of the first call has to be
    // overwritten here.
    EXPECT_FALSE(ApplyDbTypeButtonAppearance("DATA", appearance, true));
    EXPECT_EQ(appearance.Normal.Gradient, ggVertical);
    EXPECT_TRUE(ApplyDbTypeButtonAppearance("jiný", appearance, false));
    // The first call replaced this border with a shade of red, so finding it again shows that the
    // plain colours were written back.
    EXPECT_EQ(appearance.Normal.BorderColor, 0xCCCAC9);
    EXPECT_EQ(appearance.Normal.ColorMirrorTo, 0xF8F7F6);
    EXPECT_EQ(appearance.Normal.GradientMirror, ggVertical);
}

TEST(SolutionsMenu, ShortcutGroupsWithVisibleShortcutsGoOnTopInListOrder) {
    TKX_ShortCutList list;
    for (const char* caption : {"První", "Prázdná", "Druhá"}) {
        TKX_ShortCutGroup* group = list.AddGroup(false);
        group->SetCaption(caption);
    }
    list.GetGroup(0)->AddShortCut(false)->SetCaption("a");
    // The second group's only shortcut is hidden, so the whole group must be missing from the
    // menu.
    TKX_ShortCut* hidden = list.GetGroup(1)->AddShortCut(false);
    hidden->SetCaption("skrytý");
    hidden->SetVisible(false);
    list.GetGroup(2)->AddShortCut(false)->SetCaption("b");
    list.GetGroup(2)->AddShortCut(false)->SetCaption("c");
    QMenu menu;
    menu.addAction("Upravit zástupce");
    // The second round builds over the first one's result: still three items, with the entry that
    // was there before at the bottom.
    for (int round = 0; round < 2; ++round) {
        int clicked = 0;
        // The callback refers to this round's counter, so the rebuild must replace the old
        // callbacks, which point at a counter that is gone.
        BuildShortCutsMenu(list, menu, [&](QAction*) { ++clicked; });
        ASSERT_EQ(menu.actions().size(), 3);
        EXPECT_EQ(menu.actions()[0]->text(), "První");
        EXPECT_EQ(menu.actions()[1]->text(), "Druhá");
        EXPECT_EQ(menu.actions()[2]->text(), "Upravit zástupce");
        const QList<QAction*> second = menu.actions()[1]->menu()->actions();
        ASSERT_EQ(second.size(), 2);
        // The tag holds the address of the list's own shortcut, so the list has to outlive the use
        // of the menu's items.
        EXPECT_EQ(dynamic_cast<TKX_ShortCut_ID*>(ItemTag(second[1]))->Node, list.GetGroup(2)->GetItem(1));
        second[1]->trigger();
        EXPECT_EQ(clicked, 1);
    }
}

}  // namespace
}  // namespace kx
