// The script engines of the user form window against the real KxSrv4: a form
// with a calculated control and buttons whose clicks run script texts; what
// scripts read of the window, the live variables that steer recomputation
// and posting, the languages that do not run, and the window's handler of
// run-time errors (its log line and its box).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>

#include "client/core/forms/object_form_select.h"
#include "client/core/plugins/script_cache.h"
#include "client/ui/documents/doc_value_server.h"
#include "client/ui/userforms/ufd_form.h"
#include "client/ui/userforms/ufd_script_host.h"
#include "client/ui/scripting/glue/script_run.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"

namespace kx {
namespace ufd_script_srvtest {

using test::WaitUntil;

// Drives a form through scripts and button clicks against a started server, then checks what it
// leaves behind: sent commands, message boxes, log lines, error lines and stored data. The
// uploaded template makes EDNOTE a calculated control depending on EDNAME and gives five buttons
// different kinds of event entries. Run reuses the window's main engine, so its next script
// replaces the program before it, while engines from CreateInternalEngine keep programs of their
// own. Posting tests look at the sent commands right after the call and poll for effects that need
// the server's answer.
constexpr int kWaitMs = 20000;

// Questions and messages land in one list, in the order they come up, so the size of boxes counts
// both.
class TScriptedForm : public TfrmUFDForm {
public:
    // Notes the command and then sends it for real, so a test can see both that a post left the
    // form and that the server stored it.
    int SendStream(std::string_view stream, const std::string& command, const std::string& params,
                   const std::string& id, int kind) override {
        streams.push_back(command);
        return TfrmUFDForm::SendStream(stream, command, params, id, kind);
    }
    int AskUser(const std::string& text, const std::string&, int, const std::string& detail) override {
        boxes.push_back(text + "|" + detail);
        return 7;
    }
    void ShowMessage(uint8_t, const std::string& text, const std::string& detail) override {
        boxes.push_back(text + "|" + detail);
    }
    std::vector<std::string> streams, boxes;
};

// The OnClick name decides how a button's entry in EVENTS is run: DirectScript takes the script
// text from the entry itself, ScriptFunction takes the name of a stored script and its method.
const char* const kDefinition = R"(object frmSkript: TForm
  Caption = 'Skript'
  object EDNAME: TEdit
    Left = 8
    Top = 8
    Width = 200
    Height = 21
  end
  object EDNOTE: TEdit
    Left = 8
    Top = 36
    Width = 200
    Height = 21
  end
  object BTJS: TButton
    Left = 8
    Top = 64
    OnClick = DirectScript
  end
  object BTPAS: TButton
    Left = 8
    Top = 92
    OnClick = DirectScript
  end
  object BTERR: TButton
    Left = 8
    Top = 120
    OnClick = DirectScript
  end
  object BTFN: TButton
    Left = 8
    Top = 148
    OnClick = ScriptFunction
  end
  object BTMISSING: TButton
    Left = 8
    Top = 176
    OnClick = ScriptFunction
  end
end
)";

// The PASS script is empty, so recomputing EDNOTE changes no text and shows in the counter alone.
// The key_id -2 is the property that SetUp adds to the database. BTERR's text has its raise on the
// third line, which the error tests expect as the position.
std::string ScriptFormTemplate() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Skript\" special=\"OBJFORM_CZ_1_1\" "
                       "langid=\"CZ\"><MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[") +
           kDefinition +
           "]]></MAIN><MAPPING><EDNAME source=\"OBJECT.NAME\"/>"
           "<EDNOTE source=\"PROPERTY.VALUE\" key_id=\"-2\"/></MAPPING>"
           "<SCRIPTS><PASS name=\"EDNOTE\" order=\"1\"><![CDATA[begin end.]]><DEPENCY><DEPEND>EDNAME</DEPEND>"
           "</DEPENCY></PASS></SCRIPTS>"
           "<EVENTS><BTJS event=\"onclick\" command=\"JavaScript\"><![CDATA[EDNOTE.value = 'js';]]></BTJS>"
           "<BTPAS event=\"onclick\" command=\"pascalscript\"><![CDATA[EDNOTE.Text := 'pas';]]></BTPAS>"
           "<BTERR event=\"onclick\" command=\"PascalScript\"><![CDATA[procedure Boom;\r\nbegin\r\n"
           "  raise Exception.Create('bum');\r\nend;\r\nbegin\r\n  Boom;\r\nend.]]></BTERR>"
           "<BTFN event=\"onclick\" command=\"script.ufd_fill.Fill\"><PARAM>a</PARAM><PARAM>b</PARAM></BTFN>"
           "<BTMISSING event=\"onclick\" command=\"script.ufd_missing.Fill\"/></EVENTS></FORM>";
}

