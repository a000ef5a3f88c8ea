// The command executor against the real KxSrv4: kinds and result codes, the
// connection a command goes to and the one deferred command, the window
// security check, shellExec without a shell, and sql with its replies.
#include <QMessageBox>
#include <QPlainTextEdit>

#include <sys/stat.h>

#include "client/ui/command_form_classes.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/search/search_window.h"
#include <QCheckBox>
#include <QComboBox>
#include "common/files/file_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "client/ui/main/main_form_server.h"
#include "support/fb_test_db.h"

namespace kx {
namespace {

class CommandExecutorServer : public MainFormServer {
protected:
    // The main window with A logged in; shown objects are recorded.
    std::unique_ptr<TfrmMain> MakeLoggedIn() {
        auto main = MakeMainWithA();
        main->Executor().Services.ShowObject = [this](TConnectionRec* c, const TRPL_KEY& key) {
            shown.push_back({c, key});
            return 0;
        };
        return main;
    }
    int Run(TfrmMain& main, const std::string& command, const std::string& params, const std::string& extra = {}) {
        errMess.clear();
        return main.ExecuteCommand(nullptr, command, params, {}, extra, errMess, true);
    }

    struct TShown {
        TConnectionRec* Connection;
        TRPL_KEY Key;
    };
    std::vector<TShown> shown;
    std::string errMess;
};

TEST_F(CommandExecutorServer, KindsNamesAndResultCodes) {
    auto main = MakeLoggedIn();
    TConnectionRec* a = Db(*main, "A");
    struct TCase {
        std::string Command, Params;
        int Result;
        std::string ErrMess;
        std::optional<TRPL_KEY> Shown;
    } cases[] = {
        {"showObject", "\"key=5,6\"", 0, "", TRPL_KEY{5, 6}},
        {"system.showObject", "12,34", 0, "", TRPL_KEY{12, 34}},
        {"x.y", "", -1, "Neznámý příkaz: \"x.y\"", std::nullopt},
        {"system.noSuchCommand", "a=1", 0, "", std::nullopt},
        {"duplicateObject", "\"key=1,2\",\"ukey=1,2\"", -5, "Objekt nelze duplikovat sám pod sebe.", std::nullopt},
        {"securityTheme", "", -5, "", std::nullopt},
        {"showObject", "server=localhost:1,dbalias=NOPE", 1, "Spojení nebylo nalezeno.", std::nullopt},
        // Logged in already: only focused.
        {"loginDatabase", "server=localhost:" + Port() + ",dbalias=A", 0, "", std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Command + " " + c.Params);
        shown.clear();
        boxes.clear();
        EXPECT_EQ(Run(*main, c.Command, c.Params), c.Result);
        EXPECT_EQ(errMess, c.ErrMess);
        EXPECT_EQ(boxes.size(), c.Result == 0 ? 0u : 1u) << ::testing::PrintToString(boxes);
        ASSERT_EQ(shown.size(), c.Shown ? 1u : 0u);
        if (c.Shown) {
            EXPECT_EQ(shown[0].Connection, a);
            EXPECT_EQ(shown[0].Key.DbID, c.Shown->DbID);
            EXPECT_EQ(shown[0].Key.ID, c.Shown->ID);
        }
    }
    EXPECT_FALSE(main->Executor().Busy());
    // The class tree opens on the active database, which has no solution: the
    // window closes and says why, once.
    boxes.clear();
    EXPECT_EQ(Run(*main, "showClasses", ""), 0);
    EXPECT_TRUE(WaitUntil([&] { return !boxes.empty(); }));
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_NE(boxes[0].find("Knihovna řešení"), std::string::npos) << boxes[0];
    // showDatabases brings the connections window up.
    main->frmConns()->hide();
    EXPECT_EQ(Run(*main, "showDatabases", ""), 0);
    EXPECT_FALSE(main->frmConns()->isHidden());
    // Watched command activity goes to the connections console.
    EXPECT_NE(main->Connections()->Console()->toPlainText().toStdString().find("OMS:  system.showObject 12,34"),
              std::string::npos);

    // newObject without a class asks for one; cancelled: -5 and no error box.
    boxes.clear();
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<TfrmClassPopup*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        asked = true;
        WaitUntil([&] { return picker->PendingCount() == 0; });
        picker->sbCancel->click();
    });
    EXPECT_EQ(Run(*main, "newObject", "\"ukey=1,2\""), -5);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);

    // A script method gets the values of the parameters, names dropped.
    std::vector<std::string> call;
    main->Executor().Services.ExecuteScriptMethod = [&](const std::string& script, const std::string& method,
                                                        const StringList& values) {
        call = {script, method};
        call.insert(call.end(), values.begin(), values.end());
    };
    EXPECT_EQ(Run(*main, "script.Tools.Run", "a=1,\"b=x y\""), 0);
    EXPECT_EQ(call, (std::vector<std::string>{"tools", "Run", "1", "x y"}));

    // The start command: /C, the command, and ";"-separated parameters.
    shown.clear();
    boxes.clear();
    EXPECT_TRUE(main->Hooks.RunStartCommand({"/c", "showObject", "key=3,4;x=1"}));
    EXPECT_FALSE(main->Hooks.RunStartCommand({"/C"}));
    EXPECT_TRUE(main->Hooks.RunStartCommand({"-C", "x.y"}));  // fails without a box
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Key.ID, 4);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

