// The code-list and property-value caches against the real KxSrv4 on a 4.x
// database holding a code list and a property with offered values: filled
// from the server's rows, kept by a logged-in session from logout to the
// next login, and asking only for what changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "client/core/records/record_readers.h"
#include "client/core/client_test_helpers.h"
#include "common/files/password_form.h"
#include "support/qt/qt_wait.h"
#include "support/schema_defs_session.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::SchemaGeneration;
using test::WaitUntil;

class CatalogCachesServer : public test::SchemaDefsSession {
protected:
    // The schema's seed with the code list Units (3) of two values in a tree
    // and a subtype, and a value of Phone (-1, offered A, B, C) on Eva (-5).
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = SchemaDefsSession::SeedStatements();
        // The base statements come first because these rows build on Units, Phone and Eva from
        // them. The stamps matter to the tests: the parent value 31 has a later LAST_UPDATE than
        // 32, and the UPDATE gives the three offered values of Phone one common stamp.
        s.insert(s.end(), {
            "INSERT INTO REG_SUBTYPES (TYPE_ID, SUBTYPE_ID, NAME, SELECTABLE) VALUES (3, 1, 'Hmotnost', 1)",
            "INSERT INTO REG_LIST (LIST_ID, TYPE_ID, LIST_LEVEL, NAME_SHORT, NAME, SUBTYPE_ID, INSERTED, LAST_UPDATE) "
            "VALUES (31, 3, 0, 'kg', 'Kilogram', 1, '2026-01-02 03:04:05', '2026-01-05 06:07:08')",
            "INSERT INTO REG_LIST (LIST_ID, TYPE_ID, LIST_PARENT_ID, LIST_LEVEL, NAME_SHORT, NAME, INSERTED, "
            "LAST_UPDATE) VALUES (32, 3, 31, 1, 'g', 'Gram', '2026-01-02 03:04:05', '2026-01-03 00:00:00')",
            "UPDATE PROPERTY_VALUES SET LAST_UPDATE='2026-02-01 10:00:00' WHERE PROPERTY_ID=-1",
            "INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) VALUES (-7, -5, -1, 'A')",
        });
        return s;
    }

    void SetUp() override {
        test::QtApp();
        SchemaDefsSession::SetUp();
    }

    // The cache-mode read of Eva's properties, applied to the caches; the
    // number of offered-value rows the answer held.
    int ReadProperties(TPropertiesValues& cache, const std::string& id) {
        // As the object browser asks: the cache's state goes along as data.
        const XmlDocument doc = Frame(AskWithData(id, "getObjectSysEditByThemes", cache.WriteStateToStream(),
                                                  "properties,\"key=0,-5\",SOL_ID=1,mode=cache"),
                                      id, "objectSysEdit");
        int rows = 0;
        for (const XmlNode& row : doc.root().children("R")) {
            // ReadObjPropData fills the cache on the way; data itself is dropped after each row.
            TObjPropData data;
            EXPECT_TRUE(ReadObjPropData(4, &cache, &data, row, nullptr));
            // A row without a VALUES child adds nothing, so the sum tells how many offered values
            // the server sent, not how many properties.
            if (const XmlNode values = row.child("VALUES")) rows += static_cast<int>(values.children("R").size());
        }
        return rows;
    }
};

