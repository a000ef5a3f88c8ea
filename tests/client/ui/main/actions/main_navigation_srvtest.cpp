// The navigation panel with the real server: the rights of a login's
// database information, the solutions menu of the button and a choice from
// it, the solutions button's texts for a logged-in database.
#include <QTabWidget>

#include <map>

#include "client/ui/framework/action_panel.h"
#include "client/ui/main/actions/action_panels.h"
#include "client/ui/controls/glow_button.h"
#include "client/ui/menus/menu_item_tags.h"
#include "client/ui/main/main_form_server.h"
#include "support/fb_test_db.h"

namespace kx {
namespace {

class MainNavigationServer : public MainFormServer {};

TEST_F(MainNavigationServer, FollowsTheLoginsRights) {
    auto main = MakeMainWithA();
    TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(Db(*main, "A"), true);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return session->DbInfo.SecurityLevel == 3; }, 15000));
    // The administrator of a 4.x database sees the administration page.
    ASSERT_EQ(session->Generation(), 4);
    const TActionPanels& panels = main->ActionPanels();
    EXPECT_TRUE(panels.Pages().isTabVisible(panels.Pages().indexOf(&panels.AdminPage())));
    // Rights read again for a user of level 1.
    session->DbInfo.SecurityLevel = 1;
    main->setSecurity2(session, session->GetSecurityLevel());
    EXPECT_FALSE(panels.Pages().isTabVisible(panels.Pages().indexOf(&panels.AdminPage())));
    bool wizard = false;
    for (const auto& entry : panels.Settings().Actions()) wizard |= entry->Action == main->acClassesN2;
    EXPECT_TRUE(wizard);
    // The window-rights entries carry the images of their actions.
    main->FillSecurityEntries(*session);
    EXPECT_EQ(session->SecHideItems[10].ImageIndex, TfrmMain::ImageIndex(main->findChild<QAction*>("acClasses")));
    EXPECT_EQ(session->SecHideItems[10].Name, "Sec.Hide.TfrmClasses");
}

TEST_F(MainNavigationServer, SolutionsMenuChoosesTheDatabase) {
    auto main = MakeMainWithA();
    TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(Db(*main, "A"), true);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return main->bSolutions->isEnabled(); }, 15000));
    emit main->pumSolutions->aboutToShow();
    std::vector<QAction*> ofA;
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* item : menu->actions()) {
            if (item->menu()) collect(item->menu());
            TMenuItemTag* tag = ItemTag(item);
            if (auto* kod = dynamic_cast<TKX_KOD*>(tag); kod && kod->Session == session) ofA.push_back(item);
            if (auto* sol = dynamic_cast<TKX_SOL_ID*>(tag); sol && sol->Session == session) ofA.push_back(item);
        }
    };
    collect(main->pumSolutions);
    ASSERT_FALSE(ofA.empty());
    EXPECT_FALSE(main->SolutionChosen);
    ofA.front()->trigger();
    EXPECT_TRUE(main->SolutionChosen);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);

    // The login and the choice show the database without a solution by themselves.
    EXPECT_EQ(main->bSolutionsButton->Caption(), "A");
    EXPECT_EQ(main->tbSOLs->text().toStdString(), "A");
    EXPECT_EQ(main->bSolutionsButton->ImageIndex(), 3);
}

