// The object picker on a 3.x database against the real KxSrv4: the tree
// under the database's node with class and object names, levels by themes
// while a theme is unchosen, the filtered tree's own statement, and the
// labels of favourites and saved search results.
#include <gtest/gtest.h>

#include "client/core/caches/user_record_lists.h"
#include "client/core/records/record_keys.h"
#include "client/ui/objects/objects_server.h"
#include "client/ui/pickers/object_popup.h"
#include "client/core/options/places.h"
#include "client/ui/pickers/picker_places.h"
#include "common/files/ini_file.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// The objects' class Employee, a child class of Person, as the server names its path.
const std::string kClassPath = "Person Employee ";

// Opens pickers on the server connection rec and compares the commands collected in sent. The
// places filler is installed for the length of a test, because PreparePlaces has to find its
// places there.
class ObjectPicker3Server : public test::ObjectsServer {
protected:
    void SetUp() override {
        ObjectsServer::SetUp();
        // A fatal failure in the base SetUp leaves just that function, so it is checked here
        // before going on.
        if (HasFatalFailure()) return;
        SetFillPlacesHook(FillPickerPlaces);
    }
    void TearDown() override {
        // The hook is cleared before the base goes down, so it does not carry over into the next
        // test. TearDown also runs after a failed SetUp, where clearing it does no harm.
        SetFillPlacesHook({});
        ObjectsServer::TearDown();
    }
    TRPL_KEY KeyOf(const std::string& name) {
        // The key is read by name because the server's ids are not fixed in the test. The state is
        // not looked at, so a deleted object's key is found too. Text without a number makes stoll
        // throw.
        return {std::stoll(IsqlValue("select rpl_guid_db from objects where name='" + name + "'")),
                std::stoll(IsqlValue("select rpl_guid_id from objects where name='" + name + "'"))};
    }
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        // A prefix match: getObjectChildren also collects getObjectChildrenByThemes, which the
        // themes test relies on.
        for (const std::string& line : sent)
            if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
        return out;
    }
    // A picker on the data place, its tree asked for.
    std::unique_ptr<TfrmObjectPopup2> OpenPicker(const std::string& condition = {}) {
        auto picker = std::make_unique<TfrmObjectPopup2>();
        picker->SetConnection(&rec);
        // The place and the condition must be set before PreparePlaces, which chooses the page
        // from them. LoadPage just starts the loading, so callers wait with Settled before reading
        // the tree.
        picker->DefaultPlace = "#data";
        picker->DataCondition = condition;
        picker->PreparePlaces(nullptr);
        picker->LoadPage(false);
        return picker;
    }
    bool Settled(TfrmObjectPopup2& p) {
        // The queue, the running request, both tree loads and the connection are tested together,
        // since one of them can be idle while another still has work. The result is false when the
        // wait runs out.
        return WaitUntil([&] {
            return p.TreeIndex.empty() && !p.TreeIndexCurrent && !p.LoadingNode && !p.LoadingTree &&
                   p.FilteredTree.State == rsIdle && !ConnectionBusy(rec.Socket.get());
        });
    }
    static std::vector<std::string> Texts(TVirtualStringTree* tree, PVirtualNode parent) {
        std::vector<std::string> texts;
        // Direct children only, in the order shown.
        for (PVirtualNode n = tree->GetFirstChild(parent); n; n = tree->GetNextSibling(n))
            texts.push_back(tree->Text(n, 0));
        return texts;
    }
    PVirtualNode Find(TfrmObjectPopup2& p, const TRPL_KEY& key) {
        // Walks the whole tree, not one level. Nodes may have no data, so that is tested before
        // the key.
        for (PVirtualNode n = p.vstTree->GetFirst(); n; n = p.vstTree->GetNext(n))
            if (p.TreeData(n) && SameKey(p.TreeData(n)->Key, key)) return n;
        return nullptr;
    }
};

TEST_P(ObjectPicker3Server, ObjectPickerListsTheRootObjectsUnderTheDatabaseWithTheirClassNames) {
    // Drops the commands sent during SetUp, so that the comparison below covers this picker alone.
    sent.clear();
    auto picker = OpenPicker();
    ASSERT_TRUE(Settled(*picker));
    // The root level goes without parameters: the 3.x server would read them as a key.
    EXPECT_EQ(Lines("getObjectChildren"), std::vector<std::string>{"getObjectChildren "});
    // The database's node stays on top on this generation; the roots in level order below it.
    PVirtualNode database = picker->vstTree->GetFirst();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(picker->vstTree->GetNextSibling(database), nullptr);
    EXPECT_EQ(picker->vstTree->Text(database, 0), ConnectionDisplayName(&rec));
    // The expected order comes from the database itself. The name filter keeps other root objects
    // out, and the loop below applies the same filter to the tree.
    std::vector<std::string> expected;
    for (const std::string& name : IsqlValues("select name from objects where parent_objects_id is null and "
                                              "state_flag=0 and name in ('Alfa','Beta','Gama') order by level_index"))
        expected.push_back(kClassPath + name);
    std::vector<std::string> roots;
    // The space before the name makes sure a whole last word matches, as in "Person Employee
    // Alfa".
    for (const std::string& text : Texts(picker->vstTree, database))
        if (text.ends_with(" Alfa") || text.ends_with(" Beta") || text.ends_with(" Gama")) roots.push_back(text);
    EXPECT_EQ(roots, expected);
    // KeyOf has read this key from the table, so the row exists and its absence here means that
    // the tree leaves it out.
    EXPECT_EQ(Find(*picker, KeyOf("Smazaný")), nullptr);
}

