// The synchronisation run against the real KxSrv4, driven headless by
// kxpim: an unkeyed contact of the store folder becomes an object, the item
// learns its key and stamp, a second run has nothing to do, and a refused
// list of writes leaves the item as it was; a clerk's run writes with his
// rights and writes nothing where he lacks them. The printed lists run as
// they are.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "client/core/client_test_helpers.h"
#include "client/core/outlook/outlook_conf_store.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/outlook/outlook_setting.h"
#include "client/core/outlook/outlook_sync_script.h"
#include "common/files/password_form.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::WaitUntil;

// Runs the kxpim program as a child process against a started server and checks both ends of a
// synchronisation: the contact's file in a temporary store folder and the rows in the database.
// The fixture creates and lists the database, starts the server and logs in; a test then stores
// the setting, adds contacts and runs the sync, in that order, since the run works from what is
// already stored. Results are read through a separate database connection, not through the server
// under test. The script tests send the printed list over the fixture's own login instead and wait
// for the reply.
struct TRunOutput {
    int Code = -1;
    std::string Out;
};

// The store folder goes first on the command line, ahead of the command and its options.
TRunOutput RunKxpim(const std::string& dir, const QStringList& args) {
    QProcess process;
    // A child that tried to read input would get end of file at once instead of waiting on the
    // terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    // Error output goes to the test's own error stream, so Out holds standard output alone and its
    // first characters can be compared.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(KX_KXPIM, QStringList{QString::fromStdString(dir)} + args);
    process.waitForFinished(-1);
    // A crash is reported as -1, so a check for code 0 cannot mistake it for success.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString()};
}

std::string FileText(const std::filesystem::path& path) {
    // Binary mode keeps the CRLF line ends, which the checks search for and compare byte for byte.
    // A path that cannot be opened gives an empty text.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The only file of the store's contacts folder.
std::filesystem::path ContactFile(const std::filesystem::path& store) {
    // Subfolders are searched too and the first card met is returned. Directory order is
    // unspecified, so this suits only tests with a single card.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(store))
        if (entry.path().extension() == ".vcf") return entry.path();
    return {};
}

// Gender 0 is the unspecified value. The display text of this contact is "Ing. Jan Novák", while
// its object is named "Novák Jan, Ing.".
constexpr const char* kNovak = R"({"LastName":"Novák","FirstName":"Jan","Title":"Ing.","Gender":0})";

class OutlookRunOnServer : public ::testing::Test {
protected:
    OutlookRunOnServer() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        database = test::CreateSchemaDatabase(server.Root());
        checks = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        // One class with four properties, whose ids 101 to 104 are the ones the mapping text
        // names, and a clerk who belongs to a group. The commit at the end matters: the server
        // works on its own connections and would not see uncommitted rows.
        checks->Run(
            "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
            "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Osoba', 0);\n"
            "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (101, 'Příjmení', 0);\n"
            "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (102, 'Jméno', 0);\n"
            "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (103, 'Titul', 0);\n"
            "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (104, 'Pohlaví', 0);\n"
            "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, 101, '');\n"
            "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, 102, '');\n"
            "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, 103, '');\n"
            "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, 104, '');\n"
            "INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('CLERKS', 1, 'Clerks');\n"
            "UPDATE OR INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) VALUES ('CLERK', "
            "'CLERKS', 0, 'Clerk') MATCHING (USER_NAME);\n"
            "commit;\n");
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        // The clerk, a user who is no administrator, logs in through an entry of his own.
        TSrvDatabaseEntry clerk = test::FirebirdEntry("DEMO_CLERK", database);
        // Both entries point at the same database file, so the checks see what either user wrote.
        clerk.UserName = "CLERK";
        test::ListDatabase(server, clerk);
        // The databases are listed before the start, and the login needs the port of the running
        // server.
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        // The asker sends through this connection, so it is attached only after the login
        // succeeded.
        asker.SetConnection(&rec);
        // The same mapping as a file, for the command that prints a script without a stored
        // setting.
        std::ofstream(store.path() / "mapping.txt") << MappingText(1);
    }

    // The stored lines of the person class with its four mapped fields.
    static std::string MappingText(int classId) {
        // The first number is the solution and the second the class, so class 9 gives
        // "ClassKey=1;9". The last number of a field's line is its property.
        return "ClassKey=1;" + std::to_string(classId) +
               "\nIsCompany=0\nLastName=0,101\nFirstName=0,102\nTitle=0,103\nGender=0,104\n";
    }

    // Stores the setting (one person class) and the range (contacts, the
    // whole store folder).
    void StoreSetting(int classId) { test::StoreContactSettingAndRange(asker, ui, MappingText(classId)); }

    // Alias and user change together, because the clerk's entry is listed with his user name.
    TRunOutput Sync(bool asClerk = false) {
        return RunKxpim(store.str(), {"sync", "--port", QString::number(server.Port()), "--alias",
                                      asClerk ? "DEMO_CLERK" : "DEMO", "--user", asClerk ? "CLERK" : "SYSDBA",
                                      "--password", "masterkey"});
    }

    std::string Value(const std::string& select) {
        const auto rows = checks->Query(select + ";");
        return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0].begin()->second;
    }

    // Declared first and therefore destroyed last: the database and connection members go while
    // the server object still exists.
    test::TServerProcess server;
    std::string database;
    // A pointer, because the path of the database is known only in SetUp.
    std::unique_ptr<test::FbTestDb> checks;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    test::Recorder asker;
    test::TempDir store;
};

