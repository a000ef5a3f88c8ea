// Extended information and plug-in updates against the real KxSrv4 on a 4.x
// database whose solution keeps templates: a report, an action form, the
// saved button order and plug-in libraries (dll templates). The session's
// extended information lists them; the plug-in cache fetches what is missing
// or newer, writes it below its folder and removes what the server dropped.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/ex_info_list.h"
#include "client/core/session/open_databases.h"
#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/plugin_download.h"
#include "client/core/caches/shortcut_list.h"
#include "client/core/client_test_helpers.h"
#include "common/files/password_form.h"
#include "common/protocol/embedded_firebird.h"
#include "plugin_test_folder.h"
#include "support/fb_test_db.h"
#include "support/hex_text.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// Starts a server process on a freshly filled database, logs in as a client and reads off what the
// session and the plug-in cache made of the template rows. Small helpers write the SQL that stores
// built test libraries, and the fixture runs it before the server starts; tests change rows later
// through the same script runner. A counter raised after a load of extended information marks the
// moment the cache's check is over, and the cache's Download pointer shows whether a fetch is
// still running. Tests therefore wait for the counter first and for Download second, then compare
// files on disk, cache items and collected reports.
std::string PlugInBytes(const std::string& name) {
    return test::ReadFile(fs::path(KX_TEST_PLUGIN_DIR) / (name + ".so"));
}

// Statements that store bytes as the TEMPLATE of a row, in pieces isql takes.
std::string StoreBytes(int solId, int templateId, const std::string& bytes) {
    std::string sql;
    const std::string where = " WHERE SOL_ID=" + std::to_string(solId) + " AND TEMPLATE_ID=" + std::to_string(templateId);
    // The first piece sets the column and later ones append to it, so the statements must run in
    // this order. 30000 bytes give three statements of 12000, 12000 and 6000 bytes, each byte
    // taking two hex digits. Empty input gives no statement and leaves the column as it was.
    for (size_t at = 0; at < bytes.size(); at += 12000)
        sql += std::string("UPDATE TEMPLATES SET TEMPLATE = ") + (at ? "TEMPLATE || " : "") + "x'" +
               test::HexText(bytes.substr(at, 12000)) + "'" + where + ";\n";
    // No commit is included; the caller ends the whole script with one.
    return sql;
}

std::string DllRow(int solId, int templateId, const std::string& name, const std::string& version) {
    // The row is made without its TEMPLATE column, so StoreBytes for the same two ids has to
    // follow it. The caption comes back as the item's name, "Knihovna Orders" for "Orders".
    return "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, CAPTION, LANGID, TVERSION) VALUES (" +
           std::to_string(solId) + ", " + std::to_string(templateId) + ", '" + name + "', 'dll', 'Knihovna " + name +
           "', 'CZ', '" + version + "');\n";
}

