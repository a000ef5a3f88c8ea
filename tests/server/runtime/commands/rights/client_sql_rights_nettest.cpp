// SQL text of an ordinary user's client through the real KxSrv4: it reads
// the tables the server's commands keep only through the views filtered by
// his rights and his group's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/streams/hk_streams.h"
#include "server/runtime/commands/records_server_fixture.h"

namespace kx::test {
namespace client_sql_rights {

// The tests send numbered command lines as the clerk, whose user is BOB, or as the administrator,
// and look for words in the replies. A refusal shows as "no permission" in the reply. What really
// happened to the rows is then read with Value, so a refused command that still changed something
// would be noticed. The helpers here add the reading of framed replies and BOB's membership in a
// group, which only the tests about group rights ask for.
class ClientSqlRights : public RecordsServer {
protected:
    // The reply line and, for a stream frame, its payload after a "|".
    std::string Reply(TLineClient& client, const std::string& line) {
        // Ask runs first, as the argument, so the reply line has been read before the payload that
        // belongs to it. The line also tells whether a payload follows.
        return WithFramePayload(client, Ask(client, line));
    }
    // The query result stream of a query's stream reply ("" without one).
    std::string QueryResult(TLineClient& client, const std::string& reply) {
        // The payload packs several named streams, and only QUERYRESULT is returned. A missing
        // stream fails the test here, which matters to callers that only check that a name is
        // absent: an empty result would satisfy them.
        THKStreams streams;
        streams.LoadFromStream(FramePayload(client, reply));
        std::string result;
        EXPECT_TRUE(streams.GetStream("QUERYRESULT", result)) << reply;
        return result;
    }
    // BOB as a member of the group CLERKS.
    void JoinClerks() {
        // A group is a row of the same table as the users, marked by FLAG_GROUP 1. Rights given to
        // the name CLERKS then reach the users whose GROUP_NAME is CLERKS.
        Sql("INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('CLERKS', 1, 'Clerks')");
        // MATCHING (USER_NAME) lets this work whether or not BOB already has a row: an existing
        // one gets the group, otherwise a new one is added.
        Sql("UPDATE OR INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) "
            "VALUES ('BOB', 'CLERKS', 0, 'Bob') MATCHING (USER_NAME)");
    }
};

// An object's id as the statements below write it.
std::string Tag(const std::string& id) { return "id" + id + ";"; }

// A case-sensitive search for a piece of text. An empty part is found in every text, so the tables
// below that use "" for "nothing to check" must skip it before they expect absence.
bool Shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One object is hidden by a right of BOB himself, one by a right of his group, and one is open.
// Each view must drop the first two and keep the third, so a view that looked only at the user's
// own rights would fail on GroupHidden.
TEST_P(ClientSqlRights, TheViewsShowAClerkOnlyWhatHisAndHisGroupsRightsLetHimRead) {
    JoinClerks();
    const std::string own = NewObject("OwnHidden"), grouped = NewObject("GroupHidden"), open = NewObject("Open");
    Restrict(own, "select");
    // R_SELECT 0 on the group's name denies reading. BOB gets no row for this object, so only his
    // membership can hide it.
    Sql("INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) VALUES ('CLERKS', " + grouped + ", 0)");
    // Each object's property text carries its own id, so the reply of v_object_props tells whose
    // row was shown.
    for (const std::string& id : {own, grouped, open})
        Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + id + ", -1, 'phone" + id + "')");
    // The statements on ids wrap the number as "id7;". Without the closing mark a search for id 7
    // would also match 71, and without the prefix it could match other digits of the reply.
    const struct {
        std::string line, shown;
        std::vector<std::string> hidden;
    } cases[] = {
        {"1 sqlSelectAsTXT select name from v_objects", "Open", {"OwnHidden", "GroupHidden"}},
        {"2 sqlSelectAsTXT select 'id' || object_id || ';' from v_object_tree", Tag(open), {Tag(own), Tag(grouped)}},
        {"3 sqlSelectAsTXT select data from v_object_props", "phone" + open, {"phone" + own, "phone" + grouped}},
        {"4 sqlSelectAsTXT select 'id' || object_id || ';' from v_objects_history", Tag(open),
         {Tag(own), Tag(grouped)}},
    };
    // The administrator sends the same line as the clerk. His reply must contain the hidden rows,
    // which proves that they exist and that the clerk misses them because of his rights and not
    // for lack of data.
    for (const auto& c : cases) {
        const std::string clerkReply = Reply(clerk, c.line), adminReply = Reply(admin, c.line);
        EXPECT_TRUE(Shows(clerkReply, c.shown)) << c.line << "\n" << clerkReply;
        for (const std::string& hidden : c.hidden) {
            EXPECT_FALSE(Shows(clerkReply, hidden)) << c.line << "\n" << clerkReply;
            EXPECT_TRUE(Shows(adminReply, hidden)) << c.line << "\n" << adminReply;
        }
    }
}

// Here the right hangs on the definition and not on the object: both objects are open to the
// clerk, and only property -2, relation -2 and template 902 are closed to his group.
TEST_P(ClientSqlRights, TheViewsHideAPropertyARelationAndATemplateTheGroupMayNotRead) {
    JoinClerks();
    const std::string a = NewObject("A"), b = NewObject("B");
    // The definitions go in before the rights and the rows that refer to them. Relation -1 and
    // template 901 get no rights row, so they stand for what the clerk may read.
    for (const char* sql :
         {"INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-2, 'Salary', 0)",
          "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Colleague', 1)",
          "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-2, 'Rival', 1)",
          "INSERT INTO SECURITY_PROPERTIES (USER_NAME, PROPERTY_ID, R_SELECT) VALUES ('CLERKS', -2, 0)",
          "INSERT INTO SECURITY_RELATIONS (USER_NAME, RELATION_ID, R_SELECT) VALUES ('CLERKS', -2, 0)",
          "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION) VALUES (1, 901, 'OpenReport', 'rpt')",
          "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION) VALUES (1, 902, 'ClosedReport', 'rpt')",
          "INSERT INTO SECURITY_TEMPLATES (USER_NAME, SOL_ID, TEMPLATE_ID, R_ACCESS) VALUES ('CLERKS', 1, 902, 0)"})
        Sql(sql);
    // Both values belong to object A. The clerk must see phoneA and miss salaryA, so the view has
    // to filter property by property; hiding or showing the whole object would fail one of the two
    // checks.
    Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + a + ", -1, 'phoneA')");
    Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + a + ", -2, 'salaryA')");
    // The same pair of objects is joined twice, once by each relation, so nothing but the
    // relation's own right can tell the two rows apart. The query prints them as rel-1 and rel-2.
    Sql("INSERT INTO OBJECT_RELS (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, BIDIRECTIONAL) VALUES (" + a + ", " + b +
        ", -1, 1)");
    Sql("INSERT INTO OBJECT_RELS (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, BIDIRECTIONAL) VALUES (" + a + ", " + b +
        ", -2, 1)");
    const struct {
        std::string line, shown, hidden;
    } cases[] = {
        {"1 sqlSelectAsTXT select data from v_object_props", "phoneA", "salaryA"},
        {"2 sqlSelectAsTXT select 'rel' || relation_id from v_object_rels", "rel-1", "rel-2"},
        {"3 sqlSelectAsTXT select name from v_templates where sol_id = 1", "OpenReport", "ClosedReport"},
    };
    // As in the test before, the administrator's reply shows that the hidden row is there to be
    // found.
    for (const auto& c : cases) {
        const std::string clerkReply = Reply(clerk, c.line), adminReply = Reply(admin, c.line);
        EXPECT_TRUE(Shows(clerkReply, c.shown)) << c.line << "\n" << clerkReply;
        EXPECT_FALSE(Shows(clerkReply, c.hidden)) << c.line << "\n" << clerkReply;
        EXPECT_TRUE(Shows(adminReply, c.hidden)) << c.line << "\n" << adminReply;
    }
}

