// The message view window offscreen over message files: the display texts
// of sizes, sender types and delivery states, attachments saved under safe
// names, opened only when they are documents (through the desktop opener,
// here a recorder) from a private folder that goes with the window, and
// the boxes of a missing and a broken file.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "plugins/mailvault/core/message_file.h"
#include "plugins/mailvault/ui/mailvault_vx_view.h"
#include "support/argv_record.h"
#include "support/folder_roots.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace mailvault {
namespace {

namespace fs = std::filesystem;

// Builds one message in memory, hands it to the view window with Prepare and reads the result back
// through ValueText, the attachment tree and the buttons. The two attachments of the fixture are
// the two cases that matter: one has a name that must be changed but opens as a document, the
// other keeps its name but is refused for opening. Saving and opening write real files, so those
// tests check the disk, below the test's temporary directory or in the folder the window reports.
TVXFileData Attachment(const char16_t* name, const std::string& content, TVXFileMetaType type = vx_enclosure) {
    TVXFileData file;
    file.FileDescr = name;
    file.MimeType = u"application/octet-stream";
    file.EncodedContent = content;
    file.FileMetaType = type;
    return file;
}

// The handler must be registered before call(), which blocks until the modal box closes. A box
// without the lbText label yields its object name, so a failed comparison tells which window came
// up instead. The result stays empty if no box was handled.
std::string Shown(const std::function<void()>& call) {
    std::string text;
    kx::test::OnModal([&](QWidget* box) {
        auto* label = box->findChild<QLabel*>("lbText");
        text = label ? label->text().toStdString() : box->objectName().toStdString();
        box->close();
    });
    call();
    return text;
}

class MailvaultViewWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // No QWidget can be constructed before the application object exists, so this precedes
        // each view the tests create.
        kx::test::QtApp();
        message.Set_dmID("4711");
        message.Set_dmSender("Úřad města");
        message.Set_dmSenderType(12);
        message.Set_dmMessageStatus(5);
        // Tests address the attachments by this order: index 0 is the main document, index 1 the
        // script. The first content is 10 bytes long, which the size column must show as 10 B.
        message.Files = {Attachment(u"a/b:c.pdf", "%PDF-1.4 a", vx_main), Attachment(u"x.sh", "echo hi")};
    }

    TVXMessage message;
    kx::test::TempDir dir;
};

TEST(MailvaultViewTexts, SizesSenderTypesStatesAndSafeNames) {
    kx::test::QtApp();
    const TViewTexts t = TViewTexts::Load();
    const struct {
        int64_t bytes;
        // 1024 still prints in bytes while 1536 / 1024 gives 1.5 kB, so the boundary value belongs
        // to the smaller unit. 1048577 is one byte above 1024 * 1024.
        const char* text;
    } sizes[] = {{1536, "1.5 kB"}, {1024, "1024 B"}, {1048577, "1.00 MB"}, {0, "0 B"}, {5, "5 B"}};
    for (const auto& s : sizes) EXPECT_EQ(SizeToText(s.bytes), s.text) << s.bytes;
    EXPECT_EQ(SenderTypeText(t, 12), "12 - OVM – exekutor");
    // An unknown code keeps its number in front of the fallback text, whereas 0 counts as not
    // filled in and shows no number.
    EXPECT_EQ(SenderTypeText(t, 99), "99 - neznámý typ odesílatele");
    EXPECT_EQ(SenderTypeText(t, 0), "[nevyplněno]");
    EXPECT_EQ(MessageStatusText(t, 5), "doručena fikcí");
    EXPECT_EQ(MessageStatusText(t, 12), "12 - neznámý stav");
    EXPECT_EQ(SafeFileName("a/b:c.pdf"), "a_b_c.pdf");
    // Each forbidden character becomes one underscore, without merging neighbours: seven of them
    // before .txt give seven underscores.
    EXPECT_EQ(SafeFileName("\\*?\"<>|.txt"), "_______.txt");
    for (const char* document : {"a.pdf", "B.TXT", "c.docx", "d.xlsx", "e.odt", "f.jpeg", "g.tiff", "h.png"})
        EXPECT_TRUE(OpensAsDocument(document)) << document;
    // The last extension decides, so a.pdf.sh is refused despite the .pdf inside it. A name
    // without an extension is refused as well.
    for (const char* other : {"x.sh", "y.exe", "z.desktop", "noextension", "a.pdf.sh"})
        EXPECT_FALSE(OpensAsDocument(other)) << other;
}

TEST_F(MailvaultViewWindow, TheValuesOfTheMessage) {
    TfrmVXView view;
    view.Prepare(message, true);
    EXPECT_EQ(view.ValueText("dmSender"), "Úřad města");
    EXPECT_EQ(view.ValueText("dmSenderType"), "12 - OVM – exekutor");
    // The state has a field of its own, named by its number: status 5 turns dmMessageStatus_5 to
    // ANO in bold.
    EXPECT_EQ(view.ValueText("dmMessageStatus_5"), "ANO");
    EXPECT_TRUE(view.Value("dmMessageStatus_5")->font().bold());
    EXPECT_EQ(view.ValueText("dmRecipient"), "[nevyplněno]");
    EXPECT_EQ(view.ValueText("dmLegalTitleLaw"), "[nevyplněno]");
    EXPECT_EQ(view.ValueText("dmPersonalDelivery"), "NE");
    EXPECT_NE(view.lbTitle->text().indexOf("4711"), -1);
    ASSERT_EQ(view.dmFiles->topLevelItemCount(), 2);
    EXPECT_EQ(view.dmFiles->topLevelItem(0)->text(0).toStdString(), "hlavní");
    EXPECT_EQ(view.dmFiles->topLevelItem(0)->text(1).toStdString(), "a/b:c.pdf");
    EXPECT_EQ(view.dmFiles->topLevelItem(0)->text(3).toStdString(), "10 B");
    EXPECT_TRUE(view.btnOpen->isEnabled());
    // Without attachments the page can be hidden and the actions are off.
    TVXMessage empty;
    // The same window is prepared a second time, so the title and buttons of the first message
    // must not survive.
    view.Prepare(empty, false);
    EXPECT_FALSE(view.PageControl->isTabVisible(2));
    EXPECT_FALSE(view.btnSaveAll->isEnabled());
    EXPECT_NE(view.lbTitle->text().indexOf("[k odeslání]"), -1);
}

