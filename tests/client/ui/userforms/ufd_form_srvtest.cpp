// The user form window against the real KxSrv4 on loopback, on a schema
// database with a class, an object and its OBJFORM_ template: the request
// it sends, the form it shows, what it posts (read back with xmllint and
// isql-fb), a second save from the same window, array values, validation
// before anything is sent, and the message of a failed post.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTest>

#include <cstdio>
#include <fstream>

#include "client/core/forms/object_form_select.h"
#include "client/ui/admin/security/security_rights_frame.h"
#include "client/ui/documents/doc_value_server.h"
#include "client/ui/documents/doc_view_settings.h"
#include "client/ui/documents/values/barcode_component.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/files/folders.h"
#include "client/ui/userforms/ufd_controls.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_registry.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/kxrtf/rich_text_dump.h"
#include "common/ui/richtext/rich_text_load.h"
#include "common/ui/richtext/rtf_reader.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// Limit in milliseconds for each single wait, so 20 seconds. A test that opens a window and saves
// goes through several waits and can run longer than this before it fails.
constexpr int kFormWaitMs = 20000;

// The window under test with its outgoing calls recorded. The two send overrides note their
// arguments and pass them on, so the server really gets them; the two message overrides replace
// the real ones, because a modal box would stop the test waiting for a user.
class TServerRecordingForm : public TfrmUFDForm {
public:
    // Kept as command, one space, parameters; tests split at the first space to get the parameters
    // back. The entry is made before the send, so it is there as soon as OpenForm returns,
    // whatever the server answers.
    int SendCommand(const std::string& command, const std::string& params, const std::string& id) override {
        commands.push_back(command + " " + params);
        return TfrmUFDForm::SendCommand(command, params, id);
    }
    int SendStream(std::string_view stream, const std::string& command, const std::string& params,
                   const std::string& id, int kind) override {
        // The view does not own its bytes, so the body is copied here; tests read it long after
        // the caller's buffer may have gone.
        streams.push_back({command, std::string(stream)});
        return TfrmUFDForm::SendStream(stream, command, params, id, kind);
    }
    // Answers with a fixed 7 at once and never shows a box. Text and detail are joined with '|',
    // and tests that check only the text cut the entry at the first '|'.
    int AskUser(const std::string& text, const std::string&, int, const std::string& detail) override {
        boxes.push_back(text + "|" + detail);
        if (log) log->push_back(boxes.back());
        return 7;
    }
    void ShowMessage(uint8_t, const std::string& text, const std::string& detail) override {
        boxes.push_back(text + "|" + detail);
        if (log) log->push_back(boxes.back());
    }
    std::vector<std::string> commands, boxes;
    // Borrowed, not owned: points at the fixture's log, or is null in a window made without it. A
    // window can delete itself and take its boxes with it, while the copies in this log remain to
    // explain why it closed.
    std::vector<std::string>* log = nullptr;
    // Command and body of each post, in the order sent. The size doubles as the number of posts so
    // far, which Save and StreamFile rely on.
    std::vector<std::pair<std::string, std::string>> streams;
};

// The control names here are the keys for everything else: the MAPPING elements of
// ServerFormTemplate carry the same names, and the tests find the widgets by them. Rename a
// control in one place only and it loses its value binding.
const char* const kServerFormDefinition = R"(object frmOsoba: TForm
  Caption = 'Osoba'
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
  object EDAGE: TEdit
    Left = 8
    Top = 64
    Width = 60
    Height = 21
  end
  object MEPHONES: TMemo
    Left = 8
    Top = 92
    Width = 200
    Height = 60
  end
end
)";

// Each key_id is a PROPERTY_ID that SetUp inserts: -2 for the note, -3 for the age, -5 for the
// phones. EDDOC is mapped but has no control in the definition, which lets a test check that it is
// left out of the post. The UPDATE_SQL adds a row to T_LOG, so counting those rows counts the
// saves that ran it.
std::string ServerFormTemplate() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Osoba\" special=\"OBJFORM_CZ_1_1\" "
                       "langid=\"CZ\"><MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[") +
           kServerFormDefinition +
           "]]></MAIN><MAPPING><EDNAME source=\"OBJECT.NAME\"/>"
           "<EDNOTE source=\"PROPERTY.VALUE\" key_id=\"-2\" title=\"Poznámka\"/>"
           "<EDAGE source=\"PROPERTY.VALUE\" key_id=\"-3\" title=\"Věk\"/>"
           "<MEPHONES source=\"PROPERTY.VALUE\" key_id=\"-5\" is_array=\"1\"/>"
           "<EDDOC source=\"PROPERTY.DATA_BINARY\" key_id=\"-1\"/></MAPPING>"
           "<UPDATE_SQL><![CDATA[insert into T_LOG (OBJECT_ID) values (:OBJECT_ID)]]></UPDATE_SQL></FORM>";
}

