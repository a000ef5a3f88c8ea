// The home page editor against the real KxSrv4: the order of its requests
// in user and administrator mode, the fallbacks of an empty layout, the
// editing of a loaded layout, saving and closing, and the server refusing a
// user's write of another user's layout.
#include <QPointer>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <fstream>

#include "client/core/session/refresh_manager.h"
#include "client/ui/homepage/hp_editor.h"
#include "client/ui/homepage/hp_grid.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "support/temp_dir.h"
#include "client/ui/homepage/hp_editor_server.h"

namespace kx {
namespace {

using test::WaitUntil;

// boxes and answer stand in for the person at the window: message boxes are noted rather than
// shown, and questions get answer as their reply. Tests change answer just before the step that
// asks.
class HomePageEditor : public test::HomePageEditorServer {
protected:
    // An editor on the connection; user mode unless admin.
    TfrmHPEditor* Open(bool admin) {
        auto* editor = new TfrmHPEditor;
        // The tests hold the editor in a unique_ptr; deleting itself on close would free it twice.
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        editor->InitialLocation = "Domov";
        // Text and detail are joined with a bar, so a question about Domov is kept as its text
        // followed by |Domov. Kinds other than the two questions get IDOK.
        editor->MessageBox = [this](uint8_t kind, const std::string& text, const std::string& detail) {
            boxes.push_back(text + (detail.empty() ? "" : "|" + detail));
            return kind == mtQuestionCancel || kind == mtQuestion ? answer : IDOK;
        };
        editor->SetConnection(&rec);
        // The mode the session's level would give, chosen before the first
        // reply arrives.
        editor->ApplySecurityLevel(admin ? 3 : 0);
        editor->show();
        return editor;
    }
    bool Loaded(TfrmHPEditor* editor) {
        // On a timeout the comma operator records the failure with the requests and boxes so far
        // and still yields false, so the caller's ASSERT_TRUE stops the test.
        return WaitUntil([&] { return editor->Idle() && editor->LayoutLoaded(); }) ||
               (ADD_FAILURE() << ::testing::PrintToString(sent) << ::testing::PrintToString(boxes), false);
    }
    std::vector<std::string> Items(TfrmHPEditor* editor, int category = 0) {
        // The marker keeps a missing category apart from one that exists but has no items.
        return editor->Category(category) ? editor->Category(category)->Items : std::vector<std::string>{"<none>"};
    }

    std::vector<std::string> boxes;
    // IDNO as the start value lets a question about unsaved changes pass without a save.
    int answer = IDNO;
};

TEST_P(HomePageEditor, UserModeRequestsComeInTheirOrderAndTheGroupLayoutStandsIn) {
    StoreLayout("OBCHOD", test::HpeLayout("Skupina", {"D3", "D1"}));
    // Drops whatever was recorded while preparing, so the indexes below count from the editor's
    // first request.
    sent.clear();
    std::unique_ptr<TfrmHPEditor> editor(Open(false));
    ASSERT_TRUE(Loaded(editor.get()));
    // In order: the user's row, the list of templates, the report, its default buttons, the user
    // buttons of the solution, the group's layout and the user's own layout. The parameter checks
    // below rely on these positions.
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"sqlSelect", "getHomePageTemplates", "getTemplate", "getTemplate",
                                                     "getConf", "getConf", "getConf"}));
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_NE(sent[2].find("extension=rpt"), std::string::npos) << sent[2];
    EXPECT_NE(sent[3].find("\"location=Btn\",extension=hpb"), std::string::npos) << sent[3];
    EXPECT_NE(sent[4].find("cfg=sol,section=BTN_HOMEPAGE,\"name=UserBtn\""), std::string::npos) << sent[4];
    EXPECT_NE(sent[5].find("username=OBCHOD"), std::string::npos) << sent[5];
    EXPECT_NE(sent[6].find("username=SYSDBA"), std::string::npos) << sent[6];
    EXPECT_FALSE(editor->AdministratorMode());
    EXPECT_EQ(editor->CurrentUser().GroupName, "OBCHOD");
    EXPECT_EQ(editor->DefaultButtons().Count(), 3);
    ASSERT_EQ(editor->CategoryCount(), 1);
    EXPECT_EQ(editor->Category(0)->Caption, "Skupina");
    EXPECT_EQ(Items(editor.get()), (std::vector<std::string>{"D3", "D1"}));
    EXPECT_FALSE(editor->LayoutModified());
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

