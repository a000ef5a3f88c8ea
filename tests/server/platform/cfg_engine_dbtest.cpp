// The configuration store on a 4.x database: single text and binary values,
// whole sections by pattern, the parameter errors in their order, the
// answer texts, and writes for another user that need an administrator.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "server/platform/platform.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

// Stores and reads settings through a logged-in platform and checks the table rows through a
// separate isql connection. Each test starts with its own directory and a new schema database. Set
// and Get leave the answer text in reply, and Get also puts the document or raw bytes in out, so
// both members speak for the latest call. In a failed call checked here, reply holds an err
// parameter followed by the parameters as they were given.
class CfgEngineDb : public ::testing::Test {
protected:
    void SetUp() override {
        // The database file has to exist before the platform logs in and before isql opens it as
        // an existing file.
        path = CreateSchemaDatabase(dir.path());
        Login(p, "SYSDBA");
        isql = std::make_unique<FbTestDb>(FbTestDb::ExistingFile{}, path);
    }
    // Returns nothing because ASSERT_TRUE can only be used in a function without a result.
    void Login(TPlatform& platform, const std::string& user) {
        std::string error, version, type;
        ASSERT_TRUE(platform.Login("a", path, user, "masterkey", "", "WIN1250", error, version, type)) << error;
    }
    // The rows of "select <columns> <rest>", each value followed by "|".
    std::string Rows(const std::vector<std::string>& columns, const std::string& rest) {
        // Every column gets an alias C0, C1 and so on, so that expressions such as count(*) can be
        // looked up by name too. Columns A and B with the rest "from T" give "select A as C0, B as
        // C1 from T;".
        std::string select;
        for (size_t i = 0; i < columns.size(); ++i)
            select += (i ? ", " : "select ") + columns[i] + " as C" + std::to_string(i);
        std::string text;
        for (const IsqlRow& row : isql->Query(select + " " + rest + ";")) {
            for (size_t i = 0; i < columns.size(); ++i) text += row.at("C" + std::to_string(i)) + "|";
            text += "\n";
        }
        return text;
    }
    // data carries the bytes of a binary value or the XML of a whole section; it stays null when
    // the text is in the value parameter.
    bool Set(const std::string& params, const std::string* data = nullptr) { return p.SetConf(params, data, reply); }
    bool Get(const std::string& params) {
        // The stream is shared by all reads of a test; without this the new answer would follow
        // the old one.
        out.str("");
        return p.GetConf(params, out, reply);
    }

    // Declared first and so destroyed last, after the platform and isql that work on the file
    // inside it.
    TempDir dir;
    std::string path, reply;
    std::ostringstream out;
    TPlatform p;
    std::unique_ptr<FbTestDb> isql;
};

TEST_F(CfgEngineDb, AValueIsStoredOnceAndReadBackWithTheFileName) {
    ASSERT_TRUE(Set("cfg=user,SOL_ID=0,section=it's,location=L,value=first,dataset=0,bin=0")) << reply;
    ASSERT_TRUE(Set("cfg=user,SOL_ID=0,section=it's,location=L,value=second ]]> end,dataset=0,bin=0")) << reply;
    // Two writes under the same key leave one row with the later text. The user name was not given
    // and comes from the login.
    EXPECT_EQ(Rows({"USER_NAME", "DATA"}, "from CONF_USER where SECTION = 'it''s'"), "SYSDBA|second ]]> end|\n");
    ASSERT_TRUE(Get("cfg=user,SOL_ID=0,section=it's,location=L")) << reply;
    // The characters ]]> would end a CDATA section early, so the text is split inside them: the
    // brackets close the first section's text and the > begins the next.
    EXPECT_EQ(out.str(), "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATA><![CDATA[second ]]]]><![CDATA[> "
                         "end]]></DATA>");
    // The file name is the location with .cfg, unless ext names another ending as in the next
    // read.
    EXPECT_EQ(reply, "cfg=user,SOL_ID=0,section=it's,location=L,filename=L.cfg");
    ASSERT_TRUE(Get("cfg=user,SOL_ID=0,section=it's,location=L,ext=xml")) << reply;
    EXPECT_NE(reply.find("filename=L.xml"), std::string::npos) << reply;
    // a dataset read lists the rows; one that finds nothing is a DATASET without rows
    ASSERT_TRUE(Get("cfg=user,SOL_ID=0,section=it's,dataset=1")) << reply;
    EXPECT_NE(out.str().find("second"), std::string::npos) << out.str();
    ASSERT_TRUE(Get("cfg=user,SOL_ID=0,section=none,dataset=1")) << reply;
    EXPECT_EQ(out.str().find("<R"), std::string::npos) << out.str();
}

