// The shortcut group frame, the icon library picker and the memo dialog,
// offscreen over an offline session.
#include "client/ui/shortcuts/shortcut_group_frame.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "client/core/caches/picture_list.h"
#include "client/core/caches/shortcut_list.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/ui/shortcuts/db_icon_popup.h"
#include "client/ui/shortcuts/input_memo.h"
#include "common/text/base64.h"
#include "common/ui/controls/colour_drawing.h"
#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// ---- group frame ----

struct ShortcutGroupFrameTest : ::testing::Test {
    // The frame takes the host in its constructor, so host has to be declared before it: members
    // are built in order of declaration.
    ShortcutGroupFrameTest() : frame(&host, &host) {
        group = list.AddGroup(false);
        group->SetCaption("Skupina");
        group->SetHint("Poznámka");
        // Counts reports rather than noting that one came, so tests can tell one report per edit
        // from none or from doubles.
        frame.OnModified = [this](TfrmShortcutGroup&) { ++modified; };
    }
    QWidget host;
    TfrmShortcutGroup frame;
    TKX_ShortCutList list;
    TKX_ShortCutGroup* group = nullptr;
    int modified = 0;
};

TEST_F(ShortcutGroupFrameTest, ShortcutGroupFrameWithoutColourShowsTheWindowColourAndKeepsNone) {
    frame.Load(nullptr, group);
    EXPECT_EQ(frame.edName->text(), "Skupina");
    EXPECT_EQ(frame.edHint->text(), "Poznámka");
    // A group without a colour stores 0, but the frame shows the window colour in its place. Apply
    // has to turn that back into 0, or merely opening and saving a group would give it a fixed
    // colour.
    EXPECT_EQ(frame.GroupColor, clWindow);
    EXPECT_EQ(frame.Panel1->palette().color(QPalette::Window), ToQColor(clWindow));
    EXPECT_FALSE(frame.Modified);
    EXPECT_EQ(modified, 0);  // loading reports nothing
    frame.Apply();
    EXPECT_EQ(group->Color, 0);
}

TEST_F(ShortcutGroupFrameTest, ShortcutGroupFrameEditsAreReportedAndApplied) {
    // Set before Load, because the frame takes its colour from the group at that moment.
    group->SetColor(0x0000FF);
    frame.Load(nullptr, group);
    EXPECT_EQ(frame.GroupColor, 0x0000FF);
    // Stands in for the colour dialog, which would block the test. A value means a colour was
    // chosen, an empty optional that the user cancelled.
    frame.AskColor = [](TColor current) -> std::optional<TColor> {
        EXPECT_EQ(current, 0x0000FF);  // the dialog opens at the current colour
        return 0x00FF00;
    };
    frame.cpbColor->click();
    frame.edName->setText("Nová");
    EXPECT_TRUE(frame.Modified);
    // One report for the colour and one for the name. Loading had added none, so the count starts
    // from 0.
    EXPECT_EQ(modified, 2);
    frame.Apply();
    EXPECT_EQ(group->Caption, "Nová");
    EXPECT_EQ(group->Color, 0x00FF00);
    frame.AskColor = [](TColor) -> std::optional<TColor> { return std::nullopt; };  // cancelled
    frame.cpbColor->click();
    // Cancelling is no edit: the count stays at the 2 reached before, even though the button was
    // clicked again.
    EXPECT_EQ(modified, 2);
}

TEST_F(ShortcutGroupFrameTest, ShortcutGroupFrameRefusesAnEmptyName) {
    frame.Load(nullptr, group);
    frame.edName->clear();
    // The exception has to come before anything is written, as the old caption is still expected
    // afterwards.
    EXPECT_THROW(frame.Apply(), EShortcutConstraint);
    EXPECT_EQ(group->Caption, "Skupina");
    // An update begun on the group must also be ended when Apply throws; a group left updating
    // would show here.
    EXPECT_FALSE(group->IsUpdating());
}

// ---- icon picker ----

