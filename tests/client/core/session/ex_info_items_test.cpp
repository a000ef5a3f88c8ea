// The extended information's own items: one per shortcut and one per event of
// each loaded plug-in, hidden unless the saved button order names them, kept
// in step with the shortcut list.
#include <gtest/gtest.h>

#include "client/core/session/ex_info_list.h"
#include "client/core/caches/shortcut_list.h"
#include "client/core/plugins/plugin_test_folder.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// The order text goes into SETTING as it is, one "name=number" entry per line, so a test varies
// just the solution and the saved order. The document itself brings a single action, Invoice, and
// no shortcut or plug-in items.
std::string Document(int solId, const std::string& order) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><EXTENDED_INFO sol_id=\"" + std::to_string(solId) +
           "\"><ACTIONS><FORM location=\"Invoice\" name=\"Faktura\" template_id=\"5\" sol_id=\"1\"/></ACTIONS>"
           "<BTN_ACT_ORDER><SETTING>" + order + "</SETTING></BTN_ACT_ORDER></EXTENDED_INFO>";
}

class ExtendedInfoItems : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        // Group 0 is Sklad with Příjem and Výdej, group 1 is Pošta with Došlá. The tests reach
        // them by index, so the order of creation matters.
        for (const char* caption : {"Sklad", "Pošta"}) shortcuts.AddGroup(false)->SetCaption(caption);
        shortcuts.GetGroup(0)->AddShortCut(false)->SetCaption("Příjem");
        TKX_ShortCut* out = shortcuts.GetGroup(0)->AddShortCut(false);
        out->SetCaption("Výdej");
        out->SetHint("Výdej ze skladu");
        shortcuts.GetGroup(1)->AddShortCut(false)->SetCaption("Došlá");
        // The plug-in is put into the folder before the cache is told to load from it.
        folder.Add("Orders", "Orders.so");
        cache.UserFolder = folder.User();
        cache.ClientVersion = "4.0.3.0";
        cache.LoadFolder(folder.Root(), true);
        std::string text;
        cache.LoadAll(text);
        list.ShortCuts = &shortcuts;
        list.PlugIns = &cache;
        list.Notifier.AddListener(this, "test", [this](void*) { ++changes; }, "AfterChange");
    }
    // The pointers refer to the list's own items, so the tests call this again after a
    // synchronisation instead of keeping an older result.
    std::vector<const TKX_ExInfo*> OfKind(int kind) const {
        std::vector<const TKX_ExInfo*> items;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetItem(i).Kind == kind) items.push_back(&list.GetItem(i));
        return items;
    }

    // The list is given the addresses of the shortcuts and the cache. Members are destroyed in
    // reverse order of declaration, so both must stay declared before the list to outlive it.
    TKX_ShortCutList shortcuts;
    test::PlugInFolder folder;
    TPlugInCache cache;
    TKX_ExInfoList list;
    int changes = 0;
};

