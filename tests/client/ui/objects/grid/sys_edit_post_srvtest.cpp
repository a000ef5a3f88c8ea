// Posting the system edit against the real KxSrv4: the update document as
// sent (read back by xmllint) and as applied (read by isql-fb), checks that
// stop posting, a post the server refuses, and the class change that posts
// first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QTest>

#include "client/ui/objects/objects_server.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "support/temp_dir.h"
#include "support/xmllint_xpath.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Drives the system edit grid of the objects window against a running server and database. Edits
// go in through the grid, acPost sends them, and the tests compare the recorded commands, the
// streamed document, the message boxes and the rows read back by SQL. The recorders sent, streams
// and boxes keep growing, so a test clears the ones it is about to measure. Posting is
// asynchronous: a test waits for SysEditPosting to fall, lets the window settle, and looks value
// rows up again once the grid has loaded.
class SysEditPostServer : public test::ObjectsServer {
protected:
    // Extends the base seed instead of replacing it. These rows refer to class 2, to objects 5 and
    // 20 and to the definitions -1, none of which is inserted here, so the base statements come
    // first.
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = ObjectsServer::SeedStatements();
        const std::vector<std::string> more = {
            "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 2, -1)",
            "INSERT INTO CLASS_RELS (CSOL_ID, CLASS_ID, RELATION_ID) VALUES (1, 2, -1)",
            "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, EXPR_DATA, MSG_DATA) "
            "VALUES (-3, 'Kód', 0, '^[0-9]+$', 'Kód má jen číslice.')",
            "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, FLAG_EMPTY) VALUES (-4, 'Povinná', 0, 1)",
            "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, SPECIAL_KIND) VALUES (-5, 'Období', 1, 2)",
            "INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) VALUES (900, 5, -1, 'jedna')",
            "INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) VALUES (901, 5, -1, 'dvě')",
            "INSERT INTO OBJECT_RELS (OREL_ID, OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, BIDIRECTIONAL) "
            "VALUES (1, 20, 5, -1, 1)"};
        s.insert(s.end(), more.begin(), more.end());
        return s;
    }
    // The window on the system edit page with object 1,5 loaded whole.
    std::unique_ptr<TfrmObjects4> OpenOnFifth() {
        auto window = OpenWindow();
        // ASSERT macros return without a value and cannot be used in a function that returns the
        // window. A failed wait is therefore only recorded, and the window is handed back all the
        // same.
        EXPECT_TRUE(Settled(*window));
        window->SetDetailIndex(1);
        EXPECT_TRUE(Settled(*window));
        window->vstTree->SetFocusedNode(window->FindNode({1, 5}));
        EXPECT_TRUE(WaitUntil([&] { return window->SysEditLoaded; }));
        EXPECT_TRUE(Settled(*window));
        // Waiting for value 900 and a link row as well lets the tests use both at once without
        // checking for null.
        EXPECT_TRUE(WaitUntil([&] { return ValueRow(*window, "900") && LinkRow(*window); }));
        return window;
    }
    // The value row of an OPROP_ID, the first link row.
    PVirtualNode ValueRow(TfrmObjects4& w, const std::string& id) {
        // Compares the record's key as text and gives null when the group or the row is missing.
        // Tests call it again after each reload instead of keeping the node, because the grid is
        // rebuilt from the server's answer.
        PVirtualNode group = w.FindSysEditGroup(secProperties);
        for (PVirtualNode n = group ? w.vstSysEdit->GetFirstChild(group) : nullptr; n; n = w.vstSysEdit->GetNextSibling(n))
            if (const TSysEditRow* row = w.SysEditRow(n); row && row->Property && std::to_string(row->Property->Key.ID) == id)
                return n;
        return nullptr;
    }
    // Takes whichever link heads the group. The posting test relies on that being link 1 from
    // object 20, since it expects OREL_ID 1 in the deleted part.
    PVirtualNode LinkRow(TfrmObjects4& w) {
        PVirtualNode group = w.FindSysEditGroup(secRelations);
        return group ? w.vstSysEdit->GetFirstChild(group) : nullptr;
    }
    // Matches the start of the command only, so whatever follows the name does not matter. The
    // count covers the time since sent was last cleared.
    size_t Posts() const {
        return std::count_if(sent.begin(), sent.end(), [](const std::string& l) { return l.rfind("updateObjects", 0) == 0; });
    }
    test::TempDir dir;
};

