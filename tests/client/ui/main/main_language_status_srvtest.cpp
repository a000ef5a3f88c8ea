// The main window's status panel of the logged-in databases against the real
// server: one database names user, rights and database, several are counted.
#include "main_form_server.h"

#include "client/core/records/display_texts.h"

namespace kx {
namespace {

using MainLanguageStatusServer = MainFormServer;

TEST_F(MainLanguageStatusServer, PanelTwoNamesTheOneDatabaseAndCountsSeveral) {
    // A second server entry: the one database is named with its server.
    extraServers = "<CONNECTION server=\"127.0.0.1\" port=\"" + Port() + "\">" + DatabaseXml("A", true) +
                   DatabaseXml("B", true) + "</CONNECTION>";
    auto main = MakeMain(DatabaseXml("A", true), DatabaseXml("B", true));
    // Several databases stay logged in side by side.
    struct TSeveralConnections {
        TSeveralConnections() { KartexConf().OneConnection = false; }
        ~TSeveralConnections() { KartexConf().OneConnection = true; }
    } several;
    main->UpdateStatusBar(0, {});
    EXPECT_EQ(main->StatusImage(2), 0);
    EXPECT_EQ(main->StatusImage(1), -1);

    ASSERT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn) << ::testing::PrintToString(boxes);
    TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(Db(*main, "A"), true);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return session->DbInfo.SecurityLevel == 3; }));
    // The panel follows the user's rights when they come in.
    const std::string group = session->DbInfo.UserGroupName;
    const std::string one = "SYSDBA, " + group + " (" + SecurityLevelName(3) + "), localhost\\A";
    EXPECT_TRUE(WaitUntil([&] { return main->StatusText(2) == one; })) << main->StatusText(2);
    EXPECT_NE(main->StatusHint(2).find("skupina práv " + group + ", úroveň přístupu " + SecurityLevelName(3) + ",\r\n"),
              std::string::npos);
    EXPECT_NE(main->StatusHint(2).find("databáze localhost\\A, "), std::string::npos);
    EXPECT_EQ(main->StatusImage(2), 1);
    EXPECT_GE(main->StatusImage(1), 5);  // idle (5) or the transfer under way

    ASSERT_EQ(main->LoginDatabase("localhost", Port(), "B", false), lrLoggedIn) << ::testing::PrintToString(boxes);
    ASSERT_EQ(main->LoginDatabase("127.0.0.1", Port(), "A", false), lrLoggedIn) << ::testing::PrintToString(boxes);
    EXPECT_TRUE(WaitUntil([&] { return main->StatusText(2) == "Připojené databáze: 3"; })) << main->StatusText(2);
    const std::string names = main->StatusHint(2);
    EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), 2) << names;
}

}  // namespace
}  // namespace kx
