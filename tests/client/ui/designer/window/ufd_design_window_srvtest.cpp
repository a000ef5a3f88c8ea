// The user form designer window against the real KxSrv4 on a schemer
// database: stored forms listed and opened once, a new form saved under a
// unique name as a row of kind 7 that later saves update, a refused save,
// a failed request for a class's new form, and a change of connection with
// a changed buffer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QTabWidget>
#include <Qsci/qsciscintilla.h>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/client_component_classes.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/generation/ufd_buffer_for_class.h"
#include "client/ui/designer/window/ufd_design_window.h"
#include "client/ui/solution_session.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

using test::WaitUntil;

// Runs the designer window on a live server and database, from the template tree through a
// buffer's page to the stored row. StartWith seeds the database, starts the session and opens the
// window; helpers then open pages that are new, generated from a class or stored. Questions and
// errors go to lists in the fixture instead of dialogs, and a fixed answer is returned. Saves and
// downloads finish later, so tests wait for a changed state, such as the modified flag, before
// they read the database or the log.
std::string DesignerFormDoc(const std::string& name) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"" + name +
           "\" for=\"KARTEX\"><MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[object Card: TForm\r\n"
           "  Caption = 'Karta'\r\n  object edtName: TEdit\r\n    Left = 8\r\n  end\r\nend\r\n]]></MAIN></FORM>";
}

// The document becomes an SQL string literal, so each apostrophe in it is doubled: 'Karta' is
// written as ''Karta''. The name is placed in the statement as given and must not contain one.
std::string DesignerInsertForm(int id, const std::string& name) {
    std::string doc;
    for (char c : DesignerFormDoc(name)) doc += c == '\'' ? std::string("''") : std::string(1, c);
    return "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, CAPTION, PRODUCTID, TEMPLATE) VALUES (1, " +
           std::to_string(id) + ", '" + name + "', 'ifm', '" + name + "', 'KARTEX', '" + doc + "');\n";
}

// Makes the database refuse any row named Invoice 3, the name a third Invoice gets. SET TERM
// changes the terminator to ^ while the trigger is defined, because its body contains semicolons.
const char* kRefuseInvoice3 =
    "CREATE EXCEPTION E_NO_INVOICE3 'no third invoice';\n"
    "SET TERM ^ ;\n"
    "CREATE TRIGGER T_NO_INVOICE3 FOR TEMPLATES BEFORE INSERT OR UPDATE AS BEGIN\n"
    "  IF (NEW.NAME = 'Invoice 3') THEN EXCEPTION E_NO_INVOICE3;\nEND^\n"
    "SET TERM ; ^\n";

