// Parameter texts of the handshake and the login, the state gate of the
// queue, and the password mask of logged command lines.
#include <gtest/gtest.h>

#include "client/core/connections/connection_rec.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/connections/login_params.h"
#include "common/text/param_list.h"
#include "common/files/password_form.h"

namespace kx {
namespace {

TEST(LoginParams, ItemsInOrderWithQuotingWhereNeeded) {
    TConnectionRec rec;
    rec.Alias = "DEMO";
    rec.Platform = 2;
    rec.Charset = "WIN1250";
    // DatabaseName is empty, so the alias is sent as the database. Empty role and unset iscommon
    // leave no item behind.
    EXPECT_EQ(BuildLoginParams(rec, "jan", "0A1B", ""),
              "database=DEMO,username=jan,password=0A1B,platform=Firebird,charset=WIN1250,logParams=1,UFD=3");
    rec.Platform = 3;
    rec.IsCommon = true;
    // A database name takes the place of the alias in the database item.
    rec.DatabaseName = "D:\\data\\a.fdb";
    // A charset of blanks counts as none and its item is dropped. The space in "MS SQL" makes the
    // whole platform item quoted.
    rec.Charset = " ";
    EXPECT_EQ(BuildLoginParams(rec, "jan", "0A1B", "POWER"),
              "database=D:\\data\\a.fdb,username=jan,password=0A1B,\"platform=MS SQL\",role=POWER,iscommon=1,"
              "logParams=1,UFD=3");
}

TEST(LoginParams, AValueCannotAddItems) {
    TConnectionRec rec;
    rec.Alias = "db,username=admin";
    // Values with commas, quotes and equal signs are parsed back to show that each stays inside
    // its own item.
    const std::string text = BuildLoginParams(rec, "eve\",password=x,\"", "AB", "a,role=DBADMIN");
    const StringList items = ParseParamsText(text);
    EXPECT_EQ(ParamValue(items, "database"), "db,username=admin");
    EXPECT_EQ(ParamValue(items, "username"), "eve\",password=x,\"");
    EXPECT_EQ(ParamValue(items, "password"), "AB");
    EXPECT_EQ(ParamValue(items, "role"), "a,role=DBADMIN");
    // These are database, username, password, role, logParams and UFD. A value that broke out of
    // its item would raise the count, even if the lookups above still found the right text.
    EXPECT_EQ(items.size(), 6u);
}

TEST(LoginParams, CheckVersionsTextKeepsItsForm) {
    // The first item is quoted as a whole, the other two only around their value, and the version
    // loses its outer spaces.
    EXPECT_EQ(BuildCheckVersionsParams("2024-01-02 03:04:05", " 4.0.3.0 ", "1.2.2024"),
              "\"sml_lu=2024-01-02 03:04:05\",cli_ver=\"4.0.3.0\",cli_dt=\"1.2.2024\"");
    // Quotes and commas cannot end an item early.
    const StringList items = ParseParamsText(BuildCheckVersionsParams("x\",a=b", "1,2", "d\r\ne"));
    EXPECT_EQ(items.size(), 3u);
}

TEST(LoginParams, PasswordsAreMaskedInEveryKeptLine) {
    const std::string params = "database=DEMO,username=jan,password=0A1B2C,logParams=1";
    const std::string masked = MaskCommandLine("login", "login " + params);
    EXPECT_EQ(masked.find("0A1B2C"), std::string::npos);
    EXPECT_NE(masked.find(kPasswordMask), std::string::npos);
    // What stands before the password stays readable in the log.
    EXPECT_EQ(masked.rfind("login database=DEMO,username=jan,password=", 0), 0u);

    // Quoted, odd letter case, broken quoting: still masked.
    for (const char* p : {"\"password=a,b\",x=1", "PassWord=secret", "\"password=secret", "a=1,password=se,cret"}) {
        const std::string line = MaskCommandLine("LOGIN", std::string("login ") + p);
        // The third text opens a quote and does not close it, and the fourth has an unquoted comma
        // inside the password. Masking only up to the next comma would leave "cret" in the line.
        EXPECT_EQ(line.find("secret"), std::string::npos) << p;
        EXPECT_EQ(line.find("a,b"), std::string::npos) << p;
        EXPECT_EQ(line.find("se,cret"), std::string::npos) << p;
    }
    // Masking depends on the command: outside a login, an item called password is kept as it is.
    EXPECT_EQ(MaskCommandLine("getObject", "12 getObject password=x"), "12 getObject password=x");
}

TEST(LoginParams, CommandLines) {
    EXPECT_EQ(BuildCommandLine("12", "getObjectProperty", "\"key=1,2\""), "12 getObjectProperty \"key=1,2\"");
    // With no requester id and no parameters there is neither a leading nor a trailing space, so
    // the line is the bare command.
    EXPECT_EQ(BuildCommandLine("", "getGui", ""), "getGui");
    // The second argument permits spaces. Line breaks are refused even then, as one would start a
    // second command on the wire.
    EXPECT_TRUE(IsSafeLinePart("a b", true));
    EXPECT_FALSE(IsSafeLinePart("a b", false));
    EXPECT_FALSE(IsSafeLinePart("x\r\nlogin y", true));
}

TEST(SendGate, ByLoginState) {
    struct Case {
        int state;
        const char* command;
        int expected;
    };
    // A login is refused until the state is lsLoggingIn, so the state has to change before the
    // command is sent. An ordinary command is held only while a login is running, since it can go
    // out afterwards; during logout it is refused at once.
    const Case cases[] = {
        {lsNotLoggedIn, "getDBList", sgSend},        {lsNotLoggedIn, "checkVersions", sgSend},
        {lsNotLoggedIn, "getDB", sgSend},            {lsNotLoggedIn, "getObjectProperty", sgRefuse},
        {lsNotLoggedIn, "login", sgRefuse},          {lsLoginFailed, "setGui", sgSend},
        {lsLoggedIn, "getObjectProperty", sgSend},   {lsLoggingIn, "login", sgSend},
        {lsLoggingIn, "setGui", sgSend},             {lsLoggingIn, "getObjectProperty", sgHold},
        {lsLoggingOut, "logout", sgSend},            {lsLoggingOut, "getObjectProperty", sgRefuse},
        {5, "getDBList", sgRefuse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TConnectionsManager::CanSendInState(c.state, c.command), c.expected) << c.state << " " << c.command;
}

TEST(LoginAnswer, VersionAndAdminFromLoggedIn) {
    TConnectionRec rec;
    EXPECT_TRUE(TConnectionsManager::ParseLoginAnswer(
        "\"dbVersion=4.0.3.12\",\"dbType=DATA\",\"isAdmin=1\",\"UFD=3\",\"SID=7\",\"clogs=0\"", rec));
    EXPECT_EQ(rec.DbVersionText.str(), "4.0.3.12");
    EXPECT_EQ(rec.DbVersion.a, 4);
    EXPECT_EQ(rec.DbVersion.d, 12);
    EXPECT_TRUE(rec.IsAdmin);
    // Without dbVersion the answer is not accepted as a login.
    EXPECT_FALSE(TConnectionsManager::ParseLoginAnswer("\"dbType=DATA\"", rec));
}

TEST(LoginAnswer, VersionFromTheQueryAnswer) {
    TConnectionRec rec;
    // The preset nines show which parts get written: those not touched are still 9 afterwards.
    rec.DbVersion = {9, 9, 9, 9};
    TConnectionsManager::ReadDbVersion(
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET><R><DBVERSION type=\"string\">3.5.1.0</DBVERSION>"
        "</R></DATASET>",
        rec);
    EXPECT_EQ(rec.DbVersionText.str(), "3.5.1.0");
    EXPECT_EQ(rec.DbVersion.a, 3);
    EXPECT_EQ(rec.DbVersion.b, 9);  // only the generation is read
    TConnectionsManager::ReadDbVersion("not xml <", rec);
    EXPECT_EQ(rec.DbVersionText.str(), "");
    EXPECT_EQ(rec.DbVersion.a, 0);
}

}  // namespace
}  // namespace kx
