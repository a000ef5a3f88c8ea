// The decisions of the login and server dialogs apart from their widgets.
#include <gtest/gtest.h>

#include "client/core/connections/connection_rec.h"
#include "client/core/session/login_dialog_model.h"

namespace kx {
namespace {

TEST(LoginDialogModel, SecurityGroups) {
    // The groups run from 0 for PUBLIC to 3 for DBADMIN, and an empty role counts as 0.
    EXPECT_EQ(SecureGroupFromStr("PUBLIC"), 0);
    EXPECT_EQ(SecureGroupFromStr("DBADMIN"), 3);
    EXPECT_EQ(SecureGroupFromNameStr("Programátor"), 2);
    EXPECT_EQ(SecureGroupOfRole(""), 0);
    EXPECT_EQ(SecureGroupOfRole("POWER"), 1);
    try {
        SecureGroupFromStr("admin");
        // Without this line a call that does not throw would pass unnoticed.
        FAIL();
    } catch (const EKxError& e) {
        EXPECT_STREQ(e.what(), "SecureGroupFromStr - unknown input admin");
    }
    EXPECT_THROW(SecureGroupFromNameStr("Admin"), EKxError);
}

TEST(LoginDialogModel, CaptionLineAndMessage) {
    TConnectionRec rec;
    rec.Server = "LocalHost";
    rec.Alias = "DEMO";
    // With an alias the name is server and alias, and LocalHost is replaced by the given text.
    // Without one the database name stands alone, with no server.
    EXPECT_EQ(LoginConnectionName(rec, "Tento počítač"), "Tento počítač\\DEMO");
    rec.Alias = "";
    rec.DatabaseName = "/data/a.fdb";
    EXPECT_EQ(LoginConnectionName(rec), "/data/a.fdb");

    EXPECT_EQ(LoginCaptionLine("", "", "srv\\DEMO"), "Přihlášení k srv\\DEMO");
    // An error message decides the caption even though a connection name is given.
    EXPECT_EQ(LoginCaptionLine("", "Špatné heslo", "srv\\DEMO"), "Chyba přihlášení k databázi");
    EXPECT_EQ(LoginCaptionLine("Otevřít %s", "", "srv\\DEMO"), "Otevřít srv\\DEMO");
    EXPECT_EQ(LoginCaptionLine("Bez jména", "", "srv\\DEMO"), "Bez jména");
    EXPECT_EQ(LoginCaptionLine("%d %s", "", "x"), "%d %s");  // a format that does not fit stays as it is
    // The pair of backslash and n becomes a line break, while a single backslash at the end stays.
    EXPECT_EQ(LoginMessageText("a\\nb\\"), "a\r\nb\\");
}

TEST(LoginDialogModel, SocksLevelOfTheServerDialog) {
    // With the first flag off, the second one chooses between 4A and 4.
    EXPECT_EQ(SocksLevelFromDialog(true, true), "5");
    EXPECT_EQ(SocksLevelFromDialog(false, true), "4A");
    EXPECT_EQ(SocksLevelFromDialog(false, false), "4");
}

}  // namespace
}  // namespace kx
