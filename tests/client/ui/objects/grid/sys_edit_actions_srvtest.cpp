// The system edit's row actions against the real KxSrv4: a property added
// from a link row lands under that link and is posted with it, values of a
// single-value property keep one, links added, unlinked and gone to, and
// the grid as a report rendered by xsltproc.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/ui/objects/objects_server.h"
#include "client/ui/records_mime_data.h"
#include "client/ui/reports/list_report.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/files/folders.h"
#include "common/text/str_utils.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"
#include "support/xmllint_xpath.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Adds to the objects server's data what the row actions need, and finds rows by their database
// numbers. Row pointers are looked up again after a post instead of being kept across it.
class SysEditActionsServer : public test::ObjectsServer {
protected:
    // Object 5 gets two values of property -1, rows 900 and 901, and stands at the "to" end of
    // link 1, which comes from object 20. For object 5 that link is therefore an incoming one.
    // Class 2 is given the property and the relation. Objects 5 and 20 are not inserted here, so
    // the base statements go first.
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = ObjectsServer::SeedStatements();
        for (const char* more :
             {"INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 2, -1)",
              "INSERT INTO CLASS_RELS (CSOL_ID, CLASS_ID, RELATION_ID) VALUES (1, 2, -1)",
              "INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) VALUES (900, 5, -1, 'jedna')",
              "INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) VALUES (901, 5, -1, 'dvě')",
              "INSERT INTO OBJECT_RELS (OREL_ID, OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, BIDIRECTIONAL) "
              "VALUES (1, 20, 5, -1, 1)"})
            s.push_back(more);
        return s;
    }
    // Each wait lets the step before it finish: the window, then the detail page, then the load
    // that focusing the object starts. The checks are EXPECT because gtest's ASSERT macros need a
    // function returning void, so a failure here is recorded but does not stop the test.
    std::unique_ptr<TfrmObjects4> OpenOnFifth() {
        auto window = OpenWindow();
        EXPECT_TRUE(Settled(*window));
        window->SetDetailIndex(1);
        EXPECT_TRUE(Settled(*window));
        window->vstTree->SetFocusedNode(window->FindNode({1, 5}));
        EXPECT_TRUE(WaitUntil([&] { return window->SysEditLoaded; }));
        EXPECT_TRUE(Settled(*window));
        // The tests use these two rows without checking for null, so both must be in the grid
        // before the window is handed over.
        EXPECT_TRUE(WaitUntil([&] { return ValueRow(*window, 900) && LinkRow(*window); }));
        return window;
    }
    // Compares the number part of the key and leaves out the database part. Null comes back when
    // the group or the value is missing. A deleted value is still found, since deleting hides its
    // row and leaves it in the group.
    PVirtualNode ValueRow(TfrmObjects4& w, int id) {
        PVirtualNode group = w.FindSysEditGroup(secProperties);
        for (PVirtualNode n = group ? w.vstSysEdit->GetFirstChild(group) : nullptr; n; n = w.vstSysEdit->GetNextSibling(n))
            if (const TSysEditRow* row = w.SysEditRow(n); row && row->Property && row->Property->Key.ID == id) return n;
        return nullptr;
    }
    // Gives the first row of the group, which is the seeded link while no other stands before it.
    PVirtualNode LinkRow(TfrmObjects4& w) {
        PVirtualNode group = w.FindSysEditGroup(secRelations);
        return group ? w.vstSysEdit->GetFirstChild(group) : nullptr;
    }
    // The actions are updated here directly, so an isEnabled() read right afterwards speaks of the
    // row just focused.
    void Focus(TfrmObjects4& w, PVirtualNode node) {
        w.vstSysEdit->SetFocusedNode(node);
        w.UpdateSysEditActions();
    }
};