class FormScriptEngineServer : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        // Set outside the fixture, so TearDown has to clear it for tests that follow.
        SetChooseObjectFormProc([](const TRPL_KEY&, const TRPL_KEY&, TUserObjectForms&, const TFormsReloadProc&,
                                   const std::string&, const std::string&) { return -1; });
        ASSERT_NO_THROW(srv.Start());
        // The property must exist and belong to class 1 before the form opens; EDNOTE is mapped to
        // it and its posted text is stored under it.
        srv.Isql().Run("INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-2, 'Poznámka', 0);\n"
                       "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -2);\n");
        ASSERT_EQ(test::AskWithData(srv.peer, "9 uploadTemplate", "location=Skript,SOL_ID=1", ScriptFormTemplate()),
                  "9 templateUploaded location=Skript,SOL_ID=1");
        TKartexOpenDatabase* session = srv.list.GetSession(srv.rec.get());
        ASSERT_NE(session, nullptr);
        session->Solutions->ForceActiveSolution(1);
        session->LoadDBInfo();
        ASSERT_TRUE(WaitUntil([&] { return session->DbInfo.UFDLevel >= 2; }, kWaitMs));
        form = std::make_unique<TScriptedForm>();
        // Hooked up before OpenForm, so lines reported during opening are collected too.
        form->OnErrorLine = [this](const std::string& line) { errors.push_back(line); };
        form->OpenForm(srv.rec.get(), {1, srv.object}, {}, "", true, "", "Skript", "CZ");
        // Opening continues after the call returns; it is finished when the control exists and
        // neither a wait tag nor the timer is active.
        ASSERT_TRUE(WaitUntil([&] { return form->findChild<QLineEdit*>("EDNOTE") && form->TimerWaitTag == uwNone &&
                                           !form->TimerWait.isActive(); },
                              kWaitMs));
        QCoreApplication::processEvents();
        // Opening may recompute as well. Taking the count after the waits makes Recomputed() speak
        // of the test's own actions.
        recomputedBefore = form->RecalcCount;
    }
    void TearDown() override {
        // The error hook writes into errors, which is declared after form and would be destroyed
        // before it. Freeing the form here keeps the hook's target alive for as long as the form
        // is.
        form.reset();
        SetChooseObjectFormProc({});
    }

    // The text run in the window's main engine; its globals stay readable.
    TScriptEngine& Run(const std::string& text) {
        TScriptEngine& engine = form->Scripts().pasScript();
        ExecuteScriptText(text, "PascalScript", {}, &engine, {});
        return engine;
    }
    std::string Global(TScriptEngine& engine, const char* name) {
        const std::optional<TScriptValue> v = engine.GetVariable(name);
        return v ? v->s : "<none>";
    }
    // The name must be that of a button in the template, because findChild gives null for an
    // unknown one.
    void Click(const char* button) { form->findChild<QAbstractButton*>(button)->click(); }
    // Picks the run-time errors out of the log by their prefix, so other log lines do not disturb
    // the counts.
    std::vector<std::string> PassExceptions() const {
        std::vector<std::string> out;
        for (const std::string& line : form->LogLines)
            if (line.rfind("PASS Exception", 0) == 0) out.push_back(line);
        return out;
    }

    test::TestFolderRoots roots;
    test::TDocValueServer srv;
    std::unique_ptr<TScriptedForm> form;
    std::vector<std::string> errors;
    int recomputedBefore = 0;
    int Recomputed() const { return form->RecalcCount - recomputedBefore; }
};

