// Class, relation and theme writes, the synchronisation of definitions,
// the copy of a class and who may do each, through the real KxSrv4.
#include <gtest/gtest.h>

#include "common/text/code_pages.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_defs_session.h"

namespace kx::test {
namespace {

// The value is put in without escaping, so callers must pass text free of XML's special
// characters.
std::string Str(const char* name, const std::string& value) {
    return std::string("<") + name + " type=\"string\">" + value + "</" + name + ">";
}

using ClassWrites = SchemaDefsSession;

// ClassWrites and the suite names further down are aliases of one fixture type. gtest takes the
// suite name from the word written here, so each alias can be instantiated for its own
// generations.
TEST_P(ClassWrites, InsertWithItsListsWritesFourTables) {
    const std::string row =
        "<DATASET><R><SOL_ID type=\"integer\">1</SOL_ID>" + Str("NAME", "Manager") +
        "<PROPS_INSERTED>" + IntRow({{"PROPERTY_ID", -2}}) + "</PROPS_INSERTED><RELS_INSERTED>" +
        IntRow({{"RELATION_ID", -1}}) + "</RELS_INSERTED><CHILD_INSERTED>" + IntRow({{"CHILD_ID", 2}}) +
        "</CHILD_INSERTED></R></DATASET>";
    // The count covers the class row alone; the three nested lists are not added to it and are
    // checked table by table below.
    EXPECT_EQ(AskWithData("1", "insertClasses", row), "1 rowsAffected 1");
    // The request gives no CLASS_ID, so the new id is looked up by the name, which must not occur
    // twice in the table.
    const std::string id = IsqlValue("select class_id from classes where name='Manager'");
    EXPECT_EQ(IsqlValue("select count(*) from class_props where csol_id=1 and class_id=" + id + " and property_id=-2"), "1");
    EXPECT_EQ(IsqlValue("select count(*) from class_rels where csol_id=1 and class_id=" + id + " and relation_id=-1"), "1");
    EXPECT_EQ(IsqlValue("select count(*) from class_cn_children where sol_id=1 and class_id=" + id + " and child_id=2"), "1");
}

TEST_P(ClassWrites, DeleteOfThreeKeysOneMissing) {
    // Gives the delete a second existing class. Of the keys 2, 99 and 3, just 99 is missing, hence
    // 2/3.
    Isql({"INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME) VALUES (1, 3, 'Spare')"});
    const std::string keys = "<DATASET>" + IntRow({{"SOL_ID", 1}, {"CLASS_ID", 2}}) +
                             IntRow({{"SOL_ID", 1}, {"CLASS_ID", 99}}) + IntRow({{"SOL_ID", 1}, {"CLASS_ID", 3}}) +
                             "</DATASET>";
    // A partly successful delete puts its warning in the header behind the reply name, and the
    // payload still lists the two keys that were deleted. The missing key stands in the middle, so
    // the work must go on past it.
    const std::string header = AskWithData("1", "deleteClasses", keys);
    EXPECT_NE(header.find("deletedClasses rowsAffected 2/3, No matching record found."), std::string::npos) << header;
    const XmlDocument doc = Frame(header, "1", "deletedClasses");
    EXPECT_EQ(doc.root().children("R").size(), 2u);
    // Deleted classes stay in the table with state_flag 1, so a plain count of rows would not show
    // the delete.
    EXPECT_EQ(IsqlValue("select count(*) from classes where state_flag=1"), "2");
}

TEST_P(ClassWrites, UpdateWithListsOnlyTakesTheRowsOwnKey) {
    // A newer client's row names its class by SOL_ID and CLASS_ID alone.
    const std::string cprop = IsqlValue("select cprop_id from class_props where csol_id=1 and class_id=1");
    // The row changes no column of the class itself; it carries the key and a list of properties
    // to remove. It still counts as one affected row. CPROP_ID is read from the database first
    // because the list names the assignment by its own id.
    const std::string row = "<DATASET>" + IntRow({{"SOL_ID", 1}, {"CLASS_ID", 1}},
                                                 "<PROPS_DELETED>" + IntRow({{"CPROP_ID", std::stoll(cprop)}}) +
                                                     "</PROPS_DELETED>") +
                            "</DATASET>";
    EXPECT_EQ(AskWithData("1", "updateClasses", row, "synchro_objects"), "1 rowsAffected 1");
    EXPECT_EQ(IsqlValue("select count(*) from class_props where csol_id=1 and class_id=1"), "0");
}

TEST_P(ClassWrites, RelationWritesReadBack) {
    const std::string row = "<DATASET><R>" + Str("NAME", "Mentor") + "<BIDIRECTIONAL type=\"integer\">0</BIDIRECTIONAL>"
                            "<PROPS_INSERTED>" + IntRow({{"PROPERTY_ID", -2}}) + "</PROPS_INSERTED></R></DATASET>";
    // Unlike insertClasses, which answers with a count, this command returns the written rows as a
    // frame.
    const XmlDocument doc = Frame(AskWithData("1", "insertRelations", row), "1", "relations");
    ASSERT_EQ(doc.root().children("R").size(), 1u);
    EXPECT_EQ(doc.root().child("R").child("NAME").text(), "Mentor");
    EXPECT_EQ(IsqlValue("select count(*) from relation_props rp join relations r on r.relation_id=rp.relation_id "
                        "where r.name='Mentor'"),
              "1");
}

TEST_P(ClassWrites, SynchroDefsReportsAndWritesOnce) {
    // Kept in one variable because the second run's reply must repeat the parameters exactly.
    const std::string params = "\"ckey=all\",children=1,data=1,SOL_ID=1";
    const std::string header = Ask("1 synchroDefs " + params);
    const std::string report = FrameBytes(header, "1", "DefsSynchronized");
    // The pair in brackets is the class key, solution and class, not a progress count: [1/2] is
    // class 2 of solution 1. Person's property and relation first go to the class that inherits
    // from it and then to the objects' data. The literal is UTF-8 and must be converted before the
    // bytes can be compared.
    EXPECT_EQ(report, Utf8ToCp1250(
              "Typ objektu [1/1] Person\r\n"
              "Doplnění vlastností typům objektů dědiců\r\n"
              "Vlastnost -1 'Phone' do typu objektu [1/2]\r\n"
              "Doplnění vazeb typům objektů dědiců\r\n"
              "Vazba -1 'Colleague' do typu objektu [1/2]\r\n"
              "Doplnění vlastností do dat\r\n"
              "Vlastnost -1 'Phone' do objektu -5 'Eva'\r\n"
              "Doplnění vazeb do dat\r\n"
              "Vazba -1 'Colleague' do objektu -5 'Eva'\r\n"
              "Typ objektu [1/2] Employee\r\n"
              "Doplnění vlastností do dat\r\n"
              "Vlastnost -1 'Phone' do objektu -6 'Jan'\r\n"
              "Doplnění vazeb do dat\r\n"
              "Vazba -1 'Colleague' do objektu -6 'Jan'\r\n")) << "a report in windows-1250";
    // One row each for the objects -5 and -6, the same two that the report names.
    EXPECT_EQ(IsqlValue("select count(*) from object_props where property_id=-1 and state_flag=0"), "2");
    EXPECT_EQ(IsqlValue("select count(*) from class_props where csol_id=1 and class_id=2"), "1");
    // The first run has filled every gap, so the second has no report to send and answers with a
    // plain line instead of a stream.
    const std::string again = Ask("2 synchroDefs " + params);
    EXPECT_EQ(again, "2 DefsSynchronized " + params) << "nothing left to report";
}

TEST_P(ClassWrites, SynchroDefsRemovalsAndRefusals) {
    // Gives object -5 a value of property -2, which its class does not have, so that the removal
    // finds something to take away.
    Isql({"INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (-5, -2, 'x@y')"});
    const std::string header = Ask("1 synchroDefs \"ckey=1,1\",delete=1,recycle=1");
    EXPECT_EQ(FrameBytes(header, "1", "DefsSynchronized"),
              Utf8ToCp1250("Typ objektu [1/1] Person\r\nZrušení vlastností v datech\r\nVlastnost -2 'Mail' z objektu -5 "
                           "'Eva'\r\n"));
    // With recycle=1 the value is marked by state_flag 1 and its row stays in the table.
    EXPECT_EQ(IsqlValue("select state_flag from object_props where property_id=-2"), "1");
    // Two different refusals: a key of an object is understood but not supported, while a class
    // key that is not numeric fails as a parameter error.
    EXPECT_EQ(Ask("2 synchroDefs \"okey=0,-5\""), "2 DefsSynchronizeFailed NOT IMPLEMENTED");
    EXPECT_EQ(Ask("3 synchroDefs \"ckey=a,b\""), "3 DefsSynchronizeFailed Invalid parameter list");
}

TEST_P(ClassWrites, CopyClassRetriesATakenKey) {
    // Class 1,2 already exists. With genDKey=1 the copy gets another id instead of failing, so
    // CLASS_ID must differ from 2; with genDKey=0 the same request is refused.
    const std::string params = "\"sKey=1,1\",\"dKey=1,2\",genDKey=1";
    const std::string header = Ask("1 copyClass " + params);
    const XmlDocument doc = Frame(header, "1", "classCopied");
    ASSERT_EQ(doc.root().children("R").size(), 1u);
    EXPECT_NE(doc.root().child("R").child("CLASS_ID").text(), "2");
    // The copy keeps the name of its source, so there are now two classes called Person.
    EXPECT_EQ(IsqlValue("select count(*) from classes where name='Person'"), "2");
    const std::string refused = Ask("2 copyClass \"sKey=1,1\",\"dKey=1,2\",genDKey=0");
    // Searching backwards from position 0 tests whether the reply starts with this text. The
    // wording after err= is left open.
    EXPECT_EQ(refused.rfind("2 copyClassFailed " + std::string("\"sKey=1,1\",\"dKey=1,2\",genDKey=0,\"err="), 0), 0u)
        << refused;
}

TEST_P(ClassWrites, MovesAnswerBothKeysAndNullParents) {
    // The parent key 0,0 stands for no parent. The reply repeats it as sent, but the table holds
    // NULL, which coalesce turns into -1 to make it visible.
    EXPECT_EQ(Ask("1 moveClass \"key=1,2\",\"parentKey=0,0\""), "1 classMoved \"key=1,2\",\"parentKey=0,0\"");
    EXPECT_EQ(IsqlValue("select coalesce(parent_id, -1) from classes where class_id=2"), "-1");
    // The first row puts class 2 back under class 1, undoing the move above; the second sends
    // class 1 to the top level. The reply must keep this order, as the checks go by index.
    const std::string rows = "<DATASET>" + IntRow({{"SOL_ID", 1}, {"CLASS_ID", 2}, {"PARENT_SOL_ID", 1}, {"PARENT_ID", 1}}) +
                             IntRow({{"SOL_ID", 1}, {"CLASS_ID", 1}, {"PARENT_SOL_ID", 0}, {"PARENT_ID", 0}}) + "</DATASET>";
    const std::string header = AskWithData("2", "moveClasses", rows);
    const XmlDocument moved = Frame(header, "2", "movedClasses");
    const auto moves = moved.root().children("R");
    ASSERT_EQ(moves.size(), 2u) << header;
    EXPECT_EQ(moves[0].child("PARENT_ID").text(), "1");
    EXPECT_EQ(moves[1].child("PARENT_ID").attr("isNull"), "1") << "a parent id 0 is the top level";
    EXPECT_EQ(IsqlValue("select parent_id from classes where class_id=2"), "1");
}

TEST_P(ClassWrites, RelationUpdatesGoOnPastAMissingRow) {
    // The missing relation 999 comes first on purpose: relation -1 is renamed only if the command
    // carries on after the miss. The reply then holds just the row that was updated.
    const std::string rows = "<DATASET>" + IntRow({{"SOL_ID", 0}, {"RELATION_ID", 999}}, Str("NAME", "Ghost")) +
                             IntRow({{"SOL_ID", 0}, {"RELATION_ID", -1}}, Str("NAME", "Peer")) + "</DATASET>";
    const XmlDocument doc = Frame(AskWithData("1", "updateRelations", rows), "1", "relations");
    ASSERT_EQ(doc.root().children("R").size(), 1u);
    EXPECT_EQ(doc.root().child("R").child("NAME").text(), "Peer");
}

INSTANTIATE_TEST_SUITE_P(Newer, ClassWrites, ::testing::Values(SchemaGeneration::V4), GenerationName);

using ThemeWrites = SchemaDefsSession;

TEST_P(ThemeWrites, ByGeneration) {
    // The newer generation has no themes, so one refused read is all there is to test.
    if (v4) {
        EXPECT_EQ(Ask("1 getThemes"), "1 commandFail NOT_SUPPORTED");
        return;
    }
    const std::string theme = IsqlValue("select rpl_guid_id from themes where name='Finance'");
    // One existing key and one that no theme has. The first part of an older key is the database
    // number, here db3 for both.
    const std::string keys = "<DATASET>" + IntRow({{"RPL_GUID_DB", db3}, {"RPL_GUID_ID", std::stoll(theme)}}) +
                             IntRow({{"RPL_GUID_DB", db3}, {"RPL_GUID_ID", 99999}}) + "</DATASET>";
    // Written on the session's own platform: the deleted keys alone, no
    // warning for the missing one (the next line answers the next request).
    const std::string header = AskWithData("1", "deleteThemes", keys);
    EXPECT_EQ(Frame(header, "1", "deletedThemes").root().children("R").size(), 1u);
    // 'Finance' was the one theme in the table, so deleting it leaves none.
    EXPECT_EQ(IsqlValue("select count(*) from themes"), "0");

    const XmlDocument added = Frame(AskWithData("2", "insertThemes", "<DATASET><R>" + Str("NAME", "People") + "</R></DATASET>"),
                                    "2", "themes");
    ASSERT_EQ(added.root().children("R").size(), 1u);
    const std::string key = added.root().child("R").child("RPL_GUID_DB").text() + "," +
                            added.root().child("R").child("RPL_GUID_ID").text();
    EXPECT_EQ(Ask("3 deleteTheme \"key=" + key + "\""), "3 themeDeleted \"key=" + key + "\"");
    // A repeated single delete gets a warning here, whereas the icon command reports success for a
    // key already gone.
    EXPECT_EQ(Ask("4 deleteTheme \"key=" + key + "\""), "4 commandWarning No matching record found.");
}

INSTANTIATE_TEST_SUITE_P(Generations, ThemeWrites, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         GenerationName);

// Who may write the schema: nobody without a role; a designer writes
// classes but neither deletes data for good nor hands rights on.
using SchemaRights = SchemaDefsSession;

TEST_P(SchemaRights, WritesNeedTheDesigner) {
    TLineClient plain;
    // An empty role name logs CLERK in without a role. The requests below go through the free
    // functions with this client, because the fixture's own Ask uses the session's connection.
    ASSERT_TRUE(LoginAs(plain, "CLERK", ""));
    // The data is well formed and names existing rows where it needs them, so a refusal can come
    // only from the missing right. The same class row is accepted from the designer further down.
    const std::string classRow = "<DATASET><R><SOL_ID type=\"integer\">1</SOL_ID>" + Str("NAME", "Nope") + "</R></DATASET>";
    const std::string propRow = "<DATASET>" + IntRow({{"SOL_ID", 0}, {"PROPERTY_ID", -2}}, Str("NAME", "Nope")) + "</DATASET>";
    const std::string relKeys = "<DATASET>" + IntRow({{"SOL_ID", 0}, {"RELATION_ID", -1}}) + "</DATASET>";
    const std::string iconRow = "<DATASET><R>" + Str("NAME", "Nope") + "</R></DATASET>";
    struct Case {
        const char* command;
        std::string data, params, reply;
    };
    // One command each for classes, properties, relations and icons, covering insert, update and
    // delete.
    for (const Case& c : {Case{"insertClasses", classRow, "", "commandFail"},
                          Case{"updateProperties", propRow, "", "commandFail"},
                          Case{"deleteRelations", relKeys, "", "commandFail"},
                          Case{"insertIcons", iconRow, "", "commandFail"}}) {
        EXPECT_EQ(test::AskWithData(plain, std::string("1 ") + c.command, c.params, c.data),
                  "1 " + c.reply + " Access denied")
            << c.command;
    }
    EXPECT_EQ(test::Ask(plain, "2 synchroDefs \"ckey=all\",data=1,SOL_ID=1"), "2 DefsSynchronizeFailed Access denied");
    // The reply alone does not prove that nothing was written, so the tables are read as well. The
    // relation must still have state_flag 0, and object_props must be empty, although data=1 would
    // have filled it.
    EXPECT_EQ(IsqlValue("select count(*) from classes where name='Nope'"), "0");
    EXPECT_EQ(IsqlValue("select count(*) from properties where name='Nope'"), "0");
    EXPECT_EQ(IsqlValue("select state_flag from relations where relation_id=-1"), "0");
    EXPECT_EQ(IsqlValue("select count(*) from icons where name='Nope'"), "0");
    EXPECT_EQ(IsqlValue("select count(*) from object_props"), "0");

    // The role takes effect through a new login that names it, so a second connection is opened
    // for the designer.
    Isql({"GRANT DESIGN TO CLERK"});
    TLineClient designer;
    ASSERT_TRUE(LoginAs(designer, "CLERK", "DESIGN"));
    EXPECT_EQ(test::AskWithData(designer, "3 insertClasses", "", classRow), "3 rowsAffected 1");
    // delete=1 without recycle=1 would remove data for good. The same command passes with
    // recycle=1 for the administrator in the test of removals.
    EXPECT_EQ(test::Ask(designer, "4 synchroDefs \"ckey=1,1\",delete=1"), "4 DefsSynchronizeFailed Access denied");
    const std::string copy = test::Ask(designer, "5 copyClass \"sKey=1,1\",rights=1");
    // copyClass reports a refusal in its own form: the parameters are repeated and the reason
    // follows as err=.
    EXPECT_EQ(copy, "5 copyClassFailed \"sKey=1,1\",rights=1,\"err=Access denied\"");
}

INSTANTIATE_TEST_SUITE_P(Newer, SchemaRights, ::testing::Values(SchemaGeneration::V4), GenerationName);

using SchemaRights3 = SchemaDefsSession;

TEST_P(SchemaRights3, WritesNeedTheAdministrator) {
    TLineClient plain;
    ASSERT_TRUE(LoginAs(plain, "CLERK", ""));
    const std::string row = "<DATASET><R>" + Str("NAME", "Nope") + "</R></DATASET>";
    EXPECT_EQ(test::AskWithData(plain, "1 insertClasses", "", row), "1 commandFail Access denied");
    // Must be checked before the next request, which inserts the same row successfully and would
    // make the count 1. That success also shows that the refusal was about the user, not the data.
    EXPECT_EQ(IsqlValue("select count(*) from classes where name='Nope'"), "0");
    EXPECT_EQ(AskWithData("2", "insertClasses", row), "2 rowsAffected 1") << "SYSDBA is the administrator";
}

INSTANTIATE_TEST_SUITE_P(Older, SchemaRights3, ::testing::Values(SchemaGeneration::V3), GenerationName);

}  // namespace
}  // namespace kx::test