// A reports window of the tests: it takes the report commands.
class TReports : public TWaiting {
public:
    using TWaiting::TWaiting;
    bool AcceptsCommand(std::string_view name) const override { return name.ends_with("showReports"); }
};

// The search command sets the connection's search window: the match, the
// advanced options with exactly the boxes named, and the text searched.
TEST_F(CommandExecutorServer, SearchWindowOfTheSearchCommandChecksTheNamedBoxesAndSearches) {
    auto main = MakeLoggedIn();
    TConnectionRec* a = Db(*main, "A");
    TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(a, true);
    ASSERT_NE(session, nullptr);
    // A 4.x window needs a current solution.
    session->Solutions->SetActiveSolution(1);
    std::vector<std::string> sent;
    const auto send = a->OnSendCommand;
    a->OnSendCommand = [&sent, send](TConnectionData* c, const std::string& command, const std::string& params,
                                     const std::string& id) {
        if (command == "search") sent.push_back(params);
        return send(c, command, params, id);
    };
    ASSERT_EQ(Run(*main, "search",
                  "server=localhost:" + Port() + ",dbalias=A,searchtext=abc,searchscope=all,\"options=name,props\""),
              0)
        << errMess;
    auto* search = qobject_cast<TfrmSearch4*>(main->FindChildWindow("TfrmSearch4", a));
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->AdvancedVisible());
    std::vector<std::string> checked;
    for (QCheckBox* b : {search->cbName, search->cbLabel, search->cbNote, search->cbRelations, search->cbProperties,
                         search->cbRecycleBin, search->cbDetailed, search->cbGUID})
        if (b->isChecked()) checked.push_back(b->objectName().toStdString());
    EXPECT_EQ(checked, (std::vector<std::string>{"cbName", "cbProperties"}));
    EXPECT_EQ(sent, std::vector<std::string>{"\"maxrecs=100\",\"text=abc\",match=all,\"scope=name,properties\",SOL_ID=" +
                                             session->GetSolId() + ",Case=0"});
    // The window of the connection is used again.
    EXPECT_EQ(Run(*main, "search", "server=localhost:" + Port() + ",dbalias=A,searchscope=exact"), 0);
    EXPECT_EQ(main->FindChildWindow("TfrmSearch4", a), search);
    EXPECT_EQ(search->Match(), 0);
}