TEST_P(SysEditActionsServer, APropertyAddedFromALinkRowLandsUnderThatLink) {
    auto window = OpenOnFifth();
    TfrmObjects4& w = *window;
    PVirtualNode link = LinkRow(w);
    Focus(w, link);
    EXPECT_EQ(w.SysEditContextMenu(), w.pumSysEditRelations);
    EXPECT_TRUE(w.acAddProperty->isVisible());
    sent.clear();
    // With a link row as parent the definition is asked for that relation; with null, further
    // down, it is asked for the object.
    w.RequestPropertyDef(link, {1, -1});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "getPropertyDefForRelation \"relkey=" + KeyToStr(w.SysEditRow(link)->Relation->RelationKey) +
                           "\",\"propkey=1,-1\",\"objrelkey=" + KeyToStr(w.SysEditRow(link)->Relation->Key) +
                           "\",SOL_ID=1");
    // The row appears when the server's answer arrives, not when the request is sent. On a timeout
    // the last message box tells why.
    ASSERT_TRUE(WaitUntil([&] { return link->ChildCount() == 1; })) << (boxes.empty() ? "" : boxes.back());
    PVirtualNode added = w.vstSysEdit->GetFirstChild(link);
    const TSysEditRow* row = w.SysEditRow(added);
    ASSERT_TRUE(row && row->Property);
    EXPECT_EQ(row->State, rsInserted);
    // The owner is the link's own key, not the object's, and this decides where the value is
    // stored. Its own key is still empty because the value has not been posted.
    EXPECT_EQ(row->Property->OwnerKey, w.SysEditRow(link)->Relation->Key);
    EXPECT_TRUE(row->Property->Key.IsEmpty());
    EXPECT_EQ(w.vstSysEdit->FocusedNode(), added);
    EXPECT_TRUE(w.acPost->isEnabled());
    w.vstSysEdit->SetText(added, 1, "od ledna");
    w.acPost->trigger();
    // Triggering the post raises SysEditPosting at once, so this wait cannot pass before the post
    // has begun. Settled then lets the window finish what follows.
    ASSERT_TRUE(WaitUntil([&] { return !w.SysEditPosting; }));
    ASSERT_TRUE(Settled(w));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // Read straight from the database: the value has to be stored under link 1, not merely shown
    // in the grid.
    EXPECT_EQ(IsqlValue("select data from obj_rel_props where orel_id=1 and state_flag=0"), "od ledna");

    // From the Properties group the value belongs to the object.
    ASSERT_TRUE(WaitUntil([&] { return ValueRow(w, 900) != nullptr; }));
    sent.clear();
    w.RequestPropertyDef(nullptr, {1, -1});
    EXPECT_EQ(sent[0], "getPropertyDefForObject \"key=1,5\",\"propkey=1,-1\",SOL_ID=1");
    PVirtualNode properties = w.FindSysEditGroup(secProperties);
    // The two seeded values, 900 and 901, and the one just asked for.
    ASSERT_TRUE(WaitUntil([&] { return properties->ChildCount() == 3; }));
    bool inserted = false;
    for (const auto& child : properties->Children)
        if (const TSysEditRow* r = w.SysEditRow(child.get()); r->State == rsInserted)
            inserted = r->Property->OwnerKey == TRPL_KEY{1, 5};
    EXPECT_TRUE(inserted);
    // A broken answer adds nothing and says so.
    w.ReadPropertyDefAnswer("\"key=1,5\"", "<DATASET><R>");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, boxes[0].find('\n')), "Interní chyba - vadný formát datového paketu AddProperty.");
    EXPECT_EQ(properties->ChildCount(), 3u);
}