TEST_P(ObjectPicker3Server, ObjectPickerAsksForLevelsByThemesWhileAThemeIsUnchosen) {
    auto picker = OpenPicker();
    ASSERT_TRUE(Settled(*picker));
    session->LoadThemes();
    // The themes arrive asynchronously, and the next line takes the first one, so there must be at
    // least one.
    ASSERT_TRUE(WaitUntil([&] { return session->Themes.ThemeCount() > 0; }));
    session->Themes.FindTheme(session->Themes.Themes()[0].Key)->Selected = false;
    const TRPL_KEY alfa = KeyOf("Alfa");
    PVirtualNode node = Find(*picker, alfa);
    ASSERT_NE(node, nullptr);
    // Cleared after the tree has settled, so that what follows comes from expanding Alfa and
    // nothing else.
    sent.clear();
    streams.clear();
    picker->vstTree->SetExpanded(node, true);
    ASSERT_TRUE(Settled(*picker));
    // A single line also proves that the plain getObjectChildren was not sent as well. The chosen
    // themes travel in the one XML stream checked below.
    EXPECT_EQ(Lines("getObjectChildren"),
              std::vector<std::string>{"getObjectChildrenByThemes \"key=" + KeyToStr(alfa) +
                                       "\",SOL_ID=" + std::to_string(picker->GetSolId())});
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_TRUE(WellFormed(streams[0])) << streams[0];
    EXPECT_NE(streams[0].find("<RPL_GUID_DB"), std::string::npos) << streams[0];
}

TEST_P(ObjectPicker3Server, ObjectPickerDataConditionFindsTheObjectUnderItsAncestors) {
    const TRPL_KEY thirty = KeyOf("Třicet");
    const std::string condition = "obj.RPL_GUID_ID=" + std::to_string(thirty.ID);
    sent.clear();
    auto picker = OpenPicker(condition);
    // The condition alone switches the data place from the ordinary tree to the filtered one.
    ASSERT_EQ(picker->Page(), oppSelTree);
    ASSERT_TRUE(Settled(*picker));
    const std::vector<std::string> selects = Lines("sqlSelect");
    ASSERT_FALSE(selects.empty());
    // Just the first statement is compared; Lines may return further ones.
    EXPECT_EQ(selects.front(), "sqlSelect select first 100 skip 0 * from OBJECTS obj where " + condition +
                                   " order by obj.parent_objects_db, obj.parent_objects_id");
    // Alfa > Pátý > Třicet, only Třicet can be confirmed.
    TVirtualStringTree* tree = picker->vstSelTree;
    PVirtualNode top = tree->GetFirst();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(tree->GetNextSibling(top), nullptr);
    ASSERT_NE(picker->SelData(top), nullptr);
    EXPECT_EQ(picker->SelData(top)->Name, "Alfa");
    // Ancestors are there to show the path. Matches is false for them, and that is what keeps OK
    // disabled while one has the focus.
    EXPECT_FALSE(picker->SelData(top)->Matches);
    PVirtualNode fifth = tree->GetFirstChild(top);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(picker->SelData(fifth)->Name, "Pátý");
    EXPECT_FALSE(picker->SelData(fifth)->Matches);
    PVirtualNode leaf = tree->GetFirstChild(fifth);
    ASSERT_NE(leaf, nullptr);
    EXPECT_TRUE(picker->SelData(leaf)->Matches);
    // Opened without a key: the first node has the focus, and it cannot be confirmed.
    EXPECT_EQ(tree->FocusedNode(), top);
    EXPECT_FALSE(picker->sbOK->isEnabled());
    tree->SetFocusedNode(leaf);
    // Brings the button up to date with the new focus before it is read.
    picker->UpdateOk();
    EXPECT_TRUE(picker->sbOK->isEnabled());
}

TEST_P(ObjectPicker3Server, ObjectPickerLabelsFavouritesAndSavedResultsWithTheClassName) {
    // The favourites are shared by the whole process, so they are emptied before the test and
    // again after it.
    FavouriteRecords().clear();
    auto picker = OpenPicker();
    ASSERT_TRUE(Settled(*picker));
    PVirtualNode beta = Find(*picker, KeyOf("Beta"));
    ASSERT_NE(beta, nullptr);
    picker->vstTree->SetFocusedNode(beta);
    picker->AddToFavourites();
    ASSERT_EQ(FavouriteRecords().size(), 1u);
    EXPECT_EQ(FavouriteRecords()[0].Caption, kClassPath + "Beta");
    // The search place has to be selected first: FilterSecondList shows the rows of the current
    // place, and SaveSecondListResults writes the shown rows.
    picker->SelectPlaceKind(pkSearch);
    TObjectData row = *picker->TreeData(beta);
    picker->AddSecondRow(pkSearch, row);
    picker->FilterSecondList();
    picker->SaveSecondListResults();
    // Sections are numbered from 0, so the single saved row is in section "0".
    const TIniDocument ini = TIniDocument::Load(picker->SearchResultFileName());
    EXPECT_EQ(ini.ReadString("0", "Name", ""), kClassPath + "Beta");
    FavouriteRecords().clear();
}

// The key columns and command forms expected above belong to this generation, so the suite runs on
// it alone.
INSTANTIATE_TEST_SUITE_P(Generations, ObjectPicker3Server, ::testing::Values(SchemaGeneration::V3),
                         test::GenerationName);

}  // namespace
}  // namespace kx
