// The main window's host functions in a client script, against the real
// KxSrv4: a server request that adds a row, a request whose server stops
// while the script waits, and a script command handed to the running
// client program.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QTimer>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

#include <csignal>

#include "client/core/plugins/script_cache.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/framework/requester_link.h"
#include "common/language/language_manager.h"
#include "client/ui/main/main_form_server.h"
#include "client/ui/scripting/script_editor_window.h"
#include "client/ui/scripting/script_host_functions.h"
#include "client/ui/scripting/script_host_hooks.h"
#include "common/files/ini_file.h"
#include "support/fb_test_db.h"
#include "support/qt/modal_driver.h"
#include "support/session_watch.h"
#include "support/qt/client_program.h"

namespace kx {
namespace {

// The main window over A (logged in) with its host functions.
class ScriptHostServer : public MainFormServer {
protected:
    // The base fixture has to be set up before the window that logs in to A is made, and the host
    // functions need that window. The host is made with new and never deleted here, because the
    // window owns it.
    void SetUp() override {
        MainFormServer::SetUp();
        main = MakeMainWithA();
        host = new TScriptHostFunctions(*main);
    }

    // Compiles and runs the main block; the script's Result is read from
    // its global variable Outcome.
    std::string Run(const std::string& text) {
        // Each call has an engine of its own, so no variable of one script is seen by the next. A
        // failed compile or run comes back as text with a prefix, which puts the compiler's or the
        // script's message straight into the failing comparison. A script without a variable
        // Outcome gives an empty text.
        TClientScriptEngine script;
        if (!script.Engine().Compile(text)) return "compile: " + script.Engine().MessagesText();
        if (!script.Engine().Execute()) return "run: " + script.Engine().Error().message;
        const auto outcome = script.Engine().GetVariable("Outcome");
        return outcome ? outcome->s : std::string();
    }

    std::vector<test::IsqlRow> Selections() {
        // Reads the database file with isql and not through the client, so a row is seen here only
        // once the server has really committed it.
        test::FbTestDb isql(test::FbTestDb::ExistingFile{}, a);
        return isql.Query("select NAME from SELECTIONS where SELECTION_ID = 77;");
    }