TEST_P(SysEditActionsServer, ValuesAndLinksAreClearedDeletedUnlinkedAndGoneTo) {
    auto window = OpenOnFifth();
    TfrmObjects4& w = *window;
    // Two values of a single-value property: one may go, the other then stays.
    Focus(w, ValueRow(w, 900));
    EXPECT_EQ(w.SysEditContextMenu(), w.pumSysEditProperties);
    ASSERT_TRUE(w.acDeleteProperty->isEnabled());
    w.acDeleteProperty->trigger();
    // The row is hidden and kept; after the post further down the value has state_flag 1.
    EXPECT_FALSE(ValueRow(w, 900)->Visible);
    Focus(w, ValueRow(w, 901));
    // With 900 hidden, 901 is the last value left. It may be emptied but not deleted, and once it
    // is empty there is nothing more to clear.
    EXPECT_FALSE(w.acDeleteProperty->isEnabled());
    ASSERT_TRUE(w.acClearProperty->isEnabled());
    w.acClearProperty->trigger();
    EXPECT_EQ(w.SysEditRow(ValueRow(w, 901))->State, rsModified);
    EXPECT_FALSE(w.acClearProperty->isEnabled());

    // Going to the target of an incoming link finds its source.
    PVirtualNode link = LinkRow(w);
    Focus(w, link);
    ASSERT_TRUE(w.acGotoRelationTarget->isEnabled());
    ASSERT_TRUE(w.acDeleteRelation->isEnabled());
    ASSERT_TRUE(w.acUnlinkRelation->isEnabled());
    // The link is kept as a modified row and loses its "to" end, which held object 1,5. Without
    // that key there is nowhere to go and nothing left to unlink, so both actions turn off.
    w.acUnlinkRelation->trigger();
    EXPECT_TRUE(w.SysEditRow(link)->Relation->ToKey.IsEmpty());
    EXPECT_EQ(w.SysEditRow(link)->State, rsModified);
    EXPECT_FALSE(w.acUnlinkRelation->isEnabled());
    EXPECT_FALSE(w.acGotoRelationTarget->isEnabled());

    // A new link: no key, so it cannot be deleted.
    sent.clear();
    // The key passed has database 7, yet the request names the relation as 1,-1.
    w.RequestRelationDef({7, -1});
    EXPECT_EQ(sent[0], "getRelationDefForObject \"relkey=1,-1\",\"objkey=1,5\"");
    PVirtualNode relations = w.FindSysEditGroup(secRelations);
    ASSERT_TRUE(WaitUntil([&] { return relations->ChildCount() == 2; }));
    // The answer moves the focus to the new row, which is how it is found here. Since the focus
    // did not move through Focus(), the actions have to be updated by hand below.
    PVirtualNode fresh = w.vstSysEdit->FocusedNode();
    ASSERT_NE(fresh, link);
    EXPECT_EQ(w.SysEditRow(fresh)->State, rsInserted);
    EXPECT_EQ(w.SysEditRow(fresh)->Relation->FromKey, (TRPL_KEY{1, 5}));
    w.UpdateSysEditActions();
    EXPECT_FALSE(w.acDeleteRelation->isEnabled());

    // Posted: the value gone, the other cleared, the link without its end.
    Focus(w, fresh);
    // An inserted row that is hidden before the post leaves no trace in the database, so the count
    // at the end is still 1.
    w.vstSysEdit->SetVisible(fresh, false);  // the new link is dropped again
    w.acPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !w.SysEditPosting; }));
    ASSERT_TRUE(Settled(w));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // The deleted value keeps its record and is marked by state_flag. In the next two queries
    // coalesce turns a null into text that can be compared, "NULL" for the data and -99 for the
    // missing end.
    EXPECT_EQ(IsqlValue("select state_flag from object_props where oprop_id=900"), "1");
    EXPECT_EQ(IsqlValue("select coalesce(data, 'NULL') from object_props where oprop_id=901"), "NULL");
    EXPECT_EQ(IsqlValue("select coalesce(object_id_to, -99) from object_rels where orel_id=1"), "-99");
    EXPECT_EQ(IsqlValue("select count(*) from object_rels"), "1");
}

