// Client sessions against the real KxSrv4 on installer-made databases of
// both generations: a logged-in session loads its themes (3.x), icons and
// solutions (4.x) through its own requests, writes an icon and keeps its
// icon library and solutions file; several sessions at once each find their
// own connection.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/session/base_data_cmm.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "client/core/caches/solutions_file.h"
#include "client/core/client_test_helpers.h"
#include "common/files/password_form.h"
#include "common/protocol/server_db_list.h"
#include "common/protocol/embedded_firebird.h"
#include "support/hex_text.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::RecordingUi;
using test::SchemaGeneration;
using test::WaitUntil;


// One logged-in database connection of the client.
struct TLoggedIn {
    explicit TLoggedIn(TConnectionsManager& manager, int port) {
        manager.InitRecord(rec);
        rec.Server = "127.0.0.1";
        rec.Port = std::to_string(port);
    }
    TConnectionRec rec;
};

class SessionServerTest : public ::testing::TestWithParam<SchemaGeneration> {
protected:
    SessionServerTest() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        v4 = GetParam() == SchemaGeneration::V4;
        test::SchemaDbOptions options;
        options.generation = GetParam();
        const std::string database = test::CreateSchemaDatabase(server.Root(), options);
        Seed(database);
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        manager.CheckDBList = false;
        list.LangId = "CZ";
        list.ProductId = "KARTEX";
        list.LoadSolutions(cache.str());
    }

    // An icon with a real picture, themes (3.x) and solutions (4.x), written
    // before the server holds the file.
    void Seed(const std::string& database) {
        const std::string picture = "x'" + test::HexText(MakeIcoPicture(16, 0x336699)) + "'";
        std::string script = "set bail on;\n";
        if (v4)
            script += "INSERT INTO ICONS (ICON_ID, NAME, ICON_SMALL) VALUES (-10, 'Složka', " + picture +
                      ");\nINSERT INTO SOLUTIONS (SOL_ID, NAME, SHORTNAME, TXT_DB, INSTALL_HASH, LAST_UPDATE) VALUES "
                      "(5, 'Sklad', 'SKL', 'sklad', 'h', '2026-01-02 03:04:05');\nINSERT INTO SOLUTIONS (SOL_ID, NAME, "
                      "SHORTNAME, TXT_DB, INSTALL_HASH, LAST_UPDATE) VALUES (6, 'Adresy', 'ADR', 'adresy', 'h', "
                      "'2026-02-03 04:05:06');\nINSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, CAPTION, "
                      "PRODUCTID, TEMPLATE) VALUES (5, 1, 'Strom', 'qry', 'Strom', 'GENERAL', '<QUERY/>');\n";
        else
            script += "INSERT INTO ICONS (NAME, ICON_SMALL) VALUES ('Složka', " + picture +
                      ");\nINSERT INTO THEMES (NAME) VALUES ('Finance');\nINSERT INTO THEMES (NAME) VALUES ('People');\n"
                      "INSERT INTO TEMPLATES (NAME, EXTENSION, TEMPLATE) VALUES ('pohledy/strom', 'qry', '<QUERY "
                      "name=\"Strom\" for=\"GENERAL\" special=\"_VIEW_TREE\" langid=\"CZ\"/>');\n"
                      "INSERT INTO TEMPLATES (NAME, EXTENSION, TEMPLATE) VALUES ('sestavy/prodej', 'rpt', '<REPORT "
                      "name=\"Prodej\" for=\"GENERAL\"/>');\n";
        script += "commit;\n";
        const fs::path file = server.Root() / "seed.sql";
        test::WriteFile(file, script);
        PrepareEmbeddedFirebird();
        const test::ProcessResult r = test::RunProcess(
            {"isql-fb", "-q", "-ch", "UTF8", "-i", file.string(), "-u", "SYSDBA", "-p", "masterkey", database});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_EQ(r.output.find("SQLSTATE"), std::string::npos) << r.output;
    }

    // A new connection, connected and logged in; the session of the connection, active.
    TKartexOpenDatabase* Open() {
        TLoggedIn& db = *dbs.emplace_back(std::make_unique<TLoggedIn>(manager, server.Port()));
        EXPECT_EQ(manager.ConnectDatabase(db.rec), 0);
        EXPECT_TRUE(WaitUntil([&] { return IsConnected(db.rec.Socket.get()); })) << ui.AllConsole();
        db.rec.Alias = "DEMO";
        db.rec.UserName = "SYSDBA";
        db.rec.Password = ScrambleText("masterkey");
        manager.Login(db.rec, false);
        EXPECT_TRUE(WaitUntil([&] { return db.rec.LoginState != lsLoggingIn; })) << ui.AllConsole();
        EXPECT_EQ(db.rec.LoginState, lsLoggedIn) << ui.AllConsole() << server.ReadLog();
        TKartexOpenDatabase* session = list.GetSession(&db.rec);
        session->OnServerError = [this](const std::string& text) { serverErrors.push_back(text); };
        return session;
    }

    // The session took in the answers of everything it asked for.
    static bool Loaded(TKartexOpenDatabase* session) { return session->LoadFlags == 0; }

    // The picture that an icon of the library shows, by the icon's name.
    static std::string IconPicture(TKartexOpenDatabase* session, const std::string& name) {
        for (int i = 0; i < session->Icons.GetCount(); ++i)
            if (session->Icons.GetHeader(i).Loaded && session->Icons.GetIconDataAt(i).Name == name)
                return session->GetSmallImages().Picture(session->Icons.GetIconDataAt(i).ImageIndex);
        return {};
    }

    test::TServerProcess server;
    test::TempDir cache;
    RecordingUi ui;
    TConnectionsManager manager;
    // The connections outlive the sessions that are attached to them.
    std::vector<std::unique_ptr<TLoggedIn>> dbs;
    TKartexOpenDatabaseList list;
    std::vector<std::string> serverErrors;
    bool v4 = false;
};

