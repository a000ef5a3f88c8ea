// The new-version notice written as messages on an installer-made 4.x
// database: who gets it by user, group or everyone, and the row each gets.
#include "server/runtime/services/www_notify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

class UpdateNoticeDb : public ::testing::Test {
protected:
    void SetUp() override {
        db = CreateSchemaDatabase(dir.path());
        std::string version, type;
        ASSERT_TRUE(p.Login("a", db, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
        Sql("insert into SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP) values ('EVA', 'SKLAD', 0)");
        Sql("insert into SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP) values ('JAN', 'SKLAD', 0)");
        Sql("insert into SECURITY_USERS (USER_NAME, FLAG_GROUP) values ('PETR', 0)");
        Sql("insert into SECURITY_USERS (USER_NAME, FLAG_GROUP) values ('SKLAD', 1)");
    }
    void Sql(const std::string& sql) {
        std::string e;
        TOwnTransaction tr(p);
        ExecCount(p, sql);
        ASSERT_TRUE(tr.Finish(true, e)) << e;
    }
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> values;
        TOwnTransaction tr(p);
        ForEachRow(p, sql, [&](TIBSQL& q) { values.push_back(q.Fields(0).GetAsTrimString()); });
        std::string e;
        EXPECT_TRUE(tr.Finish(true, e)) << e;
        return values;
    }

    TempDir dir;
    std::string db, error;
    TPlatform p;
};

TEST_F(UpdateNoticeDb, RecipientsByName) {
    using L = std::vector<std::string>;
    const struct {
        const char* name;
        L to;
    } cases[] = {{"", {"EVA", "JAN", "PETR", "SYSDBA"}}, {"eva", {"EVA"}}, {"SKLAD", {"EVA", "JAN"}}, {"nikdo", {}}};
    for (const auto& c : cases) {
        Sql("delete from MESSAGES");
        error = "timeout";
        ASSERT_TRUE(NotifyUsers(p, "", "", error, c.name)) << error;
        EXPECT_EQ(Column("select USER_NAME_TO from MESSAGES order by USER_NAME_TO"), c.to) << '"' << c.name << '"';
    }
}

TEST_F(UpdateNoticeDb, EachRowIsAnUnreadNoticeFromTheConnectionsUser) {
    error = "timeout";
    ASSERT_TRUE(NotifyUsers(p, "", "", error, "PETR")) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(Column("select SUBJECT || '|' || USER_NAME_FROM || '|' || PRIORITY || '|' || READ_OVER || '|' || "
                     "iif(SENT is null, 'no time', 'sent') from MESSAGES"),
              std::vector<std::string>{std::string(kUpdateNoticeSubject) + "|SYSDBA|3|2|sent"});
    EXPECT_EQ(Column("select BODY from MESSAGES"), std::vector<std::string>{"Došlo k chybě při WWW přístupu: \r\ntimeout"});
}

TEST_F(UpdateNoticeDb, NothingToSayWritesNothing) {
    error.clear();
    ASSERT_TRUE(NotifyUsers(p, "<VERSIONS/>", "<VERSIONS/>", error, "")) << error;
    EXPECT_EQ(Column("select count(*) from MESSAGES"), std::vector<std::string>{"0"});
}

TEST_F(UpdateNoticeDb, ABrokenDocumentFailsAndSendsNothing) {
    error.clear();
    EXPECT_FALSE(NotifyUsers(p, "", "<VERSIONS><PRODUCT", error, ""));
    EXPECT_NE(error, "");
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_FALSE(p.InTransaction());
    EXPECT_EQ(Column("select count(*) from MESSAGES"), std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace kx::test
