// The class tree window against the real server of both generations: lazy
// loading one level at a time, deleting and then removing a class, up one
// level from a class at the top, and moves (refused ones send nothing).
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "client/core/options/kartex_conf.h"
#include "client/ui/admin/schema/class_editor.h"
#include "client/ui/admin/classes/class_tree3.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/data_module_images.h"
#include "client/core/caches/picture_list.h"
#include "client/ui/framework/preview_pane.h"
#include "recording_preview_pane.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/streams/hk_streams.h"
#include "support/temp_dir.h"
#include "client/ui/pickers/class_picker_server.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {
namespace {

// Runs the class tree window against a live server and checks it from three sides: the nodes in
// the tree, the commands recorded in sent, and the rows read back with separate SQL. SetUp logs
// the session's rights in, attaches the window to the connection and waits for the first level, so
// a test starts with a loaded and quiet tree. Answers arrive asynchronously, so an action is
// followed by a wait on a condition before its effect is checked. Questions and errors go to
// messages instead of a dialog, and answer decides the reply. The v4 flag selects the key form,
// command text and SQL for the two schema generations.
class ClassTree3Server : public test::ClassPickerServer {
protected:
    void SetUp() override {
        test::ClassPickerServer::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the code below would go on with a connection that was not set up.
        if (HasFatalFailure()) return;
        // Turns off the ordinary delete question, so a first delete goes straight to the server.
        // The warning before the final removal is still asked.
        KartexConf().ConfirmDelete = false;
        // The session's rights as the main window reads them after login.
        TKartexOpenDatabase* session = list.FindByConnection(&rec, true);
        // The load is asynchronous. The flag is cleared when the information is in, and the
        // connection must be free as well before the window sends its own request.
        session->LoadDBInfo();
        ASSERT_TRUE(test::WaitUntil(
            [&] { return !(session->LoadFlags & slDbInfo) && !ConnectionBusy(rec.Socket.get()); }));
        window = std::make_unique<TfrmClasses>();
        // Installed before the connection is set, so that any message from then on is recorded and
        // answered without blocking the test on a dialog.
        window->ShowMessage = [this](uint8_t, const std::string& text, const std::string&, int) {
            messages.push_back(text);
            return answer;
        };
        window->SetConnection(&rec);
        ASSERT_EQ(window->GetConnection(), &rec);
        // A null key starts the tree at the database node; a key would put that class at the top.
        window->ShowFromClass(nullptr);
        ASSERT_TRUE(Idle()) << ui.AllConsole();
    }
    void TearDown() override {
        // The window works on rec, so it goes before the base class takes the connection down.
        window.reset();
        KartexConf().ConfirmDelete = true;
        test::ClassPickerServer::TearDown();
    }
    // Waits until the tree has a first node, that node is loaded, the connection is free and
    // neither refresh timer is pending. Leaving out the timers would let a test go on just before
    // a delayed refresh sends another request and disturbs its counts.
    bool Idle() {
        return test::WaitUntil([&] {
            return top() && !window->Loading(top()) && !ConnectionBusy(rec.Socket.get()) &&
                   !window->TimerRefreshing->isActive() && !window->TimerRefreshingRoot->isActive();
        });
    }
    PVirtualNode top() const { return window->vstTree->GetFirst(); }
    // The first half of a key is the solution number 1 on 4.x and the database number db3 on 3.x.
    // A class 7 is thus {1, 7} or {db3, 7}.
    TRPL_KEY ClassKey(long long id) const { return {v4 ? 1 : db3, id}; }
    // Names of the direct children in tree order; deeper levels are left out. A node whose
    // children are not loaded yields an empty list, so expand it first when the names matter.
    std::vector<std::string> Children(PVirtualNode node) const {
        std::vector<std::string> names;
        for (PVirtualNode n = window->vstTree->GetFirstChild(node); n; n = window->vstTree->GetNextSibling(n))
            names.push_back(window->vstTree->Text(n, -1));
        return names;
    }
    // The text begins with a space so that it can follow a table name or a value directly. On 4.x
    // id 7 gives " where SOL_ID=1 and CLASS_ID=7".
    std::string Where(long long id) const {
        return v4 ? " where SOL_ID=1 and CLASS_ID=" + std::to_string(id)
                  : " where RPL_GUID_DB=" + std::to_string(db3) + " and RPL_GUID_ID=" + std::to_string(id);
    }
    // Leaves one node both focused and selected. The old selection is cleared first, or a delete
    // or a move would take the earlier nodes along.
    void Select(PVirtualNode node) {
        window->vstTree->clearSelection();
        window->vstTree->SetFocusedNode(node);
        window->vstTree->SetSelected(node, true);
    }
    // Expands the node and waits for its children.
    void Expand(PVirtualNode node) {
        // The assertion below ends this helper alone, not the calling test, so a timeout shows up
        // there as a failure followed by the caller's own checks.
        window->vstTree->SetExpanded(node, true);
        ASSERT_TRUE(test::WaitUntil([&] { return !window->Loading(node) && !ConnectionBusy(rec.Socket.get()); }));
    }
    std::unique_ptr<TfrmClasses> window;
    std::vector<std::string> messages;
    // Read at the moment a message appears, so a test must change it before the action that asks.
    int answer = IDYES;
};

TEST_P(ClassTree3Server, LoadsOneLevelWhenANodeIsFirstExpanded) {
    // SetUp has already loaded the first level, so its request is the last one recorded. The 3.x
    // form has no parameters, which leaves just the blank after the command name.
    EXPECT_EQ(sent.back(), v4 ? "getClassChildren SOL_ID=1" : "getClassChildren ");
    EXPECT_EQ(Children(top()), std::vector<std::string>{"Person"});
    PVirtualNode person = window->vstTree->GetFirstChild(top());
    Expand(person);
    // The key travels in quotes. For a class 7 on 4.x the whole command reads getClassChildren
    // SOL_ID=1,"key=1,7"; on 3.x the part before the quote is absent.
    const std::string key = "\"key=" + std::to_string(ClassKey(this->person).DbID) + "," + std::to_string(this->person) + "\"";
    EXPECT_EQ(sent.back(), "getClassChildren " + std::string(v4 ? "SOL_ID=1," : "") + key);
    EXPECT_EQ(Children(person), std::vector<std::string>{"Employee"});
    // Collapsing and expanding again must leave the count alone: the loaded children stay with the
    // node.
    const size_t before = sent.size();
    window->vstTree->SetExpanded(person, false);
    window->vstTree->SetExpanded(person, true);
    EXPECT_EQ(sent.size(), before) << "loaded children are not asked again";
}

// A tree attached to a connection by whoever opened it (a command, the
// desktop) starts at the database and asks for its children; one that its
// opener starts at once asks only once.
TEST_P(ClassTree3Server, ANewTreeShowsTheDatabaseNodeAndAsksForItsChildrenOnce) {
    // Counts from a given position, because sent also holds the requests of the fixture's own
    // window. Matching the beginning of the text covers both generations, whose parameters differ.
    const auto asked = [&](size_t from) {
        return std::count_if(sent.begin() + static_cast<long>(from), sent.end(),
                             [](const std::string& s) { return s.rfind("getClassChildren", 0) == 0; });
    };
    // The false round relies on the window starting by itself after SetConnection; the true round
    // starts it explicitly and would count 2 if the automatic start still followed.
    for (const bool openerStarts : {false, true}) {
        SCOPED_TRACE(openerStarts);
        const size_t before = sent.size();
        auto fresh = std::make_unique<TfrmClasses>();
        fresh->SetConnection(&rec);
        if (openerStarts) fresh->ShowFromClass(nullptr);
        PVirtualNode root = nullptr;
        // The root is looked up again on each poll, since right after SetConnection the tree may
        // still have no node. Waiting for children also rules out the moment before the request
        // goes out.
        ASSERT_TRUE(test::WaitUntil([&] {
            root = fresh->vstTree->GetFirst();
            return root && !fresh->Loading(root) && !ConnectionBusy(rec.Socket.get()) && !root->Children.empty();
        })) << ui.AllConsole();
        // The database node is the one with an empty key.
        EXPECT_TRUE(IsEmptyKey(fresh->NodeData(root)->Key));
        EXPECT_TRUE(root->Expanded);
        EXPECT_EQ(fresh->vstTree->FocusedNode(), root);
        EXPECT_EQ(fresh->vstTree->Text(fresh->vstTree->GetFirstChild(root), -1), "Person");
        EXPECT_EQ(asked(before), 1);
    }
}

TEST_P(ClassTree3Server, DeletedClassStaysStruckOutAndIsRemovedOnTheSecondDelete) {
    PVirtualNode person = window->vstTree->GetFirstChild(top());
    Expand(person);
    PVirtualNode employee = window->vstTree->GetFirstChild(person);
    ASSERT_NE(employee, nullptr);
    Select(employee);
    window->DeleteSelected();
    // The flag changes when the server's answer has been handled. The node itself stays, so the
    // employee pointer remains usable for the second delete.
    ASSERT_TRUE(test::WaitUntil([&] { return window->NodeData(employee)->StateFlag == 1; })) << ui.AllConsole();
    EXPECT_EQ(IsqlValue("select STATE_FLAG from CLASSES" + Where(this->employee)), "1");
    EXPECT_TRUE(messages.empty());
    // With the class already marked deleted, a further delete means removal and asks first, even
    // with ConfirmDelete off. Refusing must leave one message and no removeClass.
    answer = IDNO;
    window->DeleteSelected();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("POZOR: Smazáním smazaného typu objektu", 0), 0u);
    EXPECT_NE(sent.back().rfind("removeClass", 0), 0u);
    answer = IDYES;
    window->DeleteSelected();
    EXPECT_EQ(sent.back().rfind("removeClass", 0), 0u);
    // The generations part here. On 4.x messages then holds three texts: the refused question, the
    // accepted question and the server's error, which names the constraint. On 3.x the row
    // disappears.
    if (v4) {
        // The 4.x schema keeps a class that still has objects; the refusal is shown.
        ASSERT_TRUE(test::WaitUntil([&] { return messages.size() == 3u; })) << ui.AllConsole();
        EXPECT_NE(messages[2].find("FK_OBJECTS_CLASSES"), std::string::npos) << messages[2];
        EXPECT_EQ(IsqlValue("select count(*) from CLASSES" + Where(this->employee)), "1");
        return;
    }
    ASSERT_TRUE(test::WaitUntil([&] { return IsqlValue("select count(*) from CLASSES" + Where(this->employee)) == "0"; }))
        << ui.AllConsole();
}

