// Form scripts asking a real KxSrv4: sqlSelect gives the rows isql-fb reads
// (a document also without rows), a bad statement the server's text with
// its line breaks; asynchronous commands answer their receivers newest
// first; a bare stream answer lands in the Reports folder by plain file
// names; a form closed while its script waits ends the wait unanswered; and
// a reply's engine is freed with its answer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "client/core/forms/object_form_select.h"
#include "client/ui/documents/doc_value_server.h"
#include "client/ui/scripting/glue/script_run.h"
#include "client/ui/userforms/ufd_form.h"
#include "client/ui/userforms/ufd_script_host.h"
#include "common/files/folders.h"
#include "common/streams/hk_streams.h"
#include "common/text/str_utils.h"
#include "common/xml/xml_rows.h"
#include "support/folder_roots.h"

namespace kx {
namespace ufd_requests_srvtest {

using test::WaitUntil;

// Runs PascalScript texts inside an opened form that talks to a server started for the test, and
// compares what the scripts got with direct database reads, control texts and files on disk. The
// fixture uploads a template, waits for the session's database information, opens the form and
// waits until its timer rests. Test bodies then run scripts in the form's main engine and read the
// script's global variables afterwards. Asynchronous results are polled with WaitUntil, bounded by
// kWaitMs.
constexpr int kWaitMs = 20000;

// Replaces the form's questions and messages, so that no dialog stops the run and a test can read
// what would have been shown.
class TRequestForm : public TfrmUFDForm {
public:
    int AskUser(const std::string&, const std::string&, int, const std::string&) override { return 7; }
    void ShowMessage(uint8_t, const std::string& text, const std::string& detail) override {
        boxes.push_back(text + "|" + detail);
    }
    std::vector<std::string> boxes;
};

// Builds an edit whose Hint holds the script that handles a reply. The script sits in a quoted
// form string, so its own quotes are doubled. With mark A and command isuseradmin it appends
// "A:isuseradmin;" to EDLOG, so the order in the log is the order in which receivers ran.
std::string Receiver(const char* name, int top, const char* mark) {
    return std::string("  object ") + name + ": TEdit\n    Left = 8\n    Top = " + std::to_string(top) +
           "\n    Width = 100\n    Height = 21\n    Hint = 'PascalScript:procedure ScriptProcessRemoteCommand(C, P: "
           "string); begin EDLOG.Text := EDLOG.Text + ''" + mark + ":'' + C + '';''; end; begin end.'\n  end\n";
}

// EDLOG has no mapping because it just collects what the receivers write. EDBAD's script assigns
// to an undeclared name, so handling its reply fails on purpose.
std::string FormTemplate() {
    const std::string definition = "object frmRequests: TForm\n  Left = 0\n  Top = 0\n  Caption = 'Dotazy'\n"
                                   "  object EDNAME: TEdit\n    Left = 8\n    Top = 8\n    Width = 100\n    Height = 21\n  end\n"
                                   "  object EDLOG: TEdit\n    Left = 8\n    Top = 36\n    Width = 300\n    Height = 21\n  end\n" +
                                   Receiver("EDA", 64, "A") + Receiver("EDB", 92, "B") +
                                   "  object EDBAD: TEdit\n    Left = 8\n    Top = 120\n    Width = 100\n    Height = 21\n"
                                   "    Hint = 'PascalScript:procedure ScriptProcessRemoteCommand(C, P: string); begin "
                                   "NoSuchName := 1; end; begin end.'\n  end\n"
                                   "end\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Dotazy\" special=\"OBJFORM_CZ_1_1\" langid=\"CZ\">"
           "<MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[" + definition + "]]></MAIN>"
           "<MAPPING><EDNAME source=\"OBJECT.NAME\"/></MAPPING></FORM>";
}

class FormScriptRequests : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        std::filesystem::create_directories(ClientFolders().ReportsFolder);
        // Answers the choice of a form with -1 and no dialog. The procedure is set outside the
        // fixture, so TearDown has to put an empty one back.
        SetChooseObjectFormProc([](const TRPL_KEY&, const TRPL_KEY&, TUserObjectForms&, const TFormsReloadProc&,
                                   const std::string&, const std::string&) { return -1; });
        // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs;
        // resetting a form that was not created yet does no harm.
        ASSERT_NO_THROW(srv.Start());
        // The template must be stored before OpenForm asks for "Dotazy". The leading 9 comes back
        // at the front of the answer.
        ASSERT_EQ(test::AskWithData(srv.peer, "9 uploadTemplate", "location=Dotazy,SOL_ID=1", FormTemplate()),
                  "9 templateUploaded location=Dotazy,SOL_ID=1");
        TKartexOpenDatabase* session = srv.list.GetSession(srv.rec.get());
        ASSERT_NE(session, nullptr);
        session->Solutions->ForceActiveSolution(1);
        session->LoadDBInfo();
        // The level is not there as soon as LoadDBInfo returns, so the form is opened after it has
        // arrived.
        ASSERT_TRUE(WaitUntil([&] { return session->DbInfo.UFDLevel >= 2; }, kWaitMs));
        form = std::make_unique<TRequestForm>();
        form->OpenForm(srv.rec.get(), {1, srv.object}, {}, "", true, "", "Dotazy", "CZ");
        // Opening goes on after OpenForm returns. An existing EDLOG alone is not enough: the wait
        // tag and the timer must be at rest too, or a test would start in the middle of it.
        ASSERT_TRUE(WaitUntil([&] { return form->findChild<QLineEdit*>("EDLOG") && form->TimerWaitTag == uwNone &&
                                           !form->TimerWait.isActive(); },
                              kWaitMs));
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The form goes while the server and its session are still alive.
        form.reset();
        SetChooseObjectFormProc({});
    }
    // Returns the main engine itself, so a later Run replaces the program whose variables are read
    // through an earlier result.
    TScriptEngine& Run(const std::string& text) {
        TScriptEngine& engine = form->Scripts().pasScript();
        ExecuteScriptText(text, "PascalScript", {}, &engine, {});
        return engine;
    }
    static std::string Text(TScriptEngine& engine, const char* name) {
        const std::optional<TScriptValue> v = engine.GetVariable(name);
        return v ? v->s : "<none>";
    }
    static bool Flag(TScriptEngine& engine, const char* name) {
        const std::optional<TScriptValue> v = engine.GetVariable(name);
        return v && v->i != 0;
    }
    // The statement is put between single quotes in the script, so one with quotes of its own
    // would need them doubled.
    TScriptEngine& Select(const std::string& sql) {
        return Run("var D, E: string; B: Boolean;\r\nbegin\r\n  B := sqlSelect('" + sql + "', D, E);\r\nend.");
    }