TEST_F(CommandExecutorServer, ListWindowsAreReusedAndRequestsGoToTheWindowThatTakesThem) {
    auto main = MakeLoggedIn();
    int made = 0;
    main->FormClasses.Register("TfrmIcons4", [&](QWidget* owner, const std::string&) {
        ++made;
        return new TWaiting(owner, "TfrmIcons4");
    });
    EXPECT_EQ(Run(*main, "showIcons", ""), 0);
    EXPECT_EQ(Run(*main, "showIcons", ""), 0);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Run(*main, "showIcons", "opennew=1"), 0);
    EXPECT_EQ(made, 2);
    for (TQVC_Form* form : main->ChildForms())
        if (form->ClassName() == "TfrmIcons4") EXPECT_EQ(form->GetConnection(), Db(*main, "A"));

    // No window takes the request yet: -2; then a class that takes it opens once and is reused.
    boxes.clear();
    EXPECT_EQ(Run(*main, "showReports", ""), -2);
    EXPECT_EQ(boxes.size(), 1u);
    int reports = 0;
    main->FormClasses.Register("TfrmReportsUI", [&](QWidget* owner, const std::string&) {
        ++reports;
        return new TReports(owner, "TfrmReportsUI");
    });
    RegisterCommandFormClass({"TfrmReportsUI", [](std::string_view name) { return name.ends_with("showReports"); }});
    EXPECT_EQ(Run(*main, "showReports", ""), 0) << errMess;
    EXPECT_EQ(Run(*main, "showReports", ""), 0) << errMess;
    EXPECT_EQ(reports, 1);
}

TEST_F(CommandExecutorServer, ACommandForALoggedOutDatabaseWaitsForItsLoginAndRunsOnce) {
    auto main = MakeLoggedIn();
    KartexConf().AskForRedirect = true;
    answer = IDYES;
    boxes.clear();
    const std::string params = "server=localhost:" + Port() + ",dbalias=B,\"key=7,8\"";
    EXPECT_EQ(Run(*main, "showObject", params), -3);
    EXPECT_TRUE(main->Executor().CommandPending());
    ASSERT_TRUE(WaitUntil([&] { return !shown.empty(); }, 15000)) << ::testing::PrintToString(boxes);
    test::DrainEvents();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Connection, Db(*main, "B"));
    EXPECT_EQ(shown[0].Key.ID, 8);
    EXPECT_EQ(Db(*main, "B")->LoginState, lsLoggedIn);
    // The redirect question came once, before the deferral; no error box.
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_NE(boxes[0].find("Přepnout"), std::string::npos);
    EXPECT_FALSE(main->Executor().CommandPending());
    EXPECT_FALSE(main->Executor().RedirectAsked);

    // Declining the redirect: no connection, no error box.
    answer = IDNO;
    boxes.clear();
    main->Connections()->FocusDatabase(Db(*main, "A"));
    EXPECT_EQ(Run(*main, "showObject", params), -4);
    EXPECT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
}

TEST_F(CommandExecutorServer, AHiddenWindowIsDeniedAfterOneWarning) {
    auto main = MakeLoggedIn();
    TKartexOpenDatabase* session = HideWindowOnA(*main, "Sec.Hide.TfrmClasses");
    ASSERT_NE(session, nullptr);
    boxes.clear();
    EXPECT_EQ(Run(*main, "showClasses", ""), -7);
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_NE(boxes[0].find(session->SecHideItems[10].Caption), std::string::npos) << boxes[0];
}

