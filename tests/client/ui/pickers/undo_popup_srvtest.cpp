// The undo popup against the real KxSrv4 on a schemer-made 4.x database:
// a renamed object lists its logged change, undoing it restores the old
// name, a refused undo keeps the window, and the done message's summary.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "client/ui/pickers/undo_popup.h"
#include "common/ui/dialogs/message_dialog.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "client/ui/solution_session.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::WaitUntil;

// Commands are noted before they go on to the server, so a test can check both that one was sent
// and that none was.
class TRecordingUndoObject4 : public TfrmUndoObject4 {
public:
    int SendCommand(const std::string& command, const std::string& params, const std::string& id) override {
        sent.push_back(command + " " + params);
        return TfrmUndoObject4::SendCommand(command, params, id);
    }
    std::vector<std::string> sent;
};

// The session base provides the server, the login and the SQL connection; the fixture adds one
// object with a logged rename and the window under test.
class UndoPopupServer : public ::testing::Test, protected test::TSolutionSession {
protected:
    void SetUp() override {
        // The object is inserted and committed as 'Before' and renamed afterwards, so the rename
        // is a change of its own with an old value to go back to. A fatal failure inside Start
        // would only leave Start; the macro makes it end SetUp too.
        ASSERT_NO_FATAL_FAILURE(Start(
            "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (17, 1, 'Folder', 2);\n"
            "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (42, 17, 1, 'Before');\n"
            "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (17, 42, 0);\ncommit;\n"
            "UPDATE OBJECTS SET NAME = 'After' WHERE OBJECT_ID = 42;\n",
            17, "Seventeen"));
        window = std::make_unique<TRecordingUndoObject4>();
        // Type, text and detail are joined into one string, so a single comparison covers the
        // three. Answering at once keeps a box from blocking the test.
        window->ShowMessage = [this](uint8_t type, const std::string& text, const std::string& detail) {
            messages.push_back(std::to_string(type) + "|" + text + "|" + detail);
            return IDOK;
        };
        window->SetConnection(&rec);
    }
    // The window holds the connection, so it goes before the session base is destroyed.
    void TearDown() override { window.reset(); }
    // Finds the first top row whose part is "OH". It gives null until the list has arrived, which
    // lets the tests use it as their wait condition.
    QTreeWidgetItem* ObjectChange() {
        for (int i = 0; i < window->vstTree->topLevelItemCount(); ++i)
            if (window->RecordOf(window->vstTree->topLevelItem(i)).Part == "OH") return window->vstTree->topLevelItem(i);
        return nullptr;
    }
    // Read through the separate SQL connection, so it shows what is stored and not what the window
    // believes.
    std::string Name() const { return isql->Query("select name as V from objects where object_id = 42;").at(0).at("V"); }

    std::unique_ptr<TRecordingUndoObject4> window;
    std::vector<std::string> messages;
};