TEST_P(SysEditPostServer, EditsArePostedInOneDocumentAndLand) {
    auto window = OpenOnFifth();
    TfrmObjects4& w = *window;
    const std::string note = "první řádek\r\ndruhý řádek";
    w.vstSysEdit->SetText(ValueRow(w, "900"), 1, "nová");
    w.vstSysEdit->SetVisible(ValueRow(w, "901"), false);  // deleted
    w.vstSysEdit->SetText(w.LocateSysEditItem({false, secObject, 3, {}, {}}), 1, note);
    // Pointing the incoming link at object 11 instead of 20 does not update link 1 in place: the
    // document deletes it and inserts a new link from 11 to 5.
    w._SetRelation(w.vstSysEdit, LinkRow(w), *w.NodeData(w.FindNode({1, 11})));
    ASSERT_TRUE(w.acPost->isEnabled());
    sent.clear();
    streams.clear();
    w.acPost->trigger();
    // The flag rises and the action goes off within the trigger call itself, so a second post
    // cannot be started from the action while the first awaits its answer.
    EXPECT_TRUE(w.SysEditPosting);
    EXPECT_FALSE(w.acPost->isEnabled());
    ASSERT_EQ(Posts(), 1u);
    const auto file = dir / "posted.xml";
    test::WriteFile(file, streams.back());
    // The order is checked along with the content: the changed column, the two key columns, then
    // the parts. Values are updated before others are deleted, and the old link is deleted before
    // its replacement is inserted.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"name(/DATASET/R/*[1])", "NOTE"},
        {"string(/DATASET/R/SOL_ID)", "1"},
        {"string(/DATASET/R/OBJECT_ID)", "5"},
        {"name(/DATASET/R/*[4])", "PROPS_UPDATED"},
        {"name(/DATASET/R/*[5])", "PROPS_DELETED"},
        {"name(/DATASET/R/*[6])", "RELS_DELETED"},
        {"name(/DATASET/R/*[7])", "RELS_INSERTED"},
        {"string(/DATASET/R/PROPS_UPDATED/R/OPROP_ID)", "900"},
        {"string(/DATASET/R/PROPS_DELETED/R/OPROP_ID)", "901"},
        {"string(/DATASET/R/RELS_DELETED/R/OREL_ID)", "1"},
        {"string(/DATASET/R/RELS_INSERTED/R/OBJECT_ID_FROM)", "11"},
        {"string(/DATASET/R/RELS_INSERTED/R/OBJECT_ID_TO)", "5"},
    };
    for (const auto& [xpath, value] : expected) EXPECT_EQ(test::XmllintXPath(file, xpath), value) << xpath;
    const std::string encoded = test::XmllintXPath(file, "string(/DATASET/R/NOTE)");
    // The note's windows-1250 bytes, as the document's code page has them.
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(encoded)).toStdString(),
              "prvn\xED \xF8\xE1" "dek\r\ndruh\xFD \xF8\xE1" "dek");
    // The answer: the values in the database, the grid rebuilt from them.
    ASSERT_TRUE(WaitUntil([&] { return !w.SysEditPosting; }));
    ASSERT_TRUE(Settled(w));
    // The rows read below come from the reloaded grid, so both must be back before they are looked
    // up.
    ASSERT_TRUE(WaitUntil([&] { return w.SysEditLoaded && ValueRow(w, "900") && LinkRow(w); }));
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(IsqlValue("select data from object_props where oprop_id=900"), "nová");
    // A deleted value or link stays in its table with STATE_FLAG 1, which is why the count of new
    // links below asks for STATE_FLAG 0.
    EXPECT_EQ(IsqlValue("select state_flag from object_props where oprop_id=901"), "1");
    EXPECT_EQ(IsqlValue("select state_flag from object_rels where orel_id=1"), "1");
    EXPECT_EQ(IsqlValue("select count(*) from object_rels where object_id_from=11 and object_id_to=5 and state_flag=0"),
              "1");
    EXPECT_EQ(w.vstSysEdit->Text(ValueRow(w, "900"), 1), "nová");
    // The query turns the CR LF pair into "|", so the two-line note comes back as one line that
    // can be compared.
    EXPECT_EQ(IsqlValue("select replace(cast(note as varchar(100)), ascii_char(13) || ascii_char(10), '|') "
                        "from objects where object_id=5"),
              "první řádek|druhý řádek");
    EXPECT_EQ(w.SysEditRow(w.LocateSysEditItem({false, secObject, 3, {}, {}}))->Object->Note, note);
    EXPECT_EQ(ValueRow(w, "901"), nullptr);
    EXPECT_EQ(w.SysEditRow(ValueRow(w, "900"))->State, rsUnchanged);
    EXPECT_FALSE(w.acPost->isEnabled());
}