// Three settings tables are read through their views: per user, per user and solution, and per
// solution. The first two hold a row of SYSDBA beside one of BOB, and the clerk must get only the
// latter.
TEST_P(ClientSqlRights, TheSettingsViewsShowAUserHisOwnRowsAndTheSolutionsRows) {
    Sql("INSERT INTO CONF_USER (USER_NAME, SECTION, NAME, DATA) VALUES ('SYSDBA', 'MAIL', 'PW', 'adminpw')");
    Sql("INSERT INTO CONF_USERSOL (USER_NAME, SOL_ID, SECTION, NAME, DATA) VALUES ('SYSDBA', 1, 'MAIL', 'PW', 'adminpw')");
    // The name is stored in small letters here and in capitals in the next row. Both must come
    // back to the same user, so the views have to match user names without regard to case.
    Sql("INSERT INTO CONF_USER (USER_NAME, SECTION, NAME, DATA) VALUES ('bob', 'MAIL', 'PW', 'bobpw')");
    Sql("INSERT INTO CONF_USERSOL (USER_NAME, SOL_ID, SECTION, NAME, DATA) VALUES ('BOB', 1, 'MAIL', 'PW', 'bobsol')");
    // This row names no user; it belongs to solution 1, and the clerk is expected to read it.
    Sql("INSERT INTO CONF_SOLUTION (SOL_ID, SECTION, NAME, DATA) VALUES (1, 'MAIL', 'HOST', 'smtp')");
    for (const auto& [line, shown] : {std::pair<std::string, std::string>{"1 sqlSelectAsTXT select data from v_conf_user", "bobpw"},
                                      {"2 sqlSelectAsTXT select data from v_conf_usersol", "bobsol"},
                                      {"3 sqlSelectAsTXT select data from v_conf_solution", "smtp"}}) {
        // Each view is checked for the clerk's expected value and for the absence of the
        // administrator's.
        const std::string reply = Reply(clerk, line);
        EXPECT_TRUE(Shows(reply, shown)) << line << "\n" << reply;
        EXPECT_FALSE(Shows(reply, "adminpw")) << line << "\n" << reply;
    }
}

