// The object tree commands of the real KxSrv4 on a loopback port, on
// installer-made databases of both generations, as an administrator and as
// an ordinary user: the server refuses deletes and moves that the user's
// rights do not allow, reads every column of the property values, copies
// whole subtrees and writes its reply pairs quoted.
#include <gtest/gtest.h>

#include <regex>

#include "server/platform/object_sql.h"
#include "server/platform/platform.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::TLineClient;
using test::TServerProcess;

const std::string kPassword = "s3cret!";

class ObjectTreeCommands : public ::testing::TestWithParam<SchemaGeneration> {
protected:
    void SetUp() override {
        test::SchemaDbOptions options;
        options.generation = GetParam();
        v4 = GetParam() == SchemaGeneration::V4;
        database = test::CreateSchemaDatabase(server.Root(), options);
        if (v4) {
            for (const char* sql :
                 {"INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')",
                  "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2)",
                  "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-1, 'Phone', 0)",
                  "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, -1, 'none')"})
                Sql(sql);
            classKey = "1,1";
        } else {
            Sql("INSERT INTO CLASSES (NAME, FIXED_NAME) VALUES ('Person', 2)");
            classKey = "1," + Value("select max(rpl_guid_id) from classes");
            Sql("INSERT INTO PROPERTIES (NAME, KIND) VALUES ('Phone', 0)");
            Sql("INSERT INTO CLASS_PROPS (CLASSES_DB, CLASSES_ID, PROPERTIES_DB, PROPERTIES_ID, DATA) VALUES (" +
                classKey + ", 1, " + Value("select max(rpl_guid_id) from properties") + ", 'none')");
            // Administrators have every right on 3.x: BOB is a member of an ordinary group.
            Sql("INSERT INTO SECURITY_GROUPS (NAME) VALUES ('Clerks')");
            group = Value("select max(rpl_guid_id) from security_groups");
            Sql("INSERT INTO SECURITY_MEMBERS (USER_NAME, SECURITY_GROUPS_DB, SECURITY_GROUPS_ID) VALUES ('BOB', 1, " +
                group + ")");
            Sql("GRANT DESIGN TO BOB");
        }
        test::ListServerDatabase(server, "main", database, kPassword);
        test::ListServerDatabase(server, "clerk", database, kPassword, "BOB");
        ASSERT_TRUE(server.Start()) << server.Error();
        LogIn(admin, "main", "sysdba", "");
        LogIn(clerk, "clerk", "bob", v4 ? "" : ",role=DESIGN");
    }