TEST_P(SessionServerTest, ALoggedInSessionLoadsItsCatalogs) {
    TKartexOpenDatabase* session = Open();
    TLoggedIn& db = *dbs.back();
    ASSERT_TRUE(session && session->Active);
    ASSERT_EQ(session->Generation(), v4 ? 4 : 3);

    session->LoadThemes();
    ASSERT_TRUE(WaitUntil([&] { return Loaded(session); })) << ui.AllConsole();
    EXPECT_EQ(session->Themes.ThemeCount(), v4 ? 0 : 2);  // 4.x databases have no themes

    session->LoadIcons();
    ASSERT_TRUE(WaitUntil([&] { return Loaded(session); })) << ui.AllConsole();
    EXPECT_EQ(session->Icons.Lump().empty(), !v4);  // 3.x servers keep no library stamp
    EXPECT_EQ(IconPicture(session, "Složka"), MakeIcoPicture(16, 0x336699)) << ui.AllConsole();
    EXPECT_GE(session->IconImageIndex({0, -500}), 0);  // the built-in ones join the server's

    // An icon written through the session comes back as an icons answer.
    std::vector<TIconUpdate> updates(1);
    updates[0].NameChanged = updates[0].SmallChanged = true;
    updates[0].Name = "Zvonek";
    updates[0].Small = MakeIcoPicture(16, 0xCC0000);
    session->SendIconUpdates(iumInsert, &updates);
    ASSERT_TRUE(WaitUntil([&] { return !IconPicture(session, "Zvonek").empty(); })) << ui.AllConsole();
    EXPECT_EQ(IconPicture(session, "Zvonek"), updates[0].Small);

    // The library asked for again by its stamp: the stamp moved with the write.
    const std::string stamp = session->Icons.Lump();
    session->LoadIcons();
    ASSERT_TRUE(WaitUntil([&] { return Loaded(session); })) << ui.AllConsole();
    if (v4) EXPECT_NE(session->Icons.Lump(), stamp);

    if (v4) {
        session->LoadSolutionList();
        ASSERT_TRUE(WaitUntil([&] { return session->Solutions->GetCount() == 2 && !(session->LoadFlags & slSolutionList); }))
            << ui.AllConsole();
        EXPECT_EQ(session->Solutions->FindBySolID(5)->ShortName, "SKL");
        EXPECT_EQ(session->SolIdValue(), 6);  // the first of the server's list ("Adresy")
        ASSERT_TRUE(WaitUntil([&] { return Loaded(session); })) << ui.AllConsole();
    }
    EXPECT_TRUE(serverErrors.empty() || v4) << serverErrors.front();

    // Logging out keeps the icon library; closing the list the solutions.
    list.DeactivateConnection(&db.rec);
    EXPECT_TRUE(fs::exists(cache / TCachedIconList::FileName(db.rec)));
    ASSERT_TRUE(list.SaveSolutions());
    if (v4) {
        TSolutionsDbLink link;
        link.Server = "127.0.0.1";
        link.Port = db.rec.Port.str();
        link.Alias = "DEMO";
        link.User = db.rec.LoginUser.str();
        ASSERT_TRUE(ReadDbLink(LoadSolutionsStream(cache.path()), link));
        ASSERT_EQ(link.Solutions.size(), 2u);
        EXPECT_EQ(link.Solutions[1].Name, "Sklad");
    }
}