TEST_F(FormScriptEngineServer, ScriptsReadTheLoginAndNeverThePassword) {
    TScriptEngine& engine = Run("var P, U, R: string;\r\nbegin\r\n  P := SelfEx.PASSWORD;\r\n"
                                "  U := SelfEx.USER_NAME;\r\n  R := pass_priority_test;\r\nend.");
    EXPECT_EQ(Global(engine, "P"), "");
    // U is read after P, so its value also shows that reading PASSWORD did not stop the script.
    EXPECT_EQ(Global(engine, "U"), "SYSDBA");
    EXPECT_EQ(Global(engine, "R"), "RUNTIME");
    // sqlExec of a statement the server refuses: false, no rows, the server's text.
    TScriptEngine& exec = Run("var Rows: Integer; Err: string; B: Boolean;\r\nbegin\r\n"
                              "  B := sqlExec('delete from NOSUCHTABLE', Rows, Err);\r\nend.");
    // -1 and not 0, so a refused statement can be told from one that touched no row.
    EXPECT_EQ(exec.GetVariable("Rows")->i, -1);
    EXPECT_NE(Global(exec, "Err").find("NOSUCHTABLE"), std::string::npos) << Global(exec, "Err");
}

TEST_F(FormScriptEngineServer, PauseExpressionsStopsRecomputation) {
    // Without a parser there would be nothing to recompute, and an unchanged count would prove
    // nothing.
    ASSERT_TRUE(form->HasParsers);
    // EDNOTE depends on EDNAME, so marking EDNAME as modified costs one recomputation.
    Run("CheckModified(EDNAME);");
    EXPECT_EQ(Recomputed(), 1);
    Run("PauseExpressions := True;\r\nCheckModified(EDNAME);");
    EXPECT_TRUE(form->PauseExpressions);
    // The same call as before leaves the count at 1, because the pause was set ahead of it in the
    // same script.
    EXPECT_EQ(Recomputed(), 1);
}

TEST_F(FormScriptEngineServer, NotEditableMakesPostChangesDontCloseSendNothing) {
    form->findChild<QLineEdit*>("EDNOTE")->setText("nova");
    Run("CheckModified(EDNOTE);\r\nEditable := False;\r\nPostChangesDontClose(Self);");
    EXPECT_FALSE(form->Editable);
    EXPECT_TRUE(form->streams.empty());
    // Editable again, the same call posts.
    Run("Editable := True;\r\nPostChangesDontClose(Self);");
    // The second script does not call CheckModified again: the refused post left the change
    // pending.
    EXPECT_EQ(form->streams, std::vector<std::string>{"postObjectForm2"});
    // The sent command shows just that the post left the form; the database shows that it arrived,
    // some time later.
    EXPECT_TRUE(WaitUntil([&] { return srv.Value("select DATA as V from OBJECT_PROPS where STATE_FLAG=0 and "
                                                 "PROPERTY_ID=-2 and OBJECT_ID=" + std::to_string(srv.object)) == "nova"; },
                          kWaitMs));
}

TEST_F(FormScriptEngineServer, HandlersScriptsPutIntoTheFormsEventsDecideAndHear) {
    form->findChild<QLineEdit*>("EDNOTE")->setText("druha");
    // The script does not set Allow, and the first post relies on it being False. The handlers are
    // called after the script has ended, so the engine must keep its program and globals.
    TScriptEngine& engine = Run("var Heard: string; Allow: Boolean;\r\n"
                                "procedure Asked(Sender: TObject; var CanPost: Boolean);\r\n"
                                "begin\r\n  CanPost := Allow;\r\nend;\r\n"
                                "procedure Posted(Sender: TObject);\r\nbegin\r\n  Heard := 'posted';\r\nend;\r\n"
                                "begin\r\n  SelfEx.ONFORMPOSTCHANGES := @Asked;\r\n"
                                "  SelfEx.AfterPostChanges := @Posted;\r\n  CheckModified(EDNOTE);\r\nend.");
    // The handler's var parameter refuses the post.
    form->PostChangesDontClose();
    EXPECT_TRUE(form->streams.empty());
    // Changing the global from outside leaves the program in place. Running another script in this
    // engine would take the handlers away.
    engine.SetVariable("Allow", TScriptValue::Bool(true));
    form->PostChangesDontClose();
    EXPECT_EQ(form->streams, std::vector<std::string>{"postObjectForm2"});
    // The after-post handler is not expected to have run when the call returns, so its mark is
    // polled.
    EXPECT_TRUE(WaitUntil([&] { return Global(engine, "Heard") == "posted"; }, kWaitMs)) << ::testing::PrintToString(form->boxes);
}