class PlugInUpdateServer : public ::testing::Test {
protected:
    // The members are built in the order of their declaration, so ui exists by the time the
    // manager receives its address.
    PlugInUpdateServer() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        test::SchemaDbOptions options;
        options.generation = test::SchemaGeneration::V4;
        database = test::CreateSchemaDatabase(server.Root(), options);
        // With bail on, isql stops at the first failing statement. Solution 5 is the only row in
        // SOLUTIONS, which lets Login count on it becoming active. The order setting names Invoice
        // and leaves out Dobropis, so one action has a saved position and the other has none.
        std::string script =
            "set bail on;\n"
            "INSERT INTO SOLUTIONS (SOL_ID, NAME, SHORTNAME, TXT_DB, INSTALL_HASH, LAST_UPDATE) VALUES (5, 'Sklad', "
            "'SKL', 'sklad', 'h', '2026-01-02 03:04:05');\n"
            "INSERT INTO SECURITY_SOLUTIONS (USER_NAME, SOL_ID, R_ACCESS) VALUES ('SYSDBA', 5, 1);\n"
            "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, CAPTION, LANGID, TEMPLATE) VALUES "
            "(5, 1, 'Prodej', 'rpt', 'Prodej zboží', 'CZ', '<REPORT/>');\n"
            "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, CAPTION, LANGID, SPECIAL, TEMPLATE) VALUES "
            "(5, 2, 'Invoice', 'ifm', 'Faktura', 'CZ', 'OBJACT_1', '<FORM/>');\n"
            "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, CAPTION, LANGID, SPECIAL, TEMPLATE) VALUES "
            "(5, 3, 'Dobropis', 'ifm', 'Dobropis', 'CZ', 'OBJACT_2', '<FORM/>');\n"
            "INSERT INTO CONF_USERSOL (USER_NAME, SOL_ID, SECTION, NAME, DATA_BINARY) VALUES ('SYSDBA', 5, "
            "'BTN_ACT_ORDER', 'SETTING', 'ACT.Invoice=3');\n" +
            DllRow(5, 10, "Orders", "4.2.0.9") + StoreBytes(5, 10, PlugInBytes("Orders")) +
            // Three libraries kept apart from the session's solution, the
            // second unreadable for the user.
            DllRow(7, 21, "Alfa", "1.0.0.0") + StoreBytes(7, 21, PlugInBytes("NoInit")) +
            DllRow(7, 22, "Beta", "1.0.0.0") + StoreBytes(7, 22, PlugInBytes("NoInit")) +
            "INSERT INTO SECURITY_TEMPLATES (USER_NAME, SOL_ID, TEMPLATE_ID, R_ACCESS) VALUES ('SYSDBA', 7, 22, 0);\n" +
            DllRow(7, 23, "Gama", "1.0.0.0") + StoreBytes(7, 23, PlugInBytes("Quiet")) + "commit;\n";
        RunScript(script);
        // The entry is written before the server starts, and its name DEMO is the alias that Login
        // uses.
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        manager.CheckDBList = false;
        list.LangId = "CZ";
        list.ProductId = "KARTEX";
        list.CacheFolder = cacheDir.str() + "/";
        cache.UserFolder = folder.User();
        cache.ClientVersion = "4.0.3.0";
        cache.Reporter = [this](const std::string& m) { reports.push_back(m); };
        // No plug-in was added here, so the folder does not exist yet. It is made empty, and a
        // library found in the cache later must have come from the server.
        fs::create_directories(folder.Root());
        cache.LoadFolder(folder.Root(), true);
        // This must stay ahead of the listener below. Once exInfoLoads has risen, the check is
        // over and Download can be looked at straight away; with the two swapped, a test could
        // look before the check had started a fetch.
        cache.WatchSessions(list);
        // Counted after the cache's check has run.
        list.Notifier.AddListener(this, "test", [this](void*) { ++exInfoLoads; }, "AfterLoadExInfo");
        manager.InitRecord(rec);
        rec.Server = "127.0.0.1";
        rec.Port = std::to_string(server.Port());
    }

    void RunScript(const std::string& script) {
        // Tests also call this while the server is running, so a script has to commit for the
        // server to see its changes. An exception fails the test but does not end it.
        EXPECT_NO_THROW(test::FbTestDb(test::FbTestDb::ExistingFile{}, database).Run(script));
    }

    // Logs in; the one solution (5) becomes active and its extended
    // information follows.
    TKartexOpenDatabase* Login() {
        // Taken before anything is sent, so that the load following the login is sure to count as
        // a new one.
        const int loads = exInfoLoads;
        EXPECT_EQ(manager.ConnectDatabase(rec), 0);
        EXPECT_TRUE(WaitUntil([&] { return IsConnected(rec.Socket.get()); })) << ui.AllConsole();
        // The login fields are filled once the connection stands. Logout empties the alias again,
        // so a second round starts the same way.
        rec.Alias = "DEMO";
        rec.UserName = "SYSDBA";
        rec.Password = ScrambleText("masterkey");
        manager.Login(rec, false);
        // This ends when the state leaves lsLoggingIn, whatever it becomes. A refused login shows
        // up afterwards, when no extended information arrives.
        EXPECT_TRUE(WaitUntil([&] { return rec.LoginState != lsLoggingIn; })) << ui.AllConsole();
        TKartexOpenDatabase* session = list.GetSession(&rec);
        session->LoadSolutionList();
        ExInfoLoaded(session, loads);
        return session;
    }
    void Logout() {
        // The session is given up before its connection is dropped. The wait that follows matters
        // because the same record is used for the next connect.
        list.DeactivateConnection(&rec);
        manager.DisconnectServer(&rec);
        EXPECT_TRUE(WaitUntil([&] { return !IsConnected(rec.Socket.get()); })) << ui.AllConsole();
        rec.Alias = "";  // the next connect logs in through Login alone
    }
    void ExInfoLoaded(TKartexOpenDatabase* session, int loadsBefore) {
        // Both conditions are needed: on a reload SolId is already 5 from the load before, and the
        // counter alone would accept a load for another solution.
        EXPECT_TRUE(WaitUntil([&] { return exInfoLoads > loadsBefore && session->ExInfo->SolId == 5; }))
            << ui.AllConsole();
    }
    void ReloadExInfo(TKartexOpenDatabase* session) {
        const int loads = exInfoLoads;
        session->LoadExtendedInfo();
        ExInfoLoaded(session, loads);
    }
    // The check has run; waits for the download it started, if any.
    bool DownloadEnds() {
        // True at once when no download was started, and true after a failed one too, so callers
        // still have to check the files.
        return WaitUntil([&] { return !cache.Download; });
    }
    std::string Installed(const std::string& name) const {
        // The folder name depends on the record's server and alias, as "Sklad.example" and "Main"
        // give "sklad.example_main 5". Logout clears the alias, so a test that needs the path
        // across a logout keeps the string.
        return folder.Root() + "/" + TPlugInCache::ConnectionFolderName(&rec, 5) + "/" + name + ".so";
    }
    // Compares the location exactly, case included, and gives null when nothing matches. The
    // result points into the session's own list, so read it before the next load.
    const TKX_ExInfo* Item(const TKartexOpenDatabase& s, int kind, const std::string& location) const {
        for (int i = 0; i < s.ExInfo->GetCount(); ++i)
            if (s.ExInfo->GetItem(i).Kind == kind && s.ExInfo->GetItem(i).Location == location)
                return &s.ExInfo->GetItem(i);
        return nullptr;
    }

    test::TServerProcess server;
    std::string database;
    // Never set back; waits compare it with a value taken earlier.
    int exInfoLoads = 0;
    test::TempDir cacheDir;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    test::PlugInFolder folder;
    TPlugInCache cache;
    TKartexOpenDatabaseList list;
    std::vector<std::string> reports;
};