// Not one of the kept tables is written by a clerk's SQL, whichever command
// carries it; the engine's refusal comes back and the rows stay as they were.
TEST_P(ClientSqlRights, AClerksSqlWritesNoneOfTheKeptTables) {
    JoinClerks();
    const std::string id = NewObject("Kept");
    Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + id + ", -1, 'keptphone')");
    Sql("INSERT INTO CONF_USER (USER_NAME, SECTION, NAME, DATA) VALUES ('BOB', 'MAIL', 'PW', 'bobpw')");
    // The text starts with a space so that it can be appended directly to a statement. It is built
    // from the object's id before the loop below declares another id.
    const std::string where = " where object_id=" + id;
    // Statements of each kind, against object data, histories, settings, templates and the rights
    // table itself. Raising r_select in security_objects would let a user grant himself the
    // reading, so it must be refused like the rest.
    const std::string writes[] = {
        "update objects set name='Renamed'" + where,
        "insert into TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, TEMPLATE) values (0, 900, 'T', 'sht', "
        "'<SCHED_TASK/>')",
        "delete from object_tree" + where,
        "update object_props set data='x'" + where,
        "insert into object_rels (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID) values (" + id + ", " + id + ", -1)",
        "delete from obj_rel_props",
        "delete from object_props_txt",
        "delete from objects_history",
        "delete from location_history",
        "delete from object_props_history",
        "update conf_user set data='x'",
        "insert into conf_usersol (USER_NAME, SOL_ID, SECTION, NAME, DATA) values ('BOB', 1, 'A', 'B', 'C')",
        "delete from conf_solution",
        "update security_objects set r_select=1",
    };
    // A snapshot of five tables as one text. Its first part is "1Kept" for the untouched object; a
    // rename would turn it into "1Renamed" and a deletion would leave no such row. The expression
    // after the writes must stay the same as this one, or the comparison means nothing.
    const std::string before = Value("select count(*) || name from objects" + where + " group by name") + "|" +
                               Value("select list(data) from object_props") + "|" +
                               Value("select count(*) from object_tree" + where) + "|" +
                               Value("select count(*) from templates") + "|" + Value("select list(data) from conf_user");
    // Requests are numbered on across statements and commands. Fourteen statements sent twice use
    // 1 to 28, which leaves 90 and above free for the requests after the loop.
    int n = 0;
    for (const std::string& sql : writes) {
        SCOPED_TRACE(sql);
        // Each statement goes out twice: in the command line with sqlExec, and in the data block
        // with sqlTxt. The bare word sqlTxt marks the second way, since its statement is not part
        // of the line.
        for (const std::string& line : {"sqlExec " + sql, std::string("sqlTxt")}) {
            // This id is the request number and hides the object's id within the loop.
            const std::string id = std::to_string(++n);
            const std::string reply =
                line == "sqlTxt" ? AskWithData(clerk, id + " sqlTxt", "", sql) : Reply(clerk, id + " " + line);
            EXPECT_TRUE(Shows(reply, "no permission")) << reply;
        }
    }
    // The commands whose statement or values come in a data block.
    for (const auto& [line, data] :
         {std::pair<std::string, std::string>{"90 sqlSelectParams", "<P><![CDATA[select NAME from OBJECTS]]></P>"},
          {"91 sqlExecParams", "<P><![CDATA[update OBJECTS set NAME = 'Renamed']]></P>"}}) {
        // The statement travels inside a P element. The first of the two only reads, so this also
        // covers a plain select from a kept table.
        const std::string reply = AskWithData(clerk, line, "", data);
        EXPECT_TRUE(Shows(reply, "no permission")) << line << "\n" << reply;
    }
    const std::string after = Value("select count(*) || name from objects" + where + " group by name") + "|" +
                              Value("select list(data) from object_props") + "|" +
                              Value("select count(*) from object_tree" + where) + "|" +
                              Value("select count(*) from templates") + "|" + Value("select list(data) from conf_user");
    // The refusal texts alone would not show a write that happened before the error, so the stored
    // rows are compared too.
    EXPECT_EQ(after, before);
    // The server's own commands of the same session still write.
    EXPECT_EQ(Ask(clerk, "99 newObject \"classesKey=" + classKey + "\",name=Mine,SOL_ID=1").substr(0, 13),
              "99 newObject ");
    // The row is counted in the database, because the check above looks only at the start of the
    // reply.
    EXPECT_EQ(Value("select count(*) from objects where name='Mine'"), "1");
}

