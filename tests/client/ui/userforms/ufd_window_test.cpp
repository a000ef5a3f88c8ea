// The user form window offscreen, without a server: a filled form read into
// its controls (compared with a golden dump of the widgets), the caption
// rule, closing during a load, the binding edge cases, change marks, access
// flags, calculated controls, collecting, validation, the post document,
// the server's answer written back and the post failure message.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QPrinter>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include <filesystem>
#include <sstream>

#include "client/core/net/prc_response.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/reg_lists.h"
#include "client/ui/userforms/reg_list_tree_item.h"
#include "client/ui/userforms/ufd_controls.h"
#include "client/ui/userforms/ufd_form.h"
#include "client/ui/userforms/ufd_tabs.h"
#include "client/ui/userforms/ufd_window_place.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_fields.h"
#include "common/text/str_utils.h"
#include "common/xml/xml_document.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/controls/grid_row_deletion.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// A window that records its boxes and what it would send.
class TTestForm : public TfrmUFDForm {
public:
    // The detail is joined to the text with a bar, so a test that cares about the text alone cuts
    // the entry at the first '|'. The return value is answer, which a test may set before it
    // triggers the question.
    int AskUser(const std::string& text, const std::string&, int, const std::string& detail) override {
        boxes.push_back(detail.empty() ? text : text + "|" + detail);
        return answer;
    }
    void ShowMessage(uint8_t, const std::string& text, const std::string& detail) override {
        boxes.push_back(detail.empty() ? text : text + "|" + detail);
        // The box list belongs to the window and goes with it. The copy goes to a vector owned by
        // the test, which must live longer than the window.
        if (closedBoxes) closedBoxes->push_back(boxes.back());
    }
    // Where the messages go too, for a window that closes itself.
    std::vector<std::string>* closedBoxes = nullptr;
    // Sent commands are recorded and never answered.
    int SendCommand(const std::string& command, const std::string& params, const std::string&) override {
        // An entry is the command, a blank and its parameters, as in "getRecVer oid=42". Since no
        // reply ever comes, whatever waits for one has to end by its own timer.
        sent.push_back(command + " " + params);
        return 0;
    }
    std::string ChoosePostFile(const std::string& suggested) override {
        // The suggested name is kept for a later check. An empty postFile, which is the default,
        // plays the cancelled file dialog.
        suggestedFile = suggested;
        return postFile;
    }
    // The print dialog's choice: a PDF file, or a cancel without one.
    bool ChoosePrinter(QPrinter& printer) override {
        // Counted before the cancel is decided, so a dialog that was cancelled counts too.
        ++printDialogs;
        if (printFile.empty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(printFile));
        return true;
    }
    // What the window showed and sent, in order. The fields below are the answers a test prepares
    // in advance and the traces it reads afterwards.
    std::vector<std::string> boxes, sent;
    int answer = 7;  // no
    std::string postFile, suggestedFile, printFile;
    int printDialogs = 0;
};

// The golden dump depends on the order of the controls here, and the placement test on their
// extent. The last "end" in the text closes the form: tests find it with rfind and put further
// controls in front of it, so nothing containing "end" may follow it.
const char* const kDefinition = R"(object frmOsoba: TForm
  Left = 0
  Top = 0
  Caption = 'Osoba'
  object EDNAME: TEdit
    Left = 8
    Top = 8
    Width = 200
    Height = 21
  end
  object CBYESNO: TComboBox
    Left = 8
    Top = 36
    Width = 100
    Height = 21
    Style = csDropDownList
  end
  object EDPROPNAME: TEdit
    Left = 8
    Top = 64
    Width = 200
    Height = 21
  end
  object CBNSEL: TComboBox
    Left = 8
    Top = 92
    Width = 200
    Height = 21
  end
  object CBSIMPLE: TComboBox
    Left = 8
    Top = 120
    Width = 200
    Height = 21
    Style = csSimple
  end
  object LBSTATE: TListBox
    Left = 220
    Top = 8
    Width = 100
    Height = 40
    Items.Strings = (
      'off'
      'on')
  end
  object CHSYS: TCheckBox
    Left = 220
    Top = 60
    Width = 100
    Height = 17
    Caption = 'System'
  end
  object DTBORN: TDateTimePickerEx
    Left = 220
    Top = 90
    Width = 120
    Height = 21
    ShowCheckbox = True
  end
  object MEPHONES: TMemo
    Left = 8
    Top = 150
    Width = 200
    Height = 60
  end
  object EDAGE: TEdit
    Left = 220
    Top = 150
    Width = 60
    Height = 21
  end
end
)";

// Builds the filled form as the server would send it. The definition goes into a CDATA section and
// so must not contain "]]>", while mapping and extra are pasted in as markup and must be well
// formed. Statements and scripts go into extra, which lands after MAPPING as a child of FORM.
std::string Filled(const std::string& mapping, const std::string& extra = {}, const char* kind = "dfm",
                   const std::string& definition = kDefinition) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Osoba\" special=\"OBJFORM_CZ_1_1\" langid=\"CZ\">"
           "<MAIN kind=\"" + std::string(kind) + "\" encoded=\"0\"><![CDATA[" + definition + "]]></MAIN>"
           "<MAPPING>" + mapping + "</MAPPING>" + extra + "</FORM>";
}

// One element per binding case, named like the control it fills: a plain value, a yes/no value, a
// read-only name, a forbidden value, a statement's column, flags, a date without a value, an array
// of two rows and a number. EDDOC has no control in the definition. Negative key_id values are
// what ApplyPostResult later matches with property_id.
const std::string kMapping =
    "<EDNAME source=\"OBJECT.NAME\"><VALUE_DATA>Novák</VALUE_DATA></EDNAME>"
    "<CBYESNO source=\"PROPERTY.VALUE\" key_id=\"-2\"><OPROP_ID>11</OPROP_ID><VALUE_KIND>6</VALUE_KIND>"
    "<VALUE_DATA>1</VALUE_DATA></CBYESNO>"
    "<EDPROPNAME source=\"PROPERTY.NAME\" key_id=\"-2\"><NAME>Aktivní</NAME></EDPROPNAME>"
    "<CBNSEL source=\"PROPERTY.VALUE\" key_id=\"-3\" right=\"n-sel\"><VALUE_DATA>tajné</VALUE_DATA></CBNSEL>"
    "<CBSIMPLE kind=\"sql\" source=\"Q.NAME\"><NAME>Acme</NAME></CBSIMPLE>"
    "<LBSTATE source=\"OBJECT.STATE_FLAG\"><STATE_FLAG type=\"integer\">1</STATE_FLAG></LBSTATE>"
    "<CHSYS source=\"OBJECT.SYSTEM_FLAG\"><SYSTEM_FLAG type=\"integer\">1</SYSTEM_FLAG></CHSYS>"
    "<DTBORN source=\"PROPERTY.VALUE\" key_id=\"-4\" def-null=\"1\"><VALUE_KIND>3</VALUE_KIND></DTBORN>"
    "<MEPHONES source=\"PROPERTY.VALUE\" key_id=\"-5\" is_array=\"1\">"
    "<R><OPROP_ID>21</OPROP_ID><VALUE_DATA>111</VALUE_DATA></R><R><OPROP_ID>22</OPROP_ID><VALUE_DATA>222</VALUE_DATA></R>"
    "</MEPHONES>"
    "<EDAGE source=\"PROPERTY.VALUE\" key_id=\"-6\"><OPROP_ID>31</OPROP_ID><VALUE_KIND>1</VALUE_KIND><FLAG_EMPTY>1</FLAG_EMPTY>"
    "<VALUE_DATA>33</VALUE_DATA></EDAGE>"
    "<EDDOC source=\"PROPERTY.DATA_BINARY\" key_id=\"-7\"><DATA_BINARY>pdf</DATA_BINARY></EDDOC>";

// The rows of the statement Q, to which CBSIMPLE refers by its source Q.NAME. There are two rows,
// so a combo box that took its items from the statement would show a count other than 0.
const std::string kStatements =
    "<SELECT_SQL name=\"Q\"><![CDATA[select NAME from X]]><R><NAME>Acme</NAME></R><R><NAME>Beta</NAME></R></SELECT_SQL>";