TEST_P(SysEditPostServer, FailedChecksStopPostingAndARefusedPostKeepsTheChanges) {
    // The class's own rules: the expression and the required flag of its property links.
    Isql({"INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, EXPR_DATA, MSG_DATA) "
          "VALUES (1, 2, -3, '^[0-9]+$', 'Kód má jen číslice.')",
          "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, FLAG_EMPTY) VALUES (1, 2, -4, 1)",
          "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 2, -5)",
          "INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) VALUES (902, 5, -3, 'abc')",
          "INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) VALUES (903, 5, -4, 'x')",
          "INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA, DATA_TO) VALUES (904, 5, -5, '9', '3')"});
    // The rules and values above have to be stored before the window opens, because the checks
    // below run on what it loads here.
    auto window = OpenOnFifth();
    TfrmObjects4& w = *window;
    ASSERT_TRUE(WaitUntil([&] { return ValueRow(w, "904") != nullptr; }));
    const TObjPropData& required = *w.SysEditRow(ValueRow(w, "903"))->Property;
    ASSERT_TRUE(required.FlagEmpty);
    w.vstSysEdit->SetText(ValueRow(w, "903"), 1, "");
    boxes.clear();
    sent.clear();
    w.acPost->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string& box = boxes[0];
    // One box carries everything: a heading, then a line for 902 ("abc" is not all digits), one
    // for 903 (required, just emptied) and one for 904 (9 to 3 runs backwards).
    EXPECT_EQ(box.substr(0, box.find('\n')), "Některé údaje jsou chybně zadány.");
    EXPECT_NE(box.find("Kód má jen číslice."), std::string::npos) << box;
    EXPECT_NE(box.find("Povinná"), std::string::npos) << box;
    EXPECT_NE(box.find("Období"), std::string::npos) << box;
    EXPECT_EQ(std::count(box.begin(), box.end(), '\n'), 3 + 1) << box;  // the text, then three lines
    EXPECT_EQ(Posts(), 0u);
    // The checks stop the post before anything is sent, so the edits stay pending and the action
    // stays on for another try.
    EXPECT_TRUE(w.acPost->isEnabled());

    // Mended, they go through.
    w.vstSysEdit->SetText(ValueRow(w, "902"), 1, "42");
    w.vstSysEdit->SetText(ValueRow(w, "903"), 1, "vyplněná");
    // Column 1 edits the from value only. Changing 9 to 1 is enough to put the interval in order
    // against the stored 3, and DATA_TO is still 3 after the post.
    w.vstSysEdit->SetText(ValueRow(w, "904"), 1, "1");
    boxes.clear();
    w.acPost->trigger();
    ASSERT_EQ(Posts(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return !w.SysEditPosting; }));
    ASSERT_TRUE(Settled(w));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(IsqlValue("select data from object_props where oprop_id=902"), "42");
    EXPECT_EQ(IsqlValue("select data_to from object_props where oprop_id=904"), "3");
}

