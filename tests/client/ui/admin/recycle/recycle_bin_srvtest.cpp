// The recycle bin window against the real KxSrv4 on schemer-made databases
// of both generations: chunks of 300 rows that load only while the window
// is active, emptying before a date, restoring, the whole-bin answers of
// 3.x, and the reading rules of the answer rows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTreeWidget>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/net/prc_response.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/recycle/recycle_bin.h"
#include "client/ui/admin/recycle/recycle_bin_query.h"
#include "common/language/language_manager.h"
#include "common/text/date_time.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/dialogs/message_dialog.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::WaitUntil;

// Drives the recycle bin window through a live server and checks it from both ends: the exact
// commands it sends and the rows left in the database. The window class used here logs each
// command and then lets the real one go out. A test calls Start, which seeds the database, starts
// the server, logs in and shows the window; it then makes a window active, hands over the
// connection and waits. Answers arrive asynchronously, so page flags, row counts and LoadingCount
// are polled with WaitUntil before anything is compared. Two tests skip the server's answer and
// feed rows or a failure straight into the window.
class TRecordingRecycleBin : public TfrmRecycleBin {
public:
    // Logged before the base class sends it, so a command is on record whatever the send returns.
    // The separating space is added even when params is empty, which is why emptying a 3.x bin
    // reads "emptyRecycleBin " with a trailing blank.
    int SendCommand(const std::string& command, const std::string& params, const std::string& id) override {
        sent.push_back(command + " " + params);
        return TfrmRecycleBin::SendCommand(command, params, id);
    }
    // The prefix compared includes the space after the command, so a longer command name that
    // merely starts with the same letters is not counted.
    std::vector<std::string> Sent(const std::string& command) const {
        std::vector<std::string> lines;
        for (const std::string& line : sent)
            if (line.rfind(command + " ", 0) == 0) lines.push_back(line);
        return lines;
    }
    // In sending order and never cleared; tests look at the last entry or compare the size before
    // and after a step.
    std::vector<std::string> sent;
};

// Deleted objects of solution 17: `count` of them deleted on 2023-06-01
// and two more on 2025-03-01.
std::string DeletedObjects4(int count) {
    // Ids run from 1 to count + 2, and ids above count get the later date. With count = 3, objects
    // 1 to 3 are from 2023 and objects 4 and 5 from 2025; with count = 0 just the two later ones
    // exist. SET TERM moves the terminator to ^ so that the semicolons inside the block do not end
    // the statement early.
    return "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (17, 'Seventeen', 'h17');\n"
           "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (17, 1, 'Folder', 2);\n"
           "SET TERM ^ ;\n"
           "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN\n"
           "  WHILE (I <= " + std::to_string(count + 2) + ") DO BEGIN\n"
           "    INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME, STATE_FLAG, LAST_UPDATE, LAST_UPDATE_UN) "
           "VALUES (:I, 17, 1, 'Obj ' || :I, 1, IIF(:I > " + std::to_string(count) +
           ", TIMESTAMP '2025-03-01 10:00:00', TIMESTAMP '2023-06-01 10:00:00'), 'ANNA');\n"
           "    INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (17, :I, 0);\n"
           "    I = I + 1;\n"
           "  END\n"
           "END^\n"
           "SET TERM ; ^\n"
           "commit;\n";
}

// Members are destroyed in reverse order of declaration, so the window would go before the list,
// the connection and the server it uses. Keep that order when adding members.
class RecycleBinServer : public ::testing::Test {
protected:
    // ui is declared before manager, so it is already constructed when its address is passed on.
    RecycleBinServer() : manager(&ui) {}