// The button follows the login, the choice of a solution and the logout.
TEST_F(MainNavigationServer, SolutionsButtonShowsTheActiveSolution) {
    test::FbTestDb(test::FbTestDb::ExistingFile{}, a)
        .Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, SHORTNAME, INSTALL_HASH) VALUES (7, 'Sklad', 'SKLAD', 'h7');\n"
             "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (8, 'Bez zkratky', 'h8');\ncommit;\n");
    auto main = MakeMainWithA();
    TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(Db(*main, "A"), true);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return session->Solutions->FilledFromServer(); }, 15000));
    // The list from the server makes its first solution the active one.
    // A solution stored without a short name shows its name in upper case.
    const std::map<int, std::string> captions{{7, "SKLAD, Sklad"}, {8, "BEZ ZKRATKY, Bez zkratky"}};
    ASSERT_EQ(captions.count(session->SolIdValue()), 1u) << session->SolIdValue();
    EXPECT_EQ(main->bSolutionsButton->Caption(), captions.at(session->SolIdValue()));
    const auto choose = [&](int solId) {
        emit main->pumSolutions->aboutToShow();
        std::function<QAction*(QMenu*)> find = [&](QMenu* menu) -> QAction* {
            for (QAction* item : menu->actions()) {
                if (item->menu())
                    if (QAction* found = find(item->menu())) return found;
                if (auto* sol = dynamic_cast<TKX_SOL_ID*>(ItemTag(item)); sol && sol->SolId == solId) return item;
            }
            return nullptr;
        };
        QAction* item = find(main->pumSolutions);
        ASSERT_NE(item, nullptr) << solId;
        item->trigger();
    };
    for (const int solId : {7, 8, 7}) {
        choose(solId);
        EXPECT_EQ(main->bSolutionsButton->Caption(), captions.at(solId));
        EXPECT_EQ(main->tbSOLs->text().toStdString(), captions.at(solId));
        EXPECT_EQ(main->bSolutionsButton->accessibleName().toStdString(), captions.at(solId));
    }
    main->Connections()->CurrentConnection = Db(*main, "A");
    main->acLogOutExecute();
    ASSERT_TRUE(WaitUntil([&] { return main->bSolutionsButton->Caption() == "Připojit"; }, 15000))
        << main->bSolutionsButton->Caption() << " state " << int(Db(*main, "A")->LoginState) << " active "
        << session->Active << " " << (main->ActiveSession() != nullptr);
}

}  // namespace
}  // namespace kx

#include <QLineEdit>

#include "client/ui/connections/connections_frame.h"
#include "client/ui/pickers/search_popup.h"

