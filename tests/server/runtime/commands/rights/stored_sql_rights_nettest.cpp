// Stored SQL (query templates, setup scripts) through the real KxSrv4: a
// user who is no administrator (the clerk BOB of the group CLERKS, JOE of
// none) rewrites or deletes only what he wrote last himself, and what he
// stored runs with his rights whoever runs it, the administrator too.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "server/runtime/commands/records_server_fixture.h"
#include "support/fb_test_db.h"

namespace kx::test {
namespace stored_sql_rights {

bool Shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Script(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DBSETUP>" + body + "</DBSETUP>";
}
std::string Step(const std::string& sql) { return "<UPDATE><![CDATA[" + sql + "]]></UPDATE>"; }
std::string Query(const std::string& name, const std::string& sql) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERY name=\"" + name + "\"><SQL name=\"ITEMS\"><![CDATA[" +
           sql + "]]></SQL></QUERY>";
}

class StoredSqlRights : public RecordsServer {
protected:
    // JOE beside the fixture's logins: a user of no group and no role.
    void SetUp() override {
        RecordsServer::SetUp();
        ListServerDatabase(server, "joe", database, kPassword, "JOE");
        LogIn(joe, "joe", "joe", "");
    }
    // BOB in the group CLERKS, whose class Person is denied (0000).
    void DenyClerksPerson() {
        Sql("INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('CLERKS', 1, 'Clerks')");
        Sql("UPDATE OR INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) "
            "VALUES ('BOB', 'CLERKS', 0, 'Bob') MATCHING (USER_NAME)");
        Sql("INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_SELECT, R_UPDATE, R_INSDEL, R_MOVE) "
            "VALUES ('CLERKS', 1, 1, 0, 0, 0, 0)");
    }
    std::string Upload(TLineClient& client, const std::string& location, const std::string& extension,
                       const std::string& doc) {
        return AskWithData(client, "1 uploadTemplate", "location=" + location + ",extension=" + extension + ",SOL_ID=1",
                           doc);
    }
    void Store(TLineClient& client, const std::string& location, const std::string& extension,
               const std::string& doc) {
        ASSERT_EQ(Upload(client, location, extension, doc),
                  "1 templateUploaded location=" + location + ",extension=" + extension + ",SOL_ID=1");
    }
    // The stored row as "writer|document", "-" without one.
    std::string Stored(const std::string& location, const std::string& extension) {
        return Value("select coalesce(max(trim(LAST_UPDATE_UN) || '|' || cast(TEMPLATE as varchar(2000))), '-') "
                     "from TEMPLATES where SOL_ID = 1 and NAME = '" + location + "' and EXTENSION = '" + extension +
                     "'");
    }
    // The column N of the select's first row, as isql-fb reads it.
    std::string IsqlValue(const std::string& select) {
        return FbTestDb(FbTestDb::ExistingFile{}, database).Query(select + ";").at(0).at("N");
    }
    // The user's overwrite and delete of the template are refused.
    void RequireRefused(TLineClient& user, const std::string& location, const std::string& extension,
                        const std::string& doc) {
        const std::string refused = Upload(user, location, extension, doc);
        EXPECT_TRUE(Shows(refused, "1 templateUploadFail") && Shows(refused, "Access denied")) << refused;
        const std::string deleted =
            Ask(user, "2 deleteTemplate location=" + location + ",extension=" + extension + ",SOL_ID=1");
        EXPECT_TRUE(Shows(deleted, "2 commandFail") && Shows(deleted, "Access denied")) << deleted;
    }
    std::string Run(TLineClient& client, const std::string& location) {
        return AskWithData(client, "2 executeDbsScript", "location=" + location + ",SOL_ID=1", " ");
    }