// The expression goes to the shell inside single quotes, so it must not contain one itself; that
// is why the callers write their XPath strings with double quotes. Error output is merged into the
// result, so a bad expression or missing tool appears in the failed comparison instead of an empty
// string.
std::string FormXPath(const fs::path& file, const std::string& expression) {
    const std::string command = "xmllint --xpath '" + expression + "' '" + file.string() + "' 2>&1";
    std::string out;
    // If the shell cannot be started the result stays empty. Output is read in blocks until fread
    // returns 0, and the line end xmllint adds is cut off afterwards so that results compare as
    // plain values such as "3".
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = ::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// googletest builds a new fixture for each test, so every test starts its own server and its own
// log. The windows are locals of the test bodies and therefore end before the server connection
// and the log they point to.
class UserFormWindowServer : public ::testing::Test {
protected:
    // The order matters: the server must run before the rows go in, the properties must exist
    // before the template that refers to them is used, and the session is prepared last. A fatal
    // failure here makes googletest skip the test body.
    void SetUp() override {
        InitClientFolders();
        // A form that is not found offers the object's other forms: the offer is recorded and refused.
        SetChooseObjectFormProc([this](const TRPL_KEY&, const TRPL_KEY&, TUserObjectForms& forms,
                                       const TFormsReloadProc&, const std::string&, const std::string&) {
            offered.push_back(std::to_string(forms.size()));
            return -1;
        });
        ASSERT_NO_THROW(srv.Start());
        // Property -3 is the one with FLAG_EMPTY set, which makes the age a required value: a test
        // that wants its save to be sent must fill EDAGE first. Property -5 has FLAG_ARRAY set and
        // so may hold several rows for one object. T_LOG is the target of the template's
        // UPDATE_SQL.
        for (const char* sql :
             {"INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-2, 'Poznámka', 0)",
              "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-3, 'Věk', 1)",
              "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-5, 'Telefony', 0)",
              "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -2)",
              "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, FLAG_EMPTY) VALUES (1, 1, -3, 1)",
              "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, FLAG_ARRAY) VALUES (1, 1, -5, 1)",
              "CREATE TABLE T_LOG (OBJECT_ID INTEGER)"})
            srv.Isql().Run(std::string(sql) + ";\n");
        // The note starts with a stored value, so saving it replaces something, while the age and
        // the phones start without any row.
        srv.Isql().Run("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + Id() + ", -2, 'stará');\n");
        // The answer repeats the location and solution that were sent, so comparing the whole line
        // shows that this very template was stored. The other uploads in the tests are checked the
        // same way.
        const std::string stored = test::AskWithData(srv.peer, "9 uploadTemplate", "location=Osoba,SOL_ID=1", ServerFormTemplate());
        ASSERT_EQ(stored, "9 templateUploaded location=Osoba,SOL_ID=1");
        TKartexOpenDatabase* session = srv.list.GetSession(srv.rec.get());
        ASSERT_NE(session, nullptr);
        // The same solution number as SOL_ID=1 in the upload; the window's request is expected to
        // name it too.
        session->Solutions->ForceActiveSolution(1);
        // The form protocol level comes with the database information.
        session->LoadDBInfo();
        // The level arrives some time after LoadDBInfo returns. Without this wait a window could
        // build its request before the session knows which protocol level the server has.
        ASSERT_TRUE(WaitUntil([&] { return session->DbInfo.UFDLevel >= 2; }, kFormWaitMs)) << session->DbInfo.UFDLevel;
    }
    std::string Id() const { return std::to_string(srv.object); }
    // The selects passed in name their result column V; keep to that when adding one.
    std::string Value(const std::string& select) { return srv.Value(select); }

    // Opens a window and returns it once it is filled and idle. The result is never null: if the
    // window closes itself, the test is marked as failed and gets a blank window, so that callers
    // can go on to their own checks without dereferencing null.
    std::unique_ptr<TServerRecordingForm> Open(const std::string& params = {}, const std::string& location = "Osoba") {
        auto* opened = new TServerRecordingForm;
        // The window may delete itself while events are processed, and a QPointer turns null when
        // that happens. The raw pointer alone could not tell.
        QPointer<TServerRecordingForm> watched = opened;
        opened->log = &log;
        opened->OnErrorLine = [this](const std::string& line) { log.push_back(line); };
        opened->OpenForm(srv.rec.get(), {1, srv.object}, params, "", true, "", location, "CZ");
        // Puts the request first in the log, so a later failure message shows what was asked
        // before the errors that followed. It also means the log is not empty after Open.
        log.push_back(opened->RequestText);
        // The null test has to come first: it keeps StoredChildren from being called on a window
        // that has already been deleted.
        EXPECT_TRUE(WaitUntil([&] { return watched.isNull() || !StoredChildren(opened).empty(); }, kFormWaitMs));
        if (watched.isNull()) {
            ADD_FAILURE() << "the window closed: " << ::testing::PrintToString(log);
            return std::make_unique<TServerRecordingForm>();
        }
        // Ownership is taken only now. Held by a unique_ptr during the wait above, a window that
        // closed itself would have been deleted twice.
        std::unique_ptr<TServerRecordingForm> form(opened);
        // The controls exist before the window has finished its work, so their presence is not
        // enough. The window counts as ready when it has no pending wait tag and its timer is
        // stopped; the events still queued are then handled before the test touches anything.
        EXPECT_TRUE(WaitUntil([&] { return form->TimerWaitTag == uwNone && !form->TimerWait.isActive(); }, kFormWaitMs));
        QCoreApplication::processEvents();
        return form;
    }
    // Saves, keeping the window open; true when the save ended.
    bool Save(TServerRecordingForm& form) {
        bool done = false;
        // The callback writes to a local variable through a reference, so it must be removed again
        // before this method returns; a later save would otherwise write into a stack frame that
        // is gone.
        form.AfterPostChanges = [&](QObject*) { done = true; };
        const size_t sent = form.streams.size();
        form.PostChangesDontClose();
        // No new stream means the window refused to send, for example because a required value is
        // empty. Returning at once avoids waiting the full 20 seconds for an end that cannot come.
        if (form.streams.size() == sent) return false;
        // A message ends the wait as well, since a failed post reports itself that way and never
        // sets done. The boxes are not cleared between saves, so this expects a window that has
        // shown no message yet.
        const bool ended = WaitUntil([&] { return done || !form.boxes.empty(); }, kFormWaitMs);
        form.AfterPostChanges = nullptr;
        return ended && done;
    }
    // Writes the latest post to a file for xmllint. The number of posts is part of the name, so
    // the first save gives post1.xml and the second post2.xml, and neither overwrites the other.
    // At least one post must have been sent, as back() is undefined on an empty vector.
    fs::path StreamFile(const TServerRecordingForm& form) {
        const fs::path file = roots.root() / ("post" + std::to_string(form.streams.size()) + ".xml");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before another process opens the file. Binary mode keeps the bytes exactly as they were
        // sent.
        std::ofstream(file, std::ios::binary) << form.streams.back().second;
        return file;
    }
    // Replaces the content through key events, so the window sees an edit by the user and not a
    // value set by code. It serves QLineEdit controls, and the control must exist in the form.
    static void Type(TServerRecordingForm& form, const char* control, const QString& text) {
        auto* edit = form.findChild<QLineEdit*>(control);
        edit->selectAll();
        // keyClicks with an empty text would send no key at all and leave the old value selected;
        // Delete removes the selection.
        if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
        else QTest::keyClicks(edit, text);
    }

    // The date properties of the date form's pickers: -6 (DTBORN), -7 (DTDUE, with the check box).
    void AddDateProperties() {
        // To be called before a form from DateFormTemplate is opened, since that template maps its
        // pickers to these two properties. Both have KIND 3, and neither has a stored value yet.
        for (const char* sql : {"INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-6, 'Narozen', 3)",
                                "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-7, 'Termín', 3)",
                                "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -6)",
                                "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -7)"})
            srv.Isql().Run(std::string(sql) + ";\n");
    }

    // The hook set in SetUp is global and captures this fixture, so it must be gone before the
    // fixture is. googletest calls TearDown even when SetUp failed.
    void TearDown() override { SetChooseObjectFormProc({}); }

    // Declared before the server so that it is constructed first and destroyed last. StreamFile
    // also writes its files below this root.
    test::TestFolderRoots roots;
    test::TDocValueServer srv;
    // The first list gets the number of forms in each offer. The second collects requests, error
    // lines and messages of the windows, and is printed when a wait fails.
    std::vector<std::string> offered, log;
};

// The quoted item goes out as "X=x"",SOL_ID=9", with the inner quote doubled. Read back, that is
// one item named X with the value x",SOL_ID=9, and not a second SOL_ID that could override the
// window's own.
TEST_F(UserFormWindowServer, TheRequestNamesTheFormAndKeepsItsOwnItems) {
    // The caller's parameter text holds one item whose value tries to add another.
    auto form = Open(QuoteParamItem("X=x\",SOL_ID=9"));
    ASSERT_FALSE(form->commands.empty());
    const std::string& request = form->commands.front();
    // rfind with position 0 tests for a prefix, so whatever follows arrays=2 is left open. The
    // last_update item is empty here because no copy of this form has been stored yet.
    EXPECT_EQ(request.rfind("getObjectForm \"location=Osoba\",langid=CZ,SOL_ID=1,OBJECT_ID=" + Id() +
                                ",\"user=\",\"X=x\"\",SOL_ID=9\",\"last_update=\",arrays=2",
                            0),
              0u)
        << request;
    // A plain text search would find SOL_ID= twice. Parsed as a parameter list after the command
    // word, it must occur as an item exactly once.
    const StringList items = ParseParamsText(request.substr(request.find(' ') + 1));
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const std::string& i) { return i.rfind("SOL_ID=", 0) == 0; }), 1);
    // The form shows the object; a second window of the form sends its cached form's stamp.
    EXPECT_EQ(form->findChild<QLineEdit*>("EDNAME")->text().toStdString(), Value("select NAME as V from OBJECTS where OBJECT_ID=" + Id()));
    EXPECT_EQ(form->findChild<QLineEdit*>("EDNOTE")->text(), "stará");
    auto again = Open();
    // The pattern includes the closing quote directly after the equals sign, so it matches only an
    // empty stamp. Not finding it means that the second window sent a filled one.
    EXPECT_EQ(again->commands.front().find("\"last_update=\""), std::string::npos) << again->commands.front();
}