TEST_F(FormScriptEngineServer, AHandlerGoesWithTheScriptItBelongsToAndNoOtherEnginesHandler) {
    // Attaches a handler that refuses each post it is asked about, and marks EDNOTE as modified so
    // that there is something to post.
    const std::string refuse = "procedure Asked(Sender: TObject; var CanPost: Boolean);\r\n"
                               "begin\r\n  CanPost := False;\r\nend;\r\n"
                               "begin\r\n  SelfEx.ONFORMPOSTCHANGES := @Asked;\r\n  CheckModified(EDNOTE);\r\nend.";
    // Tells whether a post left the form. A new text each time gives it a real change, and
    // clearing streams first keeps earlier posts out of the result.
    const auto posts = [this](const char* text) {
        form->findChild<QLineEdit*>("EDNOTE")->setText(text);
        form->streams.clear();
        form->PostChangesDontClose();
        return !form->streams.empty();
    };
    // Another script compiled into the main engine takes the first one's
    // handler with its program: the post goes on, and nothing calls into
    // the program that is gone.
    Run(refuse);
    EXPECT_FALSE(posts("prvni"));
    Run("begin\r\n  CheckModified(EDNOTE);\r\nend.");
    EXPECT_TRUE(posts("druha"));
    // A freed engine's handler goes with it.
    TScriptEngine& reply = form->Scripts().CreateInternalEngine();
    ExecuteScriptText(refuse, "PascalScript", {}, &reply, {});
    EXPECT_FALSE(posts("treti"));
    // The reference is dead after this call and must not be used again.
    form->Scripts().ReleaseEngine(reply);
    EXPECT_TRUE(posts("ctvrta"));
    // A handler of a living engine stays while the main engine compiles other scripts.
    TScriptEngine& own = form->Scripts().CreateInternalEngine();
    ExecuteScriptText(refuse, "PascalScript", {}, &own, {});
    // Two more programs go through the main engine; a clean-up that did not look at whose handler
    // it removes would let the next post through.
    Run("begin\r\nend.");
    Run("begin\r\nend.");
    EXPECT_FALSE(posts("pata"));
    // A call into a program that is gone would leave a log line or a box, so both must be empty.
    EXPECT_TRUE(PassExceptions().empty()) << ::testing::PrintToString(PassExceptions());
    EXPECT_TRUE(form->boxes.empty()) << ::testing::PrintToString(form->boxes);
}

TEST_F(FormScriptEngineServer, OnlyPascalScriptEntriesRunAndOthersReportNothing) {
    auto* note = form->findChild<QLineEdit*>("EDNOTE");
    // The entry's command is JavaScript. The click must change no text and leave no box, log line
    // or error line.
    Click("BTJS");
    EXPECT_EQ(note->text(), "");
    EXPECT_TRUE(form->boxes.empty()) << ::testing::PrintToString(form->boxes);
    EXPECT_TRUE(PassExceptions().empty());
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    // The script language's name in any case runs.
    Click("BTPAS");
    // The template writes this command as "pascalscript", all in lower case.
    EXPECT_EQ(note->text(), "pas");
    EXPECT_TRUE(form->boxes.empty()) << ::testing::PrintToString(form->boxes);
}