    // Members are destroyed in reverse order, so the folder roots outlast the server, and the
    // server outlasts the form.
    test::TestFolderRoots roots;
    test::TDocValueServer srv;
    std::unique_ptr<TRequestForm> form;
};

TEST_F(FormScriptRequests, SqlSelectGivesTheRowsIsqlReads) {
    // The fixed order lets the two lists be compared element by element.
    const std::string sql = "select OBJECT_ID, NAME from OBJECTS where CLASS_ID = 1 order by OBJECT_ID";
    TScriptEngine& engine = Select(sql);
    ASSERT_TRUE(Flag(engine, "B")) << Text(engine, "E");
    std::vector<std::string> shown, read;
    const TXmlRows rows = XmlStreamFirstNode(Text(engine, "D"));
    for (XmlNode row = rows.First; row; row = row.nextSibling())
        shown.push_back(GetChildNodeText(row, "OBJECT_ID") + " " + GetChildNodeText(row, "NAME"));
    for (const auto& row : srv.Isql().Query(sql + ";")) read.push_back(row.at("OBJECT_ID") + " " + row.at("NAME"));
    EXPECT_EQ(shown, read);
    // Two empty lists would be equal as well, so there must be rows for the comparison to mean
    // something.
    EXPECT_FALSE(read.empty());
}