struct ShortcutGroupFrameIconPicker : ::testing::Test {
    // Fills the session with four icons whose keys run from {0,1} to {0,4} in the order of the
    // names: Auto 1, Abeceda 2, Dům 3, abc 4. The tests below name icons by these keys. The names
    // are deliberately not in alphabetical order, and their letter case differs.
    ShortcutGroupFrameIconPicker() : session(&rec) {
        int id = 1;
        for (const char* name : {"Auto", "Abeceda", "Dům", "abc"}) {
            TParsedIconData icon;
            icon.Key = MakeRplConnKey(0, id++, rec.Socket.get());
            icon.Name = name;
            icon.LastUpdate = 45000.0;
            // The image is held as Base64 text, as parsed icon data carries it, and is decoded
            // elsewhere. Only the small size is given.
            icon.Text[kIconSmall] = EncodeBase64Lines(MakeIcoPicture(16, 0x336699));
            session.Icons.AddParsed(icon);
        }
    }
    // Opens a picker, lets act work on it and returns what Show returned. The handler is set
    // before Show because Show does not come back until the dialog closes, so act has to close it,
    // by Escape or Enter for instance.
    bool Pick(const TRPL_KEY& current, TRPL_KEY& chosen, const std::function<void(TfrmDbIconPopup&)>& act) {
        TfrmDbIconPopup picker(&session);
        test::OnModal([&](QWidget* w) { act(*qobject_cast<TfrmDbIconPopup*>(w)); });
        return picker.Show(QRect(), current, false, chosen);
    }
    // Declared before the session, which takes its address on construction and so must also be
    // destroyed first.
    TConnectionRec rec;
    TKartexOpenDatabase session;
};

TEST_F(ShortcutGroupFrameIconPicker, ShortcutGroupFrameEscapeReturnsTheKeyPassedIn) {
    // Starts with a key that belongs to no icon, so the final comparison proves that Show writes
    // the current key even when it returns false.
    TRPL_KEY chosen{9, 9};
    EXPECT_FALSE(Pick({0, 3}, chosen, [](TfrmDbIconPopup& p) {
        EXPECT_EQ(p.lvList->count(), 4);
        EXPECT_EQ(p.lvList->currentItem()->text(), "Dům");
        QTest::keyClick(p.lvList, Qt::Key_Escape);
    }));
    EXPECT_EQ(chosen, (TRPL_KEY{0, 3}));
}

// Rows stand in the order the icons were added. From Auto, "ab" finds Abeceda; from Dům the same
// letters find abc further down instead; from abc, the last row, "d" starts again at the top and
// reaches Dům. Letter case does not count in the match.
TEST_F(ShortcutGroupFrameIconPicker, ShortcutGroupFrameEnterChoosesTheTypedIcon) {
    struct Case {
        TRPL_KEY current;
        const char* typed;
        TRPL_KEY expected;
    };
    // Typing looks from the current row on, wrapping to the top.
    for (const Case c : {Case{{0, 1}, "ab", {0, 2}}, Case{{0, 3}, "ab", {0, 4}}, Case{{0, 4}, "d", {0, 3}}}) {
        // Left at its default, so a match with the expected key can come from the picker alone.
        TRPL_KEY chosen;
        EXPECT_TRUE(Pick(c.current, chosen, [&](TfrmDbIconPopup& p) {
            QTest::keyClicks(p.lvList, c.typed);
            QTest::keyClick(p.lvList, Qt::Key_Return);
        }));
        EXPECT_EQ(chosen, c.expected) << c.typed;
    }
}

TEST_F(ShortcutGroupFrameIconPicker, ShortcutGroupFrameViewItemsSwitchTheViewStyle) {
    TfrmDbIconPopup picker(&session);
    EXPECT_TRUE(picker.miList->isChecked());
    EXPECT_EQ(picker.lvList->viewMode(), QListView::ListMode);
    picker.miLargeIcons->trigger();
    EXPECT_EQ(picker.lvList->viewMode(), QListView::IconMode);
    EXPECT_EQ(picker.lvList->iconSize(), QSize(32, 32));
    // A number that stands for no style falls back to the list: small icons again, and its menu
    // item checked.
    picker.SetViewStyle(-1);
    EXPECT_EQ(picker.lvList->iconSize(), QSize(16, 16));
    EXPECT_TRUE(picker.miList->isChecked());
}

