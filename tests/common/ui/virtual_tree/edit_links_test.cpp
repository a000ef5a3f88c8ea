/*
 * Runs the cell editors of the string tree in a shown, active window and checks what a user's
 * keys, clicks and focus changes store, where the focus goes next and where the editor lies. A
 * test puts a factory for its link in makeLink and calls Edit(), upon which the tree asks
 * OnCreateEditor for the link; the test then sends events to the widget holding the focus.
 * Accepted texts reach OnNewText, which appends them to one log, so an empty log means that
 * nothing was stored.
 */
#include "common/ui/virtual_tree/vt_edit_links.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "common/ui/controls/dd_test_forms.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/controls/thin_speed_button.h"
#include "common/ui/virtual_tree/vt_button_links.h"
#include "common/ui/virtual_tree/vt_combo_link.h"
#include "common/ui/virtual_tree/vt_memo_date_links.h"
#include "common/ui/virtual_tree/vt_number_link.h"

namespace kx {
namespace {

using test::PollUntil;

// Three rows by three columns of 80 pixels, with texts naming their place: row 1, column 2 holds
// "r1c2". The geometry checks below count in these widths.
class EditLinks : public ::testing::Test {
public:
    void SetUp() override {
        for (const char* c : {"Name", "Value", "Note"}) tree.AddColumn(c, 80);
        for (int i = 0; i < 3; ++i) {
            PVirtualNode n = tree.AddChild(nullptr);
            rows.push_back(n);
            for (int c = 0; c < 3; ++c) n->Texts.push_back("r" + std::to_string(i) + "c" + std::to_string(c));
        }
        // A stored text adds "row:column=text;" to the log, as "1:1=x;". Only the tests empty it,
        // so a loop over several edits has to clear it first.
        tree.OnNewText = [this](TVirtualStringTree*, PVirtualNode node, int column, const std::string& text) {
            stored += std::to_string(node->Index) + ":" + std::to_string(column) + "=" + text + ";";
        };
        // makeLink runs anew whenever the tree asks for an editor, so a test may replace it
        // between two edits. lastLink is weak, as a strong reference would keep the link alive and
        // make the expiry checks fail.
        tree.OnCreateEditor = [this](TVirtualStringTree*, PVirtualNode, int, std::shared_ptr<IVTEditLink>& link) {
            link = makeLink();
            lastLink = link;
        };
        tree.resize(300, 200);
        tree.show();
        // Editor() reads the application's focus widget, which needs an active window, so the
        // set-up stops here if the window does not become active.
        QApplication::setActiveWindow(&tree);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tree));
    }
    QWidget* Editor() { return QApplication::focusWidget(); }
    // The cell gets the focus before the edit starts, so an arrow key that ends the edit moves
    // from the edited row. The row indexes rows directly and must be 0 to 2.
    bool Edit(int row, int column) {
        tree.SetFocusedNode(rows[static_cast<size_t>(row)]);
        tree.SetFocusedColumn(column);
        return tree.EditNode(rows[static_cast<size_t>(row)], column);
    }
    TVirtualStringTree tree;
    std::vector<PVirtualNode> rows;
    std::string stored;
    std::function<std::shared_ptr<IVTEditLink>()> makeLink = [] {
        return TStringEditLinkEx::Create(clWindow, false, "");
    };
    std::weak_ptr<IVTEditLink> lastLink;
};

struct TextCase {
    const char* name;
    int row;
    const char* typed;
    Qt::Key key;
    const char* stored;
    int focusedRow;
};

class EditLinksText : public EditLinks, public ::testing::WithParamInterface<TextCase> {};

TEST_P(EditLinksText, KeyEndsEdit) {
    const TextCase& c = GetParam();
    ASSERT_TRUE(Edit(c.row, 1));
    // A QPointer turns null when its widget is destroyed, so it can still be checked after the
    // editor is gone.
    QPointer<QWidget> editor = Editor();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    EXPECT_EQ(static_cast<QLineEdit*>(editor.data())->text().toStdString(),
              "r" + std::to_string(c.row) + "c1");
    // The table expects "1:1=x;" and not "1:1=r1c1x;", because the editor opens with its whole
    // text selected and typing replaces it.
    if (*c.typed) QTest::keyClicks(editor, c.typed);
    QTest::keyClick(editor, c.key);
    EXPECT_FALSE(tree.IsEditing());
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(tree.FocusedNode(), rows[static_cast<size_t>(c.focusedRow)]);
    EXPECT_TRUE(tree.hasFocus());
    // The link and its editor go once nobody holds them.
    EXPECT_TRUE(lastLink.expired());
    // A deletion put off with deleteLater() waits for an event loop, and none runs here, so
    // pending deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
}