TEST_F(CfgEngineDb, BinaryDataAndTextReplaceEachOther) {
    // The length is given because the zero byte would otherwise end the string after one byte.
    const std::string bytes("\x01\x00\xff", 3);
    ASSERT_TRUE(Set("cfg=sol,SOL_ID=3,section=S,name=N,value=t,dataset=0,bin=0")) << reply;
    ASSERT_TRUE(Set("cfg=sol,SOL_ID=3,section=S,name=N,dataset=0,bin=1", &bytes)) << reply;
    // A row holds either text or binary data: writing one sets the other to null, here and in the
    // opposite direction below.
    EXPECT_EQ(Rows({"DATA", "octet_length(DATA_BINARY)"}, "from CONF_SOLUTION where SOL_ID = 3"), "<null>|3|\n");
    ASSERT_TRUE(Get("cfg=sol,SOL_ID=3,section=S,name=N,bin=1")) << reply;
    EXPECT_EQ(out.str(), bytes);
    ASSERT_TRUE(Set("cfg=sol,SOL_ID=3,section=S,name=N,value=t,dataset=0,bin=0")) << reply;
    EXPECT_EQ(Rows({"DATA", "octet_length(DATA_BINARY)"}, "from CONF_SOLUTION where SOL_ID = 3"), "t|<null>|\n");
}

TEST_F(CfgEngineDb, ASectionWriteReplacesExactlyTheMatchingRows) {
    // The first two rows match the pattern in solution 1. The third fits the solution but not the
    // pattern, the fourth the pattern but not the solution, so these two must survive.
    isql->Run("insert into CONF_USERSOL (USER_NAME, SOL_ID, SECTION, NAME, DATA) values ('SYSDBA', 1, 'BTN_RPT_ORDER', 'a', '1');"
              "insert into CONF_USERSOL (USER_NAME, SOL_ID, SECTION, NAME, DATA) values ('SYSDBA', 1, 'BTN_FLT_ORDER', 'b', '2');"
              "insert into CONF_USERSOL (USER_NAME, SOL_ID, SECTION, NAME, DATA) values ('SYSDBA', 1, 'MNU_VT_ORDER', 'c', '3');"
              "insert into CONF_USERSOL (USER_NAME, SOL_ID, SECTION, NAME, DATA) values ('SYSDBA', 2, 'BTN_RPT_ORDER', 'd', '4');"
              "commit;");
    const std::string rows =
        "<DATASET><R><SECTION>BTN_IFM_ORDER</SECTION><NAME>x</NAME><DATA>9</DATA></R>"
        "<R><SECTION>BTN_RPT_ORDER</SECTION><NAME>y</NAME><DATA> </DATA></R></DATASET>";
    ASSERT_TRUE(Set("cfg=user_sol,SOL_ID=1,section=BTN_%_ORDER,dataset=1", &rows)) << reply;
    // Two of four rows are replaced by the two of the stream, which makes four again. The blank
    // DATA is stored as null.
    EXPECT_EQ(Rows({"SOL_ID", "SECTION", "NAME", "DATA"}, "from CONF_USERSOL order by SOL_ID, SECTION, NAME"),
              "1|BTN_IFM_ORDER|x|9|\n1|BTN_RPT_ORDER|y|<null>|\n1|MNU_VT_ORDER|c|3|\n2|BTN_RPT_ORDER|d|4|\n");
    // a row without a name stores nothing; a stream that is no XML changes nothing
    const std::string noName = "<DATASET><R><SECTION>BTN_X_ORDER</SECTION></R></DATASET>";
    EXPECT_FALSE(Set("cfg=user_sol,SOL_ID=1,section=BTN_%_ORDER,dataset=1", &noName));
    EXPECT_EQ(reply, "\"err=CFG: no key specified\",cfg=user_sol,SOL_ID=1,section=BTN_%_ORDER,dataset=1");
    const std::string broken = "<DATASET><R>";
    EXPECT_FALSE(Set("cfg=user_sol,SOL_ID=1,section=BTN_%_ORDER,dataset=1", &broken));
    // Still four rows after both failures, so the matching rows were not lost along with the
    // refused replacement.
    EXPECT_EQ(Rows({"count(*)"}, "from CONF_USERSOL"), "4|\n");
    EXPECT_FALSE(p.InTransaction());
}