TEST_P(CatalogCachesServer, CodeListsFromTheServersRows) {
    TRegLists lists;
    const XmlDocument types = Frame(Ask("5 getRegListTypes"), "5", "regListTypes");
    // The type rows carry no list values, so Units stays a dummy until its own rows are loaded.
    for (const XmlNode& row : types.root().children()) lists.LoadRowFromXML(row);
    TRegList* units = lists.getRegTypeID(3);
    ASSERT_NE(units, nullptr);
    EXPECT_TRUE(units->Dummy);
    EXPECT_EQ(units->Name, "Units");
    ASSERT_EQ(units->SubTypesCount(), 1);
    EXPECT_EQ(units->SubTypes(0)->NAME, IsqlValue("select NAME from REG_SUBTYPES where TYPE_ID=3"));
    EXPECT_EQ(lists.SaveStateToParams("rl_"), "");  // nothing but dummies

    const XmlDocument values = Frame(Ask("6 getRegList \"key=0,3\""), "6", "regList");
    // These rows go to the list itself, not to lists, and loading them ends the dummy state.
    for (const XmlNode& row : values.root().children()) units->LoadRowFromXML(row);
    EXPECT_FALSE(units->Dummy);
    ASSERT_EQ(units->Count(), 2);
    for (const char* id : {"31", "32"}) {
        const TRegListValue* v = units->FindByKey(id);
        ASSERT_NE(v, nullptr) << id;
        EXPECT_EQ(v->NAME, IsqlValue(std::string("select NAME from REG_LIST where LIST_ID=") + id));
        EXPECT_EQ(v->NAME_SHORT, IsqlValue(std::string("select NAME_SHORT from REG_LIST where LIST_ID=") + id));
    }
    std::vector<std::string> lines;
    units->AssignToStrings(lines);
    // A line is the short name, a dash and the name; Gram is at LIST_LEVEL 1 and gets one leading
    // space.
    EXPECT_EQ(lines, (std::vector<std::string>{"kg - Kilogram", " g - Gram"}));
    // The newest LAST_UPDATE of the values stands for the whole list: 2026-01-05 of value 31, not
    // 2026-01-03 of 32. The leading comma lets the text be appended to a request's parameters.
    EXPECT_EQ(lists.SaveStateToParams("rl_"), ",\"rl_3=2026-01-05 06:07:08.0000\"");
}

TEST_P(CatalogCachesServer, ACacheModeReadBringsOnlyWhatChanged) {
    TPropertiesValues cache;
    // Set before the first read because ReadProperties already sends the cache's state with it.
    cache.Format = TPropertiesValues::FormatFor({4, 0, 0, 6});
    EXPECT_EQ(ReadProperties(cache, "7"), 3);
    // The pointer is used again after two more reads, so the cache has to change its values in
    // place and not replace the object.
    const TPropertyValues* phone = cache.FindValues(-1);
    ASSERT_NE(phone, nullptr);
    ASSERT_EQ(phone->GetCount(), 3);
    const std::vector<std::string> ids = IsqlValues("select PVALUE_ID from PROPERTY_VALUES where PROPERTY_ID=-1 order by ORDER_ID");
    ASSERT_EQ(ids.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::to_string(phone->GetValue(i).PVALUE_ID), ids[static_cast<size_t>(i)]);
        EXPECT_EQ(phone->GetValue(i).DATA, std::string(1, static_cast<char>('A' + i)));
    }
    EXPECT_EQ(cache.SaveStateToParams("pv_"), ",\"pv_-1=2026-02-01 10:00:00.0000\"");

    // Nothing changed: no rows. One value changed directly: that value alone.
    EXPECT_EQ(ReadProperties(cache, "8"), 0);
    // ids[1] is the value B. Its LAST_UPDATE moves past the cached 2026-02-01 together with the
    // data, so one row comes back, index 1 changes and index 0 keeps A.
    Isql({"UPDATE PROPERTY_VALUES SET DATA='Bé', LAST_UPDATE='2026-03-01 08:00:00' WHERE PVALUE_ID=" + ids[1]});
    EXPECT_EQ(ReadProperties(cache, "9"), 1);
    ASSERT_EQ(phone->GetCount(), 3);
    EXPECT_EQ(phone->GetValue(1).DATA, "Bé");
    EXPECT_EQ(phone->GetValue(0).DATA, "A");
    // The property's stamp follows its newest value, here the one just changed.
    EXPECT_DOUBLE_EQ(phone->LastUpdate(), phone->GetValue(1).LAST_UPDATE);
}

