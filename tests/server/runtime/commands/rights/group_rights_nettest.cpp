// Rights set on a group reach its members, through the real KxSrv4 on
// installer-made databases of both generations: CLERK1 of the group CLERKS,
// JOE of no group (his own rows), and the administrator who makes the
// objects. Lists, search, names, paths, values, links, solutions and
// templates; no name of an object the user may not read is shown. (An
// upgraded older database: tests/schemer/rights_upgrade_dbtest.cpp.)
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "common/xml/xml_document.h"
#include "support/direct_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx::test {
namespace {

// Builds a database of the generation under test, seeds it by direct SQL, starts the server on it
// and logs in three clients that the tests share. Objects are made through the administrator's
// connection, while rights rows are written straight into the tables. A test then sends the same
// request as different users and compares the replies. The fields filled in SetUp hide the
// different key forms of the two generations, so they must be set before a test makes an object.
class GroupRights : public ::testing::TestWithParam<SchemaGeneration> {
protected:
    void SetUp() override {
        SchemaDbOptions options;
        options.generation = GetParam();
        v4 = GetParam() == SchemaGeneration::V4;
        // The database goes under the server's root, and everything up to Start() is preparation:
        // schema, seed rows and listed aliases come first, logins last.
        database = CreateSchemaDatabase(server.Root(), options);
        if (v4) {
            for (const char* sql :
                 {"INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')",
                  "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2)",
                  "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 2, 'Firm', 2)",
                  "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-1, 'Phone', 0)",
                  "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 2, -1)",
                  "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Colleague', 1)",
                  "INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('CLERKS', 1, 'Clerks')",
                  "INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) "
                  "VALUES ('CLERK1', 'CLERKS', 0, 'Clerk One')"})
                Sql(sql);
            // In the newer generation a class key is the solution id and the class id, so "1,2" is
            // class 2 of solution 1, exactly as inserted above.
            personKey = "1,1";
            firmKey = "1,2";
            relationKey = "0,-1";
        } else {
            Sql("INSERT INTO CLASSES (NAME, FIXED_NAME) VALUES ('Person', 2)");
            // The inserts of this generation give no id, so it is read back as the highest one.
            // Each read must directly follow its insert: after Firm is inserted, the maximum is no
            // longer Person's.
            personKey = "1," + Value("select max(rpl_guid_id) from classes");
            Sql("INSERT INTO CLASSES (NAME, FIXED_NAME) VALUES ('Firm', 2)");
            firmKey = "1," + Value("select max(rpl_guid_id) from classes");
            Sql("INSERT INTO RELATIONS (NAME, BIDIRECTIONAL) VALUES ('Colleague', 1)");
            relationKey = "1," + Value("select max(rpl_guid_id) from relations");
            Sql("INSERT INTO SECURITY_GROUPS (NAME) VALUES ('Clerks')");
            // Kept for HideObject, which in this generation writes its rows for this group id.
            group = Value("select max(rpl_guid_id) from security_groups");
            Sql("INSERT INTO SECURITY_MEMBERS (USER_NAME, SECURITY_GROUPS_DB, SECURITY_GROUPS_ID) VALUES "
                "('CLERK1', 1, " + group + ")");
            // LogIn asks for role=DESIGN in this generation, so both users need the role granted
            // before they connect.
            for (const char* sql : {"GRANT DESIGN TO CLERK1", "GRANT DESIGN TO JOE"}) Sql(sql);
        }
        // Three aliases lead to the same database, the last two listed for CLERK1 and JOE, so the
        // clients see the same objects and differ in their rights alone.
        ListServerDatabase(server, "main", database, kListedPassword);
        ListServerDatabase(server, "clerk1", database, kListedPassword, "CLERK1");
        ListServerDatabase(server, "joe", database, kListedPassword, "JOE");
        ASSERT_TRUE(server.Start()) << server.Error();
        LogIn(admin, "main", "sysdba");
        LogIn(clerk1, "clerk1", "clerk1");
        LogIn(joe, "joe", "joe");
    }

