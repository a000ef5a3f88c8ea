// The batch edits of the real KxSrv4 on installer-made databases of both
// generations: renaming by a counted pattern, class changes of many objects,
// rows that fail while others change, users without the update right,
// changes of values and links by their old parts, and the lists of what the
// objects carry.
#include <regex>
#include <vector>

#include "common/xml/xml_document.h"

#include "records_server_fixture.h"

namespace kx {
namespace {

using test::Ask;
using test::AskWithData;
using test::SchemaGeneration;

// Sends batch commands for objects made by the test and reads the result back by SQL, so that the
// checks do not rest on the server's reply alone. The helpers hide the difference between the
// generations: 4.x names a row by one id, 3.x by a database number and an id.
class BatchEditCommands : public test::RecordsServer {
protected:
    // The rows keep the order of ids; the renaming test relies on this, because the counter
    // follows the document.
    std::string Keys(const std::vector<std::string>& ids) {
        std::string rows;
        for (const std::string& id : ids) rows += KeyRow(id);
        return "<OBJECTS>" + rows + "</OBJECTS>";
    }
    std::string Name(const std::string& id) { return Value("select name from objects where " + Where(id)); }
    std::string ClassOf(const std::string& id) {
        return Value((v4 ? "select class_id" : "select classes_id") + std::string(" from objects where ") + Where(id));
    }
    // otherClassKey has the form "database,id" with a single digit in front of the comma, so the
    // id starts at position 2.
    std::string ClassParams() const {
        return "ClassDB=" + otherClassKey.substr(0, 1) + ",ClassID=" + otherClassKey.substr(2) + ",SOL_ID=" + Sol();
    }
    // A key as the pairs of a change: 4.x the id alone, 3.x both halves.
    std::string KeyPairs(const std::string& prefix, const std::string& id) const {
        // For the prefix "OldProp" and the id 5 this gives "OldPropID=5" in 4.x and
        // "OldPropDB=1,OldPropID=5" in 3.x.
        return v4 ? prefix + "ID=" + id : prefix + "DB=1," + prefix + "ID=" + id;
    }
    std::string Owner() const { return v4 ? "object_id=" : "objects_db=1 and objects_id="; }
    // The live values of an object in sorted order, joined with "|". A stored NULL shows as "-",
    // so it differs from an object without any value, which gives an empty text.
    std::string Data(const std::string& id) {
        return Value("select list(coalesce(data, '-'), '|') from (select data from object_props where state_flag=0 "
                     "and " + Owner() + id + " order by data)");
    }
    // A one-way relation of the test's own (4.x: with the id given); its id.
    std::string NewRelation(const std::string& name, const std::string& id4) {
        // The id is given only in 4.x. In 3.x the database assigns it, and the highest one is read
        // back, which holds as long as nobody else adds relations meanwhile. The name goes into
        // the SQL unescaped and must not contain a quote.
        if (v4) {
            Sql("INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (" + id4 + ", '" + name + "', 0)");
            return id4;
        }
        Sql("INSERT INTO RELATIONS (NAME, BIDIRECTIONAL) VALUES ('" + name + "', 0)");
        return Value("select max(rpl_guid_id) from relations");
    }
    // A link from one object to another (empty: no target).
    void Link(const std::string& from, const std::string& to, const std::string& relation) {
        // The word null goes into the statement without quotes, so the column becomes NULL.
        const std::string target = to.empty() ? "null" : to;
        if (v4) {
            Sql("insert into object_rels (object_id_from, object_id_to, relation_id) values (" + from + ", " + target +
                ", " + relation + ")");
            return;
        }
        // Without a target both halves of its key must be null in 3.x, the database number as well
        // as the id.
        Sql("insert into object_rels (objects_db_from, objects_id_from, objects_db_to, objects_id_to, relations_db, "
            "relations_id) values (1, " + from + ", " + (to.empty() ? "null" : "1") + ", " + target + ", 1, " +
            relation + ")");
    }
    // The live links of an object as "target/relation" in order ("-" for no target).
    std::string Links(const std::string& from) {
        // Sorted by the target's id with the missing target first: a link to nothing and one to
        // object 12, both of relation 5, read "-/5 12/5".
        const std::string to = v4 ? "object_id_to" : "objects_id_to";
        return Value("select list(t, ' ') from (select coalesce(" + to + ", '-') || '/' || " +
                     (v4 ? "relation_id" : "relations_id") + " as t from object_rels where state_flag=0 and " +
                     (v4 ? "object_id_from=" : "objects_id_from=") + from + " order by " + to + " nulls first)");
    }
    // The stream reply's header matches; its payload.
    std::string Stream(test::TLineClient& client, const std::string& reply, const std::string& pattern) {
        // A mismatch is only recorded and the test goes on. The payload is read only if the reply
        // announces a stream, since a plain answer has none to wait for.
        EXPECT_TRUE(std::regex_match(reply, std::regex(pattern))) << reply;
        return reply.find(" stream ") == std::string::npos ? std::string() : test::FramePayload(client, reply);
    }
};

TEST_P(BatchEditCommands, RenamingCountsUpInDocumentOrderPaddedToTheRun) {
    const std::vector<std::string> ids = {NewObject("A"), NewObject("B"), NewObject("C")};
    // Two "#" ask for two digits, so the three objects become 07, 08 and 09.
    Stream(admin, AskWithData(admin, "2 RenameObjects", "\"Name=Item ##\",Counter=7", Keys(ids)),
           "2 stream \\d+ RenameObjects");
    EXPECT_EQ(Name(ids[0]), "Item 07");
    EXPECT_EQ(Name(ids[1]), "Item 08");
    EXPECT_EQ(Name(ids[2]), "Item 09");
    // Without a "#" the number is put at the end of the name: the second object counted from 1 is
    // "No2".
    Stream(admin, AskWithData(admin, "3 RenameObjects", "Name=No,Counter=1", Keys({ids[0], ids[1]})),
           "3 stream \\d+ RenameObjects");
    EXPECT_EQ(Name(ids[1]), "No2");
    // Without a counter the name is taken literally, "#" included.
    Stream(admin, AskWithData(admin, "4 RenameObjects", "Name=Plain#", Keys({ids[2]})), "4 stream \\d+ RenameObjects");
    EXPECT_EQ(Name(ids[2]), "Plain#");
}

TEST_P(BatchEditCommands, AClassChangeOfManyObjectsAnswersThemAllWithTheirClassKeys) {
    std::vector<std::string> ids;
    // Enough objects to show that the reply holds a row for each, not just for a first portion.
    for (int i = 0; i < 250; ++i) ids.push_back(NewObject("O" + std::to_string(i)));
    const std::string doc = Stream(admin, AskWithData(admin, "2 ChangeObjectsClass", ClassParams(), Keys(ids)),
                                   "2 stream \\d+ ChangeObjectsClass");
    size_t rows = 0;
    // Each object in the reply is one <R> element, so the opening tags are counted.
    for (size_t at = doc.find("<R>"); at != std::string::npos; at = doc.find("<R>", at + 1)) ++rows;
    EXPECT_EQ(rows, 250u);
    EXPECT_NE(doc.find(">" + otherClassKey.substr(2) + "</CLASS"), std::string::npos) << doc.substr(0, 600);
    EXPECT_EQ(ClassOf(ids.front()), otherClassKey.substr(2));
    EXPECT_EQ(ClassOf(ids.back()), otherClassKey.substr(2));
    // The document is checked although the parameters are valid; the error comes back under the
    // command's own name as a plain line.
    EXPECT_EQ(AskWithData(admin, "3 ChangeObjectsClass", ClassParams(), "no xml at all"),
              "3 ChangeObjectsClass Invalid XML");
}

TEST_P(BatchEditCommands, RowsThatFailStayAsTheyWereWhileTheOthersChange) {
    const std::vector<std::string> ids = {NewObject("One"), NewObject("Two"), NewObject("Three")};
    // Takes the update right for the second object from the clerk, while the other two stay open
    // to him.
    Restrict(ids[1], "update");
    const std::string before = ClassOf(ids[1]);
    // A partial success still answers with the stream; the refused rows follow in a line of their
    // own.
    Stream(clerk, AskWithData(clerk, "2 ChangeObjectsClass", ClassParams(), Keys(ids)),
           "2 stream \\d+ ChangeObjectsClass");
    // This line must be read here, or it would be taken for the answer to the next request.
    const std::string warning = clerk.ReadLine().value_or("<nothing>");
    // The backslash and the n are two characters of the text, so the warning stays on one line.
    // 2/3 means two of three rows changed.
    EXPECT_EQ(warning, "2 commandWarning rowsAffected 2/3\\nkey=1," + ids[1] + ": Access denied");
    EXPECT_EQ(ClassOf(ids[0]), otherClassKey.substr(2));
    EXPECT_EQ(ClassOf(ids[1]), before);
    EXPECT_EQ(ClassOf(ids[2]), otherClassKey.substr(2));

    // If no row at all could be changed, the refusal is the answer itself, with neither stream nor
    // warning.
    EXPECT_EQ(AskWithData(clerk, "3 RenameObjects", "Name=Taken", Keys({ids[1]})), "3 RenameObjects Access denied");
    EXPECT_EQ(Name(ids[1]), "Two");
    EXPECT_EQ(AskWithData(clerk, "4 ChangeObjectsClass", ClassParams(), Keys({ids[1]})),
              "4 ChangeObjectsClass Access denied");
}

TEST_P(BatchEditCommands, AddingAPropertyFollowsTheConditionPerObject) {
    const std::string owner = v4 ? "object_id=" : "objects_db=1 and objects_id=";
    const auto rows = [&](const std::string& id) {
        return Value("select count(*) from object_props where state_flag=0 and " + owner + id);
    };
    // Rows after the edit of an object with a value, one without any and one with an empty value.
    struct Case { int condition; std::string full, missing, empty; };
    // Condition 0 adds a row beside a filled value but fills an empty one in place (2, 1, 1).
    // Condition 1 adds only where the property is missing (1, 1, 1). Condition 2 adds a row in any
    // case (2, 1, 2).
    for (const Case& c : {Case{0, "2", "1", "1"}, Case{1, "1", "1", "1"}, Case{2, "2", "1", "2"}}) {
        SCOPED_TRACE(c.condition);
        const std::string full = NewObject("Full"), missing = NewObject("Missing"), empty = NewObject("Empty");
        // The counts below rest on a new object starting with exactly one property value.
        ASSERT_EQ(rows(full), "1");
        Sql("delete from object_props where " + owner + missing);
        Sql("update object_props set data=null where " + owner + empty);
        const std::string params = std::string(v4 ? "PropDB=0,PropID=-1" : "PropDB=1,PropID=" + propertyID) +
                                   ",Data=555,Condition=" + std::to_string(c.condition);
        EXPECT_EQ(AskWithData(admin, "2 AddObjectsProperty", params, Keys({full, missing, empty})),
                  "2 AddObjectsProperty");
        EXPECT_EQ(rows(full), c.full);
        EXPECT_EQ(rows(missing), c.missing);
        EXPECT_EQ(rows(empty), c.empty);
        // The row count of the empty object is 1 for both condition 0 and 1; only the value tells
        // whether its row was filled or left alone.
        EXPECT_EQ(Value("select count(*) from object_props where data='555' and " + owner + empty),
                  c.condition == 1 ? "0" : "1");
    }
    // A property id of 0 names no property to add, so the whole request is refused.
    EXPECT_EQ(AskWithData(admin, "3 AddObjectsProperty", "PropID=0", Keys({NewObject("X")})),
              "3 AddObjectsProperty Invalid parameter list");
}

TEST_P(BatchEditCommands, DeletingAPropertyMarksTheMatchingValuesOfEachObject) {
    const std::string owner = v4 ? "object_id=" : "objects_db=1 and objects_id=";
    // Counts the live rows only, those with state_flag 0, so a value marked as deleted drops out.
    const auto live = [&](const std::string& id) {
        return Value("select count(*) from object_props where state_flag=0 and " + owner + id);
    };
    const std::string a = NewObject("A"), b = NewObject("B"), guarded = NewObject("G");
    // A new object's value is "none"; with "keep" here, the first deletion can match object A
    // alone.
    Sql("update object_props set data='keep' where " + owner + b);
    const std::string property = v4 ? "PropDB=0,PropID=-1" : "PropDB=1,PropID=" + propertyID;
    EXPECT_EQ(AskWithData(admin, "2 DeleteObjectsProperty", property + ",Data=none", Keys({a, b})),
              "2 DeleteObjectsProperty rowsAffected 1");
    EXPECT_EQ(live(a), "0");
    EXPECT_EQ(live(b), "1");
    // The client sends the value in double quotes of its own.
    EXPECT_EQ(AskWithData(admin, "5 DeleteObjectsProperty", property + ",\"Data=\"\"keep\"\"\"", Keys({b})),
              "5 DeleteObjectsProperty rowsAffected 1");
    EXPECT_EQ(live(b), "0");
    Restrict(guarded, "update");
    // Without a Data part the value does not matter, so it is the missing right, not a mismatch,
    // that saves this row.
    EXPECT_EQ(AskWithData(clerk, "3 DeleteObjectsProperty", property, Keys({guarded})),
              "3 DeleteObjectsProperty Access denied");
    EXPECT_EQ(live(guarded), "1");
    // Finding no matching link is no error: the reply reports 0 rows.
    EXPECT_EQ(AskWithData(admin, "4 DeleteObjectsRelation", "ObjToDB=-1,ObjToID=0", Keys({a})),
              "4 DeleteObjectsRelation rowsAffected 0");
}

TEST_P(BatchEditCommands, ChangingAPropertyTouchesTheValuesThatMatchTheOldParts) {
    const std::string property = v4 ? "-1" : propertyID;
    // One edit and the values it must leave in the three objects. Old parts that are not given
    // match anything: without OldData both "keep" and "none" change, which makes 2 rows.
    struct Case {
        std::string params, kept, changed, bare;  // the values after the edit
        std::string reply;
    };
    // Objects: "kept" has the value "keep", "changed" the default "none", "bare" no value.
    const std::vector<Case> cases = {
        {KeyPairs("OldProp", property) + ",OldData=none,NewData=555", "keep", "555", "", "rowsAffected 1"},
        {KeyPairs("OldProp", property) + ",NewData=1,NewExtension=kg", "1", "1", "", "rowsAffected 2"},
        {"OldPropDB=0,OldPropID=0,\"OldData=none\",NewDataTo=9", "keep", "none", "", "rowsAffected 1"},
        {KeyPairs("OldProp", property) + ",OldData=none,NewData=7,CreateIfNeed=1", "keep", "7", "7", "rowsAffected 2"},
        {"OldPropDB=0,OldPropID=0,OldData=none,NewData=7,CreateIfNeed=1", "keep", "7", "", "rowsAffected 1"},
        // Values the client sends in double quotes of their own.
        {KeyPairs("OldProp", property) + ",\"OldData=\"\"none\"\"\",\"NewData=\"\"c2\"\"\",CreateIfNeed=1", "keep", "c2",
         "c2", "rowsAffected 2"},
        {"OldPropDB=0,OldPropID=0,\"OldData=\"\"keep\"\"\",\"NewData=\"\"a, \"\"\"\"b\"\"\"\"\"\"\"", "a, \"b\"",
         "none", "", "rowsAffected 1"},
    };
    // CreateIfNeed gives the bare object a value only if the old property is named; with the key
    // 0/0 it stays empty. Quotes are undone twice, first for the parameter, then for the value:
    // """"b"""" inside the pair becomes ""b"" and then "b".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        // New objects for each case, because the edit before has changed the values of the last
        // ones.
        const std::string kept = NewObject("Kept"), changed = NewObject("Changed"), bare = NewObject("Bare");
        Sql("update object_props set data='keep' where " + Owner() + kept);
        Sql("delete from object_props where " + Owner() + bare);
        EXPECT_EQ(AskWithData(admin, "2 ChangeObjectsProperty", c.params, Keys({kept, changed, bare})),
                  "2 ChangeObjectsProperty " + c.reply);
        EXPECT_EQ(Data(kept), c.kept);
        EXPECT_EQ(Data(changed), c.changed);
        EXPECT_EQ(Data(bare), c.bare);
    }
    const std::string guarded = NewObject("Guarded"), open = NewObject("Open");
    Restrict(guarded, "update");
    // With no OldData both objects match, so only the right decides which of them changes.
    EXPECT_EQ(AskWithData(clerk, "3 ChangeObjectsProperty", KeyPairs("OldProp", property) + ",NewData=8",
                          Keys({guarded, open})),
              "3 ChangeObjectsProperty rowsAffected 1");
    // The warning also follows a reply without a stream, and has to be read before the next
    // request.
    EXPECT_EQ(clerk.ReadLine().value_or("<nothing>"),
              "3 commandWarning rowsAffected 1/2\\nkey=1," + guarded + ": Access denied");
    EXPECT_EQ(Data(guarded), "none");
    EXPECT_EQ(Data(open), "8");
    // The old property alone says what to look for but not what to change, so the request is
    // refused.
    EXPECT_EQ(AskWithData(admin, "4 ChangeObjectsProperty", KeyPairs("OldProp", property), Keys({open})),
              "4 ChangeObjectsProperty Invalid parameter list");
    EXPECT_EQ(AskWithData(admin, "5 ChangeObjectsProperty", "NewData=1", "not xml"),
              "5 ChangeObjectsProperty Invalid XML");
}

TEST_P(BatchEditCommands, ChangingARelationMovesTheLinksThatMatchTheOldTargetAndType) {
    const std::string colleague = NewRelation("Colleague", "-1"), owner = NewRelation("Owner", "-2");
    // Used by all cases. The expected texts list T1 before T2, so T2 must get the higher id and is
    // made second.
    const std::string t1 = NewObject("T1"), t2 = NewObject("T2");
    // An old part that is given must match, and with several given all must: target T1 alone finds
    // a link in A and one in B, T1 with the type Owner only the one in B. An id of 0 means no
    // target, both when searching and as the new value. Parts without a new value stay as they
    // are.
    struct Case {
        std::string params, a, b, reply;  // the links of A and B after the edit
    };
    // A links T1 as colleague and nothing as colleague; B links T1 as owner.
    const std::vector<Case> cases = {
        {KeyPairs("OldObj", t1) + "," + KeyPairs("NewObj", t2), "-/" + colleague + " " + t2 + "/" + colleague,
         t2 + "/" + owner, "rowsAffected 2"},
        {KeyPairs("OldObj", "0") + "," + KeyPairs("NewObj", t2), t1 + "/" + colleague + " " + t2 + "/" + colleague,
         t1 + "/" + owner, "rowsAffected 1"},
        {KeyPairs("OldRel", colleague) + "," + KeyPairs("NewRel", owner), "-/" + owner + " " + t1 + "/" + owner,
         t1 + "/" + owner, "rowsAffected 2"},
        {KeyPairs("OldObj", t1) + "," + KeyPairs("OldRel", owner) + "," + KeyPairs("NewObj", "0"),
         "-/" + colleague + " " + t1 + "/" + colleague, "-/" + owner, "rowsAffected 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        // Each case starts again from the same three links, on objects of its own.
        const std::string a = NewObject("A"), b = NewObject("B");
        Link(a, t1, colleague);
        Link(a, "", colleague);
        Link(b, t1, owner);
        EXPECT_EQ(AskWithData(admin, "2 ChangeObjectsRelation", c.params + ",SOL_ID=" + Sol(), Keys({a, b})),
                  "2 ChangeObjectsRelation " + c.reply);
        EXPECT_EQ(Links(a), c.a);
        EXPECT_EQ(Links(b), c.b);
    }
    // Nothing new is given, neither target nor type, so there is no change to make.
    EXPECT_EQ(AskWithData(admin, "3 ChangeObjectsRelation", KeyPairs("OldObj", t1), Keys({t2})),
              "3 ChangeObjectsRelation Invalid parameter list");
}

TEST_P(BatchEditCommands, TheListsNameWhatTheObjectsCarry) {
    const std::string colleague = NewRelation("Colleague", "-1");
    const std::string a = NewObject("A"), b = NewObject("B"), target = NewObject("Target");
    Link(a, target, colleague);
    Link(b, "", colleague);
    const std::string doc = Stream(admin, AskWithData(admin, "2 GetObjectsRelationList", "", Keys({a, b})),
                                   "2 stream \\d+ ObjectsRelationList");
    const XmlDocument relations = XmlDocument::LoadMemory(doc, "relations");
    ASSERT_EQ(relations.root().name(), "RELATIONS") << doc;
    const std::vector<XmlNode> types = relations.root().child("BY_TYPE").children("R");
    // Both objects have a link of this type, yet the type is listed once.
    ASSERT_EQ(types.size(), 1u) << doc;
    EXPECT_EQ(types[0].child("NAME").text(), "Colleague");
    EXPECT_EQ(types[0].child("RPL_GUID_ID").text(), colleague);
    std::string targets;
    // A link without a target is listed too, with the id 0 and an empty name, ahead of the real
    // target.
    for (const XmlNode& r : relations.root().child("BY_TARGET").children("R"))
        targets += r.child("RPL_GUID_ID").text() + ":" + r.child("TARGET_NAME").text() + " ";
    EXPECT_EQ(targets, "0: " + target + ":Target ") << doc;

    if (v4) {
        // 4.x has no such list and says so in a plain line; the rest of the test is for 3.x.
        EXPECT_EQ(AskWithData(admin, "3 GetObjectsPropList", "History", Keys({a})), "3 ObjectsPropList NOT_SUPPORTED");
        return;
    }
    // The update leaves A with a past value, which the history column below must report.
    Sql("update object_props set data='changed' where " + Owner() + a);
    for (const std::string history : {"History", "history"}) {
        const std::string list = Stream(admin, AskWithData(admin, "4 GetObjectsPropList", history, Keys({a, b})),
                                        "4 stream \\d+ ObjectsPropList");
        const XmlDocument props = XmlDocument::LoadMemory(list, "props");
        const XmlNode row = props.root().child("R");
        ASSERT_TRUE(row) << list;
        EXPECT_EQ(row.child("NAME").text(), "Phone");
        // Both objects have the property, though by now with different values, and they share one
        // row.
        EXPECT_EQ(row.child("OBJECTS").text(), "2");
        // Only the exact text asks for the past values.
        EXPECT_EQ(row.child("HISTORY") ? row.child("HISTORY").text() : "<none>", history == "History" ? "1" : "<none>");
    }
}

// Every test runs on a 4.x and on a 3.x database; v4 in the tests tells which one it is.
INSTANTIATE_TEST_SUITE_P(BothGenerations, BatchEditCommands,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3), test::GenerationName);

}  // namespace
}  // namespace kx
