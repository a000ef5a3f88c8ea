// The object list's actions against the real KxSrv4 on a 4.x database of
// solution 1: duplicating one and several objects (the copies made on the
// server), paste and add-copy sources ending in duplicates, bookmarks into
// the session's bookmark file with their refresh events, printing through a
// report template, the export writers, the report, the rights requests and
// the undo list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <memory>

#include "client/core/caches/bookmark_list.h"
#include "client/core/caches/user_record_lists.h"
#include "client/core/exports/dbf_table.h"
#include "client/core/net/oms_request.h"
#include "client/core/options/internal_clipboard.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/outlook/outlook_setting.h"
#include "client/core/records/client_records.h"
#include "client/core/session/refresh_event.h"
#include "client/ui/import/outlook_sync.h"
#include "client/ui/objects/objects_server.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/text/str_utils.h"
#include "client/core/records/record_keys.h"
#include "support/xmllint_xpath.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// The window as the main window sees it: the requests it hands over.
class TRecordingObjects : public TfrmObjects4 {
public:
    // Takes ownership out of the caller's pointer, which is left null, and answers 0 without
    // running anything. The tests then read name and parameters from requests, in the order the
    // window handed them over.
    int ExecuteRequest(std::unique_ptr<TOMS_Request>& request) override {
        requests.push_back(std::move(request));
        return 0;
    }
    std::vector<std::unique_ptr<TOMS_Request>> requests;
};

// Alfa (10) holds four children with level indexes 0 to 3: Sedmý (7),
// Dvacet (20), Pátý (5) and Jedenadvacet (21).
class ObjectListServer : public test::ObjectsServer {
protected:
    // Extends the base fixture's rows, so the base statements come first. Sedmý takes level index
    // 0 under Alfa, and the counts in the tests below start from the four children this makes.
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = ObjectsServer::SeedStatements();
        s.push_back(
            "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME, STATE_FLAG) VALUES (7, 1, 2, 'Sedmý', 0)");
        s.push_back("INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) VALUES (1, 7, 10, 0)");
        // New objects take ids past the seeded ones.
        s.push_back("ALTER SEQUENCE RPL_OBJECTS_ID RESTART WITH 1000");
        return s;
    }
    void SetUp() override {
        ObjectsServer::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so it has to be
        // checked here before a window is built on a fixture that did not come up.
        if (HasFatalFailure()) return;
        window = std::make_unique<TRecordingObjects>();
        // Installed before the connection is set, so a box raised while the list loads is recorded
        // instead of waiting for a user. Text and detail are joined with a line break, and a test
        // that expects no trouble checks that boxes is empty.
        window->MessageBox = [this](uint8_t, const std::string& text, const std::string& detail) {
            boxes.push_back(detail.empty() ? text : text + "\n" + detail);
            return 1;
        };
        window->resize(900, 600);
        window->show();
        window->SetConnection(&rec);
        ASSERT_TRUE(Settled(*window));
        ASSERT_NE(window->FindNode({1, 5}), nullptr);
    }
    // The window goes first, because it was given the address of rec and must not outlive the base
    // fixture's state. The wizard hook, the internal clipboard and the add-copy sources live
    // outside the window, so they are emptied here or the next test would start with them.
    void TearDown() override {
        window.reset();
        OutlookSyncWizard() = nullptr;
        InternalClipboard().Clear();
        UserObjectTemplates().clear();
        ObjectsServer::TearDown();
    }
    // Focuses the first and selects them all.
    void Select(std::initializer_list<int> ids) {
        // The list needs at least one id, since the first is dereferenced, and the nodes must
        // already be loaded. The order matters to callers: {5, 21} and {21, 5} select the same
        // objects with a different first one.
        window->vstTree->SetFocusedNode(window->FindNode({1, *ids.begin()}));
        window->vstTree->clearSelection();
        for (int id : ids) window->vstTree->SetSelected(window->FindNode({1, id}), true);
    }
    // Matches by prefix, so "duplicateObject" finds both the single form and "duplicateObjects". A
    // size check on the result therefore counts the copy requests of either form.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : sent)
            if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
        return out;
    }
    void GiveListFocus() {
        window->activateWindow();
        window->vstTree->setFocus();
        // Focus arrives through the event loop, so it is waited for. The ASSERT ends this helper
        // only; the calling test still runs on after a failure.
        ASSERT_TRUE(WaitUntil([&] { return window->vstTree->hasFocus(); }));
    }
    std::string NameOf(int id) { return window->NodeData(window->FindNode({1, id}))->Name; }
    // Asks the database and not the window, so it proves what the server stored. The value comes
    // back as text, hence comparisons such as "4".
    std::string ChildCount(int parent) {
        return IsqlValue("select count(*) from object_tree where parent_id=" + std::to_string(parent));
    }

    std::unique_ptr<TRecordingObjects> window;
};