TEST_F(UndoPopupServer, UndoPopupListsTheRenameAndUndoingItRestoresTheOldName) {
    window->LoadList({0, 42});
    EXPECT_EQ(window->sent.back(), "getUndoList type=object,\"key=0,42\"");
    ASSERT_TRUE(WaitUntil([&] { return ObjectChange() != nullptr; })) << server.ReadLog();
    QTreeWidgetItem* change = ObjectChange();
    // The record is read again after the undo for its DHID, so it has to stay in place until then.
    const TUndoObjectData& data = window->RecordOf(change);
    EXPECT_EQ(data.Op, 1);
    EXPECT_EQ(data.ObjectID, 42);
    EXPECT_EQ(change->text(0).toStdString(), "změna objektu " + data.Description);
    // The second column shows the value before the change, not the current name 'After'.
    EXPECT_EQ(change->text(1).toStdString(), "Before");
    // The search finds rows by the old value as well as by the shown time.
    window->vstTree->setCurrentItem(nullptr);
    // Surrounding blanks and case are ignored and part of the value is enough: "  BEF " finds
    // "Before".
    window->Search("  BEF ");
    EXPECT_EQ(window->vstTree->currentItem(), change);
    // Cleared again, or the row found by the first search would satisfy the check of the second.
    window->vstTree->setCurrentItem(nullptr);
    window->Search(change->text(2).toStdString());
    EXPECT_EQ(window->vstTree->currentItem(), change);
    EXPECT_EQ(window->lbInfo->text(), change->text(2));

    window->Undo();
    // The selected row's DHID goes into "from" and "to" stays empty. The key now starts with
    // solution 17, while the list was asked for with 0.
    EXPECT_EQ(window->sent.back(), "undo type=object,from=" + std::to_string(data.DHID) + ",to=,\"key=17,42\"");
    ASSERT_TRUE(WaitUntil([&] { return window->ModalResult() == mrOk; })) << server.ReadLog();
    ASSERT_EQ(messages.size(), 1u);
    // The line ends in this message are a backslash and the letter n, two characters, not real
    // line breaks. Only the beginning is compared here; the object's own line is looked for
    // separately.
    EXPECT_EQ(messages[0].rfind("3|Provedeno|Kroky funkce Editace zpět:\\n" + std::string(40, '_') + "\\n\\n", 0), 0u)
        << messages[0];
    EXPECT_NE(messages[0].find("změna objektu ,ID objektu 42 ,ID historie " + std::to_string(data.DHID) + "\\n"),
              std::string::npos)
        << messages[0];
    EXPECT_EQ(Name(), "Before");
}

TEST_F(UndoPopupServer, UndoPopupWarnsOfARefusedUndoAndStaysOpen) {
    window->LoadList({0, 42});
    ASSERT_TRUE(WaitUntil([&] { return ObjectChange() != nullptr; })) << server.ReadLog();
    window->Undo();
    // The one entry is the list request from LoadList.
    EXPECT_EQ(window->sent.size(), 1u) << "no focused row: nothing is sent";
    window->vstTree->setCurrentItem(ObjectChange());
    // The item's data holds its index into Rows. Changing the DHID there to one that matches no
    // history makes the server itself refuse the undo.
    window->Rows.at(window->vstTree->currentItem()->data(0, Qt::UserRole + 1).toInt()).DHID = 999999;
    window->Undo();
    ASSERT_TRUE(WaitUntil([&] { return !messages.empty(); })) << server.ReadLog();
    EXPECT_EQ(messages[0], "1|undoFailed|No matching record found.");
    // The window closes with mrOk only after a successful undo, so the user can choose another row
    // here.
    EXPECT_NE(window->ModalResult(), mrOk);
    EXPECT_EQ(Name(), "After");
}

TEST(UndoPopup, TheSummaryNamesOperationsByTheirLastDigitAndSkipsRowsWithoutHistory) {
    // OP 12 counts by its last digit, 2, and reads as a deletion. The second row has DHID 0 and is
    // left out. The third has no OP and reads as a change, the same name that -1 gives below.
    const std::string summary = UndoSummary(
        "<DATASET><R><PART>OPH</PART><DHID>5</DHID><OP>12</OP><OBJECT_ID>42</OBJECT_ID></R>"
        "<R><PART>OH</PART><DHID>0</DHID><OP>1</OP><OBJECT_ID>42</OBJECT_ID></R>"
        "<R><PART>LH</PART><DHID>6</DHID><OBJECT_ID>42</OBJECT_ID></R></DATASET>");
    EXPECT_EQ(summary, "Kroky funkce Editace zpět:\\n" + std::string(40, '_') +
                           "\\n\\nsmazání vlastnosti ,ID objektu 42 ,ID historie 5\\n"
                           "změna umístění ,ID objektu 42 ,ID historie 6\\n");
    EXPECT_EQ(UndoOperationName(-1), "změna");
    // An unknown operation or part gives an empty name rather than an error.
    EXPECT_EQ(UndoOperationName(7), "");
    EXPECT_EQ(UndoPartName("XX"), "");
}

}  // namespace
}  // namespace kx
