// The user-form hooks as the client runs them: Mailvault.so loaded in this
// process takes a user-form window of a data box document, over the real
// KxSrv4 with the fixture solution. Its controls are bound by name and
// class; the message buttons view and write the message file of the object
// in the settings' folder; a received message keeps its file.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <QPointer>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "common/files/ini_file.h"
#include "common/text/base64.h"
#include "common/ui/components/component_factory.h"
#include "support/argv_record.h"
#include "support/folder_roots.h"
#include "plugins/mailvault/core/message_file.h"
#include "plugins/mailvault/core/signing/crypt_store.h"
#include "plugins/mailvault/ui/mailvault_plugin_fixture.h"
#include "test_certificates.h"

namespace kx {

// The client's user-form window as the plug-in knows it: by class name,
// with the controls its form template makes.
class TfrmUFDForm : public QWidget {
    Q_OBJECT
public:
    // Wraps the given blocks in the outer object line and its closing end, so controls must hold
    // complete object blocks, each with its own end, as Controls() makes them. An empty string
    // gives a window without controls.
    explicit TfrmUFDForm(const std::string& controls) {
        setObjectName("frmUFD");
        LoadComponentText(this, "object frmUFD: TfrmUFDForm\r\n" + controls + "end");
    }
    // Null when no child has both this name and this C++ type, so a control that Controls() left
    // out or gave another class cannot be fetched as its usual type. The tests use the result
    // unchecked and must ask for what they made.
    template <typename T>
    T* Get(const char* name) const { return findChild<T*>(name); }
};

}  // namespace kx

namespace mailvault {
namespace {

namespace fs = std::filesystem;

// Each entry of skip changes one control by name: a null class leaves it out, another class puts
// that one in its place under the same name. So {"btnViewDS", nullptr} makes a form without that
// button, and {"Edit29", "TCheckBox"} one where Edit29 is a check box.
std::string Controls(const std::vector<std::pair<const char*, const char*>>& skip = {}) {
    std::vector<std::pair<std::string, std::string>> controls;
    for (const char* edit : {"IDzpravy", "Edit29", "Edit27", "Edit7", "Edit15", "Edit8", "Edit25", "Edit21", "Edit16",
                             "Edit19", "Edit26", "Edit10", "Edit1", "Edit17", "Edit11", "Edit28", "Edit13"})
        controls.emplace_back(edit, "TEdit");
    controls.emplace_back("CheckBox1", "TCheckBox");
    controls.emplace_back("DateTimePickerEx3", "TDateTimePickerEx");
    controls.emplace_back("DateTimePickerEx4", "TDateTimePickerEx");
    for (const char* button : {"btnViewDS", "btnCreateMessage", "btnInitMessage", "btnCheckInitStates", "btnExportAttach",
                               "btnExportAll", "btnDelAttach", "btnUpdatePropertiesAttach", "btnLoadContentAttach",
                               "btnNewAttach", "btnSignAttach", "btnVerifySignAttach"})
        controls.emplace_back(button, "TButton");
    controls.emplace_back("btnViewAttach", "TButton");
    controls.emplace_back("lbResStoreOut", "TLabel");
    controls.emplace_back("lvFiles", "TListView");
    std::string text;
    // The pair is copied, so cls can be overwritten below without touching the list.
    for (auto [name, cls] : controls) {
        for (const auto& [skipped, replaced] : skip)
            if (name == skipped) cls = replaced ? replaced : "";
        // An empty class is the mark for a control left out. Each block brings its own end, as the
        // form's constructor expects.
        if (!cls.empty()) text += "  object " + name + ": " + cls + "\r\n  end\r\n";
    }
    return text;
}

class MailvaultFormHooks : public test::MailvaultPlugInServer {
protected:
    // The folder is created here because the tests call fs::is_empty on it, which throws for a
    // missing folder, and because WriteOutFile saves straight into it. It must stay the same path
    // as Folder().
    void AdjustSettings(TKX_SettingMailvault& s) override {
        s.SavingPath = (roots->root() / "zpravy").string();
        fs::create_directories(s.SavingPath);
    }
    // Forms are released through the plug-in first, then destroyed, and only then does the base
    // fixture go down, since item is still needed for the release. A test that releases a form
    // itself must also take it out of forms, or it would be released a second time here.
    void TearDown() override {
        for (auto& form : forms) item->DeInitForm(form.get());
        forms.clear();
        MailvaultPlugInServer::TearDown();
    }
    // A form of the outgoing message object taken by the plug-in.
    kx::TfrmUFDForm& Form(const std::string& controls, int32_t object = test::kMessageWithThreeFiles) {
        // The form is stored before the plug-in gets it, so it is also released in TearDown when
        // binding fails. The vector holds pointers, so a reference returned earlier stays good
        // when later forms make it grow.
        forms.push_back(std::make_unique<kx::TfrmUFDForm>(controls));
        // The plug-in learns the object from these name=value lines. The two GUID parts come back
        // in the name of the message file: 488 and the object number give mss_488_<object>.dzb,
        // the path OutFile() builds.
        item->InitForm(forms.back().get(), "UFD_location=PISEMNOSTOUT\r\nUFD_RPL_GUID_DB=488\r\nUFD_RPL_GUID_ID=" +
                                              std::to_string(object) + "\r\nUFD_editable=1");
        return *forms.back();
    }
    fs::path Folder() const { return roots->root() / "zpravy"; }
    // What mvtool reads of a message file.
    std::string MsgFile(const fs::path& file) {
        // The file is read by a separate process, and its output has lines such as
        // files[0].descr=a.pdf for the tests to search. If the tool cannot start, the result is
        // empty and the searches for expected text fail.
        QProcess mvtool;
        mvtool.start(KX_MVTOOL, {"msgfile", QString::fromStdString(file.string())});
        mvtool.waitForFinished();
        return mvtool.readAllStandardOutput().toStdString();
    }