TEST_F(CommandExecutorServer, ShellExecStartsTheProgramWithItsArgumentsAndNoShell) {
    auto main = MakeLoggedIn();
    test::TempDir dir;
    const std::string script = (dir.path() / "args.sh").string();
    test::WriteFile(script, "#!/bin/sh\ncd \"$(dirname \"$0\")\"\nprintf '%s\\n' \"$@\" > args.tmp && mv args.tmp args.txt\n");
    chmod(script.c_str(), 0755);
    const std::string params = "filename=" + script + ",\"cmdparams=\"\"a b\"\" $(touch y)\"";
    EXPECT_EQ(Run(*main, "shellExec", params), 0) << errMess;
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir.path() / "args.txt"); }, 15000));
    std::string args;
    ASSERT_TRUE(LoadFileToString(args, (dir.path() / "args.txt").string()));
    EXPECT_EQ(args, "a b\n$(touch\ny)\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "y"));
    EXPECT_FALSE(std::filesystem::exists("y"));

    // Only "open" is known; a missing file fails too.
    boxes.clear();
    EXPECT_EQ(Run(*main, "shellExec", "filename=" + script + ",cmdverb=print"), -2);
    EXPECT_EQ(errMess.rfind("Soubor \"" + script + "\" nelze otevřít.\r\n\r\n", 0), 0u) << errMess;
    EXPECT_EQ(Run(*main, "shellExec", "filename=" + (dir.path() / "none.sh").string()), -2);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(CommandExecutorServer, SqlAsksSendsOnlyAfterYesAndShowsTheReply) {
    test::FbTestDb db(test::FbTestDb::ExistingFile{}, a);
    db.Run("create table T_CMD (ID integer);");
    auto main = MakeLoggedIn();
    const auto count = [&] { return db.Query("select count(*) as N from T_CMD;")[0]["N"]; };
    // Yes: the insert runs once; the reply's text begins with "%": a non-modal alert.
    answer = IDYES;
    boxes.clear();
    EXPECT_EQ(Run(*main, "sql", "confirm=Vložit?,done=%Hotovo", "  insert into T_CMD (ID) values (1) "), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"Vložit?"});
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == "Hotovo") alert = box;
        return alert != nullptr;
    }, 15000));
    EXPECT_FALSE(alert->isModal());
    alert->close();
    EXPECT_EQ(count(), "1");

    // No: nothing is sent; the next command's reply comes after it would have.
    answer = IDNO;
    EXPECT_EQ(Run(*main, "sql", "confirm=Vložit?", "insert into T_CMD (ID) values (2)"), 0);
    answer = IDYES;
    boxes.clear();
    EXPECT_EQ(Run(*main, "sql", "done=a/nb", "insert into T_CMD (ID) values (3)"), 0);
    ASSERT_TRUE(WaitUntil([&] { return !boxes.empty(); }, 15000));
    EXPECT_EQ(boxes, std::vector<std::string>{"a\r\nb"});
    EXPECT_EQ(db.Query("select count(*) as N from T_CMD where ID = 2;")[0]["N"], "0");
    EXPECT_EQ(count(), "2");

    // refreshAllWindows: every window of the database refreshes after the reply.
    auto* window = new TWaiting(main.get(), "TfrmObjects4");
    window->SetConnection(Db(*main, "A"));
    EXPECT_EQ(Run(*main, "sql", "refreshAllWindows=1", "insert into T_CMD (ID) values (4)"), 0);
    ASSERT_TRUE(WaitUntil([&] { return window->Refreshed == 1; }, 15000));
    EXPECT_EQ(count(), "3");

    // dbsetup sends its script with the parameters; the server's done text is shown.
    boxes.clear();
    const std::string script =
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<DBSETUP><EXPRESSION name=\"X\">5</EXPRESSION>"
        "<UPDATE><![CDATA[insert into T_CMD (ID) values ($X)]]></UPDATE></DBSETUP>";
    EXPECT_EQ(Run(*main, "dbsetup", "done=$X", script), 0);
    ASSERT_TRUE(WaitUntil([&] { return !boxes.empty(); }, 15000));
    EXPECT_EQ(boxes, std::vector<std::string>{"5"});
    EXPECT_EQ(db.Query("select count(*) as N from T_CMD where ID = 5;")[0]["N"], "1");

    // A failure shows the common error with the server's text as detail.
    boxes.clear();
    EXPECT_EQ(Run(*main, "sql", "", "insert into NO_SUCH_TABLE values (1)"), 0);
    ASSERT_TRUE(WaitUntil([&] { return !boxes.empty(); }, 15000));
    EXPECT_EQ(boxes[0].rfind("Chyba\n", 0), 0u) << boxes[0];
}

}  // namespace
}  // namespace kx