TEST_F(FormScriptRequests, SqlSelectWithoutRowsStillGivesADocument) {
    TScriptEngine& engine = Select("select NAME from OBJECTS where OBJECT_ID = -12345");
    EXPECT_TRUE(Flag(engine, "B")) << "[" << Text(engine, "E") << "][" << Text(engine, "D") << "]";
    EXPECT_NE(Text(engine, "D").find("DATASET"), std::string::npos) << Text(engine, "D");
    // A default node stands for no first row: the document is there but has nothing in it.
    EXPECT_EQ(XmlStreamFirstNode(Text(engine, "D")).First, XmlNode());
}

TEST_F(FormScriptRequests, ABadStatementGivesTheServersTextWithItsLineBreaks) {
    TScriptEngine& engine = Select("select NOSUCH from NOWHERE");
    EXPECT_FALSE(Flag(engine, "B"));
    const std::string error = Text(engine, "E");
    EXPECT_NE(error.find("NOWHERE"), std::string::npos) << error;
    // Looks for a backslash followed by the letter n, the escaped form of a line break; the next
    // check wants a real CR LF.
    EXPECT_EQ(error.find("\\n"), std::string::npos) << error;
    EXPECT_NE(error.find("\r\n"), std::string::npos) << error;
    EXPECT_EQ(Text(engine, "D"), "");
}

TEST_F(FormScriptRequests, AsynchronousAnswersGoToTheNewestReceiverFirst) {
    Run("ScriptSendRemoteCommand('isUserAdmin', '', EDA);\r\nScriptSendRemoteCommand('isUserAdmin', '', EDB);");
    auto* log = form->findChild<QLineEdit*>("EDLOG");
    ASSERT_TRUE(WaitUntil([&] { return log->text().count(';') == 2; }, kWaitMs))
        << log->text().toStdString() << ::testing::PrintToString(form->boxes);
    // EDB was named last in the script and yet answers first. The command reaches the receiver in
    // lower case.
    EXPECT_EQ(log->text().toStdString(), "B:isuseradmin;A:isuseradmin;");
    EXPECT_TRUE(form->ScriptReceivers.empty());
}

TEST_F(FormScriptRequests, AReplysEngineGoesWithItsAnswerAlsoWhenItsScriptFails) {
    // An empty script first makes sure that the main engine is already in the count taken next.
    Run("begin end.");
    const size_t engines = form->Scripts().EngineCount();
    // EDBAD is the newest receiver, so its failing script comes first and must not keep EDA from
    // getting its answer.
    Run("ScriptSendRemoteCommand('isUserAdmin', '', EDA);\r\nScriptSendRemoteCommand('isUserAdmin', '', EDBAD);");
    auto* log = form->findChild<QLineEdit*>("EDLOG");
    ASSERT_TRUE(WaitUntil([&] { return form->ScriptReceivers.empty() && log->text().count(';') == 1; }, kWaitMs))
        << log->text().toStdString() << ::testing::PrintToString(form->boxes);
    ASSERT_EQ(form->boxes.size(), 1u);
    EXPECT_EQ(form->boxes[0].rfind("EDBAD - PascalScript", 0), 0u) << form->boxes[0];
    // Back to the earlier count: the engine of the failed reply is gone as well as the good one.
    EXPECT_EQ(form->Scripts().EngineCount(), engines);
    // The form closes after its replies' engines are gone.
    QPointer<TfrmUFDForm> alive(form.get());
    form.reset();
    EXPECT_TRUE(alive.isNull());
}