    fs::path OutFile() const { return Folder() / ("mss_488_" + std::to_string(test::kMessageWithThreeFiles) + ".dzb"); }
    // The object's message file with attachments of these names, MIME types and contents.
    void WriteOutFile(const std::vector<std::array<std::u16string, 3>>& files) {
        // Each array is read in the order name, MIME type, content. The content is stored as
        // UTF-8, so sizes count bytes: "řádek" has five letters but 7 bytes, as ř and á take two
        // each.
        TVXMessage message;
        for (const auto& [descr, mime, content] : files) {
            TVXFileData file;
            file.FileDescr = descr;
            file.MimeType = mime;
            file.EncodedContent = QString::fromStdU16String(content).toStdString();
            message.Files.push_back(file);
        }
        // A failed assertion leaves this helper but not the test that called it, which then goes
        // on without the file.
        ASSERT_TRUE(SaveMessageFile(message, OutFile().string()));
    }

    // Owns the forms until TearDown, so several can be hooked at the same time, as in the tests
    // that take a new form for each case.
    std::vector<std::unique_ptr<kx::TfrmUFDForm>> forms;
};

// Answers the next file or folder dialog with path; with box, the text of
// the message box that follows it (answered with its last button).
std::string Choose(const fs::path& path, const std::function<void()>& call, bool box = true) {
    // Filled by the handlers while call() runs. It stays empty when no message box with an lbText
    // label was read, so a comparison with an expected text then fails.
    std::string text;
    // Shared so that the handler can hand itself to OnModal again when it meets the wrong window.
    auto read = std::make_shared<std::function<void(QWidget*)>>();
    // Turns null once the chooser is destroyed, so the comparison below never works with a stale
    // address.
    QPointer<QWidget> chooser;
    *read = [&, read](QWidget* modal) {
        // After accept the chooser can still be the active modal window for a moment. Reading it
        // as the message box would use up the handler, so it is armed again for the next window.
        if (modal == chooser) return kx::test::OnModal(*read);  // still closing
        if (auto* label = modal->findChild<QLabel*>("lbText")) text = label->text().toStdString();
        if (auto* last = modal->findChild<QPushButton*>("sbThird")) last->click();
    };
    // The reader for the message box is armed before the chooser is accepted, because the box can
    // open as soon as the chooser's loop ends, with no chance to arm it in between.
    kx::test::OnModal([&, read](QWidget* modal) {
        chooser = modal;
        if (box) kx::test::OnModal(*read);
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Some other window came up instead of a chooser. It is closed so that call() can return,
        // and its text is not reported.
        if (!dialog) {
            modal->close();
            return;
        }
        dialog->selectFile(QString::fromStdString(path.string()));
        // accept is protected in QFileDialog, but as a slot it can be called by name.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // Runs last, with the handlers in place: the click does not return until the dialogs it opens
    // are closed.
    call();
    return text;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so a comparison with expected content fails without an exception.
std::string Content(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The row must exist: topLevelItem gives null for an index out of range. Column 0 is the caption
// and the subitems start at column 1.
std::string Cell(QTreeWidget* list, int row, int column) { return list->topLevelItem(row)->text(column).toStdString(); }
// Subitem k of a row is its column k + 1.
std::string Subitem(QTreeWidget* list, int row, int k) { return Cell(list, row, k + 1); }

// Three ways to break the form: a missing button, a missing edit and an edit of the wrong class.
// The last shows that a control found by name is also checked for its class.
TEST_F(MailvaultFormHooks, BindingNeedsTheCheckedControlsOfTheirClasses) {
    // A failure is the plug-in's error box, naming the check.
    const struct {
        std::vector<std::pair<const char*, const char*>> change;
        const char* failure;
    } cases[] = {
        {{{"btnViewDS", nullptr}}, "Assertion failure"},
        {{{"IDzpravy", nullptr}}, "c_dmID"},
        {{{"Edit29", "TCheckBox"}}, "Assertion failure"},
    };
    for (const auto& c : cases) EXPECT_EQ(Shown([&] { Form(Controls(c.change)); }), c.failure);
    // A button that is no button is left unbound; the rest works.
    kx::TfrmUFDForm& form = Form(Controls({{"btnCreateMessage", "TLabel"}}));
    // Another button is used to show that the hooks work although btnCreateMessage is a label
    // here. No message file exists yet, so the status label stays empty; once one is written it
    // reads "Out DZB - True", as the next test shows.
    form.Get<QPushButton>("btnCheckInitStates")->click();
    EXPECT_EQ(form.Get<QLabel>("lbResStoreOut")->text().toStdString(), "");
    // Neither the failed bindings nor the state check may leave a file behind.
    EXPECT_TRUE(fs::is_empty(Folder()));
}

// The text of Edit1 must arrive in the file as dmAnnotation, which ties that control name to its
// message field.
TEST_F(MailvaultFormHooks, CreateMessageWritesTheObjectsFile) {
    kx::TfrmUFDForm& form = Form(Controls());
    form.Get<QLineEdit>("Edit1")->setText("Žádost o výpis");
    form.Get<QPushButton>("btnCreateMessage")->click();
    const fs::path file = Folder() / ("mss_488_" + std::to_string(test::kMessageWithThreeFiles) + ".dzb");
    // Stops here if nothing was written, so that mvtool is not asked to read a missing file.
    ASSERT_TRUE(fs::exists(file));
    EXPECT_NE(MsgFile(file).find("dmAnnotation=Žádost o výpis"), std::string::npos) << MsgFile(file);
    form.Get<QPushButton>("btnCheckInitStates")->click();
    EXPECT_EQ(form.Get<QLabel>("lbResStoreOut")->text().toStdString(), "Out DZB - True");
}

// Any text in IDzpravy makes the create button refuse, even one that cannot name a file. The view
// button is stricter: 123 leads to a search for a file, while ../x is answered as if no ID were
// set.
TEST_F(MailvaultFormHooks, AReceivedMessageKeepsItsFileAndAnIdNamesIt) {
    const struct {
        const char* id;
        const char* box;   // what the create button says
        const char* file;  // the file the view button looks for, empty for none
    } cases[] = {
        {"123", "Zpráva je přijatá, nelze měnit přílohy", "msg_123.dzb"},
        {"../x", "Zpráva je přijatá, nelze měnit přílohy", ""},
    };
    // A new form for each case, so no edit text carries over. The earlier ones stay hooked until
    // TearDown.
    for (const auto& c : cases) {
        kx::TfrmUFDForm& form = Form(Controls());
        form.Get<QLineEdit>("IDzpravy")->setText(c.id);
        EXPECT_EQ(Shown([&] { form.Get<QPushButton>("btnCreateMessage")->click(); }), c.box) << c.id;
        EXPECT_TRUE(fs::is_empty(Folder())) << c.id;
        const std::string shown = Shown([&] { form.Get<QPushButton>("btnViewDS")->click(); });
        // The box does not name the file, so c.file serves here just to choose between the two
        // expected texts.
        if (*c.file)
            EXPECT_EQ(shown, "Soubor nebyl nalezen.") << c.id;  // the file of that id is looked for
        else
            EXPECT_EQ(shown, "Není nastaveno ID datové zprávy.") << c.id;
        // An ID with ../ in it must not put a file beside the settings' folder either.
        EXPECT_FALSE(fs::exists(Folder().parent_path() / "x.dzb"));
    }
}

// The file is saved as msg_123.dzb and found through the ID typed into the form, not through the
// object number that names outgoing files.
TEST_F(MailvaultFormHooks, ViewShowsTheMessageFile) {
    TVXMessage message;
    message.Set_dmID("123");
    message.Set_dmSender("Finanční úřad");
    ASSERT_TRUE(SaveMessageFile(message, (Folder() / "msg_123.dzb").string()));
    kx::TfrmUFDForm& form = Form(Controls());
    form.Get<QLineEdit>("IDzpravy")->setText("123");
    std::string window, sender;
    // Armed before the click, since the view runs its own modal loop and the click returns after
    // it is closed.
    kx::test::OnModal([&](QWidget* view) {
        window = view->objectName().toStdString();
        if (auto* label = view->findChild<QLabel*>("dmSender")) sender = label->text().toStdString();
        view->close();
    });
    form.Get<QPushButton>("btnViewDS")->click();
    EXPECT_EQ(window, "frmVXView");
    EXPECT_EQ(sender, "Finanční úřad");
}

// Checks how a name is split into row cells and joined again. The split is at the last dot:
// report.final.pdf gives the caption report.final and the extension pdf. An attachment without a
// name gets the caption PrilohaVX and an empty extension.
TEST_F(MailvaultFormHooks, TheMessageFilesAttachmentsBecomeRows) {
    WriteOutFile({{u"report.final.pdf", u"application/pdf", u"%PDF"}, {u"", u"text/xml", u"<a/>"},
                  {u"výpis.txt", u"text/plain", u"řádek"}});
    kx::TfrmUFDForm& form = Form(Controls());
    form.Get<QPushButton>("btnInitMessage")->click();
    auto* list = form.Get<QTreeWidget>("lvFiles");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    const struct {
        const char *caption, *extension, *size, *mime;
    } rows[] = {{"report.final", "pdf", "4", "MimeType=application/pdf"},
                {"PrilohaVX", "", "4", "MimeType=text/xml"},
                {"výpis", "txt", "7", "MimeType=text/plain"}};
    // Collects the cell that identifies each row; a set drops duplicates, so a size of 3 proves
    // that the three values differ.
    std::set<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Cell(list, i, 0), rows[i].caption) << i;
        EXPECT_EQ(Subitem(list, i, 0), rows[i].extension) << i;
        EXPECT_EQ(Subitem(list, i, 8), rows[i].size) << i;
        // Subitem 2 holds the attachment's properties as Base64 text of name=value pairs, so it
        // has to be decoded before it can be searched.
        const std::string properties = kx::DecodeBase64(Subitem(list, i, 2));
        EXPECT_NE(properties.find(rows[i].mime), std::string::npos) << properties;
        EXPECT_NE(properties.find("FileMetaType=0"), std::string::npos) << properties;
        EXPECT_EQ(Subitem(list, i, 4), "1") << i;  // not stored by the form
        ids.insert(Subitem(list, i, 7));
    }
    EXPECT_EQ(ids.size(), 3u);  // each row told apart
    EXPECT_FALSE(ids.contains(""));
    // The nameless attachment is written back under the placeholder name.
    form.Get<QPushButton>("btnCreateMessage")->click();
    const std::string written = MsgFile(OutFile());
    EXPECT_NE(written.find("files=3"), std::string::npos) << written;
    EXPECT_NE(written.find("files[0].descr=report.final.pdf"), std::string::npos) << written;
    // The trailing dot is expected: caption, dot and extension are joined even when the extension
    // is empty.
    EXPECT_NE(written.find("files[1].descr=PrilohaVX."), std::string::npos) << written;
}

// Here the row does not come from a message file: it is filled by hand as the form would do it,
// and creating the message must turn it into an attachment.
TEST_F(MailvaultFormHooks, TheFormsRowsGoIntoTheMessage) {
    kx::TfrmUFDForm& form = Form(Controls());
    auto* list = form.Get<QTreeWidget>("lvFiles");
    // Eleven columns are the caption and subitems 0 to 9, enough for the highest one these tests
    // read, subitem 8.
    list->setColumnCount(11);
    auto* row = new QTreeWidgetItem(list);
    row->setText(0, "smlouva");
    row->setText(1, "docx");
    // Column 3 is subitem 2, the properties cell. The MIME type and GUID found in the written file
    // can come from nowhere else, as no attachment existed before.
    row->setText(3, QString::fromStdString(kx::EncodeBase64Lines("FileGuid={A},MimeType=application/msword")));
    form.Get<QPushButton>("btnCreateMessage")->click();
    const std::string written = MsgFile(OutFile());
    EXPECT_NE(written.find("files[0].descr=smlouva.docx"), std::string::npos) << written;
    EXPECT_NE(written.find("files[0].mimeType=application/msword"), std::string::npos) << written;
    EXPECT_NE(written.find("files[0].guid={A}"), std::string::npos) << written;
    // Taking the row into the message must not add a second row for the same attachment.
    EXPECT_EQ(list->topLevelItemCount(), 1);
}

TEST_F(MailvaultFormHooks, ADoubleClickedRowOpensAPrivateCopy) {
    const fs::path record = roots->root() / "opened.txt";
    // The recorder takes the place of the desktop's opener and writes its arguments to the file
    // named below, so no viewer starts and the path handed over can be checked.
    kx::test::ScopedEnv opener("KX_DESKTOP_OPEN", std::string(KX_ARGV_RECORDER));
    kx::test::ScopedEnv file("KX_ARGV_FILE", record.string());
    WriteOutFile({{u"a.pdf", u"application/pdf", u"%PDF"}, {u"výpis:1.txt", u"text/plain", u"řádek"}});
    kx::TfrmUFDForm& form = Form(Controls());
    auto* list = form.Get<QTreeWidget>("lvFiles");
    // Nothing selected: the user is told to choose.
    EXPECT_EQ(Shown([&] { form.Get<QPushButton>("btnViewAttach")->click(); }), "Vyberte přílohu kliknutím na seznam.");
    // The rows are expected although btnInitMessage was not clicked in this test.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Emitting the signal by hand does not select anything, so the row is made current first, as a
    // real double click would do.
    list->setCurrentItem(list->topLevelItem(1));
    emit list->itemDoubleClicked(list->topLevelItem(1), 0);
    // The opener is another process, so its record can appear some time after the signal returns.
    const auto args = kx::test::WaitForArgvRecord(record);
    ASSERT_TRUE(args);
    // argv[0] is the recorder itself and argv[1] the copied file.
    ASSERT_EQ(args->argv.size(), 2u);
    const fs::path copy = args->argv[1];
    EXPECT_EQ(copy.filename().string(), "výpis_1.txt");  // the colon cannot stand in a file name
    EXPECT_EQ(Content(copy), "řádek");
    struct stat st {};
    ASSERT_EQ(::stat(copy.parent_path().c_str(), &st), 0);
    // The mask keeps the permission bits: the folder of the copy is open to its owner and to
    // nobody else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A row the form has renamed finds no attachment.
    list->topLevelItem(1)->setText(0, "jiný");
    // The attachment is looked up by the row's present text, jiný.txt, and no attachment has that
    // name.
    EXPECT_EQ(Shown([&] { form.Get<QPushButton>("btnViewAttach")->click(); }), "Příloha nebyla nalezena.");
    // The copies go with the form.
    item->DeInitForm(forms.back().get());
    // Already released above, so it leaves the list before TearDown would release it again.
    forms.pop_back();
    EXPECT_FALSE(fs::exists(copy.parent_path()));
}

// The second name has a colon, so both exports must write b:c.txt as b_c.txt. The closing message
// names the file for a single attachment and the folder, with a slash at its end, for all of them.
TEST_F(MailvaultFormHooks, ExportSavesTheSelectedOrEveryAttachment) {
    WriteOutFile({{u"a.pdf", u"application/pdf", u"%PDF"}, {u"b:c.txt", u"text/plain", u"řádek"}});
    kx::TfrmUFDForm& form = Form(Controls());
    auto* list = form.Get<QTreeWidget>("lvFiles");
    form.Get<QPushButton>("btnInitMessage")->click();
    const fs::path one = roots->root() / "one", every = roots->root() / "every";
    fs::create_directories(one);
    fs::create_directories(every);
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(Choose(one, [&] { form.Get<QPushButton>("btnExportAttach")->click(); }),
              "Přílohy byly uloženy do " + (one / "b_c.txt").string() + ".");
    EXPECT_EQ(Content(one / "b_c.txt"), "řádek");
    // Proves that the single export went by the selection.
    EXPECT_FALSE(fs::exists(one / "a.pdf"));
    EXPECT_EQ(Choose(every, [&] { form.Get<QPushButton>("btnExportAll")->click(); }),
              "Přílohy byly uloženy do " + every.string() + "/.");
    EXPECT_EQ(Content(every / "a.pdf"), "%PDF");
    EXPECT_EQ(Content(every / "b_c.txt"), "řádek");
}

// The list and the attachments behind it must stay in step, so the message is written after the
// changes and again after the delete, and the file is compared with the rows.
TEST_F(MailvaultFormHooks, DeleteUpdateAndLoadContentWorkOnTheSelectedRow) {
    WriteOutFile({{u"a.pdf", u"application/pdf", u"%PDF"}, {u"b.txt", u"text/plain", u"řádek"}});
    const fs::path chosen = roots->root() / "nový.xml";
    { std::ofstream(chosen) << "<x/>"; }
    kx::TfrmUFDForm& form = Form(Controls());
    auto* list = form.Get<QTreeWidget>("lvFiles");
    form.Get<QPushButton>("btnInitMessage")->click();
    // The row's text goes into its attachment, the content stays.
    list->setCurrentItem(list->topLevelItem(0));
    list->topLevelItem(0)->setText(0, "smlouva");
    // Only the caption was changed, so the new name is smlouva with the old extension pdf. The
    // length of 4 checked below is still that of %PDF.
    form.Get<QPushButton>("btnUpdatePropertiesAttach")->click();
    // A file's content replaces the second attachment's.
    list->setCurrentItem(list->topLevelItem(1));
    // No message box follows a successful load, so none is waited for. The row takes its name,
    // extension and size from the chosen file: nový, xml and the 4 bytes of <x/>.
    Choose(chosen, [&] { form.Get<QPushButton>("btnLoadContentAttach")->click(); }, false);
    EXPECT_EQ(Cell(list, 1, 0), "nový");
    EXPECT_EQ(Subitem(list, 1, 0), "xml");
    EXPECT_EQ(Subitem(list, 1, 8), "4");
    form.Get<QPushButton>("btnCreateMessage")->click();
    std::string written = MsgFile(OutFile());
    EXPECT_NE(written.find("files[0].descr=smlouva.pdf"), std::string::npos) << written;
    EXPECT_NE(written.find("files[0].encodedContentLen=4"), std::string::npos) << written;
    EXPECT_NE(written.find("files[1].descr=nový.xml"), std::string::npos) << written;
    // Delete takes the row and its attachment.
    list->setCurrentItem(list->topLevelItem(0));
    form.Get<QPushButton>("btnDelAttach")->click();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(Cell(list, 0, 0), "nový");
    form.Get<QPushButton>("btnCreateMessage")->click();
    written = MsgFile(OutFile());
    EXPECT_NE(written.find("files=1"), std::string::npos) << written;
    // The remaining attachment moves up from index 1 to 0, which shows that the right one was
    // removed.
    EXPECT_NE(written.find("files[0].descr=nový.xml"), std::string::npos) << written;
}

// The first file takes over the placeholder row, so the count stays at 1; the second has none to
// take and gets a row of its own, which becomes the current one.
TEST_F(MailvaultFormHooks, AddReplacesThePlaceholderOrAddsARow) {
    const fs::path first = roots->root() / "žádost.pdf", second = roots->root() / "příloha.txt";
    { std::ofstream(first) << "%PDF"; }
    { std::ofstream(second) << "text"; }
    kx::TfrmUFDForm& form = Form(Controls());
    auto* list = form.Get<QTreeWidget>("lvFiles");
    new QTreeWidgetItem(list, QStringList{"PrilohaVX"});  // the form's empty placeholder
    Choose(first, [&] { form.Get<QPushButton>("btnNewAttach")->click(); }, false);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(Cell(list, 0, 0), "žádost");
    list->clearSelection();
    // Leaves no row current, so the second add cannot be tied to the row of the first.
    list->setCurrentItem(nullptr);
    Choose(second, [&] { form.Get<QPushButton>("btnNewAttach")->click(); }, false);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(Cell(list, 1, 0), "příloha");
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
    form.Get<QPushButton>("btnCreateMessage")->click();
    const std::string written = MsgFile(OutFile());
    EXPECT_NE(written.find("files=2"), std::string::npos) << written;
    EXPECT_NE(written.find("files[0].descr=žádost.pdf"), std::string::npos) << written;
    // The first attachment is written with metaType 0 and the second with 1, so the value depends
    // on what the message already holds.
    EXPECT_NE(written.find("files[0].metaType=0"), std::string::npos) << written;
    EXPECT_NE(written.find("files[0].encodedContentLen=4"), std::string::npos) << written;
    EXPECT_NE(written.find("files[1].descr=příloha.txt"), std::string::npos) << written;
    EXPECT_NE(written.find("files[1].metaType=1"), std::string::npos) << written;
    // A file that cannot be read changes nothing.
    const fs::path unreadable = roots->root() / "zamčený.txt";
    { std::ofstream(unreadable) << "x"; }
    fs::permissions(unreadable, fs::perms::none);
    // Root can read the file whatever its permissions, so the failure could not be provoked and
    // this part is skipped.
    if (::geteuid() != 0) {
        list->setCurrentItem(nullptr);
        EXPECT_EQ(Choose(unreadable, [&] { form.Get<QPushButton>("btnNewAttach")->click(); }),
                  "Soubor " + unreadable.string() + " nelze otevřít.");
        EXPECT_EQ(list->topLevelItemCount(), 2);
    }
}

// The checks come in this order: a selected row, then a signature type, then its document. Both
// attachments have the base name a, which is not enough to pair them.
TEST_F(MailvaultFormHooks, VerifyNeedsASignatureRowWithItsDocument) {
    // The signature names no document: the document without a GUID is not taken for it.
    WriteOutFile({{u"a.pdf", u"application/pdf", u"%PDF"}, {u"a.P7S", u"P7S", u"podpis"}});
    kx::TfrmUFDForm& form = Form(Controls());
    auto* list = form.Get<QTreeWidget>("lvFiles");
    form.Get<QPushButton>("btnInitMessage")->click();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const struct {
        int row;  // -1: none selected
        const char* box;
    } cases[] = {
        {-1, "Vyberte přílohu kliknutím na seznam."},
        {0, "Vyberte klepnutím soubor typu podpis (signature, *.p7s)."},
        {1, "K podpisu nebyl nalezen dokument."},  // P7S in capitals is a signature
    };
    for (const auto& c : cases) {
        // A null item clears the current row, and the selection is cleared as well, so the first
        // case really starts with nothing chosen.
        list->setCurrentItem(c.row < 0 ? nullptr : list->topLevelItem(c.row));
        if (c.row < 0) list->clearSelection();
        EXPECT_EQ(Shown([&] { form.Get<QPushButton>("btnVerifySignAttach")->click(); }), c.box) << c.row;
    }
}

// With a signer of a test CA in MY for the user and the CA trusted.
class MailvaultFormHooksSigning : public MailvaultFormHooks {
protected:
    // Builds on the base settings, which set the message folder. The certificate folders must
    // exist before the files are written, and the files before their thumbprints are read back
    // from them.
    void AdjustSettings(TKX_SettingMailvault& s) override {
        MailvaultFormHooks::AdjustSettings(s);
        const auto ca = test::MakeCertificate({{{"CN", "Kořen"}}, -1, 365, {}, true, 1});
        const auto signer = test::MakeCertificate({{{"CN", "Jan Novák"}}}, &ca);
        for (const char* store : {"MY", "ROOT"}) fs::create_directories(CertificateStoreFolder(store));
        const fs::path signerFile = fs::path(CertificateStoreFolder("MY")) / "jan.pem",
                       caFile = fs::path(CertificateStoreFolder("ROOT")) / "kx-test-ca.pem";
        signer.Write(signerFile, true);
        ca.Write(caFile, false);
        // The authority is named in the settings besides being in ROOT; a trusted authority
        // missing from ROOT would bring up a warning on verifying.
        s.AuthorizedCA = {Thumbprint(caFile)};
        // The entry is keyed by the user's display name, so the signing dialog opens with this
        // signer and a click on btnSign is enough.
        kx::IniWriteString((roots->user() / "PlugIns" / "MAILVAULT.ini").string(), "SigningCertificates",
                           "Database administrator", Thumbprint(signerFile));
    }
    static std::string Thumbprint(const fs::path& file) { return TC32_Certificate::FromFile(file.string())->Thumbprint; }
};

// Follows one document through signing, verifying and writing. The link between the two
// attachments is a GUID, so it is compared in the rows and the document's is checked in the
// written file too.
TEST_F(MailvaultFormHooksSigning, ASignatureJoinsAsAnAttachmentOfItsDocumentAndVerifies) {
    WriteOutFile({{u"smlouva.pdf", u"application/pdf", u"%PDF-1.4 smlouva"}});
    kx::TfrmUFDForm& form = Form(Controls());
    auto* list = form.Get<QTreeWidget>("lvFiles");
    form.Get<QPushButton>("btnInitMessage")->click();
    list->setCurrentItem(list->topLevelItem(0));
    // Armed before the click below, which does not return until the signing dialog is closed.
    kx::test::ClickOnModal("btnSign");
    form.Get<QPushButton>("btnSignAttach")->click();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The document got a GUID first; the signature points at it.
    const std::string document = kx::DecodeBase64(Subitem(list, 0, 2));
    const size_t at = document.find("FileGuid={");
    ASSERT_NE(at, std::string::npos) << document;
    // "FileGuid=" has 9 characters, so at + 9 is the opening brace, and 38 takes the 36 characters
    // of the GUID with both braces.
    const std::string guid = document.substr(at + 9, 38);
    EXPECT_EQ(Cell(list, 1, 0), "smlouva");
    EXPECT_EQ(Subitem(list, 1, 0), "p7s");
    EXPECT_NE(kx::DecodeBase64(Subitem(list, 1, 2)).find("UpFileGuid=" + guid), std::string::npos);
    // The new signature is the current row, so the verify button below works on it without another
    // selection.
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
    std::string result;
    kx::test::OnModal([&](QWidget* dialog) {
        if (auto* text = dialog->findChild<QLabel*>("txtResult")) result = text->text().toStdString();
        dialog->close();
    });
    form.Get<QPushButton>("btnVerifySignAttach")->click();
    EXPECT_EQ(result, "Podpis je platný dle 227/2000 Sb.");
    form.Get<QPushButton>("btnCreateMessage")->click();
    const std::string written = MsgFile(OutFile());
    EXPECT_NE(written.find("files[0].guid=" + guid), std::string::npos) << written;
    EXPECT_NE(written.find("files[1].descr=smlouva.p7s"), std::string::npos) << written;
    // A signature is written with metaType 2, unlike the 0 and 1 of the plain attachments in the
    // test of adding files.
    EXPECT_NE(written.find("files[1].metaType=2"), std::string::npos) << written;
}

}  // namespace
}  // namespace mailvault

#include "mailvault_form_hooks_srvtest.moc"