// The window is held by pointer, as it can be created only after the session has started and must
// be gone before the session ends.
class FormDesignerWindowOnServer : public ::testing::Test, protected test::TSolutionSession {
protected:
    // Prepares the steps in the order they depend on each other: application, component classes,
    // language, database, user level and then the window. A caller wraps it in
    // ASSERT_NO_FATAL_FAILURE, as a failed assertion here leaves just this method.
    void StartWith(const std::string& seed) {
        test::QtApp();
        RegisterClientComponentClasses();
        const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
        UseCompiledFiles = false;
        // Czech texts are loaded from the source tree because a test compares an error message
        // word for word.
        LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
        ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
        // The caller's seed runs ahead of the two stored forms. The final commit makes the rows
        // visible to the server, which has its own connection.
        ASSERT_NO_FATAL_FAILURE(Start(seed + DesignerInsertForm(901, "Invoice") + DesignerInsertForm(902, "Invoice 2") + "commit;\n"));
        // The window opens from level 1: the session knows the user's level first.
        session->LoadDBInfo();
        ASSERT_TRUE(WaitUntil([&] { return session->GetSecurityLevel() >= 1; }));
        window = std::make_unique<TfrmUFDesign4>();
        // Takes the place of the question about unsaved changes. The answer is read when the
        // question comes, so a test can change it between two calls.
        window->AskSave = [this](const std::string& text) {
            questions.push_back(text);
            return answer;
        };
        window->ShowError = [this](const std::string& text, const std::string&) { errors.push_back(text); };
        window->SetConnection(&rec);
        ASSERT_EQ(window->TemplateTree->GetConnection(), &rec);
        ASSERT_EQ(window->GetConnection(), &rec);
        // New names are made unique against the stored ones, so the tests begin once the tree has
        // its headers.
        ASSERT_TRUE(WaitUntil([&] { return window->TemplateTree->HeadersLoaded; })) << ui.AllConsole() << server.ReadLog();
    }
    void TearDown() override {
        // The window goes while the connection and the language texts still exist; the texts are
        // shared by the whole process and are cleared for the next test.
        window.reset();
        LanguageManager().ClearTexts();
    }
    // A new form named name, with an edited SQL select not yet stored.
    TfrmBuffer* NewForm(const std::string& name) {
        // The number of pages is taken before the action, as the new page appears later and is
        // recognised by the count going up by one.
        const size_t open = window->Buffers().size();
        window->TemplateTree->acAddTemplate->trigger();
        if (!WaitUntil([&] { return window->Buffers().size() == open + 1; })) return nullptr;
        TfrmBuffer* buffer = window->Buffers().back();
        buffer->Buffer()->Header().SetName(name);
        buffer->Buffer()->AddSelect()->SetName("list");
        // The tree is built after the select was added, so that category 0 has a child to show in
        // the editor.
        buffer->BuildTrees();
        buffer->ShowCodeEntry(buffer->CategoryNode(0)->Children.front().get());
        // The text is put into the editor and not into the select, so a save has to carry it over
        // first.
        buffer->seEditor->setText("select 1 from RDB$DATABASE");
        buffer->SetModified(true);
        return buffer;
    }
    // The simple form generated for class 50, its style taken as offered.
    TfrmBuffer* GeneratedForm() {
        // The hook is static and would stay set for later tests, so it is cleared again below,
        // also when no page was opened.
        TfrmUFDesign4::CreateForClass = BufferFrameForClass;
        // The answer is arranged before the request, since the style dialog is modal and nothing
        // after it would run until it closes.
        test::OnModal([](QWidget* dialog) {
            if (auto* ok = dialog->findChild<QAbstractButton*>("sbOK")) ok->click();
        });
        const size_t open = window->Buffers().size();
        window->RequestNewFormInfo({1, 50}, false);
        const bool opened = WaitUntil([&] { return window->Buffers().size() == open + 1; });
        TfrmUFDesign4::CreateForClass = nullptr;
        return opened ? window->Buffers().back() : nullptr;
    }
    // The stored form of that location on a page of its own.
    bool OpenStored(const std::string& location) {
        const size_t open = window->Buffers().size();
        window->TemplateTree->SelectTemplate(location);
        window->TemplateTree->DownloadTemplate();
        // Waits for the tree to be idle as well as for the page, so that a following action does
        // not meet a download still running.
        return WaitUntil([&] { return window->Buffers().size() == open + 1 && !window->TemplateTree->Busy(); });
    }
    size_t Uploads() const {
        const std::string log = ui.AllConsole();
        size_t count = 0;
        for (size_t at = log.find(" uploadTemplate "); at != std::string::npos; at = log.find(" uploadTemplate ", at + 1))
            ++count;
        return count;
    }

    std::unique_ptr<TfrmUFDesign4> window;
    std::vector<std::string> questions, errors;
    // Cancel is the starting answer, so an unexpected question changes nothing and is still found
    // in the list of questions.
    int answer = IDCANCEL;
};

TEST_F(FormDesignerWindowOnServer, ANewFormNamedLikeTwoStoredOnesIsStoredAsTheThird) {
    ASSERT_NO_FATAL_FAILURE(StartWith({}));
    // Makes sure the tree knows Invoice 2, as otherwise the new form could rightly get that name.
    EXPECT_TRUE(window->TemplateTree->FindTemplateNode("Invoice 2", {}));
    TfrmBuffer* buffer = NewForm("Invoice");
    ASSERT_NE(buffer, nullptr);
    EXPECT_FALSE(window->atpTemplTree->isVisibleTo(window.get()));  // the first buffer folds the tree away
    buffer->SaveForm();
    // The modified flag is cleared when the save has succeeded, which makes it the sign that the
    // row can be read.
    ASSERT_TRUE(WaitUntil([&] { return !buffer->IsModified(); })) << server.ReadLog();
    EXPECT_EQ(Uploads(), 1u);
    EXPECT_EQ(buffer->Buffer()->Storage().GetLocation(), "Invoice 3");
    EXPECT_EQ(Value("SELECT EXTENSION AS V FROM TEMPLATES WHERE NAME = 'Invoice 3'"), "ifm");
    // Looks for part of the editor's text in the stored template, which shows that the unsaved
    // edit went along with the save.
    EXPECT_EQ(Value("SELECT CASE WHEN POSITION('RDB$DATABASE' IN TEMPLATE) > 0 THEN 'yes' ELSE 'no' END AS V "
                    "FROM TEMPLATES WHERE NAME = 'Invoice 3'"),
              "yes");
    // The caption follows the name in the header, which stays Invoice, while the number 3 belongs
    // to the storage location.
    EXPECT_EQ(buffer->Caption(), "Invoice");
    EXPECT_TRUE(errors.empty());
}