    // As a member of the derived fixture, the window is destroyed before the members of the base
    // fixture.
    std::unique_ptr<TfrmMain> main;
    TScriptHostFunctions* host = nullptr;  // the main window's child
};

// ServerRequest takes its three texts as var parameters and puts the answer into them, so after
// the call c and p hold the answer's command and parameters and no longer the request. The doubled
// quotes inside the Pascal text stand for single ones in the SQL.
constexpr const char* kInsertScript = R"(
var Outcome: string;
var c, p, d: string;
begin
  c := 'sqlExec';
  p := 'insert into SELECTIONS (SOL_ID, SELECTION_ID, NAME) values (0, 77, ''from script'')';
  d := '';
  if ServerRequest(c, p, d) then Outcome := c + ' ' + p else Outcome := 'false ' + p;
end.
)";

TEST_F(ScriptHostServer, ServerRequestSendsOnTheCurrentConnectionAndReturnsTheAnswer) {
    // "rowsAffected 1" is the answer's c and p joined by a space. On a refusal the text would
    // start with "false" and carry whatever p holds then.
    EXPECT_EQ(Run(kInsertScript), "rowsAffected 1");
    const auto rows = Selections();
    // An ASSERT, since the next line reads the first row and must not run on an empty list.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("NAME"), "from script");
}

TEST_F(ScriptHostServer, ServerRequestExReturnsFalseWhenTheServerStopsDuringTheWait) {
    // The server hears the request but cannot answer; it is killed once the script waits.
    ASSERT_EQ(::kill(server.Pid(), SIGSTOP), 0);
    // The timer is due at once but fires only when events are processed, which next happens while
    // the script waits for its answer. SIGKILL ends even a stopped process, whereas SIGTERM would
    // stay pending. The statement sent below matches no row, so it would change nothing if it ran.
    QTimer::singleShot(0, main.get(), [this] { server.Stop(SIGKILL); });
    EXPECT_EQ(Run(R"(
var Outcome: string;
var c, p, d: string;
begin
  c := 'sqlExec'; p := 'delete from SELECTIONS where 1 = 0'; d := '';
  if ServerRequestEx(CurrentServer, c, p, d) then Outcome := 'answered' else Outcome := 'false';
end.
)"),
              "false");
}

// Each check that holds adds its own mark to Outcome, so a missing mark in the comparison names
// the function that failed. "xxx" shows that the call with nil left all three texts untouched, and
// the next part shows the same variables filled from the current server.
TEST_F(ScriptHostServer, ConnectionInfoAndTheTableReadersThatAreNotThere) {
    // A nil server leaves the texts; the readers answer false with an error text.
    EXPECT_EQ(Run(R"(
var Outcome: string;
var s, a, u, e: string; rows: TArrayOfArrayOfString;
begin
  s := 'x'; a := 'x'; u := 'x';
  ServerParamsInfo(nil, s, a, u);
  Outcome := s + a + u + ';';
  ServerParamsInfo(CurrentServer, s, a, u);
  Outcome := Outcome + s + ',' + a + ',' + u + ';';
  if not ReadDbfTableIntoArray('t.dbf', rows, e, '') and (e <> '') then Outcome := Outcome + 'dbf;';
  if not WriteDbfTableFromArray('t.dbf', rows, e, '') and (e <> '') then Outcome := Outcome + 'wdbf;';
  if not ReadTxtFileIntoArray('t.txt', rows, e, False, '"', ';', '') and (e <> '') then Outcome := Outcome + 'txt;';
  if not ReadXlsFileIntoArray('t.xls', rows, e, 0, '') and (e <> '') then Outcome := Outcome + 'xls;';
  if MimeDecodeString(MimeEncodeString('Žluťoučký')) = 'Žluťoučký' then Outcome := Outcome + 'mime;';
  if AppImages <> nil then Outcome := Outcome + 'images';
end.
)"),
              "xxx;localhost,A,SYSDBA;dbf;wdbf;txt;xls;mime;images");
}

TEST_F(ScriptHostServer, TheImageListsAreTheCurrentServersObjectAndThemeImages) {
    // The images belong to a connection, so the script runs only when the current server has a
    // session that is ready. The login may take a while, hence the long limit.
    ASSERT_TRUE(test::WaitUntil([&] { return ReadySessionOf(host->CurrentServer()) != nullptr; }, 15000));
    // The last test compares the lists as objects: the small theme images must be neither the
    // small object images nor the large theme images.
    EXPECT_EQ(Run(R"(
var Outcome: string;
begin
  if (DB_SmallImages <> nil) and (DB_LargeImages <> nil) then Outcome := 'objects;';
  if (DB_ThemesImagesSmall <> nil) and (DB_ThemesImagesLarge <> nil) then Outcome := Outcome + 'themes;';
  if (DB_ThemesImagesSmall <> DB_SmallImages) and (DB_ThemesImagesSmall <> DB_ThemesImagesLarge) then
    Outcome := Outcome + 'apart';
end.
)"),
              "objects;themes;apart");
}

TEST_F(ScriptHostServer, TheViewMenuOpensTheOneScriptEditorWhoseScriptsReachTheHostFunctions) {
    // The menu action does not come with the window made in SetUp. This call adds it, so it has to
    // precede the search below.
    InstallScriptEditor(*main);
    QAction* action = main->findChild<QAction*>("acScriptEditor");
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(main->ViewMenu()->actions().contains(action));
    // Counts through the window's list of child forms, adding 1 for each form that casts to the
    // script editor and 0 for any other.
    const auto editors = [&] {
        int count = 0;
        for (TQVC_Form* form : main->ChildForms()) count += qobject_cast<TfrmScriptEdMDI*>(form) != nullptr;
        return count;
    };
    // The second trigger must bring back the editor the first one opened, so the count stays at
    // one.
    action->trigger();
    action->trigger();
    EXPECT_EQ(editors(), 1);
    auto* editor = main->findChild<TfrmScriptEdMDI*>();
    ASSERT_NE(editor, nullptr);
    // The editor's compiler knows the main window's declarations.
    editor->Editor->setText("var c, p, d: string;\r\nbegin\r\n  ServerRequest(c, p, d);\r\nend.\r\n");
    EXPECT_TRUE(editor->acBuildExecute());
    EXPECT_EQ(editor->lvErrors->topLevelItemCount(), 0);
    // The counterpart of the build above: an unknown routine has to fail and fill the error list,
    // which shows that the earlier success was a real check of the names.
    editor->Editor->setText("begin\r\n  NoSuchRoutine;\r\nend.\r\n");
    EXPECT_FALSE(editor->acBuildExecute());
    EXPECT_GT(editor->lvErrors->topLevelItemCount(), 0);
    // The editor's text has been changed and not saved. The question asked on closing is answered
    // here in code, as a real message box would wait for a person. It has to be replaced before
    // close is called.
    editor->MessageBox = [](const std::string&, const std::string&, int) { return 0x00010000; };  // No
    editor->close();
}

TEST_F(ScriptHostServer, SelectFileOffersTheFilterThenAllFilesAndTakesTheChosenFile) {
    test::TempDir files;
    const std::string chosen = (files.path() / "chosen.txt").string();
    test::WriteFile(chosen, "x");
    struct TCase {
        const char* filter;
        int filters;
    };
    // An empty filter leaves just the entry for all files, hence 1. A filter of its own comes
    // before that entry, hence 2.
    for (const TCase& t : {TCase{"", 1}, TCase{"Text (*.txt)|*.txt", 2}}) {
        QStringList offered;
        // The handler is set before the script starts, because SelectFile does not return until
        // the dialog is closed. It runs while Run is still on the stack, so it may write to the
        // local list. The ASSERT in it leaves only the handler, not the test.
        test::OnModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            offered = dialog->nameFilters();
            dialog->selectFile(QString::fromStdString(chosen));
            // accept is protected in QFileDialog, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        EXPECT_EQ(Run(std::string("var Outcome: string;\nvar f: string;\nbegin\n  f := '';\n  if SelectFile(f, '") +
                      t.filter + "') then Outcome := f;\nend.\n"),
                  chosen);
        // The size is asserted first, so the list is known not to be empty when its last entry is
        // read.
        ASSERT_EQ(offered.size(), t.filters) << t.filter;
        EXPECT_EQ(offered.back(), DialogNameFilters(LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*")).back())
            << offered.join(";").toStdString();
    }
}

TEST_F(ScriptHostServer, NewMDIFormLoadsAFormFileOfTheScriptsFolder) {
    test::TempDir folder;
    test::WriteFile(folder.path() / "probe.dfm", "object frmProbe: TForm\n  object edtA: TEdit\n  end\nend\n");
    // The script gives only the bare name probe.dfm, and this folder is where it is looked up.
    ScriptCache().SetFolder(folder.path().string());
    // The name and the count both come from the loaded file: frmProbe with the single component
    // edtA gives "frmProbe:1".
    EXPECT_EQ(Run("var Outcome: string;\nvar f: TForm;\nbegin\n  f := NewMDIForm('probe.dfm', '', nil);\n"
                  "  Outcome := f.Name + ':' + IntToStr(f.ComponentCount);\nend.\n"),
              "frmProbe:1");
    // The form is found as a child of the main window, so it is owned by it, and is still a window
    // of its own.
    auto* window = main->findChild<QWidget*>("frmProbe");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isWindow());
    // Deleting a child widget also takes it out of its parent's list, so the main window will not
    // delete it a second time.
    delete window;
}