TEST_P(ClassTree3Server, NodesShowTheDatabaseImageAndTheSessionsIconsGhostedWhenDeleted) {
    // Asks the tree's data callback directly, which gives the image without painting the window.
    const auto image = [&](PVirtualNode node) { return window->vstTree->OnGetCellData(node, -1, Qt::DecorationRole); };
    const QVariant database = image(top());
    ASSERT_EQ(database.typeId(), QMetaType::QIcon);
    // Copies of a QIcon share their cache key, so equal keys mean the same icon and not merely a
    // similar one.
    EXPECT_EQ(database.value<QIcon>().cacheKey(), frmDM().ilStates.Image(siDatabaseRoot).cacheKey());
    PVirtualNode person = window->vstTree->GetFirstChild(top());
    Expand(person);
    PVirtualNode employee = window->vstTree->GetFirstChild(person);
    ASSERT_NE(employee, nullptr);
    // The class's icon from the session's small images, which the tree took with the connection.
    TKartexOpenDatabase* session = list.FindByConnection(&rec, true);
    // A reference into the node's own record, so the assignments below change what the callback
    // sees at its next call.
    TClassData& data = *window->NodeData(employee);
    data.ImageIndex = -1;
    EXPECT_FALSE(image(employee).isValid()) << "no icon loaded, no image";
    // Add returns the index of the new picture. The picture is plain red, so the centre pixel at
    // 8,8 of the 16 by 16 image tells whether this one was drawn.
    data.ImageIndex = session->GetSmallImages().Add(MakeIcoPicture(16, 0xFF0000));
    const QVariant shown = image(employee);
    ASSERT_EQ(shown.typeId(), QMetaType::QIcon);
    const QColor normal = shown.value<QIcon>().pixmap(16, 16).toImage().pixelColor(8, 8);
    EXPECT_EQ(normal, QColor(0xFF, 0, 0));
    // A deleted class comes back as a pixmap instead of an icon, and its colour must differ from
    // the normal one.
    data.StateFlag = 1;
    const QVariant ghosted = image(employee);
    ASSERT_EQ(ghosted.typeId(), QMetaType::QPixmap);
    EXPECT_NE(ghosted.value<QPixmap>().toImage().pixelColor(8, 8), normal);
    // Without a connection the tree has neither nodes nor images.
    window->SetConnection(nullptr);
    EXPECT_EQ(window->vstTree->GetFirst(), nullptr);
}