// Both suites add nothing to the shared fixture. They exist because a parameterised suite is named
// after its class and has to be instantiated for each class, which is done at the end.
class ObjectClipboardServer : public ObjectListServer {};
class ObjectListActionsServer : public ObjectListServer {};

TEST_P(ObjectClipboardServer, SeveralObjectsGoAsOneDocumentOneObjectWithItsSolution) {
    ASSERT_EQ(ChildCount(10), "4");
    Select({5, 20, 21});
    sent.clear();
    window->acDuplicate->trigger();
    // Three selected objects must give one request and not three. The keys are absent from the
    // command line; they travel in the stream checked next.
    ASSERT_EQ(Lines("duplicateObject").size(), 1u);
    // The parent and the level after the first selected one (Pátý, 2).
    EXPECT_EQ(sent.back(), "duplicateObjects \"parentKey=1,10\",levelIndex=3,properties=1,relations=0,relprops=0,"
                           "children=0,copies=1");
    // The key document is the first stream of the test, as loading the list produced none. It is
    // written to a file because the XPath helper reads from a path.
    ASSERT_EQ(streams.size(), 1u);
    const std::filesystem::path doc = std::filesystem::path(ClientFolders().ReportsFolder) / "dup.xml";
    std::filesystem::create_directories(doc.parent_path());
    std::ofstream(doc, std::ios::binary) << streams.back();
    EXPECT_EQ(test::XmllintXPath(doc, "count(/DATASET/R)"), "3");
    EXPECT_EQ(test::XmllintXPath(doc, "count(/DATASET/R/RPL_GUID_DB[@type='integer'])"), "3");
    EXPECT_EQ(test::XmllintXPath(doc, "count(/DATASET/R/RPL_GUID_ID[@type='integer'])"), "3");
    // Pátý comes first although Dvacet stands above it in the list (level 2 against 1), so the
    // records do not follow the tree order.
    EXPECT_EQ(test::XmllintXPath(doc, "string(/DATASET/R[1]/RPL_GUID_ID)"), "5");
    EXPECT_EQ(test::XmllintXPath(doc, "count(//SOL_ID)"), "0");
    ASSERT_TRUE(Settled(*window));
    // The four seeded children plus three copies make 7. The query after it finds Pátý twice, the
    // original and its copy under the same name.
    EXPECT_EQ(ChildCount(10), "7");
    EXPECT_EQ(IsqlValue("select count(*) from objects o join object_tree t on t.object_id=o.object_id "
                        "where t.parent_id=10 and o.name='Pátý'"),
              "2");

    Select({7});
    sent.clear();
    window->acDuplicate->trigger();
    // One object uses the singular command, with its key and SOL_ID on the line and no key
    // document. Sedmý stands at level 0, so the copy goes to levelIndex 0 + 1 = 1. Comparing the
    // whole vector also proves that there was a single request.
    EXPECT_EQ(Lines("duplicateObject"),
              std::vector<std::string>{"duplicateObject \"parentKey=1,10\",\"key=1,7\",levelIndex=1,properties=1,"
                                       "relations=0,relprops=0,children=0,copies=1,SOL_ID=1"});
    ASSERT_TRUE(Settled(*window));
    // Seven children after the first part and one more copy now make 8.
    EXPECT_EQ(ChildCount(10), "8");
    EXPECT_EQ(IsqlValue("select count(*) from objects where name='Sedmý'"), "2");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_P(ObjectClipboardServer, TheNumberOfCopiesIsAskedAndANonNumberMakesOne) {
    Select({7});
    std::vector<std::string> asked;
    std::string answer = "3";
    // Records the label with the value offered as default, then replaces the value. answer is
    // captured by reference, so assigning it between the triggers changes the next reply.
    window->AskLine = [&](const std::string&, const std::string& label, std::string& value) {
        asked.push_back(label + "=" + value);
        value = answer;
        return true;
    };
    sent.clear();
    window->acDuplicateN->trigger();
    answer = "abc";
    window->acDuplicateN->trigger();
    window->acDuplicateN->trigger();
    const std::string label = LangConst("STR_HOWMANYCOPIES", "Počet kopií");
    // The default is the number used last: 1 at the start, then 3 after the first answer. "abc"
    // falls back to 1, and the third question offers that 1 and not the text that was typed.
    EXPECT_EQ(asked, (std::vector<std::string>{label + "=1", label + "=3", label + "=1"}));
    const std::vector<std::string> lines = Lines("duplicateObject");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(",copies=3,"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(",copies=1,"), std::string::npos) << lines[1];
    ASSERT_TRUE(Settled(*window));
    // The copies add up to 3 + 1 + 1 = 5, and the original makes 6.
    EXPECT_EQ(IsqlValue("select count(*) from objects where name='Sedmý'"), "6");
}

TEST_P(ObjectClipboardServer, UnpostedChangesAreAskedAboutFirstAndCancelStopsTheCopy) {
    Select({7});
    // One answer is used up for each question, in this order, so the list must hold as many
    // answers as the test provokes questions.
    std::vector<int> answers{IDCANCEL, IDNO};
    int asked = 0;
    window->MessageBox = [&](uint8_t kind, const std::string&, const std::string&) {
        EXPECT_EQ(kind, mtQuestionCancel);
        ++asked;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    // Raises the modified flag without editing a value. That is enough to enable acPost and to
    // make the copy ask first.
    window->SetSysEditModified(true);
    ASSERT_TRUE(window->acPost->isEnabled());
    sent.clear();
    // Cancel returns false before anything is sent and leaves the changes pending, which is why
    // the second call asks again and asked ends at 2.
    EXPECT_FALSE(window->DuplicateObjects({{1, 7}}, {1, 10}, 1, 1));
    EXPECT_TRUE(Lines("duplicateObject").empty());
    // No drops the changes and copies.
    EXPECT_TRUE(window->DuplicateObjects({{1, 7}}, {1, 10}, 0, 1));
    EXPECT_EQ(asked, 2);
    // The No has dropped the changes, so there is nothing left to post. The request that followed
    // carries copies=1 although 0 was passed in.
    EXPECT_FALSE(window->acPost->isEnabled());
    ASSERT_EQ(Lines("duplicateObject").size(), 1u);
    EXPECT_NE(Lines("duplicateObject")[0].find(",copies=1,"), std::string::npos) << "at least one copy";
    ASSERT_TRUE(Settled(*window));
}

TEST_P(ObjectClipboardServer, CopyFillsTheClipboardAndPasteDuplicatesOntoTheFocusedObject) {
    Select({20, 21});
    // Without the list's focus there is nothing to copy.
    window->vstSysEdit->setFocus();
    window->UpdateListActions();
    EXPECT_FALSE(window->acCut->isEnabled());
    GiveListFocus();
    Select({20, 21});
    // The key belongs to the action while the list has the focus; the end of this test checks that
    // it is taken away again.
    EXPECT_EQ(window->acCopy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    window->acCopy->trigger();
    // Held by reference, so the later IsCut check sees the state after the cut and not a snapshot
    // of the copy.
    const TInternalClipboard& clipboard = InternalClipboard();
    ASSERT_EQ(clipboard.GetCount(), 2);
    EXPECT_FALSE(clipboard.IsCut());
    EXPECT_EQ(clipboard.Source(), session);
    EXPECT_EQ(clipboard.Key(0), (TRPL_KEY{1, 20}));
    EXPECT_EQ(clipboard.ParentKey(0), (TRPL_KEY{1, 2}));  // the class key
    EXPECT_EQ(clipboard.Label(1), NameOf(21));
    // The copy fills two clipboards: the internal one with keys and labels, and the system one
    // with the names, one per line.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), NameOf(20) + "\n" + NameOf(21));

    // Pasted onto Beta (11) they become its children.
    // The paste is a drop of the clipboard: it asks as a drop does.
    window->vstTree->SetFocusedNode(window->FindNode({1, 11}));
    sent.clear();
    std::vector<std::string> questions;
    // The recording handler is kept and put back after the paste, so the expected question lands
    // in questions and boxes stays reserved for unexpected messages.
    const auto recordBoxes = window->MessageBox;
    window->MessageBox = [&](uint8_t, const std::string& text, const std::string&) {
        questions.push_back(text);
        return IDYES;
    };
    KartexConf().optBetweenObjectsConfirm = true;
    window->acPaste->trigger();
    window->MessageBox = recordBoxes;
    EXPECT_EQ(questions, std::vector<std::string>{
        LangConst("MT_DUPLICATEOBJECTS", "Opravdu chcete zkopírovat vybrané objekty?")});
    ASSERT_FALSE(sent.empty());
    // A paste onto an object names no place among its children, so levelIndex is -1. The parent is
    // the focused object, not the one the sources came from.
    EXPECT_EQ(sent.back(), "duplicateObjects \"parentKey=1,11\",levelIndex=-1,properties=1,relations=0,relprops=0,"
                           "children=0,copies=1");
    ASSERT_TRUE(Settled(*window));
    EXPECT_EQ(ChildCount(11), "2");

    // A cut asks for a move; with the menu option every paste goes to the menu.
    window->acCut->trigger();
    EXPECT_TRUE(clipboard.IsCut());
    std::vector<std::string> drops;
    // Replaces the drop itself, so nothing is moved on the server. Each call is written as
    // operation, target id, place and an optional menu mark, which lets one comparison cover all
    // the arguments.
    window->PasteDrop = [&](int operation, PVirtualNode target, bool before, bool menu, QPoint) {
        drops.push_back(std::to_string(operation) + "/" + std::to_string(window->NodeData(target)->Key.ID) + "/" +
                        (before ? "before" : "onto") + (menu ? "/menu" : ""));
    };
    window->acPasteBefore->trigger();
    KartexConf().optBetweenObjectsMenu = true;
    window->acPaste->trigger();
    KartexConf().optBetweenObjectsMenu = false;
    // The cut gives operation 2 for the paste before Beta. With the menu option the operation is 0
    // even though the clipboard still holds a cut.
    EXPECT_EQ(drops, (std::vector<std::string>{"2/11/before", "0/11/onto/menu"}));
    // Leaving the list takes the clipboard keys away.
    window->vstSysEdit->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return window->acCopy->shortcut().isEmpty(); }));
}