    void LogIn(TLineClient& client, const std::string& alias, const std::string& user, const std::string& extra) {
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());
        const std::string reply = test::Ask(client, "login database=" + alias + ",username=" + user +
                                                        ",password=" + kPassword + ",GUI=1" + extra);
        ASSERT_EQ(reply.substr(0, 6), "logged") << reply;
    }

    void Sql(const std::string& sql) { Direct([&](TPlatform& p) { ExecCount(p, sql); }); }
    std::string Value(const std::string& sql) {
        std::string value;
        Direct([&](TPlatform& p) { value = SelectText(p, sql); });
        return value;
    }
    template <class Body> void Direct(Body&& body) {
        TPlatform p;
        std::string error, version, type;
        ASSERT_TRUE(p.Login("check", database, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
        TOwnTransaction tr(p);
        body(p);
        ASSERT_TRUE(tr.Finish(true, error)) << error;
        p.Disconnect();
    }

    std::string Sol() const { return v4 ? "1" : "0"; }
    std::string Where(const std::string& id) const {
        return v4 ? "object_id=" + id : "rpl_guid_db=1 and rpl_guid_id=" + id;
    }
    std::string KeyRow(const std::string& id) const {
        return v4 ? "<R><SOL_ID type=\"integer\">1</SOL_ID><OBJECT_ID type=\"integer\">" + id + "</OBJECT_ID></R>"
                  : "<R><RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" + id +
                        "</RPL_GUID_ID></R>";
    }
    std::string Place(const std::string& id) {
        return Value("select parent_id || '/' || order_id from object_tree where object_id=" + id);
    }

    // A new object made by the administrator; its id.
    std::string NewObject(const std::string& name, const std::string& parent = {}) {
        const std::string created =
            test::Ask(admin, "1 newObject \"classesKey=" + classKey + "\",name=" + name +
                                 (parent.empty() ? "" : ",\"parentKey=1," + parent + "\"") + ",SOL_ID=" + Sol());
        std::smatch m;
        if (!std::regex_match(created, m,
                              std::regex("1 newObject \"key=1,(\\d+)\",\"parentKey=[-0-9]+,[-0-9]+\","
                                         "\"levelIndex=-?\\d+\"")))
            ADD_FAILURE() << created;
        return m.size() > 1 ? m[1].str() : "0";
    }
    // BOB lacks one right on the object ("select", "delete" or "move").
    void Restrict(const std::string& id, const std::string& right) {
        if (v4) {
            const std::string column = right == "select" ? "R_SELECT" : right == "delete" ? "R_INSDEL" : "R_MOVE";
            Sql("INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, " + column + ") VALUES ('BOB', " + id + ", 0)");
        } else {
            const std::string column = right == "select" ? "R_SELECT" : right == "delete" ? "R_DELETE" : "R_MOVE";
            Sql("INSERT INTO SECURITY_OBJECTS (SECURITY_GROUPS_DB, SECURITY_GROUPS_ID, OBJECTS_DB, OBJECTS_ID, " +
                column + ") VALUES (1, " + group + ", 1, " + id + ", 0)");
        }
    }

    TServerProcess server;
    TLineClient admin, clerk;
    std::string database, classKey, group;
    bool v4 = true;
};

TEST_P(ObjectTreeCommands, DeletesOfAnOrdinaryUserNeedHisDeleteRight) {
    const std::string company = NewObject("Company");
    const std::string noDelete = NewObject("NoDelete", company), unseen = NewObject("Unseen", company);
    const std::string free = NewObject("Free", company);
    Restrict(noDelete, "delete");
    Restrict(unseen, "select");
    for (const std::string& id : {noDelete, unseen}) {
        SCOPED_TRACE(id == noDelete ? "no delete right" : "unseen");
        const std::string key = "\"key=1," + id + "\"";
        EXPECT_EQ(test::Ask(clerk, "2 deleteObject " + key), "2 commandFail Access denied");
        EXPECT_EQ(test::Ask(clerk, "3 removeObject " + key), "3 commandFail Access denied");
        EXPECT_EQ(test::AskWithData(clerk, "4 deleteObjects", "", "<DATASET>" + KeyRow(id) + "</DATASET>"),
                  "4 commandFail rowsAffected 0/1, Access denied");
        EXPECT_EQ(Value("select state_flag from objects where " + Where(id)), "0");
    }
    EXPECT_EQ(test::Ask(clerk, "5 deleteObject \"key=1," + free + "\""), "5 objectDeleted \"key=1," + free + "\"");
    EXPECT_EQ(Value("select state_flag from objects where " + Where(free)), "1");
    // The administrator is not held by the rows of an ordinary user.
    EXPECT_EQ(test::Ask(admin, "6 deleteObject \"key=1," + noDelete + "\""),
              "6 objectDeleted \"key=1," + noDelete + "\"");
}

TEST_P(ObjectTreeCommands, MovesOfAnOrdinaryUserNeedHisMoveRightAndALiveVisibleParent) {
    if (!v4) GTEST_SKIP() << "the older generation changes its tree through update documents only";
    const std::string company = NewObject("Company"), other = NewObject("Other");
    const std::string binned = NewObject("Binned"), hiddenParent = NewObject("HiddenParent");
    const std::string noMove = NewObject("NoMove", company), unseen = NewObject("Unseen", company);
    const std::string free = NewObject("Free", company);
    EXPECT_EQ(test::Ask(admin, "7 deleteObject \"key=1," + binned + "\""), "7 objectDeleted \"key=1," + binned + "\"");
    Restrict(hiddenParent, "select");
    Restrict(noMove, "move");
    Restrict(unseen, "select");
    struct Case {
        const char* what;
        std::string object, parent;
    };
    for (const Case& c : {Case{"no move right", noMove, other}, Case{"unseen object", unseen, other},
                          Case{"parent in the recycle bin", free, binned},
                          Case{"unseen parent", free, hiddenParent}}) {
        SCOPED_TRACE(c.what);
        const std::string before = Place(c.object);
        EXPECT_EQ(test::Ask(clerk, "8 moveObject \"key=1," + c.object + "\",\"parentKey=1," + c.parent +
                                       "\",levelIndex=1"),
                  "8 commandFail Access denied");
        EXPECT_EQ(test::AskWithData(clerk, "9 moveObjects", "",
                                    "<DATASET><R><SOL_ID>1</SOL_ID><OBJECT_ID>" + c.object + "</OBJECT_ID><PARENT_ID>" +
                                        c.parent + "</PARENT_ID><ORDER_ID>1</ORDER_ID></R></DATASET>"),
                  "9 commandFail rowsAffected 0/1, Access denied\\n");
        if (c.object != free) {
            EXPECT_EQ(test::Ask(clerk, "10 changeObjectIndex \"key=1," + c.object + "\",levelIndex=5"),
                      "10 commandFail Access denied");
            EXPECT_EQ(test::AskWithData(clerk, "11 changeObjectsIndex", "",
                                        "<DATASET><R><SOL_ID>1</SOL_ID><OBJECT_ID>" + c.object +
                                            "</OBJECT_ID><ORDER_ID>5</ORDER_ID></R></DATASET>"),
                      "11 commandFail rowsAffected 0/1, Access denied\\n");
        }
        EXPECT_EQ(Place(c.object), before);
    }
    EXPECT_EQ(test::Ask(clerk, "12 moveObject \"key=1," + free + "\",\"parentKey=1," + other + "\",levelIndex=1"),
              "12 objectMoved \"key=1," + free + "\",\"parentKey=1," + other + "\",\"levelIndex=1\"");
    EXPECT_EQ(test::Ask(clerk, "13 changeObjectIndex \"key=1," + free + "\",levelIndex=4"),
              "13 objectIndexChanged \"key=1," + free + "\",\"levelIndex=4\"");
    EXPECT_EQ(Place(free), other + "/4");
}

TEST_P(ObjectTreeCommands, APlaceDocumentValueThatIsNoNumberFailsWithTheConversionText) {
    if (!v4) GTEST_SKIP() << "the older generation changes its tree through update documents only";
    const std::string parent = NewObject("Parent"), a = NewObject("A", parent);
    const std::string before = Place(a);
    for (const char* command : {"moveObjects", "changeObjectsIndex"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(test::AskWithData(admin, std::string("14 ") + command, "",
                                    "<DATASET><R><SOL_ID>1</SOL_ID><OBJECT_ID>" + a + "</OBJECT_ID><PARENT_ID>" +
                                        parent + "</PARENT_ID><ORDER_ID>abc</ORDER_ID></R></DATASET>"),
                  "14 commandFail 'abc' is not a valid integer value");
        EXPECT_EQ(Place(a), before);
    }
}

TEST_P(ObjectTreeCommands, EveryColumnPropertyReadAnswersTheRows) {
    const std::string id = NewObject("Read");
    for (const std::string& words : {std::string(), std::string(",standard"), std::string(",all")}) {
        SCOPED_TRACE(words);
        const std::string header =
            test::Ask(admin, "15 getObjectPropertiesByThemes \"key=1," + id + "\",SOL_ID=" + Sol() + words);
        ASSERT_TRUE(std::regex_match(header, std::regex("15 stream \\d+ objectProperties"))) << header;
        const std::string doc = test::FramePayload(admin, header);
        EXPECT_NE(doc.find(">none<"), std::string::npos) << doc;
        EXPECT_NE(doc.find("<DATA "), std::string::npos) << doc;
    }
}

TEST_P(ObjectTreeCommands, ACopyWithChildrenCopiesTheSubtreeAndQuotesItsPairs) {
    const std::string company = NewObject("Company"), jan = NewObject("Jan", company);
    NewObject("Eva", jan);
    const std::string copy = test::Ask(admin, "16 duplicateObject \"Key=1," + company +
                                                  "\",properties=1,children=1,copies=1,SOL_ID=" + Sol());
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        copy, m, std::regex("16 newObject \"key=1,(\\d+)\",\"parentKey=0,0\",\"levelIndex=-1\",\"hasChildren=1\"")))
        << copy;
    for (const char* name : {"Company", "Jan", "Eva"})
        EXPECT_EQ(Value(std::string("select count(*) from objects where name='") + name + "'"), "2") << name;
    const std::string alone =
        test::Ask(admin, "17 duplicateObject \"Key=1," + jan + "\",properties=1,copies=1,SOL_ID=" + Sol());
    EXPECT_TRUE(std::regex_match(
        alone, std::regex("17 newObject \"key=1,\\d+\",\"parentKey=0,0\",\"levelIndex=-1\",\"hasChildren=0\"")))
        << alone;
    EXPECT_EQ(Value("select count(*) from objects where name='Eva'"), "2");
}