// The main window hands the connection over twice (loading the window and
// showing it): the user's row is asked for once; each mode shows only its own buttons.
TEST_P(HomePageEditor, EachModeShowsItsButtonsAndAsksForTheUserOnce) {
    for (const bool admin : {true, false}) {
        sent.clear();
        std::unique_ptr<TfrmHPEditor> editor(Open(admin));
        // Open has already set this connection; the repeat comes before the test waits for a
        // reply, and sqlSelect must still be counted once.
        editor->SetConnection(&rec);
        ASSERT_TRUE(Loaded(editor.get())) << admin;
        const std::vector<std::string> names = SentNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "sqlSelect"), 1) << ::testing::PrintToString(sent);
        EXPECT_EQ(editor->btnOpen->isVisible(), !admin);
        EXPECT_EQ(editor->btnOpenUHP->isVisible(), admin);
    }
}

TEST_P(HomePageEditor, WithoutAGroupNoGroupRequestAndTheDefaultLayoutStandsIn) {
    // Changed before the editor opens, because it reads the user's row while loading.
    Isql({"UPDATE SECURITY_USERS SET GROUP_NAME = NULL WHERE USER_NAME = 'SYSDBA'"});
    std::unique_ptr<TfrmHPEditor> editor(Open(false));
    ASSERT_TRUE(Loaded(editor.get()));
    // One getConf fewer than with a group: the user buttons and the user's own layout remain.
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"sqlSelect", "getHomePageTemplates", "getTemplate", "getTemplate",
                                                     "getConf", "getConf"}));
    ASSERT_EQ(editor->CategoryCount(), 1);
    EXPECT_EQ(editor->Category(0)->Caption, "Výchozí");
    // Neither a group nor a user layout exists, so the items are the two that defaultCreateButtons
    // calls; D3 is missing from them.
    EXPECT_EQ(Items(editor.get()), (std::vector<std::string>{"D1", "D2"}));
    EXPECT_FALSE(editor->acResetGridGroup->isEnabled());
    EXPECT_FALSE(editor->actSave->isEnabled());
}