// A letter windows-1250 lacks cannot be stored in the note column: the
// post is refused with a line naming it, nothing is sent, the note stays.
TEST_P(SysEditPostServer, ANoteTheDatabaseCannotStoreIsRefusedAndKept) {
    auto window = OpenOnFifth();
    TfrmObjects4& w = *window;
    const std::string note = "Sklad 中央";
    PVirtualNode noteRow = w.LocateSysEditItem({false, secObject, 3, {}, {}});
    w.vstSysEdit->SetText(noteRow, 1, note);
    boxes.clear();
    sent.clear();
    w.acPost->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Poznámka obsahuje znak „中“, který databáze neuloží.");
    EXPECT_EQ(Posts(), 0u);
    EXPECT_FALSE(w.SysEditPosting);
    EXPECT_TRUE(w.acPost->isEnabled());
    EXPECT_EQ(w.vstSysEdit->Text(noteRow, 1), note);
    // COALESCE shows a null note as "-", so the result tells a column that was never written from
    // one that received an empty text.
    EXPECT_EQ(IsqlValue("select coalesce(cast(note as varchar(100)), '-') from objects where object_id=5"), "-");
}

TEST_P(SysEditPostServer, ARefusedPostKeepsTheChanges) {
    auto window = OpenOnFifth();
    TfrmObjects4& w = *window;
    // The database refuses the value: the server answers with a failure.
    Isql({"CREATE EXCEPTION E_REFUSED 'Hodnota odmítnuta'", "SET TERM ^ ",
          "CREATE TRIGGER T_REFUSE FOR OBJECT_PROPS BEFORE UPDATE AS BEGIN IF (NEW.DATA = 'odmítnutá') THEN "
          "EXCEPTION E_REFUSED; END^\nSET TERM ; ^"});
    // The trigger raises its exception for exactly this text, so the later "přijatá" passes
    // through the same trigger and is stored.
    w.vstSysEdit->SetText(ValueRow(w, "900"), 1, "odmítnutá");
    sent.clear();
    w.acPost->trigger();
    // Unlike a failed check, this edit does leave the client. The refusal comes back with the
    // answer, so the box is counted only after the posting flag has fallen.
    ASSERT_EQ(Posts(), 1u);
    EXPECT_FALSE(w.SysEditCellEditable(ValueRow(w, "900"), 1));  // nothing edits while the answer is awaited
    ASSERT_TRUE(WaitUntil([&] { return !w.SysEditPosting; }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(w.acPost->isEnabled());
    EXPECT_TRUE(w.acCancel->isEnabled());
    // A refused post does not reload the grid: the row keeps its modified state and the typed text
    // while the database still holds "jedna". That lets the user correct the value and post again.
    EXPECT_EQ(w.SysEditRow(ValueRow(w, "900"))->State, rsModified);
    EXPECT_EQ(w.SysEditRow(ValueRow(w, "900"))->Property->Data, "odmítnutá");
    EXPECT_TRUE(w.SysEditCellEditable(ValueRow(w, "900"), 1));
    EXPECT_EQ(IsqlValue("select data from object_props where oprop_id=900"), "jedna");
    // Mended, it goes through.
    w.vstSysEdit->SetText(ValueRow(w, "900"), 1, "přijatá");
    w.acPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !w.SysEditPosting; }));
    ASSERT_TRUE(Settled(w));
    EXPECT_EQ(IsqlValue("select data from object_props where oprop_id=900"), "přijatá");
    EXPECT_FALSE(w.acPost->isEnabled());
}