TEST_P(SysEditActionsServer, GoingToAnIncomingLinksTargetLocatesItsSource) {
    auto window = OpenOnFifth();
    TfrmObjects4& w = *window;
    Focus(w, LinkRow(w));
    w.acGotoRelationTarget->trigger();
    // The window stands on object 5, the "to" end, so the other end is object 20. The tree gets
    // there asynchronously and may have no focused node meanwhile, hence the null check.
    ASSERT_TRUE(WaitUntil([&] {
        const TObjectData* focused = w.NodeData(w.vstTree->FocusedNode());
        return focused && focused->Key == TRPL_KEY{1, 20};
    }));
}

TEST_P(SysEditActionsServer, TheGridIsWrittenAsAReport) {
    auto window = OpenOnFifth();
    TfrmObjects4& w = *window;
    // The stylesheet is copied from the source tree into the folder the client takes its templates
    // from, before the report is written.
    const std::filesystem::path templates = ClientFolders().InstallTemplatesFolder;
    std::filesystem::create_directories(templates);
    std::filesystem::copy_file(std::filesystem::path(KX_SOURCE_DIR) / "data/Templates/TreeGrid.xsl",
                               templates / "TreeGrid.xsl", std::filesystem::copy_options::overwrite_existing);
    std::string shown;
    // Takes the file name in place of showing the report; an empty name afterwards means that none
    // was written.
    w.OnShowReport = [&](const std::string& file) { shown = file; };
    w.UpdateSysEditActions();
    ASSERT_TRUE(w.acSysEditToReport->isEnabled());
    w.acSysEditToReport->trigger();
    ASSERT_FALSE(shown.empty()) << (boxes.empty() ? "" : boxes.back());
    const std::string title = w.NodeData(w.FindNode({1, 5}))->Name;
    EXPECT_EQ(std::filesystem::path(shown).filename().string(),
              ListReportFileName(title, ConnectionDisplayName(&rec, "localhost")));
    // The display name's backslash is no part of a file name.
    EXPECT_EQ(std::filesystem::path(shown).filename().string().find('\\'), std::string::npos);
    // The images lie beside the report, in a folder named after the file without its extension,
    // made into a valid identifier.
    const std::filesystem::path images =
        std::filesystem::path(shown).parent_path() / MakeValidIdent(std::filesystem::path(shown).stem().string());
    EXPECT_TRUE(std::filesystem::is_directory(images)) << images;
    EXPECT_EQ(test::XmllintXPath(shown, "string(/TREE_GRID/@title)"), title);
    // XPath counts from 1, so C[2] is the grid's column 1, the one the first test types a value
    // into. "jedna" is the seeded data of value 900.
    EXPECT_EQ(test::XmllintXPath(shown, "string(/TREE_GRID/DATA/NODE[5]/NODE[2]/C[2])"), "jedna");
    // No stylesheet is named on the command line, so xsltproc takes it from the report's own
    // xml-stylesheet instruction. This also proves that the reference can be followed from where
    // the report lies, and --nonet keeps it from fetching anything over the network.
    const test::ProcessResult html = test::RunProcess({"xsltproc", "--nonet", shown});
    EXPECT_EQ(html.exitCode, 0) << html.output;
    EXPECT_NE(html.output.find("<h1>" + title + "</h1>"), std::string::npos) << html.output.substr(0, 2000);
}

// A drop on a row; whether the row took it.
bool DropOn(TfrmObjects4& w, PVirtualNode node, TRecordsMimeData& data) {
    // Asks first, as a drag over the row would, so SysEditDrop is not called for a row that
    // refused the data. True means the drop was accepted, not that it changed something.
    if (!w.SysEditDropAccepted(data, node)) return false;
    w.SysEditDrop(data, node);
    return true;
}