TEST_P(HomePageEditor, TheUsersOwnLayoutWinsAndEditingItSavesOneStore) {
    StoreLayout("OBCHOD", test::HpeLayout("Skupina", {"D3"}));
    StoreLayout("SYSDBA", test::HpeLayout("Moje", {"D2", "D1", "D3"}));
    std::unique_ptr<TfrmHPEditor> editor(Open(false));
    ASSERT_TRUE(Loaded(editor.get()));
    EXPECT_EQ(Items(editor.get()), (std::vector<std::string>{"D2", "D1", "D3"}));
    // A deleted item goes to the deleted grid and comes back from it.
    THPGrid* grid = editor->CategoryGrid();
    // setCurrentCell takes row and column, SetTarget column and row: both point at the second
    // item, D1.
    grid->setCurrentCell(0, 1);
    editor->SetTarget(grid, 1, 0);
    editor->DeleteItem();
    EXPECT_EQ(Items(editor.get()), (std::vector<std::string>{"D2", "D3"}));
    EXPECT_EQ(editor->DeletedNames(), std::vector<std::string>{"D1"});
    EXPECT_TRUE(editor->LayoutModified());
    editor->DeletedGrid()->setCurrentCell(0, 0);
    // The target comes first, then the source. From another grid the position -1, -1 is no error:
    // D1 is added at the end.
    editor->DropItem(grid, editor->DeletedGrid(), -1, -1);
    EXPECT_EQ(Items(editor.get()), (std::vector<std::string>{"D2", "D3", "D1"}));
    EXPECT_TRUE(editor->DeletedNames().empty());
    // A move swaps two items; onto its own cell it changes nothing; outside the cells it is refused.
    grid->setCurrentCell(0, 0);
    // The current cell holds D2 and column 2 holds D1, so D2, D3, D1 becomes D1, D3, D2; an
    // insertion would have given D3, D1, D2.
    editor->DropItem(grid, grid, 2, 0);
    EXPECT_EQ(Items(editor.get()), (std::vector<std::string>{"D1", "D3", "D2"}));
    // Within the same grid the position outside the cells is refused with a message, unlike the
    // drop from the deleted grid above.
    editor->DropItem(grid, grid, -1, -1);
    EXPECT_EQ(boxes, std::vector<std::string>{"Položku lze umístit pouze do buňky gridu."});
    // Dragging an item to the deleted grid removes it from the category.
    grid->setCurrentCell(0, 1);
    editor->DropItem(editor->DeletedGrid(), grid, 0, 0);
    EXPECT_EQ(Items(editor.get()), (std::vector<std::string>{"D1", "D2"}));
    EXPECT_EQ(editor->DeletedNames(), std::vector<std::string>{"D3"});
    // The default grid is no drop target; the user grid takes only default buttons.
    EXPECT_FALSE(editor->AcceptsDrop(editor->DefaultsGrid(), grid));
    EXPECT_FALSE(editor->AcceptsDrop(editor->UsersGrid(), grid));

    sent.clear();
    ASSERT_TRUE(editor->actSave->isEnabled());
    editor->Save();
    // Waits for the editor to be idle with the changes marked as saved, so the second editor below
    // reads the finished store.
    ASSERT_TRUE(WaitUntil([&] { return editor->Idle() && !editor->LayoutModified(); }));
    // User mode stores the layout alone; the administrator's save sends the user buttons as well.
    EXPECT_EQ(SentNames(), std::vector<std::string>{"setConfBin"});
    // What the server now holds reads back as the edited layout.
    std::unique_ptr<TfrmHPEditor> again(Open(false));
    ASSERT_TRUE(Loaded(again.get()));
    EXPECT_EQ(Items(again.get()), (std::vector<std::string>{"D1", "D2"}));
    EXPECT_EQ(again->Category(0)->Caption, "Moje");
}

TEST_P(HomePageEditor, ImportedFilesAreUploadedAsTemplates) {
    test::TempDir dir;
    const auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    // The report refers to the query by location, and the empty last entry stands for no file:
    // three entries give two uploads.
    const std::vector<std::string> files = {
        write("Sada.rpt", "<?xml version=\"1.0\"?><REPORT name=\"Sada\" special=\"HOMEX_CZ\"><QUERY location=\"SadaQ\"/>"
                          "<MAIN kind=\"html\"><![CDATA[x]]></MAIN></REPORT>"),
        write("SadaQ.qry", "<?xml version=\"1.0\"?><QUERY name=\"SadaQ\"/>"),
        ""};
    std::unique_ptr<TfrmHPEditor> editor(Open(true));
    ASSERT_TRUE(Loaded(editor.get()));
    editor->ImportDialog = [&] { return files; };
    sent.clear();
    editor->ImportHomePage();
    // Checked without waiting: both uploads are sent before ImportHomePage returns.
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"uploadTemplate", "uploadTemplate"}));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0], "uploadTemplate \"location=Sada\",\"user=\",attr=0,SOL_ID=1");
    // Sent does not mean stored, so the database is asked until both names appear on solution 1.
    ASSERT_TRUE(WaitUntil([&] {
        return IsqlValue("select count(*) from templates where name in ('Sada', 'SadaQ') and sol_id=1") == "2";
    })) << ::testing::PrintToString(boxes);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