// One line per control made by the definition: name, class, what it shows.
std::string Dump(const TfrmUFDForm& form) {
    // The tests on class are separate ifs, not a chain, so a control gets the part of each class
    // it can be cast to. The enabled state closes the line of a widget.
    std::ostringstream out;
    for (QObject* o : StoredChildren(&form)) {
        auto* w = qobject_cast<QWidget*>(o);
        out << o->objectName().toStdString() << " " << StoredClassName(o);
        if (auto* e = qobject_cast<QLineEdit*>(o)) out << " text=" << e->text().toStdString() << " ro=" << e->isReadOnly();
        if (auto* c = qobject_cast<QComboBox*>(o))
            out << " text=" << c->currentText().toStdString() << " index=" << c->currentIndex() << " items=" << c->count();
        if (auto* l = qobject_cast<QListWidget*>(o)) out << " row=" << l->currentRow() << " items=" << l->count();
        if (auto* b = qobject_cast<QAbstractButton*>(o)) out << " checked=" << b->isChecked();
        // A memo's line breaks become bars, otherwise one control would spread over several lines
        // of the dump.
        if (auto* m = qobject_cast<QPlainTextEdit*>(o)) out << " lines=" << m->toPlainText().replace('\n', '|').toStdString();
        if (auto* p = qobject_cast<TDateTimePickerEx*>(o)) out << " checked=" << p->Checked;
        if (w) out << " enabled=" << w->isEnabled();
        out << "\n";
    }
    return out.str();
}

// The four test suites share this class through the aliases below, so their names group the tests
// but change nothing in the set-up.
class UserFormWindowFixture : public ::testing::Test {
protected:
    // roots is a member and is therefore constructed before SetUp asks for the client folders, and
    // it lives until the test body has ended.
    void SetUp() override { InitClientFolders(); }

    // Opens and fills a form and returns it when its loading has come to rest. The guid pair {1,
    // 42}, the user U and the template Osoba are fixed here and turn up again in the expected
    // texts. A form that closes itself during the load must not come through here, since the wait
    // below keeps reading the form.
    std::unique_ptr<TTestForm> Load(const std::string& stream, const std::string& caption = "Osoba Novák",
                                    const std::string& params = {}) {
        auto form = std::make_unique<TTestForm>();
        // Set before OpenForm, so that reports from opening and loading are collected as well. The
        // handler writes to the fixture's errors, which outlives the forms of a test.
        form->OnErrorLine = [this](const std::string& line) { errors.push_back(line); };
        form->OpenForm(nullptr, {1, 42}, params, caption, true, "U", "Osoba", "CZ");
        form->LoadFormFromStream("location=Osoba", stream);
        // Loading goes on in steps driven by a timer, so both the step tag and the timer must be
        // at rest. It is an EXPECT because the fatal ASSERT macros need a function that returns
        // void. The events still queued are handled afterwards.
        EXPECT_TRUE(test::WaitUntil([&] { return form->TimerWaitTag == uwNone && !form->TimerWait.isActive(); }));
        QCoreApplication::processEvents();
        return form;
    }
    std::unique_ptr<TTestForm> LoadDefault() { return Load(Filled(kMapping, kStatements)); }

    test::TestFolderRoots roots;
    std::vector<std::string> errors;
};

using UserFormWindow = UserFormWindowFixture;
using UserFormBinding = UserFormWindowFixture;
using UserFormChanges = UserFormWindowFixture;
using UserFormPosting = UserFormWindowFixture;

TEST_F(UserFormWindow, AFilledFormShowsItsDataInTheDefinitionsControls) {
    auto form = LoadDefault();
    EXPECT_EQ(Dump(*form),
              "EDNAME TEdit text=Novák ro=0 enabled=1\n"
              "CBYESNO TComboBox text=Ano index=1 items=2 enabled=1\n"
              "EDPROPNAME TEdit text=Aktivní ro=1 enabled=1\n"
              "CBNSEL TComboBox text=Cíl není dostupný index=-1 items=0 enabled=0\n"
              "CBSIMPLE TComboBox text=Acme index=-1 items=0 enabled=1\n"
              "LBSTATE TListBox row=1 items=2 enabled=1\n"
              "CHSYS TCheckBox checked=1 enabled=0\n"
              "DTBORN TDateTimePickerEx checked=0 enabled=1\n"
              "MEPHONES TMemo lines=111|222 enabled=1\n"
              "EDAGE TEdit text=33 ro=0 enabled=1\n");
    EXPECT_EQ(form->GetCaption(), "Osoba Novák");
    // Filling the controls changes their contents, yet it must not count as an edit by the user.
    EXPECT_FALSE(form->Modified());
    // The files of the form stay under the user's reports folder.
    EXPECT_EQ(fs::path(form->FormFilesFolder).parent_path().parent_path(), fs::path(ClientFolders().ReportsFolder).parent_path());
    // Searched as one piece, so the order of the entries and their CR LF ends are checked too. The
    // values come from the arguments of OpenForm: the guid pair gives 1 and 42, and the true gives
    // editable=1.
    EXPECT_NE(form->PlugInText.find("UFD_location=Osoba\r\nUFD_username=U\r\nUFD_RPL_GUID_DB=1\r\nUFD_RPL_GUID_ID=42\r\n"
                                    "UFD_editable=1\r\n"),
              std::string::npos)
        << form->PlugInText;
}

TEST_F(UserFormWindow, TheCaptionJoinsADifferentDefinitionCaption) {
    // The first argument is the definition's caption, the second the caller's. "Osoba" is not
    // repeated before "Osoba Novák", and the comparison ignores case; a different caption is put
    // in front with " - ". If one of them is blank, the other stands alone without the dash.
    EXPECT_EQ(TfrmUFDForm::JoinedCaption("Osoba", "Osoba Novák"), "Osoba Novák");
    EXPECT_EQ(TfrmUFDForm::JoinedCaption("osoba", "Osoba"), "Osoba");
    EXPECT_EQ(TfrmUFDForm::JoinedCaption("Karta", "Osoba Novák"), "Karta - Osoba Novák");
    EXPECT_EQ(TfrmUFDForm::JoinedCaption("Karta", " "), "Karta");
    EXPECT_EQ(TfrmUFDForm::JoinedCaption(" ", "Osoba"), "Osoba");
    // The same rule through a whole load: the definition says 'Osoba' and the caller "Novák".
    auto form = Load(Filled(kMapping, kStatements), "Novák");
    EXPECT_EQ(form->GetCaption(), "Osoba - Novák");
    // Without a caller's caption the data names the object.
    auto unnamed = Load(Filled("<EDNAME source=\"OBJECT.NAME\"><NAME>Novák</NAME></EDNAME>"
                               "<X source=\"OBJECT.CLASS\"><CLASS_NAME>Osoba</CLASS_NAME></X>"),
                        "");
    // The class name comes first, then the object's name. The class is taken from the mapping
    // element X, although no control has that name.
    EXPECT_EQ(unnamed->BaseCaption, "Osoba Novák");
}

TEST_F(UserFormWindow, AnHtmlFormShowsNothingAndClosesNormally) {
    // The mapping is the usual one, so the missing controls are due to the kind "html" alone.
    auto form = Load(Filled(kMapping, {}, "html"));
    EXPECT_TRUE(StoredChildren(form.get()).empty());
    EXPECT_TRUE(form->PlugInText.empty());
    // Any result but caNone means that the close was accepted.
    EXPECT_NE(form->Close(), caNone);
    EXPECT_TRUE(form->boxes.empty());
}

TEST_F(UserFormWindow, ACloseWhileLoadingClosesWhenTheLoadHasEnded) {
    // The configuration is shared by the whole process, so the switch is turned on for this one
    // load and must be turned off again, or the tests that run later would load with it.
    KartexConf().ufdDebugSrv = true;
    auto form = std::make_unique<TTestForm>();
    bool refused = false;
    // A failed statement is reported while the form loads; the user closes then.
    form->OnErrorLine = [&](const std::string&) {
        // Close is called from inside the load, and caNone shows that it was refused at that
        // moment. The flag keeps a second report from closing again.
        if (form->Loading && !refused) refused = form->Close() == caNone;
    };
    form->OpenForm(nullptr, {1, 42}, {}, "Osoba", true, "U", "Osoba", "CZ");
    // A QPointer becomes null when its object is destroyed, which is how the tests notice that a
    // window has deleted itself.
    QPointer<TTestForm> watched = form.get();
    // The statement BAD carries an error instead of rows, and that is what makes the load report a
    // line.
    form->LoadFormFromStream({}, Filled(kMapping, "<SELECT_SQL name=\"BAD\" error=\"1\" error-msg=\"YmFk\"/>"));
    KartexConf().ufdDebugSrv = false;
    EXPECT_TRUE(refused);
    // The refused close is remembered in CloseRequested and carried out after the load.
    EXPECT_TRUE(form->CloseRequested);
    // The window will delete itself, so the unique_ptr must give it up first; otherwise it would
    // be deleted twice.
    form.release();
    EXPECT_TRUE(test::WaitUntil([&] { return watched.isNull(); }));
}

TEST_F(UserFormWindow, AFormNotFoundClosesWithoutTheQuestion) {
    auto form = LoadDefault();
    // Text set by code is not typed by the user, so the change is announced by hand in the next
    // line. Modified() has to be true before the reply comes, or the test would say nothing about
    // a form with unsaved changes.
    form->findChild<QLineEdit*>("EDNAME")->setText("changed");
    form->ExtraCheckModified(form->findChild<QLineEdit*>("EDNAME"));
    ASSERT_TRUE(form->Modified());
    QPointer<TTestForm> watched = form.release();
    // The reply is built by hand with nothing but its event name, and goes straight to
    // ProcessCommand without a connection.
    TPrcResponse reply;
    reply.Event = "objectFormNotFound";
    watched->ProcessCommand(reply);
    EXPECT_TRUE(test::WaitUntil([&] { return watched.isNull(); }));
}