TEST_F(MailvaultViewWindow, SavingAllUsesSafeNames) {
    TfrmVXView view;
    view.Prepare(message, true);
    std::string lines;
    // Saving is not limited to documents: x.sh is written too, although OpenClick refuses it.
    EXPECT_TRUE(view.SaveAllInto(dir.path().string(), lines));
    EXPECT_TRUE(fs::exists(dir.path() / "a_b_c.pdf"));
    EXPECT_TRUE(fs::exists(dir.path() / "x.sh"));
    EXPECT_NE(lines.find("Příloha a_b_c.pdf byla uložena."), std::string::npos) << lines;
    std::string error, detail;
    // The folders no/such do not exist and saving does not create them, so the call returns false
    // and names the full target path in the error.
    EXPECT_FALSE(view.SaveAttachment(0, (dir.path() / "no" / "such" / "x.pdf").string(), error, detail));
    EXPECT_EQ(error, "Přílohu nelze uložit do souboru " + (dir.path() / "no" / "such" / "x.pdf").string() + ".");
}

TEST_F(MailvaultViewWindow, DocumentsOpenFromAPrivateFolderThatGoesWithTheWindow) {
    const fs::path record = dir.path() / "opened.txt";
    // Both variables must stay set until OpenClick has started the recorder. The record file
    // appears only once the recorder has run, which also makes its absence a sign that nothing was
    // opened.
    kx::test::ScopedEnv opener("KX_DESKTOP_OPEN", std::string(KX_ARGV_RECORDER));
    kx::test::ScopedEnv file("KX_ARGV_FILE", record.string());
    std::string folder;
    {
        // The inner scope destroys the window before the last check; folder is declared outside it
        // to keep the path.
        TfrmVXView view;
        view.Prepare(message, true);
        view.show();
        // Not a document: not opened, the user is told to save it.
        view.dmFiles->setCurrentItem(view.dmFiles->topLevelItem(1));
        EXPECT_EQ(Shown([&] { view.OpenClick(); }), "Přílohu tohoto typu nelze otevřít, uložte ji (Uložit jako ...).");
        EXPECT_FALSE(fs::exists(record));
        view.dmFiles->setCurrentItem(view.dmFiles->topLevelItem(0));
        view.OpenClick();
        const auto args = kx::test::WaitForArgvRecord(record);
        ASSERT_TRUE(args);
        ASSERT_EQ(args->argv.size(), 2u);
        folder = view.TempFolder();
        EXPECT_EQ(args->argv[1], (fs::path(folder) / "a_b_c.pdf").string());
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        // The mask strips the file type bits from st_mode, leaving the permissions: access for the
        // owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_TRUE(fs::exists(fs::path(folder) / "a_b_c.pdf"));
        // Only the opened attachment is written to the folder; the refused one leaves no copy.
        EXPECT_FALSE(fs::exists(fs::path(folder) / "x.sh"));
        // Without a selection the window asks for one.
        view.dmFiles->clearSelection();
        EXPECT_EQ(Shown([&] { view.OpenClick(); }), "Vyberte přílohu kliknutím na seznam.");
    }
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(MailvaultViewWindow, AFileIsShownAndAMissingOrBrokenOneIsSaid) {
    ASSERT_TRUE(SaveMessageFile(message, (dir.path() / "msg_4711.dzb").string()));
    // The temporary stream closes at the end of the statement, so the file is complete before
    // ShowFile reads it. The \x05 escape ends at the g because that is no hex digit; a following
    // letter from a to f would change the byte.
    std::ofstream(dir.path() / "broken.dzb", std::ios::binary) << "DZB Nordwell systems s.r.o v1.1\x05garbage";
    TfrmVXView view;
    std::string sender;
    // The value is read inside the handler while the window is still open. The cast is unchecked
    // and relies on ShowFile bringing up a TfrmVXView here.
    kx::test::OnModal([&](QWidget* window) {
        sender = static_cast<TfrmVXView*>(window)->ValueText("dmSender");
        window->close();
    });
    view.ShowFile(dir.path().string(), "msg_4711.dzb");
    EXPECT_EQ(sender, "Úřad města");
    EXPECT_EQ(Shown([&] { view.ShowFile(dir.path().string(), "missing.dzb"); }), "Soubor nebyl nalezen.");
    EXPECT_EQ(Shown([&] { view.ShowFile(dir.path().string(), "broken.dzb"); }), "Soubor zprávy je poškozený.");
}

}  // namespace
}  // namespace mailvault