TEST_F(UserFormWindowServer, AnEmptyKeyComesFromTheParameters) {
    // Made by hand because Open always passes a key with the fixture's object. The key and the
    // request are ready when OpenForm returns, so the test does not wait for an answer.
    auto form = std::make_unique<TServerRecordingForm>();
    form->OnErrorLine = [](const std::string&) {};
    form->OpenForm(srv.rec.get(), {}, "RPL_GUID_DB=5,RPL_GUID_ID=77,SOL_ID=", "", true, "", "Osoba", "CZ");
    EXPECT_EQ(form->ObjectKey.DbID, 5);
    EXPECT_EQ(form->ObjectKey.ID, 77);
    ASSERT_FALSE(form->commands.empty());
    EXPECT_NE(form->commands.front().find(",OBJECT_ID=77,"), std::string::npos) << form->commands.front();
}

// Follows one value through two saves of the same window. The first creates the row for the age,
// and the second has to find that row again, although the window was never reloaded by the test.
TEST_F(UserFormWindowServer, AnEditedValueIsPostedAndASecondSaveUpdatesIt) {
    auto form = Open();
    Type(*form, "EDNOTE", "nova");
    Type(*form, "EDAGE", "33");
    ASSERT_TRUE(Save(*form)) << ::testing::PrintToString(form->boxes);
    ASSERT_EQ(form->streams.size(), 1u);
    EXPECT_EQ(form->streams[0].first, "postObjectForm2");
    const fs::path file = StreamFile(*form);
    EXPECT_EQ(FormXPath(file, "string(/FORM/@packet_ver)"), "3");
    // Two controls were typed into, so two mapped elements may carry the mark; the name and the
    // phones must not. The element with index 1 is the note because it stands before the age in
    // the template's mapping.
    EXPECT_EQ(FormXPath(file, "count(/FORM/MAPPING/*[@modified=\"1\"])"), "2");
    EXPECT_EQ(FormXPath(file, "name(/FORM/MAPPING/*[@modified=\"1\"][1])"), "EDNOTE");
    EXPECT_EQ(FormXPath(file, "count(//EDDOC)"), "0");
    EXPECT_EQ(FormXPath(file, "count(/FORM/UPDATE_SQL)"), "1");
    // A fragment to be put between a column and a further condition: "select DATA" + values + "
    // and PROPERTY_ID=-2" becomes a complete select for the note.
    const std::string values = " as V from OBJECT_PROPS where STATE_FLAG=0 and OBJECT_ID=" + Id();
    EXPECT_EQ(Value("select DATA" + values + " and PROPERTY_ID=-2"), "nova");
    EXPECT_EQ(Value("select DATA" + values + " and PROPERTY_ID=-3"), "33");
    EXPECT_EQ(Value("select count(*) as V from T_LOG"), "1");
    // The same window saves again: the new value row is updated, not added.
    Type(*form, "EDAGE", "34");
    ASSERT_TRUE(Save(*form)) << ::testing::PrintToString(form->boxes);
    const fs::path second = StreamFile(*form);
    // The age had no row when the window opened, so its OPROP_ID can only have come from the first
    // save. If the window did not take it over, the second save would add another row and the
    // count below would be 2.
    EXPECT_EQ(FormXPath(second, "string(/FORM/MAPPING/EDAGE/OPROP_ID)"),
              Value("select OPROP_ID" + values + " and PROPERTY_ID=-3"));
    EXPECT_EQ(FormXPath(second, "count(/FORM/MAPPING/EDAGE[@def-null])"), "0");
    EXPECT_EQ(Value("select count(*)" + values + " and PROPERTY_ID=-3"), "1");
    EXPECT_EQ(Value("select DATA" + values + " and PROPERTY_ID=-3"), "34");
}

// Here the window closes itself after the post, so success shows in the window's disappearance,
// the host callback and the stored value together.
TEST_F(UserFormWindowServer, ASaveThatClosesTellsTheHostAndClosesWithoutAsking) {
    auto form = Open();
    Type(*form, "EDAGE", "40");
    std::vector<int64_t> posted;
    form->OnHostPosted = [&](TfrmUFDForm&, const TRPL_KEY& key) { posted.push_back(key.ID); };
    QPointer<TServerRecordingForm> watched = form.get();
    // The window deletes itself on closing, so the unique_ptr has to let go of it first. From here
    // on only the QPointer may be used to ask whether it still exists.
    TServerRecordingForm* raw = form.release();
    raw->PostChanges();
    EXPECT_TRUE(WaitUntil([&] { return watched.isNull(); }, kFormWaitMs)) << ::testing::PrintToString(log);
    // Comparing the whole vector checks the count as well: the host is told once, with the key of
    // the saved object.
    EXPECT_EQ(posted, std::vector<int64_t>{srv.object});
    EXPECT_EQ(Value("select DATA as V from OBJECT_PROPS where STATE_FLAG=0 and PROPERTY_ID=-3 and OBJECT_ID=" + Id()), "40");
}