// Opened by the object's own list, a form the server no longer has closes
// silently (the list is read again); asked for by a command's location, it
// says in one line that the location names no form.
TEST_F(UserFormWindow, AFormNotFoundSaysSoOnlyWhenACommandAskedForIt) {
    // Both runs do the same but for SayWhenNotFound, so a difference in the boxes comes from that
    // flag.
    for (const bool command : {false, true}) {
        SCOPED_TRACE(command ? "a command's location" : "the object's form");
        // Declared before the form, because the window writes to it while it closes, and read
        // after the window is gone.
        std::vector<std::string> shown;
        auto form = std::make_unique<TTestForm>();
        form->closedBoxes = &shown;
        // The form is opened but given no stream: the reply that nothing was found arrives in
        // place of the data. The expected message names the template "Nic/Takovy", not the
        // caption.
        form->OpenForm(nullptr, {1, 42}, {}, "Kůň", true, {}, "Nic/Takovy", "CZ");
        form->SayWhenNotFound = command;
        QPointer<TTestForm> watched = form.release();
        TPrcResponse reply;
        reply.Event = "objectFormNotFound";
        watched->ProcessCommand(reply);
        EXPECT_TRUE(test::WaitUntil([&] { return watched.isNull(); }));
        // The message must be there exactly once and without a detail, since a detail would add a
        // bar and its text.
        if (command)
            EXPECT_EQ(shown, std::vector<std::string>{
                                 "Formulář nelze otevřít: šablona formuláře \"Nic/Takovy\" nebyla nalezena."});
        else
            EXPECT_TRUE(shown.empty()) << shown.front();
    }
}

TEST_F(UserFormWindow, WithoutAConnectionAModifiedFormClosesWithoutAsking) {
    auto form = LoadDefault();
    auto* name = form->findChild<QLineEdit*>("EDNAME");
    // Real key events, so the form's own handling of edits sets the mark and no call from the test
    // is needed.
    QTest::keyClicks(name, "x");
    EXPECT_TRUE(form->Modified());
    form->Connection = nullptr;  // without a connection the window never asks
    // The prepared answer to a question is "no", but the empty box list shows that none was asked.
    EXPECT_NE(form->Close(), caNone);
    EXPECT_TRUE(form->boxes.empty());
}

TEST_F(UserFormBinding, EdgeCasesOfTheControlClasses) {
    auto form = LoadDefault();
    // A simple combo box bound to a statement shows the value and has no items.
    auto* simple = form->findChild<QComboBox*>("CBSIMPLE");
    // Without items there is no index either: the value stands in the edit part of the box alone,
    // although the statement Q has two rows and one of them is "Acme".
    EXPECT_EQ(simple->count(), 0);
    EXPECT_EQ(simple->currentText(), "Acme");
    // A yes/no list that holds two items keeps them and shows the value's index.
    auto* state = form->findChild<QListWidget*>("LBSTATE");
    // The items are those of the definition, 'off' and 'on', not replaced by the words for yes and
    // no. The flag's value 1 picks the second.
    EXPECT_EQ(state->item(0)->text(), "off");
    EXPECT_EQ(state->currentRow(), 1);
    // SYSTEM_FLAG shows the value and cannot be changed; PROPERTY.NAME is read-only.
    EXPECT_TRUE(form->findChild<QCheckBox*>("CHSYS")->isChecked());
    EXPECT_FALSE(form->findChild<QCheckBox*>("CHSYS")->isEnabled());
    EXPECT_TRUE(form->findChild<QLineEdit*>("EDPROPNAME")->isReadOnly());
}

TEST_F(UserFormBinding, PlainTextsGoIntoControls) {
    auto form = LoadDefault();
    // The form is the parent and deletes the box. It has three items, so the valid indexes are 0
    // to 2.
    auto* combo = new QComboBox(form.get());
    combo->setEditable(true);
    combo->addItems({"a", "b", "c"});
    combo->setCurrentIndex(0);
    // A number is taken as an index: "2" selects the third item, while "7" lies outside 0 to 2 and
    // leaves the selection alone. Text that is not a number is looked up among the items, so "b"
    // gives index 1.
    form->SetControlValueFromText(combo, "2", true);
    EXPECT_EQ(combo->currentIndex(), 2);
    form->SetControlValueFromText(combo, "7", true);
    EXPECT_EQ(combo->currentIndex(), 2);
    form->SetControlValueFromText(combo, "b", true);
    EXPECT_EQ(combo->currentIndex(), 1);
    auto* check = form->findChild<QCheckBox*>("CHSYS");
    // The order matters: "yes" comes straight after "True", so the box is checked at that point
    // and the text really has to uncheck it. The words accepted here are 1, Ano and True.
    for (const auto& [text, checked] : std::vector<std::pair<std::string, bool>>{
             {"1", true}, {"0", false}, {"Ano", true}, {"True", true}, {"yes", false}}) {
        form->SetControlValueFromText(check, text, true);
        EXPECT_EQ(check->isChecked(), checked) << text;
    }
    // Form parameters reach the controls of their names.
    auto params = Load(Filled(kMapping, kStatements), "Osoba", "EDAGE=77,edname=Jan");
    // EDAGE was given 77 and edname Jan, but both have a value in the mapping, and that value is
    // written last: 33 and Novák remain.
    EXPECT_EQ(params->findChild<QLineEdit*>("EDAGE")->text(), "33");  // the data comes after the parameters
    EXPECT_EQ(params->findChild<QLineEdit*>("EDNAME")->text(), "Novák");
}

TEST_F(UserFormBinding, ARaggedPageControlShowsOnlyTheActiveTab) {
    // rfind finds the "end" that closes the form. Its three characters are replaced by the new
    // page control and a new "end", so the page control becomes the form's last child. The other
    // tests that add a control do it the same way.
    const std::string definition = std::string(kDefinition).replace(
        std::string(kDefinition).rfind("end"), 3,
        "  object PC: TPageControl\n    Left = 300\n    Top = 100\n    Width = 200\n    Height = 100\n"
        "    RaggedRight = True\n    object TS1: TTabSheet\n      Caption = 'A'\n    end\n"
        "    object TS2: TTabSheet\n      Caption = 'B'\n    end\n  end\nend");
    auto form = Load(Filled(kMapping, kStatements, "dfm", definition));
    auto* pages = form->findChild<QTabWidget*>("PC");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    // The text is the zero-based index of a page, so "1" opens the second. With RaggedRight set,
    // the tab of the page that is left disappears.
    form->SetControlValueFromText(pages, "1", true);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_FALSE(pages->isTabVisible(0));
    EXPECT_TRUE(pages->isTabVisible(1));
    // A text that is no index leaves the current page as it is.
    form->SetControlValueFromText(pages, "x", true);
    EXPECT_EQ(pages->currentIndex(), 1);
}