TEST_P(ObjectTreeCommands, TheErrorTextOfAProcedureExceptionStartsAtTheMessage) {
    // The creating procedure refuses a class that does not exist.
    const std::string refused = test::Ask(admin, "19 newObject \"classesKey=1,999999\",name=X,SOL_ID=" + Sol());
    ASSERT_EQ(refused.rfind("19 commandFail ", 0), 0u) << refused;
    const std::string text = refused.substr(15);
    EXPECT_NE(text.find("exception"), std::string::npos) << refused;
    EXPECT_EQ(text.rfind("\\n", 0), std::string::npos) << refused;
    EXPECT_NE(text.substr(text.size() - 2), "\\n") << refused;
    if (!v4) return;  // copies of the older generation run no procedure
    const std::string reply = test::Ask(admin, "18 duplicateObject \"Key=1,999999\",copies=1,SOL_ID=1");
    EXPECT_EQ(reply.rfind("18 commandFail \"err=", 0), 0u) << reply;
    EXPECT_NE(reply.find("Unknown object 999999"), std::string::npos) << reply;
    EXPECT_EQ(reply.find("err=\\n"), std::string::npos) << reply;
    EXPECT_EQ(reply.find("\\n\""), std::string::npos) << reply;
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ObjectTreeCommands,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         [](const auto& info) { return info.param == SchemaGeneration::V4 ? "V4" : "V3"; });

}  // namespace
}  // namespace kx
