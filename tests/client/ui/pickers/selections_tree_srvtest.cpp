// The selections tree: folders from the names, moves between folders by
// dropping, and against the real KxSrv4 on a 4.x database the storing of a
// selection with its note, read back with the list, and the name checks
// that keep a selection from being sent.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "client/ui/pickers/selection_names.h"
#include "client/ui/pickers/selections_tree.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/ui/dialogs/message_dialog.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::WaitUntil;

// Each command is noted before it goes on to the base class, so a test can check the wording that
// went out and still get the server's true answer. An entry is the command, a blank and its
// parameters; the id is not kept.
class TRecordingSelsTree : public TfrmSelsTree {
public:
    using TfrmSelsTree::TfrmSelsTree;
    int SendCommand(const std::string& command, const std::string& params, const std::string& id) override {
        sent.push_back(command + " " + params);
        return TfrmSelsTree::SendCommand(command, params, id);
    }
    // The entry has the same form as in SendCommand, so Sent counts both kinds by prefix. The
    // stream body is left out, and only the parameters can be checked.
    int SendStream(std::string_view stream, const std::string& command, const std::string& params,
                   const std::string& id, int kind) override {
        sent.push_back(command + " " + params);
        return TfrmSelsTree::SendStream(stream, command, params, id, kind);
    }
    std::vector<std::string> sent;
};

// The tree as lines: two blanks a level, folders with a trailing "/".
std::string TreeText(const QTreeWidget* tree) {
    std::string text;
    // The lambda calls itself through the captured variable, which is why it is a std::function
    // and not auto.
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* row, int level) {
        // The slash depends on there being children, so a folder without any would read like a
        // selection. For "A\B\C" the row C is at level 2 and gives four blanks, "C" and a line
        // break.
        text += std::string(2 * level, ' ') + row->text(0).toStdString() + (row->childCount() ? "/" : "") + "\n";
        for (int i = 0; i < row->childCount(); ++i) walk(row->child(i), level + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i), 0);
    return text;
}

// A tree without a connection, for tests of naming and moving alone. The frame is given pointers
// to owner, so owner must stay declared before it: it is then built first and destroyed last.
struct TSelectionsFrame {
    TSelectionsFrame() : frame(&owner, nullptr, {}, {}, {}, {}, {}, &owner) {
        owner.setObjectName("frmSelections4");
        // Questions are answered at once with the preset answer instead of opening a box that
        // would wait for a user.
        frame.ShowMessage = [this](const std::string& text, const std::string&, int, const std::string&) {
            messages.push_back(text);
            return answer;
        };
    }
    // The row is placed by the folders in its name, then the tree is sorted again. Callers keep
    // the returned row over later additions and drops, so sorting has to move rows, not recreate
    // them.
    QTreeWidgetItem* Add(const std::string& name) {
        TSelection s;
        s.Name = name;
        QTreeWidgetItem* row = frame.AddListRow(s);
        frame.SortRows();
        return row;
    }
    QWidget owner;
    TRecordingSelsTree frame;
    std::vector<std::string> messages;
    int answer = IDYES;
};

TEST(SelectionsTree, NamesGiveFoldersAndFoldersComeFirst) {
    test::QtApp();
    // The second case shows that folder names match without regard to case and the first spelling
    // stays: "a\D" lands in "A". The third and fourth show that a folder and a selection may share
    // the name X, whichever is added first.
    const struct {
        std::vector<std::string> names;
        std::string tree;
    } cases[] = {
        {{"A\\B\\C"}, "A/\n  B/\n    C\n"},
        {{"A\\B\\C", "a\\D"}, "A/\n  B/\n    C\n  D\n"},
        {{"X", "X\\Y"}, "X/\n  Y\nX\n"},
        {{"X\\Y", "X"}, "X/\n  Y\nX\n"},
        {{"b", "A\\z", "a"}, "A/\n  z\na\nb\n"},
    };
    for (const auto& c : cases) {
        // A new frame for each case, so no rows are carried over from the one before.
        TSelectionsFrame f;
        for (const std::string& name : c.names) f.Add(name);
        EXPECT_EQ(TreeText(f.frame.vstSelections), c.tree) << ::testing::PrintToString(c.names);
    }
    TSelectionsFrame f;
    f.Add("A\\B\\C");
    f.Add("A\\D");
    // The paths are full ones, a parent before its child, and the selections C and D are not among
    // them.
    EXPECT_EQ(f.frame.GetFolderPaths(), (std::vector<std::string>{"A", "A\\B"}));
}