    void Start(test::SchemaGeneration generation, const std::string& seed) {
        // Comes before the window is made, since a QWidget cannot be constructed without a
        // QApplication.
        test::QtApp();
        test::SchemaDbOptions options;
        options.generation = generation;
        database = test::CreateSchemaDatabase(server.Root(), options);
        // Opens the file just created instead of making a new one. The same object later serves
        // Value, so checks read the database without going through the server under test.
        isql = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        isql->Run(seed);
        // The entry's name, DEMO, is the one the login below asks for, and the database is listed
        // before the server starts.
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        // The list is registered before the window is made and unregistered only after the window
        // is gone.
        SetOpenDatabases(&list);
        TKartexOpenDatabase* session = list.GetSession(&rec);
        ASSERT_NE(session, nullptr);
        // Solution 17 is the one DeletedObjects4 fills, and its number then appears as SOL_ID=17
        // in the window's commands. The 3.x commands carry no solution, so nothing is activated
        // there.
        if (generation == test::SchemaGeneration::V4) session->Solutions->ForceActiveSolution(17);
        window = std::make_unique<TRecordingRecycleBin>();
        // Stands in for the message box, which would otherwise wait for a user. Every question is
        // answered yes, and each call is kept as "type|text|detail" for comparison.
        window->ShowMessage = [this](uint8_t type, const std::string& text, const std::string& detail) {
            messages.push_back(std::to_string(type) + "|" + text + "|" + detail);
            return IDYES;
        };
        window->show();
    }
    void TearDown() override {
        // The window goes first, while the open databases are still registered.
        window.reset();
        other.reset();
        SetOpenDatabases(nullptr);
    }
    // Makes the window (or another one) the application's active window.
    void Activate(QWidget* w) {
        w->show();
        w->activateWindow();
        // Activation is granted by the window system and may come later than the call, so the
        // helper waits for it. Loading depends on this state.
        ASSERT_TRUE(WaitUntil([&] { return w->isActiveWindow(); }));
    }
    int Rows(int page) const { return window->List(page)->topLevelItemCount(); }
    // The select must name its column V. Only the first row is read, and "<no row>" keeps an empty
    // result apart from an empty value.
    std::string Value(const std::string& select) const {
        const auto rows = isql->Query(select + ";");
        return rows.empty() ? std::string("<no row>") : rows[0].at("V");
    }
    // Empties the bin with the dialog's box and date as given.
    void Empty(bool older, TDateTime date) {
        // Replaces running the dialog: the controls are filled as a user would fill them and IDYES
        // confirms. The command is already in `sent` when this helper returns, which the callers
        // rely on.
        window->ExecuteQuery = [&](TfrmRecycleBin_Query& query) {
            query.chOlder->setChecked(older);
            query.dtOlder->SetDateTime(date);
            return IDYES;
        };
        window->ClearAll();
    }

    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> isql;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    std::unique_ptr<TRecordingRecycleBin> window;
    // A plain second window, used to take activation away from the recycle bin.
    std::unique_ptr<QWidget> other;
    std::vector<std::string> messages;
};