// A new form, empty or generated from a class, is one row however often it
// is saved: the second save updates the row the first one made, and its
// page stays in front of the stored form's page beside it.
struct TSavedTwiceCase {
    const char* way;
    bool generated;
    // The name of the row expected in TEMPLATES: Invoice 3 beside the two stored forms, or the
    // class's own name, Zakazka, which no form uses yet.
    const char* location;
};

// Found by GoogleTest through the argument's type; a failure then prints the way's name in place
// of the struct's bytes.
void PrintTo(const TSavedTwiceCase& c, std::ostream* out) { *out << c.way; }

class FormDesignerSavedTwice : public FormDesignerWindowOnServer, public ::testing::WithParamInterface<TSavedTwiceCase> {};

TEST_P(FormDesignerSavedTwice, TheSecondSaveUpdatesTheRowTheFirstMade) {
    const TSavedTwiceCase& c = GetParam();
    // Class 50 is seeded in both cases, though just the generated form asks for it.
    ASSERT_NO_FATAL_FAILURE(StartWith("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 50, 'Zakazka', 2);\n"));
    ASSERT_TRUE(OpenStored("Invoice 2")) << server.ReadLog();  // another page beside it
    TfrmBuffer* buffer = c.generated ? GeneratedForm() : NewForm("Invoice");
    ASSERT_NE(buffer, nullptr) << server.ReadLog();
    buffer->SaveForm();
    // Waits for either outcome, so a refused save ends the wait at once and the next line shows
    // its message.
    ASSERT_TRUE(WaitUntil([&] { return !buffer->IsModified() || !errors.empty(); })) << server.ReadLog();
    ASSERT_TRUE(errors.empty()) << errors.front();
    const std::string where = std::string(" FROM TEMPLATES WHERE NAME = '") + c.location + "'";
    // The id tells an update from a delete and insert, which the row count alone could not do.
    const std::string firstId = Value("SELECT TEMPLATE_ID AS V" + where);
    ASSERT_NE(firstId, "<no row>") << ui.AllConsole();
    // The new name must reach the caption and leave the location alone; a save that looked for its
    // row by the header's name would make a second one.
    buffer->Buffer()->Header().SetName("Second save");
    buffer->SetModified(true);
    buffer->SaveForm();
    ASSERT_TRUE(WaitUntil([&] { return !buffer->IsModified() || !errors.empty(); })) << server.ReadLog();
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(Uploads(), 2u);
    const std::string log = ui.AllConsole();
    // The search starts at the last uploadTemplate command, so a request for a new row made by the
    // first save does not count.
    EXPECT_EQ(log.find("asNew=1", log.rfind(" uploadTemplate ")), std::string::npos) << log;
    EXPECT_EQ(Value("SELECT COUNT(*) AS V" + where), "1");
    EXPECT_EQ(Value("SELECT TEMPLATE_ID AS V" + where), firstId);
    EXPECT_EQ(Value("SELECT CAPTION AS V" + where), "Second save");
    EXPECT_EQ(buffer->Buffer()->Storage().GetLocation(), c.location);
    // The saved page stays the one shown.
    EXPECT_EQ(window->BufferPager->currentWidget(), buffer->parentWidget());
}

INSTANTIATE_TEST_SUITE_P(NewForms, FormDesignerSavedTwice,
                         ::testing::Values(TSavedTwiceCase{"Empty", false, "Invoice 3"},
                                           TSavedTwiceCase{"GeneratedFromAClass", true, "Zakazka"}),
                         [](const auto& info) { return std::string(info.param.way); });

TEST_F(FormDesignerWindowOnServer, ARefusedSaveIsReportedAndTheFormStaysModified) {
    // The trigger is created with the seed, before the window opens, so the refusal comes from the
    // database during the save itself.
    ASSERT_NO_FATAL_FAILURE(StartWith(kRefuseInvoice3));
    TfrmBuffer* buffer = NewForm("Invoice");
    ASSERT_NE(buffer, nullptr);
    buffer->SaveForm();
    ASSERT_TRUE(WaitUntil([&] { return !errors.empty(); })) << server.ReadLog();
    // The message names the location tried, Invoice 3, while the caption keeps the header's name
    // and gets a star for the unsaved state.
    EXPECT_EQ(errors.front(), "Selhalo uložení \"Invoice 3\" formuláře do databáze.");
    EXPECT_TRUE(buffer->IsModified());
    EXPECT_EQ(buffer->Caption(), "Invoice*");
    EXPECT_EQ(Value("SELECT COUNT(*) AS V FROM TEMPLATES WHERE NAME = 'Invoice 3'"), "0");
}

