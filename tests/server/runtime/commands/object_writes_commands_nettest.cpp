// writeObjects through the real KxSrv4 on a 4.x database, as the
// administrator and as the clerk BOB: a list makes objects with their
// values, own columns and links in one unit; a write the user may not do,
// or a value changed since it was loaded, leaves nothing of the list; inside
// the session's transaction a failed list leaves the earlier ones.
#include <gtest/gtest.h>

#include <string>

#include "records_server_fixture.h"

namespace kx::test {
namespace {

// Sends lists of writes as one XML document and checks that a list takes effect as a whole or not
// at all. NewPerson builds the fragment that makes an object and sets its phone, Write wraps
// fragments into the document and sends it, and the remaining helpers read the outcome back by
// SQL. Elements run in order and refer to earlier ones through variables such as $A, so an element
// that makes something must come before those that use it. Rights are taken from the clerk by
// direct inserts into the security tables.
class ObjectWrites : public RecordsServer {
protected:
    void SetUp() override {
        RecordsServer::SetUp();
        // A fatal failure in the base only ends the base's SetUp, so it has to be asked for here
        // before any SQL is sent.
        if (HasFatalFailure()) return;
        Sql("INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Colleague', 0)");
        // Gives the relation to the class that NewPerson uses. New objects of the class thereby
        // start with an empty link row, which the fill and link count checks rely on.
        Sql("INSERT INTO CLASS_RELS (CSOL_ID, CLASS_ID, RELATION_ID) VALUES (1, 1, -1)");
    }
    // The id starts the command and comes back at the start of the reply, so callers compare it
    // along with the result.
    std::string Write(TLineClient& client, const std::string& id, const std::string& list) {
        return AskWithData(client, id + " writeObjects", "",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><OBJECT_WRITES sol=\"1\">" + list +
                               "</OBJECT_WRITES>");
    }
    std::string Objects() { return Value("select count(*) from objects"); }
    // Reads live rows only. A new object already has one with the class's default, so an untouched
    // phone reads none, not an empty text.
    std::string Phone(const std::string& id) {
        return Value("select data from object_props where property_id=-1 and state_flag=0 and object_id=" + id);
    }
    // A new Person named name, its phone set; var: its variable.
    static std::string NewPerson(const std::string& var, const std::string& name, const std::string& phone) {
        // The value element has no insert attribute and so overwrites the default row; the object
        // keeps a single phone.
        return "<NEW_OBJECT var=\"" + var + "\" class=\"1,1\"><NAME>" + name + "</NAME></NEW_OBJECT>" +
               "<SET_VALUE object=\"$" + var + "\" property=\"-1\"><DATA>" + phone + "</DATA></SET_VALUE>";
    }
};

TEST_P(ObjectWrites, AListMakesObjectsValuesAndLinksForTheAdministratorAndTheClerk) {
    for (TLineClient* client : {&admin, &clerk}) {
        // The prefix keeps the two passes apart. The lookup searches for Admin222 or Clerk222, so
        // the second pass cannot find the person made by the first.
        const std::string who = client == &admin ? "Admin" : "Clerk";
        const std::string reply =
            Write(*client, "1",
                  NewPerson("A", who + "Šimon", "111") + NewPerson("B", who + "Eva", who + "222") +
                      "<SET_OBJECT object=\"$A\"><NOTE>Poznámka</NOTE><LAST_UPDATE>2024-03-01 10:20:30</LAST_UPDATE>"
                      "</SET_OBJECT><LINK var=\"L\" from=\"$A\" to=\"$B\" relation=\"-1\" fill=\"1\"/>"
                      "<FIND_OBJECT var=\"F\" property=\"-1\">" + who + "222</FIND_OBJECT>"
                      "<FIND_OBJECT var=\"N\" property=\"-1\">999</FIND_OBJECT>"
                      "<LINK if=\"$N\" from=\"$A\" to=\"$N\" relation=\"-1\"/>");
        std::smatch m;
        // The variables come back sorted by name, not in the order made: F stands before L
        // although the link precedes the lookup in the list. N found nothing and stays empty, so
        // the link conditional on it is skipped.
        ASSERT_TRUE(std::regex_match(reply, m, std::regex("1 objectsWritten A=(\\d+),B=(\\d+),F=(\\d+),L=(\\d+),N=")))
            << reply;
        const std::string a = m[1], b = m[2];
        // The lookup finds the person made earlier in the same list, before that list was
        // finished.
        EXPECT_EQ(m[3].str(), b);
        EXPECT_EQ(Value("select name from objects where object_id=" + a), who + "Šimon");
        EXPECT_EQ(Phone(a), "111");
        EXPECT_EQ(Phone(b), who + "222");
        // The last update keeps the time given in the list instead of the time of the write; the
        // server's text form adds four decimals.
        EXPECT_EQ(Value("select cast(note as varchar(100)) || ' ' || last_update from objects where object_id=" + a),
                  "Poznámka 2024-03-01 10:20:30.0000");
        // The class's empty link was filled, no second one made.
        EXPECT_EQ(Value("select list(coalesce(object_id_to, 0)) from object_rels where object_id_from=" + a), b);
        // The variable of a filled link holds the id of the row that was already there.
        EXPECT_EQ(Value("select orel_id from object_rels where object_id_from=" + a), m[4].str());
    }
}

TEST_P(ObjectWrites, AWriteTheClerkMayNotDoLeavesNothingOfTheList) {
    const std::string known = NewObject("Known");
    // Counted after the known object is made, so any difference later comes from a list.
    const std::string before = Objects();
    // The first case puts an allowed change before the refused creation; the others create a
    // person first and are refused at the known object. Either way something had been written that
    // must be undone.
    struct Case {
        const char* why;
        std::string rights, list;
    } cases[] = {
        {"no create right on the class",
         "INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_INSDEL) VALUES ('BOB', 1, 1, 0)",
         "<SET_VALUE object=\"" + known + "\" property=\"-1\"><DATA>changed</DATA></SET_VALUE>" +
             NewPerson("A", "Nobody", "1")},
        {"no update right on the object",
         "INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_UPDATE) VALUES ('BOB', " + known + ", 0)",
         NewPerson("A", "Nobody", "1") + "<SET_VALUE object=\"" + known + "\" property=\"-1\"><DATA>changed</DATA>" +
             "</SET_VALUE>"},
        {"no update right on the object's own columns",
         "INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_UPDATE) VALUES ('BOB', " + known + ", 0)",
         NewPerson("A", "Nobody", "1") + "<SET_OBJECT object=\"" + known + "\"><NAME>changed</NAME></SET_OBJECT>"},
        {"no link from an object he may not change",
         "INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_UPDATE) VALUES ('BOB', " + known + ", 0)",
         NewPerson("A", "Nobody", "1") + "<LINK from=\"" + known + "\" to=\"$A\" relation=\"-1\"/>"},
    };
    for (const Case& c : cases) {
        // Clears the rights of the previous case. Otherwise an older restriction could cause the
        // refusal and hide that the current one is not checked.
        Sql("DELETE FROM SECURITY_CLASSES");
        Sql("DELETE FROM SECURITY_OBJECTS");
        Sql(c.rights);
        const std::string reply = Write(clerk, "2", c.list);
        EXPECT_EQ(reply.rfind("2 commandFail ", 0), 0u) << c.why << ": " << reply;
        EXPECT_NE(reply.find("Access denied"), std::string::npos) << c.why << ": " << reply;
        EXPECT_EQ(Objects(), before) << c.why;
        EXPECT_EQ(Phone(known), "none") << c.why;
        EXPECT_EQ(Value("select name from objects where object_id=" + known), "Known") << c.why;
        // Unfilled links belong to every new object of the class, so only links with a target
        // count as a trace of the list.
        EXPECT_EQ(Value("select count(*) from object_rels where object_id_to is not null"), "0") << c.why;
    }
}

TEST_P(ObjectWrites, AValueChangedSinceItWasLoadedFailsWithTheMessageGiven) {
    const std::string known = NewObject("Known");
    const std::string row = Value("select oprop_id from object_props where property_id=-1 and object_id=" + known);
    // Addresses the value by its row id. The form claims to have loaded old while the row holds
    // none, so the list fails with the given message, although the column to be written is another
    // one.
    const std::string stale = Write(clerk, "3",
                                    NewPerson("A", "New", "5") + "<SET_VALUE value=\"" + row +
                                        "\"><EXTENSION>7</EXTENSION><LOADED column=\"DATA\" "
                                        "message=\"Stav se změnil.\">old</LOADED></SET_VALUE>");
    // Replies are windows-1250 text.
    EXPECT_EQ(stale, "3 commandFail Stav se zm\xECnil.");
    // The person made before the failing element must be gone as well.
    EXPECT_EQ(Value("select count(*) from objects where name='New'"), "0");
    // The loaded value now equals the stored one, so the write goes through and the message stays
    // unused. With no variables in the list the reply ends after the command word.
    EXPECT_EQ(Write(clerk, "4",
                    "<SET_VALUE object=\"" + known +
                        "\" property=\"-1\"><DATA>new</DATA><LOADED message=\"x\">none</LOADED></SET_VALUE>"),
              "4 objectsWritten");
    EXPECT_EQ(Phone(known), "new");
}

TEST_P(ObjectWrites, InsideTheSessionsTransactionAFailedListLeavesTheEarlierOnes) {
    // The class is not given this property, so new objects have no row for it and the value below
    // needs insert to make one.
    Sql("INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-2, 'Mail', 0)");
    ASSERT_EQ(Ask(clerk, "1 startTransaction"), "1 transactionStarted");
    // Only the first 17 characters are fixed, up to and including the blank; the ids of the
    // variables follow.
    ASSERT_EQ(Write(clerk, "2", NewPerson("A", "Kept", "1") +
                                    "<SET_VALUE object=\"$A\" property=\"-2\" insert=\"1\"><DATA>a@b.cz</DATA>"
                                    "</SET_VALUE>")
                  .substr(0, 17),
              "2 objectsWritten ");
    // The person is made before the element that fails on an object that does not exist, so the
    // list has something to take back while the transaction stays open.
    EXPECT_EQ(Write(clerk, "3", NewPerson("B", "Dropped", "2") + "<SET_OBJECT object=\"-5\"><NAME>x</NAME></SET_OBJECT>")
                  .rfind("3 commandFail ", 0),
              0u);
    ASSERT_EQ(Ask(clerk, "4 commitTransaction"), "4 transactionCommited");
    // Only the failed list was undone; the commit still kept the earlier one.
    EXPECT_EQ(Value("select list(name) from objects where name in ('Kept', 'Dropped', 'RolledBack')"), "Kept");
    EXPECT_EQ(Value("select data from object_props where property_id=-2"), "a@b.cz");
    ASSERT_EQ(Ask(clerk, "5 startTransaction"), "5 transactionStarted");
    ASSERT_EQ(Write(clerk, "6", NewPerson("C", "RolledBack", "3")).substr(0, 17), "6 objectsWritten ");
    ASSERT_EQ(Ask(clerk, "7 rollbackTransaction"), "7 transactionRolledback");
    // This list succeeded, yet the rollback takes it back, so lists inside a session's transaction
    // do not commit on their own.
    EXPECT_EQ(Value("select list(name) from objects where name in ('Kept', 'Dropped', 'RolledBack')"), "Kept");
}

// onlyEmpty reuses a row without a value, else insert makes a new row with
// the class's default; a link's values likewise, from the relation's.
TEST_P(ObjectWrites, ValuesFillAnEmptyRowOrANewOneAndLinksTakeTheirValues) {
    Sql("INSERT INTO RELATION_PROPS (RELATION_ID, PROPERTY_ID, DATA) VALUES (-1, -1, 'since')");
    const std::string known = NewObject("Known"), other = NewObject("Other");
    // Sorted by row id, so the position in the text tells an old row that was filled from a new
    // one that was added.
    const std::string values = "select list(data, '|') from (select data from object_props where property_id=-1 and "
                               "state_flag=0 and object_id=" + known + " order by oprop_id)";
    const auto fill = [&](const std::string& id, const std::string& data) {
        return Write(clerk, id, "<SET_VALUE object=\"" + known + "\" property=\"-1\" onlyEmpty=\"1\" insert=\"1\">"
                                "<DATA>" + data + "</DATA></SET_VALUE>");
    };
    ASSERT_EQ(fill("1", "first"), "1 objectsWritten");
    EXPECT_EQ(Value(values), "none|first");  // the default row holds a value: a new row
    Sql("UPDATE OBJECT_PROPS SET DATA=NULL WHERE PROPERTY_ID=-1 AND DATA='none'");
    ASSERT_EQ(fill("2", "second"), "2 objectsWritten");
    // The emptied older row took the value and therefore comes first. A new row would have given
    // first|second, since the list leaves out nulls.
    EXPECT_EQ(Value(values), "second|first");
    const std::string linked = Write(clerk, "3", "<LINK var=\"L\" from=\"" + known + "\" to=\"" + other +
                                                     "\" relation=\"-1\"/><SET_VALUE link=\"$L\" property=\"-1\" "
                                                     "insert=\"1\"><DATA_TO>2024</DATA_TO></SET_VALUE>");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(linked, m, std::regex("3 objectsWritten L=(\\d+)"))) << linked;
    // The list set only DATA_TO; DATA came from the relation's default when the row was inserted.
    EXPECT_EQ(Value("select data || '-' || data_to from obj_rel_props where orel_id=" + m[1].str()), "since-2024");
    // The right is taken on the object the link starts from, and that alone must protect the
    // values of the link.
    Sql("INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_UPDATE) VALUES ('BOB', " + known + ", 0)");
    EXPECT_EQ(Write(clerk, "4", "<SET_VALUE link=\"" + m[1].str() + "\" property=\"-1\"><DATA>x</DATA></SET_VALUE>")
                  .rfind("4 commandFail ", 0),
              0u);
    EXPECT_EQ(Value("select data from obj_rel_props where orel_id=" + m[1].str()), "since");
}

INSTANTIATE_TEST_SUITE_P(Generation4, ObjectWrites, ::testing::Values(SchemaGeneration::V4), GenerationName);

}  // namespace
}  // namespace kx::test
