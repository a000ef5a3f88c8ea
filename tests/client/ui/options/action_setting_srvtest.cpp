// The action settings window on a database of the real KxSrv4: the reports
// of its solution chosen and ordered, the order stored as the user's rows.
#include "client/ui/main/main_form_server.h"

#include <QAbstractButton>

#include "client/core/session/ex_info_list.h"
#include "client/ui/options/action_setting_window.h"
#include "support/fb_test_db.h"

namespace kx {
namespace {

// Runs the action settings window from the main window's action down to the rows stored in the
// database. The fixture first adds solution 7 with access for the user, then Open logs in, waits
// for the session, adds three reports, reloads the session's list and opens the window. The tests
// edit the chosen list through the window's actions or trees, and StoredOrder reads the outcome
// from the database itself, not from the client's memory. The steps in Open depend on each other,
// so their order has to stay.
class ActionSettings : public MainFormServer {
protected:
    void SetUp() override {
        // The base comes first, because the statements below open its database as an existing
        // file.
        MainFormServer::SetUp();
        test::FbTestDb(test::FbTestDb::ExistingFile{}, a)
            .Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, SHORTNAME, INSTALL_HASH) VALUES (7, 'Sklad', 'SKLAD', 'h7');\n"
                 "INSERT INTO SECURITY_SOLUTIONS (USER_NAME, SOL_ID, R_ACCESS) VALUES ('SYSDBA', 7, 1);\ncommit;\n");
    }
    // Three reports of the solution in the client's language.
    void AddReports(const std::string& langId) {
        // The inserts are gathered into one script with a single commit, so the three reports
        // become visible to the client together.
        std::string sql;
        for (const int id : {1, 2, 3})
            sql += "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, CAPTION, PRODUCTID, LANGID, "
                   "LAST_UPDATE) VALUES (7, " + std::to_string(id) + ", 'R" + std::to_string(id) + "', 'rpt', 'Report " +
                   std::to_string(id) + "', 'KARTEX', '" + langId + "', '2024-03-01 10:00:00');\n";
        test::FbTestDb(test::FbTestDb::ExistingFile{}, a).Run(sql + "commit;\n");
    }

    // The main window with A logged in and the window open from the navigation's action.
    TfrmActionSetting* Open() {
        main = MakeMainWithA();
        InstallActionSettingWindow(*main);
        session = OpenDatabases()->FindByConnection(Db(*main, "A"), true);
        // Waits until the session has its list, has taken solution 7 and has no load pending. The
        // null check in front guards the lookup above, which may find nothing.
        if (!session || !WaitUntil([&] { return session->ExInfo && session->SolIdValue() == 7 && session->LoadFlags == 0; },
                                   15000)) {
            // A fatal assertion cannot be used in a function that returns a value, so the failure
            // is recorded and null returned; the callers assert on that.
            ADD_FAILURE() << "no session of solution 7: " << (session ? session->SolIdValue() : -100) << " flags "
                          << (session ? session->LoadFlags : -1);
            return nullptr;
        }
        // The language is set before the reload and matches the language of the inserted rows.
        OpenDatabases()->LangId = "CZ";
        AddReports("CZ");
        // The list was loaded at login, before the reports existed, so it has to be loaded again.
        // The window is opened only once all three have arrived.
        session->LoadExtendedInfo();
        if (!WaitUntil([&] { return session->ExInfo->GetKindCount(eikRPT) == 3; }, 15000)) {
            ADD_FAILURE() << "reports " << session->ExInfo->GetKindCount(eikRPT) << " of " << session->ExInfo->GetCount()
                          << " language " << OpenDatabases()->LangId;
            return nullptr;
        }
        main->acBtnOrderExecute();
        // The window is looked up among the main window's children; the result is null if the
        // action opened none.
        return main->findChild<TfrmActionSetting*>();
    }
    std::vector<std::string> Chosen(TfrmActionSetting& w) const {
        std::vector<std::string> names;
        // A null parent stands for the invisible root, so this walks the top level of the chosen
        // list from first to last.
        for (PVirtualNode n = w.vstOutputActions->GetFirstChild(nullptr); n; n = w.vstOutputActions->GetNextSibling(n))
            names.push_back(w.Trees().DisplayText(n));
        return names;
    }
    PVirtualNode ChosenNode(TfrmActionSetting& w, const std::string& name) const {
        for (PVirtualNode n = w.vstOutputActions->GetFirstChild(nullptr); n; n = w.vstOutputActions->GetNextSibling(n))
            if (w.Trees().DisplayText(n) == name) return n;
        // Null when the name is not in the list; the tests ask for names they have just seen
        // there.
        return nullptr;
    }
    // NAME=DATA of the user's report order rows.
    std::map<std::string, std::string> StoredOrder() const {
        std::map<std::string, std::string> rows;
        for (const test::IsqlRow& row : test::FbTestDb(test::FbTestDb::ExistingFile{}, a)
                                            .Query("SELECT NAME, DATA FROM CONF_USERSOL WHERE USER_NAME = 'SYSDBA' AND "
                                                   "SOL_ID = 7 AND SECTION = 'BTN_RPT_ORDER';"))
            rows[row.at("NAME")] = row.at("DATA");
        return rows;
    }

    std::unique_ptr<TfrmMain> main;
    // Not owned here: it is looked up in the list of open databases and stays null until Open has
    // run.
    TKartexOpenDatabase* session = nullptr;
};