TEST_F(RecycleBinServer, RecycleBinLoadsChunksOf300OnlyWhileItIsTheActiveWindow) {
    // 648 older rows and 2 younger ones make 650, which is two full chunks and a part of a third.
    Start(test::SchemaGeneration::V4, DeletedObjects4(648));
    other = std::make_unique<QWidget>();
    // Activated before the connection is set, so the recycle bin is in the background when its
    // first answer arrives.
    Activate(other.get());
    window->SetConnection(&rec);
    ASSERT_TRUE(WaitUntil([&] { return Rows(0) == 300; })) << server.ReadLog();
    // The first chunk asks for the next one, but another window is active.
    ASSERT_TRUE(WaitUntil([&] { return !window->TimerLoad.isActive(); }));
    EXPECT_EQ(window->Sent("getRecycleBin").size(), 1u);
    EXPECT_FALSE(window->Pages[0].Complete);
    EXPECT_FALSE(window->acRefresh->isEnabled()) << "a page is still loading";

    // Becoming active is all it takes to resume; the test sends no request itself.
    Activate(window.get());
    ASSERT_TRUE(WaitUntil([&] { return window->Pages[0].Complete; })) << server.ReadLog();
    // The third chunk brings only rows 600 to 649, yet a fourth request from 900 follows. A short
    // chunk does not end loading; the page is complete after the answer that brings nothing.
    EXPECT_EQ(window->Sent("getRecycleBin"),
              (std::vector<std::string>{"getRecycleBin SOL_ID=17,kind=object,r_from=0,r_cnt=300",
                                        "getRecycleBin SOL_ID=17,kind=object,r_from=300,r_cnt=300",
                                        "getRecycleBin SOL_ID=17,kind=object,r_from=600,r_cnt=300",
                                        "getRecycleBin SOL_ID=17,kind=object,r_from=900,r_cnt=300"}));
    EXPECT_EQ(Rows(0), 650);
    EXPECT_FALSE(window->Pages[0].Requested);
    EXPECT_EQ(window->LoadingCount, 0);
    EXPECT_TRUE(window->acRefresh->isEnabled());
    EXPECT_EQ(window->List(0)->topLevelItem(0)->text(3).toStdString(), "ANNA");

    // A page never shown loads from its first row; a complete one sends nothing.
    window->SetActivePageIndex(1);
    ASSERT_TRUE(WaitUntil([&] { return window->Pages[1].Complete; })) << server.ReadLog();
    EXPECT_EQ(window->sent.back(), "getRecycleBin SOL_ID=17,kind=objprop,r_from=0,r_cnt=300");
    // Going back to the complete page 0 must leave this count unchanged.
    const size_t before = window->sent.size();
    window->SetActivePageIndex(0);
    EXPECT_EQ(window->sent.size(), before);
}

TEST_F(RecycleBinServer, RecycleBinEmptiedBeforeADateKeepsTheYoungerRows) {
    Start(test::SchemaGeneration::V4, DeletedObjects4(3));
    Activate(window.get());
    window->SetConnection(&rec);
    ASSERT_TRUE(WaitUntil([&] { return window->Pages[0].Complete; })) << server.ReadLog();
    ASSERT_EQ(Rows(0), 5);
    // The time of day is given on purpose: 15:30 must not appear in the command, which carries the
    // date alone.
    Empty(true, EncodeDate(2024, 1, 1) + EncodeTime(15, 30, 0, 0));
    EXPECT_EQ(window->sent.back(), "emptyRecycleBin SOL_ID=17,old=2024-01-01");
    // Both conditions are needed, as the row count alone could match while an answer is still
    // outstanding. The three objects from 2023 go and the two from 2025 stay.
    ASSERT_TRUE(WaitUntil([&] { return Rows(0) == 2 && window->LoadingCount == 0; }))
        << Rows(0) << " " << window->LoadingCount << " " << messages.size() << " "
        << Value("select count(*) as V from objects where state_flag=1") << server.ReadLog();
    EXPECT_EQ(Value("select count(*) as V from objects where state_flag=1"), "2");
    // Shows that the two survivors are the younger rows, where the count before it would accept
    // any two.
    EXPECT_EQ(Value("select count(*) as V from objects where state_flag=1 and last_update > '2025-01-01'"), "2");
    for (int page = 0; page < kRecycleBinPageCount; ++page) EXPECT_TRUE(window->Pages[page].Complete) << page;
}

TEST_F(RecycleBinServer, RecycleBinRestoresTheSelectedRowsOnly) {
    Start(test::SchemaGeneration::V4, DeletedObjects4(3));
    Activate(window.get());
    window->SetConnection(&rec);
    ASSERT_TRUE(WaitUntil([&] { return window->Pages[0].Complete; })) << server.ReadLog();
    QTreeWidget* objects = window->List(0);
    // Keys are copied out before restoring, because the restored items leave the list.
    std::vector<int64_t> chosen;
    for (int i = 0; i < 2; ++i) {
        objects->topLevelItem(i)->setSelected(true);
        chosen.push_back(window->RecordOf(objects->topLevelItem(i)).Key.ID);
    }
    window->Restore();
    // Five rows less the two chosen. The checks after it confirm that exactly those two ids went,
    // in the window and in the database.
    ASSERT_TRUE(WaitUntil([&] { return Rows(0) == 3; })) << server.ReadLog();
    for (int i = 0; i < Rows(0); ++i)
        for (int64_t id : chosen) EXPECT_NE(window->RecordOf(objects->topLevelItem(i)).Key.ID, id);
    EXPECT_EQ(Value("select count(*) as V from objects where state_flag=0 and object_id in (" +
                    std::to_string(chosen[0]) + "," + std::to_string(chosen[1]) + ")"),
              "2");
    EXPECT_EQ(Value("select count(*) as V from objects where state_flag=1"), "3");
}