namespace kx {
namespace {

TEST_F(MainNavigationServer, FullTextBoxSearchesOnlyALoggedInSelection) {
    auto main = MakeMain(DatabaseXml("A", true));
    ASSERT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn) << ::testing::PrintToString(boxes);
    ASSERT_EQ(QuickSearchWindow(), nullptr);
    // B is not logged in: the box does nothing.
    main->Connections()->CurrentConnection = Db(*main, "B");
    ASSERT_NE(Db(*main, "B")->LoginState, lsLoggedIn);
    main->edFullText->setText("abc");
    EXPECT_EQ(QuickSearchWindow(), nullptr);
    main->edFullText->clear();
    main->Connections()->CurrentConnection = Db(*main, "A");
    ASSERT_TRUE(WaitUntil([&] { return main->bSolutions->isEnabled(); }, 15000));
    main->edFullText->setText("abc");
    ASSERT_NE(QuickSearchWindow(), nullptr);
    // The box keeps the focus and its text.
    EXPECT_EQ(main->edFullText->text().toStdString(), "abc");
    delete QuickSearchWindow();
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

TEST_F(MainNavigationServer, SolutionsButtonClickByLoginState) {
    auto main = MakeMain(DatabaseXml("A", true));
    std::vector<std::string> homePages;
    // The login's own home page (its flag set) is not the button's.
    main->Hooks.ShowHomePage = [&](TConnectionRec& rec, bool afterLogin) -> QWidget* {
        if (!afterLogin) homePages.push_back(rec.Alias.str());
        return nullptr;
    };
    // Not logged in: the click logs the selection in.
    main->Connections()->CurrentConnection = Db(*main, "A");
    main->bSolutionsButton->Click();
    ASSERT_TRUE(WaitUntil([&] { return Db(*main, "A")->LoginState == lsLoggedIn; }, 15000));
    EXPECT_TRUE(homePages.empty());
    // Logged in: its home page.
    main->Connections()->CurrentConnection = Db(*main, "A");
    main->bSolutionsButton->Click();
    EXPECT_EQ(homePages, std::vector<std::string>{"A"});
}

TEST_F(MainNavigationServer, LogoutForgetsTheRememberedCredentials) {
    auto main = MakeMainWithA();
    TConnectionsManager& manager = main->Connections()->Manager();
    manager.LastUser = "SYSDBA";
    manager.LastPassword = "scrambled";
    main->Connections()->CurrentConnection = Db(*main, "A");
    main->acLogOutExecute();
    ASSERT_TRUE(WaitUntil([&] { return Db(*main, "A")->LoginState != lsLoggedIn; }, 15000));
    EXPECT_EQ(manager.LastUser, "");
    EXPECT_EQ(manager.LastPassword, "");
}

TEST_F(MainNavigationServer, DesktopAfterLoadOpensAHomePageForTheCurrentDatabase) {
    auto main = MakeMainWithA();
    std::vector<std::string> homePages;
    // The login's own home page (its flag set) may come at any tick of the
    // wait below; only the desktop's counts here.
    main->Hooks.ShowHomePage = [&](TConnectionRec& rec, bool afterLogin) -> QWidget* {
        if (!afterLogin) homePages.push_back(rec.Alias.str());
        return nullptr;
    };
    ASSERT_TRUE(WaitUntil([&] { return !main->DskAfterLoadMustWait(); }, 15000));
    main->Connections()->CurrentConnection = Db(*main, "A");
    main->DesktopManager()->SetActive(false);
    main->TimerDskAfterLoad.start();
    main->TimerDskAfterLoadTimer();
    EXPECT_FALSE(main->TimerDskAfterLoad.isActive());
    EXPECT_TRUE(main->DesktopManager()->Active());
    EXPECT_EQ(homePages, std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace kx

#include <QTreeWidget>

namespace kx {
namespace {

TEST_F(MainNavigationServer, OpenLastLogsInToTheRememberedOrTheFirstDatabase) {
    auto main = MakeMain(DatabaseXml("A", true), DatabaseXml("B", true));
    KartexConf().OneConnection = false;
    const auto loggedIn = [&](const char* alias) { return Db(*main, alias)->LoginState == lsLoggedIn; };
    TKartexOpenDatabaseList& open = *OpenDatabases();
    // The remembered database.
    open.LastServer = "localhost";
    open.LastPort = Port();
    open.LastAlias = "B";
    main->acOpenLast->trigger();
    EXPECT_TRUE(loggedIn("B")) << ::testing::PrintToString(boxes);
    EXPECT_FALSE(loggedIn("A"));

    // After a solution choice the others are closed first.
    main->SolutionChosen = true;
    open.LastAlias = "A";
    main->acOpenLast->trigger();
    EXPECT_FALSE(main->SolutionChosen);
    EXPECT_TRUE(loggedIn("A")) << ::testing::PrintToString(boxes);
    EXPECT_FALSE(loggedIn("B"));

    // A database the connections window does not know: its first one, focused.
    main->SolutionChosen = true;
    open.LastAlias = "NOWHERE";
    QTreeWidget* tree = main->Connections()->Tree();
    ASSERT_GT(tree->topLevelItemCount(), 0);
    ASSERT_GT(tree->topLevelItem(0)->childCount(), 0);
    const std::string first = main->Connections()->RecordOf(tree->topLevelItem(0)->child(0))->Alias.str();
    main->acOpenLast->trigger();
    EXPECT_TRUE(loggedIn(first.c_str())) << ::testing::PrintToString(boxes);
    EXPECT_FALSE(loggedIn(first == "A" ? "B" : "A"));
    EXPECT_EQ(main->Connections()->CurrentConnection, Db(*main, first));
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// The entries of the Show menu that stand for universal views.
std::vector<std::string> ViewEntries(TfrmMain& main) {
    std::vector<std::string> names;
    for (QAction* item : main.findChildren<QAction*>())
        if (item->property("universalView").toBool() && !item->isSeparator() && !item->objectName().isEmpty())
            names.push_back(item->text().toStdString());
    return names;
}

TEST_F(MainNavigationServer, ViewsMenuFollowsTheLoginAndTheLogout) {
    auto main = MakeMainWithA();
    TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(Db(*main, "A"), true);
    ASSERT_NE(session, nullptr);
    // The login made the menu for the logged-in database.
    EXPECT_EQ(main->ViewsMenuSession(), session);
    // Its views change (the session's announcement of new template headers).
    TTemplateItem view;
    view.Header.Kind = tkQuery;
    view.Header.Name = "Sklad";
    view.Header.Special = "_VIEW_TREE";
    // Whatever the login loads has come (the extended information replaces the views).
    ASSERT_TRUE(WaitUntil([&] { return main->bSolutions->isEnabled() && session->LoadFlags == 0; }, 15000));
    session->TemplateItems = {view};
    ASSERT_TRUE(session->OnTemplateHeaders);
    session->OnTemplateHeaders(*session);
    EXPECT_EQ(ViewEntries(*main), std::vector<std::string>{"Sklad"});
    // The logout takes them away.
    main->Connections()->CurrentConnection = Db(*main, "A");
    main->acLogOutExecute();
    ASSERT_TRUE(WaitUntil([&] { return Db(*main, "A")->LoginState != lsLoggedIn; }, 15000));
    ASSERT_TRUE(WaitUntil([&] { return ViewEntries(*main).empty(); }, 15000));
    EXPECT_EQ(main->ViewsMenuSession(), nullptr);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
    // Logged in again: the menu follows the new login.
    ASSERT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn) << ::testing::PrintToString(boxes);
    EXPECT_EQ(main->ViewsMenuSession(), OpenDatabases()->FindByConnection(Db(*main, "A"), true));
}

}  // namespace
}  // namespace kx

#include <QToolButton>

#include "client/core/net/oms_request.h"

namespace kx {
namespace {

// A window that takes the panels' requests and keeps the last one.
class TPanelRequests : public TWaiting {
public:
    using TWaiting::TWaiting;
    bool AcceptsCommand(std::string_view name) const override {
        for (std::string_view taken : {"showReport", "showFilter", "showUserForm", "newObject"})
            if (name.ends_with(taken)) return true;
        return false;
    }
};

constexpr char kClickInfo[] =
    "<EXTENDED_INFO sol_id=\"1\">"
    "<REPORTS><REPORT location=\"Sestavy/Prodej\" name=\"Prodej\" template_id=\"7\"/></REPORTS>"
    "<FILTERS><FILTER location=\"Filtry/Dlužníci\" name=\"Dlužníci\" template_id=\"10\"/></FILTERS>"
    "<OBJECT_CLASSES><FORM location=\"frm\" name=\"Karta\" template_id=\"15\" sol_id=\"1\" class_id=\"7\" "
    "class_name=\"Firma\" cn_cnt=\"2\"/></OBJECT_CLASSES>"
    "<ACTIONS><FORM location=\"Invoice\" name=\"Faktura\" template_id=\"5\" langid=\"CZ\"/></ACTIONS>"
    "</EXTENDED_INFO>";

TEST_F(MainNavigationServer, ActionPanelClicksSendTheirEntriesRequests) {
    auto main = MakeMainWithA();
    TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(Db(*main, "A"), true);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return main->bSolutions->isEnabled() && session->LoadFlags == 0; }, 15000));
    ASSERT_TRUE(session->ExInfo->LoadFromStream(kClickInfo));
    main->FollowActiveSession(true);
    ASSERT_EQ(main->PanelsSession(), session);
    auto* taker = new TPanelRequests(main.get(), "TPanelRequests");
    const auto click = [&](TActionPanel* panel) -> TOMS_Request* {
        taker->FreeCommandRequest();
        if (panel->Buttons().size() != 1u || !panel->Buttons().front()->Button) return nullptr;
        panel->Buttons().front()->Button->click();
        return taker->CommandRequest.get();
    };
    struct TCase {
        TActionPanel* Panel;
        std::string Command;
        std::vector<std::pair<std::string, std::string>> Params;
    };
    const TCase cases[] = {
        {&main->ActionPanels().Reports(), "showReport", {{"tmplLocation", "Sestavy/Prodej"}, {"show", "simple"}}},
        {&main->ActionPanels().Filters(), "showFilter", {{"tmplLocation", "Filtry/Dlužníci"}, {"show", "simple"}}},
        {&main->ActionPanels().Actions(),
         "showUserForm",
         {{"tmplLangid", "CZ"}, {"tmplLocation", "Invoice"}, {"editable", "1"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Command);
        TOMS_Request* request = click(c.Panel);
        ASSERT_NE(request, nullptr) << ::testing::PrintToString(boxes);
        EXPECT_TRUE(request->GetName().ends_with(c.Command)) << request->GetName();
        for (const auto& [name, value] : c.Params) EXPECT_EQ(request->GetParam(name), value) << name;
    }

    // A new object goes under the filters window's focused item, else to a place the user picks.
    std::optional<TRPL_KEY> focused = TRPL_KEY{1, 42};
    main->FocusedFilterItem = [&](TKartexOpenDatabase&) { return focused; };
    TOMS_Request* request = click(&main->ActionPanels().NewObjects());
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->GetName().ends_with("newObject")) << request->GetName();
    EXPECT_EQ(request->GetParam("ckey"), "1,7");
    EXPECT_EQ(request->GetParam("ukey"), "1,42");
    EXPECT_EQ(request->GetParam("asFirst"), "0");
    EXPECT_EQ(request->GetParam("location"), "frm");
    focused.reset();
    request = click(&main->ActionPanels().NewObjects());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetParam("ukey"), "");
    EXPECT_EQ(request->GetParam("selunder"), "Vyberte umístění");
    EXPECT_NE(request->GetParam("locationSelect").find("/*2 x exists*/"), std::string::npos);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

}  // namespace
}  // namespace kx