// A role the user does not hold leaves him the server's role for the
// server's commands and his SQL as restricted as without it.
TEST_P(ClientSqlRights, ARoleTheUserDoesNotHoldFallsBackToTheServersRole) {
    // A client of its own, so that the fixture's clerk keeps the session he already has.
    TLineClient pretender;
    // DBADMIN is asked for in the login but not granted to BOB in this test. The login must still
    // give a working session.
    LogIn(pretender, "clerk", "bob", ",role=DBADMIN");
    // Only the first 12 characters, "1 newObject ", are compared, because what follows them varies
    // with the object created.
    EXPECT_EQ(Ask(pretender, "1 newObject \"classesKey=" + classKey + "\",name=ByPretender,SOL_ID=1").substr(0, 12),
              "1 newObject ");
    EXPECT_EQ(Value("select count(*) from objects where name='ByPretender'"), "1");
    // The statement has no where clause, so if it were let through, the count below would find
    // renamed objects.
    const std::string refused = Ask(pretender, "2 sqlExec update objects set name='Renamed'");
    EXPECT_TRUE(Shows(refused, "no permission")) << refused;
    EXPECT_EQ(Value("select count(*) from objects where name='Renamed'"), "0");
}

// Plain reads of the kept tables are refused; the views, the catalogue and
// the other tables answer, and so do the reading procedures, by his rights.
TEST_P(ClientSqlRights, AClerksSqlReadsTheKeptTablesOnlyByHisRights) {
    const std::string hidden = NewObject("Hidden"), open = NewObject("Open");
    Restrict(hidden, "select");
    // A reply must contain expected and must not contain absent, where "" means no such check. The
    // marks 'n:' and 'p:' make a bare result recognisable: no rows of the hidden object give
    // "n:0", and an absent path, turned into '-' by coalesce, gives "p:-". In case 12 no message
    // has the id -1, so "rowsAffected 0" shows that the update was accepted and found nothing,
    // unlike a refusal.
    const struct {
        std::string line, expected, absent;
    } cases[] = {
        {"1 sqlSelectAsTXT select name from objects", "no permission", "Hidden"},
        {"2 sqlSelect select * from conf_user", "no permission", ""},
        {"3 sqlSelectAsTXT select count(*) from objects_history", "no permission", ""},
        {"4 sqlSelectAsTXT select * from templates", "no permission", ""},
        {"5 sqlSelectAsTXT select DBVERSION from dbversion", "4.0.0", ""},
        {"6 sqlSelectAsTXT select name from classes where sol_id=1", "Person", ""},
        {"7 sqlSelectAsTXT select rdb$relation_name from rdb$relations where rdb$relation_name='OBJECTS'", "OBJECTS",
         ""},
        {"8 sqlSelectAsTXT select o.O_NAME from OBJECTS_BY_KEY(1, " + open + ") o", "Open", ""},
        {"9 sqlSelectAsTXT select 'n:' || count(*) from OBJECTS_BY_KEY(1, " + hidden + ") o", "n:0", "Hidden"},
        {"10 sqlSelectAsTXT select 'p:' || coalesce(path, '-') from OBJECT_FULL_NAME(1, " + hidden + ", ' ')", "p:-",
         "Hidden"},
        {"11 sqlSelectAsTXT select path from OBJECT_FULL_NAME(1, " + open + ", ' ')", "Open", ""},
        {"12 sqlExec update v_messages set received=null where message_id=-1", "12 rowsAffected 0", ""},
    };
    for (const auto& c : cases) {
        const std::string reply = Reply(clerk, c.line);
        EXPECT_TRUE(Shows(reply, c.expected)) << c.line << "\n" << reply;
        // An empty text would be found in any reply and fail the check, so it is skipped.
        if (!c.absent.empty()) {
            EXPECT_FALSE(Shows(reply, c.absent)) << c.line << "\n" << reply;
        }
    }
}

// A designer's SQL keeps his role's rights on the definition tables (the
// classes manager writes allowed children and class maps by SQL) and gains
// none on the kept tables; hidden objects stay unnamed.
TEST_P(ClientSqlRights, ADesignersSqlWritesTheDefinitionsAndNoneOfTheKeptTables) {
    const std::string hidden = NewObject("Hidden");
    Restrict(hidden, "select");
    // As the users' administration makes a designer: his role and its companion.
    Sql("GRANT DESIGN TO BOB");
    // The login below names only DESIGN; this second role is granted but not asked for there.
    Sql("GRANT DESIGN_SQL TO BOB");
    TLineClient designer;
    // The grants must come first, because a session takes its role when it logs in. The alias and
    // the user are the clerk's, so only the role differs from his usual session.
    LogIn(designer, "clerk", "bob", ",role=DESIGN");
    // Case 1 makes the class Person an allowed child of itself, one row for one class, hence
    // "rowsAffected 1". The other cases show that the same session is refused on objects and gets
    // no path for the hidden one.
    const struct {
        std::string line, expected, absent;
    } cases[] = {
        {"1 sqlExec insert into class_cn_children (sol_id, class_id, child_id) select sol_id, class_id, class_id "
         "from classes where name='Person'",
         "1 rowsAffected 1", ""},
        {"2 sqlExec update objects set name='Renamed' where object_id=" + hidden, "no permission", ""},
        {"3 sqlSelectAsTXT select name from objects", "no permission", "Hidden"},
        {"4 sqlSelectAsTXT select 'p:' || coalesce(path, '-') from OBJECT_FULL_NAME(1, " + hidden + ", ' ')", "p:-",
         "Hidden"},
    };
    for (const auto& c : cases) {
        const std::string reply = Reply(designer, c.line);
        EXPECT_TRUE(Shows(reply, c.expected)) << c.line << "\n" << reply;
        if (!c.absent.empty()) {
            EXPECT_FALSE(Shows(reply, c.absent)) << c.line << "\n" << reply;
        }
    }
    // The new row is read back through its class, which confirms that the designer's insert was
    // kept.
    EXPECT_EQ(Value("select count(*) from class_cn_children c join classes k on k.sol_id=c.sol_id and "
                    "k.class_id=c.class_id where k.name='Person'"),
              "1");
    // The object is hidden from the designer, yet his update must fail with a refusal and leave
    // the name as it was.
    EXPECT_EQ(Value("select name from objects where object_id=" + hidden), "Hidden");
    // The server's own commands of the designer's session still write.
    EXPECT_EQ(Ask(designer, "5 newObject \"classesKey=" + classKey + "\",name=ByDesigner,SOL_ID=1").substr(0, 12),
              "5 newObject ");
}