TEST_P(HomePageEditor, CopyAndPasteOfNamesAndButtons) {
    std::unique_ptr<TfrmHPEditor> editor(Open(true));
    ASSERT_TRUE(Loaded(editor.get()));
    // A category item's Name pastes into the category.
    editor->SetTarget(editor->CategoryGrid(), 1, 0);
    ASSERT_TRUE(editor->actCopy->isEnabled());
    editor->CopyItem();
    editor->PasteItem();
    EXPECT_EQ(Items(editor.get()), (std::vector<std::string>{"D1", "D2", "D2"}));
    EXPECT_TRUE(editor->LayoutModified());
    // A default button pastes into the user buttons with its picture entry.
    *editor->DefaultButtons().Find("D3")->GetIconStream() = "PNG3";
    // D3 has index 2, and its cell depends on the width: with two columns it is column 0 of row 1,
    // with three it is column 2 of row 0.
    const int columns = editor->DefaultsGrid()->columnCount();
    editor->SetTarget(editor->DefaultsGrid(), 2 % columns, 2 / columns);
    editor->CopyItem();
    editor->SetTarget(editor->UsersGrid(), 0, 0);
    ASSERT_TRUE(editor->actPaste->isEnabled());
    editor->PasteItem();
    ASSERT_EQ(editor->UserButtons().Count(), 1);
    EXPECT_EQ(editor->UserButtons().Get(0)->Caption, "Koš");
    ASSERT_NE(editor->UserButtons().Get(0)->GetIconStream(), nullptr);
    EXPECT_EQ(*editor->UserButtons().Get(0)->GetIconStream(), "PNG3");
    EXPECT_TRUE(editor->UserButtonsModified());
    // Never onto the default grid.
    editor->SetTarget(editor->DefaultsGrid(), 0, 0);
    EXPECT_FALSE(editor->actPaste->isEnabled());
}

TEST_P(HomePageEditor, TabsStayBoundToTheirCategories) {
    std::vector<THPCategory> four(4);
    for (int i = 0; i < 4; ++i) {
        four[static_cast<size_t>(i)].Caption = i == 1 ? "" : "K" + std::to_string(i);
        // Gives D1, D2, D3 and D1 again, so K0 and K3 hold the same item and differ by caption.
        four[static_cast<size_t>(i)].Items = {"D" + std::to_string(i % 3 + 1)};
    }
    StoreLayout("SYSDBA", WriteLayout(HPELayoutSkeleton("Btn", "UserBtn"), four));
    std::unique_ptr<TfrmHPEditor> editor(Open(false));
    ASSERT_TRUE(Loaded(editor.get()));
    ASSERT_EQ(editor->CategoryTabs()->count(), 4);
    // A category without a caption still gets a readable tab: the language's text for hidden ones.
    EXPECT_EQ(editor->CategoryTabs()->tabText(1).toStdString(), LangConst("STR_HIDDEN_CATEGORY"));
    editor->DeleteCategory(0);
    ASSERT_EQ(editor->CategoryTabs()->count(), 3);
    // K3 was at index 3 and moves to 2 once K0 is gone. A tab still tied to its old number would
    // show a wrong category.
    editor->CategoryTabs()->setCurrentIndex(2);
    ASSERT_NE(editor->CurrentCategory(), nullptr);
    EXPECT_EQ(editor->CurrentCategory()->Caption, "K3");
    EXPECT_EQ(editor->CurrentCategory()->Items, std::vector<std::string>{"D1"});
    EXPECT_EQ(editor->CategoryCaption()->text(), "K3");
    // Typing a caption renames the current category and its tab.
    editor->CategoryCaption()->setText("");
    // Emptying the field first keeps K3 out of the typed name; the keys then go in one by one, and
    // the category and its tab have to follow.
    QTest::keyClicks(editor->CategoryCaption(), "Nova");
    EXPECT_EQ(editor->CurrentCategory()->Caption, "Nova");
    EXPECT_EQ(editor->CategoryTabs()->tabText(2), "Nova");
    EXPECT_TRUE(editor->LayoutModified());
}