    void LogIn(TLineClient& client, const std::string& alias, const std::string& user) {
        ASSERT_TRUE(client.Connect(server.Port()));
        // The server sends a line on connecting; it is taken off first, or Ask would return it as
        // the answer to the login.
        ASSERT_TRUE(client.ReadLine());
        const std::string reply = Ask(client, "login database=" + alias + ",username=" + user + ",password=" +
                                                  kListedPassword + ",GUI=1" + (v4 ? "" : ",role=DESIGN"));
        ASSERT_EQ(reply.substr(0, 6), "logged") << reply;
    }

    // Works on the database directly, past the server, so it can plant rows or check stored state
    // whatever rights a client has.
    void Sql(const std::string& sql) { DirectSql(database, sql); }
    std::string Value(const std::string& sql) { return DirectValue(database, sql); }
    // The solution id that requests carry: 1, the solution SetUp inserts, in the newer generation,
    // and 0 in the older one.
    std::string Sol() const { return v4 ? "1" : "0"; }

    // A new object made by the administrator; its id.
    std::string NewObject(const std::string& classKey, const std::string& name, const std::string& parent = {}) {
        // Parameters that contain a comma stand in quotes, because the comma also separates
        // parameters. With parent "7" the request gains "parentKey=1,7"; with an empty parent the
        // parameter is left out and the object becomes a top one.
        const std::string created =
            Ask(admin, "1 newObject \"classesKey=" + classKey + "\",name=" + name +
                           (parent.empty() ? "" : ",\"parentKey=1," + parent + "\"") + ",SOL_ID=" + Sol());
        std::smatch m;
        // The new id is cut from the reply, so a reply starting 1 newObject "key=1,42", gives
        // "42". A reply of another form marks the test failed without stopping it, and "0" is
        // returned in place of an id.
        if (!std::regex_match(created, m, std::regex("1 newObject \"key=1,(\\d+)\",.*"))) ADD_FAILURE() << created;
        return m.size() > 1 ? m[1].str() : "0";
    }
    // A rights row of a user or group on an object that takes the read right.
    void HideObject(const std::string& holder, const std::string& id) {
        // The holder counts in the newer generation alone. In the older one the row is written for
        // the group of SetUp, which is why callers may pass an empty holder there.
        if (v4) {
            Sql("INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) VALUES ('" + holder + "', " + id +
                ", 0)");
        } else {
            Sql("INSERT INTO SECURITY_OBJECTS (SECURITY_GROUPS_DB, SECURITY_GROUPS_ID, OBJECTS_DB, OBJECTS_ID, "
                "R_SELECT) VALUES (1, " + group + ", 1, " + id + ", 0)");
        }
    }

    // The names of the top objects a user is shown.
    std::string TopNames(TLineClient& client) {
        // 4.x: the children of the root 0; 3.x: the top level, asked without parameters.
        const std::string header = Ask(client, v4 ? "5 getObjectChildren \"key=1,0\",SOL_ID=1" : "5 getObjectChildren");
        // The header is only the first part of the answer; the names are in the bytes that follow
        // it.
        return FramePayload(client, header);
    }
    // Returns the whole reply line with its request number. The number is fixed, so replies about
    // two different ids can be compared as plain strings.
    std::string FullName(TLineClient& client, const std::string& id) {
        return Ask(client, "6 getObjectFullName \"key=1," + id + "\",SOL_ID=" + Sol());
    }
    std::string Path(TLineClient& client, const std::string& id) {
        return Ask(client, "7 getObjectPath \"key=1," + id + "\",SOL_ID=" + Sol());
    }
    // The ids of the objects a name search finds.
    std::string Found(TLineClient& client, const std::string& text) {
        // The solution is fixed at 1, so this suits the newer generation; the tests that call it
        // skip the older one.
        const std::string header = Ask(client, "8 search SOL_ID=1,text=" + text + ",scope=name");
        XmlDocument xml = XmlDocument::LoadMemory(FramePayload(client, header));
        std::string ids;
        // Ids are joined in the order of the reply, so objects 5 and 6 give "5,6" and an empty
        // result gives an empty string. Comparing the string therefore checks the order as well.
        for (const auto& o : xml.select("/SEARCH/OBJECT")) ids += (ids.empty() ? "" : ",") + o.attr("id");
        return ids;
    }