// The counterpart of the refusals: the same kind of update and plain select that a clerk is denied
// must work for the administrator.
TEST_P(ClientSqlRights, AnAdministratorKeepsFullSql) {
    const std::string id = NewObject("Plain");
    // The whole reply is compared, so exactly one row has to be changed.
    EXPECT_EQ(Ask(admin, "1 sqlExec update objects set name='Renamed' where object_id=" + id), "1 rowsAffected 1");
    EXPECT_EQ(Value("select name from objects where object_id=" + id), "Renamed");
    EXPECT_TRUE(Shows(Reply(admin, "2 sqlSelectAsTXT select name from objects"), "Renamed"));
}

// Inside a clerk's explicit transaction his SQL is refused as well, and the
// transaction ends as asked.
TEST_P(ClientSqlRights, AClerksTransactionKeepsTheRefusals) {
    const std::string id = NewObject("Kept");
    // From here to the commit the clerk's requests belong to one transaction, so their order
    // matters.
    EXPECT_EQ(Ask(clerk, "1 startTransaction"), "1 transactionStarted");
    EXPECT_TRUE(Shows(Reply(clerk, "2 sqlExec update objects set name='R' where object_id=" + id), "no permission"));
    // The read through the view comes after the refused update on purpose: the refusal must leave
    // the transaction open and usable.
    EXPECT_TRUE(Shows(Reply(clerk, "3 sqlSelectAsTXT select name from v_objects"), "Kept"));
    // The reply is compared letter for letter, in the spelling the server sends.
    EXPECT_EQ(Ask(clerk, "4 commitTransaction"), "4 transactionCommited");
    // Read after the commit, so a change that the transaction had carried along would show here.
    EXPECT_EQ(Value("select name from objects where object_id=" + id), "Kept");
}

// The statements of a time sheet request are the client's SQL as well.
TEST_P(ClientSqlRights, AClerksTimeSheetStatementsKeepHisRights) {
    const std::string hidden = NewObject("Hidden"), open = NewObject("Open");
    Restrict(hidden, "select");
    // The update aims at the object the clerk may see, so the refusal can only come from writing
    // the table and not from the object being hidden.
    const std::string update = "<TS_ITEM_UPDATE><UPDATE><![CDATA[update objects set name = 'R' where object_id = " +
                               open + "]]></UPDATE></TS_ITEM_UPDATE>";
    // The command has its own failure word, and the reason must come with it.
    const std::string refused = AskWithData(clerk, "1 tsItemUpdate", "", update);
    EXPECT_TRUE(Shows(refused, "1 tsItemUpdateFailed") && Shows(refused, "no permission")) << refused;
    EXPECT_EQ(Value("select name from objects where object_id=" + open), "Open");
    const std::string groups = "<TS_GROUPS_REQUEST><GROUPS><GROUP><![CDATA[select name from v_objects]]></GROUP>"
                               "</GROUPS></TS_GROUPS_REQUEST>";
    // The line and its payload are read in two steps here. The assertion between them stops the
    // test when no groups were sent, before a payload is awaited that would not come.
    const std::string header = AskWithData(clerk, "2 tsGroupsRequest", "", groups);
    ASSERT_TRUE(Shows(header, " tsGroups")) << header;
    const std::string listed = FramePayload(clerk, header);
    EXPECT_TRUE(Shows(listed, "Open")) << listed;
    EXPECT_FALSE(Shows(listed, "Hidden")) << listed;
    // The same kind of request with the plain table in place of the view must be refused, as in
    // ordinary SQL.
    const std::string items = "<TS_ITEMS_REQUEST><ITEMS><ITEM><![CDATA[select name from objects]]></ITEM>"
                              "</ITEMS></TS_ITEMS_REQUEST>";
    const std::string itemsReply = AskWithData(clerk, "3 tsItemsRequest", "", items);
    EXPECT_TRUE(Shows(itemsReply, "no permission")) << itemsReply;
}