TEST(SelectionsTree, DroppingMovesSelectionsBetweenFolders) {
    test::QtApp();
    TSelectionsFrame f;
    QTreeWidgetItem* s = f.Add("S");
    f.Add("F\\T");
    // S was added first, yet F is at index 0 because folders sort before selections.
    QTreeWidgetItem* folder = f.frame.vstSelections->topLevelItem(0);
    ASSERT_EQ(folder->text(0).toStdString(), "F");
    // A drop rewrites the selection's full name, not just its place in the tree: S becomes "F\S".
    ASSERT_TRUE(f.frame.DropRow(s, folder));
    EXPECT_EQ(f.frame.SelectionOf(s).Name, "F\\S");
    EXPECT_EQ(TreeText(f.frame.vstSelections), "F/\n  S\n  T\n");
    // A null target stands for the top level, so the folder part is cut off the name again.
    ASSERT_TRUE(f.frame.DropRow(s, nullptr));
    EXPECT_EQ(f.frame.SelectionOf(s).Name, "S");
    EXPECT_EQ(TreeText(f.frame.vstSelections), "F/\n  T\nS\n");
    // A folder moves with everything below it, never into itself.
    f.Add("G\\H\\I");
    // The top level now reads F, G, S, which puts G at index 1.
    QTreeWidgetItem* g = f.frame.vstSelections->topLevelItem(1);
    ASSERT_EQ(g->text(0).toStdString(), "G");
    // H lies inside G, so the drop is refused and the tree must stay as it was for the next step.
    EXPECT_FALSE(f.frame.DropRow(g, g->child(0)));
    ASSERT_TRUE(f.frame.DropRow(g->child(0), f.frame.vstSelections->topLevelItem(0)));
    // G is gone: H was its only child, and a folder exists only through the names below it.
    EXPECT_EQ(TreeText(f.frame.vstSelections), "F/\n  H/\n    I\n  T\nS\n");
    // The source folder's path is cut off the front and the target's put there. With source "A\B"
    // and an empty target, "A\B\C\D" leaves "C\D".
    EXPECT_EQ(MovedSelectionName("", "A\\B", "A\\B\\C\\D"), "C\\D");
}