// Return and Up store a changed text, Escape drops it, and an unchanged text is not stored. In row
// 0 there is no row above, yet Up still stores "y" and ends the edit, with the focus staying
// there.
INSTANTIATE_TEST_SUITE_P(
    Table, EditLinksText,
    ::testing::Values(TextCase{"enterUnchanged", 1, "", Qt::Key_Return, "", 1},
                      TextCase{"enterChanged", 1, "x", Qt::Key_Return, "1:1=x;", 1},
                      TextCase{"escapeChanged", 1, "x", Qt::Key_Escape, "", 1},
                      TextCase{"upStoresAndMoves", 1, "y", Qt::Key_Up, "1:1=y;", 0},
                      TextCase{"upInFirstRowStays", 0, "y", Qt::Key_Up, "0:1=y;", 0},
                      TextCase{"downUnchangedMoves", 1, "", Qt::Key_Down, "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditLinks, EmptyFollowingCellsWidenTheEditor) {
    tree.OnGetCellIsEmpty = [](TVirtualStringTree*, PVirtualNode node, int column, bool& empty) {
        empty = node->Index == 0 || column == 1;  // row 0: all empty; else only column 1
    };
    ASSERT_TRUE(Edit(0, 0));
    const QRect cell = tree.CellRect(rows[0], 0);
    // Row 0 is empty throughout, so the editor of column 0 runs on over columns 1 and 2, which is
    // 2 * 80 = 160 pixels past its own cell.
    EXPECT_EQ(Editor()->geometry().right(), cell.right() + 160);
    EXPECT_EQ(Editor()->geometry().bottom(), cell.bottom() - 1);
    tree.CancelEditNode();
    ASSERT_TRUE(Edit(1, 0));
    EXPECT_EQ(Editor()->geometry().right(), cell.right() + 80);  // stops at the text in column 2
    tree.CancelEditNode();
    // A cell reaching beyond the client area is clipped to it.
    tree.resize(200, 200);
    // The three columns need 240 pixels and the tree is now 200 wide, so the editor ends at the
    // viewport's last pixel. QRect::right() is left + width - 1, hence the - 1.
    ASSERT_TRUE(Edit(2, 2));
    EXPECT_EQ(Editor()->geometry().right(), tree.viewport()->width() - 1);
    tree.CancelEditNode();
}

TEST_F(EditLinks, LeavingAcceptsOnlyWithAutoAccept) {
    QLineEdit other;
    for (bool autoAccept : {false, true}) {
        stored.clear();
        // Losing the focus ends the edit either way; the option decides whether "z" is stored or
        // dropped.
        tree.StringOptions = autoAccept ? toAutoAcceptEditChange : 0;
        ASSERT_TRUE(Edit(1, 0));
        QTest::keyClicks(Editor(), "z");
        tree.setFocus();  // leaves the editor
        EXPECT_FALSE(tree.IsEditing());
        EXPECT_EQ(stored, autoAccept ? "1:0=z;" : "");
    }
}

TEST_F(EditLinks, PropVariantInsets) {
    makeLink = [] { return TStringEditLinkExProp::Create(clWindow, false, "start"); };
    ASSERT_TRUE(Edit(1, 0));
    const QRect cell = tree.CellRect(rows[1], 0);
    EXPECT_EQ(Editor()->geometry().top(), cell.top() + 1);
    EXPECT_EQ(Editor()->geometry().right(), cell.right() - 2);
    EXPECT_EQ(static_cast<QLineEdit*>(Editor())->text(), "start");  // InitialText wins
    tree.CancelEditNode();
}

// Return compares the selected item with the initial choice, not with the cell's text: "b" stores
// nothing although the cell holds "r1c1". For "unknown" the list shows "a", which differs from the
// given text, so Return alone stores "a".
TEST_F(EditLinks, ComboDropDownList) {
    struct Case {
        const char* text;
        int itemIndex;
        int selected;
        const char* storedOnEnter;
    };
    const Case cases[] = {
        {"unknown", -1, 0, "1:1=a;"},  // an unknown text selects the first item
        {"b", -1, 1, ""},              // a known one is the initial choice
        {"", 2, 2, ""},                // the given index is the initial choice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        stored.clear();
        // The factory refers to c of the current round, which works because Edit() calls it before
        // the round is over.
        makeLink = [&] { return TComboEditLinkEx::Create(clWindow, csDropDownList, {"a", "b", "c"}, c.text, c.itemIndex, 5); };
        ASSERT_TRUE(Edit(1, 1));
        auto* combo = qobject_cast<QComboBox*>(Editor());
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentIndex(), c.selected);
        QTest::keyClick(combo, Qt::Key_Return);
        EXPECT_FALSE(tree.IsEditing());
        EXPECT_EQ(stored, c.storedOnEnter);
    }
}

TEST_F(EditLinks, EditableComboStoresAChangedText) {
    makeLink = [] { return TComboEditLinkEx::Create(clWindow, csDropDown, {"a", "b"}, "b", -1, 0); };
    ASSERT_TRUE(Edit(1, 1));
    // An editable combo box is the focus proxy of its line edit, so the focus widget is the combo
    // box and keys sent to it reach the text.
    auto* combo = qobject_cast<QComboBox*>(Editor());
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isEditable());
    QTest::keyClick(Editor(), Qt::Key_Return);  // unchanged: cancelled
    EXPECT_FALSE(tree.IsEditing());
    EXPECT_EQ(stored, "");
    ASSERT_TRUE(Edit(1, 1));
    QTest::keyClicks(Editor(), "x");
    QTest::keyClick(Editor(), Qt::Key_Up);
    EXPECT_FALSE(tree.IsEditing());
    EXPECT_EQ(stored, "1:1=x;");  // the whole text was selected at the start
    EXPECT_EQ(tree.FocusedNode(), rows[0]);
}