// The same session and database, for what the extended information lists.
class ExtendedInfoServer : public PlugInUpdateServer {};

TEST_F(ExtendedInfoServer, ListsTheSolutionsTemplatesAndHidesWhatIsNotOrdered) {
    // Added before Login so that the load already finds it; this one shortcut is the single eikSML
    // item counted below.
    list.ShortCuts.AddGroup(false)->SetCaption("Sklad");
    list.ShortCuts.GetGroup(0)->AddShortCut(false)->SetCaption("Příjem");
    TKartexOpenDatabase* session = Login();
    const TKX_ExInfoList& info = *session->ExInfo;
    EXPECT_TRUE(info.Loaded);
    EXPECT_EQ(info.GetKindCount(eikRPT), 1);
    EXPECT_EQ(info.GetKindCount(eikACT), 2);
    EXPECT_EQ(info.GetKindCount(eikMZP), 1);
    EXPECT_EQ(info.GetKindCount(eikSML), 1);
    const TKX_ExInfo* invoice = Item(*session, eikACT, "Invoice");
    ASSERT_NE(invoice, nullptr);
    EXPECT_TRUE(invoice->Visible);
    // The 3 comes from the saved order 'ACT.Invoice=3'.
    EXPECT_EQ(invoice->Order, 3);
    EXPECT_EQ(invoice->Name, "Faktura");
    EXPECT_TRUE(Item(*session, eikACT, "Dobropis")->Visible);  // actions show unless the order hides them
    EXPECT_FALSE(Item(*session, eikSML, "Příjem")->Visible);   // shortcuts only where ordered
    const TKX_ExInfo* orders = Item(*session, eikMZP, "Orders");
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->TVersion, "4.2.0.9");
    EXPECT_EQ(orders->Name, "Knihovna Orders");
    // The login began fetching Orders; that ends before the test sends a command of its own on the
    // same connection.
    ASSERT_TRUE(DownloadEnds());

    // Without a solution: the templates of solution 0 and no items of our own.
    test::Recorder asker;
    asker.SetConnection(&rec);
    asker.SendCommand("getExtendedInfo", "langid=CZ,SOL_ID=0");
    ASSERT_TRUE(WaitUntil([&] { return !asker.streams.empty(); })) << ui.AllConsole();
    TKX_ExInfoList bare;
    // The bare list gets the same sources as the session's list, so the zero counts below come
    // from the missing solution and not from missing sources.
    bare.ShortCuts = &list.ShortCuts;
    bare.PlugIns = &cache;
    EXPECT_FALSE(bare.LoadFromStream(asker.streams.front()));
    EXPECT_EQ(bare.GetKindCount(eikSML), 0);
    EXPECT_EQ(bare.GetKindCount(eikPLG), 0);
    // The recorder lets go of the record before Logout disconnects it.
    asker.SetConnection(nullptr);
    Logout();
}