TEST_P(HomePageEditor, AdministratorSaveStoresTwiceAndYesClosesAfterTheSecondConfirmation) {
    std::unique_ptr<TfrmHPEditor> owned(Open(true));
    ASSERT_TRUE(Loaded(owned.get()));
    TfrmHPEditor* editor = owned.get();
    EXPECT_TRUE(editor->AdministratorMode());
    // Administrator mode asks for no list of templates, which user mode does between the user's
    // row and the report.
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"sqlSelect", "getTemplate", "getTemplate", "getConf", "getConf",
                                                     "getConf"}));
    // A default button dragged to the user grid twice is added once.
    editor->DefaultsGrid()->Arrange(3, false);
    editor->DefaultsGrid()->setCurrentCell(0, 0);
    editor->DropItem(editor->UsersGrid(), editor->DefaultsGrid(), 0, 0);
    editor->DropItem(editor->UsersGrid(), editor->DefaultsGrid(), 0, 0);
    ASSERT_EQ(editor->UserButtons().Count(), 1);
    EXPECT_EQ(editor->UserButtons().Get(0)->Caption, "Objekty");
    // The copy's icon points from Btn/D1.png to the place of the user buttons.
    EXPECT_EQ(editor->UserButtons().Get(0)->Icon, "UserBtn/D1.png");
    EXPECT_TRUE(editor->UserButtonsModified());
    editor->SetTarget(editor->CategoryGrid(), 0, 0);
    // Changes the layout too, so that both the buttons and the layout are due to be stored.
    editor->AddCategory();

    QPointer<TfrmHPEditor> watched(editor);
    // Each confirmation tells the home page of the connection to reload.
    auto refreshes = std::make_shared<int>(0);
    // The listener holds a share of the counter, so the counter lives as long as the listener
    // stays registered, even past this test.
    editor->RefreshManager->AddListener(refreshes.get(), [this, refreshes](const TRefreshEvent& e, int, int& status) {
        if (e.SenderType == 4 && e.Key.Kind == 12 && e.Key.Connection == &rec) ++*refreshes;
        status = 1;
    });
    sent.clear();
    answer = IDYES;
    // Gives up ownership before close, since the wait below also accepts that the window is gone.
    owned.release();
    editor->close();
    EXPECT_TRUE(watched) << "open until the stores are confirmed";
    ASSERT_TRUE(WaitUntil([&] { return !watched || !watched->isVisible(); })) << ::testing::PrintToString(sent);
    // User buttons first, then the layout; the window stays open until both are confirmed.
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"setConfBin", "setConfBin"}));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].find("cfg=sol,section=BTN_HOMEPAGE,\"name=UserBtn\""), std::string::npos) << sent[0];
    EXPECT_NE(sent[1].find("cfg=user_sol,section=BTN_HOMEPAGE,\"name=Grid\",username=SYSDBA"), std::string::npos)
        << sent[1];
    EXPECT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(*refreshes, 2);
    // The stored user buttons hold the copied button with its picture place.
    const std::string stored = IsqlValue("select count(*) from conf_solution where name='UserBtn'");
    EXPECT_EQ(stored, "1");
}

TEST_P(HomePageEditor, AUserMayNotStoreAnotherUsersLayout) {
    // The clerk talks to the server directly, without the editor, so the refusal must be the
    // server's own.
    test::TLineClient clerk;
    ASSERT_TRUE(LoginAs(clerk, "CLERK", ""));
    const std::string reply = test::AskWithData(clerk, "6 setConfBin",
                                                "SOL_ID=1,cfg=user_sol,section=BTN_HOMEPAGE,\"name=Grid\",username=SYSDBA",
                                                test::HpeLayout("Cizí", {"D1"}));
    EXPECT_EQ(reply.rfind("6 confUpdated", 0), std::string::npos) << reply;
    // Has to run before the clerk stores a layout of his own, which would add a row of the same
    // name.
    EXPECT_EQ(IsqlValue("select count(*) from conf_usersol where name='Grid'"), "0");
    // The clerk's own layout is the clerk's to store.
    const std::string own = test::AskWithData(clerk, "7 setConfBin",
                                              "SOL_ID=1,cfg=user_sol,section=BTN_HOMEPAGE,\"name=Grid\",username=CLERK",
                                              test::HpeLayout("Moje", {"D1"}));
    EXPECT_EQ(own.rfind("7 confUpdated", 0), 0u) << own;
}