TEST_P(ObjectClipboardServer, AnAddCopySourceIsDuplicatedUnderTheFocusedObject) {
    Select({21});
    window->acSetAddCopySource->trigger();
    Select({20});
    window->acSetAddCopySource->trigger();
    window->acSetAddCopySource->trigger();  // once per object
    // Another database's source stays out of this window's menu.
    UserObjectTemplates().push_back({"elsewhere_db", {1, 5}, "Cizí"});
    window->FillAddCopyMenu();
    std::vector<std::string> items;
    for (QAction* item : window->miAddCopy->actions()) {
        // The sources stand in front of the fixed item miAddCopyN, so the loop stops there and
        // collects just them.
        if (item == window->miAddCopyN) break;
        items.push_back(item->text().toStdString());
    }
    // Three entries remain: 21, 20 once despite two triggers, and the one of the other database.
    // The menu offers two, the latest source first.
    EXPECT_EQ(UserObjectTemplates().size(), 3u);
    EXPECT_EQ(items, (std::vector<std::string>{NameOf(20), NameOf(21)}));
    std::vector<TRPL_KEY> offered;
    // Receives the source already filled in as the proposed object. Returning true without
    // changing chosen accepts it, so the copy must be made of the key that was offered.
    window->SelectObjectKey = [&](TConnectionRec* connection, QPoint, TObjectData& chosen) {
        EXPECT_EQ(connection, &rec);
        offered.push_back(chosen.Key);
        return true;
    };
    window->vstTree->SetFocusedNode(window->FindNode({1, 11}));
    sent.clear();
    // Index 1 is the second source, Jedenadvacet (21), because 20 was set later and stands at 0.
    window->miAddCopy->actions()[1]->trigger();
    ASSERT_EQ(offered, std::vector<TRPL_KEY>{(TRPL_KEY{1, 21})});
    EXPECT_EQ(Lines("duplicateObject"),
              std::vector<std::string>{"duplicateObject \"parentKey=1,11\",\"key=1,21\",levelIndex=-1,properties=1,"
                                       "relations=0,relprops=0,children=0,copies=1,SOL_ID=1"});
    ASSERT_TRUE(Settled(*window));
    EXPECT_EQ(ChildCount(11), "1");
    Select({21});
    // Removes the source for the selected object. The lookup needs the database name, built as
    // server, underscore and alias, as well as the key; -1 means not found.
    window->acRemAddCopySource->trigger();
    EXPECT_EQ(IndexOfUserObjectTemplate(UserObjectTemplates(), rec.Server.str() + "_" + rec.Alias.str(), {1, 21}), -1);
}