    // Members are destroyed in reverse order of declaration, so the clients go before the server
    // they are connected to.
    TServerProcess server;
    TLineClient admin, clerk1, joe;
    std::string database, personKey, firmKey, relationKey, group;
    bool v4 = true;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_P(GroupRights, AClassTheGroupMayNotReadIsHiddenFromItsMemberOnly) {
    if (!v4) GTEST_SKIP() << "class rights are rows of the newer generation";
    const std::string alice = NewObject(personKey, "Alice"), acme = NewObject(firmKey, "Acme");
    // Class 1 is Person, so the row takes all four rights on Alice from the group and leaves Acme,
    // a Firm, untouched.
    Sql("INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_SELECT, R_UPDATE, R_INSDEL, R_MOVE) "
        "VALUES ('CLERKS', 1, 1, 0, 0, 0, 0)");
    // The replies for an id that no object has serve as the pattern: a hidden object must be
    // answered in just the same words, or the difference would tell the clerk that it exists.
    const std::string unknownName = FullName(clerk1, "999999"), unknownPath = Path(clerk1, "999999");
    struct Case {
        const char* user;
        TLineClient* client;
        bool seesAlice;
    };
    for (const Case& c : {Case{"CLERK1", &clerk1, false}, Case{"JOE", &joe, true}, Case{"SYSDBA", &admin, true}}) {
        SCOPED_TRACE(c.user);
        const std::string top = TopNames(*c.client);
        EXPECT_TRUE(Has(top, "Acme")) << top;
        EXPECT_EQ(Has(top, "Alice"), c.seesAlice) << top;
        // Both names match A*, so the expected list is Alice and then Acme for those who may read
        // Person, and Acme alone for the clerk.
        EXPECT_EQ(Found(*c.client, "A*"), c.seesAlice ? alice + "," + acme : acme);
        if (c.seesAlice) {
            EXPECT_EQ(FullName(*c.client, alice), "6 objectFullName Alice");
            EXPECT_EQ(Path(*c.client, alice), "7 objectPath Alice");
        } else {
            EXPECT_EQ(FullName(*c.client, alice), unknownName);
            EXPECT_EQ(Path(*c.client, alice), unknownPath);
        }
    }
    // Nor may he delete what his group may not change.
    EXPECT_EQ(Ask(clerk1, "11 deleteObject \"key=1," + alice + "\",SOL_ID=1"), "11 commandFail Access denied");
    // Read from the table, because the refusal text by itself would not prove that the object was
    // left unmarked.
    EXPECT_EQ(Value("select state_flag from objects where object_id=" + alice), "0");
}

TEST_P(GroupRights, OwnRowsAndTheGroupsRowsEachRestrict) {
    if (!v4) GTEST_SKIP() << "users carry rows of their own in the newer generation";
    const std::string mine = NewObject(firmKey, "Mine"), theirs = NewObject(firmKey, "Theirs"),
                      both = NewObject(firmKey, "Both");
    // JOE and CLERK1 get separate rows on Mine, so JOE's loss comes from his own row and not from
    // any group.
    HideObject("JOE", mine);
    HideObject("CLERK1", mine);
    HideObject("CLERKS", theirs);
    // His own row allowing everything does not lift the group's restriction.
    Sql("INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT, R_UPDATE, R_INSDEL, R_MOVE) VALUES "
        "('CLERK1', " + theirs + ", 1, 1, 1, 1)");
    HideObject("CLERKS", both);
    HideObject("CLERK1", both);
    struct Case {
        const char* user;
        TLineClient* client;
        std::string found;
    };
    // CLERK1 loses Mine by his own row, Theirs by the group's and Both by either, which leaves an
    // empty list. JOE has a row on Mine alone and belongs to no group, so he still finds Theirs
    // and Both.
    for (const Case& c : {Case{"CLERK1", &clerk1, ""}, Case{"JOE", &joe, theirs + "," + both}}) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(Found(*c.client, "*"), c.found);
    }
}

TEST_P(GroupRights, ValuesAndLinksFollowTheGroupsPropertyAndRelationRows) {
    if (!v4) GTEST_SKIP() << "property and relation rights are rows of the newer generation";
    const std::string acme = NewObject(firmKey, "Acme"), bob = NewObject(firmKey, "Bob");
    // Property -1 is assigned to class 2 in SetUp, which is why the object with the phone number
    // is a Firm.
    Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + acme + ", -1, '555 123')");
    Sql("INSERT INTO SECURITY_PROPERTIES (USER_NAME, PROPERTY_ID, R_SELECT, R_UPDATE) VALUES ('CLERKS', -1, 0, 0)");
    // The relation stays readable and loses its update right alone, so the refusal below shows
    // that making a link depends on R_UPDATE, not on R_SELECT.
    Sql("INSERT INTO SECURITY_RELATIONS (USER_NAME, RELATION_ID, R_SELECT, R_UPDATE) VALUES ('CLERKS', -1, 1, 0)");
    const std::string link = "\"ObjectKeyFrom=1," + acme + "\",\"ObjectKeyTo=1," + bob + "\",\"RelationKey=0,-1\"";
    struct Case {
        const char* user;
        TLineClient* client;
        bool allowed;
    };
    for (const Case& c : {Case{"CLERK1", &clerk1, false}, Case{"JOE", &joe, true}}) {
        SCOPED_TRACE(c.user);
        const std::string header = Ask(*c.client, "9 getObjectProperties \"key=1," + acme + "\",SOL_ID=1");
        // The payload is read before the link request goes out on the same client, so that the
        // next line read is the reply to that request.
        const std::string values = FramePayload(*c.client, header);
        EXPECT_EQ(Has(values, "555 123"), c.allowed) << values;
        const std::string linked = Ask(*c.client, "10 linkObjectsRelation " + link);
        EXPECT_EQ(Has(linked, "objectsRelationLinked"), c.allowed) << linked;
        if (!c.allowed) {
            EXPECT_EQ(linked, "10 commandFail Access denied");
        }
    }
    // One row is the link JOE made. A second would mean that the clerk's refused request had still
    // written something.
    EXPECT_EQ(Value("select count(*) from object_rels where relation_id=-1 and state_flag=0"), "1");
}