// The main window's closing writes the search section anew: the eleven keys, nothing stale.
class FindReplaceAtClosing : public ScriptHostServer {};

TEST_F(FindReplaceAtClosing, TheSectionHoldsTheElevenKeys) {
    // The settings are shared by the whole process. This copy puts them back at the end of the
    // test.
    const TKartexConf saved = KartexConf();
    // Stale has to vanish because the search section is replaced as a whole. Keep stands in
    // another section and shows that the rest of the file is left alone.
    test::WriteFile(GetProductIniFileName(), "[ScrFuncDM]\r\nStale=1\r\n[Misc]\r\nKeep=1\r\n");
    KartexConf().gsSearchText = "needle";
    EXPECT_TRUE(main->DoClosing());
    const TIniDocument ini = TIniDocument::Load(GetProductIniFileName());
    EXPECT_EQ(ini.ReadSectionValues("ScrFuncDM").size(), 11u);
    EXPECT_FALSE(ini.ValueExists("ScrFuncDM", "Stale"));
    EXPECT_EQ(ini.ReadString("ScrFuncDM", "gsSearchText", ""), "needle");
    EXPECT_EQ(ini.ReadString("Misc", "Keep", ""), "1");
    KartexConf() = saved;
}

TEST(ScriptHostDeclarations, AreRegisteredInTheirOrderAndAllCompile) {
    int count = 0;
    // The number of declarations comes back through the reference argument. It is asserted before
    // the list is indexed, as index 30 is valid only with 31 entries.
    const char* const* declarations = TScriptHostFunctions::Declarations(count);
    ASSERT_EQ(count, 31);  // and the two image variables
    // The first, a middle and the last entry pin the order. A declaration added or moved ahead of
    // one of them shifts its index and shows up here.
    EXPECT_STREQ(declarations[0], "function MimeDecodeString(const S: String): String;");
    EXPECT_STREQ(declarations[16], "function ServerRequestEx(Server:TObject;var command:string;var params:string;var data:string):Boolean;");
    EXPECT_STREQ(declarations[30], "function ReadXlsFileIntoArray(const FileName:string;var pArray:TArrayOfArrayOfString;var ErrMess:string;SheetIndex:integer;CodePage:string):Boolean;");
}