    TLineClient joe;
};

// The administrator's query and setup script stay his: the overwrite and
// delete of the clerk and of JOE are refused and the row reads back
// unchanged; what the clerk wrote himself he rewrites and deletes, JOE does
// not, and the administrator rewrites anything.
TEST_P(StoredSqlRights, AClerkRewritesOrDeletesOnlyTheStoredSqlHeWroteHimself) {
    const struct {
        std::string extension, adminDoc, clerkDoc;
    } kinds[] = {
        {"dbs", Script(Step("update MESSAGES set RECEIVED = null where 1 = 0")),
         Script(Step("delete from SECURITY_CLASSES where USER_NAME = 'CLERKS'"))},
        {"qry", Query("Names", "select NAME from V_OBJECTS"), Query("Names", "select NAME from OBJECTS")},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.extension);
        Store(admin, "nightly", k.extension, k.adminDoc);
        const std::string before = Stored("nightly", k.extension);
        ASSERT_TRUE(Shows(before, "SYSDBA|")) << before;
        for (TLineClient* user : {&clerk, &joe}) RequireRefused(*user, "nightly", k.extension, k.clerkDoc);
        EXPECT_EQ(Stored("nightly", k.extension), before);

        Store(clerk, "mine", k.extension, k.adminDoc);
        Store(clerk, "mine", k.extension, k.clerkDoc);
        EXPECT_EQ(Stored("mine", k.extension), "BOB|" + k.clerkDoc);
        // Another user's is not his either.
        RequireRefused(joe, "mine", k.extension, k.adminDoc);
        EXPECT_EQ(Stored("mine", k.extension), "BOB|" + k.clerkDoc);
        Store(admin, "mine", k.extension, k.adminDoc);
        EXPECT_EQ(Stored("mine", k.extension), "SYSDBA|" + k.adminDoc);
        EXPECT_TRUE(Shows(Upload(clerk, "mine", k.extension, k.clerkDoc), "templateUploadFail"));
        EXPECT_EQ(Ask(admin, "3 deleteTemplate location=mine,extension=" + k.extension + ",SOL_ID=1"),
                  "3 templateDeleted");
        Store(clerk, "own", k.extension, k.clerkDoc);
        EXPECT_EQ(Ask(clerk, "4 deleteTemplate location=own,extension=" + k.extension + ",SOL_ID=1"),
                  "4 templateDeleted");
        EXPECT_EQ(Stored("own", k.extension), "-");
    }
    // A report's writes go by the template rights alone.
    Store(admin, "sales", "rpt", kReportTemplateDoc);
    Store(clerk, "sales", "rpt", kReportTemplateDoc);
    EXPECT_TRUE(Shows(Stored("sales", "rpt"), "BOB|")) << Stored("sales", "rpt");
    Store(admin, "denied", "rpt", kReportTemplateDoc);
    Sql("INSERT INTO SECURITY_TEMPLATES (USER_NAME, SOL_ID, TEMPLATE_ID, R_ACCESS) SELECT 'BOB', SOL_ID, TEMPLATE_ID, 0 "
        "FROM TEMPLATES WHERE NAME = 'denied'");
    EXPECT_TRUE(Shows(Upload(clerk, "denied", "rpt", kReportTemplateDoc), "templateUploadFail"));
    EXPECT_TRUE(Shows(Ask(clerk, "5 deleteTemplate location=denied,extension=rpt,SOL_ID=1"), "5 commandFail"));
    EXPECT_TRUE(Shows(Stored("denied", "rpt"), "SYSDBA|")) << Stored("denied", "rpt");
}

// A script or query the clerk stored is his SQL text: the administrator who
// runs it by hand runs it with the clerk's rights, so it neither lifts the
// clerk's group's restrictions nor renames an object of his denied class.
TEST_P(StoredSqlRights, AClerksStoredSqlRunsWithHisRightsWhenTheAdministratorRunsIt) {
    DenyClerksPerson();
    const std::string id = NewObject("Vaulted");
    Store(clerk, "nightly", "dbs",
          Script(Step("delete from SECURITY_CLASSES where USER_NAME = 'CLERKS'") +
                 Step("update OBJECTS set NAME = 'Pwned' where OBJECT_ID = " + id)));
    ASSERT_EQ(Stored("nightly", "dbs").substr(0, 4), "BOB|");
    const std::string byAdmin = Run(admin, "nightly");
    EXPECT_TRUE(Shows(byAdmin, "2 sqlTxtFailed") && Shows(byAdmin, "no permission")) << byAdmin;
    const std::string msg = AskWithData(admin, "3 executeDbsScriptMsg", "location=nightly,SOL_ID=1", "done");
    EXPECT_TRUE(Shows(msg, "3 executeDbsScriptMsgFailed") && Shows(msg, "no permission")) << msg;
    EXPECT_EQ(IsqlValue("select count(*) as N from SECURITY_CLASSES where USER_NAME = 'CLERKS'"), "1");
    EXPECT_EQ(IsqlValue("select NAME as N from OBJECTS where OBJECT_ID = " + id), "Vaulted");

    Store(clerk, "names", "qry", Query("names", "select NAME from OBJECTS"));
    const std::string query = AskWithData(admin, "4 cxQuerySetParams", "ver=4.0,location=names,SOL_ID=1", "<X/>");
    EXPECT_TRUE(Shows(query, "4 commandFail") && Shows(query, "no permission")) << query;
    // Once the administrator has stored it again it is his and runs so.
    Store(admin, "nightly", "dbs", Script(Step("update OBJECTS set NAME = 'Checked' where OBJECT_ID = " + id)));
    EXPECT_EQ(Run(admin, "nightly"), "2 sqlTxtDone");
    EXPECT_EQ(Value("select NAME from OBJECTS where OBJECT_ID = " + id), "Checked");
}

// Inside the administrator's explicit transaction the clerk's script runs
// on the clerk's connection in a transaction that ends with his: rolled
// back, then committed.
TEST_P(StoredSqlRights, TheAdministratorsTransactionEndsTheWritersOwn) {
    Sql("CREATE TABLE T_CLERK (ID INTEGER)");
    Sql("GRANT ALL ON T_CLERK TO BOB");
    Store(clerk, "note", "dbs", Script(Step("insert into T_CLERK (ID) values (1)")));
    for (const auto& [end, reply, rows] : {std::tuple<std::string, std::string, std::string>{
                                               "rollbackTransaction", "5 transactionRolledback", "0"},
                                           {"commitTransaction", "5 transactionCommited", "1"}}) {
        SCOPED_TRACE(end);
        EXPECT_EQ(Ask(admin, "4 startTransaction"), "4 transactionStarted");
        EXPECT_EQ(Run(admin, "note"), "2 sqlTxtDone");
        EXPECT_EQ(Ask(admin, "5 " + end), reply);
        EXPECT_EQ(Value("select count(*) from T_CLERK"), rows);
    }
}