TEST_F(UserFormWindowServer, AMemoOfAnArrayPropertyPostsOneRowPerLine) {
    auto form = Open();
    // The age is required and has no stored value; without it the save would be refused before the
    // phones were sent.
    Type(*form, "EDAGE", "1");
    auto* phones = form->findChild<QPlainTextEdit*>("MEPHONES");
    phones->setPlainText("111\n222\n333");
    ASSERT_TRUE(Save(*form)) << ::testing::PrintToString(form->boxes);
    EXPECT_EQ(Value("select count(*) as V from OBJECT_PROPS where STATE_FLAG=0 and PROPERTY_ID=-5 and OBJECT_ID=" + Id()),
              "3");
}

// A form of two date values, one of them with a check box; the pickers'
// format as its component text gives it (empty: the picker's own).
std::string DateFormTemplate(const std::string& format) {
    // With an empty format the whole property line is left out of the definition. A line Format =
    // '' would be a different case, an empty format set explicitly.
    const std::string shown = format.empty() ? std::string() : "    Format = '" + format + "'\n";
    // EDNOTE has no mapping in this form. It is there to take the focus away from the pickers, and
    // its content goes into the extra data of the post.
    const std::string definition = "object frmDatumy: TForm\n  Caption = 'Datumy'\n"
                                   "  object DTBORN: TDateTimePickerEx\n    Left = 8\n    Top = 8\n    Width = 160\n"
                                   "    Height = 21\n" + shown + "  end\n"
                                   "  object DTDUE: TDateTimePickerEx\n    Left = 8\n    Top = 36\n    Width = 160\n"
                                   "    Height = 21\n    ShowCheckbox = True\n" + shown + "  end\n"
                                   "  object EDNOTE: TEdit\n    Left = 8\n    Top = 64\n    Width = 200\n    Height = 21\n"
                                   "  end\nend\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Datumy\" special=\"OBJFORM_CZ_1_1\" "
           "langid=\"CZ\"><MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[" + definition +
           "]]></MAIN><MAPPING><DTBORN source=\"PROPERTY.VALUE\" key_id=\"-6\" title=\"Narozen\"/>"
           "<DTDUE source=\"PROPERTY.VALUE\" key_id=\"-7\" title=\"Termín\"/></MAPPING></FORM>";
}

// Every case types the same two days, 15 March 1990 and 1 December 2026, in a different format,
// and must end in the same stored text. With "yy-M-d", for instance, 90-3-15 has to become
// 1990-03-15 and 26-12-1 has to become 2026-12-01, so both centuries are covered.
TEST_F(UserFormWindowServer, DatesTypedIntoThePickersAreStoredAsTyped) {
    AddDateProperties();
    struct Case {
        std::string format, born, due;  // typed into the empty pickers
    };
    const std::vector<Case> cases = {
        {"dd.MM.yyyy", "15.03.1990", "01.12.2026"},
        {"d.M.yyyy", "15.3.1990", "1.12.2026"},
        {"d-M-yy", "15-3-90", "1-12-26"},
        {"yyyy-M-d", "1990-3-15", "2026-12-1"},
        {"yy-M-d", "90-3-15", "26-12-1"},
        {"MM/dd/yyyy", "03/15/1990", "12/01/2026"},
        {"d. MMMM yyyy", "15. 3. 1990", "1. 12. 2026"},
        {"", "15.3.1990 00:00:00", "1.12.2026 00:00:00"},
    };
    const std::string values = " as V from OBJECT_PROPS where STATE_FLAG=0 and OBJECT_ID=" + Id();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Without this the rows of the previous case would still hold the expected dates, and a
        // case that stored nothing would pass.
        srv.Isql().Run("DELETE FROM OBJECT_PROPS WHERE PROPERTY_ID IN (-6, -7);\n");
        // The distance from the first element is the case's index, giving Datumy0, Datumy1 and so
        // on. The client keeps forms it has loaded, so each format gets a location of its own.
        const std::string location = "Datumy" + std::to_string(&c - cases.data());
        ASSERT_EQ(test::AskWithData(srv.peer, "9 uploadTemplate", "location=" + location + ",SOL_ID=1",
                                    DateFormTemplate(c.format)),
                  "9 templateUploaded location=" + location + ",SOL_ID=1");
        auto form = Open({}, location);
        form->show();
        QApplication::setActiveWindow(form.get());
        // A widget takes the keyboard focus only in an active window, and the focus waits below
        // depend on that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // As a user: into each picker, then on to the note.
        for (const auto& [name, typed] : {std::pair{"DTBORN", c.born}, std::pair{"DTDUE", c.due}}) {
            auto* picker = form->findChild<TDateTimePickerEx*>(name);
            ASSERT_NE(picker, nullptr);
            picker->setFocus();
            ASSERT_TRUE(WaitUntil([&] { return picker->hasFocus(); }, kFormWaitMs));
            // Selects the leftmost section of whatever format is in use, so typing starts at the
            // day, the month or the year as the format demands.
            picker->setSelectedSection(picker->sectionAt(0));
            QTest::keyClicks(picker, QString::fromStdString(typed));
        }
        auto* note = form->findChild<QLineEdit*>("EDNOTE");
        // Leaving the picker ends its editing before the save. The case where the focus stays in
        // the picker has a test of its own below.
        note->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return note->hasFocus(); }, kFormWaitMs));
        ASSERT_TRUE(Save(*form)) << ::testing::PrintToString(form->boxes);
        EXPECT_EQ(Value("select DATA" + values + " and PROPERTY_ID=-6"), "1990-03-15");
        EXPECT_EQ(Value("select DATA" + values + " and PROPERTY_ID=-7"), "2026-12-01");
        // Only the form's own fields are posted, never the inner parts of its widgets.
        const fs::path file = StreamFile(*form);
        // EDNOTE is excluded because, being unmapped, it belongs in the extra data. Any other
        // element there would come from a widget inside a picker.
        EXPECT_EQ(FormXPath(file, "count(/FORM/EXTRADATA/*[not(self::EDNOTE)])"), "0")
            << FormXPath(file, "/FORM/EXTRADATA");
    }
}