// The set-up runs in a fixed order: database and rows, server, login, active solution, then the
// frame that asks for the list. Each step needs the one before it.
class SelectionsTreeServer : public ::testing::Test {
protected:
    // The manager gets the address of ui, so ui has to be declared before it.
    SelectionsTreeServer() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        database = test::CreateSchemaDatabase(server.Root());
        isql = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        // The commit is needed because the server reads over its own connection and would not see
        // uncommitted rows. The one selection with a folder in its name gives the single top row
        // that SetUp waits for.
        isql->Run(
            "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (17, 'Seventeen', 'h17');\n"
            "INSERT INTO SELECTIONS (SOL_ID, SELECTION_ID, NAME, DEFINITION) VALUES (17, 900, 'Sklad\\Leto', 'x');\n"
            "commit;\n");
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        SetOpenDatabases(&list);
        TKartexOpenDatabase* session = list.GetSession(&rec);
        ASSERT_NE(session, nullptr);
        // The list request carries the active solution as SOL_ID=17, so it must be set before the
        // frame gets its connection.
        session->Solutions->ForceActiveSolution(17);
        // Two callbacks matter here: one counts finished uploads, the other hands over the
        // fixture's name and note when the frame asks for the selection's content. The stream is
        // filled only when the caller passes one.
        frame = std::make_unique<TRecordingSelsTree>(
            &owner, nullptr, nullptr, [this](TfrmSelsTree&) { ++stored; },
            [this](TfrmSelsTree&, TSelection& s, std::string* stream) {
                s.Name = name;
                s.Note = note;
                if (stream) *stream = "<DATASET><R><OBJECT_ID>1</OBJECT_ID></R></DATASET>";
            },
            nullptr, nullptr, &owner);
        frame->ShowMessage = [this](const std::string& text, const std::string&, int, const std::string&) {
            messages.push_back(text);
            return IDYES;
        };
        frame->SetConnection(&rec);
        // The answer comes asynchronously. Waiting for it here keeps the first list from arriving
        // in the middle of a test.
        ASSERT_TRUE(WaitUntil([&] { return frame->vstSelections->topLevelItemCount() == 1; })) << server.ReadLog();
    }
    void TearDown() override {
        // The frame goes while the session list is still registered and the connection still
        // exists.
        frame.reset();
        SetOpenDatabases(nullptr);
    }
    size_t Sent(const std::string& command) const {
        size_t n = 0;
        // The match must be at the start of the entry, and the added blank makes it the whole
        // command, not the beginning of a longer one. The comparison adds 0 or 1.
        for (const std::string& line : frame->sent) n += line.rfind(command + " ", 0) == 0;
        return n;
    }

    // Declared first, so it is destroyed last, after the SQL connection, the login and the frame
    // that depend on it.
    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> isql;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    QWidget owner;
    std::unique_ptr<TRecordingSelsTree> frame;
    // Read by the content callback during UploadSelection, so a test sets them before that call.
    std::string name, note;
    std::vector<std::string> messages;
    int stored = 0;
};

TEST_F(SelectionsTreeServer, SelectionsTreeStoresTheNoteOnOneLineAndReadsItBack) {
    EXPECT_EQ(frame->sent.front(), "getSelectionList SOL_ID=17");
    EXPECT_EQ(TreeText(frame->vstSelections), "Sklad/\n  Leto\n");
    ASSERT_NE(frame->AddSelection(), nullptr);
    name = "Sklad\\Zima";
    // The note has a line break and more than 57 bytes, which take over 76 Base64 characters. An
    // encoder that wraps its lines would therefore break the command, and the check for CR and LF
    // below would show it.
    note = "Zásoby na zimu,\r\nřádek druhý, a tak dál, aby byla poznámka delší než jeden řádek Base64 o 76 znacích.";
    ASSERT_TRUE(frame->UploadSelection(frame->Current));
    const std::string upload = frame->sent.back();
    EXPECT_EQ(upload.rfind("uploadSelection ", 0), 0u);
    EXPECT_EQ(upload.find_first_of("\r\n"), std::string::npos) << upload;
    // The note's windows-1250 bytes in Base64, as the server stores them.
    std::smatch encoded;
    ASSERT_TRUE(std::regex_search(upload, encoded, std::regex("note=([A-Za-z0-9+/=]+)"))) << upload;
    EXPECT_EQ(DecodeBase64(encoded[1].str()), Utf8ToCp1250(note));
    ASSERT_TRUE(WaitUntil([&] { return stored == 1; })) << server.ReadLog();
    // Storing has to turn the new row into a known one: it now has an Id and is no longer marked
    // new.
    EXPECT_FALSE(frame->SelectionOf(frame->Current).Id.empty());
    EXPECT_FALSE(frame->SelectionOf(frame->Current).IsNew);
    EXPECT_EQ(isql->Query("select count(*) as V from selections where name = 'Sklad\\Zima';").at(0).at("V"), "1");
    // The CR LF pair is turned into "|" so that the value compares as a single line.
    EXPECT_EQ(isql->Query("select replace(cast(note as varchar(300)), ascii_char(13) || ascii_char(10), '|') as V "
                          "from selections where name = 'Sklad\\Zima';")
                  .at(0)
                  .at("V"),
              "Zásoby na zimu,|řádek druhý, a tak dál, aby byla poznámka delší než jeden řádek Base64 o 76 znacích.");

    frame->Modified = false;
    ASSERT_TRUE(frame->LoadSelectionList());
    ASSERT_TRUE(WaitUntil([&] { return TreeText(frame->vstSelections) == "Sklad/\n  Leto\n  Zima\n"; }))
        << TreeText(frame->vstSelections);
    // Sorted by name, Leto is child 0 and Zima child 1.
    QTreeWidgetItem* zima = frame->vstSelections->topLevelItem(0)->child(1);
    EXPECT_EQ(frame->SelectionOf(zima).Note, note);
}