TEST_P(ClassTree3Server, WithHotTrackingAClickOnAClassOpensItsEditor) {
    // The options are shared by the whole test program, so the copy is put back at the end.
    const TKartexConf saved = KartexConf();
    window->resize(600, 400);
    window->show();
    PVirtualNode person = window->vstTree->GetFirstChild(top());
    // Copied by value, so that looking up the editor does not depend on the node.
    const TRPL_KEY key = window->NodeData(person)->Key;
    const auto click = [&](PVirtualNode node) {
        // The wait keeps a click from falling into a request still under way. As the assertion
        // sits in a lambda, a timeout skips this click but does not end the test.
        ASSERT_TRUE(test::WaitUntil([&] { return !ConnectionBusy(rec.Socket.get()); }));
        QTest::mouseClick(window->vstTree->viewport(), Qt::LeftButton, {},
                          window->vstTree->CellRect(node, 0).center());
    };
    KartexConf().useHotTrack = false;
    window->AfterOptionsChange();
    click(person);
    EXPECT_EQ(FindClassEditor(&rec, key), nullptr) << "a plain click only selects";
    EXPECT_EQ(window->vstTree->FocusedNode(), person);
    KartexConf().useHotTrack = true;
    window->AfterOptionsChange();
    // Clicked with hot tracking already on, so the missing editor comes from the node's empty key
    // and not from the setting.
    click(top());
    EXPECT_EQ(FindClassEditor(&rec, {}), nullptr) << "the database node has nothing to edit";
    click(person);
    TfrmClass* editor = FindClassEditor(&rec, key);
    ASSERT_NE(editor, nullptr);
    // The click created the editor on this connection; it is destroyed here, before the fixture
    // takes the connection down.
    delete editor;
    KartexConf() = saved;
}