TEST_F(RecycleBinServer, RecycleBinOfA3xDatabaseCompletesWithOneAnswer) {
    // One deleted class, one live class and two deleted objects of the live class. Only the
    // objects become rows on page 0.
    Start(test::SchemaGeneration::V3,
          "INSERT INTO CLASSES (NAME, FIXED_NAME, STATE_FLAG) VALUES ('Gone class', 2, 1);\n"
          "INSERT INTO CLASSES (NAME, FIXED_NAME) VALUES ('Person', 2);\n"
          "INSERT INTO OBJECTS (CLASSES_DB, CLASSES_ID, NAME, STATE_FLAG) SELECT RPL_GUID_DB, RPL_GUID_ID, 'Old one', 1 "
          "FROM CLASSES WHERE NAME = 'Person';\n"
          "INSERT INTO OBJECTS (CLASSES_DB, CLASSES_ID, NAME, STATE_FLAG) SELECT RPL_GUID_DB, RPL_GUID_ID, 'Old two', 1 "
          "FROM CLASSES WHERE NAME = 'Person';\n"
          "commit;\n");
    Activate(window.get());
    window->SetConnection(&rec);
    ASSERT_TRUE(WaitUntil([&] { return window->Pages[0].Complete; })) << server.ReadLog();
    EXPECT_EQ(Rows(0), 2);
    for (int page = 0; page < kRecycleBinPageCount; ++page) {
        EXPECT_TRUE(window->Pages[page].Complete) << page;
        EXPECT_FALSE(window->Pages[page].Requested) << page;
    }
    EXPECT_FALSE(window->TimerLoad.isActive());
    EXPECT_EQ(window->DefinitionCount, 1) << "the class is counted, not listed";
    EXPECT_NE(window->StatusText().find("1"), std::string::npos) << window->StatusText();
    // Other pages were answered by the same whole-bin reply.
    window->SetActivePageIndex(2);
    // Page 2 was never shown before, yet showing it sends no second request.
    EXPECT_EQ(window->Sent("getRecycleBin").size(), 1u);

    Empty(false, Now());
    EXPECT_EQ(window->sent.back(), "emptyRecycleBin ");
    ASSERT_TRUE(WaitUntil([&] { return Rows(0) == 0 && window->LoadingCount == 0; })) << server.ReadLog();
    EXPECT_EQ(Value("select count(*) as V from objects where state_flag=1"), "0");
    // Still the single request from the start: the emptied lists come from the answer to emptying,
    // not from loading the bin again.
    EXPECT_EQ(window->Sent("getRecycleBin").size(), 1u);
}

