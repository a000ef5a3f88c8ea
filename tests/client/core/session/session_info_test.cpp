/*
 * Feeds literal server texts and XML answers to the session's parsers and checks the state they
 * leave, without any connection. A banner fills a connection record, the database information
 * fills the session's info and then the hidden-window items, and theme and reminder rows fill a
 * cache and a record. Within a test the same objects go through several calls, so the order of
 * calls matters: many expected values are what an earlier call left behind.
 */
#include "client/core/session/session_info.h"

#include <gtest/gtest.h>

#include "client/core/connections/connection_rec.h"
#include "common/files/password_form.h"

namespace kx {
namespace {

TEST(SessionInfoTest, ServerBanner) {
    TConnectionRec rec;
    rec.ServerProduct = "old";
    EXPECT_FALSE(ParseServerBanner("KxSrv 4.0.6.37 2024-01-01", rec));
    EXPECT_EQ(rec.ServerProduct, "old");
    ASSERT_TRUE(ParseServerBanner(
        "KxSrv 4.0.6.37 2024-05-01 (multi-platform), Copyright (c) " + std::string(kMakerLegalName), rec));
    EXPECT_EQ(rec.ServerProduct, "KxSrv");
    EXPECT_EQ(rec.ServerVersion, "4.0.6.37");
    EXPECT_EQ(rec.ServerPlatform, "2024-05-01");
    // A product name with a digit stays whole.
    ASSERT_TRUE(ParseServerBanner("KxSrv4 4.0.3.0 2024-05-01 (multi-platform), Copyright (c) Nordwell systems", rec));
    EXPECT_EQ(rec.ServerProduct, "KxSrv4");
    EXPECT_EQ(rec.ServerVersion, "4.0.3.0");
}

TEST(SessionInfoTest, DatabaseInformationAndHiddenWindows) {
    TSessionDbInfo info;
    TSecHideItems items;
    items[10].Name = "Sec.Hide.TfrmClasses";
    items[13].Name = "Sec.Hide.TfrmIcons";
    // The hidden windows come as scrambled text with one name=0 or name=1 per line. FillSecHide
    // matches them to the items by name, so the slots 10 and 13 are free choices here.
    const std::string hidden = ScrambleText("Sec.Hide.TfrmClasses=1\r\nSec.Hide.TfrmIcons=0");

    EXPECT_TRUE(ParseDBInfo("UFD=2,clogs=2024-01-01_10-00-00,DBTYPE=SMP,isAdmin=2,uGroupName=Users,uObjID=5,uUI=3",
                            hidden, info));
    // The level is not the number sent: isAdmin=2 gives 1, while the bare "1" further down gives
    // kSecurityAdmins.
    EXPECT_EQ(info.SecurityLevel, 1);
    EXPECT_EQ(info.UFDLevel, 2);
    EXPECT_EQ(info.DbType, "SMP");
    EXPECT_EQ(info.UserGroupName, "Users");
    EXPECT_EQ(info.UserObjectId, 5);
    EXPECT_EQ(info.UserUI, 3);
    FillSecHide(items, info);
    EXPECT_TRUE(IsSecHidden(items, info, "Sec.Hide.TfrmClasses"));
    EXPECT_FALSE(IsSecHidden(items, info, "Sec.Hide.TfrmIcons"));
    // An unknown name gives index 0, not a negative number.
    EXPECT_EQ(IndexOfSecHideItem(items, "Sec.Hide.None"), 0);

    // Without isAdmin the user and the group stay; the rest is read.
    EXPECT_TRUE(ParseDBInfo("UFD=x,DBTYPE=data", std::nullopt, info));
    EXPECT_EQ(info.SecurityLevel, 1);
    EXPECT_EQ(info.UserGroupName, "Users");
    // A field that is present but unusable does not keep its former value: UFD=x turns the 2 into
    // 1, and DBTYPE=data turns SMP into an empty type.
    EXPECT_EQ(info.UFDLevel, 1);
    EXPECT_EQ(info.DbType, "");

    ParseDBInfo("1", hidden, info);  // the bare answer of isUserAdmin
    EXPECT_EQ(info.SecurityLevel, kSecurityAdmins);
    FillSecHide(items, info);
    // The same hidden text still says 1 for this window, but it does not apply at the
    // administrators' level.
    EXPECT_FALSE(items[10].Hidden);

    // A level out of range throws before the stored one is touched.
    EXPECT_THROW(ParseDBInfo("isAdmin=7", std::nullopt, info), ESessionError);
    EXPECT_EQ(info.SecurityLevel, kSecurityAdmins);
}

TEST(SessionInfoTest, ThemeCache) {
    TThemeCache cache;
    XmlDocument doc = XmlDocument::LoadMemory(
        "<DATASET><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>5</RPL_GUID_ID><NAME>A</NAME></R>"
        "<R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>6</RPL_GUID_ID><NAME>B</NAME></R></DATASET>");
    // The result says whether all keys were known already: false here, as 1,5 and 1,6 are both
    // new, and true for the second answer.
    EXPECT_FALSE(cache.ReadThemesAnswer(doc.root(), 3));
    EXPECT_EQ(cache.ThemeCount(), 2);
    EXPECT_EQ(cache.FirstNewThemeKey(), (TRPL_KEY{1, 5}));
    cache.FindTheme({1, 6})->Selected = false;
    // Known keys only: no new themes, the user's choice stays.
    XmlDocument again = XmlDocument::LoadMemory(
        "<DATASET><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>6</RPL_GUID_ID><NAME>B2</NAME></R></DATASET>");
    EXPECT_TRUE(cache.ReadThemesAnswer(again.root(), 3));
    EXPECT_EQ(cache.FindTheme({1, 6})->Name, "B2");
    EXPECT_FALSE(cache.FindTheme({1, 6})->Selected);
    // Theme 1,5 is still there and checked although the second answer left it out. An answer adds
    // and renames; removal takes ReadDeletedThemes.
    EXPECT_EQ(cache.CheckedThemeCount(), 1);
    XmlDocument deleted = XmlDocument::LoadMemory(
        "<DATASET><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>5</RPL_GUID_ID></R><R><RPL_GUID_ID>0</RPL_GUID_ID></R></DATASET>");
    // The second row, with id 0, matches no theme, so the count drops from 2 to 1.
    cache.ReadDeletedThemes(deleted.root());
    EXPECT_EQ(cache.ThemeCount(), 1);
    // Generation 4 has no themes: the answer reads nothing.
    EXPECT_TRUE(cache.ReadThemesAnswer(doc.root(), 4));
    EXPECT_EQ(cache.ThemeCount(), 1);
}

TEST(SessionInfoTest, ReminderRows) {
    XmlDocument doc = XmlDocument::LoadMemory(
        "<REMINDERS><CURRENT><R><MESSAGE_ID>9</MESSAGE_ID><USER_NAME_FROM>1,2</USER_NAME_FROM>"
        "<PRIORITY>x</PRIORITY><CMD_SOL_ID>y</CMD_SOL_ID><RECEIVED>2024-05-01</RECEIVED><BODY>aGVsbG8=</BODY></R>"
        "</CURRENT></REMINDERS>");
    TReminderData r;
    ReadReminderRow(doc.root().child("CURRENT").child("R"), r);
    EXPECT_EQ(r.ParentPosition, 0);
    // Without RPL_GUID fields the key is built from MESSAGE_ID with database 0. Unreadable numbers
    // get defaults: priority x becomes 3, solution y becomes -1. The body is decoded from Base64.
    EXPECT_EQ(r.Key, (TRPL_KEY{0, 9}));
    EXPECT_EQ(r.SenderKey, (TRPL_KEY{1, 2}));
    EXPECT_EQ(r.Priority, 3);
    EXPECT_EQ(r.CommandSolId, -1);
    EXPECT_EQ(r.Body, "hello");
    EXPECT_GT(r.Received, 0);
}

}  // namespace
}  // namespace kx
