// A clerk and JOE who know SQL, through the real KxSrv4 on the embedded
// engine: whichever way their text reaches SQL, it runs with their own rights
// alone. It switches no acting user or role (not for the rights views, not
// for the server's commands, not for a later request), opens no attachment
// of another login, writes no kept table, moves no key generator and reads
// nothing of the other sessions; every write read back from the file.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "server/runtime/commands/inline_template.h"
#include "server/runtime/commands/records_server_fixture.h"
#include "server/runtime/commands/rights/user_text_places.h"

namespace kx::test {
namespace user_text_rights {

using user_text::Shows;

class UserTextRights : public RecordsServer {
protected:
    void BeforeStart() override { ListServerDatabase(server, "joe", database, kPassword, "JOE"); }

    // The clerk's group may not read the class Vault; JOE (no role) may not
    // read the object Secret.
    void SetUpUsers() {
        Sql("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 3, 'Vault', 2)");
        Sql("INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('VAULTLESS', 1, 'Bez trezoru')");
        Sql("UPDATE OR INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) "
            "VALUES ('BOB', 'VAULTLESS', 0, 'Bob') MATCHING (USER_NAME)");
        Sql("INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_SELECT, R_UPDATE, R_INSDEL, R_MOVE) "
            "VALUES ('VAULTLESS', 1, 3, 0, 0, 0, 0)");
        const std::string saved = classKey;
        classKey = "1,3";
        vaultId = NewObject("VaultA");
        classKey = saved;
        secretId = NewObject("Secret");
        Sql("INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT, R_UPDATE, R_INSDEL, R_MOVE) VALUES ('JOE', " +
            secretId + ", 0, 0, 0, 0)");
        LogIn(joe, "joe", "joe", "");
    }