TEST_P(SysEditActionsServer, RecordsDroppedOnTheirRowsTakeEffect) {
    auto window = OpenOnFifth();
    TfrmObjects4& w = *window;
    std::vector<std::string> asked;
    // Stands in for the message box: it keeps the question and answers No.
    w.MessageBox = [&](uint8_t, const std::string& text, const std::string&) {
        asked.push_back(text);
        return IDNO;
    };
    PVirtualNode link = LinkRow(w), classRow = w.LocateSysEditItem({false, secObject, 0, {}, {}}),
                 iconRow = w.LocateSysEditItem({false, secObject, 1, {}, {}});
    // Makes new data for each drop, holding one property, so changing one set does not touch
    // another.
    const auto property = [] {
        auto d = std::make_unique<TRecordsMimeData>(102);
        d->Properties.push_back({});
        d->Properties.back().Key = {1, -1};
        return d;
    };
    // A property: on the link it joins the link, on the class row it is refused.
    sent.clear();
    EXPECT_FALSE(DropOn(w, classRow, *property()));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(DropOn(w, link, *property()));
    ASSERT_EQ(sent.size(), 1u);
    // rfind with position 0 tests whether the text starts with this; the keys that follow are
    // checked in the first test.
    EXPECT_EQ(sent[0].rfind("getPropertyDefForRelation ", 0), 0u) << sent[0];
    ASSERT_TRUE(WaitUntil([&] { return link->ChildCount() == 1; }));
    // Two records at once are not taken.
    auto two = property();
    two->Properties.push_back(two->Properties.front());
    sent.clear();
    EXPECT_FALSE(DropOn(w, w.FindSysEditGroup(secProperties), *two));
    EXPECT_TRUE(sent.empty());
    // An icon on the icon row.
    TRecordsMimeData icon(104);
    icon.Icons.push_back({{1, 4321}, 2});
    EXPECT_FALSE(DropOn(w, link, icon));
    // Unlike a property, an icon needs no definition from the server: the key is in the object and
    // the row is marked modified as soon as the drop returns.
    EXPECT_TRUE(DropOn(w, iconRow, icon));
    EXPECT_EQ(w.SysEditRow(iconRow)->Object->IconKey, (TRPL_KEY{1, 4321}));
    EXPECT_EQ(w.SysEditRow(iconRow)->State, rsModified);
    // A class on the class row asks before anything changes.
    TRecordsMimeData cls(105);
    cls.Classes.push_back({});
    cls.Classes.back().Key = {1, 1};
    // The drop itself is accepted and the question asked; because the answer is No, the timer for
    // changing the class must not be running.
    EXPECT_TRUE(DropOn(w, classRow, cls));
    EXPECT_FALSE(asked.empty());
    EXPECT_FALSE(w.TimerChangeClass.isActive());
    // An object on the incoming link: that link goes, a new one comes from the object.
    TRecordsMimeData object(106);
    object.Objects.push_back(*w.NodeData(w.FindNode({1, 11})));
    EXPECT_FALSE(DropOn(w, iconRow, object));
    // The seeded link is hidden and its replacement stands right after it. The direction is kept:
    // object 11 takes the "from" end, where object 20 was.
    EXPECT_TRUE(DropOn(w, link, object));
    EXPECT_FALSE(link->Visible);
    PVirtualNode fresh = w.vstSysEdit->GetNextSibling(link);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(w.SysEditRow(fresh)->Relation->FromKey, (TRPL_KEY{1, 11}));
    EXPECT_EQ(w.SysEditRow(fresh)->State, rsInserted);
    // Nothing is taken while the grid is read-only for posting.
    w.acPost->trigger();
    EXPECT_TRUE(w.SysEditPosting);
    // The same icon was taken by the same row a moment ago, so the refusal comes from the post
    // being under way.
    EXPECT_FALSE(DropOn(w, iconRow, icon));
    // Lets the post end before the test does, so the window is not destroyed while an answer is
    // awaited.
    ASSERT_TRUE(WaitUntil([&] { return !w.SysEditPosting; }));
    ASSERT_TRUE(Settled(w));
}

// A parameterised suite runs nothing until it is instantiated; here each test runs once, with the
// V4 schema.
INSTANTIATE_TEST_SUITE_P(Generations, SysEditActionsServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