TEST_P(ClassTree3Server, RefreshMergesRowsIntoTheLoadedNodes) {
    PVirtualNode person = window->vstTree->GetFirstChild(top());
    Expand(person);
    PVirtualNode employee = window->vstTree->GetFirstChild(person);
    ASSERT_NE(employee, nullptr);
    // Changes the row behind the client's back, so the new name can reach the tree through a
    // refresh alone.
    Isql({"update CLASSES set NAME='Worker'" + Where(this->employee)});
    window->Refresh();
    // Refreshing covers the refresh itself and Idle the timers and the connection; the nodes are
    // compared after both have settled.
    ASSERT_TRUE(test::WaitUntil([&] { return !window->Refreshing; })) << ui.AllConsole();
    ASSERT_TRUE(Idle());
    // The same nodes, still expanded, with the new record.
    EXPECT_EQ(window->vstTree->GetFirstChild(top()), person);
    EXPECT_TRUE(person->Expanded);
    EXPECT_EQ(window->vstTree->GetFirstChild(person), employee);
    EXPECT_EQ(window->vstTree->Text(employee, -1), "Worker");
    EXPECT_EQ(window->NodeData(employee)->Name, "Worker");
    if (v4) return;
    // On 3.x a class deleted elsewhere leaves the tree on the next refresh.
    Isql({"update CLASSES set STATE_FLAG=1" + Where(this->employee)});
    window->Refresh();
    ASSERT_TRUE(test::WaitUntil([&] { return !window->Refreshing; })) << ui.AllConsole();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(window->vstTree->GetFirstChild(top()), person);
    EXPECT_TRUE(Children(person).empty());
}

