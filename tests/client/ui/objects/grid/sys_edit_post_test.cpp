// The update document of the system edit read back by xmllint: which rows
// of values and links land in which part, in which order, with which
// columns, and what stays out.
#include <gtest/gtest.h>

#include <QByteArray>

#include <functional>

#include "client/ui/objects/grid/sys_edit_post_document.h"
#include "support/temp_dir.h"
#include "support/xmllint_xpath.h"

namespace kx {
namespace {

// The records behind one edit scenario: the object 1,5 on solution 1 with
// two values of property 31 and two links (40 out to 1,6, 41 in from 1,7).
struct Scene {
    TObjectData object;
    // linkValue belongs to the outgoing link and not to the object, so Input places it under that
    // link instead of in Values.
    TObjPropData first, second, linkValue;
    TObjRelData outgoing, incoming;
    Scene() {
        object.Key = {1, 5};
        object.OName = "Eva";
        object.Name = "Eva (Person)";
        // Set although no icon has changed: the column is written only when its code is listed in
        // ModifiedCodes.
        object.IconKey = {1, 9};
        first.Key = {1, 100};
        first.PropertyKey = {1, 31};
        first.Data = "jedna";
        second = Copy(first);
        second.Key = {1, 101};
        second.Data = "dvě";
        linkValue.Key = {1, 200};
        linkValue.PropertyKey = {2, 32};
        linkValue.Data = "od";
        outgoing.Key = {1, 40};
        outgoing.FromKey = {1, 5};
        outgoing.ToKey = {1, 6};
        outgoing.RelationKey = {3, 50};
        outgoing.Bidirectional = 1;
        incoming.Key = {1, 41};
        incoming.FromKey = {1, 7};
        incoming.ToKey = {1, 5};
        incoming.RelationKey = {3, 50};
    }
    // The records are move-only, so a plain assignment from first would not compile. Key,
    // definition and text are carried over, and the other fields keep their defaults.
    static TObjPropData Copy(const TObjPropData& p) {
        TObjPropData c;
        c.Key = p.Key;
        c.PropertyKey = p.PropertyKey;
        c.Data = p.Data;
        return c;
    }
    // The input holds pointers into this Scene, so the Scene must outlive it, and a record changed
    // after this call still shows in the document. Entries start with state 0 and not hidden; in
    // the cases below 1 marks a changed record, 2 an inserted one, and Hidden a deleted one.
    TSysEditPostInput Input() const {
        TSysEditPostInput in;
        in.Object = &object;
        in.SolId = 1;
        in.Values = {{&first, 0, false}, {&second, 0, false}};
        in.Links = {{&outgoing, 0, false, {{&linkValue, 0, false}}}, {&incoming, 0, false, {}}};
        return in;
    }
};

struct PostCase {
    const char* what;
    // Receives both objects because an edit often has two halves: the new content goes into the
    // scene's record, and the state that gets it written goes into the input.
    std::function<void(Scene&, TSysEditPostInput&)> edit;
    std::vector<std::pair<std::string, std::string>> xpaths;  // xpath, what xmllint finds
};

TEST(SysEditPost, EditScenariosLandInTheirParts) {
    const std::vector<PostCase> cases = {
        {"a changed value only: the object row holds just its key and one updated part",
         [](Scene& s, TSysEditPostInput& in) {
             s.first.Data = "nová";
             // A list id of 0 is written as a null, as is the empty DataTo. The object row counts
             // three children: SOL_ID, OBJECT_ID and the updated part.
             s.first.RegListId = 0;
             in.Values[0].State = 1;
         },
         {{"count(/DATASET/R/*)", "3"},
          {"name(/DATASET/R/*[1])", "SOL_ID"},
          {"string(/DATASET/R/OBJECT_ID)", "5"},
          {"count(/DATASET/R/PROPS_UPDATED/R)", "1"},
          {"string(/DATASET/R/PROPS_UPDATED/R/OPROP_ID)", "100"},
          {"string(/DATASET/R/PROPS_UPDATED/R/DATA)", "nová"},
          {"string(/DATASET/R/PROPS_UPDATED/R/DATA_TO/@isNull)", "1"},
          {"string(/DATASET/R/PROPS_UPDATED/R/REG_LIST_ID/@isNull)", "1"},
          {"count(/DATASET/R/PROPS_UPDATED/R/DATA_BINARY)", "0"}}},
        {"inserted then deleted: not written",
         [](Scene&, TSysEditPostInput& in) { in.Values.push_back({in.Values[0].Value, 2, true}); },
         {{"count(/DATASET/R/*)", "2"}}},
        {"one value changed and one deleted: updated, then deleted",
         [](Scene&, TSysEditPostInput& in) {
             // Value 100 is marked changed and 101 hidden. The deleted row carries just two
             // columns, OPROP_ID among them, and none of the value's data.
             in.Values[0].State = 1;
             in.Values[1].Hidden = true;
         },
         {{"name(/DATASET/R/*[3])", "PROPS_UPDATED"},
          {"name(/DATASET/R/*[4])", "PROPS_DELETED"},
          {"string(/DATASET/R/PROPS_DELETED/R/OPROP_ID)", "101"},
          {"count(/DATASET/R/PROPS_DELETED/R/*)", "2"}}},
        {"an inserted value: owner, dummy and definition",
         [](Scene&, TSysEditPostInput& in) { in.Values.push_back({in.Values[0].Value, 2, false}); },
         {{"string(/DATASET/R/PROPS_INSERTED/R/OBJECT_ID)", "5"},
          {"string(/DATASET/R/PROPS_INSERTED/R/dummy)", "0"},
          {"string(/DATASET/R/PROPS_INSERTED/R/PROPERTY_ID)", "31"}}},
        {"an incoming link re-targeted: the old one deleted, a new one inserted with its values",
         [](Scene& s, TSysEditPostInput& in) {
             // The input keeps bare pointers and the document is built after this lambda has
             // returned, so plain locals would dangle. Static storage keeps both records alive.
             static TObjRelData fresh;
             static TObjPropData copy;
             fresh.FromKey = {1, 8};
             fresh.ToKey = s.object.Key;
             fresh.RelationKey = {3, 50};
             copy.PropertyKey = {2, 32};
             copy.Data = "kopie";
             in.Links[1].Hidden = true;
             // The copied value is attached to the new link, so it is written inside that link's
             // row and not among the object's own inserted values.
             in.Links.push_back({&fresh, 2, false, {{&copy, 2, false}}});
         },
         {{"name(/DATASET/R/*[3])", "RELS_DELETED"},
          {"name(/DATASET/R/*[4])", "RELS_INSERTED"},
          {"string(/DATASET/R/RELS_DELETED/R/OREL_ID)", "41"},
          {"string(/DATASET/R/RELS_INSERTED/R/OBJECT_ID_FROM)", "8"},
          {"string(/DATASET/R/RELS_INSERTED/R/OBJECT_ID_TO)", "5"},
          {"string(/DATASET/R/RELS_INSERTED/R/dummy2)", "3"},
          {"string(/DATASET/R/RELS_INSERTED/R/RELATION_ID)", "50"},
          {"string(/DATASET/R/RELS_INSERTED/R/PROPS_INSERTED/R/PROPERTY_ID)", "32"},
          {"string(/DATASET/R/RELS_INSERTED/R/PROPS_INSERTED/R/DATA)", "kopie"}}},
        {"an unlinked link: updated with its other end null",
         [](Scene& s, TSysEditPostInput& in) {
             // An empty key turns both OBJECT_ID_TO and dummy2 into nulls, while the from end is
             // still written as 5. The link's value is untouched, so no inner part appears.
             s.outgoing.ToKey = {};
             in.Links[0].State = 1;
         },
         {{"string(/DATASET/R/RELS_UPDATED/R/OREL_ID)", "40"},
          {"string(/DATASET/R/RELS_UPDATED/R/OBJECT_ID_TO/@isNull)", "1"},
          {"string(/DATASET/R/RELS_UPDATED/R/dummy2/@isNull)", "1"},
          {"string(/DATASET/R/RELS_UPDATED/R/OBJECT_ID_FROM)", "5"},
          {"count(/DATASET/R/RELS_UPDATED/R/PROPS_UPDATED)", "0"}}},
        {"a link whose only change is a deleted value: no link columns, one inner deleted part",
         [](Scene&, TSysEditPostInput& in) { in.Links[0].Values[0].Hidden = true; },
         {{"count(/DATASET/R/RELS_UPDATED/R/*)", "3"},
          {"string(/DATASET/R/RELS_UPDATED/R/PROPS_DELETED/R/ORPROP_ID)", "200"},
          {"count(/DATASET/R/RELS_UPDATED/R/BIDIRECTIONAL)", "0"}}},
        {"renamed, new icon: the own name and the icon id before the key",
         [](Scene& s, TSysEditPostInput& in) {
             // NAME takes OName; the longer Name, "Eva (Person)", is not what gets sent. Listing
             // the codes as 2, 1 gives NAME first and ICON_ID second.
             s.object.OName = "Eva Nová";
             in.ModifiedCodes = {2, 1};
         },
         {{"name(/DATASET/R/*[1])", "NAME"},
          {"string(/DATASET/R/NAME)", "Eva Nová"},
          {"name(/DATASET/R/*[2])", "ICON_ID"},
          {"string(/DATASET/R/ICON_ID)", "9"}}},
        {"a list value's binary data goes unencoded",
         [](Scene& s, TSysEditPostInput& in) {
             s.first.SpecialKind = 3;
             // The angle brackets and the line break would upset plain XML text, so reading the
             // same string back shows that they survive without base64. DATA_BINARY was left out
             // for the ordinary value in the first case.
             s.first.DataBinary = "<b>syrové</b>\ndata";
             s.first.RegListId = 4;
             in.Values[0].State = 1;
         },
         {{"string(/DATASET/R/PROPS_UPDATED/R/DATA_BINARY)", "<b>syrové</b>\ndata"},
          {"string(/DATASET/R/PROPS_UPDATED/R/DATA_BINARY/@type)", "binary"},
          {"string(/DATASET/R/PROPS_UPDATED/R/REG_LIST_ID)", "4"}}},
    };
    test::TempDir dir;
    for (const PostCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The edits change records in place, so each case starts from a new scene. The input is
        // taken before the edit runs, which works because it points at the records.
        Scene scene;
        TSysEditPostInput in = scene.Input();
        c.edit(scene, in);
        const auto file = dir / "post.xml";
        test::WriteFile(file, SysEditPostDocument(in, {}));
        for (const auto& [xpath, expected] : c.xpaths) EXPECT_EQ(test::XmllintXPath(file, xpath), expected) << xpath;
    }
}

TEST(SysEditPost, ATwoLineNoteTravelsBase64AndNothingChangedIsNothingToPost) {
    Scene scene;
    TSysEditPostInput in = scene.Input();
    EXPECT_FALSE(SysEditHasChanges(in));
    in.Values.push_back({&scene.first, 2, true});  // inserted and deleted again
    // The value never reached the server, so there is nothing to insert and nothing to delete, and
    // the pair counts as no change.
    EXPECT_FALSE(SysEditHasChanges(in));
    scene.object.Note = "první řádek\r\ndruhý řádek";
    // Listing code 3 is what brings NOTE into the document, as codes 2 and 1 did for the name and
    // the icon.
    in.ModifiedCodes = {3};
    EXPECT_TRUE(SysEditHasChanges(in));
    test::TempDir dir;
    const auto file = dir / "note.xml";
    test::WriteFile(file, SysEditPostDocument(in, {}));
    const std::string encoded = test::XmllintXPath(file, "string(/DATASET/R/NOTE)");
    // The readable word must be absent, which shows that the note was encoded before its bytes are
    // compared below.
    EXPECT_EQ(encoded.find("řádek"), std::string::npos);
    // The windows-1250 bytes of the note, as the document's code page has them.
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(encoded)).toStdString(),
              "prvn\xED \xF8\xE1" "dek\r\ndruh\xFD \xF8\xE1" "dek");
    // Code 3 is still listed, so an emptied note is sent as a null instead of being left out. That
    // is how a post can clear the column.
    scene.object.Note.clear();
    test::WriteFile(file, SysEditPostDocument(in, {}));
    EXPECT_EQ(test::XmllintXPath(file, "string(/DATASET/R/NOTE/@isNull)"), "1");
}

}  // namespace
}  // namespace kx