// Saved by a key (Ctrl+S) while a date is still being typed, with the focus
// in its picker: the date typed is the one stored.
TEST_F(UserFormWindowServer, ADateBeingTypedWhenTheFormIsSavedIsStored) {
    AddDateProperties();
    ASSERT_EQ(test::AskWithData(srv.peer, "9 uploadTemplate", "location=Datumy,SOL_ID=1", DateFormTemplate("d.M.yyyy")),
              "9 templateUploaded location=Datumy,SOL_ID=1");
    auto form = Open({}, "Datumy");
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* picker = form->findChild<TDateTimePickerEx*>("DTBORN");
    ASSERT_NE(picker, nullptr);
    picker->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return picker->hasFocus(); }, kFormWaitMs));
    // Home puts the cursor at the start of the text, so the day is the first section typed into.
    QTest::keyClick(picker, Qt::Key_Home);
    QTest::keyClicks(picker, "24.12.2023");
    ASSERT_TRUE(Save(*form)) << ::testing::PrintToString(form->boxes);
    // Shows that the save took the date without the picker losing the focus, so nothing but the
    // save itself can have completed the typing.
    EXPECT_TRUE(picker->hasFocus());
    EXPECT_EQ(Value("select DATA as V from OBJECT_PROPS where STATE_FLAG=0 and OBJECT_ID=" + Id() +
                    " and PROPERTY_ID=-6"),
              "2023-12-24");
}

// A click near the left end of a date field, a date typed, Tab: the date
// typed is shown and stored, with or without the check box. The picker
// left alone shows its empty value empty and posts none.
TEST_F(UserFormWindowServer, ADateTypedAfterAClickIntoThePickerIsStoredAsTypedAndAnEmptyOneStaysEmpty) {
    AddDateProperties();
    ASSERT_EQ(test::AskWithData(srv.peer, "9 uploadTemplate", "location=Datumy,SOL_ID=1", DateFormTemplate("")),
              "9 templateUploaded location=Datumy,SOL_ID=1");
    const std::string values = " as V from OBJECT_PROPS where STATE_FLAG=0 and OBJECT_ID=" + Id() + " and PROPERTY_ID=";
    // The two rounds swap the roles of the pickers, so the one with the check box is once the
    // field typed into and once the one left alone.
    const struct {
        const char *clicked, *untouched;
        int stored, empty;  // their properties
    } cases[] = {{"DTBORN", "DTDUE", -6, -7}, {"DTDUE", "DTBORN", -7, -6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        srv.Isql().Run("DELETE FROM OBJECT_PROPS WHERE PROPERTY_ID IN (-6, -7);\n");
        auto form = Open({}, "Datumy");
        auto* clicked = form->findChild<TDateTimePickerEx*>(c.clicked);
        auto* untouched = form->findChild<TDateTimePickerEx*>(c.untouched);
        ASSERT_TRUE(clicked && untouched);
        EXPECT_EQ(untouched->text().toStdString(), "");
        EXPECT_EQ(clicked->text().toStdString(), "");
        form->show();
        QApplication::setActiveWindow(form.get());
        // The click below is sent to the native window, whose handle exists only once the window
        // has been shown. It lands 4 pixels from the picker's left edge at half its height,
        // converted to window coordinates.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Through the window, as the window system gives the click.
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          clicked->mapTo(form.get(), QPoint(4, clicked->height() / 2)));
        ASSERT_TRUE(clicked->hasFocus());
        QTest::keyClicks(clicked, "24.12.2023");
        // Tab has to leave the picker altogether and not just step to its next section, which the
        // check after it confirms.
        QTest::keyClick(clicked, Qt::Key_Tab);
        EXPECT_FALSE(clicked->hasFocus());
        EXPECT_EQ(clicked->text().toStdString(), "24.12.2023");
        auto* note = form->findChild<QLineEdit*>("EDNOTE");
        note->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return note->hasFocus(); }, kFormWaitMs));
        EXPECT_EQ(untouched->text().toStdString(), "");
        ASSERT_TRUE(Save(*form)) << ::testing::PrintToString(form->boxes);
        EXPECT_EQ(Value("select DATA" + values + std::to_string(c.stored)), "2023-12-24");
        // No row at all is expected, not a row with an empty value. The posted XML is printed on
        // failure because it shows whether the client or the server produced it.
        EXPECT_EQ(Value("select count(*)" + values + std::to_string(c.empty)), "0") << form->streams.back().second;
        // The count is 0 both when the element is missing and when it is there without the
        // attribute; either way the picker was not reported as changed.
        EXPECT_EQ(FormXPath(StreamFile(*form), "count(/FORM/MAPPING/" + std::string(c.untouched) + "[@modified])"), "0");
    }
}

TEST_F(UserFormWindowServer, TheTitleNamesTheObjectAndADatePropertyShowsAsADate) {
    auto form = Open();
    const std::string name = Value("select NAME as V from OBJECTS where OBJECT_ID=" + Id());
    // With an empty name the title check would prove little, as it would compare against the
    // caption and the dash alone.
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(form->windowTitle().toStdString(), "Osoba - " + name);
    AddDateProperties();
    srv.Isql().Run("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + Id() + ", -6, '2001-04-20');\n"
                   "INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + Id() + ", -7, '2001-04-21');\n");
    // The picker's own format: the date alone; a format of the component text stays.
    const struct {
        std::string format, shown;
    } cases[] = {{"", "20.4.2001"}, {"dd.MM.yyyy HH:mm", "20.04.2001 00:00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string location = "Datum" + std::to_string(&c - cases);
        ASSERT_EQ(test::AskWithData(srv.peer, "9 uploadTemplate", "location=" + location + ",SOL_ID=1",
                                    DateFormTemplate(c.format)),
                  "9 templateUploaded location=" + location + ",SOL_ID=1");
        auto dates = Open({}, location);
        auto* born = dates->findChild<TDateTimePickerEx*>("DTBORN");
        ASSERT_NE(born, nullptr);
        EXPECT_EQ(born->text().toStdString(), c.shown);
    }
}

TEST_F(UserFormWindowServer, ARequiredValueLeftEmptySendsNothing) {
    auto form = Open();
    // Changes another field, so there is something to save, and leaves the required age empty.
    Type(*form, "EDNOTE", "x");
    // The check runs inside this call, so the results can be read at once without waiting.
    // Although this is the variant that closes after saving, the refused save leaves the window
    // open.
    form->PostChanges();
    EXPECT_TRUE(form->streams.empty());
    ASSERT_EQ(form->boxes.size(), 1u);
    EXPECT_EQ(form->boxes[0].substr(0, form->boxes[0].find('|')), "Některé údaje jsou chybně zadány.");
}