TEST_P(HomePageEditor, OpeningAnotherTemplateAsksAboutUnsavedChanges) {
    std::unique_ptr<TfrmHPEditor> editor(Open(false));
    ASSERT_TRUE(Loaded(editor.get()));
    // Btn was uploaded too but is not listed: index 0 is the report Domov.
    ASSERT_EQ(editor->Templates().size(), 1u);
    editor->AddCategory();
    ASSERT_TRUE(editor->LayoutModified());
    answer = IDCANCEL;
    editor->OpenTemplate(0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(editor->LayoutModified()) << "the changes stay";
    EXPECT_EQ(editor->CategoryCount(), 2);
    answer = IDNO;
    sent.clear();
    editor->OpenTemplate(0);
    ASSERT_TRUE(Loaded(editor.get()));
    EXPECT_EQ(editor->CategoryCount(), 1);
    // The user's row and the list of templates are not asked for again.
    EXPECT_EQ(SentNames().front(), "getTemplate");
}

TEST_P(HomePageEditor, TheUserChoosesTheTemplateAsHisHomePageAndClearsTheChoice) {
    std::unique_ptr<TfrmHPEditor> editor(Open(false));
    ASSERT_TRUE(Loaded(editor.get()));
    // coalesce turns a NULL value into text, so a cleared choice can be told from Domov even when
    // its row stays.
    const std::string choice =
        "select coalesce(data, '<empty>') from conf_usersol where user_name='SYSDBA' and section='HOMEPAGE' and "
        "name='LOCATION'";
    answer = IDNO;
    editor->SetAsUserDefault();
    EXPECT_EQ(boxes, std::vector<std::string>{LangConst("STR_SET_ACTUAL_HOMEPAGE") + "|Domov"});
    answer = IDYES;
    editor->SetAsUserDefault();
    ASSERT_TRUE(WaitUntil([&] { return IsqlValue(choice) == "Domov"; })) << IsqlValue(choice);
    editor->ResetUserDefault();
    ASSERT_TRUE(WaitUntil([&] { return IsqlValue(choice) != "Domov"; })) << IsqlValue(choice);
    // Two questions for the two calls of SetAsUserDefault; clearing the choice asks nothing.
    EXPECT_EQ(boxes.size(), 2u) << ::testing::PrintToString(boxes);
}

TEST_P(HomePageEditor, OpeningAUsersHomePageAsksAboutUnsavedChanges) {
    std::unique_ptr<TfrmHPEditor> editor(Open(true));
    ASSERT_TRUE(Loaded(editor.get()));
    int asked = 0;
    // Replaces the user dialog. It receives the open template in entry and hands the chosen user
    // back in user, here a name without a group.
    editor->UserDialog = [&](TConnectionRec*, TUserObject& user, TTemplateParams& entry) {
        ++asked;
        EXPECT_EQ(entry.Location, "Domov");
        user.UserName = "OBCHOD";
        user.GroupName.clear();
        return true;
    };
    editor->AddCategory();
    answer = IDCANCEL;
    editor->OpenUserHomePage();
    // The question about changes comes before the dialog: Cancel ends it without a user being
    // chosen.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(editor->CategoryCount(), 2);
    answer = IDNO;
    sent.clear();
    editor->OpenUserHomePage();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(Loaded(editor.get()));
    EXPECT_EQ(editor->CurrentUser().UserName, "OBCHOD");
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.back().find("username=OBCHOD"), std::string::npos) << sent.back();
    EXPECT_EQ(boxes.size(), 2u);
}

// Runs every TEST_P above on the 4.x schema alone.
INSTANTIATE_TEST_SUITE_P(Generations, HomePageEditor, ::testing::Values(test::SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
