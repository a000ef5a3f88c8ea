// The comparison's object queries run on the real KxSrv4 over a fixture
// database: every class kind, single object and class list, with the range's
// conditions; the rows read back into items; an ordinary user's list holds
// only the objects his rights show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/outlook/outlook_compare.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/pim/pim_folder_store.h"
#include "common/files/password_form.h"
#include "common/xml/xml_document.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::WaitUntil;

// Connects a real server, a logged-in client and the comparison. The comparison builds the SQL
// text, Select sends it through the recorder, and the answer goes back to the comparison to be
// read. A subclass changes the user and adds rows through the two virtual methods.
class OutlookCompareOnServer : public ::testing::Test {
protected:
    OutlookCompareOnServer()
        : manager(&ui), outlook(std::make_unique<TPimFolderStore>(store.path())), compare(setting, outlook) {}

    void SetUp() override {
        test::QtApp();
        database = test::CreateSchemaDatabase(server.Root());
        // Opens the file just created instead of making a new one. The rows go in directly, before
        // the server is started.
        checks = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        // Solution 1 gets two classes and one object of each: person 10 and task 11. These are the
        // keys the tests ask for.
        checks->Run(
            "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
            "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Osoba', 2);\n"
            "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 2, 'Úkol', 2);\n"
            "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES "
            "(10, 1, 1, 'Novák');\n"
            "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES "
            "(11, 1, 2, 'Porada');\ncommit;\n");
        // The virtual methods are called here and not in the constructor, where C++ would not yet
        // reach the overrides of a subclass.
        if (const std::string seed = SeedScript(); !seed.empty()) checks->Run(seed);
        // Each user gets an alias of his own: SYSDBA logs in to DEMO, CLERK to DEMO_CLERK.
        const std::string user = LoginUser(), alias = user == "SYSDBA" ? "DEMO" : "DEMO_" + user;
        TSrvDatabaseEntry entry = test::FirebirdEntry(alias, database);
        entry.UserName = user;
        // The entry must be listed before the server starts, since the login below names its
        // alias.
        test::ListDatabase(server, entry);
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), alias, "masterkey", user))
            << ui.AllConsole() << server.ReadLog();
        asker.SetConnection(&rec);
        compare.SolId = 1;
        // The current user is the seeded person Novák, so the key points to an object that exists.
        compare.CurrentUserKey = {1, 10};
    }

    // Rows a test adds before the server opens the database (isql-fb script).
    virtual std::string SeedScript() const { return {}; }
    // Who logs in: the administrator, or an ordinary user through an entry of his own.
    virtual std::string LoginUser() const { return "SYSDBA"; }

    // The answer of one statement: its DATASET, or the failure.
    std::string Select(const std::string& sql) {
        // Answers to earlier statements are cleared, otherwise the wait would end at once with an
        // old one.
        asker.streams.clear();
        asker.commands.clear();
        EXPECT_EQ(asker.SendCommand("sqlSelect", sql), srQueued);
        // Either list ends the wait: a stream is the data, a command is the server's refusal.
        EXPECT_TRUE(WaitUntil([&] { return !asker.streams.empty() || !asker.commands.empty(); })) << ui.AllConsole();
        // The callers recognise a failure by this beginning of the text, so keep the word in step
        // with their checks.
        if (!asker.commands.empty()) return "failed: " + asker.commands[0];
        return asker.streams[0];
    }

    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> checks;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    test::Recorder asker;
    // Members are built in the order of declaration. The store folder, the setting and the Outlook
    // object each have to exist before the comparison that works on them.
    test::TempDir store;
    TOutlSyncSetting setting;
    TOutlookOLEApplication outlook;
    TOutlookSyncCompare compare;
};