TEST_F(OutlookRunOnServer, UnkeyedContactIsInsertedThenNothingIsLeft) {
    StoreSetting(1);
    ASSERT_EQ(RunKxpim(store.str(), {"add", "contacts", kNovak}).Code, 0);
    const TRunOutput first = Sync();
    ASSERT_EQ(first.Code, 0) << first.Out;
    EXPECT_NE(first.Out.find("Ing. Jan Novák|0|2"), std::string::npos) << first.Out;

    // The id is looked up by the name the server stored, then used to check both the properties
    // and the key in the card.
    const std::string id = Value("select object_id from objects where name='Novák Jan, Ing.'");
    ASSERT_NE(id, "<none>") << first.Out;
    EXPECT_EQ(Value("select data from object_props where object_id=" + id + " and property_id=101"), "Novák");
    EXPECT_EQ(Value("select data from object_props where object_id=" + id + " and property_id=103"), "Ing.");
    EXPECT_EQ(Value("select coalesce(data_to,'<null>') from object_props where object_id=" + id +
                    " and property_id=104"),
              "<null>");
    const std::string file = FileText(ContactFile(store.path()));
    // The card now holds the object's key in two lines, solution and id, which is how the next run
    // knows that the two belong together.
    EXPECT_NE(file.find("X-KX-ITEMKEYSOL:1\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("X-KX-ITEMKEYID:" + id + "\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("X-KX-ITEMLASTSYNC"), std::string::npos) << file;

    const TRunOutput second = Sync();
    ASSERT_EQ(second.Code, 0) << second.Out;
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(second.Out.rfind("Nothing was synchronised.", 0), 0u) << second.Out;
    // The count would be 2 if the second run had inserted the contact again.
    EXPECT_EQ(Value("select count(*) from objects where name='Novák Jan, Ing.'"), "1");
}

// A hand-written card and an added contact of the same name: once both are
// objects, later runs find nothing to do.
TEST_F(OutlookRunOnServer, ContactsSharingANameSettle) {
    StoreSetting(1);
    std::filesystem::create_directories(store.path() / "Contacts");
    // The card has no key lines and a fuller name than the added contact. Both share "Novák Jan"
    // at the start of the object name, which could tempt a later run to pair them wrongly.
    std::ofstream(store.path() / "Contacts" / "hand.vcf", std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:hand\r\nFN:Ing. Jan Petr Novák Ph.D.\r\n"
           "N:Novák;Jan;Petr;Ing.;Ph.D.\r\nEND:VCARD\r\n";
    ASSERT_EQ(RunKxpim(store.str(), {"add", "contacts", kNovak}).Code, 0);
    const TRunOutput first = Sync();
    ASSERT_EQ(first.Code, 0) << first.Out;
    EXPECT_EQ(first.Out.rfind("Synchronised: 2.", 0), 0u) << first.Out;
    // Two further runs, because a pairing that swaps the two back and forth might show only in the
    // third.
    for (int run = 2; run <= 3; ++run) {
        const TRunOutput later = Sync();
        ASSERT_EQ(later.Code, 0) << later.Out;
        EXPECT_EQ(later.Out.rfind("Nothing was synchronised.", 0), 0u) << "run " << run << ": " << later.Out;
    }
    EXPECT_EQ(Value("select count(*) from objects where name starting with 'Novák Jan'"), "2");
}

TEST_F(OutlookRunOnServer, AClerksRunWritesWithHisRights) {
    StoreSetting(1);
    ASSERT_EQ(RunKxpim(store.str(), {"add", "contacts", kNovak}).Code, 0);
    // No class rights are stored for the group in this test; the next test differs by one such row
    // and expects a refusal.
    const TRunOutput run = Sync(true);
    ASSERT_EQ(run.Code, 0) << run.Out;
    EXPECT_EQ(run.Out.rfind("Synchronised: 1.", 0), 0u) << run.Out;
    const std::string id = Value("select object_id from objects where name='Novák Jan, Ing.'");
    ASSERT_NE(id, "<none>") << run.Out;
    EXPECT_EQ(Value("select data from object_props where object_id=" + id + " and property_id=101"), "Novák");
    EXPECT_NE(FileText(ContactFile(store.path())).find("X-KX-ITEMKEYID:" + id + "\r\n"), std::string::npos);
}

// The clerk's group may not create objects of the class: the pair counts as
// an error with the server's refusal, nothing is written, the item is as it was.
TEST_F(OutlookRunOnServer, AClerkWithoutTheCreateRightWritesNothing) {
    // The right is taken from the group, and the clerk is affected as its member.
    checks->Run("INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_INSDEL) VALUES ('CLERKS', 1, 1, 0);\n"
                "commit;\n");
    StoreSetting(1);
    ASSERT_EQ(RunKxpim(store.str(), {"add", "contacts", kNovak}).Code, 0);
    const std::string before = FileText(ContactFile(store.path()));
    const TRunOutput run = Sync(true);
    // A refused pair is counted in the printed result, and the program still ends with 0.
    ASSERT_EQ(run.Code, 0) << run.Out;
    EXPECT_EQ(run.Out.rfind("Synchronised: 0, errors: 1.\n", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find("Access denied"), std::string::npos) << run.Out;
    // Equal bytes mean that neither key nor stamp was written to the card.
    EXPECT_EQ(FileText(ContactFile(store.path())), before);
    EXPECT_EQ(Value("select count(*) from objects where name='Novák Jan, Ing.'"), "0");
    // Looks for stray property values too, since a half-finished write could leave some without
    // the object.
    EXPECT_EQ(Value("select count(*) from object_props where property_id=101 and data='Novák'"), "0");
}

TEST_F(OutlookRunOnServer, RefusedScriptCountsAsErrorAndKeepsTheStamp) {
    StoreSetting(9);  // a class the database does not know: make_new_object refuses
    const TRunOutput added = RunKxpim(store.str(), {"add", "contacts", kNovak});
    ASSERT_EQ(added.Code, 0);
    // The add command prints the new entry's id on its first line.
    const std::string entryId = added.Out.substr(0, added.Out.find('\n'));
    // Gives the card an older stamp, so that the comparison below can show that a refused run does
    // not renew it. The copy of the file is taken after this for the same reason.
    ASSERT_EQ(RunKxpim(store.str(), {"set-lastsync", "contacts", QString::fromStdString(entryId),
                                     "2020-05-06 07:08:09"}).Code, 0);
    const std::string before = FileText(ContactFile(store.path()));
    const TRunOutput run = Sync();
    ASSERT_EQ(run.Code, 0) << run.Out;
    EXPECT_EQ(run.Out.rfind("Synchronised: 0, errors: 1.\n", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find("\n\t"), std::string::npos) << run.Out;  // the server's text below it
    EXPECT_EQ(FileText(ContactFile(store.path())), before);
    EXPECT_EQ(Value("select count(*) from objects where name='Novák Jan, Ing.'"), "0");
}

// The printed lists: well-formed, values only as element text, run by the server.
TEST_F(OutlookRunOnServer, PrintedScriptsAreWellFormedAndRun) {
    // The last name mixes an apostrophe, markup characters and the text of the script's own
    // variable, each of which would do harm if it were not treated as plain text.
    const TRunOutput script = RunKxpim(store.str(), {"script", "new", "contacts",
                                                     R"({"LastName":"O'Brien <x> & $RID","FirstName":"Jan"})",
                                                     QString::fromStdString((store.path() / "mapping.txt").string()),
                                                     "--sol", "1", "--time", "2026-03-04 05:06:07"});
    ASSERT_EQ(script.Code, 0) << script.Out;
    std::ofstream(store.path() / "script.xml", std::ios::binary) << script.Out;
    QProcess lint;
    // Needs the xmllint program on the path. With --noout it prints no document, only complaints.
    lint.start("xmllint", {"--noout", QString::fromStdString((store.path() / "script.xml").string())});
    lint.waitForFinished(-1);
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    // No item value inside an attribute, which the server reads as ids and variables.
    for (size_t at = script.Out.find('<'); at != std::string::npos; at = script.Out.find('<', at + 1)) {
        // Cuts from one opening bracket to the next closing one, so element text between tags is
        // not looked at.
        const std::string tag = script.Out.substr(at, script.Out.find('>', at) - at);
        // Searches without the "O'", because the apostrophe might be written in escaped form and
        // hide a match.
        EXPECT_EQ(tag.find("Brien"), std::string::npos) << tag;
    }

    // The wait below ends with the first recorded command, so earlier ones have to be gone.
    asker.commands.clear();
    // Queued means only that the list was accepted for sending; the outcome arrives later as a
    // command.
    ASSERT_EQ(asker.SendStream(script.Out, std::string(kSyncWritesCommand), std::string(kSyncScriptDoneParams)),
              srQueued);
    ASSERT_TRUE(WaitUntil([&] { return !asker.commands.empty(); })) << ui.AllConsole();
    // The doubled apostrophe is SQL for a single one.
    const std::string id = Value("select object_id from objects where name like 'O''Brien%'");
    ASSERT_NE(id, "<none>") << asker.commands[0];
    EXPECT_EQ(asker.commands[0], "objectsWritten|RID=" + id);
    // The stored value is the typed one: markup is unescaped again and $RID has not been replaced
    // by the new id.
    EXPECT_EQ(Value("select data from object_props where object_id=" + id + " and property_id=101"),
              "O'Brien <x> & $RID");
}

// Task and appointment lists: the code-list value lands as its code.
TEST_F(OutlookRunOnServer, TaskAndAppointmentCodesAreWritten) {
    struct Case {
        const char* kind;
        const char* json;
        const char* mapping;
        const char* code;
    };
    // Each code differs from the item's value, 1 to 4 and 0 to 1, so a value copied unchanged
    // would fail.
    const Case cases[] = {
        {"tasks", R"({"Subject":"Porada","Status":1})", "ClassKey=1;1\nStatus=0,104\n", "4"},
        {"appointments", R"({"Subject":"Oběd","BusyStatus":0})", "ClassKey=1;1\nBusyStatus=0,104\n", "1"},
    };
    for (const Case& c : cases) {
        const auto mapping = store.path() / (std::string(c.kind) + ".txt");
        std::ofstream(mapping) << c.mapping;
        const TRunOutput script = RunKxpim(store.str(), {"script", "new", c.kind, c.json,
                                                         QString::fromStdString(mapping.string()), "--sol", "1"});
        ASSERT_EQ(script.Code, 0) << script.Out;
        asker.commands.clear();
        ASSERT_EQ(asker.SendStream(script.Out, std::string(kSyncWritesCommand), std::string(kSyncScriptDoneParams)),
                  srQueued);
        ASSERT_TRUE(WaitUntil([&] { return !asker.commands.empty(); })) << ui.AllConsole();
        ASSERT_EQ(asker.commands[0].rfind("objectsWritten|RID=", 0), 0u) << c.kind << asker.commands[0];
        // 19 is the length of "objectsWritten|RID=", which the line before has checked; the rest
        // is the new object's id.
        const std::string id = asker.commands[0].substr(19);
        EXPECT_EQ(Value("select data_to from object_props where object_id=" + id + " and property_id=104"), c.code)
            << c.kind;
    }
}

}  // namespace
}  // namespace kx