// The client program logged in to BAR at start; a later start hands it a
// script command, whose script adds a row through the server.
class ScriptHostKartex4 : public ::testing::Test {
protected:
    // The database is created and listed before the server starts. The connections file is written
    // after that, because it needs the server's port. Its loginonstart entry makes the client log
    // in without a person, and the password goes in as ScrambleText gives it.
    void SetUp() override {
        bar = test::CreateSchemaDatabase(server.Root(), {}, "bar.fdb");
        test::ListDatabase(server, test::FirebirdEntry("BAR", bar));
        ASSERT_TRUE(server.Start()) << server.Error();
        test::WriteFile(home.path() / "User/Bin/Connections.xml",
                        "<?xml version=\"1.0\" encoding=\"windows-1250\"?><CONNECTIONS><CONNECTION server=\"localhost\" "
                        "port=\"" + std::to_string(server.Port()) + "\"><DATABASE alias=\"BAR\" name=\"BAR\" "
                        "user_name=\"SYSDBA\" password=\"" + ScrambleText("masterkey") +
                            "\" loginonstart=\"1\"/></CONNECTION></CONNECTIONS>");
        // The command used later, script.probe.Run, names this script and its procedure. The row
        // has the id 78, apart from the 77 of the other fixture's script.
        test::WriteFile(home.path() / "Common/Scripts/probe.pas",
                        "// Name=probe\r\n"
                        "procedure Run;\r\n"
                        "var c, p, d: string;\r\n"
                        "begin\r\n"
                        "  c := 'sqlExec';\r\n"
                        "  p := 'insert into SELECTIONS (SOL_ID, SELECTION_ID, NAME) values (0, 78, ''probe'')';\r\n"
                        "  d := '';\r\n"
                        "  ServerRequest(c, p, d);\r\n"
                        "end;\r\n");
    }

    // Whether the server lists a session logged in to BAR besides ours.
    bool ClientLoggedIn() {
        // Made on the first call, when the server is running and its port is known. The watch is
        // itself logged in to BAR, so one session is always its own and the client shows up as the
        // second.
        if (!watch_) watch_ = std::make_unique<test::TSessionWatch>(server.Port(), "database=BAR,username=sysdba,password=masterkey");
        return watch_->CountEndingWith("bar.fdb") >= 2;
    }

    std::vector<test::IsqlRow> ProbeRows() {
        test::FbTestDb isql(test::FbTestDb::ExistingFile{}, bar);
        return isql.Query("select NAME from SELECTIONS where SELECTION_ID = 78;");
    }

    // Members are destroyed in reverse order: first the programs, then the watch, then the home
    // folder the programs use, and the server last.
    test::TServerProcess server;
    test::TempDir home;
    std::string bar;
    std::unique_ptr<test::TSessionWatch> watch_;
    test::TClientProgram program{home.path()};  // last: the programs end before the server
};

TEST_F(ScriptHostKartex4, AScriptCommandHandedToTheLoggedInClientRunsTheCommonScript) {
    QProcess& client = program.Start();
    // The command is to reach a client that is already logged in, since the script sends its
    // request on that connection.
    ASSERT_TRUE(test::WaitUntil([&] { return ClientLoggedIn(); }, 60000));
    QProcess& later = program.Start({"/C", "script.probe.Run"});
    // A start that ran a client of its own would not end by itself.
    ASSERT_EQ(program.ExitCode(later, 15000), 0) << later.readAllStandardError().toStdString();
    // The later start may end before the script has run, as the work is done in the first client.
    // The row is therefore polled for and not read once.
    ASSERT_TRUE(test::WaitUntil([&] { return !ProbeRows().empty(); }, 30000))
        << client.readAllStandardError().toStdString();
    EXPECT_EQ(ProbeRows().at(0).at("NAME"), "probe");
    // The first client must have run the script without ending or being replaced by the later
    // start.
    EXPECT_EQ(client.state(), QProcess::Running);
    EXPECT_EQ(program.Terminate(client), 0);
}

}  // namespace
}  // namespace kx
