/*
 * Tests the message dialogs in three ways. Blocking calls are answered by a callback that is given
 * to OnModal first, runs while the dialog is open and closes it. Dialog objects are filled with
 * Prepare and inspected without being shown, or have their report actions triggered, with the
 * outcome read from a file, a recorded command line or the clipboard. The layout functions are
 * checked with plain numbers and no window.
 */
#include "common/ui/dialogs/message_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "common/ui/dialogs/report_actions.h"
#include "support/argv_record.h"
#include "support/folder_roots.h"
#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// What the buttons show: captions of visible buttons, "-" for hidden ones.
std::string Buttons(QWidget* dialog) {
    std::string out;
    for (const char* name : {"sbFirst", "sbSecond", "sbThird"}) {
        auto* b = dialog->findChild<QPushButton*>(name);
        // A button counts as visible only while its dialog is on screen, so this has to be called
        // from within a modal callback. On a dialog that is only prepared it would give "- - -".
        out += (out.empty() ? "" : " ") + (b->isVisible() ? b->text().toStdString() : std::string("-"));
    }
    return out;
}

enum class Act { ClickFirst, ClickSecond, ClickThird, Enter, Escape, Close };

TEST(MessageDialog, ButtonSetsAndTheirResults) {
    // Buttons fill the row from the right: a single one is sbThird, a pair is sbSecond and
    // sbThird. Escape and closing the window give the result of the last button, so IDIGNORE for
    // abort, retry, ignore and IDOK for a lone OK. MB_DEFBUTTON2 counts shown buttons: with
    // MB_YESNO it means No, which is sbThird.
    const struct {
        int flags;
        const char* buttons;
        Act act;
        int result;
    } cases[] = {
        {MB_RETRYCANCEL, "- &Retry &Cancel", Act::ClickSecond, IDRETRY},
        {MB_RETRYCANCEL, "- &Retry &Cancel", Act::ClickThird, IDCANCEL},
        {MB_OKCANCEL, "- &OK &Cancel", Act::ClickSecond, IDOK},
        {MB_OKCANCEL, "- &OK &Cancel", Act::Escape, IDCANCEL},
        {MB_OK, "- - &OK", Act::Enter, IDOK},
        {MB_OK, "- - &OK", Act::Escape, IDOK},
        {MB_OK, "- - &OK", Act::Close, IDOK},
        {MB_ABORTRETRYIGNORE, "&Abort &Retry &Ignore", Act::ClickFirst, IDABORT},
        {MB_ABORTRETRYIGNORE, "&Abort &Retry &Ignore", Act::Escape, IDIGNORE},
        {MB_ABORTRETRYIGNORE, "&Abort &Retry &Ignore", Act::Close, IDIGNORE},
        {MB_YESNOCANCEL, "&Yes &No &Cancel", Act::Enter, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, "&Yes &No &Cancel", Act::Enter, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, "&Yes &No &Cancel", Act::Enter, IDCANCEL},
        {MB_YESNO, "- &Yes &No", Act::Enter, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, "- &Yes &No", Act::Enter, IDNO},
        {MB_YESNO, "- &Yes &No", Act::ClickThird, IDNO},
    };
    for (const auto& c : cases) {
        std::string shown;
        bool showing = false;
        test::OnModal([&](QWidget* dialog) {
            shown = Buttons(dialog);
            // Read while the dialog is open. The check after the call shows that the flag is reset
            // however the dialog was closed.
            showing = MsgDlgShowing();
            auto click = [&](const char* name) { QTest::mouseClick(dialog->findChild<QPushButton*>(name), Qt::LeftButton); };
            switch (c.act) {
                case Act::ClickFirst: return click("sbFirst");
                case Act::ClickSecond: return click("sbSecond");
                case Act::ClickThird: return click("sbThird");
                case Act::Enter: return QTest::keyClick(dialog, Qt::Key_Return);
                case Act::Escape: return QTest::keyClick(dialog, Qt::Key_Escape);
                case Act::Close: dialog->close(); return;
            }
        });
        EXPECT_EQ(MsgBox("Text", "Caption", c.flags), c.result) << c.flags << " " << static_cast<int>(c.act);
        EXPECT_EQ(shown, c.buttons) << c.flags;
        EXPECT_TRUE(showing);
        EXPECT_FALSE(MsgDlgShowing());
    }
}