TEST_P(ObjectListActionsServer, BookmarksAreAnnouncedWrittenAndOfferedInTheMenus) {
    std::vector<TRPL_KEY> added;
    auto token = std::make_shared<int>(0);
    // Collects keys from the events that match this connection, so other refresh events passing
    // through the manager do not disturb the count.
    window->RefreshManager->AddListener(token.get(), [&](const TRefreshEvent& e, int, int& status) {
        if (e.Key.Kind == 9 && e.Key.Connection == &rec && e.SenderType == 0)
            for (const TRPL_KEY& key : e.Key.Keys) added.push_back(key);
        status = 1;
    });
    Select({5, 7, 20});
    window->acSetBookmark->trigger();
    // The keys may arrive in one event or in several, so the test waits for the total and then
    // checks the order of the selection.
    ASSERT_TRUE(WaitUntil([&] { return added.size() == 3; }));
    EXPECT_EQ(added, (std::vector<TRPL_KEY>{{1, 5}, {1, 7}, {1, 20}}));
    // Writes the bookmark file now; the checks below read it from disk and not from the session's
    // list.
    session->SaveFileCaches();
    const std::string file = TBookmarkList::GetFileName(rec, 1, session->DesktopFolder());
    EXPECT_EQ(test::XmllintXPath(file, "count(/BOOKMARKS/B)"), "3");
    for (const char* id : {"5", "7", "20"})
        EXPECT_EQ(test::XmllintXPath(file, std::string("count(/BOOKMARKS/B[@rid='") + id + "'])"), "1") << id;

    // The bookmark items are filled in when the menu is about to show, and emitting the signal
    // does this without opening a popup.
    emit window->pumBookmarks->aboutToShow();
    const QList<QAction*> items = window->pumBookmarks->actions();
    const auto sep = std::find(items.begin(), items.end(), window->pumBookmarksSep);
    // Counts the items behind the separator. A missing separator would make std::find return end
    // and give -1, so the check fails in that case too.
    EXPECT_EQ(items.end() - sep - 1, 3);
    EXPECT_EQ(window->miGoToBookmark->actions().size(), 3);

    // Removing is offered when the first selected object is bookmarked.
    Select({21, 5});
    // 5 is bookmarked and 21 is not. The same two objects in both orders show that the first one
    // decides, not whether some selected object has a bookmark.
    window->UpdateListActions();
    EXPECT_FALSE(window->acRemoveBookmark->isEnabled());
    Select({5, 21});
    window->UpdateListActions();
    ASSERT_TRUE(window->acRemoveBookmark->isEnabled());
    window->acRemoveBookmark->trigger();
    EXPECT_EQ(session->Bookmarks.IndexOf({1, 5}), -1);
    // Three bookmarks less the removed 5 leave 7 and 20.
    EXPECT_EQ(session->Bookmarks.Bookmarks().size(), 2u);
}