TEST_F(PlugInUpdateServer, LibrariesAreFetchedOnceAndFollowTheServer) {
    TKartexOpenDatabase* session = Login();
    ASSERT_TRUE(DownloadEnds());
    // Written below the connection's folder and recognised, not loaded.
    const std::string file = Installed("Orders");
    ASSERT_TRUE(fs::exists(file)) << file << "\n" << ::testing::PrintToString(reports) << ui.AllConsole();
    // A byte-for-byte match also proves that the pieces written by StoreBytes were joined in
    // order.
    EXPECT_EQ(test::ReadFile(file), PlugInBytes("Orders"));
    TPlugInItem* item = cache.FindItemByPath(file);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->Loaded());
    const auto written = fs::last_write_time(file);

    // The next login finds it in place: nothing is fetched.
    Logout();
    session = Login();
    // Login returns after the check has run, so an empty Download here means that no fetch was
    // started. The unchanged write time confirms it.
    EXPECT_FALSE(cache.Download);
    EXPECT_EQ(fs::last_write_time(file), written);

    // A newer version on the server is fetched again.
    RunScript("UPDATE TEMPLATES SET TVERSION = '4.2.0.10' WHERE SOL_ID = 5 AND TEMPLATE_ID = 10;\ncommit;\n");
    ReloadExInfo(session);
    EXPECT_TRUE(cache.Download);
    ASSERT_TRUE(DownloadEnds());
    EXPECT_NE(cache.FindItemByPath(file), nullptr);
    // The fetched library takes the place of the old item and does not join it as a second one.
    EXPECT_EQ(cache.GetCount(), 1);

    // Gone from the server: unloaded and deleted.
    RunScript("DELETE FROM TEMPLATES WHERE SOL_ID = 5 AND TEMPLATE_ID = 10;\ncommit;\n");
    ReloadExInfo(session);
    // Removal happens within the check itself, so there is no download to wait for.
    EXPECT_FALSE(cache.Download);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(cache.FindItemByPath(file), nullptr);
    EXPECT_EQ(cache.GetCount(), 0);
    Logout();
}

TEST_F(PlugInUpdateServer, ALocationWithAPathWritesNothing) {
    // Both rows hold a working library and a proper version, which leaves the location as the one
    // reason to refuse them.
    RunScript(DllRow(5, 11, "../x", "1.0.0.0") + StoreBytes(5, 11, PlugInBytes("Quiet")) +
              DllRow(5, 12, "sub/y", "1.0.0.0") + StoreBytes(5, 12, PlugInBytes("Quiet")) + "commit;\n");
    TKartexOpenDatabase* session = Login();
    ASSERT_TRUE(DownloadEnds());
    // The bad location is still listed by the session; it is the cache that turns it down, while
    // Orders beside it is installed as usual.
    EXPECT_NE(Item(*session, eikMZP, "../x"), nullptr);
    EXPECT_TRUE(fs::exists(Installed("Orders")));
    // From the connection's folder, "../x" would land one level up, directly in the root.
    EXPECT_FALSE(fs::exists(folder.Root() + "/x.so"));
    EXPECT_FALSE(fs::exists(folder.Root() + "/" + TPlugInCache::ConnectionFolderName(&rec, 5) + "/sub"));
    int files = 0;
    // Walks the whole temporary folder, user part included, so a file written in an unexpected
    // place is counted too. The one file allowed is Orders.so.
    for (const auto& entry : fs::recursive_directory_iterator(folder.dir.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
    EXPECT_EQ(reports.size(), 2u);
    Logout();
}

TEST_F(PlugInUpdateServer, AFailedFetchInstallsWhatCameBefore) {
    Login();
    ASSERT_TRUE(DownloadEnds());
    // Three libraries of solution 7, fetched last first; the second is refused.
    std::vector<TKX_ExInfo> wanted(3);
    wanted[0].Location = "Alfa";
    wanted[1].Location = "Beta";
    wanted[2].Location = "Gama";
    const std::string folderName = TPlugInCache::ConnectionFolderName(&rec, 7);
    // The list holds pointers into wanted, which lives until the end of the test. Gama is fetched
    // first, Beta is refused because its R_ACCESS is 0, and Alfa never arrives.
    cache.StartDownload(&rec, 7, folderName, {&wanted[0], &wanted[1], &wanted[2]});
    ASSERT_TRUE(cache.Download);
    TPluginDownload* download = cache.Download.get();
    ASSERT_TRUE(DownloadEnds());
    EXPECT_FALSE(download->Succeeded);
    EXPECT_FALSE(download->ErrorText.empty());
    ASSERT_EQ(download->Received.size(), 1u);
    EXPECT_EQ(download->Received[0].first, "location=Gama,extension=dll,SOL_ID=7");
    const std::string base = folder.Root() + "/" + folderName + "/";
    // What was received before the refusal is still written and recognised; a failed download does
    // not undo it.
    EXPECT_TRUE(fs::exists(base + "Gama.so"));
    EXPECT_NE(cache.FindItemByPath(base + "Gama.so"), nullptr);
    EXPECT_FALSE(fs::exists(base + "Beta.so"));
    EXPECT_FALSE(fs::exists(base + "Alfa.so"));
    Logout();
}

}  // namespace
}  // namespace kx