TEST_P(SysEditPostServer, AClassChangeOverEditsPostsThemFirst) {
    auto window = OpenOnFifth();
    TfrmObjects4& w = *window;
    // Two questions are expected and both get Yes. A third would be answered with IDCANCEL and
    // would show up in the count of boxes.
    std::vector<int> answers = {IDYES, IDYES};
    w.MessageBox = [&](uint8_t, const std::string& text, const std::string& detail) {
        boxes.push_back(text + detail);
        if (answers.empty()) return IDCANCEL;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    w.vstSysEdit->SetText(w.LocateSysEditItem({false, secObject, 2, {}, {}}), 1, "Přejmenovaný");
    sent.clear();
    // The target class is handed over in NewClassKey, so it has to be set before AskChangeClass
    // runs.
    w.NewClassKey = {1, 1};
    w.AskChangeClass();
    EXPECT_EQ(boxes.size(), 2u);
    ASSERT_TRUE(WaitUntil([&] { return std::count(sent.begin(), sent.end(), "changeObjectClass \"key=1,5\",\"classesKey=1,1\",SOL_ID=1") == 1; }));
    ASSERT_EQ(Posts(), 1u);
    // Compares the positions of the two commands in the log: the rename has to go out before the
    // class change.
    EXPECT_LT(std::find(sent.begin(), sent.end(), "updateObjects ") - sent.begin(),
              std::find(sent.begin(), sent.end(), "changeObjectClass \"key=1,5\",\"classesKey=1,1\",SOL_ID=1") - sent.begin());
    ASSERT_TRUE(Settled(w));
    ASSERT_TRUE(WaitUntil([&] { return w.SysEditLoaded; }));
    EXPECT_EQ(IsqlValue("select name from objects where object_id=5"), "Přejmenovaný");
    EXPECT_EQ(IsqlValue("select class_id from objects where object_id=5"), "1");
    EXPECT_EQ(boxes.size(), 2u) << boxes.back();
}

TEST_P(SysEditPostServer, FormWasPostedAsksForTheObjectAgain) {
    auto window = OpenOnFifth();
    TfrmObjects4& w = *window;
    // The name is changed behind the window's back, so the tree can show it only if FormWasPosted
    // really fetched the object again.
    Isql({"UPDATE OBJECTS SET NAME='Jinde uložený' WHERE OBJECT_ID=5"});
    sent.clear();
    w.FormWasPosted({1, 5}, false);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "getObject \"key=1,5\",SOL_ID=1"), 1);
    ASSERT_TRUE(Settled(w));
    EXPECT_EQ(w.NodeData(w.FindNode({1, 5}))->OName, "Jinde uložený");
    // An unknown key without a selected row does nothing.
    w.vstTree->clearSelection();
    sent.clear();
    w.FormWasPosted({1, 999}, true);
    EXPECT_TRUE(sent.empty()) << sent.front();
}

TEST_P(SysEditPostServer, LeavingTheObjectAsksAboutUnpostedChanges) {
    auto window = OpenOnFifth();
    TfrmObjects4& w = *window;
    // The handler below captures this by reference, so assigning it between the steps changes what
    // the next question returns.
    int answer = IDCANCEL;
    w.MessageBox = [&](uint8_t, const std::string& text, const std::string&) {
        boxes.push_back(text);
        return answer;
    };
    PVirtualNode fifth = w.FindNode({1, 5}), other = w.FindNode({1, 11});
    w.vstSysEdit->SetText(ValueRow(w, "900"), 1, "ponechaná");
    // Cancel: the focus stays, so does the change.
    w.vstTree->SetFocusedNode(other);
    EXPECT_EQ(w.vstTree->FocusedNode(), fifth);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(w.acPost->isEnabled());
    EXPECT_EQ(w.SysEditRow(ValueRow(w, "900"))->Property->Data, "ponechaná");
    // Yes: posted, and the focus stays for the answer.
    answer = IDYES;
    sent.clear();
    w.vstTree->SetFocusedNode(other);
    // Yes sends the post but does not finish the move. Object 5 stays focused, and the test has to
    // set the focus again later to leave it.
    EXPECT_EQ(w.vstTree->FocusedNode(), fifth);
    EXPECT_EQ(Posts(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return !w.SysEditPosting; }));
    ASSERT_TRUE(Settled(w));
    EXPECT_EQ(IsqlValue("select data from object_props where oprop_id=900"), "ponechaná");
    // No: the change goes and the focus moves.
    ASSERT_TRUE(WaitUntil([&] { return ValueRow(w, "900") != nullptr; }));
    w.vstSysEdit->SetText(ValueRow(w, "900"), 1, "zahozená");
    answer = IDNO;
    sent.clear();
    w.vstTree->SetFocusedNode(other);
    EXPECT_EQ(w.vstTree->FocusedNode(), other);
    EXPECT_EQ(Posts(), 0u);
    // The details have moved on to object 11, while the database still holds the text posted a
    // step earlier: the dropped edit never left the window.
    ASSERT_TRUE(WaitUntil([&] { return w.DetailKey == TRPL_KEY{1, 11}; }));
    ASSERT_TRUE(Settled(w));
    EXPECT_EQ(IsqlValue("select data from object_props where oprop_id=900"), "ponechaná");
    // One question for each of the three attempts to leave: cancelled, posted and dropped.
    EXPECT_EQ(boxes.size(), 3u);
}