TEST_P(ObjectListActionsServer, PrintHandsTheSelectedKeysAndTheChosenTemplate) {
    Select({5, 7});
    std::vector<QRect> rects;
    window->SelectTemplate = [&](TConnectionRec* connection, const QRect& rect, TTemplateStorage& storage,
                                 TTemplateHeader&) {
        EXPECT_EQ(connection, &rec);
        rects.push_back(rect);
        // Sets the location and nothing else, which is why tmplUserName is expected to be empty in
        // the request.
        storage.Location = "Reports/Seznam.rpt";
        return true;
    };
    // Opening the print menu marks its button as the place for the template picker, so the signal
    // must come before the action is triggered. The rectangle is then expected at the button's
    // lower left corner.
    emit window->pumPrint->aboutToShow();
    window->acPrint->trigger();
    ASSERT_EQ(window->requests.size(), 1u);
    const TOMS_Request& request = *window->requests[0];
    EXPECT_EQ(request.GetName(), "system.showReport");
    // Each key is put in quotes of its own and the keys are joined by commas, so the comma inside
    // a key cannot be taken for a separator.
    EXPECT_EQ(request.GetParam("enum_obj"), "\"1,5\",\"1,7\"");
    EXPECT_EQ(request.GetParam("tmplLocation"), "Reports/Seznam.rpt");
    EXPECT_EQ(request.GetParam("tmplUserName"), "");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].topLeft(), window->tbPrint->mapToGlobal(QPoint(0, window->tbPrint->height())));
    EXPECT_EQ(rects[0].size(), QSize(250, 300));
}