TEST_F(EditLinks, NumberEditor) {
    makeLink = [] { return TExtendedEditLinkEx::Create(clWindow, false, 5, "", false, 0, 50); };
    ASSERT_TRUE(Edit(1, 1));
    auto* edit = qobject_cast<QLineEdit*>(Editor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "5");  // the value, not the cell text
    struct Step {
        const char* typed;
        const char* text;
    };
    // Moving the cursor also drops the selection, so a character goes in front of the 5 instead of
    // replacing it. A refused one leaves the text as it was, so the steps can share one editor:
    // "9" would give 95, over 50, while "1" gives 15.
    edit->setCursorPosition(0);
    for (const Step& s : {Step{"-", "5"},     // min 0 refuses a minus
                          Step{"x", "5"},     // not a number character
                          Step{"9", "5"},     // 95 is beyond the maximum
                          Step{"1", "15"}}) {
        QTest::keyClicks(edit, s.typed);
        EXPECT_EQ(edit->text().toStdString(), s.text) << s.typed;
    }
    edit->end(false);
    // The comma is entered as the locale's decimal point, so the expected text is built from
    // QLocale.
    QTest::keyClicks(edit, ",5");
    EXPECT_EQ(edit->text(), "15" + QLocale().decimalPoint() + "5");
    // Alt+Up adds 1, from 15.5 to 16.5, and leaves the edit open.
    QTest::keyClick(edit, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(edit->text(), QLocale().toString(16.5));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(stored, "1:1=" + QLocale().toString(16.5).toStdString() + ";");

    makeLink = [] { return TExtendedEditLinkEx::Create(clWindow, false, 0, "", false, -10, 10); };
    ASSERT_TRUE(Edit(1, 1));
    edit = qobject_cast<QLineEdit*>(Editor());
    edit->clear();
    QTest::keyClicks(edit, "-");
    EXPECT_EQ(edit->text(), "-");  // allowed while the minimum is negative
    tree.CancelEditNode();

    // The same rule called directly: an empty text passes, a lone "-" passes only with a negative
    // minimum, and 2 fails against a maximum of 1.
    EXPECT_TRUE([] {
        std::optional<double> v;
        return AcceptNumberText("", 0, 1, v) && !AcceptNumberText("-", 0, 1, v) && AcceptNumberText("-", -1, 1, v) &&
               !AcceptNumberText("2", 0, 1, v);
    }());
}

TEST_F(EditLinks, MemoEndsOnlyWithCtrlEnter) {
    makeLink = [] { return TMemoEditLinkEx::Create(clWindow, true, true, true, ssVertical, "", 0, 60); };
    ASSERT_TRUE(Edit(1, 2));
    auto* memo = qobject_cast<QPlainTextEdit*>(Editor());
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->height(), 60);
    // With the cursor behind the cell's text and nothing selected, the new line follows "r1c2"
    // instead of replacing it.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "second");
    EXPECT_TRUE(tree.IsEditing());
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(tree.IsEditing());
    EXPECT_EQ(stored, "1:2=r1c2\nsecond;");
}

