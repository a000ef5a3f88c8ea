// The object requester against the real KxSrv4 on an installer-made 4.x
// database: a new object is created through the session and opened in its
// form, checked on the database with isql; a duplicate and the server's form
// list end as the server answers them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/connections/connections_manager.h"
#include "client/core/session/object_cmm.h"
#include "client/core/forms/object_form_select.h"
#include "client/core/session/open_databases.h"
#include "client/core/client_test_helpers.h"
#include "common/language/language_manager.h"
#include "common/files/password_form.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::WaitUntil;

class ObjectRequestsOnServer : public ::testing::Test {
protected:
    ObjectRequestsOnServer() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        database = test::CreateSchemaDatabase(server.Root());
        checks = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        checks->Run(
            "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
            "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2);\ncommit;\n");
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();

        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        ASSERT_EQ(rec.DbVersion.a, 4);

        UserObjectForms().clear();
        SetOpenDatabases(&list);
        session = list.GetSession(&rec);
        session->Solutions->ForceActiveSolution(1);
        session->OnOpenObjectForm = [this](TKartexOpenDatabase& s, const TRPL_KEY& key, const std::string&,
                                           const std::string& caption, int, bool, const std::string&,
                                           const std::string& location, const std::string&, QObject*&) {
            opened.push_back({key, s.FormObjectKey, caption, location});
            s.FormObjectKey = {};  // as the form window does when it takes a new object
            return 1;
        };
        session->OnErrorBox = [this](const std::string& text, const std::string& detail) {
            errors.push_back(text + "|" + detail);
        };
    }

    void TearDown() override {
        SetOpenDatabases(nullptr);
        UserObjectForms().clear();
    }

    // The one form of the class the tests open objects in.
    void CacheForm() {
        TUserObjectForm form;
        form.LangId = LanguageManager().GetLangID();
        form.ClassKey = {1, 1};
        form.Location = "person.ifm";
        form.Name = "Osoba";
        form.ForUser = "SYSDBA";
        UserObjectForms() = {form};
    }

    // The same form stored on the server, which lists it for the class.
    void StoreForm() {
        checks->Run("INSERT INTO TEMPLATES (SOL_ID, NAME, EXTENSION, TEMPLATE, SPECIAL, CAPTION, LANGID) VALUES (1, "
                    "'person.ifm', 'ifm', '<FORM name=\"Osoba\"/>', 'OBJFORM_" + LanguageManager().GetLangID() +
                    "_1_1', 'Osoba', '" + LanguageManager().GetLangID() + "');\ncommit;\n");
    }

    bool Finished() { return WaitUntil([&] { return !session->ObjectRequest; }); }

    // Creates an object of the class at the top of solution 1; its key.
    TRPL_KEY Create(const std::string& name) {
        created.clear();
        opened.clear();
        EXPECT_EQ(session->RequestNewObject({1, 1}, {1, 0}, -1, name, "", "",
                                            [&](TObjectCMM&, int64_t id) { created.push_back(id); }),
                  0);
        EXPECT_TRUE(Finished()) << ui.AllConsole();
        if (opened.size() != 1) return {};
        return opened[0].key;
    }

    struct Opened {
        TRPL_KEY key, formObjectKey;
        std::string caption, location;
    };

    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> checks;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    TKartexOpenDatabase* session = nullptr;
    std::vector<Opened> opened;
    std::vector<std::string> errors;
    std::vector<int64_t> created;
};