TEST(MessageDialog, KindsOfMsgDlg) {
    // Starts with a value that the test doesn't expect, so a callback that did not run can't pass
    // for the right icon.
    TMsgIcon icon = TMsgIcon::Error;
    std::string shown;
    test::OnModal([&](QWidget* dialog) {
        icon = static_cast<TfrmMessageDlg2*>(dialog)->IconType();
        shown = Buttons(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // The additional bit 0x80 doesn't change the kind: it is still an information dialog with a
    // single OK.
    EXPECT_EQ(MsgDlg(mtInformation | 0x80, "Hotovo"), IDOK);
    EXPECT_EQ(icon, TMsgIcon::Information);
    EXPECT_EQ(shown, "- - &OK");
    // No callback is waiting here, so an unknown kind has to throw before any window opens, and it
    // must not leave the showing flag set.
    EXPECT_THROW(MsgDlg(5, "x"), EMsgDlgKind);
    EXPECT_FALSE(MsgDlgShowing());
}

TEST(MessageDialog, DetailsPartAndIcons) {
    const struct {
        int flags;
        const char* detail;
        bool toggle;
        bool shown;
        TMsgIcon icon;
    } cases[] = {
        {MB_ICONWARNING, "more", true, true, TMsgIcon::Warning},
        {MB_ICONERROR, "more", true, true, TMsgIcon::Error},
        {MB_ICONINFORMATION, "more", true, false, TMsgIcon::Information},
        {MB_ICONQUESTION, "more", true, false, TMsgIcon::Question},
        {MB_ICONWARNING, "", false, false, TMsgIcon::Warning},
    };
    for (const auto& c : cases) {
        TfrmMessageDlg2 dialog;
        dialog.Prepare("Caption", "Text", c.flags, c.detail);
        // isHidden and not isVisible, because the dialog is not shown: isVisible would be false
        // for every child.
        EXPECT_EQ(!dialog.sbDetail->isHidden(), c.toggle) << c.flags;
        EXPECT_EQ(dialog.DetailsShown(), c.shown) << c.flags;
        EXPECT_EQ(dialog.IconType(), c.icon) << c.flags;
        EXPECT_EQ(!dialog.DetailPanel->isHidden(), c.shown) << c.flags;
    }
    // The toggle opens and closes the details part and resizes the dialog.
    TfrmMessageDlg2 dialog;
    // The detail holds a backslash and an "n" as two characters. The dialog turns them into a real
    // line break, as the label's text below shows.
    dialog.Prepare("Caption", "Text", MB_ICONINFORMATION, "line 1\\nline 2");
    EXPECT_EQ(dialog.height(), 88);
    dialog.sbDetail->click();
    EXPECT_TRUE(dialog.DetailsShown());
    EXPECT_GE(dialog.height(), 180);
    EXPECT_EQ(dialog.lbDetail->text(), "line 1\nline 2");
}

TEST(MessageDialog, KeepsItsMinimumSize) {
    TfrmMessageDlg2 dialog;
    dialog.Prepare("Caption", "Short", MB_OK, "");
    // 340 wide; 86 is less than the top part (50), the line and the buttons.
    EXPECT_EQ(dialog.width(), 340);
    EXPECT_EQ(dialog.height(), 50 + 1 + 37);
    EXPECT_EQ(dialog.lbText->text(), "Short");
    EXPECT_GE(dialog.TopPanel->height(), 50);
}

TEST(MessageDialogLayout, WrapsWideTextsAndScrollsTallOnes) {
    TMsgDlgLayoutInput in;
    in.mainWindow = QRect(100, 100, 800, 600);
    in.screen = QSize(1280, 1024);
    in.textSize = QSize(5000, 14);
    // Stands in for measuring the font. At a width of 800 - 70 - 16 = 714 the text takes 5000 /
    // 714 = 7 full lines plus one, 8 * 14 = 112 high, so it wraps but needs no scrolling.
    in.wrappedTextHeight = [](int width) { return 5000 / width * 14 + 14; };
    TMsgDlgLayout l = CalcMsgDlgLayout(in);
    EXPECT_TRUE(l.TextWrapped);
    EXPECT_EQ(l.TextLabel.width(), 800 - 70 - 16);
    EXPECT_EQ(l.ClientWidth, 800 - 16);
    EXPECT_FALSE(l.TextVScroll);

    // The same input goes on with only the text size changed. 3000 is taller than the main window,
    // so the top part is held at 13 + 533 = 546 and the text scrolls.
    in.textSize = QSize(200, 3000);
    l = CalcMsgDlgLayout(in);
    EXPECT_FALSE(l.TextWrapped);
    EXPECT_TRUE(l.TextVScroll);
    EXPECT_EQ(l.TopHeight, 13 + (600 - 13 - 38 - 16));  // fits inside the main window
    EXPECT_LE(l.ClientHeight, 600);

    in.textSize = QSize(10, 10);
    l = CalcMsgDlgLayout(in);
    EXPECT_EQ(l.ClientWidth, 340);
    EXPECT_EQ(l.ClientHeight, 88);
    // Twice the 96 ppi the other sizes are given for: 340 becomes 680, 50 becomes 100 and 37
    // becomes 74. The dividing line stays 1 pixel, so the height is 175 and not 2 * 88 = 176.
    in.ppi = 192;
    l = CalcMsgDlgLayout(in);
    EXPECT_EQ(l.ClientWidth, 680);
    EXPECT_EQ(l.ClientHeight, 100 + 74 + 1);
}

TEST(MessageDialogLayout, CentredButNeverOffTheScreenOrigin) {
    // Plain centring: 100 + (800 - 200) / 2 = 400 and 100 + (600 - 100) / 2 = 350.
    EXPECT_EQ(CentredOnMain(QSize(200, 100), QRect(100, 100, 800, 600), QSize(1280, 1024)), QPoint(400, 350));
    // Larger than the main window, so centring gives -250, -200, and both are raised to 0 to keep
    // the caption reachable.
    EXPECT_EQ(CentredOnMain(QSize(900, 700), QRect(0, 0, 400, 300), QSize(1280, 1024)), QPoint(0, 0));
    // Centring gives 1100, 900, which would run past the right and lower edges. The position is
    // pulled back to 1280 - 300 = 980 and 1024 - 200 = 824.
    EXPECT_EQ(CentredOnMain(QSize(300, 200), QRect(1100, 900, 300, 200), QSize(1280, 1024)), QPoint(980, 824));
}

class MessageDialogReport : public ::testing::Test {
protected:
    // A fixture object is made for each test, so the tests don't see each other's files.
    test::TempDir dir;
};

TEST_F(MessageDialogReport, SaveAsWritesTheReport) {
    TfrmMessageDlg2 dialog;
    dialog.Prepare("Caption", "The message", MB_ICONERROR, "The details");
    const std::string file = (dir / "report.txt").string();
    std::string proposed;
    test::OnModal([&](QWidget* modal) {
        auto* save = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(save, nullptr);
        // Read before the next step replaces the proposed name with the test's own path.
        proposed = save->selectedFiles().value(0).toStdString();
        save->selectFile(QString::fromStdString(file));
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(save)->accept();
    });
    // The file dialog opens inside this call, so its callback had to be set up above.
    dialog.Actions()->acSaveAs->trigger();
    EXPECT_NE(proposed.find(dialog.Actions()->ProposedFileName()), std::string::npos) << proposed;
    const std::string saved = test::ReadFile(file);
    // Only the start of the heading line is compared. rfind with position 0 is a test for a
    // prefix.
    EXPECT_EQ(saved.rfind("Zpráva ze ", 0), 0u);
    const std::string rule(60, '-');
    EXPECT_NE(saved.find("\n" + rule + "\nThe message\n\n" + rule + "\n\nThe details\n"), std::string::npos) << saved;
}

TEST_F(MessageDialogReport, MailLinkIsPercentEncoded) {
    const auto record = dir / "argv.txt";
    // Puts a recording program in place of the desktop's opener, so the test starts no mail
    // program and can read the link it would have received. Both variables have to stay set until
    // the action has been triggered.
    test::ScopedEnv opener("KX_DESKTOP_OPEN", std::string(KX_ARGV_RECORDER));
    test::ScopedEnv file("KX_ARGV_FILE", record.string());
    TfrmMessageDlg2 dialog;
    dialog.Prepare("Chyba & co", "Řádek 1\\nŘádek 2?", MB_ICONERROR, "a=b");
    ASSERT_TRUE(dialog.Actions()->acEmailTo->isEnabled());
    dialog.Actions()->acEmailTo->trigger();
    // The recorder is a separate process that writes its file in its own time, so the test has to
    // wait for the record.
    const auto args = test::WaitForArgvRecord(record);
    ASSERT_TRUE(args);
    ASSERT_EQ(args->argv.size(), 2u);
    const std::string& link = args->argv[1];
    // The "&" of the caption must be encoded as %26, since a bare one would end the subject and
    // begin the next field of the link.
    EXPECT_EQ(link.rfind("mailto:?subject=Chyba%20%26%20co%20ID%20", 0), 0u) << link;
    // The typed backslash and "n" have become a line break, %0A, and "Ř" and "á" are encoded by
    // their UTF-8 bytes, C5 98 and C3 A1.
    EXPECT_NE(link.find("%0A%C5%98%C3%A1dek%202%3F%0A"), std::string::npos) << link;
    EXPECT_NE(link.find("a%3Db"), std::string::npos) << link;
    EXPECT_EQ(link.find(' '), std::string::npos);

    TfrmMessageDlg2 big;
    big.Prepare("Caption", std::string(1000, 'x'), MB_OK, std::string(748, 'y'));
    // With 1000 characters of message and 748 of detail the report is too long for a mail link,
    // and the action is disabled instead of sending a shortened text.
    EXPECT_FALSE(big.Actions()->acEmailTo->isEnabled());
}

TEST_F(MessageDialogReport, CopyPutsTheReportOnTheClipboard) {
    TfrmMessageDlg2 dialog;
    dialog.Prepare("Caption", "Copied text", MB_OK, "");
    dialog.Actions()->acCopyToClip->trigger();
    const std::string clip = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(clip.rfind("Zpráva ze ", 0), 0u);
    // 12 is the length of the line break plus "Copied text". The report ends right there, with no
    // second rule, as there is no detail.
    EXPECT_EQ(clip.substr(clip.size() - 12), "\nCopied text");
}

TEST(ExceptionDialog, Texts) {
    QWidget form;
    form.setObjectName("frmMain");
    form.setWindowTitle("Hlavní okno");
    std::string message, detail;
    ExceptionDlgTexts(EConvertError("bad"), &form, "", message, detail);
    // An empty introduction gives the default heading. The class appears by its bare name without
    // a namespace, as does runtime_error below.
    EXPECT_EQ(message, "Vyjímka zpracování!\nTřída: \"EConvertError\"\nZpráva: \"bad\"");
    EXPECT_EQ(detail, "Třída objektu: QWidget\nJméno objektu: \"frmMain\"\nPopiska formuláře: \"Hlavní okno\"");
    // Reuses both strings on purpose: without a form the detail has to be emptied, not left with
    // the text of the previous call.
    ExceptionDlgTexts(std::runtime_error("x"), nullptr, "Při ukládání", message, detail);
    EXPECT_EQ(message, "Při ukládání\nTřída: \"runtime_error\"\nZpráva: \"x\"");
    EXPECT_EQ(detail, "");
}

}  // namespace
}  // namespace kx