TEST_F(RecycleBinServer, RecycleBinRowsShowDocumentsAndRelationPropertyPaths) {
    Start(test::SchemaGeneration::V4, DeletedObjects4(0));
    // Called directly with empty params, the form in which one answer may hold rows of several
    // pages; each row finds its page by its KIND.
    window->ReadRecycleBin(
        "", "<?xml version=\"1.0\"?><DATASET>"
            "<R><KIND>objprop</KIND><SOL_ID>17</SOL_ID><OPROP_ID>5</OPROP_ID><CAPTION>Smlouva</CAPTION>"
            "<PATH>\\Firmy\\Alfa</PATH><INFO>smlouva</INFO><INFO2></INFO2><INFO3>pdf</INFO3><INFO4>1</INFO4></R>"
            "<R><KIND>objprop</KIND><OPROP_ID>6</OPROP_ID><CAPTION>Od</CAPTION><INFO>1</INFO><INFO2>5</INFO2>"
            "<INFO4>x</INFO4></R>"
            "<R><KIND>relprop</KIND><ORPROP_ID>7</ORPROP_ID><CAPTION>Podíl</CAPTION><PATH>vlastní</PATH>"
            "<PATH2>\\Firmy\\Alfa</PATH2><PATH3>\\Firmy\\Beta</PATH3><INFO>30</INFO></R>"
            "<R><KIND>relprop</KIND><ORPROP_ID>8</ORPROP_ID><PATH>vlastní</PATH><PATH2>\\A</PATH2></R>"
            "</DATASET>");
    ASSERT_EQ(Rows(1), 2);
    ASSERT_EQ(Rows(2), 2);
    // Looks rows up by id so that the test does not depend on their order in the list. Null means
    // not found and is asserted against before any result is used.
    const auto find = [&](int page, int64_t id) -> const TRecycleBinData* {
        for (int i = 0; i < Rows(page); ++i)
            if (window->RecordOf(window->List(page)->topLevelItem(i)).Key.ID == id)
                return &window->RecordOf(window->List(page)->topLevelItem(i));
        return nullptr;
    };
    const std::string document = LangConst("STR_PROPKIND_10", "dokument");
    ASSERT_TRUE(find(1, 5) && find(1, 6) && find(2, 7) && find(2, 8));
    // INFO4 is 1 here, so the document word in angle brackets leads, followed by INFO and INFO3.
    EXPECT_EQ(find(1, 5)->Info, "<" + document + "> smlouva pdf");
    EXPECT_EQ(find(1, 5)->Path, "\\Firmy\\Alfa");
    EXPECT_EQ(find(1, 5)->Key.DbID, 17);
    EXPECT_EQ(find(1, 6)->Info, "1 - 5 ") << "INFO4 that is no number counts as 0";
    // PATH2 and PATH3 are the two ends and PATH the relation between them. Row 8 has no PATH3, so
    // its path stops after the relation, without a second arrow.
    EXPECT_EQ(find(2, 7)->Path, "\\Firmy\\Alfa <- vlastní -> \\Firmy\\Beta");
    // The trailing blank belongs to the expected text; it stays when no INFO3 follows the value.
    EXPECT_EQ(find(2, 7)->Info, "30 ");
    EXPECT_EQ(find(2, 8)->Path, "\\A <- vlastní");
    for (int page = 0; page < kRecycleBinPageCount; ++page)
        EXPECT_TRUE(window->Pages[page].Complete) << "the answer to emptying completes every page";
}

TEST_F(RecycleBinServer, RecycleBinReportsAFailureAndStopsLoading) {
    Start(test::SchemaGeneration::V4, DeletedObjects4(0));
    Activate(window.get());
    window->SetConnection(&rec);
    ASSERT_TRUE(WaitUntil([&] { return window->Pages[0].Complete; })) << server.ReadLog();
    // The XML breaks off inside the first row. The params name page 1, so that page must end up
    // complete instead of being asked for again.
    window->ReadRecycleBin("SOL_ID=17,kind=objprop,r_from=0,r_cnt=300", "<DATASET><R><KIND>objprop");
    EXPECT_TRUE(window->Pages[1].Complete) << "a broken answer ends loading";
    EXPECT_FALSE(window->TimerLoad.isActive());
    TPrcResponse failure;
    failure.Event = "commandFail";
    failure.Params = "no rights";
    // Stands for one request in flight, which the failure has to take back to 0.
    window->LoadingCount = 1;
    window->ProcessCommand(failure);
    EXPECT_EQ(window->LoadingCount, 0);
    // Exactly one, so the broken answer before it raised no message of its own.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "1|Operace selhala.|no rights");
}

}  // namespace
}  // namespace kx