TEST_F(EditLinks, ButtonEditHandlerChangesText) {
    int calls = 0;
    makeLink = [&] {
        return TButtonEditLinkEx::Create(clWindow, false, "", [&](TVirtualStringTree*, PVirtualNode node, int column, std::string& text) {
            ++calls;
            text = "picked " + std::to_string(node->Index) + "/" + std::to_string(column);
        }, QPixmap(), 2, "Vybrat", false);
    };
    ASSERT_TRUE(Edit(1, 1));
    auto* edit = qobject_cast<QLineEdit*>(Editor());
    ASSERT_NE(edit, nullptr);
    // static_pointer_cast checks nothing and relies on makeLink having created this very type. The
    // strong reference is given up before Return, so that the test does not hold the link past the
    // edit.
    auto link = std::static_pointer_cast<TButtonEditLinkEx>(lastLink.lock());
    EXPECT_EQ(link->Button()->toolTip(), "Vybrat");
    EXPECT_LT(link->Button()->geometry().left(), edit->width());
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);  // the button's action
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(edit->text(), "picked 1/1");
    link.reset();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(stored, "1:1=picked 1/1;");
    // Right at the end of the text moves to the next column.
    makeLink = [] { return TButtonEditLinkExProp::Create(clWindow, false, "", nullptr, QPixmap(), 1, "", false); };
    ASSERT_TRUE(Edit(1, 1));
    edit = qobject_cast<QLineEdit*>(Editor());
    edit->end(false);
    // With no character left to pass, Right ends the edit and puts the focus on column 2.
    QTest::keyClick(edit, Qt::Key_Right);
    EXPECT_FALSE(tree.IsEditing());
    EXPECT_EQ(tree.FocusedColumn(), 2);
}

// A caption row spans its cells; its editor and the editor's button stay
// within the tree, so the button shows and takes clicks.
TEST_F(EditLinks, TheButtonOfASpannedRowStaysInView) {
    int calls = 0;
    makeLink = [&] {
        return TButtonEditLinkEx::Create(clWindow, false, "", [&](TVirtualStringTree*, PVirtualNode, int, std::string&) {
            ++calls;
        }, QPixmap(), 2, "", true);
    };
    // Columns 1 and 2 count as empty, which elsewhere widens the editor by 160 pixels. The spanned
    // cell already covers them, so widening again would push the button out of view.
    tree.OnGetCellIsEmpty = [](TVirtualStringTree*, PVirtualNode, int column, bool& empty) { empty = column > 0; };
    tree.setFirstColumnSpanned(1, QModelIndex(), true);
    ASSERT_TRUE(Edit(1, 0));
    auto* edit = qobject_cast<QLineEdit*>(Editor());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    auto link = std::static_pointer_cast<TButtonEditLinkEx>(lastLink.lock());
    QWidget* button = link->Button();
    EXPECT_TRUE(button->isVisible());
    const QRect shown(button->mapTo(tree.viewport(), QPoint(0, 0)), button->size());
    EXPECT_TRUE(tree.viewport()->rect().contains(shown)) << shown.x() << "+" << shown.width() << " in "
                                                         << tree.viewport()->width();
    EXPECT_LE(edit->geometry().right(), tree.CellRect(rows[1], 0).right());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(calls, 1);
}

// A button handler that ends the edit (as a picker taking the focus does)
// runs to its end with the link and itself alive.
TEST_F(EditLinks, AButtonHandlerMayEndTheEdit) {
    // Counts living copies of the handler's capture: this pointer, the one in makeLink and the one
    // in the link's handler make three. If ending the edit destroyed the running handler, the
    // count would drop to two.
    auto alive = std::make_shared<int>(0);
    long holders = 0;
    makeLink = [&, alive] {
        return TButtonEditLinkEx::Create(clWindow, false, "", [&, alive](TVirtualStringTree*, PVirtualNode, int,
                                                                         std::string& text) {
            // The edit ends in the middle of the call, yet the lines after it still use the
            // handler's captures and the text it was given.
            tree.CancelEditNode();
            holders = alive.use_count();
            text = "picked";
        }, QPixmap(), 2, "", true);
    };
    ASSERT_TRUE(Edit(1, 1));
    auto link = std::static_pointer_cast<TButtonEditLinkEx>(lastLink.lock());
    QWidget* button = link->Button();
    // The test's own strong reference must go before the click, or it would keep the link alive
    // and hide a handler destroyed too early.
    link.reset();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(tree.IsEditing());
    EXPECT_GE(holders, 3);  // this test, makeLink and the running handler
    EXPECT_TRUE(lastLink.expired());

    // Reset, so that the earlier count cannot satisfy the second check.
    holders = 0;
    makeLink = [&, alive] {
        return TSpeedButtonEditLinkEx::Create(QPixmap(), [&, alive](TVirtualStringTree*, PVirtualNode, int) {
            tree.CancelEditNode();
            holders = alive.use_count();
        }, 1, "", 0, 0, true);
    };
    ASSERT_TRUE(Edit(1, 2));
    QTest::mouseClick(Editor(), Qt::LeftButton);
    EXPECT_FALSE(tree.IsEditing());
    EXPECT_GE(holders, 3);
}