TEST_P(CatalogCachesServer, TheFilesWrittenAtLogoutAreReadAtTheNextLogin) {
    test::RecordingUi ui;
    TConnectionsManager manager(&ui);
    manager.CheckDBList = false;
    test::TempDir cache, desktops;
    TConnectionRec rec;  // outlives the sessions of the list, which detach from it
    TKartexOpenDatabaseList list;
    list.CacheFolder = cache.str() + "/";
    list.DesktopFolder = desktops.str() + "/";
    manager.InitRecord(rec);
    rec.Server = "127.0.0.1";
    rec.Port = std::to_string(server.Port());
    // Connecting and logging in both finish later, so each step is waited for. The second wait
    // ends at any state but lsLoggingIn, so a refused login fails at once with the console text
    // instead of running into the timeout. The checks are EXPECT because an ASSERT returns without
    // a value, which a lambda returning the session cannot do.
    const auto login = [&] {
        EXPECT_EQ(manager.ConnectDatabase(rec), 0);
        EXPECT_TRUE(WaitUntil([&] { return IsConnected(rec.Socket.get()); })) << ui.AllConsole();
        rec.Alias = "main";
        rec.UserName = "SYSDBA";
        rec.Password = ScrambleText("s3cret!");  // the server entry's password (schema_defs_session)
        manager.Login(rec, false);
        EXPECT_TRUE(WaitUntil([&] { return rec.LoginState != lsLoggingIn; })) << ui.AllConsole();
        EXPECT_EQ(rec.LoginState, lsLoggedIn) << ui.AllConsole();
        return list.GetSession(&rec);
    };
    // The session is deactivated before the socket is dropped, and the wait makes sure the next
    // login does not start on a connection still closing.
    const auto logout = [&] {
        list.DeactivateConnection(&rec);
        manager.DisconnectServer(&rec);
        EXPECT_TRUE(WaitUntil([&] { return !IsConnected(rec.Socket.get()); })) << ui.AllConsole();
    };
    TKartexOpenDatabase* session = login();
    ASSERT_TRUE(session && session->Active);
    ASSERT_EQ(session->Generation(), 4);
    // The cache file is looked up for solution 1 below, so that solution is made active before the
    // caches are filled.
    session->Solutions->SetActiveSolution(1);
    session->PropertyValues.Format = TPropertiesValues::FormatFor(rec.DbVersion);
    EXPECT_EQ(ReadProperties(session->PropertyValues, "7"), 3);
    const XmlDocument values = Frame(Ask("6 getRegList \"key=0,3\""), "6", "regList");
    // The list types were not loaded here, so the list is added by number; the first test got it
    // from the server's type rows.
    TRegList* units = session->RegLists.addRegTypeID(3);
    for (const XmlNode& row : values.root().children()) units->LoadRowFromXML(row);

    logout();
    const std::string name = TRegLists::GetFileName(rec, 1, list.CacheFolder);
    EXPECT_TRUE(fs::exists(name)) << name;
    // The session object outlives the logout. Emptying its caches proves that what the next login
    // finds comes from the files and not from memory.
    session->RegLists.Clear();
    session->PropertyValues.Clear();
    session = login();
    ASSERT_TRUE(session && session->Active);
    ASSERT_NE(session->RegLists.getRegTypeID(3), nullptr);
    EXPECT_EQ(session->RegLists.getRegTypeID(3)->Count(), 2);
    ASSERT_NE(session->PropertyValues.FindValues(-1), nullptr);
    EXPECT_EQ(session->PropertyValues.FindValues(-1)->GetCount(), 3);
    // The read-back stamps ask the server for nothing new.
    EXPECT_EQ(ReadProperties(session->PropertyValues, "8"), 0);
    logout();
}

// Without this line the TEST_P bodies would not run. The empty first argument leaves out the name
// prefix.
INSTANTIATE_TEST_SUITE_P(, CatalogCachesServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