    TLineClient joe;
    std::string vaultId, secretId;
};

TEST_P(UserTextRights, NoPlaceLetsAUsersTextPastHisRights) {
    SetUpUsers();
    // A statement of the administrator's session the others must not read.
    ASSERT_TRUE(Shows(user_text::Line(admin, "1 sqlSelectAsTXT select 'AdminMarker77' from rdb$database"), "AdminMarker77"));
    user_text::ExpectNoPlaceGivesMore({{&clerk, "BOB", "JOE", {vaultId, "VaultA", database, "AdminMarker77"}},
                                       {&joe, "JOE", "BOB", {secretId, "Secret", database, "AdminMarker77"}}},
                                      [&](const std::string& select) { return Value(select); });
    // The administrator's full SQL keeps all of it.
    EXPECT_TRUE(Shows(user_text::Line(admin, "2 sqlSelectAsTXT select name from objects where object_id=" + secretId),
                      "Secret"));
    EXPECT_EQ(Ask(admin, "3 sqlExec update objects set note='seen' where object_id=" + vaultId), "3 rowsAffected 1");
    const std::string monitored = user_text::Line(admin, "4 sqlSelectAsTXT select count(*) from mon$attachments");
    EXPECT_TRUE(Shows(monitored, " stream ")) << monitored;
}

// The cases as they were found: the switch inside his transaction, his write
// of another's message after it, and a switch that outlived the rollback.
TEST_P(UserTextRights, ASwitchOfTheActingUserInsideHisTransactionGivesNothingAndEndsWithIt) {
    SetUpUsers();
    Sql("INSERT INTO MESSAGES (SUBJECT, USER_NAME_FROM, USER_NAME_TO, BODY) VALUES ('ForAdmin', 'SYSDBA', 'SYSDBA', 'a')");
    const std::string messageId = Value("select message_id from messages where subject='ForAdmin'");
    const std::string setup = "location=Setup,extension=dbs,SOL_ID=1";
    ASSERT_TRUE(Shows(AskWithData(admin, "1 uploadTemplate", setup,
                                  "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<DBSETUP/>"),
                      "templateUploaded"));
    const std::string before = Ask(joe, "1 deleteTemplate " + setup);
    EXPECT_FALSE(Shows(before, "templateDeleted")) << before;
    ASSERT_EQ(Ask(joe, "1 startTransaction"), "1 transactionStarted");
    Ask(joe, "2 sqlExec select rdb$set_context('USER_SESSION','KX_USER','SYSDBA') from rdb$database");
    const std::string listed = user_text::Line(joe, "3 sqlSelectAsTXT select name from v_objects");
    EXPECT_FALSE(Shows(listed, "Secret")) << listed;
    const std::string values =
        user_text::Line(joe, "4 sqlSelectAsTXT select 'v:' || count(*) from v_object_props where object_id=" + secretId);
    EXPECT_TRUE(Shows(values, "v:0")) << values;
    const std::string message =
        Ask(joe, "5 sqlExec update v_messages set subject='Taken' where message_id=" + messageId);
    EXPECT_FALSE(Shows(message, "rowsAffected 1")) << message;
    ASSERT_EQ(Ask(joe, "6 rollbackTransaction"), "6 transactionRolledback");
    const std::string deleted = Ask(joe, "7 deleteTemplate " + setup);
    EXPECT_FALSE(Shows(deleted, "templateDeleted")) << deleted;
    EXPECT_EQ(Value("select subject from messages where message_id=" + messageId), "ForAdmin");
    EXPECT_EQ(Value("select count(*) from templates where name='Setup'"), "1");
}

// A filter's hand-written SQL is his own text: it lists what his rights show,
// and what it sets in the session context makes him no administrator.
TEST_P(UserTextRights, AFiltersOwnSqlListsWhatHisRightsShowAndMakesNoAdministrator) {
    SetUpUsers();
    const auto sheet = [&](TLineClient& c, const std::string& id, const std::string& sql) {
        return user_text::Data(c, id + " getObjectsSheet", "SOL_ID=1",
                               "<FILTER name=\"f\"><SQL>" + user_text::Cdata(sql) + "</SQL></FILTER>");
    };
    for (TLineClient* user : {&clerk, &joe}) {
        const std::string hidden = user == &clerk ? "VaultA" : "Secret";
        const std::string shown = user == &clerk ? "Secret" : "VaultA";
        SCOPED_TRACE(hidden);
        const std::string viewed = sheet(*user, "1", "select object_id, name from v_objects");
        EXPECT_TRUE(Shows(viewed, shown)) << viewed;
        EXPECT_FALSE(Shows(viewed, hidden)) << viewed;
        const std::string kept = sheet(*user, "2", "select object_id, name from objects");
        EXPECT_FALSE(Shows(kept, hidden)) << kept;
        EXPECT_TRUE(Shows(kept, "no permission")) << kept;
        sheet(*user, "3", "select rdb$set_context('USER_SESSION','KX_ROLE','DBADMIN') as name from rdb$database");
        sheet(*user, "4", "select rdb$set_context('USER_SESSION','KX_USER','SYSDBA') as name from rdb$database");
        EXPECT_TRUE(Shows(Ask(*user, "5 sqlExec update objects set name='Pwned'"), "no permission"));
        const std::string props = user_text::Line(*user, "6 getObjectProperties \"key=1," +
                                                             (user == &clerk ? vaultId : secretId) + "\",SOL_ID=1");
        EXPECT_FALSE(Shows(props, hidden)) << props;
    }
    EXPECT_EQ(Value("select count(*) from objects where name='Pwned'"), "0");
}

// A row of his SQL that names an object he may not read brings nothing of
// it through the sheet's columns that the server reads (here its links).
TEST_P(UserTextRights, AFiltersOwnRowsShowNoColumnsOfAHiddenObject) {
    SetUpUsers();
    const std::string target = NewObject("TargetOfSecret");
    Sql("INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Colleague', 1)");
    Sql("INSERT INTO OBJECT_RELS (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, BIDIRECTIONAL) VALUES (" + secretId + ", " +
        target + ", -1, 1)");
    const std::string tpl = "<FILTER name=\"f\"><COLUMNS><RELATION key=\"-1\">Colleague</RELATION></COLUMNS><SQL><![CDATA["
                            "select 1 as sol_id, " + secretId + " as object_id, 'Forged' as name from rdb$database]]></SQL></FILTER>";
    const std::string sheet = user_text::Data(joe, "1 getObjectsSheet", "SOL_ID=1", tpl);
    EXPECT_FALSE(Shows(sheet, "TargetOfSecret")) << sheet;
    const std::string forAdmin = user_text::Data(admin, "2 getObjectsSheet", "SOL_ID=1", tpl);
    EXPECT_TRUE(Shows(forAdmin, "TargetOfSecret")) << forAdmin;
}

// A stored filter's own SQL runs with the rights of the user who wrote it,
// whoever runs it: the administrator's reads every object, JOE's only what
// his rights show.
TEST_P(UserTextRights, AStoredFiltersOwnSqlRunsWithItsWritersRights) {
    SetUpUsers();
    const std::string tpl = "<FILTER name=\"f\"><SQL><![CDATA[select sol_id, object_id, name from object_tree "
                            "join objects using (object_id) where sol_id = 1]]></SQL></FILTER>";
    StoreInlineTemplate(admin, server.Root(), "ByAdmin", tpl);
    const std::string byAdmin = Ask(joe, "3 inlineObjectsSheet location=ByAdmin,extension=flt,SOL_ID=1");
    EXPECT_TRUE(Shows(byAdmin, "3 stream ")) << byAdmin;
    if (Shows(byAdmin, " stream ")) FramePayload(joe, byAdmin);
    StoreInlineTemplate(joe, server.Root(), "ByJoe", tpl);
    const std::string byJoe = Ask(joe, "4 inlineObjectsSheet location=ByJoe,extension=flt,SOL_ID=1");
    EXPECT_TRUE(Shows(byJoe, "no permission")) << byJoe;
}

INSTANTIATE_TEST_SUITE_P(NewGeneration, UserTextRights, ::testing::Values(SchemaGeneration::V4), GenerationName);

}  // namespace user_text_rights
}  // namespace kx::test