TEST_F(UserFormWindowServer, APostFailureForTheNameShowsTheObjectNameMessage) {
    // The database is made to refuse an object without a name. The window itself lets the empty
    // name through, as the stream sent below shows, so the message has to come from the server's
    // failure.
    srv.Isql().Run("ALTER TABLE OBJECTS ALTER NAME SET NOT NULL;\n");
    auto form = Open();
    Type(*form, "EDAGE", "5");
    Type(*form, "EDNAME", "");
    // Called directly and not through Save, because here the expected end is a message and not a
    // finished post.
    form->PostChangesDontClose();
    ASSERT_EQ(form->streams.size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return !form->boxes.empty(); }, kFormWaitMs));
    // The escaped backslash makes this a backslash followed by the letter n in the message text,
    // not a line break.
    EXPECT_EQ(form->boxes[0].substr(0, form->boxes[0].find('|')),
              "Uložení formuláře selhalo.\\nNázev objektu musí být vyplněn.")
        << form->boxes[0];
    EXPECT_TRUE(form->isVisible() || !form->Destroying());
}

TEST_F(UserFormWindowServer, AFormThatIsNotFoundClosesWithoutAskingAndRefreshesTheObjectsForms) {
    TKartexOpenDatabase* session = srv.list.GetSession(srv.rec.get());
    // Built by hand because Open treats a window that closes itself as a failure. It also writes
    // its request to the log, which must stay empty here.
    auto form = std::make_unique<TServerRecordingForm>();
    form->log = &log;
    form->OnErrorLine = [this](const std::string& line) { log.push_back(line); };
    auto* edit = new QLineEdit(form.get());
    edit->setObjectName("EDEXTRA");
    SetControlTag(edit, 1);  // a changed control would make a closing window ask
    bool reloading = false;
    // The reload request is looked at in the moment the window is destroyed, because it may be
    // answered and gone by the time the wait below returns.
    QObject::connect(form.get(), &QObject::destroyed, [&] { reloading = session->ObjectRequest != nullptr; });
    form->OpenForm(srv.rec.get(), {1, srv.object}, {}, "", true, "", "NoSuchForm", "CZ");
    QPointer<TServerRecordingForm> watched = form.get();
    // The window is about to delete itself, so ownership is given up before any events are
    // processed.
    form.release();
    EXPECT_TRUE(WaitUntil([&] { return watched.isNull(); }, kFormWaitMs));
    EXPECT_TRUE(reloading);
    // A question about the changed control would have been recorded through AskUser, so an empty
    // log shows both that nothing was asked and that no error line came.
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
}

// A form with the object's rights frame: the frame shows the rights of the
// form's object and is saved by the form's save loop after the form's post.
TEST_F(UserFormWindowServer, TheRightsFrameShowsTheObjectsRightsAndIsSavedWithTheForm) {
    srv.Isql().Run("INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP) VALUES ('READERS', 1);\n"
                   "INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP) VALUES ('ADMINS', 1);\n");
    // The login's own group, as a login after these rows would name it: its rights decide what may change.
    srv.list.FindByConnection(srv.rec.get(), true)->DbInfo.UserGroupName = "ADMINS";
    const std::string definition = R"(object frmPrava: TForm
  Caption = 'Prava'
  object EDNOTE: TEdit
    Left = 8
    Top = 8
    Width = 200
    Height = 21
  end
  object FRRIGHTS: TfrmSecurityRights4
    Left = 8
    Top = 36
    Width = 300
    Height = 200
  end
end
)";
    // The frame is mapped to OBJECT.GUID, which is how it learns whose rights to show. The note
    // gives the form something of its own to post, so one save covers both the form and the frame.
    const std::string form = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Prava\" "
                                         "special=\"OBJFORM_CZ_1_1\" langid=\"CZ\"><MAIN kind=\"dfm\" encoded=\"0\">"
                                         "<![CDATA[") +
                             definition +
                             "]]></MAIN><MAPPING><EDNOTE source=\"PROPERTY.VALUE\" key_id=\"-2\"/>"
                             "<FRRIGHTS source=\"OBJECT.GUID\"/></MAPPING></FORM>";
    ASSERT_EQ(test::AskWithData(srv.peer, "9 uploadTemplate", "location=Prava,SOL_ID=1", form),
              "9 templateUploaded location=Prava,SOL_ID=1");
    // The frame class as the client program registers it; a placeholder again afterwards.
    RegisterFormComponentClass("TfrmSecurityRights4", [] { return static_cast<QObject*>(new TfrmSecurityRights4); });
    // The destructor puts the placeholder back on every way out of the test, including a failed
    // ASSERT, which returns early. Being declared before the window, it runs after the window has
    // been destroyed.
    struct TPlaceholderAgain {
        ~TPlaceholderAgain() { RegisterPlaceholderClass("TfrmSecurityRights4"); }
    } again;
    auto window = Open({}, "Prava");
    auto* rights = window->findChild<TfrmSecurityRights4*>("FRRIGHTS");
    ASSERT_NE(rights, nullptr);
    EXPECT_EQ(rights->PageKind, TSecurityTableType::Object);
    EXPECT_EQ(rights->RecordKey.ID, srv.object);
    EXPECT_FALSE(rights->ReadOnly);
    ASSERT_TRUE(WaitUntil([&] { return !rights->Groups.empty(); }, kFormWaitMs)) << ::testing::PrintToString(log);
    // Stays -1 if the group is not in the list, and the check after the loop then stops the test
    // before the value is used as an index. The group is searched by name so that the test does
    // not depend on the order of the list.
    int readers = -1;
    for (size_t i = 0; i < rights->Groups.size(); ++i)
        if (rights->Groups[i]->UserName == "READERS") readers = static_cast<int>(i);
    ASSERT_GE(readers, 0);
    // Loading the rights must not count as a change by the user, otherwise closing an untouched
    // window would ask.
    EXPECT_FALSE(window->Modified());
    ASSERT_FALSE(rights->IsReadOnly()) << "the login may not change the object's rights";
    // One click on right 1 of the group makes the frame report a change, and through it the whole
    // window. After the save the group's R_UPDATE is expected to be 0.
    rights->ClickRight(readers, 1);
    EXPECT_TRUE(rights->acPost->isEnabled());
    EXPECT_TRUE(window->Modified());
    Type(*window, "EDNOTE", "prava");
    ASSERT_TRUE(Save(*window)) << ::testing::PrintToString(window->boxes) << ::testing::PrintToString(log);
    EXPECT_EQ(Value("select DATA as V from OBJECT_PROPS where STATE_FLAG=0 and PROPERTY_ID=-2 and OBJECT_ID=" + Id()),
              "prava");
    EXPECT_EQ(Value("select R_UPDATE as V from SECURITY_OBJECTS where USER_NAME='READERS' and OBJECT_ID=" + Id()), "0");
    // Both the frame and the window must have dropped their changed state, which shows that the
    // frame's save was finished along with the form's.
    EXPECT_FALSE(rights->acPost->isEnabled());
    EXPECT_FALSE(window->Modified());
}