TEST(ShortcutGroupFrameIconRecords, EachFileGivesARecordWithTheIconsThatCouldBeMade) {
    test::TempDir dir;
    // At 24 pixels the picture has neither icon size, so both the 32 and the 16 pixel image must
    // come from scaling.
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(Qt::green);
    picture.save(QString::fromStdString((dir / "Zelená.bmp").string()), "BMP");
    // Bears the extension of a program but holds no icon to extract. Such a file still gives a
    // record with its name, only without images and with their change flags off.
    test::WriteFile(dir / "program.exe", "MZ");
    const TIconUpdate bmp = IconRecordFromFile((dir / "Zelená.bmp").string());
    EXPECT_EQ(bmp.Name, "Zelená");
    EXPECT_TRUE(bmp.NameChanged && bmp.LargeChanged && bmp.SmallChanged);
    EXPECT_TRUE(IsIcoPicture(bmp.Large));
    // An ICO file starts with a six-byte header, and the first byte of the image entry after it is
    // the width. Byte 6 therefore tells the size of the picture made.
    EXPECT_EQ(static_cast<uint8_t>(bmp.Large.at(6)), 32);
    EXPECT_EQ(static_cast<uint8_t>(bmp.Small.at(6)), 16);
    const TIconUpdate exe = IconRecordFromFile((dir / "program.exe").string());
    EXPECT_EQ(exe.Name, "program");
    EXPECT_TRUE(exe.Large.empty() && exe.Small.empty());
    EXPECT_FALSE(exe.LargeChanged || exe.SmallChanged);
    EXPECT_NE(IconFileFilter().find("|*.ico;*.bmp;*.gif;*.exe;*.cpl|"), std::string::npos);
}

// ---- memo dialog ----

TEST(ShortcutGroupFrameMemo, ShowMemoTextWithoutLabelAndHintShowsTheMemoAndOneButton) {
    struct Case {
        bool okOnly;
        // The object name of the one button expected, used below to find and click it.
        const char* visible;
    };
    for (const Case c : {Case{true, "sbOK"}, Case{false, "sbCancel"}}) {
        // Set anew for each case and before the memo opens, since ShowMemoText waits for the
        // dialog. The click at the end of the handler is what closes it and lets the loop go on.
        test::OnModal([&](QWidget* w) {
            auto* memo = qobject_cast<TfrmInputMemo*>(w);
            ASSERT_NE(memo, nullptr);
            EXPECT_FALSE(memo->pTop->isVisible());
            EXPECT_FALSE(memo->bTop->isVisible());
            EXPECT_TRUE(memo->edInput->isReadOnly());
            EXPECT_EQ(memo->edInput->toPlainText(), "řádek 1\nřádek 2");
            EXPECT_EQ(memo->sbOK->isVisible(), c.okOnly);
            EXPECT_EQ(memo->sbCancel->isVisible(), !c.okOnly);
            memo->findChild<QPushButton*>(c.visible)->click();
        });
        // The two empty strings are the label and the hint; with both missing, the top parts
        // checked in the handler stay hidden.
        ShowMemoText("Chyba", "", "", "error", c.okOnly, Qt::ScrollBarAsNeeded, "řádek 1\nřádek 2");
    }
}

TEST(ShortcutGroupFrameMemo, InputMemoReturnsTheTextOnlyWithOK) {
    for (const char* button : {"sbOK", "sbCancel"}) {
        // Both the starting text and the result: OK replaces it with what was typed, while Cancel
        // has to leave it as it was although the edit had already changed.
        std::string text = "stará";
        test::OnModal([&](QWidget* w) {
            auto* memo = qobject_cast<TfrmInputMemo*>(w);
            ASSERT_NE(memo, nullptr);
            // The first argument of InputMemo lands on the page label and the last one in the
            // window title, so swapping them would be caught here.
            EXPECT_EQ(memo->lbPage->text(), "Poznámka");
            EXPECT_EQ(memo->windowTitle(), "Záložka");
            memo->edInput->setPlainText("nová");
            memo->findChild<QPushButton*>(button)->click();
        });
        const bool ok = InputMemo("Poznámka", "Text záložky", text, "Záložka");
        EXPECT_EQ(ok, std::string(button) == "sbOK");
        EXPECT_EQ(text, ok ? "nová" : "stará");
    }
}

}  // namespace
}  // namespace kx