TEST_P(ClassTree3Server, UpOneLevelPutsTheParentAboveWithoutReloadingTheSubtree) {
    const TRPL_KEY employeeKey = ClassKey(this->employee);
    // Puts Employee at the top, with its parent not in the tree, so going up has to fetch Person
    // from the server.
    window->ShowFromClass(&employeeKey);
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(test::WaitUntil([&] { return window->vstTree->Text(top(), -1) == "Employee"; })) << ui.AllConsole();
    // The pointer is kept to show that the node is hung under its new parent, not built again: the
    // same address must turn up as Person's first child.
    PVirtualNode old = top();
    window->UpOneLevel();
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(test::WaitUntil([&] { return window->vstTree->Text(top(), -1) == "Person"; })) << ui.AllConsole();
    EXPECT_EQ(window->vstTree->GetFirstChild(top()), old);
    EXPECT_EQ(Children(top()), std::vector<std::string>{"Employee"});
    // From a lower node only the focus moves.
    Select(old);
    window->UpOneLevel();
    EXPECT_EQ(window->vstTree->FocusedNode(), top());
}

TEST_P(ClassTree3Server, MovesAreRefusedIntoTheOwnSubtreeAndSentOtherwise) {
    PVirtualNode person = window->vstTree->GetFirstChild(top());
    Expand(person);
    PVirtualNode employee = window->vstTree->GetFirstChild(person);
    Select(person);
    const size_t before = sent.size();
    // Person is selected and Employee lies below it, so accepting this drop would close a loop in
    // the hierarchy.
    EXPECT_FALSE(window->DropOnto(employee, true));
    EXPECT_FALSE(window->DropOnto(top(), true)) << "onto its own parent";
    // The refusals are decided in the client: two messages, but no command.
    EXPECT_EQ(sent.size(), before);
    EXPECT_EQ(messages.size(), 2u);
    Select(employee);
    // The target is the database node, whose empty key goes out as parentKey=0,0.
    ASSERT_TRUE(window->DropOnto(top(), true));
    const TRPL_KEY key = ClassKey(this->employee);
    EXPECT_EQ(sent.back(), "moveClass \"key=" + std::to_string(key.DbID) + "," + std::to_string(key.ID) +
                               "\",\"parentKey=0,0\"");
    // The node moves after the server has confirmed, so the new place is waited for. The two
    // children are then Person and Employee.
    ASSERT_TRUE(test::WaitUntil([&] { return Children(top()).size() == 2u; })) << ui.AllConsole();
    EXPECT_TRUE(Children(person).empty());
    const std::string parentColumn = v4 ? "PARENT_ID" : "PARENT_CLASSES_ID";
    // A class at the top has a null parent, which coalesce turns into -1 so that it can be
    // compared as text.
    EXPECT_EQ(IsqlValue("select coalesce(" + parentColumn + ", -1) from CLASSES" + Where(this->employee)), "-1");
}