TEST_F(ActionSettings, TheThirdMovedToTheTopPostsOrdersOneTwoThree) {
    TfrmActionSetting* window = Open();
    ASSERT_NE(window, nullptr) << ::testing::PrintToString(boxes);
    EXPECT_EQ(window->Connection, Db(*main, "A"));
    // The reports' kind root over its three leaves, all shown: chosen, their leaves greyed.
    PVirtualNode root = window->vstInputActions->GetFirstChild(nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(window->Trees().DisplayText(root), "Sestavy");
    EXPECT_EQ(Chosen(*window), (std::vector<std::string>{"R1", "R2", "R3"}));
    EXPECT_FALSE(window->Modified());
    // All taken off, then added again.
    window->acRemAll->trigger();
    EXPECT_TRUE(Chosen(*window).empty());
    window->vstInputActions->setFocus();
    // Adding works from the selection in the left tree, so the focus goes there before the leaves
    // are selected.
    window->vstInputActions->SetFocusedNode(window->vstInputActions->GetFirstChild(root));
    for (PVirtualNode leaf = window->vstInputActions->GetFirstChild(root); leaf;
         leaf = window->vstInputActions->GetNextSibling(leaf)) {
        EXPECT_FALSE(window->vstInputActions->IsDisabled(leaf));
        window->vstInputActions->SetSelected(leaf, true);
    }
    // The enabled states are brought up to date by hand, so the check does not depend on when the
    // window would do it.
    window->UpdateActions();
    ASSERT_TRUE(window->acAdd->isEnabled());
    window->acAdd->trigger();
    ASSERT_EQ(Chosen(*window), (std::vector<std::string>{"R1", "R2", "R3"}));
    for (PVirtualNode leaf = window->vstInputActions->GetFirstChild(root); leaf;
         leaf = window->vstInputActions->GetNextSibling(leaf))
        EXPECT_TRUE(window->vstInputActions->IsDisabled(leaf));

    window->vstOutputActions->setFocus();
    // R3 is last, which is why moving down must be disabled while moving up is possible.
    window->vstOutputActions->SetFocusedNode(ChosenNode(*window, "R3"));
    window->UpdateActions();
    EXPECT_FALSE(window->acDown->isEnabled());
    // The first step gives R1, R3, R2 and the second R3, R1, R2. R3 then stands first and moving
    // up is disabled.
    for (int i = 0; i < 2; ++i) window->acUp->trigger();
    EXPECT_EQ(Chosen(*window), (std::vector<std::string>{"R3", "R1", "R2"}));
    EXPECT_TRUE(window->Modified());
    EXPECT_FALSE(window->acUp->isEnabled());
    window->acPostChanges->trigger();
    // Stored places count from 1 in list order: R3 gets 1, R1 gets 2 and R2 gets 3.
    const std::map<std::string, std::string> ordered{{"R1", "2"}, {"R2", "3"}, {"R3", "1"}};
    ASSERT_TRUE(WaitUntil([&] { return StoredOrder() == ordered; }, 15000)) << ::testing::PrintToString(StoredOrder());

    // R2 taken off the list: its leaf is enabled again and it keeps no place.
    window->vstOutputActions->clearSelection();
    window->vstOutputActions->SetSelected(ChosenNode(*window, "R2"), true);
    window->acRem->trigger();
    EXPECT_EQ(Chosen(*window), (std::vector<std::string>{"R3", "R1"}));
    EXPECT_FALSE(window->vstInputActions->IsDisabled(window->vstInputActions->GetNextSibling(
        window->vstInputActions->GetFirstChild(root))));
    // The pointer turns null if the window is deleted, so the wait below can ask about it without
    // touching a dead object.
    QPointer<TfrmActionSetting> open(window);
    window->acOK->trigger();
    // A report taken off keeps its row with the place -1; the other two keep 1 and 2.
    const std::map<std::string, std::string> posted{{"R1", "2"}, {"R2", "-1"}, {"R3", "1"}};
    ASSERT_TRUE(WaitUntil([&] { return StoredOrder() == posted; }, 15000)) << ::testing::PrintToString(StoredOrder());
    ASSERT_TRUE(WaitUntil([&] { return open.isNull() || open->isHidden(); }, 5000));
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

TEST_F(ActionSettings, CancelOnTheCloseQuestionKeepsTheWindowNoDiscards) {
    TfrmActionSetting* window = Open();
    ASSERT_NE(window, nullptr) << ::testing::PrintToString(boxes);
    window->Trees().Remove(window->vstOutputActions->GetFirstChild(nullptr));
    ASSERT_EQ(Chosen(*window), (std::vector<std::string>{"R2", "R3"}));
    ASSERT_TRUE(window->Modified());
    QPointer<TfrmActionSetting> open(window);
    struct Answer {
        const char* button;
        bool stays;
    };
    // Cancel has to come first: answering No closes the window and leaves nothing to ask again.
    for (const Answer& answer : {Answer{"sbThird", true}, Answer{"sbSecond", false}}) {
        // The click is arranged before Close, because the modal question holds up the call until
        // it is answered.
        test::ClickOnModal(answer.button);
        window->Close();
        QCoreApplication::processEvents();
        EXPECT_EQ(!open.isNull() && open->isVisible(), answer.stays) << answer.button;
    }
    // No: nothing was stored, the items keep their state.
    EXPECT_TRUE(StoredOrder().empty());
    // R1 was taken off the list in the window, yet its item is still visible: the edit lives in
    // the trees until it is posted.
    for (int i = 0; i < session->ExInfo->GetCount(); ++i)
        if (session->ExInfo->GetItem(i).Kind == eikRPT) EXPECT_TRUE(session->ExInfo->GetItem(i).Visible);
}

}  // namespace
}  // namespace kx