TEST_F(FormScriptRequests, AStoredStreamStaysInTheReportsFolder) {
    THKStreams entries;
    // The prefix and the folder part fall away, leaving x.htm, and the path of this entry is what
    // the call returns. In the same way "../../y.css" becomes y.css.
    entries.AddStream("INLINEREPORT_../x.htm", "<html>x</html>");
    entries.AddStream("../../y.css", "body{}");
    // This entry leaves no usable file name, and it must not disturb the other two.
    entries.AddStream("..", "nothing");
    std::string container;
    entries.SaveToStream(container);
    const std::string folder = ClientFolders().ReportsFolder;
    const std::string main = form->StoreServerRequestData(container, false);
    EXPECT_EQ(std::filesystem::path(main), std::filesystem::path(IncludeTrailingSlash(folder) + "x.htm"));
    EXPECT_TRUE(std::filesystem::is_regular_file(IncludeTrailingSlash(folder) + "y.css"));
    const std::filesystem::path parent = std::filesystem::path(folder).parent_path().parent_path();
    EXPECT_FALSE(std::filesystem::exists(parent / "x.htm"));
    EXPECT_FALSE(std::filesystem::exists(parent / "y.css"));
    // A web archive gets a free name of its own.
    const std::string mht = form->StoreServerRequestData("MIME-Version: 1.0", true);
    EXPECT_EQ(std::filesystem::path(mht).filename().string().rfind("Tmp", 0), 0u) << mht;
    EXPECT_EQ(form->StoreServerRequestData({}, true), "");
}

TEST_F(FormScriptRequests, ClosingTheFormDuringAWaitEndsItUnanswered) {
    QPointer<TfrmUFDForm> alive(form.get());
    // The zero timer cannot fire until events are processed, which happens while ServerRequest
    // waits inside Run. So the form closes in the middle of the wait.
    QTimer::singleShot(0, form.get(), [this] { form->Close(); });
    TScriptEngine& engine = Run("var C, P, D: string; B: Boolean;\r\nbegin\r\n  C := 'isUserAdmin';\r\n"
                                "  B := ServerRequest(C, P, D);\r\nend.");
    EXPECT_FALSE(Flag(engine, "B"));
    EXPECT_EQ(Text(engine, "C"), "isUserAdmin");
    // The form goes after the script returned.
    TfrmUFDForm* released = form.release();
    (void)released;
    // Closing leaves the deletion to a posted event, so the unique_ptr gave up the form to avoid
    // freeing it twice. No event loop runs here, so the event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(FormScriptRequests, ServerRequestReturnsTheAnswer) {
    TScriptEngine& engine = Run("var C, P, D: string; B: Boolean;\r\nbegin\r\n  C := 'isUserAdmin';\r\n"
                                "  B := ServerRequest(C, P, D);\r\nend.");
    EXPECT_TRUE(Flag(engine, "B"));
    EXPECT_EQ(Text(engine, "C"), "isUserAdmin");
    // P went in empty and comes back holding the answer's parameters.
    EXPECT_EQ(Text(engine, "P"), "1");
}

// getRecVersion with SendCommand asks the server for the record's version.
class FormScriptFunctionsServer : public FormScriptRequests {};

TEST_F(FormScriptFunctionsServer, GetRecVersionWithSendCommandAsksTheServer) {
    // Returns a pointer because a lambda's deduced return type would drop the reference and try to
    // copy the engine.
    const auto ask = [this](int64_t id) {
        return &Run("var Id: Integer; L: Double; B: Boolean;\r\nbegin\r\n  Id := " + std::to_string(id) +
                    ";\r\n  B := getRecVersion(True, Id, L);\r\nend.");
    };
    // Both calls use the main engine, so the results of the first are read before the second runs.
    TScriptEngine& known = *ask(srv.object);
    EXPECT_TRUE(Flag(known, "B"));
    EXPECT_EQ(known.GetVariable("Id")->i, srv.object);
    EXPECT_GT(known.GetVariable("L")->f, 0.0);
    TScriptEngine& unknown = *ask(987654);
    EXPECT_FALSE(Flag(unknown, "B"));
    // For an unknown record the script's own Id is overwritten with 0, not left at 987654.
    EXPECT_EQ(unknown.GetVariable("Id")->i, 0);
    EXPECT_EQ(unknown.GetVariable("L")->f, 0.0);
}

}  // namespace ufd_requests_srvtest
}  // namespace kx