TEST_P(ObjectListActionsServer, TheExportWriterFollowsTheExtension) {
    const std::filesystem::path folder = std::filesystem::path(ClientFolders().ReportsFolder) / "export";
    std::filesystem::create_directories(folder);
    // Focuses without selecting several objects, and the export then takes the whole level of the
    // focused one. The .dbf case below selects two and gets just those.
    window->vstTree->SetFocusedNode(window->FindNode({1, 5}));
    for (const char* name : {"list.xml", "list.txt"}) {
        window->ExportToFile(folder / name);
        EXPECT_EQ(test::XmllintXPath(folder / name, "name(/*)"), "DATASET") << name;
        // Every sibling of the focused object.
        EXPECT_EQ(test::XmllintXPath(folder / name, "count(/DATASET/R)"), "4") << name;
        EXPECT_EQ(test::XmllintXPath(folder / name, "count(/DATASET/R[contains(NAME,'Sedmý')])"), "1") << name;
    }
    std::ifstream xml(folder / "list.xml");
    const std::string text((std::istreambuf_iterator<char>(xml)), {});
    EXPECT_NE(text.find("\n  <R"), std::string::npos) << "indented";

    window->ExportToFile(folder / "list.csv");
    // Opened as binary so that the line ends stay as written; the checks below count on "\r\n".
    std::ifstream csv(folder / "list.csv", std::ios::binary);
    const std::string lines((std::istreambuf_iterator<char>(csv)), {});
    // "DATASET" has 7 characters and the line end 2, so the column header starts at position 9.
    // The 16 characters compared there are "CLASS_NAME;" (11) and "NAME;" (5).
    EXPECT_EQ(lines.substr(0, 9), "DATASET\r\n");
    // The header of the columns and one line per sibling, ";" between the values.
    EXPECT_EQ(lines.substr(9, 16), "CLASS_NAME;NAME;") << lines;
    size_t rows = 0;
    for (size_t at = 0; (at = lines.find("\r\n", at)) != std::string::npos; at += 2) ++rows;
    // One title line, one header line and four siblings make 6. Each row has to end in "\r\n", the
    // last one included, or the count would be 5.
    EXPECT_EQ(rows, 6u) << lines;

    // Two selected: only those.
    Select({20, 21});
    window->ExportToFile(folder / "two.dbf");
    const TDbfTable table = ReadDbfFile(folder / "two.dbf", {});
    ASSERT_EQ(table.records.size(), 2u);
    // Starts at the number of fields, which means not found. The ASSERT_LT below stops the test
    // before that value could be used as an index.
    size_t nameField = table.fields.size();
    for (size_t i = 0; i < table.fields.size(); ++i)
        if (table.fields[i].name == "NAME") nameField = i;
    ASSERT_LT(nameField, table.fields.size());
    std::vector<std::string> names;
    for (const TDbfRecord& record : table.records)
        names.push_back(record[nameField] ? TrimWhiteSpace(*record[nameField]) : "");
    // Both lists are sorted, so the check is about which objects were written and not about their
    // order in the file.
    std::sort(names.begin(), names.end());
    std::vector<std::string> wanted{NameOf(20), NameOf(21)};
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(names, wanted);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // A file that cannot be written (below a file) is reported, and the window goes on.
    window->ExportToFile(folder / "list.xml" / "inner.xml");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, LangConst("MT_COMMONERROR", "Chyba").size()), LangConst("MT_COMMONERROR", "Chyba"));
    window->ExportToFile(folder / "again.xml");
    EXPECT_TRUE(std::filesystem::exists(folder / "again.xml"));
}