// A list asked for before the user added a selection comes after it: the new
// selection stays, and stays the current one.
TEST_F(SelectionsTreeServer, SelectionsTreeKeepsANewSelectionThroughALateList) {
    ASSERT_TRUE(frame->LoadSelectionList());
    // Counted after the request above, so the later comparison shows that no second list was asked
    // for.
    const size_t lists = Sent("getSelectionList");
    ASSERT_NE(frame->AddSelection(), nullptr);
    QTreeWidgetItem* added = frame->Current;
    // The arriving list rebuilds the rows, so a different current row is the sign that it was
    // handled. The old pointer is only compared, never read.
    ASSERT_TRUE(WaitUntil([&] { return frame->Current && frame->Current != added; })) << TreeText(frame->vstSelections);
    EXPECT_EQ(Sent("getSelectionList"), lists);
    EXPECT_EQ(TreeText(frame->vstSelections), "Sklad/\n  Leto\n  Nový výběr\n");
    ASSERT_NE(frame->Current, nullptr);
    EXPECT_TRUE(frame->SelectionOf(frame->Current).IsNew);
    EXPECT_EQ(frame->SelectionOf(frame->Current).Caption, "Nový výběr");
}

TEST_F(SelectionsTreeServer, SelectionsTreeRefusesBadNamesWithoutSending) {
    ASSERT_NE(frame->AddSelection(), nullptr);
    // A leading underscore, an empty name, and a name that differs from the stored "Sklad\Leto"
    // only in case, which counts as a duplicate. Their order is that of the message indexes
    // checked below.
    for (const std::string& bad : {std::string("_x"), std::string(""), std::string("sklad\\LETO")}) {
        name = bad;
        const size_t before = messages.size();
        EXPECT_FALSE(frame->UploadSelection(frame->Current)) << bad;
        EXPECT_EQ(messages.size(), before + 1) << bad;
    }
    EXPECT_EQ(messages[0], SelectionNameErrorText("STR_INVALIDSELECTIONNAME"));
    EXPECT_EQ(messages[1], SelectionNameErrorText("STR_EMPTYSELECTIONNAME"));
    EXPECT_EQ(messages[2], SelectionNameErrorText("STR_DUPLICATESELECTIONNAME"));
    // A letter the note column cannot store: refused by name, the note kept.
    name = "Sklad\\Zima";
    // The name is valid this time, so the refusal can only come from the note. Windows-1250 has no
    // code for these two letters, and the message names the first of them.
    note = "Sklad 中央";
    EXPECT_FALSE(frame->UploadSelection(frame->Current));
    // This ends the test if the message is absent, since index 3 would then be out of range.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[3], "Poznámka obsahuje znak „中“, který databáze neuloží.");
    EXPECT_EQ(Sent("uploadSelection"), 0u);
    // A new selection that was never stored is deleted without the server.
    EXPECT_TRUE(frame->DeleteSelection());
    EXPECT_EQ(Sent("deleteSelection"), 0u);
    EXPECT_EQ(TreeText(frame->vstSelections), "Sklad/\n  Leto\n");
}

}  // namespace
}  // namespace kx
