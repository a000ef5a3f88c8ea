// Database setup scripts on a logged-in platform: the task log lines of a
// run (steps, rows of a loop, commit, rollback, error), the database-version
// range of a template, the variables handed back, and the MAIL_TO step's
// recipients, subject and body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/platform/platform.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

const std::string kSetup = DbVersionProcedure() + R"(
create table T (ID integer);
insert into T values (1);
insert into T values (2);
commit;
)";

std::string Script(const std::string& body, const std::string& rootAttributes = {}) {
    return "<DBSETUP" + rootAttributes + ">" + body + "</DBSETUP>";
}

class DbsScripts : public ::testing::Test {
protected:
    void SetUp() override {
        db.Run(kSetup);
        std::string version, type;
        ASSERT_TRUE(p.Login("a", db.Path(), db.User(), db.Password(), "", "WIN1250", error, version, type)) << error;
        hooks.Status = [this](const std::string& line) { log.push_back(line); };
    }
    bool Run(const std::string& script, const std::string& params = "location=job") {
        return p.ExecuteDbsScript(params, script, false, result, error, hooks);
    }
    std::string Count() { return db.Query("select count(*) as N from T;").at(0).at("N"); }

    TempDir dir;
    FbTestDb db{dir};
    TPlatform p;
    TPlatform::TDbsScriptHooks hooks;
    std::vector<std::string> log;
    std::string result, error;
};

TEST_F(DbsScripts, ATaskLogGetsTheStepsAndTheCommit) {
    ASSERT_TRUE(Run(Script("<FOR_SELECT caption=\"each\"><![CDATA[select ID from T order by ID]]>"
                           "<UPDATE caption=\"add\"><![CDATA[insert into T values ($ID + 10)]]></UPDATE></FOR_SELECT>")))
        << error;
    EXPECT_EQ(log, (std::vector<std::string>{
                       "[DBS job] Zpracování kroku FOR_SELECT-each recNo: 1",
                       "[DBS job] Zpracování kroku UPDATE-add",
                       "[DBS job] Zpracování kroku FOR_SELECT-each recNo: 2",
                       "[DBS job] Zpracování kroku UPDATE-add",
                       "[DBS job] Commit transakce",
                   }));
    EXPECT_EQ(Count(), "4");
}

TEST_F(DbsScripts, AFailureLogsTheRollbackAndTheError) {
    EXPECT_FALSE(Run(Script("<UPDATE caption=\"a\"><![CDATA[insert into T values (3)]]></UPDATE>"
                            "<UPDATE caption=\"b\"><![CDATA[insert into NOPE values (4)]]></UPDATE>")));
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "[DBS job] RollBack transakce");
    EXPECT_EQ(log[3].rfind("[DBS job] CHYBA Error! ", 0), 0u) << log[3];
    EXPECT_NE(log[3].find("[SOURCE: <UPDATE caption=\"b\" >"), std::string::npos) << log[3];
    EXPECT_EQ(Count(), "2");
}

TEST_F(DbsScripts, TheVersionRangeOfTheTemplateMustHoldTheDatabase) {
    const struct {
        std::string attributes;
        bool ok;
        std::string error;
    } cases[] = {
        {"", true, ""},
        {" db_ver=\"4.0\"", true, ""},
        {" db_ver=\"4.0.0.6\"", true, ""},
        {" db_ver=\"4.0.0.5\" db_ver_to=\"4.0.0.7\"", true, ""},
        {" db_ver_to=\"4\"", true, ""},
        {" db_ver=\"4.0.0.7\"", false, "Database version conflict. Template is intented for \"4.0.0.7\" version only."},
        {" db_ver=\"4.1\" db_ver_to=\"5\"", false,
         "Database version conflict. Template is intented for \"4.1 - 5\" version only."},
        {" db_ver=\"3.0\" db_ver_to=\"3.9\"", false,
         "Database version conflict. Template is intented for \"3.0 - 3.9\" version only."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(Script("<EXPRESSION name=\"A\"><![CDATA[1]]></EXPRESSION>", c.attributes)), c.ok)
            << c.attributes;
        EXPECT_EQ(error, c.error) << c.attributes;
    }
}

TEST_F(DbsScripts, TheVariablesComeBackAsAParameterText) {
    ASSERT_TRUE(p.ExecuteDbsScript("location=x,extension=dbs",
                                   Script("<EXPRESSION name=\"B\"><![CDATA[two, three]]></EXPRESSION>"
                                          "<SELECT name=\"A\"><![CDATA[select count(*) as N from T]]></SELECT>"),
                                   true, result, error));
    EXPECT_EQ(result, "A=2,\"B=two, three\",extension=dbs,location=x,N=2");
}

TEST_F(DbsScripts, MailToHandsOverRecipientsSubjectAndBody) {
    std::vector<TPlatform::TDbsScriptMail> mails;
    hooks.Mail = [&](const TPlatform::TDbsScriptMail& mail) {
        mails.push_back(mail);
        return std::string();
    };
    ASSERT_TRUE(Run(Script("<EXPRESSION name=\"W\"><![CDATA[a@example.test]]></EXPRESSION>"
                           "<MAIL_TO to=\"$W, b@example.test\" caption=\"Rows of $W\"><![CDATA[Body $W]]></MAIL_TO>")))
        << error;
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].Recipients, "a@example.test, b@example.test");
    EXPECT_EQ(mails[0].Subject, "Rows of a@example.test");
    EXPECT_EQ(mails[0].Body, "Body a@example.test");
    // A refused mail ends the run and undoes it.
    hooks.Mail = [](const TPlatform::TDbsScriptMail&) { return std::string("MailTo refused"); };
    EXPECT_FALSE(Run(Script("<UPDATE><![CDATA[insert into T values (9)]]></UPDATE><MAIL_TO to=\"x@example.test\"/>")));
    EXPECT_EQ(error.rfind("Error! MailTo refused", 0), 0u) << error;
    EXPECT_EQ(Count(), "2");
}

}  // namespace
}  // namespace kx::test