TEST_P(ObjectListActionsServer, TheReportIsHandedOnOnlyWhenWritten) {
    std::vector<std::string> shown;
    window->OnShowReport = [&](const std::string& file) { shown.push_back(file); };
    // Every call writes to the same path, which is why the later checks can go on reading file
    // after calling DataToReport again.
    const std::string file = window->DataToReport();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(shown, std::vector<std::string>{file});
    EXPECT_EQ(test::XmllintXPath(file, "name(/*)"), "TREE_GRID");
    EXPECT_NE(test::XmllintXPath(file, "count(//*[contains(text(),'Sedmý')])"), "0");
    // Pátý's children, loaded and collapsed again, stay out; expanded they are in.
    PVirtualNode fifth = window->FindNode({1, 5});
    // Expanding loads the children from the server, so the test waits for them. Without this the
    // collapsed case would pass merely because Třicet (30) was never there.
    window->vstTree->SetExpanded(fifth, true);
    ASSERT_TRUE(Settled(*window));
    ASSERT_NE(window->FindNode({1, 30}), nullptr);
    window->vstTree->SetExpanded(fifth, false);
    window->DataToReport();
    EXPECT_EQ(test::XmllintXPath(file, "count(//*[contains(text(),'Třicet')])"), "0");
    window->vstTree->SetExpanded(fifth, true);
    window->DataToReport();
    EXPECT_EQ(test::XmllintXPath(file, "count(//*[contains(text(),'Třicet')])"), "1");
    shown.clear();
    // A reports folder that cannot be made: an error box, nothing handed on.
    const std::filesystem::path reports = std::filesystem::path(ClientFolders().ReportsFolder).parent_path();
    // Puts a regular file where the parent of the reports folder belongs, so the folder cannot be
    // created. The file is removed at the end so that the path is free again.
    std::filesystem::remove_all(reports);
    std::ofstream(reports) << "a file in its place";
    shown.clear();
    EXPECT_EQ(window->DataToReport(), "");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(boxes.size(), 1u);
    std::filesystem::remove(reports);
}