TEST_F(OutlookCompareOnServer, EveryQueryRunsAndItsRowsRead) {
    TClassContactDB* person = setting.AddContactClass();
    person->SolID = 1;
    person->ClassID = 1;
    // Mapping all properties puts each optional column and join into the statement. The ids run
    // downwards from -100, so the third property gets -102. The seed defines no such properties,
    // so the joins find no values.
    for (int i = 0; i < person->PropertyCount(); ++i) person->GetProperty(i)->PropertyID = -100 - i;
    TClassContactDB* company = setting.AddContactClass();
    company->SolID = 1;
    company->ClassID = 1;
    // The same class is taken as a company this time and without mapped properties, which gives a
    // different name column and a short statement.
    company->IsCompany = true;
    TClassTaskDB* task = setting.AddTaskClass();
    task->SolID = 1;
    task->ClassID = 2;
    for (int i = 0; i < task->PropertyCount(); ++i) task->GetProperty(i)->PropertyID = -200 - i;
    TClassAppointmentDB* appointment = setting.AddAppointmentClass();
    appointment->SolID = 1;
    appointment->ClassID = 2;
    for (int i = 0; i < appointment->PropertyCount(); ++i) appointment->GetProperty(i)->PropertyID = -300 - i;
    // With both periods and a location set, the range statements carry their extra conditions and
    // the server has to accept those too.
    compare.Range.TasksRange = compare.Range.AppsRange = true;
    compare.Range.TasksFrom = compare.Range.AppsFrom = EncodeDate(2024, 1, 1);
    compare.Range.TasksTo = compare.Range.AppsTo = EncodeDate(2030, 1, 1);
    compare.Range.InTasksLocation.SetKeyText("1;10");

    struct Case {
        int kind;
        const TClassDB* cls;
        TRPL_KEY object;
    };
    // The order matters below: row 0 becomes the person and row 1 the company, both for object 10.
    const Case cases[] = {{oskContact, person, {1, 10}}, {oskContact, company, {1, 10}}, {oskTask, task, {1, 11}},
                          {oskAppointment, appointment, {1, 11}}};
    for (const Case& c : cases) {
        TSyncRow row;
        row.Kind = c.kind;
        row.ClassKey = c.cls->GetKey();
        compare.AddGivenObject(c.object, c.cls->GetKey(), c.kind);
        // AddGivenObject appends a row whose item already holds the object's key. The
        // single-object statement takes the key from there.
        row.Item = compare.DatabaseRows.back().Item;
        // Three forms for each case: one object, the list of objects, and the list limited by the
        // range.
        for (const std::string& sql : {compare.BuildObjectSelect(row, true), compare.BuildObjectSelect(row, false),
                                       compare.BuildRangeSelect(c.kind, *c.cls)}) {
            const std::string answer = Select(sql);
            // Searching from position 0 tests the beginning of the answer only, so the word inside
            // the data does no harm.
            ASSERT_EQ(answer.rfind("failed", 0), std::string::npos) << sql << "\n" << answer;
            const XmlDocument doc = XmlDocument::LoadMemory(answer);
            ASSERT_TRUE(doc.root()) << sql;
        }
    }
    // The rows read into their items: the mapped values are not there (no
    // such properties); the key stays and the last update is read.
    const std::string personAnswer = Select(compare.BuildObjectSelect(compare.DatabaseRows[0], true));
    const XmlDocument doc = XmlDocument::LoadMemory(personAnswer);
    // The root must have a row, as a statement that runs but finds nothing would leave nothing to
    // read.
    ASSERT_TRUE(doc.root().child()) << personAnswer;
    EXPECT_EQ(compare.ReadObjectRow(compare.DatabaseRows[0], doc.root().child(), true), "");
    EXPECT_GT(SyncItemLastSync(compare.DatabaseRows[0].Item), 0);
    const std::string companyAnswer = Select(compare.BuildObjectSelect(compare.DatabaseRows[1], true));
    const XmlDocument companyDoc = XmlDocument::LoadMemory(companyAnswer);
    ASSERT_TRUE(companyDoc.root().child()) << companyAnswer;
    compare.ReadObjectRow(compare.DatabaseRows[1], companyDoc.root().child(), true);
    EXPECT_GT(SyncItemLastSync(compare.DatabaseRows[1].Item), 0);
    // Reading a single object must not replace the key the row was asked with.
    EXPECT_EQ(std::get<TContactItem>(compare.DatabaseRows[1].Item).Key, (TRPL_KEY{1, 10}));
}

// CLERK, no administrator, in the group CLERKS that may not read the
// person "Tajný".
class OutlookCompareAsClerk : public OutlookCompareOnServer {
protected:
    std::string LoginUser() const override { return "CLERK"; }
    // Object 12 is in the same class as 10, so without the rights the list would hold both. The
    // right is refused to the group, and the clerk gets it through GROUP_NAME. UPDATE OR INSERT
    // also copes with a CLERK row that is already there. The script ends with its own commit.
    std::string SeedScript() const override {
        return "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (12, 1, 1, 'Tajný');\n"
               "INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('CLERKS', 1, 'Clerks');\n"
               "UPDATE OR INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) VALUES ('CLERK', "
               "'CLERKS', 0, 'Clerk') MATCHING (USER_NAME);\n"
               "INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) VALUES ('CLERKS', 12, 0);\n"
               "commit;\n";
    }
};

TEST_F(OutlookCompareAsClerk, TheClassListHoldsOnlyTheObjectsTheUserMayRead) {
    TClassContactDB* person = setting.AddContactClass();
    person->SolID = 1;
    person->ClassID = 1;
    // No period or location is set, so the class and the user's rights alone decide which rows
    // come.
    const std::string answer = Select(compare.BuildRangeSelect(oskContact, *person));
    ASSERT_EQ(answer.rfind("failed", 0), std::string::npos) << answer;
    std::vector<std::string> ids;
    const XmlDocument doc = XmlDocument::LoadMemory(answer);
    for (XmlNode row = doc.root().child(); row; row = row.nextSibling()) ids.push_back(row.child("OBJECT_ID").text());
    // Person 10 stays. Person 12 is hidden by the group's right, and 11 belongs to the other
    // class.
    EXPECT_EQ(ids, (std::vector<std::string>{"10"})) << answer;
}

}  // namespace
}  // namespace kx