TEST_P(SysEditPostServer, AClickEditsTheValueAndTheKeysPostOrDropWhatWasTyped) {
    auto window = OpenOnFifth();
    TfrmObjects4& w = *window;
    w.resize(900, 600);
    w.show();
    w.activateWindow();
    // The helper below finds the cell's editor through the application's focus widget, so the
    // window must really be active before any click or key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const auto typeInto = [&](const std::string& row, const QString& text) {
        PVirtualNode node = ValueRow(w, row);
        const QRect cell = w.vstSysEdit->CellRect(node, 1);
        QTest::mouseClick(w.vstSysEdit->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_TRUE(WaitUntil([&] { return w.vstSysEdit->IsEditing(); })) << "a click opens the value's editor";
        EXPECT_EQ(w.vstSysEdit->EditedNode(), node);
        QWidget* editor = QApplication::focusWidget();
        EXPECT_NE(editor, nullptr);
        if (!editor) return editor;
        // Ctrl+A selects the old text, so the typing replaces it instead of adding to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        return editor;
    };
    // Ctrl+S straight from the editor posts what was typed.
    QWidget* editor = typeInto("900", "tri");
    ASSERT_NE(editor, nullptr);
    sent.clear();
    // The key goes to the editor while the cell is still open. The post must therefore take over
    // text that was not yet committed to the grid, which the stored "tri" confirms.
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Posts(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return !w.SysEditPosting; }));
    ASSERT_TRUE(Settled(w));
    EXPECT_EQ(IsqlValue("select data from object_props where oprop_id=900"), "tri");
    // Ctrl+U drops it: nothing is posted, the grid shows the stored value again.
    ASSERT_TRUE(WaitUntil([&] { return w.SysEditLoaded && ValueRow(w, "900") != nullptr; }));
    ASSERT_TRUE(Settled(w));
    editor = typeInto("900", "zahozena");
    ASSERT_NE(editor, nullptr);
    // Return commits the text to the grid, which turns acCancel on. The Ctrl+U that follows is
    // sent to the grid, not to the editor.
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(w.acCancel->isEnabled());
    sent.clear();
    QTest::keyClick(w.vstSysEdit, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(Posts(), 0u);
    EXPECT_FALSE(w.acCancel->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return w.SysEditLoaded && ValueRow(w, "900") != nullptr; }));
    // "tri" is what the first half of the test posted, so the grid has gone back to the stored
    // value and not to the seeded "jedna".
    EXPECT_EQ(w.vstSysEdit->Text(ValueRow(w, "900"), 1), "tri");
    EXPECT_EQ(IsqlValue("select data from object_props where oprop_id=900"), "tri");
    // A person lets Ctrl go; a chord of the test alone leaves it held for
    // the application, and the next test's trees would select by Ctrl+click.
    QTest::keyRelease(w.vstSysEdit, Qt::Key_Control);
    EXPECT_EQ(QApplication::keyboardModifiers(), Qt::NoModifier);
}

// Each TEST_P above runs once for every generation listed here; GenerationName supplies the ending
// of the test's name.
INSTANTIATE_TEST_SUITE_P(Generations, SysEditPostServer, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