TEST_F(UserFormBinding, ACodeListTreeFocusesTheFirstChosenLeafOrTheFirstBranchDown) {
    auto form = LoadDefault();
    auto* tree = new TVirtualStringTree(form.get());
    // The list is built in memory without a connection, hence the null pointer.
    TRegList list(nullptr, 31);
    const auto add = [&](const char* id, const char* parent, const char* name) {
        TRegListValue v;
        v.LIST_ID = id;
        v.LIST_PARENT_ID = parent;
        v.NAME = name;
        list.AppendValue(v);
    };
    // Barvy has the children Červená and Modrá, and Velikosti is a second root without children. A
    // parent is added before its children.
    add("1", "", "Barvy");
    add("2", "1", "Červená");
    add("3", "1", "Modrá");
    add("4", "", "Velikosti");
    // Nothing is chosen, so the focus follows the first branch down from Barvy to its first leaf,
    // Červená.
    form->FillRegListTree(tree, list, {});
    ASSERT_NE(tree->FocusedNode(), nullptr);
    EXPECT_EQ(tree->Text(tree->FocusedNode(), 0), "Červená");
    // The chosen values 1 and 3 are a parent and one of its children. The focus passes over Barvy,
    // which has children, and goes to the leaf Modrá.
    form->FillRegListTree(tree, list, {1, 3});
    EXPECT_EQ(tree->Text(tree->FocusedNode(), 0), "Modrá");
    TRegListTreeItem* item = form->CodeListTreeOf(tree);
    ASSERT_NE(item, nullptr);
    // The tree was filled twice, but it has one entry in CodeListTrees, and that entry holds the
    // two values of the second call. Nothing of the first filling is added to them.
    EXPECT_EQ(item->Values.size(), 2u);
    EXPECT_EQ(form->CodeListTrees.size(), 1u);
    // Values and Nodes belong together by index. Taking out value 0 with node 1 is a mismatch and
    // throws, rather than leaving the two lists out of step.
    EXPECT_THROW(item->Remove(item->Values[0], item->Nodes[1]), EKxError);
    // The user checks a value: its parent is checked too; unchecking the last child unchecks the parent.
    form->FillRegListTree(tree, list, {});
    // The check marks are set through the model, the way a click of the user reaches the tree.
    QAbstractItemModel* model = tree->model();
    const QModelIndex colours = model->index(0, 0, {});
    const QModelIndex red = model->index(0, 0, colours);
    // Checking Červená also ticks Barvy and marks the tree as changed with tag 1. Two boxes are
    // then ticked, but Values holds one entry: the parent's tick follows from the child and is no
    // choice of its own.
    ASSERT_TRUE(model->setData(red, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model->data(colours, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(ControlTag(tree), 1);
    EXPECT_EQ(form->CodeListTreeOf(tree)->Values.size(), 1u);
    ASSERT_TRUE(model->setData(red, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(model->data(colours, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(form->CodeListTreeOf(tree)->Values.empty());
    // A value with children is never chosen itself.
    model->setData(colours, Qt::Checked, Qt::CheckStateRole);
    // The tick put on Barvy by itself does not stay, since none of its children is checked.
    EXPECT_EQ(model->data(colours, Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(UserFormChanges, TypingMarksAndColoursOnceAndUnmarkingRestores) {
    auto form = LoadDefault();
    auto* name = form->findChild<QLineEdit*>("EDNAME");
    // Two keys are typed, so the second one meets a control that is already marked and coloured.
    QTest::keyClicks(name, "ab");
    EXPECT_EQ(ControlTag(name), 1);
    EXPECT_EQ(ControlColour(name), KartexConf().Color_ModifiedControl);
    // Set by hand, so that SetUnModified has a mark in the template to remove. Three things must
    // go back together: the control's tag, its colour and this attribute. If one stayed, the form
    // would disagree about what has changed.
    form->Template->GetMappingElement("EDNAME").setAttr("modified", "1");
    form->SetUnModified(name);
    EXPECT_EQ(ControlTag(name), 0);
    EXPECT_EQ(ControlColour(name), clWindow);
    EXPECT_FALSE(form->Template->GetMappingElement("EDNAME").hasAttr("modified"));
    EXPECT_FALSE(form->Modified());
    // Kept colours: the mark is set, the colour stays.
    form->DoNotChangeModifiedColors = true;
    // The tag decides what counts as modified, the colour merely shows it, so the control is
    // marked although it keeps the window colour.
    QTest::keyClicks(name, "c");
    EXPECT_EQ(ControlTag(name), 1);
    EXPECT_EQ(ControlColour(name), clWindow);
}

TEST_F(UserFormChanges, GridRowsAreMarkedAndADeletionWins) {
    auto form = LoadDefault();
    auto* grid = new QTableWidget(3, 2, form.get());
    // The cells need items, because the grey of a deleted row is the foreground colour of its
    // items.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) grid->setItem(r, c, new QTableWidgetItem("x"));
    int kind = 0;
    // The arguments after the grid are column, row and kind. Column -1 stands for the whole row,
    // so the item in column 1 turns grey as well, and kind 3 is a deletion.
    form->SetGridCellModified(grid, -1, 1, 3);
    EXPECT_TRUE(form->GetGridRowModified(grid, 1, kind));
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(grid->item(1, 1)->foreground().color(), QColor(Qt::gray));
    // A later change of a cell in the same row, kind 1, does not replace the deletion: the row
    // still reports 3.
    form->SetGridCellModified(grid, 1, 1, 1);
    form->GetGridRowModified(grid, 1, kind);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(ControlTag(grid), 1);
    // With kept colours a change event marks nothing in the grid.
    auto* other = new QTableWidget(2, 2, form.get());
    form->DoNotChangeModifiedColors = true;
    form->MarkChanged(other, false);
    // Unlike an edit, which still gets its tag with kept colours, a grid row gets no mark from
    // MarkChanged in this state.
    EXPECT_FALSE(form->GetGridRowModified(other, 0, kind));
    form->ResetGridModified(grid);
    EXPECT_FALSE(form->GetGridRowModified(grid, 1, kind));
}

TEST_F(UserFormChanges, AccessFlagsLockTheirControls) {
    auto form = LoadDefault();
    auto* combo = form->findChild<QComboBox*>("CBNSEL");
    EXPECT_EQ(combo->currentText().toStdString(), "Cíl není dostupný");
    EXPECT_FALSE(combo->isEnabled());
    // The mapping is made by hand, so a flag can be applied to any control without loading a form
    // for each case.
    TUserFormMapping m;
    m.SourceField = "VALUE";
    auto* edit = form->findChild<QLineEdit*>("EDAGE");
    // Without the right to update, the value stays readable: the edit is read-only but enabled and
    // keeps its 33.
    m.Flag = ufmNoUpdate;
    form->ApplyAccessFlag(edit, m);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(edit->text(), "33");
    // A property that does not exist has nothing to show, so the edit is emptied and disabled.
    m.Flag = ufmNotExists;
    form->ApplyAccessFlag(edit, m);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(edit->text(), "");
    auto* check = form->findChild<QCheckBox*>("CHSYS");
    // A combo box can show a notice in place of a forbidden value, a check box cannot, so it is
    // hidden. isHidden is asked because isVisible would be false anyway as long as the window
    // itself is not shown.
    m.Flag = ufmNoSelect;
    form->ApplyAccessFlag(check, m);
    EXPECT_TRUE(check->isHidden());
}

TEST_F(UserFormChanges, HintExpressionsMakeCalculatedControlsAndAreLoggedAsObsolete) {
    const std::string definition = std::string(kDefinition).replace(
        std::string(kDefinition).rfind("end"), 3,
        "  object EDSUM: TEdit\n    Left = 300\n    Top = 8\n    Width = 60\n    Height = 21\n"
        "    Hint = '$EDAGE + $EDNAME + $NOSUCH'\n  end\nend");
    // The hint names three controls and gives two dependencies, since $NOSUCH finds no control and
    // is left out without dropping the calculation.
    auto form = Load(Filled(kMapping, kStatements, "dfm", definition));
    ASSERT_EQ(form->CalculatedControls.size(), 1u);
    EXPECT_EQ(form->CalculatedControls[0].Control, form->FindControl("EDSUM"));
    EXPECT_EQ(form->CalculatedControls[0].Dependencies.size(), 2u);
    ASSERT_EQ(form->LogLines.size(), 1u);
    EXPECT_EQ(form->LogLines[0], "Formulář obsahuje 1 zastaralé skripty v hintech, podpora ukončena verzí 4.0.3");
    // A change of a dependency recalculates the control, and nothing else does.
    const int before = form->RecalcCount;
    form->MarkChanged(form->FindControl("EDAGE"), true);
    EXPECT_EQ(form->RecalcCount - before, 1);
    form->MarkChanged(form->FindControl("CBYESNO"), true);
    EXPECT_EQ(form->RecalcCount - before, 1);
}

TEST_F(UserFormChanges, TemplateScriptsNeedNamedDependenciesExceptPascalScripts) {
    // Three scripts: one for EDAGE with a known and an unknown dependency, one for EDNAME without
    // any, and a Pascal script, which belongs to no control.
    const std::string scripts =
        "<SCRIPTS><SIMPLE name=\"EDAGE\" kind=\"num\"><![CDATA[$EDNAME]]><DEPENCY><DEPEND>EDNAME</DEPEND>"
        "<DEPEND>NOSUCH</DEPEND></DEPENCY></SIMPLE><SIMPLE name=\"EDNAME\" kind=\"expr\"><![CDATA[1]]></SIMPLE>"
        "<PASS name=\"main\" order=\"1\"><![CDATA[begin end.]]></PASS></SCRIPTS>";
    auto form = Load(Filled(kMapping, kStatements + scripts));
    EXPECT_TRUE(form->ScriptedCalculation);
    // Two of the three remain. The script of EDNAME is dropped because nothing would ever start
    // it. EDAGE keeps its one known dependency, and the Pascal script is entered with the form
    // itself as its control and ScriptKind 1.
    ASSERT_EQ(form->CalculatedControls.size(), 2u);
    EXPECT_EQ(form->CalculatedControls[0].Control, form->FindControl("EDAGE"));
    EXPECT_EQ(form->CalculatedControls[0].Dependencies, std::vector<QObject*>{form->FindControl("EDNAME")});
    EXPECT_EQ(form->CalculatedControls[1].Control, form.get());
    EXPECT_EQ(form->CalculatedControls[1].ScriptKind, 1);
    // Looks for a part of a line, as the reports carry a prefix and other lines may stand among
    // them.
    const auto reported = [&](const std::string& text) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(reported(".SetupCalcComp2 EDAGE depend on \"NOSUCH\"- component by name not found"))
        << ::testing::PrintToString(errors);
    EXPECT_TRUE(reported(".LoadFormFromStream Empty dependency for EDNAME")) << ::testing::PrintToString(errors);
}

TEST_F(UserFormPosting, TheEditedControlAloneIsMarkedInThePostDocument) {
    // NOCONTROL matches no control and no mapping element, so it can be followed through to the
    // EXTRADATA of the post document.
    auto form = Load(Filled(kMapping, kStatements), "Osoba", "NOCONTROL=1");
    auto* name = form->findChild<QLineEdit*>("EDNAME");
    QTest::keyClicks(name, " Jan");
    // The order is needed: collecting writes the values of the marked controls into the form's
    // template, and BuildPostDocument then makes the document to send from that template. Built
    // first, it would still carry the loaded values.
    ASSERT_TRUE(form->CollectFormChanges());
    TUserFormTemplate post;
    ASSERT_TRUE(form->BuildPostDocument(post));
    const XmlDocument& doc = post.Document();
    EXPECT_EQ(doc.root().attr("packet_ver"), "3");
    // The XPath takes any element of MAPPING that is marked, so a control marked by the load
    // itself would show up here as a second one.
    const std::vector<XmlNode> marked = doc.select("/FORM/MAPPING/*[@modified=\"1\"]");
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].name(), "EDNAME");
    EXPECT_EQ(marked[0].child("VALUE_DATA").text(), "Novák Jan");
    // EDDOC came with binary data but was not changed, so its element is left out and the data
    // does not travel back.
    EXPECT_FALSE(doc.selectOne("/FORM/MAPPING/EDDOC"));
    // A form parameter that names no control travels as an empty value.
    const XmlNode parameter = doc.selectOne("/FORM/EXTRADATA/NOCONTROL");
    ASSERT_TRUE(parameter);
    EXPECT_EQ(parameter.attr("type"), "string");
    EXPECT_EQ(parameter.text(), "");
}

TEST_F(UserFormPosting, CollectedValuesByControl) {
    auto form = LoadDefault();
    // An unchecked date picker posts null; a memo of an array property one row per line.
    auto* born = form->findChild<TDateTimePickerEx*>("DTBORN");
    // The picker was loaded unchecked, so this assignment changes nothing, and the mark has to be
    // set by hand for the control to be collected.
    born->Checked = false;
    form->CheckModified(born);
    auto* phones = form->findChild<QPlainTextEdit*>("MEPHONES");
    // The first two lines match the loaded rows, the third is new.
    phones->setPlainText("111\n222\n333");
    form->ExtraCheckModified(phones);
    auto* yesNo = form->findChild<QComboBox*>("CBYESNO");
    yesNo->setCurrentIndex(0);
    form->ExtraCheckModified(yesNo);
    ASSERT_TRUE(form->CollectFormChanges());
    const XmlNode mapping = form->Template->Document().root().child("MAPPING");
    EXPECT_EQ(mapping.child("DTBORN").child("VALUE_DATA").attr("isNull"), "1");
    const std::vector<XmlNode> rows = mapping.child("MEPHONES").children("R");
    ASSERT_EQ(rows.size(), 3u);
    // Lines and loaded rows are matched by position: the first keeps its key 21. The third has no
    // row to match, so it comes without an OPROP_ID, which is how a new row can be told from an
    // existing one.
    EXPECT_EQ(rows[0].child("OPROP_ID").text(), "21");
    EXPECT_EQ(rows[2].child("VALUE").text(), "333");
    EXPECT_FALSE(rows[2].child("OPROP_ID"));
    // Index 0 was chosen, but what is collected is the word shown for it, "Ne", not the number.
    EXPECT_EQ(mapping.child("CBYESNO").child("VALUE_DATA").text(), "Ne");
}

TEST_F(UserFormPosting, ARequiredValueLeftEmptyStopsTheSave) {
    auto form = LoadDefault();
    auto* age = form->findChild<QLineEdit*>("EDAGE");
    age->clear();
    form->ExtraCheckModified(age);
    bool posted = false;
    // The handler is called when the save goes ahead, so a false flag shows that it was stopped
    // before that point.
    form->BeforePostChanges = [&](QObject*) { posted = true; };
    form->PostChanges();
    EXPECT_FALSE(posted);
    ASSERT_EQ(form->boxes.size(), 1u);
    // The text is compared up to the bar; the detail behind it is left open. Without a bar, find
    // gives npos and substr returns the whole text.
    EXPECT_EQ(form->boxes[0].substr(0, form->boxes[0].find('|')), "Některé údaje jsou chybně zadány.");
}

TEST_F(UserFormPosting, AnErrorWhileCollectingSendsNothingAndKeepsTheChanges) {
    auto form = Load(Filled(kMapping + "<MEPHONES2 source=\"PROPERTY.REG_LIST\" key_id=\"-8\" reg_type_id=\"31\">"
                                       "<R><REG_LIST_ID>1</REG_LIST_ID></R></MEPHONES2>",
                            kStatements));
    auto* name = form->findChild<QLineEdit*>("EDNAME");
    QTest::keyClicks(name, "x");
    // A code-list entry bound to an edit cannot be collected.
    auto* edit = new QLineEdit(form.get());
    // The name ties the edit to the mapping element MEPHONES2, which had no control while the form
    // was loading. The edit is made after the load, so the mismatch first shows when the values
    // are collected.
    edit->setObjectName("MEPHONES2");
    form->CheckModified(edit);
    std::vector<std::string> hostErrors;
    // The failure goes to the host's error handler, not to a box of the window.
    form->OnHostError = [&](TConnectionRec*, const std::string& text, int) { hostErrors.push_back(text); };
    bool posted = false;
    form->BeforePostChanges = [&](QObject*) { posted = true; };
    form->PostChanges();
    EXPECT_FALSE(posted);
    ASSERT_EQ(hostErrors.size(), 1u);
    EXPECT_NE(hostErrors[0].find("unsupported component for PROPERTY.REG_LIST"), std::string::npos);
    // The control that was changed correctly keeps its mark too, so the user can save again
    // without typing anything twice.
    EXPECT_EQ(ControlTag(name), 1);
    EXPECT_TRUE(form->Modified());
}

TEST_F(UserFormPosting, TheAnswerGivesTheNewRowsTheirKeys) {
    auto form = LoadDefault();
    // Each PROPERTY names the negative key that the form used for a new value and the key the
    // server gave it. -4 is the key_id of DTBORN, which gets 99. -77 belongs to no element of the
    // mapping and must be passed over.
    form->ApplyPostResult(
        "<?xml version=\"1.0\"?><POSTED><REC_VERSION oid=\"42\" lump=\"12.5\"/>"
        "<PROPERTY source=\"PROPERTY\" state=\"inserted\" object_id=\"42\" property_id=\"-4\" oprop_id=\"99\"/>"
        "<PROPERTY source=\"PROPERTY\" state=\"inserted\" object_id=\"42\" property_id=\"-77\" oprop_id=\"98\"/></POSTED>");
    const XmlNode born = form->Template->GetMappingElement("DTBORN");
    // def-null marked a value without a stored row. The row now exists, so the attribute goes and
    // OPROP_ID takes its place. Elements not named in the answer, such as EDAGE, keep their own
    // key.
    EXPECT_FALSE(born.hasAttr("def-null"));
    EXPECT_EQ(born.child("OPROP_ID").text(), "99");
    EXPECT_EQ(form->Template->GetMappingElement("EDAGE").child("OPROP_ID").text(), "31");
    int64_t oid = 0;
    double lump = 0;
    // The version comes from REC_VERSION in the same answer, and the result says whether the form
    // knows one.
    EXPECT_TRUE(form->getRecVersion(oid, lump));
    EXPECT_EQ(oid, 42);
    EXPECT_DOUBLE_EQ(lump, 12.5);
}

TEST_F(UserFormPosting, AnUnansweredRecordVersionRequestEndsTheWaitAfterItsTimeOut) {
    auto form = LoadDefault();
    // The object whose version is asked for: 42 comes back in the command getRecVer below.
    form->setRecVersion(42, 1.5);
    // Shortened so that the time-out comes at once and the test need not wait for the usual
    // interval.
    form->TimerRecVer.setInterval(10);
    // The window has to stay after the save, because its fields are read at the end. With
    // DocumentsSaved set as well, SavingLoop goes on to the version request.
    form->KeepOpenAfterPost = true;
    form->DocumentsSaved = true;
    bool ended = false;
    form->AfterPostChanges = [&](QObject*) { ended = true; };
    form->SavingLoop();
    EXPECT_TRUE(form->RecVerPending);
    // The request is sent once. The test window never answers, so the time-out alone can end the
    // wait, and the save must still come to its end with AfterPostChanges.
    EXPECT_EQ(form->sent, std::vector<std::string>{"getRecVer oid=42"});
    EXPECT_TRUE(test::WaitUntil([&] { return ended; }, 10000));
    EXPECT_FALSE(form->RecVerPending);
}

TEST_F(UserFormPosting, APostFailureNamesTheColumn) {
    // The column is the last part of the name, with or without quotes and table, and is returned
    // in brackets. The value that follows plays no part: null and "x" give the same form of
    // result.
    EXPECT_EQ(TfrmUFDForm::ValidationColumnText(
                  "validation error for column \"OBJECTS\".\"NAME\", value \"*** null ***\""),
              "(NAME)");
    EXPECT_EQ(TfrmUFDForm::ValidationColumnText("validation error for column NAME, value \"*** null ***\""), "(NAME)");
    EXPECT_EQ(TfrmUFDForm::ValidationColumnText("validation error for column \"T\".\"PHONE\", value \"x\""),
              "(PHONE)");
    auto form = LoadDefault();
    // HintText is where the failure is taken from. The validation error stands in its second line,
    // so it must be found inside a longer text.
    form->HintText = "Statement failed, SQLSTATE = 42000\nvalidation error for column \"OBJECTS\".\"NAME\", value \"*** null ***\"";
    form->ShowPostFailure();
    ASSERT_EQ(form->boxes.size(), 1u);
    // For the column NAME the user gets a sentence about the object's name. The \\n in the
    // expected text is a backslash and the letter n, two characters, not a line break.
    EXPECT_EQ(form->boxes[0].substr(0, form->boxes[0].find('|')),
              "Uložení formuláře selhalo.\\nNázev objektu musí být vyplněn.");
    form->boxes.clear();
    // A text without a column cannot be explained further, so it is shown unchanged as the detail
    // behind the general message.
    form->HintText = "lock conflict";
    form->ShowPostFailure();
    EXPECT_EQ(form->boxes.at(0), "Uložení formuláře selhalo.|lock conflict");
}

TEST_F(UserFormPosting, AFileNameLeavingTheFormsFolderWritesNothing) {
    auto form = LoadDefault();
    // The attribute external ends up in the file name. With "txt" the name is
    // PROPERTY.DATA_BINARY, then the guid pair as 0_5, then .txt. With "../x" the same way of
    // building it would lead out of the form's folder.
    const std::string mapping = "<IMG source=\"PROPERTY.DATA_BINARY\" key_id=\"-9\"><RPL_GUID_DB>0</RPL_GUID_DB>"
                                "<RPL_GUID_ID>5</RPL_GUID_ID><DATA_BINARY external=\"../x\" type=\"binary\">"
                                "<![CDATA[aGVsbG8=]]></DATA_BINARY></IMG>";
    const std::string definition = std::string(kDefinition).replace(
        std::string(kDefinition).rfind("end"), 3,
        "  object IMG: TImage\n    Left = 300\n    Top = 40\n    Width = 32\n    Height = 32\n  end\nend");
    auto image = Load(Filled(mapping, {}, "dfm", definition));
    const fs::path folder = image->FormFilesFolder;
    // Asserted first, because the checks that follow would prove nothing with an empty path.
    ASSERT_FALSE(folder.empty());
    EXPECT_FALSE(fs::exists(folder.parent_path() / "x"));
    EXPECT_FALSE(fs::exists(folder / "../x"));
    // Stronger than looking for x: no file may have been written under another name either.
    // is_empty throws if the folder is missing, so the folder must exist.
    EXPECT_TRUE(fs::is_empty(folder));
    // A safe name is written inside the folder.
    auto safe = Load(Filled(std::string(mapping).replace(mapping.find("../x"), 4, "txt"), {}, "dfm", definition));
    EXPECT_TRUE(fs::exists(fs::path(safe->FormFilesFolder) / "PROPERTY.DATA_BINARY0_5.txt"));
    // A location that is a path gives no files at all.
    auto located = std::make_unique<TTestForm>();
    located->OnErrorLine = [](const std::string&) {};
    located->OpenForm(nullptr, {1, 42}, {}, "x", true, "U", "../../etc", "CZ");
    // Here the template's name is the path, "../../etc". An empty FormFileBase means that there is
    // no base from which file names could be made.
    EXPECT_TRUE(located->FormFileBase.empty());
}

// A definition with a grid of three rows below the default controls.
std::string GridDefinition() {
    std::string definition = kDefinition;
    // Replaces the form's closing "end" as described above, on a copy, so kDefinition stays as it
    // is for the other tests.
    return definition.replace(definition.rfind("end"), 3,
                              "  object SGROWS: TAdvStringGrid\n    Left = 300\n    Top = 40\n    Width = 200\n"
                              "    Height = 100\n    ColCount = 2\n    RowCount = 3\n  end\nend");
}

TEST_F(UserFormChanges, AGridRowTheUserDeletesStaysMarkedAndAnInsertedRowIsNew) {
    auto form = Load(Filled(kMapping, kStatements, "dfm", GridDefinition()));
    auto* grid = qobject_cast<QTableWidget*>(form->FindControl("SGROWS"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 3);
    // Row 1, which is deleted below, gets items so that their grey can be checked.
    for (int c = 0; c < 2; ++c) grid->setItem(1, c, new QTableWidgetItem("x"));
    // Setting items makes the grid report changes. The tag is cleared here, so the 1 expected
    // later comes from the deletion.
    SetControlTag(grid, 0);
    // False means that the row was not removed: on an editable form it stays in the grid as kind
    // 3, so that the deletion can still be saved.
    EXPECT_FALSE(DeleteGridRow(grid, 1));
    EXPECT_EQ(grid->rowCount(), 3);
    int kind = 0;
    EXPECT_TRUE(form->GetGridRowModified(grid, 1, kind));
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(grid->item(1, 1)->foreground().color(), QColor(Qt::gray));
    EXPECT_EQ(ControlTag(grid), 1);
    // Row 3 is behind the last of the three, so this appends one. The grid's own signal is enough
    // to mark it as new, kind 2.
    grid->insertRow(3);
    EXPECT_TRUE(form->GetGridRowModified(grid, 3, kind));
    EXPECT_EQ(kind, 2);
    // Writing and clearing the marks is no edit of a cell: nothing marks itself again.
    form->ResetGridModified(grid);
    for (int row = 0; row < grid->rowCount(); ++row) EXPECT_FALSE(form->GetGridRowModified(grid, row, kind)) << row;
    // A window that shows its data read-only lets rows go, and so does a grid of no form.
    auto shown = std::make_unique<TTestForm>();
    shown->OnErrorLine = [](const std::string&) {};
    // The false is the editable argument, the one difference from the forms opened elsewhere. Such
    // a form saves nothing, so the row can really go: three rows become two.
    shown->OpenForm(nullptr, {1, 42}, {}, "x", false, "U", "Osoba", "CZ");
    shown->LoadFormFromStream("location=Osoba", Filled(kMapping, kStatements, "dfm", GridDefinition()));
    auto* readOnly = qobject_cast<QTableWidget*>(shown->FindControl("SGROWS"));
    ASSERT_NE(readOnly, nullptr);
    EXPECT_TRUE(DeleteGridRow(readOnly, 1));
    EXPECT_EQ(readOnly->rowCount(), 2);
    // Without a form there is nobody to keep marks, and the row is removed as well. Row 5 does not
    // exist, so the call returns false and one row remains.
    QTableWidget alone(2, 1);
    EXPECT_TRUE(DeleteGridRow(&alone, 0));
    EXPECT_FALSE(DeleteGridRow(&alone, 5));
    EXPECT_EQ(alone.rowCount(), 1);
}

TEST_F(UserFormPosting, ShiftOrCtrlF12WritesThePostDocumentToTheChosenFileAndSendsNothing) {
    // Shift, Ctrl or both write the file. F12 alone does nothing, and Alt spoils the combination
    // even with Shift.
    struct TCase {
        Qt::KeyboardModifiers keys;
        bool written;
    } cases[] = {{Qt::ShiftModifier, true},
                 {Qt::ControlModifier, true},
                 {Qt::ShiftModifier | Qt::ControlModifier, true},
                 {Qt::NoModifier, false},
                 {Qt::AltModifier | Qt::ShiftModifier, false}};
    int n = 0;
    for (const TCase& c : cases) {
        auto form = LoadDefault();
        // A file of its own for each case, so that one written earlier cannot be taken for this
        // one's.
        form->postFile = (roots.root() / ("post" + std::to_string(++n) + ".xml")).string();
        auto* name = qobject_cast<QLineEdit*>(form->FindControl("EDNAME"));
        // With the old text selected, typing replaces it, and "Dvorak" is the whole new value.
        name->selectAll();
        QTest::keyClicks(name, "Dvorak");
        QTest::keyClick(name, Qt::Key_F12, c.keys);
        EXPECT_EQ(fs::exists(form->postFile), c.written) << n;
        // The file name holds for one post. It must be empty again afterwards, and nothing may
        // have gone to the server, whether a file was written or not.
        EXPECT_TRUE(form->PostToFileName.empty()) << n;
        EXPECT_TRUE(form->sent.empty()) << n;
        if (!c.written) continue;
        // The dialog is offered the window's caption, turned into an identifier.
        EXPECT_EQ(form->suggestedFile, MakeIdentifier(form->GetCaption()));
        const XmlDocument doc = XmlDocument::LoadFile(form->postFile);
        const std::vector<XmlNode> marked = doc.select("/FORM/MAPPING/*[@modified=\"1\"]");
        ASSERT_EQ(marked.size(), 1u) << n;
        EXPECT_EQ(marked[0].name(), "EDNAME");
        EXPECT_EQ(marked[0].child("VALUE_DATA").text(), "Dvorak");
    }
    // Cancelling the file dialog writes nothing.
    auto cancelled = LoadDefault();
    QTest::keyClick(qobject_cast<QWidget*>(cancelled->FindControl("EDNAME")), Qt::Key_F12, Qt::ShiftModifier);
    // postFile was left empty, so the dialog counts as cancelled, and no name may remain behind.
    EXPECT_TRUE(cancelled->PostToFileName.empty());
}

TEST_F(UserFormWindow, CtrlPPrintsThroughTheScriptsOnPrintOrAsAPictureOfTheWindow) {
    auto form = LoadDefault();
    // Given a size and shown, so that the window has a picture to print.
    form->resize(400, 300);
    form->show();
    auto* name = qobject_cast<QWidget*>(form->FindControl("EDNAME"));
    // Cancelled: nothing is printed.
    QTest::keyClick(name, Qt::Key_P, Qt::ControlModifier);
    // printFile is still empty, which makes ChoosePrinter refuse. The dialog was opened once all
    // the same.
    EXPECT_EQ(form->printDialogs, 1);
    // Without a handler the window's picture goes to the printer.
    form->printFile = (roots.root() / "form.pdf").string();
    QTest::keyClick(name, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(form->printDialogs, 2);
    ASSERT_TRUE(fs::exists(form->printFile));
    // The contents are not checked, merely that something was printed into the PDF.
    EXPECT_GT(fs::file_size(form->printFile), 0u);
    // A script's handler is all that runs.
    fs::remove(form->printFile);
    std::vector<QObject*> printed;
    form->OnPrint = [&](QObject* sender) { printed.push_back(sender); };
    QTest::keyClick(name, Qt::Key_P, Qt::ControlModifier);
    // The handler gets the form as its sender. printFile is still set, so a picture printed in
    // addition would have created the file again.
    EXPECT_EQ(printed, std::vector<QObject*>{form.get()});
    EXPECT_FALSE(fs::exists(form->printFile));
}

// Ctrl+S, Ctrl+D, Ctrl+K of the main menu; Ctrl+J of a popup menu.
const char* const kMenuDefinition = R"(object frmOsoba: TForm
  Caption = 'Osoba'
  object MainMenu1: TMainMenu
    object MIFORM: TMenuItem
      Caption = 'Formul'#225#345
      object MISAVE: TMenuItem
        Caption = 'Ulo'#382'it'
        ShortCut = 16467
      end
      object MIMORE: TMenuItem
        Caption = 'Dal'#353#237
        object MIDEEP: TMenuItem
          Caption = 'Hloub'#283'ji'
          ShortCut = 16452
        end
      end
      object MIOFF: TMenuItem
        Caption = 'Vypnuto'
        Enabled = False
        ShortCut = 16459
      end
    end
  end
  object PopupMenu1: TPopupMenu
    object MIPOPUP: TMenuItem
      Caption = 'Nab'#237'dka'
      ShortCut = 16458
    end
  end
  object EDNAME: TEdit
    Left = 8
    Top = 8
    Width = 200
    Height = 21
  end
end
)";

TEST_F(UserFormWindow, TheShortcutOfAMainMenuItemRunsItWhileTheMenuShowsNoBar) {
    // A ShortCut number is 16384 for Ctrl plus the code of the letter: 16467 is 16384 + 83, the S,
    // and 16452 is 16384 + 68, the D. The offscreen form shows no menu bar, so the keys have to
    // reach the items through the window.
    auto form = Load(Filled("<EDNAME source=\"OBJECT.NAME\"><VALUE_DATA>Novák</VALUE_DATA></EDNAME>", {}, "dfm",
                            kMenuDefinition));
    std::vector<std::string> run;
    for (const char* name : {"MISAVE", "MIDEEP", "MIOFF", "MIPOPUP"}) {
        QAction* item = form->findChild<QAction*>(name);
        ASSERT_NE(item, nullptr) << name;
        // name is captured by value, since the loop variable changes with each round; it points to
        // a literal, which lives on. run is captured by reference and collects what was triggered.
        QObject::connect(item, &QAction::triggered, [&run, name] { run.push_back(name); });
    }
    // MIDEEP lies two levels down and must be found too. A further modifier or a missing one does
    // not match, a disabled item does not run, and an item of the popup menu is not reached from
    // the main window.
    struct TCase {
        Qt::Key key;
        Qt::KeyboardModifiers keys;
        const char* item;  // empty: nothing runs
    } cases[] = {{Qt::Key_S, Qt::ControlModifier, "MISAVE"},
                 {Qt::Key_D, Qt::ControlModifier, "MIDEEP"},
                 {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, ""},
                 {Qt::Key_S, Qt::NoModifier, ""},
                 {Qt::Key_K, Qt::ControlModifier, ""},
                 {Qt::Key_J, Qt::ControlModifier, ""}};
    auto* name = qobject_cast<QWidget*>(form->FindControl("EDNAME"));
    for (const TCase& c : cases) {
        // Emptied for each case. The comparison with the whole list also catches an item that runs
        // twice or a wrong one that runs as well.
        run.clear();
        QTest::keyClick(name, c.key, c.keys);
        EXPECT_EQ(run, *c.item ? std::vector<std::string>{c.item} : std::vector<std::string>{})
            << QKeySequence(QKeyCombination(c.keys, c.key)).toString().toStdString();
    }
}

// On a portrait page the picture is as wide as the page: a form of 500 x 250 on 1000 x 2000 gives
// a height of 250 * 1000 / 500 = 500. On the others it is as high as the page: 400 x 200 on 2000 x
// 1000 gives a width of 400 * 1000 / 200 = 2000.
TEST(UserFormWindowPrint, ThePictureTakesThePageWidthOnPortraitPagesElseItsHeight) {
    // A square page counts as not portrait, so 300 x 100 becomes 3000 wide on a page of 1000 and
    // runs over its edge. A form without a width has no ratio to scale by, and the result is an
    // empty rectangle instead of a division by zero.
    struct TCase {
        QSize page, form;
        QRect target;
    } cases[] = {
        {{1000, 2000}, {500, 250}, {0, 0, 1000, 500}},
        {{2000, 1000}, {400, 200}, {0, 0, 2000, 1000}},
        {{1000, 1000}, {300, 100}, {0, 0, 3000, 1000}},
        {{999, 1400}, {3, 2}, {0, 0, 999, 666}},
        {{1000, 2000}, {0, 10}, {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TfrmUFDForm::FormImageTarget(c.page, c.form), c.target) << c.page.width() << "x" << c.page.height();
}

TEST_F(UserFormWindow, ClosingReportsEveryUnnamedComponentVisualOrNot) {
    auto form = LoadDefault();
    // Image lists are not widgets, so they would be missed by a search among the visible controls.
    // One has no name and must be reported, the other has one and must not.
    CreateFormComponent("TImageList", form.get());
    CreateFormComponent("TImageList", form.get(), "ILNAMED");
    std::vector<QObject*> components;
    // Builds the same list that the report counts in: the descendants with a stored class name.
    // Helper objects that Qt creates inside its widgets have none and would shift the index.
    for (QObject* o : form->findChildren<QObject*>())
        if (!StoredClassName(o).empty()) components.push_back(o);
    int unnamed = -1;
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i]->objectName().isEmpty()) unnamed = static_cast<int>(i);
    ASSERT_GE(unnamed, 0);
    // Drops what the load reported, so that the list at the end holds the lines from closing
    // alone.
    errors.clear();
    // The caption is part of the expected line and must be read while the form still exists.
    const std::string caption = form->GetCaption();
    QPointer<TTestForm> watched = form.release();
    watched->close();
    EXPECT_TRUE(test::WaitUntil([&] { return watched.isNull(); }));
    // Both numbers count from zero: the index of the component and the last index, which is the
    // number of components minus one.
    const std::string expected = "UFD [" + caption + "].FormClose " +
                                 LangFormat("ERR_UFD_NONAMECOMPONENT",
                                            {std::string("TImageList"), unnamed,
                                             static_cast<int>(components.size()) - 1},
                                            "Nepojmenovaná komponenta třídy %s, index %d/%d.");
    EXPECT_EQ(errors, std::vector<std::string>{expected});
}

// A coloured form with two page controls: tabs on top in Tahoma, tabs on the right.
const char* const kTabsDefinition = R"(object frmTabs: TForm
  Left = 0
  Top = 0
  Caption = 'Tabs'
  Color = clYellow
  object PCTOP: TPageControl
    Left = 16
    Top = 12
    Width = 300
    Height = 120
    Font.Name = 'Tahoma'
    object TSONE: TTabSheet
      Caption = 'One'
    end
    object TSTWO: TTabSheet
      Caption = 'Two'
    end
  end
  object PCRIGHT: TPageControl
    Left = 16
    Top = 140
    Width = 300
    Height = 120
    TabPosition = tpRight
    object TSTHREE: TTabSheet
      Caption = 'Three'
    end
  end
end
)";

TEST_F(UserFormWindow, AColouredFormDrawsItsTabsInThePageControlsColourExceptTabsOnTheRight) {
    auto form = Load(Filled({}, {}, "dfm", kTabsDefinition), "Tabs");
    auto* top = qobject_cast<QTabWidget*>(form->FindControl("PCTOP"));
    auto* right = qobject_cast<QTabWidget*>(form->FindControl("PCRIGHT"));
    ASSERT_NE(top, nullptr);
    ASSERT_NE(right, nullptr);
    // The form's colour is given in the definition, so the tabs on top are drawn by the program.
    // Those on the right are left to the style, although they are on the same coloured form.
    EXPECT_TRUE(HasOwnerDrawnTabs(*top));
    EXPECT_FALSE(HasOwnerDrawnTabs(*right));
    // The definition asks for Tahoma, but the control ends up with Arial.
    EXPECT_EQ(top->font().family().toStdString(), "Arial");
    form->show();
    const QImage bar = top->tabBar()->grab().toImage();
    const QRect first = top->tabBar()->tabRect(0);
    // The point lies two pixels inside the left edge at half height, clear of the border and of
    // the caption, so it shows the tab's background.
    EXPECT_EQ(bar.pixelColor(first.left() + 2, first.center().y()), top->palette().color(QPalette::Window));
    EXPECT_EQ(top->palette().color(QPalette::Window), QColor(Qt::yellow));
    // A form in the button colour keeps the style's tabs.
    std::string plain = kTabsDefinition;
    // The same definition without its colour line, so the colour is the one difference between the
    // two forms.
    plain.erase(plain.find("  Color = clYellow\n"), std::string("  Color = clYellow\n").size());
    auto grey = Load(Filled({}, {}, "dfm", plain), "Tabs");
    EXPECT_FALSE(HasOwnerDrawnTabs(*qobject_cast<QTabWidget*>(grey->FindControl("PCTOP"))));
}

TEST(UserFormWindowTabs, TheTextOfATabMovesByItsPositionAndState) {
    // The tab starts at (10, 20), so the shifts can be read from the expected y. On top, the
    // selected text moves up by 1 to 19 and the others down by 2 to 22; at the bottom the
    // directions are reversed, 21 and 18. On the left the text moves up by 9 or 5, and unselected
    // it also gets 8 more in height. On the right it stays.
    const QRect tab(10, 20, 80, 24);
    struct TCase {
        QTabBar::Shape shape;
        bool selected;
        QRect text;
    } cases[] = {
        {QTabBar::RoundedNorth, true, {10, 19, 80, 24}},  {QTabBar::RoundedNorth, false, {10, 22, 80, 24}},
        {QTabBar::RoundedSouth, true, {10, 21, 80, 24}},  {QTabBar::RoundedSouth, false, {10, 18, 80, 24}},
        {QTabBar::RoundedWest, true, {10, 11, 80, 24}},   {QTabBar::RoundedWest, false, {10, 15, 80, 32}},
        {QTabBar::RoundedEast, true, {10, 20, 80, 24}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TUfdTabStyle::TextRect(tab, c.shape, c.selected), c.text) << c.shape << " " << c.selected;
}

// The first case in numbers: the client is 8 + 200 + 8 = 216 wide and 8 + 100 + 8 = 116 high. The
// frame adds 4 + 4 and 24 + 4, which makes 224 x 144. Centred, it stands at (1000 - 224) / 2 = 388
// and (800 - 144) / 2 = 328.
TEST(UserFormWindowPlacement, TheWindowHoldsItsControlsWithTheirMarginAndStandsCentred) {
    // In the second case the area's own corner is added: 100 + (400 - 120) / 2 = 240 and 60 + (300
    // - 60) / 2 = 180. In the third, centring would give a position outside the area, so the
    // corner (50, 40) is used; the size of 904 x 704 is not cut down.
    struct TCase {
        QRect controls, area;
        QMargins frame;
        QSize client;
        QRect placed;
    } cases[] = {
        // 8 pixels left of and above the controls: as many on the other sides.
        {{8, 8, 200, 100}, {0, 0, 1000, 800}, {4, 24, 4, 4}, {216, 116}, {388, 328, 224, 144}},
        // The area need not start at the screen's corner.
        {{10, 5, 100, 50}, {100, 60, 400, 300}, {0, 0, 0, 0}, {120, 60}, {240, 180, 120, 60}},
        // Larger than the area: at its top-left corner.
        {{0, 0, 900, 700}, {50, 40, 600, 500}, {2, 2, 2, 2}, {900, 700}, {50, 40, 904, 704}},
    };
    for (const TCase& c : cases) {
        const TWindowPlace place = CentredWindowPlace(c.controls, c.area, c.frame);
        EXPECT_EQ(place.Client, c.client);
        EXPECT_EQ(place.Frame, c.placed);
    }
}

TEST_F(UserFormWindow, TheDesktopDoesNotRepaintWhileTheDefinitionIsReadAndRepaintsAfterwards) {
    QWidget desktop;
    // One entry per reported line: whether the form would repaint at that moment.
    std::vector<bool> duringLoad;
    std::string definition = kDefinition;
    // An unknown property gives a note while the definition is read.
    definition.insert(definition.find("  object EDNAME"), "  NoSuchProperty = 1\n");
    // The handler must be in place before the load, because the note about the unknown property is
    // the one chance to look at the form while its definition is being read.
    auto form = std::make_unique<TTestForm>();
    form->OnErrorLine = [&](const std::string&) { duringLoad.push_back(form->updatesEnabled()); };
    form->OpenForm(nullptr, {1, 42}, {}, "Osoba", true, "U", "Osoba", "CZ");
    form->LoadFormFromStream("location=Osoba", Filled(kMapping, kStatements, "dfm", definition));
    ASSERT_FALSE(duringLoad.empty());
    // The first report is the one made during reading. Later ones may come when updates are on
    // again, so they are not checked.
    EXPECT_FALSE(duringLoad.front());
    EXPECT_TRUE(form->updatesEnabled());
    // A failed load lets go too; a lock leaves alone what it did not turn off.
    auto failed = std::make_unique<TTestForm>();
    failed->OnErrorLine = [](const std::string&) {};
    failed->OpenForm(nullptr, {1, 42}, {}, "x", true, "U", "Osoba", "CZ");
    // The stream breaks off inside the CDATA section, so the load cannot succeed, and updates must
    // be turned on again on that way out too.
    failed->LoadFormFromStream("location=Osoba", "<FORM><MAIN kind=\"dfm\"><![CDATA[object x: TNoSuch\nend");
    EXPECT_TRUE(failed->updatesEnabled());
    // Turned off before the lock is made, so the lock finds one widget already off and one on.
    desktop.setUpdatesEnabled(false);
    {
        // The lock works by its scope: at the end of the block it turns updates on again for the
        // form, which it had turned off, and leaves the desktop as it was.
        const TDesktopUpdateLock lock({&desktop, failed.get()});
        EXPECT_FALSE(failed->updatesEnabled());
    }
    EXPECT_FALSE(desktop.updatesEnabled());
    EXPECT_TRUE(failed->updatesEnabled());
}

TEST_F(UserFormWindow, WithoutAStoredPlaceTheWindowIsCentredOnItsArea) {
    auto form = LoadDefault();
    ASSERT_NE(form->screen(), nullptr);
    // The area without task bars and the like, on the screen the form belongs to.
    const QRect area = form->screen()->availableGeometry();
    // The default definition's controls reach from (8, 8) to (340, 210).
    EXPECT_EQ(form->size(), QSize(348, 218));
    // The controls are 340 - 8 = 332 wide and 210 - 8 = 202 high. With a margin of 8 on both sides
    // this gives the 348 x 218 checked above. The place is computed with the function the
    // placement test pins down, so it holds for any screen size.
    const TWindowPlace place =
        CentredWindowPlace(QRect(8, 8, 332, 202), area, WindowFrameMargins(*form));
    // pos() includes the window frame, so it is compared with the corner of Frame, not with that
    // of the client area.
    EXPECT_EQ(form->pos(), place.Frame.topLeft());
    EXPECT_GE(form->pos().y(), area.top());
}

}  // namespace
}  // namespace kx