TEST_F(FormScriptEngineServer, AScriptFunctionEntryRunsTheStoredMethodWithItsParameters) {
    // The cache finds "ufd_fill.pas" under "ufd_fill", the middle part of BTFN's command
    // script.ufd_fill.Fill. The two PARAM entries arrive as P[0] and P[1], giving "ab".
    ScriptCache().AddText("procedure Fill(P: array of string);\r\nbegin\r\n  EDNOTE.Text := P[0] + P[1];\r\nend;\r\n"
                          "begin\r\nend.",
                          "ufd_fill.pas");
    Click("BTFN");
    // The cache is not part of the fixture, so the script is taken out again before the result is
    // checked.
    ScriptCache().Remove(ScriptCache().FindScript("ufd_fill"));
    EXPECT_EQ(form->findChild<QLineEdit*>("EDNOTE")->text(), "ab");
    // A script that is not there is an entry in the error list, not a failure of the click.
    Click("BTMISSING");
    // One line in total also shows that the good click on BTFN reported nothing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ScriptFunction"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("ufd_missing"), std::string::npos) << errors[0];
}

TEST_F(FormScriptEngineServer, ARunTimeErrorIsLoggedAndShownWithItsPlace) {
    Click("BTERR");
    const std::vector<std::string> logged = PassExceptions();
    ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(form->LogLines);
    EXPECT_EQ(logged[0].rfind("PASS Exception [Obj=Exception,Procedure name=Boom,Position=3:", 0), 0u) << logged[0];
    EXPECT_EQ(logged[0].substr(logged[0].size() - 5), "] bum") << logged[0];
    // The handler's box, then the control's own box with the message.
    ASSERT_EQ(form->boxes.size(), 2u) << ::testing::PrintToString(form->boxes);
    const std::string& box = form->boxes[0];
    EXPECT_EQ(box.rfind("Při zpracování skriptu došlo k programové vyjímce.|bum\r\nObj=Exception,\r\nProcedure name=Boom,"
                        "\r\nPosition=3:",
                        0),
              0u)
        << box;
    // Below a row of 40 stars the box repeats the script's text from its first line on.
    EXPECT_NE(box.find(std::string(40, '*') + "\r\nprocedure Boom;"), std::string::npos) << box;
    // The second box has no detail, so the joined text ends with the separator.
    EXPECT_EQ(form->boxes[1], "BTERR - PascalScript\r\nbum|");
}

TEST_F(FormScriptEngineServer, AnErrorWithoutAnExceptionObjectHasNoObjPart) {
    TScriptEngine& engine = form->Scripts().pasScript();
    // The step limit turns the endless loop into an error raised by the engine, not by a raise in
    // the script, so there is no exception object to name.
    engine.Limits().maxSteps = 1000;
    // The error is logged and shown and still reaches the caller as an exception.
    EXPECT_THROW(ExecuteScriptText("while True do ;", "PascalScript", {}, &engine, {}), EScriptRunError);
    const std::vector<std::string> logged = PassExceptions();
    ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(form->LogLines);
    EXPECT_EQ(logged[0].rfind("PASS Exception [Procedure ", 0), 0u) << logged[0];
    EXPECT_EQ(logged[0].find("Obj="), std::string::npos) << logged[0];
    // One box here and not two: no button was clicked, so there is no control to add its own.
    ASSERT_EQ(form->boxes.size(), 1u);
    EXPECT_EQ(form->boxes[0].find("Obj="), std::string::npos) << form->boxes[0];
}

TEST_F(FormScriptEngineServer, AFormsScriptCannotFreeTheFormAndLongRunsAreWatched) {
    TScriptEngine& engine = form->Scripts().pasScript();
    // The window's engines ask the user about a script that runs long.
    EXPECT_TRUE(engine.OnRunning);
    // An engine created later must have the hook as well, not just the main one.
    EXPECT_TRUE(form->Scripts().CreateInternalEngine().OnRunning);
    // Written out as try and catch because the message is checked too. ADD_FAILURE is reached if
    // the script runs through without an error.
    try {
        ExecuteScriptText("Self.Free;", "PascalScript", {}, &engine, {});
        ADD_FAILURE() << "Self.Free ran";
    } catch (const EScriptRunError& e) {
        EXPECT_STREQ(e.what(), "Invalid object: a form is not freed by a script");
    }
    // The window is whole and its script goes on.
    ExecuteScriptText("Self.Caption := 'still here';", "PascalScript", {}, &engine, {});
    // The same engine runs another script after the refusal, and the form still takes the new
    // caption.
    EXPECT_EQ(form->windowTitle().toStdString(), "still here");
}

}  // namespace ufd_script_srvtest
}  // namespace kx