TEST_F(ObjectRequestsOnServer, ANewObjectIsStoredAndOpensInItsForm) {
    CacheForm();
    const TRPL_KEY key = Create("Nový klient");
    ASSERT_FALSE(key.IsEmpty()) << ui.AllConsole() << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(key.DbID, 1);
    EXPECT_EQ(opened[0].formObjectKey, key);  // the form window knows the object is new
    EXPECT_EQ(opened[0].location, "person.ifm");
    EXPECT_EQ(created, std::vector<int64_t>{key.ID});
    EXPECT_TRUE(errors.empty()) << errors[0];
    const auto rows = checks->Query("select NAME, CSOL_ID, CLASS_ID from OBJECTS where OBJECT_ID = " +
                                    std::to_string(key.ID) + ";");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("NAME"), "Nový klient");
    EXPECT_EQ(rows[0].at("CLASS_ID"), "1");

    // Opened again: the server's record gives the class, the cache the form.
    opened.clear();
    ASSERT_EQ(session->OpenObject("", "", key), 0);
    ASSERT_TRUE(Finished());
    ASSERT_EQ(opened.size(), 1u) << (errors.empty() ? ui.AllConsole() : errors[0]);
    EXPECT_EQ(opened[0].key, key);
    EXPECT_TRUE(opened[0].formObjectKey.IsEmpty());

    // An object that is not there.
    ASSERT_EQ(session->OpenObject("", "", {1, 999999}), 0);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(errors, std::vector<std::string>{"Vytvoření nového objektu selhalo.|OBJECT_NOT_FOUND"});
}

// A name typed in UTF-8 travels as windows-1250, is stored as text and
// reads back equal.
TEST_F(ObjectRequestsOnServer, ACzechNameTravelsInWindows1250AndReadsBackEqual) {
    CacheForm();
    const std::string name = "Příliš žluťoučký kůň úpěl ďábelské ódy";
    const TRPL_KEY key = Create(name);
    ASSERT_FALSE(key.IsEmpty()) << ui.AllConsole() << (errors.empty() ? "" : errors[0]);
    const auto rows = checks->Query("select NAME from OBJECTS where OBJECT_ID = " + std::to_string(key.ID) + ";");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("NAME"), name);
    test::Recorder asker;
    asker.SetConnection(&rec);
    ASSERT_EQ(asker.SendCommand("getObjectFullName", "\"key=1," + std::to_string(key.ID) + "\",SOL_ID=1"), srQueued);
    ASSERT_TRUE(WaitUntil([&] { return !asker.commands.empty(); })) << ui.AllConsole();
    EXPECT_EQ(asker.commands[0], "objectFullName|" + name);
}

TEST_F(ObjectRequestsOnServer, ADuplicateIsStoredBesideItsOriginal) {
    CacheForm();
    StoreForm();
    const TRPL_KEY key = Create("Originál");
    ASSERT_FALSE(key.IsEmpty()) << ui.AllConsole();
    opened.clear();
    ASSERT_EQ(session->RequestDuplicateObject(key, {1, 0}), 0);
    ASSERT_TRUE(Finished()) << ui.AllConsole();
    const auto rows = checks->Query("select count(*) as N from OBJECTS where NAME = 'Originál';");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("N"), "2");
    // The copy is opened with the server's fresh form list.
    EXPECT_TRUE(errors.empty()) << errors[0];
    ASSERT_EQ(opened.size(), 1u) << ui.AllConsole();
    EXPECT_EQ(opened[0].location, "person.ifm");
    EXPECT_NE(opened[0].key, key);
}

TEST_F(ObjectRequestsOnServer, WithoutCachedFormsTheServersListDecides) {
    const TRPL_KEY key = Create("Bez formuláře");
    // No form of this class anywhere: the request ends with one error box
    // (no form, or the server's failure when it has no form list to give).
    ASSERT_EQ(errors.size(), 1u) << ui.AllConsole();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(key.IsEmpty());
    if (errors[0].rfind("Otevření editačního formuláře selhalo.|", 0) == 0) {
        EXPECT_TRUE(session->FormObjectKey.IsEmpty());  // the server has no form list to give
    } else {
        EXPECT_EQ(errors[0].rfind("Vytvoření nového objektu selhalo,\\n neexistuje šablona formuláře.|", 0), 0u)
            << errors[0];
        EXPECT_FALSE(session->FormObjectKey.IsEmpty());  // the new object, for whoever opens it next
    }
    EXPECT_EQ(checks->Query("select OBJECT_ID from OBJECTS where NAME = 'Bez formuláře';").size(), 1u);
}

}  // namespace
}  // namespace kx