// A user's own stored script runs, as the same text sent runs: the server
// reads it and runs it with his rights, which read through the views and
// write only what his grants allow; the administrator who runs it by hand
// runs it as its writer. A write of a kept table is refused for that table.
TEST_P(StoredSqlRights, AStoredScriptRunsWithTheRightsOfItsWriter) {
    DenyClerksPerson();
    const std::string vaulted = NewObject("Vaulted");
    ASSERT_EQ(Ask(admin, "1 newObject \"classesKey=" + otherClassKey + "\",name=Secret,SOL_ID=1").substr(0, 12),
              "1 newObject ");
    ASSERT_EQ(Ask(admin, "1 newObject \"classesKey=" + otherClassKey + "\",name=Shown,SOL_ID=1").substr(0, 12),
              "1 newObject ");
    Sql("INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) "
        "SELECT 'JOE', OBJECT_ID, 0 FROM OBJECTS WHERE NAME = 'Secret'");
    Sql("CREATE TABLE T_NOTES (WRITER VARCHAR(31), SEEN VARCHAR(60))");
    Sql("GRANT INSERT ON T_NOTES TO BOB, JOE");
    const std::string note = Script(Step("insert into T_NOTES (WRITER, SEEN) select CURRENT_USER, NAME "
                                         "from V_OBJECTS where NAME in ('Vaulted', 'Secret', 'Shown')"));
    const auto seen = [&](const std::string& writer) {
        const std::string names = Value("select list(SEEN) from (select SEEN from T_NOTES where WRITER = '" + writer +
                                        "' order by SEEN)");
        Sql("DELETE FROM T_NOTES");
        return names;
    };
    const struct {
        std::string user;
        TLineClient* client;
        std::string seen;
    } users[] = {{"BOB", &clerk, "Secret,Shown"}, {"JOE", &joe, "Shown,Vaulted"}};
    for (const auto& u : users) {
        SCOPED_TRACE(u.user);
        const std::string location = "note" + u.user;
        EXPECT_EQ(AskWithData(*u.client, "2 executeDbsScript", {}, note), "2 sqlTxtDone");
        EXPECT_EQ(seen(u.user), u.seen);
        Store(*u.client, location, "dbs", note);
        EXPECT_EQ(Run(*u.client, location), "2 sqlTxtDone");
        EXPECT_EQ(seen(u.user), u.seen);
        const std::string msg =
            AskWithData(*u.client, "3 executeDbsScriptMsg", "location=" + location + ",SOL_ID=1", "done");
        ASSERT_TRUE(Shows(msg, "dbsScriptMsgDone")) << msg;
        FramePayload(*u.client, msg);
        EXPECT_EQ(seen(u.user), u.seen);
        EXPECT_EQ(Ask(*u.client, "4 startTransaction"), "4 transactionStarted");
        EXPECT_EQ(Run(*u.client, location), "2 sqlTxtDone");
        EXPECT_EQ(Ask(*u.client, "5 commitTransaction"), "5 transactionCommited");
        EXPECT_EQ(seen(u.user), u.seen);
        // The administrator's run is the writer's: his name, his rights.
        EXPECT_EQ(Run(admin, location), "2 sqlTxtDone");
        EXPECT_EQ(seen(u.user), u.seen);

        const std::string rename = "rename" + u.user;
        Store(*u.client, rename, "dbs", Script(Step("update OBJECTS set NAME = 'Pwned' where OBJECT_ID = " + vaulted)));
        const std::string refused = Run(*u.client, rename);
        EXPECT_TRUE(Shows(refused, "2 sqlTxtFailed") && Shows(refused, "access to TABLE OBJECTS")) << refused;
        EXPECT_FALSE(Shows(refused, "TEMPLATES")) << refused;
    }
    EXPECT_EQ(Value("select NAME from OBJECTS where OBJECT_ID = " + vaulted), "Vaulted");
    // The administrator's script keeps the server's rights when a user runs it.
    Store(admin, "rename", "dbs", Script(Step("update OBJECTS set NAME = 'Renamed' where OBJECT_ID = " + vaulted)));
    EXPECT_EQ(Run(clerk, "rename"), "2 sqlTxtDone");
    EXPECT_EQ(Value("select NAME from OBJECTS where OBJECT_ID = " + vaulted), "Renamed");
}

INSTANTIATE_TEST_SUITE_P(NewGeneration, StoredSqlRights, ::testing::Values(SchemaGeneration::V4), GenerationName);

}  // namespace stored_sql_rights
}  // namespace kx::test