TEST_F(CfgEngineDb, ParameterErrorsComeInOrderBeforeTheParameters) {
    struct Case {
        std::string params;
        std::string reply;
    };
    // Several errors are gathered in one message, each ended by a backslash and an n as two
    // characters. A value that is not found fails with an empty err.
    const Case cases[] = {
        {"cfg=user,section=S,location=L", "\"err=CFG: Undefined SOL_ID\\n\",cfg=user,section=S,location=L"},
        {"cfg=x,SOL_ID=0", "\"err=CFG: Invalid cfg x\\nCFG: Undefined section\\n\",cfg=x,SOL_ID=0"},
        {"cfg=user,SOL_ID=0,section=S,location=nothing", "\"err=\",cfg=user,SOL_ID=0,section=S,location=nothing"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Get(c.params)) << c.params;
        EXPECT_EQ(reply, c.reply) << c.params;
    }
}

TEST_F(CfgEngineDb, AnotherUsersSettingsNeedAnAdministrator) {
    TPlatform bob;
    Login(bob, "BOB");
    std::string text;
    EXPECT_TRUE(bob.SetConf("cfg=user,SOL_ID=0,section=S,name=N,value=1,dataset=0,bin=0", nullptr, text)) << text;
    EXPECT_FALSE(bob.SetConf("cfg=user,SOL_ID=0,section=S,name=N,value=2,username=SYSDBA,dataset=0,bin=0", nullptr,
                             text));
    // The first 20 characters are the whole err parameter with its quotes and comma.
    EXPECT_EQ(text.substr(0, 20), "\"err=Access denied\",");
    // Here the other user is named inside a row and not in the parameters; this way has to be
    // refused as well.
    const std::string rows = "<DATASET><R><USER_NAME>SYSDBA</USER_NAME><SECTION>S</SECTION><NAME>M</NAME></R></DATASET>";
    EXPECT_FALSE(bob.SetConf("cfg=user,SOL_ID=0,section=S,dataset=1", &rows, text));
    EXPECT_EQ(text.substr(0, 20), "\"err=Access denied\",");
    // Bob's first value is untouched, and neither refused write left a row for SYSDBA.
    EXPECT_EQ(Rows({"USER_NAME", "NAME", "DATA"}, "from CONF_USER"), "BOB|N|1|\n");
    // the administrator may
    EXPECT_TRUE(Set("cfg=user,SOL_ID=0,section=S,name=N,value=3,username=BOB,dataset=0,bin=0")) << reply;
    EXPECT_EQ(Rows({"USER_NAME", "NAME", "DATA"}, "from CONF_USER"), "BOB|N|3|\n");
}

}  // namespace
}  // namespace kx::test