TEST_P(GroupRights, APathNeverNamesAnObjectTheUserMayNotRead) {
    const std::string secret = NewObject(personKey, "Secret");
    const std::string kid = NewObject(personKey, "Kid", secret);
    const std::string grandchild = NewObject(personKey, "Grandchild", kid);
    // Only the topmost object of the chain is hidden; Kid and Grandchild have no rights row, so
    // whatever the clerk sees of them tests how a hidden ancestor is treated.
    HideObject(v4 ? "CLERKS" : "", secret);
    const std::string unknownPath = Path(clerk1, "999999");
    EXPECT_EQ(Path(clerk1, secret), unknownPath);
    EXPECT_EQ(FullName(clerk1, secret), FullName(clerk1, "999999"));
    EXPECT_EQ(Path(clerk1, kid), "7 objectPath Kid");
    // The path begins below the hidden ancestor. The same grandchild reads Secret\Kid\Grandchild
    // for JOE and Kid\Grandchild for the clerk, with no gap or mark where the name was dropped.
    EXPECT_EQ(Path(clerk1, grandchild), "7 objectPath Kid\\Grandchild");
    EXPECT_EQ(Path(joe, grandchild), "7 objectPath Secret\\Kid\\Grandchild");
    EXPECT_FALSE(Has(TopNames(clerk1), "Secret"));
    EXPECT_TRUE(Has(TopNames(joe), "Secret"));
}

