// The scheduler runs its tasks on the database list's administrator login;
// the SQL they carry (the stored setup script a task names, the statement
// of a task's mail list) keeps the rights of the user who wrote it last.
#include <gtest/gtest.h>

#include "server/runtime/scheduler/sched_fixture.h"

namespace kx::test {
namespace {

constexpr const char* kLiftRestrictions = "delete from SECURITY_CLASSES where USER_NAME = 'CLERKS'";

class SchedScriptRights : public SchedDb {
protected:
    void SetUp() override {
        SchedDb::SetUp();
        DirectSql(database, "insert into CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) values (0, 1, 'Vault', 2)");
        // A mail list's select that lifts the restrictions with the rights of its caller.
        DirectSql(database,
                  "create procedure LIFT returns (USER_NAME varchar(31), EMAIL_TO varchar(60)) as begin "
                  "delete from SECURITY_CLASSES S where S.USER_NAME = 'CLERKS'; "
                  "USER_NAME = 'B'; EMAIL_TO = 'b@x.cz'; suspend; end");
        DirectSql(database, "grant execute on procedure LIFT to public");
    }
    // special: a wire date-time, or empty for NULL.
    void StoreWritten(int id, const std::string& name, const std::string& extension, const std::string& document,
                      const std::string& writer, const std::string& special = {}) {
        DirectOn(database, [&](TPlatform& p) {
            ExecBound(p,
                      "insert into TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, TEMPLATE, LAST_UPDATE_UN, SPECIAL) "
                      "values (0, " + std::to_string(id) + ", :N, :E, :T, :W, " +
                          (special.empty() ? "NULL" : "'" + special + "'") + ")",
                      {{"N", name}, {"E", extension}, {"T", document}, {"W", writer}});
        });
    }
    std::string Count(const std::string& select) { return Isql(select).at(0).at("N"); }
};

// A clerk's SQL lifts nothing: it runs with his rights, which write no
// rights table; the same SQL that the administrator wrote runs.
TEST_F(SchedScriptRights, AClerksSqlRunsWithHisRightsAndTheAdministratorsWithTheServers) {
    const std::string mailList =
        "<MESSAGE kind=\"1\"><MSG_TEXT>x</MSG_TEXT><MAIL_LIST type=\"SQL\"><SQL><![CDATA["
        "select USER_NAME, EMAIL_TO from LIFT]]></SQL></MAIL_LIST></MESSAGE>";
    const struct {
        std::string form, writer, task, left;
    } cases[] = {
        {"script", "BOB", "<DBSETUP location=\"nightly\"/><MESSAGE kind=\"0\"/>", "1"},
        {"script", "SYSDBA", "<DBSETUP location=\"nightly\"/><MESSAGE kind=\"0\"/>", "0"},
        {"mail list", "BOB", mailList, "1"},
        {"mail list", "SYSDBA", mailList, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form + " of " + c.writer);
        DirectSql(database, "delete from TEMPLATES");
        DirectSql(database, "delete from SECURITY_CLASSES");
        DirectSql(database,
                  "insert into SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_SELECT, R_UPDATE, R_INSDEL, R_MOVE) "
                  "values ('CLERKS', 0, 1, 0, 0, 0, 0)");
        // The administrator's task runs the writer's script; a mail list is the task's own.
        const bool script = c.form == "script";
        if (script)
            StoreWritten(50, "nightly", "dbs",
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DBSETUP><UPDATE><![CDATA[" +
                             std::string(kLiftRestrictions) + "]]></UPDATE></DBSETUP>",
                         c.writer);
        StoreWritten(1, "skript", "sht", Task(c.task), script ? "SYSDBA" : c.writer, "2024-06-03 09:00:00");
        Start("2024-06-03 10:00:00");
        ASSERT_NO_FATAL_FAILURE(Tick());
        EXPECT_EQ(Count("select count(*) as N from SECURITY_CLASSES where USER_NAME = 'CLERKS'"), c.left)
            << LogText();
        // The scheduler's note of the next run leaves the task its writer's.
        EXPECT_EQ(Count("select trim(LAST_UPDATE_UN) as N from TEMPLATES where TEMPLATE_ID = 1"),
                  script ? "SYSDBA" : c.writer);
        scheduler.reset();
    }
    EXPECT_NE(LogText().find("no permission"), std::string::npos) << LogText();
}

}  // namespace
}  // namespace kx::test