TEST_F(EditLinks, ADateTypedWholeLandsInItsFieldsWhereverTheEditorWasLeft) {
    // The editor opens with its first field selected, whichever field the
    // picker had last: a date typed whole is the date stored.
    makeLink = [] { return TDateTimeLinkEx::Create(clWindow, EncodeDate(2026, 12, 28), true, false, "MM/dd/yy"); };
    ASSERT_TRUE(Edit(1, 1));
    auto* picker = qobject_cast<TDateTimePickerEx*>(Editor());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentSectionIndex(), 0);
    // Typing fills the fields in turn from the month on. Had the editor opened on the day, "03"
    // would land there. The year 90 is read as 1990.
    QTest::keyClicks(picker, "03/15/90");
    const DateTimeParts p = DecodeDateTime(picker->DateTime());
    EXPECT_EQ((std::vector<int>{p.year, p.month, p.day}), (std::vector<int>{1990, 3, 15})) << picker->text().toStdString();
}

TEST_F(EditLinks, DateStartsNowAndStoresOnlyAChange) {
    makeLink = [] { return TDateTimeLinkEx::Create(clWindow, 0, true, false, "d.M.yyyy"); };
    const TDateTime before = Now();
    ASSERT_TRUE(Edit(1, 1));
    auto* picker = qobject_cast<TDateTimePickerEx*>(Editor());
    ASSERT_NE(picker, nullptr);
    // A link created with date 0 starts at the current time. TDateTime counts days, so 1.0 / 86400
    // allows one second of difference.
    EXPECT_GE(picker->DateTime(), before - 1.0 / 86400);
    QTest::keyClick(picker, Qt::Key_Return);  // unchanged: nothing stored
    EXPECT_EQ(stored, "");
    makeLink = [] { return TDateTimeLinkEx::Create(clWindow, EncodeDate(2026, 5, 10), true, false, "d.M.yyyy"); };
    ASSERT_TRUE(Edit(1, 1));
    picker = qobject_cast<TDateTimePickerEx*>(Editor());
    // A date set by the program counts as a change too: the 11th differs from the initial 10th, so
    // Return stores it in the form StandardText() gives.
    picker->SetDateTime(EncodeDate(2026, 5, 11));
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_EQ(stored, "1:1=" + TDateTimeLinkEx::StandardText(EncodeDate(2026, 5, 11)) + ";");
    EXPECT_TRUE(TDateTimeLinkEx::Create(clWindow, 0, false, true, "")->TimeOnly());
    // Both flags are true here, yet the link is time-only, as "HH:mm" has no date field.
    EXPECT_TRUE(TDateTimeLinkEx::Create(clWindow, 0, true, true, "HH:mm")->TimeOnly());
}

// The button itself is the editor, so it holds the focus and takes the keys. Alt+Down clicks it,
// while plain Down ends the edit and moves to the next row with nothing stored.
TEST_F(EditLinks, LoneButtonAtTheCellEnd) {
    int clicks = 0;
    makeLink = [&] {
        return TSpeedButtonEditLinkEx::Create(QPixmap(), [&](TVirtualStringTree*, PVirtualNode, int) { ++clicks; }, 1, "", 0, 0, true);
    };
    ASSERT_TRUE(Edit(1, 2));
    QWidget* button = Editor();
    const QRect cell = tree.CellRect(rows[1], 2);
    EXPECT_EQ(button->geometry().right(), cell.right());
    EXPECT_EQ(button->width(), cell.height() - 2);
    QTest::keyClick(button, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(button, Qt::Key_Down);
    EXPECT_FALSE(tree.IsEditing());
    EXPECT_EQ(tree.FocusedNode(), rows[2]);
    EXPECT_EQ(stored, "");
}

}  // namespace
}  // namespace kx