TEST_F(FormDesignerWindowOnServer, AStoredFormOpensOnOnePage) {
    ASSERT_NO_FATAL_FAILURE(StartWith({}));
    // The first round opens the page; the second asks for the same form again and must find the
    // number of pages still at one.
    for (int i = 0; i < 2; ++i) {
        // Two selections come before one download, and the first differs in case, so a page opened
        // for each selection would be counted.
        window->TemplateTree->SelectTemplate("invoice 2");
        window->TemplateTree->SelectTemplate("Invoice 2");
        window->TemplateTree->DownloadTemplate();
        ASSERT_TRUE(WaitUntil([&] { return window->Buffers().size() == 1 && !window->TemplateTree->Busy(); }))
            << server.ReadLog();
    }
    // Lets events still in the queue run, so a second page that comes late is counted too.
    test::DrainEvents();
    EXPECT_EQ(window->BufferPager->count(), 1);
    TfrmBuffer* buffer = window->Buffers().front();
    EXPECT_EQ(buffer->Caption(), "Invoice 2");
    EXPECT_EQ(window->BufferPager->tabText(0).toStdString(), "Invoice 2");
}

TEST_F(FormDesignerWindowOnServer, AFailedNewFormRequestShowsTheServersText) {
    ASSERT_NO_FATAL_FAILURE(StartWith({}));
    // An empty key would appear in the console as ckey=0,0, which is what the check below looks
    // for and must not find.
    window->RequestNewFormInfo({}, false);  // an empty key asks nothing
    window->RequestNewFormInfo({1, 987654}, false);
    ASSERT_TRUE(WaitUntil([&] { return !errors.empty(); })) << server.ReadLog();
    EXPECT_EQ(ui.AllConsole().find("getNewFormInfo \"ckey=0,0\""), std::string::npos);
    EXPECT_NE(ui.AllConsole().find("getNewFormInfo \"ckey=1,987654\""), std::string::npos) << ui.AllConsole();
    // The text shown has to be the one sent with the reply and not the name of the reply's event.
    EXPECT_NE(errors.front(), "commandFail");
    EXPECT_FALSE(errors.front().empty());
    EXPECT_EQ(window->BufferPager->count(), 0);
}

// The page waits empty while the style is asked; a cancelled style takes it away.
TEST_F(FormDesignerWindowOnServer, ACancelledStyleForANewFormLeavesNoPage) {
    ASSERT_NO_FATAL_FAILURE(StartWith("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 50, 'Zakazka', 2);\n"));
    TfrmUFDesign4::CreateForClass = BufferFrameForClass;
    // A count of pages is never negative, so -1 means that the dialog has not been shown yet.
    int pagesWhileAsked = -1;
    // This runs inside the dialog's own event loop, while the request is still being handled. The
    // assertion leaves just the lambda, and the page count is stored ahead of it.
    test::OnModal([&](QWidget* dialog) {
        pagesWhileAsked = window->BufferPager->count();
        auto* cancel = dialog->findChild<QAbstractButton*>("sbCancel");
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    window->RequestNewFormInfo({1, 50}, false);
    ASSERT_TRUE(WaitUntil([&] { return pagesWhileAsked >= 0; })) << server.ReadLog();
    // The page is removed after the dialog has closed, so pending events are handled before the
    // pages are counted.
    test::DrainEvents();
    EXPECT_EQ(pagesWhileAsked, 1);
    EXPECT_EQ(window->BufferPager->count(), 0);
    EXPECT_TRUE(window->Buffers().empty());
    EXPECT_TRUE(errors.empty());
    // Cleared for the same reason as in GeneratedForm: the hook belongs to the class and outlives
    // this window.
    TfrmUFDesign4::CreateForClass = nullptr;
}

TEST_F(FormDesignerWindowOnServer, AChangeOfConnectionAsksAboutAChangedForm) {
    ASSERT_NO_FATAL_FAILURE(StartWith({}));
    ASSERT_NE(NewForm("Invoice"), nullptr);
    // Cancel keeps the old connection and the changed form. The size check shows that the user was
    // asked once.
    answer = IDCANCEL;
    window->SetConnection(nullptr);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(window->GetConnection(), &rec);
    EXPECT_EQ(window->Buffers().size(), 1u);
    // No gives the changes up, so this time the connection goes and the buffer closes with it; the
    // upload count at the end shows that nothing was saved on the way.
    answer = IDNO;
    window->SetConnection(nullptr);
    EXPECT_EQ(window->GetConnection(), nullptr);
    EXPECT_TRUE(window->Buffers().empty());
    EXPECT_TRUE(window->atpTemplTree->isVisibleTo(window.get()));  // the tree comes back pinned
    EXPECT_EQ(Uploads(), 0u);
}

}  // namespace
}  // namespace kx