// A rich edit shows a stored RTF value with its formats and posts what the
// user edited as RTF, which the form's statement stores.
TEST_F(UserFormWindowServer, ARichEditShowsRtfAndPostsTheEditAsRtf) {
    srv.Isql().Run("CREATE TABLE T_NOTE (OBJECT_ID INTEGER, BODY BLOB SUB_TYPE TEXT, EXTRA BLOB SUB_TYPE TEXT);\n");
    // The doubled quote is SQL escaping: \''e8 in the statement is stored as \'e8, the RTF form of
    // byte E8. In code page 1250 that byte is č and E9 is é, so tu\'e8n\'e9 reads as tučné. The
    // bold switch covers this one word.
    srv.Isql().Run("INSERT INTO T_NOTE (OBJECT_ID, BODY) VALUES (" + Id() +
                   ", '{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Tahoma;}}\\pard \\b tu\\''e8n\\''e9\\b0  "
                   "text\\par}');\n");
    // REBODY is read through the select named Q and is the control named in the update's "on"
    // attribute. REEXTRA has no mapping, yet the same update uses it as :REEXTRA, so its text has
    // to reach the server by another way than the mapping.
    const std::string form =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Poznamka\" special=\"OBJFORM_CZ_1_1\" langid=\"CZ\">"
        "<MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[object frmPoznamka: TForm\n  Caption = 'Pozn'\n"
        "  object REBODY: TRichEdit30\n    Left = 8\n    Top = 8\n    Width = 300\n    Height = 100\n  end\n"
        "  object REEXTRA: TRichEdit30\n    Left = 8\n    Top = 120\n    Width = 300\n    Height = 100\n  end\nend\n]]>"
        "</MAIN><MAPPING><REBODY kind=\"sql\" source=\"Q.BODY\"/></MAPPING>"
        "<SELECT_SQL name=\"Q\"><![CDATA[select BODY from T_NOTE where OBJECT_ID = :OBJECT_ID]]></SELECT_SQL>"
        "<UPDATE_SQL on=\"REBODY\"><![CDATA[update T_NOTE set BODY = :REBODY, EXTRA = :REEXTRA "
        "where OBJECT_ID = :OBJECT_ID]]>"
        "</UPDATE_SQL></FORM>";
    ASSERT_EQ(test::AskWithData(srv.peer, "9 uploadTemplate", "location=Poznamka,SOL_ID=1", form),
              "9 templateUploaded location=Poznamka,SOL_ID=1");
    auto window = Open({}, "Poznamka");
    auto* rich = window->findChild<QTextEdit*>("REBODY");
    ASSERT_NE(rich, nullptr);
    // The stored RTF gives no font size, and the RTF default is 24 half points, hence size 12.
    EXPECT_NE(test::DumpRichText(*rich->document()).find("R \"tučné\" font=Tahoma size=12 b\n"), std::string::npos)
        << test::DumpRichText(*rich->document());
    QTextCursor cursor(rich->document());
    cursor.movePosition(QTextCursor::End);
    // Starting from the format at the end of the text keeps Tahoma and its size, and the bold has
    // already been switched off there. Only italic is added, so the new run must come back with i
    // and without b.
    QTextCharFormat italic = cursor.charFormat();  // typed on in the text's font
    italic.setFontItalic(true);
    cursor.insertText(QString::fromUtf8(" nový"), italic);
    // A rich edit without a mapping goes with the form's extra data, as RTF too.
    auto* extra = window->findChild<QTextEdit*>("REEXTRA");
    ASSERT_NE(extra, nullptr);
    QTextCursor(extra->document()).insertText(QStringLiteral("navíc"));
    // Text without a font of its own is written in the user's RTF font.
    const std::string font = DocViewSettings().DocRtfFont;
    // The setting is shared by the whole process, so it is put back right after the save. The
    // result is kept in a variable and asserted later, because a failed ASSERT at the save itself
    // would return with the changed font still set.
    DocViewSettings().DocRtfFont = "Verdana";
    const bool saved = Save(*window);
    DocViewSettings().DocRtfFont = font;
    ASSERT_TRUE(saved) << ::testing::PrintToString(window->boxes);
    // One line for isql's table: RTF readers skip line ends anyway.
    const auto column = [&](const char* name) {
        return Value(std::string("select replace(replace(cast(") + name +
                     " as varchar(8000)), ascii_char(13), ''), ascii_char(10), '') as V from T_NOTE where OBJECT_ID=" +
                     Id());
    };
    EXPECT_EQ(RichTextToPlain(column("EXTRA")), "navíc");
    EXPECT_EQ(column("EXTRA").rfind("{\\rtf1", 0), 0u) << column("EXTRA");
    // The text was inserted without a font, so the font table must name the one set during the
    // save. This tells it apart from a font the widget happened to use.
    EXPECT_NE(column("EXTRA").find("{\\f0\\fnil\\fcharset238 Verdana;}"), std::string::npos) << column("EXTRA");
    const std::string stored = column("BODY");
    // Fatal, because reading the text back as RTF below makes sense only if it is RTF.
    ASSERT_EQ(stored.rfind("{\\rtf1\\ansi\\ansicpg1250", 0), 0u) << stored;
    // The stored RTF is read into a new document and compared by its runs, so the test does not
    // depend on how the writer orders or spaces its control words.
    QTextDocument back;
    ReadRtf(stored, back);
    const std::string dump = test::DumpRichText(back);
    EXPECT_NE(dump.find("R \"tučné\" font=Tahoma size=12 b\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("R \" nový\" font=Tahoma size=12 i\n"), std::string::npos) << dump;
}