TEST_P(ClassTree3Server, AnotherTreeOfTheConnectionTakesTheMoveThroughTheRelay) {
    TfrmClasses other;
    other.SetConnection(&rec);
    other.ShowFromClass(nullptr);
    ASSERT_TRUE(test::WaitUntil([&] {
        return other.vstTree->GetFirst() && !other.Loading(other.vstTree->GetFirst()) && !ConnectionBusy(rec.Socket.get());
    }));
    PVirtualNode otherPerson = other.vstTree->GetFirstChild(other.vstTree->GetFirst());
    ASSERT_NE(otherPerson, nullptr);
    // Employee must be loaded in the second tree too; otherwise its absence under Person at the
    // end would prove nothing.
    other.vstTree->SetExpanded(otherPerson, true);
    ASSERT_TRUE(test::WaitUntil([&] { return !other.Loading(otherPerson) && !ConnectionBusy(rec.Socket.get()); }));
    ASSERT_EQ(other.vstTree->GetFirstChild(otherPerson) != nullptr, true);
    // The relay is connected on the sending window alone. The other tree is not told directly by
    // the test.
    window->OnClassMoved = RelayClassMoved;
    PVirtualNode person = window->vstTree->GetFirstChild(top());
    Expand(person);
    Select(window->vstTree->GetFirstChild(person));
    ASSERT_TRUE(window->DropOnto(top(), true));
    // The other tree moves its node under its own database node.
    ASSERT_TRUE(test::WaitUntil([&] { return other.vstTree->GetFirstChild(otherPerson) == nullptr; })) << ui.AllConsole();
    // Counts the nodes under the other tree's database node: Person was there and Employee joins
    // it, which makes two. A node merely dropped from its old parent would leave one.
    size_t topLevel = 0;
    for (PVirtualNode n = other.vstTree->GetFirstChild(other.vstTree->GetFirst()); n; n = other.vstTree->GetNextSibling(n))
        ++topLevel;
    EXPECT_EQ(topLevel, 2u);
}

std::string DbPreviewTemplateFile() {
    // The file name carries the current language id, so the test has to write the template under
    // the same name that the program looks up.
    return ClientFolders().InstallTemplatesFolder + "DBPREVIEW_" + LanguageManager().GetLangID() + ".rpt";
}