TEST_F(ExtendedInfoItems, ShortcutsAndPlugInEventsJoinHiddenUnlessOrdered) {
    // The prefix selects the kind and the number becomes the item's Order. Of the three shortcuts
    // just Výdej is named, so it is visible with order 2 while Příjem and Došlá are present but
    // hidden.
    ASSERT_TRUE(list.LoadFromStream(Document(1, "ACT.Invoice=3\nSML.Sklad.Výdej=2\nPLG.Orders.OnPrint=4")));
    const auto sml = OfKind(eikSML);
    ASSERT_EQ(sml.size(), 3u);
    EXPECT_EQ(sml[0]->GetDisplayName(), "Sklad.Příjem");
    EXPECT_EQ(sml[0]->Location, "Příjem");
    // Příjem has no hint, so its description is a standard sentence built from group and caption.
    // Výdej has one, so its description is the caption, a line break and the hint.
    EXPECT_EQ(sml[0]->Description, "Zástupce Sklad\\Příjem nemá nastaven popis.");
    EXPECT_FALSE(sml[0]->Visible);
    EXPECT_EQ(sml[1]->Description, "Výdej\r\nVýdej ze skladu");
    EXPECT_TRUE(sml[1]->Visible);
    EXPECT_EQ(sml[1]->Order, 2);
    EXPECT_FALSE(sml[2]->Visible);
    EXPECT_EQ(list.FindByShortCut(shortcuts.GetGroup(1)->GetItem(0)), sml[2]);

    const auto plg = OfKind(eikPLG);
    ASSERT_EQ(plg.size(), 3u);
    EXPECT_EQ(plg[0]->GetDisplayName(), "Orders.OnPrint");
    EXPECT_EQ(plg[0]->Name, "Tisk 0");
    EXPECT_EQ(plg[0]->Description, "Nápověda OnPrint");
    EXPECT_EQ(plg[0]->ImageIndex, 0);
    EXPECT_TRUE(plg[0]->Visible);
    EXPECT_EQ(plg[0]->Order, 4);
    EXPECT_FALSE(plg[1]->Visible);
    std::string error;
    // The result 0 alone does not show that the event arrived, so the plug-in's own log is
    // searched for it as well.
    EXPECT_EQ(list.RunPlugInEvent(*plg[0], error), 0);
    EXPECT_NE(test::PlugInLog(*cache.GetItem(0)).find("OnPrint|event"), std::string::npos);

    const auto act = OfKind(eikACT);
    ASSERT_EQ(act.size(), 1u);
    EXPECT_TRUE(act[0]->Visible);
    EXPECT_EQ(act[0]->Order, 3);
}

TEST_F(ExtendedInfoItems, NoSolutionGivesNoOwnItems) {
    // With sol_id 0 the load returns false, yet the document's action is still taken over. Its
    // order number 0 hides it, where 3 made the same action visible in the test above.
    EXPECT_FALSE(list.LoadFromStream(Document(0, "ACT.Invoice=0")));
    EXPECT_EQ(list.GetKindCount(eikSML), 0);
    EXPECT_EQ(list.GetKindCount(eikPLG), 0);
    ASSERT_EQ(list.GetKindCount(eikACT), 1);
    EXPECT_FALSE(OfKind(eikACT)[0]->Visible);  // the order still applies
}

TEST_F(ExtendedInfoItems, SyncShortcutsFollowsTheList) {
    ASSERT_TRUE(list.LoadFromStream(Document(1, "")));
    TKX_ShortCutGroup* stock = shortcuts.GetGroup(0);
    stock->Delete(0);
    // Loading may have raised notifications of its own, so the counter starts again just before
    // the call that is measured.
    changes = 0;
    list.SyncShortcuts(stock);
    EXPECT_EQ(changes, 1);
    // Příjem was deleted from Sklad, which leaves Výdej and Došlá.
    ASSERT_EQ(list.GetKindCount(eikSML), 2);
    EXPECT_EQ(OfKind(eikSML)[0]->GetDisplayName(), "Sklad.Výdej");

    // A new shortcut and a deleted group, synchronised through the list.
    shortcuts.GetGroup(1)->AddShortCut(false)->SetCaption("Odeslaná");
    // The new shortcut is added first, while Pošta is still group 1.
    shortcuts.DeleteGroup(0);
    changes = 0;
    list.SyncShortcuts(&shortcuts);
    // Two edits, one in a group and one of a whole group, are picked up by one call and reported
    // once.
    EXPECT_EQ(changes, 1);
    std::vector<std::string> names;
    for (const TKX_ExInfo* item : OfKind(eikSML)) names.push_back(item->GetDisplayName());
    EXPECT_EQ(names, (std::vector<std::string>{"Pošta.Došlá", "Pošta.Odeslaná"}));
    EXPECT_FALSE(OfKind(eikSML)[1]->Visible);
}

}  // namespace
}  // namespace kx