// A memo bound to a text column of the form's own SQL travels as a binary
// value: the Base64 of its windows-1250 bytes, which the server stores as
// the letters typed, and the form shows them again when opened anew.
TEST_F(UserFormWindowServer, AMemoOfATextColumnIsStoredInItsLetters) {
    srv.Isql().Run("CREATE TABLE T_MEMO (OBJECT_ID INTEGER, BODY BLOB SUB_TYPE TEXT);\n");
    srv.Isql().Run("INSERT INTO T_MEMO (OBJECT_ID, BODY) VALUES (" + Id() + ", 'stará');\n");
    const std::string form =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Zapis\" special=\"OBJFORM_CZ_1_1\" langid=\"CZ\">"
        "<MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[object frmZapis: TForm\n  Caption = 'Zapis'\n"
        "  object MEBODY: TMemo\n    Left = 8\n    Top = 8\n    Width = 300\n    Height = 100\n  end\nend\n]]>"
        "</MAIN><MAPPING><MEBODY kind=\"sql\" source=\"Q.BODY\"/></MAPPING>"
        "<SELECT_SQL name=\"Q\"><![CDATA[select BODY from T_MEMO where OBJECT_ID = :OBJECT_ID]]></SELECT_SQL>"
        "<UPDATE_SQL on=\"MEBODY\"><![CDATA[update T_MEMO set BODY = :MEBODY where OBJECT_ID = :OBJECT_ID]]>"
        "</UPDATE_SQL></FORM>";
    ASSERT_EQ(test::AskWithData(srv.peer, "9 uploadTemplate", "location=Zapis,SOL_ID=1", form),
              "9 templateUploaded location=Zapis,SOL_ID=1");
    // The sentence has nearly all accented Czech letters, and each of them exists in windows-1250.
    // A conversion with the wrong code page at either end would change at least some of them.
    const QString letters = QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy");
    {
        // This window lives in a block of its own and is gone before the form is opened again, so
        // the second window cannot take the text from the first.
        auto window = Open({}, "Zapis");
        auto* memo = window->findChild<QPlainTextEdit*>("MEBODY");
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("stará"));
        memo->setPlainText(letters);
        ASSERT_TRUE(Save(*window)) << ::testing::PrintToString(window->boxes);
    }
    // Compares what the database holds, apart from the form's own reading, so two conversion
    // errors that cancel each other out in the client would still be noticed.
    EXPECT_EQ(Value("select cast(BODY as varchar(200)) as V from T_MEMO where OBJECT_ID=" + Id()), letters.toStdString());
    auto again = Open({}, "Zapis");
    auto* memo = again->findChild<QPlainTextEdit*>("MEBODY");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), letters);
}

// A barcode bound to a barcode property shows the stored code in the
// stored format; a barcode the form calculates from a typed edit stores
// the code it then shows.
TEST_F(UserFormWindowServer, ABarcodeShowsItsPropertysValueAndStoresANewOne) {
    // Both properties have KIND 13. The first has a stored row, with the code in DATA and the
    // barcode format in EXTENSION; the second has none, so its row has to come from the save.
    srv.Isql().Run("INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-8, 'Kód', 13);\n"
                   "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-9, 'Štítek', 13);\n"
                   "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -8);\n"
                   "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -9);\n"
                   "INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA, EXTENSION) VALUES (" + Id() +
                   ", -8, '123456789012-12', 'CODE39');\n");
    // The script computes BCLABEL from EDLABEL and names EDLABEL as what it depends on, so typing
    // there recalculates the barcode. EDLABEL itself has no mapping; its text reaches the database
    // only through BCLABEL.
    const std::string form =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Kod\" special=\"OBJFORM_CZ_1_1\" langid=\"CZ\">"
        "<MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[object frmKod: TForm\n  Caption = 'Kod'\n"
        "  object BCCODE: TBarcode\n    Left = 8\n    Top = 8\n  end\n"
        "  object BCLABEL: TBarcode\n    Left = 8\n    Top = 120\n  end\n"
        "  object EDLABEL: TEdit\n    Left = 8\n    Top = 240\n    Width = 200\n    Height = 21\n  end\nend\n]]></MAIN>"
        "<MAPPING><BCCODE source=\"PROPERTY.VALUE\" key_id=\"-8\" title=\"Kód\"/>"
        "<BCLABEL source=\"PROPERTY.VALUE\" key_id=\"-9\" title=\"Štítek\"/></MAPPING>"
        "<SCRIPTS><SIMPLE name=\"BCLABEL\" kind=\"num\"><![CDATA['$EDLABEL']]><DEPENCY><DEPEND>EDLABEL</DEPEND>"
        "</DEPENCY></SIMPLE></SCRIPTS></FORM>";
    ASSERT_EQ(test::AskWithData(srv.peer, "9 uploadTemplate", "location=Kod,SOL_ID=1", form),
              "9 templateUploaded location=Kod,SOL_ID=1");
    // The barcode as the client program registers it; a placeholder again afterwards.
    RegisterFormComponentClass("TBarcode", [] { return static_cast<QObject*>(new TBarcode); });
    // As in the rights test, this restores the placeholder on any exit and after the window has
    // been destroyed.
    struct TPlaceholderAgain {
        ~TPlaceholderAgain() { RegisterPlaceholderClass("TBarcode"); }
    } again;
    auto window = Open({}, "Kod");
    auto* code = window->findChild<TBarcode*>("BCCODE");
    auto* label = window->findChild<TBarcode*>("BCLABEL");
    ASSERT_TRUE(code && label) << ::testing::PrintToString(log);
    EXPECT_EQ(code->Text(), "123456789012-12");
    EXPECT_EQ(code->TypeName(), "CODE39");
    EXPECT_EQ(code->accessibleName(), "123456789012-12");
    // Showing the stored code and format must not mark the window as changed, although both were
    // set on the component while loading.
    EXPECT_FALSE(window->Modified());
    Type(*window, "EDLABEL", "087654321098");
    // Read directly after the typing, without a wait, so the calculation has to happen as part of
    // the edit. The leading zero of 087654321098 must survive, which it would not if the code were
    // treated as a number.
    EXPECT_EQ(label->Text(), "087654321098");
    ASSERT_TRUE(Save(*window)) << ::testing::PrintToString(window->boxes) << ::testing::PrintToString(log);
    const fs::path file = StreamFile(*window);
    EXPECT_EQ(FormXPath(file, "string(/FORM/MAPPING/BCLABEL/@modified)"), "1");
    // string() of a missing attribute is empty, so this says that the first barcode carries no
    // mark. Its row is then checked below to be as it was.
    EXPECT_EQ(FormXPath(file, "string(/FORM/MAPPING/BCCODE/@modified)"), "");
    const std::string values = " as V from OBJECT_PROPS where STATE_FLAG=0 and OBJECT_ID=" + Id();
    EXPECT_EQ(Value("select DATA" + values + " and PROPERTY_ID=-9"), "087654321098");
    EXPECT_EQ(Value("select DATA" + values + " and PROPERTY_ID=-8"), "123456789012-12");
}

}  // namespace
}  // namespace kx