TEST_P(GroupRights, SolutionsAndTemplatesFollowTheGroupsRows) {
    if (!v4) GTEST_SKIP() << "solution and template rights are rows of the newer generation";
    for (const char* sql :
         {"INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, CAPTION, PRODUCTID, TEMPLATE) VALUES "
          "(1, 1, 'Sales', 'rpt', 'Prodej', 'KARTEX', '<REPORT/>')",
          "INSERT INTO SECURITY_SOLUTIONS (USER_NAME, SOL_ID, R_ACCESS) VALUES ('CLERKS', 1, 0)",
          "INSERT INTO SECURITY_TEMPLATES (USER_NAME, SOL_ID, TEMPLATE_ID, R_ACCESS) VALUES ('CLERKS', 1, 1, 0)"})
        Sql(sql);
    struct Case {
        const char* user;
        TLineClient* client;
        bool allowed;
    };
    for (const Case& c : {Case{"CLERK1", &clerk1, false}, Case{"JOE", &joe, true}}) {
        SCOPED_TRACE(c.user);
        const std::string solutions = FramePayload(*c.client, Ask(*c.client, "2 getSolutionList type=cache"));
        EXPECT_EQ(Has(solutions, "sol=\"1\""), c.allowed) << solutions;
        const std::string headers =
            FramePayload(*c.client, Ask(*c.client, "3 getTemplateHeaders SOL_ID=1,extensions=rpt"));
        // Prodej is the caption of the template inserted above, so the check looks for the text
        // shown to users and not for the template's name.
        EXPECT_EQ(Has(headers, "Prodej"), c.allowed) << headers;
    }
}

TEST_P(GroupRights, ALinkNeverNamesATargetTheUserMayNotRead) {
    const std::string acme = NewObject(firmKey, "Acme"), secret = NewObject(personKey, "Secret");
    // The link is made while Secret is still unrestricted, and with ASSERT, because without it the
    // checks below for a missing name would prove nothing.
    ASSERT_TRUE(Has(Ask(admin, "2 linkObjectsRelation \"ObjectKeyFrom=1," + acme + "\",\"ObjectKeyTo=1," + secret +
                                   "\",\"RelationKey=" + relationKey + "\""),
                    "objectsRelationLinked"));
    HideObject(v4 ? "CLERKS" : "", secret);
    // The list command takes its objects as a data set, and the key columns differ: solution and
    // object id in the newer generation, the RPL_GUID pair in the older one.
    const std::string keys =
        v4 ? "<DATASET><R><SOL_ID type=\"integer\">1</SOL_ID><OBJECT_ID type=\"integer\">" + acme +
                 "</OBJECT_ID></R></DATASET>"
           : "<DATASET><R><RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" + acme +
                 "</RPL_GUID_ID></R></DATASET>";
    struct Case {
        const char* user;
        TLineClient* client;
        bool named;
    };
    for (const Case& c : {Case{"CLERK1", &clerk1, false}, Case{"JOE", &joe, true}}) {
        SCOPED_TRACE(c.user);
        const std::string links =
            FramePayload(*c.client, Ask(*c.client, "3 getObjectRelations \"key=1," + acme + "\",SOL_ID=" + Sol()));
        // The relation's name is expected for both users: the link itself stays in the answer, and
        // only the name of its target is withheld from the clerk.
        EXPECT_TRUE(Has(links, "Colleague")) << links;
        EXPECT_EQ(Has(links, "Secret"), c.named) << links;
        const std::string list =
            FramePayload(*c.client, AskWithData(*c.client, "4 GetObjectsRelationList", "", keys));
        EXPECT_TRUE(Has(list, "Colleague")) << list;
        EXPECT_EQ(Has(list, "Secret"), c.named) << list;
        // Secret is a top object, so its full path is just its name. Matching the whole element
        // shows that JOE gets a filled path, and not merely the name somewhere else in the answer.
        EXPECT_EQ(Has(list, "<TARGET_PATH type=\"string\">Secret</TARGET_PATH>"), c.named) << list;
    }
}

// The path and link tests run for both generations. The others skip V3 at their start, since the
// rows they need exist in the newer generation alone.
INSTANTIATE_TEST_SUITE_P(Generations, GroupRights, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         [](const auto& info) { return info.param == SchemaGeneration::V4 ? "V4" : "V3"; });

}  // namespace
}  // namespace kx::test