TEST_P(SessionServerTest, SeveralSessionsEachWithItsOwnConnection) {
    TKartexOpenDatabase* sa = Open();
    TKartexOpenDatabase* sb = Open();
    TLoggedIn& a = *dbs[0];
    TLoggedIn& b = *dbs[1];
    ASSERT_NE(sa, sb);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.FindByConnection(&a.rec, true), sa);
    EXPECT_EQ(list.FindByConnection(&b.rec, true), sb);

    // A window's requester on the second connection finds the second session.
    SetOpenDatabases(&list);
    TKODDataCMM window;
    window.SetConnection(&b.rec);
    EXPECT_EQ(window.Session, sb);
    window.SetConnection(nullptr);
    SetOpenDatabases(nullptr);

    // Both load at the same time; each takes in its own answers.
    sa->LoadIcons();
    sb->LoadIcons();
    sa->LoadThemes();
    ASSERT_TRUE(WaitUntil([&] { return Loaded(sa) && Loaded(sb); })) << ui.AllConsole();
    EXPECT_FALSE(IconPicture(sa, "Složka").empty());
    EXPECT_FALSE(IconPicture(sb, "Složka").empty());
    EXPECT_EQ(sa->Themes.ThemeCount(), v4 ? 0 : 2);
    EXPECT_EQ(sb->Themes.ThemeCount(), 0);  // never asked
}

TEST_P(SessionServerTest, ViewTemplatesThroughTheViewsTimer) {
    TKartexOpenDatabase* session = Open();
    if (v4) session->Solutions->SetActiveSolution(5);
    int announced = 0;
    session->OnTemplateHeaders = [&](TKartexOpenDatabase&) { ++announced; };
    // The main window starts the views timer when it opens the database.
    session->TimerViewsTag = 0;
    session->TimerViews.start();
    ASSERT_TRUE(WaitUntil([&] { return announced == 1; })) << ui.AllConsole() << server.ReadLog();
    EXPECT_TRUE(serverErrors.empty()) << serverErrors.front();
    for (const TTemplateItem& item : session->TemplateItems) EXPECT_EQ(item.Header.Kind, tkQuery);
    if (!v4) {
        ASSERT_EQ(session->TemplateItems.size(), 1u) << ui.AllConsole();
        EXPECT_EQ(session->TemplateItems[0].Header.Name, "Strom");
        EXPECT_EQ(session->TemplateItems[0].Storage.Location, "pohledy/strom");
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, SessionServerTest, ::testing::Values(SchemaGeneration::V3, SchemaGeneration::V4),
                         [](const auto& info) { return info.param == SchemaGeneration::V4 ? "V4" : "V3"; });

}  // namespace
}  // namespace kx