TEST_P(ClassTree3Server, PreviewShowsTheDatabaseReportAndTheClassPreviewAnswers) {
    // A second tree beside the fixture's window, because this one comes with the recording pane.
    // Both share the connection and therefore the sent list.
    test::TTreeWithPane with;
    TfrmClasses& tree = *with.tree;
    test::TRecordingPane* pane = with.pane;
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(tree.Preview(), pane);
    tree.SetConnection(&rec);
    EXPECT_EQ(pane->connection, &rec);
    tree.ShowFromClass(nullptr);
    ASSERT_TRUE(test::WaitUntil([&] {
        return tree.vstTree->GetFirstChild(tree.vstTree->GetFirst()) && !ConnectionBusy(rec.Socket.get());
    }));

    // The database node runs the program's own report template with the connection's name.
    std::filesystem::create_directories(ClientFolders().InstallTemplatesFolder);
    // The report body is just its two parameters with a bar between them. For a connection named X
    // the page must contain X|Database32.ico, which shows that both values were filled in.
    test::WriteFile(DbPreviewTemplateFile(),
                    "<?xml version=\"1.0\"?><REPORT name=\"DbPreview\"><MAIN kind=\"xsl\"><![CDATA[<p>$db_alias|$icon</p>"
                    "]]></MAIN><PARAMETER name=\"db_alias\" kind=\"string\" value=\"\"/><PARAMETER name=\"icon\" "
                    "kind=\"string\" value=\"\"/></REPORT>");
    tree.vstTree->SetFocusedNode(tree.vstTree->GetFirst());
    tree.ShowPreview();
    // Removed as soon as the page has been made, so that the next ShowPreview meets a missing
    // template and no file is left for other tests.
    std::filesystem::remove(DbPreviewTemplateFile());
    ASSERT_EQ(pane->files.size(), 1u) << (pane->pages.empty() ? "" : pane->pages.back());
    const std::string page = test::ReadFile(pane->files.back());
    EXPECT_NE(page.find(ConnectionDisplayName(&rec) + "|Database32.ico"), std::string::npos) << page;
    EXPECT_EQ(pane->objectPreviews, 0);
    // Without the template the error page says why.
    tree.ShowPreview();
    ASSERT_EQ(pane->pages.size(), 1u);
    EXPECT_EQ(pane->pages.back().find("<BODY style=\"font-family:Tahoma, Arial; font-size:0.66em;margin:8px;"), 0u);
    EXPECT_NE(pane->pages.back().find(LangConst("STR_ERROR", "Chyba") + " "), std::string::npos);

    // A class asks the server, which has no preview template for it.
    sent.clear();
    PVirtualNode person = tree.vstTree->GetFirstChild(tree.vstTree->GetFirst());
    tree.vstTree->SetFocusedNode(person);
    // Moving the focus starts a timer and the preview follows from it; the test does not call
    // ShowPreview here. The second page is therefore waited for.
    EXPECT_TRUE(tree.TimerDetail->isActive());
    ASSERT_TRUE(test::WaitUntil([&] { return pane->pages.size() == 2u; })) << ui.AllConsole();
    EXPECT_EQ(tree.PreviewKey(), ClassKey(this->person));
    const TRPL_KEY key = ClassKey(this->person);
    const std::string keyText = v4 ? "\"SOL_ID=1\",\"CLASS_ID=" + std::to_string(key.ID) + "\""
                                   : "\"CLASSES_DB=" + std::to_string(key.DbID) + "\",\"CLASSES_ID=" +
                                         std::to_string(key.ID) + "\"";
    // Searched in the whole list, since other commands may have been recorded after it by the time
    // the page arrives.
    EXPECT_NE(std::find(sent.begin(), sent.end(),
                        "getClassPreview \"langid=" + LanguageManager().GetLangID() + "\"," + keyText),
              sent.end());
    // The server's failure (no language here, no template) is its error page.
    EXPECT_EQ(pane->pages.back().rfind("<BODY style=", 0), 0u);
    EXPECT_NE(pane->pages.back(), ClassPreviewErrorPage("x"));
    EXPECT_GT(pane->pages.back().size(), ClassPreviewErrorPage("").size() / 2);

    // The server's text of a failure is shown as text.
    TPrcResponse failed;
    failed.Event = "classPreviewFailed";
    failed.Params = "<script>x</script>";
    tree.ProcessCommand(failed);
    ASSERT_EQ(pane->pages.size(), 3u);
    EXPECT_EQ(pane->pages.back().find("<script>"), std::string::npos) << pane->pages.back();
    EXPECT_NE(pane->pages.back().find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos) << pane->pages.back();

    // A preview container is unpacked into the class's folder and its main page shown.
    THKStreams container;
    container.AddStream("Osoba.htm", "<p>osoba</p>");
    TPrcResponse answer;
    answer.Stream = container.SaveToString();
    answer.IsMfStream = true;
    tree.ProcessStream(answer);
    // The first file was the database report, so the unpacked page is the second.
    ASSERT_EQ(pane->files.size(), 2u);
    EXPECT_EQ(pane->files.back(), ClassPreviewFolder(key) + "/Osoba.htm");
    EXPECT_EQ(test::ReadFile(pane->files.back()), "<p>osoba</p>");
    // Without the folder it is the template-not-found page.
    std::filesystem::remove_all(ClassPreviewFolder(key));
    tree.ProcessStream(answer);
    EXPECT_EQ(pane->files.size(), 2u);
    EXPECT_EQ(pane->pages.back(), ClassPreviewErrorPage({}));
}

// Runs each test once per schema generation; the v4 branches in the tests depend on this.
INSTANTIATE_TEST_SUITE_P(ClassTree3, ClassTree3Server,
                         ::testing::Values(test::SchemaGeneration::V3, test::SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
