// The scheduler runs the administrator's script task on the database
// list's administrator login; the stored setup script it names keeps the
// rights of the user who wrote it last.
#include <gtest/gtest.h>

#include "server/runtime/scheduler/sched_fixture.h"

namespace kx::test {
namespace {

class SchedScriptRights : public SchedDb {
protected:
    void SetUp() override {
        SchedDb::SetUp();
        DirectSql(database, "insert into CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) values (0, 1, 'Vault', 2)");
    }
    void StoreScript(const std::string& writer, const std::string& sql) {
        DirectOn(database, [&](TPlatform& p) {
            ExecBound(p,
                      "insert into TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, TEMPLATE, LAST_UPDATE_UN) "
                      "values (0, 50, 'nightly', 'dbs', :T, " + writer + ")",
                      {{"T", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DBSETUP><UPDATE><![CDATA[" + sql +
                                 "]]></UPDATE></DBSETUP>"}});
        });
    }
    std::string Count(const std::string& select) { return Isql(select).at(0).at("N"); }
};

// A clerk's script lifts nothing: it runs with his rights, which write no
// rights table; the same script the administrator wrote runs.
TEST_F(SchedScriptRights, AClerksScriptRunsWithHisRightsAndTheAdministratorsWithTheServers) {
    const struct {
        std::string writer, left;
    } cases[] = {{"'BOB'", "1"}, {"'SYSDBA'", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer);
        DirectSql(database, "delete from TEMPLATES");
        DirectSql(database, "delete from SECURITY_CLASSES");
        DirectSql(database,
                  "insert into SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_SELECT, R_UPDATE, R_INSDEL, R_MOVE) "
                  "values ('CLERKS', 0, 1, 0, 0, 0, 0)");
        StoreScript(c.writer, "delete from SECURITY_CLASSES where USER_NAME = 'CLERKS'");
        StoreTask(1, "skript", Task("<DBSETUP location=\"nightly\"/><MESSAGE kind=\"0\"/>"), "2024-06-03 09:00:00");
        Start("2024-06-03 10:00:00");
        ASSERT_NO_FATAL_FAILURE(Tick());
        EXPECT_EQ(Count("select count(*) as N from SECURITY_CLASSES where USER_NAME = 'CLERKS'"), c.left)
            << LogText();
        scheduler.reset();
    }
    EXPECT_NE(LogText().find("no permission"), std::string::npos) << LogText();
}

}  // namespace
}  // namespace kx::test