// A query template that an administrator stored keeps the server's rights
// when a clerk runs it: it reads the objects table that his own SQL may not.
TEST_P(ClientSqlRights, AnAdministratorsStoredQueryStillRunsForAClerk) {
    // The id is not needed, because the stored query finds the object by its name.
    NewObject("Stored");
    {
        // The template is saved through a separate login as SYSDBA, which makes an administrator
        // its author. That login is closed before the clerk runs the query.
        TPlatform p;
        std::string error, version, type;
        ASSERT_TRUE(p.Login("seed", database, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
        ASSERT_TRUE(p.SaveTemplate("<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERY name=\"Names\">"
                                   "<SQL name=\"ITEMS\"><![CDATA[select NAME from OBJECTS where NAME = 'Stored']]>"
                                   "</SQL></QUERY>",
                                   "location=Names,SOL_ID=1", error))
            << error;
        p.Disconnect();
    }
    const std::string reply = AskWithData(clerk, "1 cxQuerySetParams", "ver=4.0,location=Names,SOL_ID=1", "<X/>");
    // Only a stream reply has a payload to unpack, so the test stops here on any other answer.
    ASSERT_TRUE(Shows(reply, "1 stream ")) << reply;
    const std::string result = QueryResult(clerk, reply);
    EXPECT_TRUE(Shows(result, "Stored")) << result;
}

// A query template a clerk stored himself is his SQL: it runs with his rights.
TEST_P(ClientSqlRights, AClerksOwnStoredQueryRunsWithHisRights) {
    const std::string hidden = NewObject("Hidden");
    NewObject("Open");
    Restrict(hidden, "select");
    // Stores a query on the given table under the given location, as the clerk. The assertion
    // inside leaves only this lambda when it fails; the test itself goes on.
    const auto store = [&](const std::string& location, const std::string& table) {
        const std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERY name=\"" + location +
                                "\"><SQL name=\"ITEMS\"><![CDATA[select NAME from " + table + "]]></SQL></QUERY>";
        ASSERT_EQ(AskWithData(clerk, "1 uploadTemplate", "location=" + location + ",extension=qry,SOL_ID=1", doc),
                  "1 templateUploaded location=" + location + ",extension=qry,SOL_ID=1");
    };
    // Two queries that differ only in their source: the kept table, which must fail for the clerk,
    // and its view, which must answer with the open object alone.
    store("Raw", "OBJECTS");
    store("Viewed", "V_OBJECTS");
    const std::string raw = AskWithData(clerk, "2 cxQuerySetParams", "ver=4.0,location=Raw,SOL_ID=1", "<X/>");
    EXPECT_TRUE(Shows(raw, "2 commandFail") && Shows(raw, "no permission")) << raw;
    // The same stored query through a second command, which takes the location in its line and
    // needs no data block. It must not be a way around the refusal.
    const std::string older = Ask(clerk, "3 cxQueryExecute location=Raw,SOL_ID=1");
    EXPECT_TRUE(Shows(older, "no permission")) << older;
    const std::string viewed = AskWithData(clerk, "4 cxQuerySetParams", "ver=4.0,location=Viewed,SOL_ID=1", "<X/>");
    ASSERT_TRUE(Shows(viewed, "4 stream ")) << viewed;
    const std::string result = QueryResult(clerk, viewed);
    EXPECT_TRUE(Shows(result, "Open")) << result;
    EXPECT_FALSE(Shows(result, "Hidden")) << result;
    // The administrator runs the clerk's query with the clerk's rights.
    const std::string byAdmin = AskWithData(admin, "5 cxQuerySetParams", "ver=4.0,location=Raw,SOL_ID=1", "<X/>");
    // The refusal comes although the administrator's own SQL may read the table: what counts is
    // who stored the query, not who runs it.
    EXPECT_TRUE(Shows(byAdmin, "5 commandFail") && Shows(byAdmin, "no permission")) << byAdmin;
    const std::string viewedByAdmin =
        AskWithData(admin, "6 cxQuerySetParams", "ver=4.0,location=Viewed,SOL_ID=1", "<X/>");
    ASSERT_TRUE(Shows(viewedByAdmin, "6 stream ")) << viewedByAdmin;
    // Hidden is restricted for the clerk and not for the administrator, so its absence here shows
    // whose rights were used. QueryResult fails by itself when there is no result, so an empty
    // answer cannot pass unnoticed.
    EXPECT_FALSE(Shows(QueryResult(admin, viewedByAdmin), "Hidden"));
}

// Scripts a clerk sends are his SQL text too, whichever command carries them.
TEST_P(ClientSqlRights, AClerksScriptsKeepHisRights) {
    const std::string id = NewObject("Scripted");
    // One statement serves both script forms, so their outcomes can be compared directly.
    const std::string rename = "update OBJECTS set NAME = 'Renamed' where OBJECT_ID = " + id;
    const std::string dbs = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<DBSETUP><UPDATE><![CDATA[" + rename +
                            "]]></UPDATE></DBSETUP>";
    // The two script commands report failure with different words, sqlTxtFailed here and
    // commandFail below, but both must give the reason.
    const std::string sent = AskWithData(clerk, "1 executeDbsScript", "", dbs);
    EXPECT_TRUE(Shows(sent, "1 sqlTxtFailed") && Shows(sent, "no permission")) << sent;
    const std::string script = AskWithData(clerk, "2 sqlScript", "", rename + ";\n");
    EXPECT_TRUE(Shows(script, "2 commandFail") && Shows(script, "no permission")) << script;
    // The script is sent again inside an explicit transaction, where it must be refused in the
    // same way.
    EXPECT_EQ(Ask(clerk, "3 startTransaction"), "3 transactionStarted");
    const std::string inside = AskWithData(clerk, "4 executeDbsScript", "", dbs);
    EXPECT_TRUE(Shows(inside, "4 sqlTxtFailed") && Shows(inside, "no permission")) << inside;
    Ask(clerk, "5 rollbackTransaction");
    EXPECT_EQ(Value("select NAME from OBJECTS where OBJECT_ID = " + id), "Scripted");
    // An administrator's scripts keep full rights.
    EXPECT_EQ(AskWithData(admin, "6 executeDbsScript", "", dbs), "6 sqlTxtDone");
    // This is the very script the clerk sent. Its success here proves that it was well formed and
    // that the clerk was stopped by his rights.
    EXPECT_EQ(Value("select NAME from OBJECTS where OBJECT_ID = " + id), "Renamed");
}

// A user's SQL reaches the messages sent to him or by him and the selections
// of his own name, his group's and everybody's; the other users' stay hidden
// and unchanged, whichever user asks. The server's commands keep theirs.
TEST_P(ClientSqlRights, AUsersSqlReachesOnlyHisOwnMessagesAndTheSelectionsSharedWithHim) {
    JoinClerks();
    // Joe gets a database entry of his own that leads to the same database, so both users work on
    // the same rows. It has to be listed before he logs in through it.
    ListServerDatabase(server, "joe", database, kPassword, "JOE");
    TLineClient joe;
    LogIn(joe, "joe", "joe", "");
    // The selection without a user is the one for everybody. Joe's is stored in small letters,
    // which must not keep it from him.
    for (const char* sql :
         {"INSERT INTO MESSAGES (SUBJECT, USER_NAME_FROM, USER_NAME_TO, BODY) VALUES ('ToBob', 'SYSDBA', 'BOB', 'b')",
          "INSERT INTO MESSAGES (SUBJECT, USER_NAME_FROM, USER_NAME_TO, BODY) VALUES ('ToJoe', 'SYSDBA', 'JOE', 'j')",
          "INSERT INTO MESSAGES (SUBJECT, USER_NAME_FROM, USER_NAME_TO, BODY) VALUES ('ToAdmin', 'SYSDBA', 'SYSDBA', 'a')",
          "INSERT INTO SELECTIONS (SOL_ID, NAME, USER_NAME) VALUES (1, 'SelBOB', 'BOB')",
          "INSERT INTO SELECTIONS (SOL_ID, NAME, USER_NAME) VALUES (1, 'SelJOE', 'joe')",
          "INSERT INTO SELECTIONS (SOL_ID, NAME, USER_NAME) VALUES (1, 'SelClerks', 'CLERKS')",
          "INSERT INTO SELECTIONS (SOL_ID, NAME, USER_NAME) VALUES (1, 'SelAll', NULL)",
          "INSERT INTO SELECTIONS (SOL_ID, NAME, USER_NAME) VALUES (1, 'SelAdmin', 'SYSDBA')"})
        Sql(sql);
    // Writes the messages and selections as one text to compare before and after, for example
    // "ToBob:b:-". The inner selects sort the rows so that the order is the same both times.
    // Missing values become '-', because joining a null would make the whole item null and drop it
    // from the list.
    const auto kept = [&] {
        return Value("select list(subject || ':' || body || ':' || coalesce(cast(received as varchar(30)), '-'), ' ') from "
                     "(select * from messages order by subject)") + "|" +
               Value("select list(name || ':' || coalesce(note, '-'), ' ') from (select * from selections order by name)");
    };
    const std::string before = kept();
    // The fields own and other are message subjects the user must and must not see. The name also
    // ends the name of his selection, so BOB leads to SelBOB in the statements below.
    struct User {
        TLineClient* client;
        std::string name, own, other;
        std::vector<std::string> selections, hiddenSelections;
    };
    // Only BOB was put into CLERKS, so SelClerks is listed for him and hidden from Joe, while
    // SelAll is visible to both.
    const User users[] = {
        {&clerk, "BOB", "ToBob", "ToJoe", {"SelBOB", "SelClerks", "SelAll"}, {"SelJOE", "SelAdmin"}},
        {&joe, "JOE", "ToJoe", "ToBob", {"SelJOE", "SelAll"}, {"SelBOB", "SelClerks", "SelAdmin"}},
    };
    int n = 0;
    // One counter numbers the requests of both users, so no number is used twice; the last request
    // of the test, 90, lies well above its reach.
    const auto ask = [&](const User& u, const std::string& line) {
        return Reply(*u.client, std::to_string(++n) + " " + line);
    };
    for (const User& u : users) {
        SCOPED_TRACE(u.name);
        for (const char* table : {"messages", "messages_history", "selections"}) {
            const std::string reply = ask(u, std::string("sqlSelectAsTXT select * from ") + table);
            EXPECT_TRUE(Shows(reply, "no permission")) << reply;
        }
        // The test writes no history row itself, so finding the subject in v_messages_history
        // relies on the insert into MESSAGES having left one.
        for (const char* view : {"v_messages", "v_messages_history"}) {
            const std::string reply = ask(u, std::string("sqlSelectAsTXT select subject from ") + view);
            EXPECT_TRUE(Shows(reply, u.own)) << reply;
            EXPECT_FALSE(Shows(reply, u.other) || Shows(reply, "ToAdmin")) << reply;
        }
        const std::string listed = ask(u, "sqlSelectAsTXT select name from v_selections");
        for (const std::string& name : u.selections) EXPECT_TRUE(Shows(listed, name)) << listed;
        for (const std::string& name : u.hiddenSelections) EXPECT_FALSE(Shows(listed, name)) << listed;
        // Writes reach no row of another user; those that name one are refused.
        for (const std::string& sql : {std::string("update v_messages set body='x' where subject='") + u.other + "'",
                                       std::string("delete from v_messages where subject='ToAdmin'"),
                                       std::string("update v_selections set note='x' where name='SelAdmin'")})
            EXPECT_TRUE(Shows(ask(u, "sqlExec " + sql), " rowsAffected 0")) << sql;
        // These statements forge a sender, hand a message over to others, change the shared
        // selection, plant one for SYSDBA, or turn the user's own selection into one for
        // everybody. SelAll shows the difference between the two rights: both users may read it
        // and neither may change it.
        for (const std::string& sql :
             {std::string("insert into v_messages (subject, user_name_from, user_name_to) values ('Forged', 'SYSDBA', "
                          "'ADA')"),
              std::string("update v_messages set user_name_to='ADA', user_name_from='ADA' where subject='") + u.own + "'",
              std::string("update v_selections set note='x' where name='SelAll'"),
              std::string("delete from v_selections where name='SelAll'"),
              std::string("insert into v_selections (sol_id, name, user_name) values (1, 'Planted', 'SYSDBA')"),
              std::string("update v_selections set user_name=null where name='Sel") + u.name + "'"}) {
            const std::string reply = ask(u, "sqlExec " + sql);
            // The wording of the refusal may differ between these statements, so the check is that
            // no row count comes back. Even "rowsAffected 0" would fail here, since it means the
            // statement was accepted.
            EXPECT_FALSE(Shows(reply, " rowsAffected ")) << sql << "\n" << reply;
        }
    }
    // Compared once after both users, and before the permitted writes below, which do change these
    // rows.
    EXPECT_EQ(kept(), before);
    // His own rows he writes: a reminder marked read, his selection's note, a message he sends.
    for (const auto& [u, sql] :
         {std::pair<const User*, std::string>{&users[0], "update v_messages set received='2024-05-10 12:00:00' where "
                                                           "subject='ToBob'"},
          {&users[0], "update v_selections set note='mine' where name='SelBOB'"},
          {&users[1], "insert into v_messages (subject, user_name_from, user_name_to) values ('FromJoe', 'JOE', 'BOB')"}}) {
        const std::string reply = ask(*u, "sqlExec " + sql);
        EXPECT_TRUE(Shows(reply, " rowsAffected 1")) << sql << "\n" << reply;
    }
    // The column is read from the table itself, so the write through the view must have reached
    // the stored row.
    EXPECT_EQ(Value("select count(*) from messages where subject='ToBob' and received is not null"), "1");
    EXPECT_EQ(Value("select note from selections where name='SelBOB'"), "mine");
    // Joe's message is addressed to BOB, so it must appear in BOB's view although another user
    // wrote it through SQL.
    EXPECT_TRUE(Shows(ask(users[0], "sqlSelectAsTXT select subject from v_messages"), "FromJoe"));
    // The server's commands of the clerk's session still keep a shared selection.
    const std::string stored = AskWithData(clerk, "90 uploadSelection", "name=Shared,db=1", "<SEL/>");
    EXPECT_EQ(stored.substr(0, 21), "90 selectionUploaded ") << stored;
    // The stored row has no user name, which makes it a selection for everybody. The command may
    // write such a row, while the clerk's SQL on SelAll was refused above.
    EXPECT_EQ(Value("select count(*) from selections where name='Shared' and user_name is null"), "1");
}

// The tests above are parameterized and run only through this line, each once, with the V4 schema.
INSTANTIATE_TEST_SUITE_P(NewGeneration, ClientSqlRights, ::testing::Values(SchemaGeneration::V4), GenerationName);

}  // namespace client_sql_rights
}  // namespace kx::test