TEST_P(ObjectListActionsServer, RightsRemindersUndoAndOutlookGoToTheirServices) {
    Select({5});
    window->acSecurity->trigger();
    ASSERT_EQ(window->requests.size(), 1u);
    EXPECT_EQ(window->requests[0]->GetName(), "system.securityObject");
    EXPECT_EQ(window->requests[0]->GetParam("key"), "1,5");
    EXPECT_EQ(window->requests[0]->GetParam("title"), NameOf(5));

    // Copying rights: the chosen object is no target of its own.
    Select({5, 7, 20});
    // Picks 7 as the object to copy the rights from while 7 is itself selected. Of the three
    // selected objects two remain as targets, 5 and 20.
    window->SelectObjectKey = [](TConnectionRec*, QPoint, TObjectData& chosen) {
        chosen.Key = {1, 7};
        return true;
    };
    sent.clear();
    window->acCopySecurity->trigger();
    ASSERT_EQ(Lines("copySecurityRights"), std::vector<std::string>{"copySecurityRights objects"});
    const std::filesystem::path copy = std::filesystem::path(ClientFolders().ReportsFolder) / "copy.xml";
    std::filesystem::create_directories(copy.parent_path());
    std::ofstream(copy, std::ios::binary) << streams.back();
    // The second child element of a record holds the object id, so *[2] compares ids in the source
    // and in the targets.
    EXPECT_EQ(test::XmllintXPath(copy, "string(//COPY_FROM/R/*[2])"), "7");
    EXPECT_EQ(test::XmllintXPath(copy, "count(//COPY_TO/R)"), "2");
    EXPECT_EQ(test::XmllintXPath(copy, "count(//COPY_TO/R[*[2]='7'])"), "0");

    std::vector<std::string> reminders;
    window->OnReminder = [&](TConnectionRec* connection, const TObjectData& data, QDate date, const std::string& text) {
        EXPECT_EQ(connection, &rec);
        EXPECT_EQ(date, QDate::currentDate());
        reminders.push_back(std::to_string(data.Key.ID) + " " + text);
    };
    Select({20});
    window->acReminder->trigger();
    EXPECT_EQ(reminders, std::vector<std::string>{"20 " + NameOf(20)});

    std::vector<TRPL_KEY> undone;
    // Returning false stands for a list closed without a choice. The test needs just the key that
    // was asked for, the one of the focused object.
    window->SelectUndo = [&](TConnectionRec*, QPoint, const TRPL_KEY& key) {
        undone.push_back(key);
        return false;
    };
    window->acUndo->trigger();
    EXPECT_EQ(undone, std::vector<TRPL_KEY>{(TRPL_KEY{1, 20})});

    std::vector<size_t> synced;
    // The classes run parallel to the keys, one for each object. A null rectangle is expected
    // here, unlike the print picker, which gets a place.
    OutlookSyncWizard() = [&](TConnectionRec*, const std::vector<TRPL_KEY>& keys, const std::vector<TRPL_KEY>& classes,
                              const QRect& rect) {
        EXPECT_TRUE(rect.isNull());
        EXPECT_EQ(classes.size(), keys.size());
        synced.push_back(keys.size());
        return false;
    };
    // The list's menu offers the wizard for objects of a synchronised class
    // (Employee, 1,2), and only when Outlook is on the computer.
    if (!session->OutlookSetting) session->OutlookSetting = std::make_unique<TOutlSyncSetting>();
    // The setting keeps the new entry and hands back a pointer, so changing ClassID to 99 later
    // alters the live setting and the objects no longer match.
    TClassContactDB* contacts = session->OutlookSetting->AddContactClass();
    contacts->SolID = 1;
    contacts->ClassID = 2;
    Select({20, 21});
    emit window->pumList->aboutToShow();
    EXPECT_FALSE(window->acOutlookSync->isVisible());
    OutlookAvailable = true;
    // Visibility is worked out when the menu is about to show, so the signal has to be repeated
    // after each change of OutlookAvailable or of the class.
    emit window->pumList->aboutToShow();
    EXPECT_TRUE(window->acOutlookSync->isVisible());
    window->acOutlookSync->trigger();
    EXPECT_EQ(synced, std::vector<size_t>{2});
    contacts->ClassID = 99;
    emit window->pumList->aboutToShow();
    // Reset before the check because the flag is not the window's own. The visibility was settled
    // by the signal above, so the check still covers the changed class alone.
    OutlookAvailable = false;
    EXPECT_FALSE(window->acOutlookSync->isVisible());

    std::vector<std::string> forms;
    window->OnNewForm = [&](TConnectionRec*, const TRPL_KEY& key, int flag) {
        forms.push_back(KeyToStr(key) + "/" + std::to_string(flag));
    };
    // At level 0 triggering the action gives no form. After level 1 the actions are updated before
    // the second trigger, and the form then opens for the focused object, 20.
    window->ApplySecurityLevel(0);
    window->acNewForm->trigger();
    EXPECT_TRUE(forms.empty());
    window->ApplySecurityLevel(1);
    window->UpdateListActions();
    window->acNewForm->trigger();
    EXPECT_EQ(forms, std::vector<std::string>{"1,20/1"});
}

// On a 3.x database copying rights is for the administrators (level 3); the
// server refuses everyone else as well.
class ObjectListActions3Server : public test::ObjectsServer {};

TEST_P(ObjectListActions3Server, CopyingRightsWaitsForTheAdministratorsLevel) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    PVirtualNode first = window->vstTree->GetFirst();
    ASSERT_NE(first, nullptr);
    window->vstTree->SetFocusedNode(first);
    window->vstTree->SetSelected(first, true);
    for (int level : {0, 1, 2, 3}) {
        // Sets the level straight in the session, which does not touch the actions by itself;
        // UpdateListActions reads it and sets their states.
        session->DbInfo.SecurityLevel = level;
        window->UpdateListActions();
        EXPECT_EQ(window->acCopySecurity->isEnabled(), level == 3) << level;
    }
    // The caption of a 3.x object is its class and name.
    const TObjectData& data = *window->NodeData(first);
    // The two parts are joined by a space, and the trim removes it again at the edge when one of
    // them is empty.
    EXPECT_EQ(window->ObjectCaption(data), TrimWhiteSpace(data.ClassName + " " + data.Name));
}

// The value chooses the database generation the fixture runs on. This suite is limited to V3
// because the level 3 rule is checked for that generation.
INSTANTIATE_TEST_SUITE_P(Generations, ObjectListActions3Server, ::testing::Values(SchemaGeneration::V3),
                         test::GenerationName);
// A suite of TEST_P cases runs only for the values listed here, so a new fixture class needs an
// entry of its own.
INSTANTIATE_TEST_SUITE_P(Generations, ObjectClipboardServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);
INSTANTIATE_TEST_SUITE_P(Generations, ObjectListActionsServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
