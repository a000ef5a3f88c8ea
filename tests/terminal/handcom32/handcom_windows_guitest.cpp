/*
 * Operates the Handcom32 windows through their widgets and compares message boxes, the action
 * table and files with what is expected. Most tests share a fixture that builds a TFormBase on
 * three actions and completes no transfer; the main form hands out its editor, and an action
 * applied there lands in the table and on the main form. The last test builds its own form and a
 * pseudo-terminal, ticks a transfer up to the handshake and closes the window in the middle of it.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>

#include "common/text/code_pages.h"

#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"
#include "terminal/pty_terminal.h"
#include "terminal/handcom32/handcom_messages.h"
#include "terminal/handcom32/ui/form_base.h"
#include "terminal/handcom32/ui/form_edit.h"

namespace {

using namespace kx::handcom;

class Handcom32Windows : public ::testing::Test {
protected:
    void SetUp() override {
        // The identities 1, 2 and 4 leave 3 as the free one, which the tests of new actions rely
        // on.
        kx::test::WriteFile(dir_ / "Handcom32.dfn",
                            "1;Jedna;a.txt;I;S;10;N;0;\r\n2;Dva;b.txt;O;S;10;W;1;\r\n4;Ctyri;c.txt;X;S;7;N;0;\r\n");
        THandcomCommandLine cmd;
        cmd.ActionFile = (dir_ / "Handcom32.dfn").string();
        // No h.ini is written here, so the form has to start without stored settings.
        cmd.SettingsFile = (dir_ / "h.ini").string();
        base_ = std::make_unique<TFormBase>(cmd);
    }

    // The text of the message box that the call shows (answered with its
    // last button: OK, or No for questions).
    std::string Shown(const std::function<void()>& call) {
        std::string text;
        // The handler is set before the call, because a modal box holds the call until it is
        // answered. It reads the text before the click that closes the box.
        kx::test::OnModal([&](QWidget* box) {
            text = box->findChild<QLabel*>("lbText")->text().toStdString();
            QTest::mouseClick(box->findChild<QPushButton*>("sbThird"), Qt::LeftButton);
        });
        call();
        return text;
    }
    void Select(const char* entry) {
        // A failed ASSERT leaves just this helper; the calling test goes on.
        auto items = base_->ActionList()->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        base_->ActionList()->setCurrentItem(items[0]);
        QTest::mouseClick(base_->ActionList()->viewport(), Qt::LeftButton, {},
                          base_->ActionList()->visualItemRect(items[0]).center());
    }
    // Fills the editor with an action that is accepted as it stands, under the free identity 3, so
    // that a case can spoil a single field.
    void FillValidNew() {
        TFormEdit* e = base_->Editor();
        e->ShowAction(ParseActionLine("3;Tri;d.txt;I;S;10;N;0;"), -1);
        e->EditNew(3);
    }

    // Declared before the form and therefore destroyed after it, so the form has its folder to the
    // end.
    kx::test::TempDir dir_;
    std::unique_ptr<TFormBase> base_;
};

TEST_F(Handcom32Windows, NewActionProposesTheFreeIdentity) {
    base_->NewAction();
    EXPECT_EQ(base_->Editor()->IdentityEdit()->text(), "3");
    EXPECT_TRUE(base_->Editor()->ApplyButton()->isEnabled());
    EXPECT_EQ(base_->Editor()->TypeList()->currentIndex(), -1);  // an empty new action
}

TEST_F(Handcom32Windows, EditorChecksInOrder) {
    struct Case {
        const char* what;
        std::function<void(TFormEdit*)> change;
        int message;
    };
    const Case cases[] = {
        {"identity in use", [](TFormEdit* e) { e->IdentityEdit()->setText("2"); }, 4},
        {"no name", [](TFormEdit* e) { e->NameEdit()->clear(); }, 5},
        {"name with ;", [](TFormEdit* e) { e->NameEdit()->setText("a;b"); }, 12},
        {"no file", [](TFormEdit* e) { e->FileEdit()->clear(); }, 6},
        {"file with ;", [](TFormEdit* e) { e->FileEdit()->setText("a;b"); }, 13},
        {"no type", [](TFormEdit* e) { e->TypeList()->setCurrentIndex(-1); }, 7},
        {"no start byte", [](TFormEdit* e) { e->StartByteEdit()->clear(); }, 8},
        {"start byte ;", [](TFormEdit* e) { e->StartByteEdit()->setText(";"); }, 14},
        {"length 1", [](TFormEdit* e) { e->LengthEdit()->setText("1"); }, 9},
        {"length text", [](TFormEdit* e) { e->LengthEdit()->setText("ab"); }, 9},
        {"length 2049", [](TFormEdit* e) { e->LengthEdit()->setText("2049"); }, 9},
        {"X packed over 2048",
         [](TFormEdit* e) {
             // Type X sends 8 bytes for 7 of data, so 1800 grows to about 2057 and passes the
             // limit although the number typed is below it.
             e->TypeList()->setCurrentIndex(6);
             e->LengthEdit()->setText("1800");
         },
         9},
        {"no conversion", [](TFormEdit* e) { e->ConversionList()->setCurrentIndex(-1); }, 10},
        {"start text ;", [](TFormEdit* e) { e->StartTextEdit()->setText("A;"); }, 46},
    };
    for (const auto& c : cases) {
        // The form is filled afresh for each case; otherwise the fault of the case before would
        // still be there and could be reported first.
        FillValidNew();
        c.change(base_->Editor());
        // The inner check wants Apply to refuse, the outer one wants the right message. After that
        // the table must still hold its 3 actions.
        EXPECT_EQ(Shown([&] { EXPECT_FALSE(base_->Editor()->Apply()); }), HandcomMessage(c.message)) << c.what;
        EXPECT_EQ(base_->Actions().size(), 3u) << c.what;
    }
    FillValidNew();
    // The untouched form is accepted: the action becomes the fourth in the table, is already in
    // the dfn file and shows on the main form.
    ASSERT_TRUE(base_->Editor()->Apply());
    EXPECT_EQ(base_->Actions().size(), 4u);
    EXPECT_NE(kx::test::ReadFile(dir_ / "Handcom32.dfn").find("3;Tri;d.txt;I;S;10;N;0;\r\n"), std::string::npos);
    EXPECT_EQ(base_->IdentityField()->text(), "3");
    EXPECT_FALSE(base_->Editor()->ApplyButton()->isEnabled());
}

TEST_F(Handcom32Windows, MessagesOfTheActionPage) {
    // Nothing is selected yet, so the three calls stop at the same message. These checks have to
    // stay ahead of Select.
    EXPECT_EQ(Shown([&] { base_->StartSelected(); }), HandcomMessage(3));
    EXPECT_EQ(Shown([&] { base_->EditSelected(); }), HandcomMessage(3));
    EXPECT_EQ(Shown([&] { base_->DeleteSelected(); }), HandcomMessage(3));
    Select("Dva");
    EXPECT_EQ(base_->IdentityField()->text(), "2");
    EXPECT_EQ(base_->FileField()->text(), "b.txt");
    EXPECT_EQ(base_->Editor()->ConversionList()->currentIndex(), 1);
    EXPECT_EQ(Shown([&] { base_->NewAction(); }), HandcomMessage(15));  // answered No: empty
    EXPECT_EQ(base_->Editor()->NameEdit()->text(), "");
    while (base_->Actions().size() < kMaxActions) base_->Actions().push_back(ParseActionLine("9;x;x;I;S;9;N;0;"));
    // The table was filled to kMaxActions directly and not through the editor, so the refusal has
    // to come from the size of the table itself.
    EXPECT_EQ(Shown([&] { base_->NewAction(); }), HandcomMessage(11));
}

TEST_F(Handcom32Windows, AutoStartControlsAndTheLimitOfWaits) {
    EXPECT_TRUE(base_->StartButton()->isEnabled());
    EXPECT_FALSE(base_->Editor()->StartTextEdit()->isEnabled());
    // Automatic start takes the manual start away: the button and the lists of ports and speeds
    // are locked, while the start text opens for editing.
    base_->AutoStartBox()->click();
    EXPECT_TRUE(base_->Settings().AutoStart);
    EXPECT_FALSE(base_->StartButton()->isEnabled());
    EXPECT_FALSE(base_->PortList()->isEnabled());
    EXPECT_FALSE(base_->SpeedList()->isEnabled());
    EXPECT_TRUE(base_->Editor()->StartTextEdit()->isEnabled());
    base_->Settings().AutoStart = false;  // no port is watched in this test
    QTest::keyClicks(base_->WaitsField(), "0");
    base_->WaitsField()->clear();
    // A limit of 0 is not taken: "0" typed into the empty field turns into "1", and the setting
    // follows the field.
    QTest::keyClicks(base_->WaitsField(), "0");
    EXPECT_EQ(base_->WaitsField()->text(), "1");
    EXPECT_EQ(base_->Settings().WaitLimit, 1);
}

}  // namespace

namespace {

using namespace kx::handcom;

TEST(Handcom32WindowsTransfer, ChangedPatternAndClosingDuringATransfer) {
    kx::test::TempDir dir;
    kx::test::PtyTerminal terminal;
    setenv("KX_COM3", terminal.SlavePath().c_str(), 1);
    kx::test::WriteFile(dir / "h.ini", "[Handcom32]\r\nCommunication=COM3,19200,20,0\r\nPathData=" + dir.str() +
                                           "\r\nPathSystem=" + dir.str() + "\r\nAutoport=0,0,0,0\r\n");
    kx::test::WriteFile(dir / "Handcom32.dfn", "2;Dva;b.txt;O;S;8;N;0;\r\n");
    kx::test::WriteFile(dir / "c.txt", "12345678\r\n");
    THandcomCommandLine cmd;
    cmd.ActionFile = (dir / "Handcom32.dfn").string();
    cmd.SettingsFile = (dir / "h.ini").string();
    // Declared last, so the form is destroyed before the terminal and the folder it works with.
    TFormBase base(cmd);
    auto items = base.ActionList()->findItems("Dva", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    base.ActionList()->setCurrentItem(items[0]);
    // b.txt does not exist; c.txt holds one line of 8 characters, the length of the action. The
    // name typed here must win over the one in the table without being saved.
    base.FileField()->setText("c.txt");
    base.StartSelected();
    ASSERT_TRUE(base.Machine().Running());
    EXPECT_EQ(base.Machine().Current().File, "c.txt");  // this run only
    EXPECT_EQ(kx::test::ReadFile(dir / "Handcom32.dfn"), "2;Dva;b.txt;O;S;8;N;0;\r\n");
    EXPECT_FALSE(base.StartButton()->isEnabled());
    while (base.Machine().State() != THandcomState::Handshake) base.Machine().Tick();
    EXPECT_EQ(terminal.Receive(1), "S");

    std::string asked;
    // Set before close(), which does not return until the question is answered.
    kx::test::OnModal([&](QWidget* box) {
        asked = box->findChild<QLabel*>("lbText")->text().toStdString();
        QTest::mouseClick(box->findChild<QPushButton*>("sbSecond"), Qt::LeftButton);  // Yes
    });
    EXPECT_TRUE(base.close());
    EXPECT_EQ(asked, HandcomMessage(27));
    std::string log = kx::test::ReadFile(dir / "Handcom32.log");
    // The log is in CP1250, so the expected text is converted to that. Closing the window must
    // leave the same message 34 as an interrupted transfer.
    EXPECT_NE(log.find(kx::Utf8ToCp1250Lenient(FormatHandcom(34, 2, "COM3"))), std::string::npos);
    unsetenv("KX_COM3");
}

}  // namespace
