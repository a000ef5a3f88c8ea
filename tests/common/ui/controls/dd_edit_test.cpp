/*
 * Checks an edit field that owns a drop-down list: how keys, its buttons, program changes and loss
 * of focus move the list between open and closed, and what reaches the window around it. A test
 * popup records searches and acceptances, and the parent form counts the Escapes that get through
 * to it. Typing changes the text, which opens the list and starts a search, unless the change is
 * bracketed by BeginChange and EndChange. The drop-down can also run as a modal dialog, so those
 * tests register a callback first and then trigger it.
 */
#include "common/ui/controls/dd_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "common/ui/model/component_model.h"
#include "common/ui/controls/dd_test_forms.h"
#include "common/ui/dialogs/message_dialog.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

using test::PollUntil;
using test::ProcessPosted;
using test::TestDropDownEdit;
using test::TestParentForm;

class DropDownEdit : public ::testing::Test {
public:
    void SetUp() override {
        edit.setGeometry(20, 60, 200, 21);
        other.setGeometry(20, 120, 100, 21);
        // Counts the Enter presses the line edit handles itself. It stays at zero as long as the
        // drop-down consumes the key first.
        QObject::connect(&edit, &QLineEdit::returnPressed, [this] { ++returnsReachedEdit; });
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Keys and focus checks depend on the edit having the focus from the start, so the fixture
        // waits until it has arrived.
        edit.setFocus();
        ASSERT_TRUE(PollUntil([this] { return edit.hasFocus(); }));
    }
    // Where the keyboard focus is: "edit", "list" (the popup's window) or
    // "other".
    std::string FocusPlace() {
        // Focus moves that are still queued have to be carried out first, or the previous place
        // would be reported.
        ProcessPosted();
        QWidget* w = QApplication::focusWidget();
        if (w == &edit) return "edit";
        // The focus may sit on a child such as the list itself, so its window is compared, not the
        // widget.
        if (w && w->window() == popup) return "list";
        return w ? "other" : "none";
    }
    TestParentForm form;
    TestDropDownEdit edit{&form};
    QLineEdit other{&form};
    // Initialised from edit, so it has to stay declared after it.
    test::TestPopup* popup = edit.popup;
    int returnsReachedEdit = 0;
};

struct KeyStep {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
};

struct KeyCase {
    const char* name;
    const char* typed;  // typed before the keys
    std::vector<KeyStep> keys;
    bool canAccept;
    TDropDownState state;
    const char* focus;
    // The search texts in order, each followed by a semicolon: typing "ab" gives "a;ab;", one
    // search for each letter.
    const char* searches;
    int accepts;
    int returnsReachedEdit;
    int escapesReachedForm;
};

class DropDownEditKeys : public DropDownEdit, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DropDownEditKeys, Sequence) {
    const KeyCase& c = GetParam();
    // Set before any key is sent, because Enter asks at that moment whether there is something to
    // accept.
    popup->canAccept = c.canAccept;
    QTest::keyClicks(&edit, c.typed);
    for (const KeyStep& k : c.keys) QTest::keyClick(&edit, k.key, k.mods);
    EXPECT_EQ(popup->State(), c.state);
    EXPECT_EQ(FocusPlace(), c.focus);
    EXPECT_EQ(popup->searches, c.searches);
    EXPECT_EQ(popup->accepts, c.accepts);
    EXPECT_EQ(returnsReachedEdit, c.returnsReachedEdit);
    EXPECT_EQ(form.escapes, c.escapesReachedForm);
}

// The function at the end names each test after its case, so the names have to be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, DropDownEditKeys,
    ::testing::Values(
        // typing opens the list without taking the focus; each change searches
        KeyCase{"typing", "ab", {}, false, ddsOpen, "edit", "a;ab;", 0, 0, 0},
        KeyCase{"down", "", {{Qt::Key_Down, Qt::NoModifier}}, false, ddsOpen, "list", "", 0, 0, 0},
        KeyCase{"altDown", "", {{Qt::Key_Down, Qt::AltModifier}}, false, ddsOpen, "edit", "", 0, 0, 0},
        // Enter is consumed whether or not anything can be accepted
        KeyCase{"enterNothing", "", {{Qt::Key_Return, Qt::NoModifier}}, false, ddsClosed, "edit", "", 0, 0, 0},
        KeyCase{"enterAccepts", "x", {{Qt::Key_Return, Qt::NoModifier}}, true, ddsClosed, "edit", "x;", 1, 0, 0},
        // Escape closes an open list and goes no further
        KeyCase{"escapeOpen", "", {{Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Escape, Qt::NoModifier}}, false, ddsClosed,
                "edit", "", 0, 0, 0},
        // with no list open it reaches the window
        KeyCase{"escapeClosed", "", {{Qt::Key_Escape, Qt::NoModifier}}, false, ddsClosed, "edit", "", 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropDownEdit, TextSetInsideChangeOpensNothing) {
    edit.BeginChange();
    edit.setText("set by the program");
    // Ending the change must not make up for the search that was held back, so the checks come
    // after it.
    edit.EndChange();
    EXPECT_EQ(popup->State(), ddsClosed);
    EXPECT_EQ(popup->searches, "");
    edit.setText("then typed");  // unlocked, any change opens it
    EXPECT_EQ(popup->State(), ddsOpen);
}

TEST_F(DropDownEdit, DialogOnlyOkAccepts) {
    struct Case {
        const char* name;
        bool viaButton;
        bool ok;
        int accepts;
    };
    for (const Case& c : {Case{"shiftDownOk", false, true, 1}, Case{"shiftDownEscape", false, false, 0},
                          Case{"buttonOk", true, true, 1}, Case{"buttonEscape", true, false, 0}}) {
        SCOPED_TRACE(c.name);
        popup->accepts = 0;
        // Starts with a value the test does not expect, so a dialog that never appeared would fail
        // the check on the kind below.
        TDropDownKind kind = ddkBlocking;
        // Registered before the key or click, because that call does not return until the modal
        // dialog has ended; the steps inside have to end it.
        test::OnModal([&](QWidget* modal) {
            kind = popup->DropDownKind();
            EXPECT_EQ(modal, popup);
            if (c.ok) {
                popup->SetModalResult(mrOk);  // the picker's OK button
            } else {
                QTest::keyClick(popup->list, Qt::Key_Escape);
            }
        });
        if (c.viaButton) {
            QTest::mouseClick(edit.DropDownButton()->Button(), Qt::LeftButton);
        } else {
            QTest::keyClick(&edit, Qt::Key_Down, Qt::ShiftModifier);
        }
        EXPECT_EQ(kind, ddkDialog);
        EXPECT_EQ(popup->accepts, c.accepts);
        EXPECT_EQ(popup->State(), ddsClosed);
    }
}

TEST_F(DropDownEdit, ClearReportsEmptyAcceptance) {
    edit.BeginChange();
    edit.setText("linked");
    edit.EndChange();
    // Cleared so that the modified flag checked below can only come from the clear button.
    edit.setModified(false);
    QTest::mouseClick(edit.ClearButton()->Button(), Qt::LeftButton);
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(popup->emptyAccepts, 1);
    EXPECT_TRUE(edit.isModified());
    EXPECT_EQ(popup->State(), ddsClosed);
    // Locked, clearing reports nothing.
    edit.BeginChange();
    // The text is already empty here; what counts is that the number of reported empty acceptances
    // stays at 1.
    edit.Clear();
    edit.EndChange();
    EXPECT_EQ(popup->emptyAccepts, 1);
    edit.SetClearVisible(false);
    EXPECT_TRUE(edit.ClearButton()->isHidden());
}

TEST_F(DropDownEdit, ButtonLayout) {
    ASSERT_EQ(edit.height(), 21);
    const int w = edit.width();
    EXPECT_EQ(edit.ButtonWidth(), 17);
    // Buttons are placed from the right: the first starts at w - 21 and leaves 4 pixels at the
    // edge, and each further one starts 17 pixels to the left, at w - 38 and w - 55. A hidden
    // button takes no place.
    EXPECT_EQ(edit.ClearButton()->geometry(), QRect(w - 21, 0, 17, 17));
    EXPECT_EQ(edit.DropDownButton()->geometry(), QRect(w - 38, 0, 17, 17));
    EXPECT_TRUE(edit.NewButton()->isHidden());
    EXPECT_TRUE(edit.AutoFillButton()->isHidden());
    // A new-record handler shows its button between the two.
    edit.SetOnNewClick([](QObject*) {});
    EXPECT_FALSE(edit.NewButton()->isHidden());
    EXPECT_EQ(edit.NewButton()->geometry(), QRect(w - 38, 0, 17, 17));
    EXPECT_EQ(edit.DropDownButton()->geometry(), QRect(w - 55, 0, 17, 17));
    // With three buttons visible the margin is 3 * 18 - 1 = 53 pixels, which keeps the text from
    // running under them.
    EXPECT_EQ(edit.textMargins().right(), 3 * 18 - 1);
    // Removing the handler undoes the layout as well: the drop-down button moves back from w - 55
    // to w - 38.
    edit.SetOnNewClick(nullptr);
    EXPECT_TRUE(edit.NewButton()->isHidden());
    EXPECT_EQ(edit.DropDownButton()->geometry(), QRect(w - 38, 0, 17, 17));
    EXPECT_EQ(edit.DropDownButton()->Button()->toolTip(), "Zobrazí výběrový dialog");
    // Disabling the edit disables its buttons.
    edit.setEnabled(false);
    EXPECT_FALSE(edit.DropDownButton()->isEnabled());
}

TEST_F(DropDownEdit, NewClickErrors) {
    edit.setText("ab");  // the list is open
    ASSERT_EQ(popup->State(), ddsOpen);
    QObject* sender = nullptr;
    edit.SetOnNewClick([&](QObject* s) {
        sender = s;
        throw EAbort();
    });
    QTest::mouseClick(edit.NewButton()->Button(), Qt::LeftButton);
    // The handler is given the popup as its sender, not the edit or the button.
    EXPECT_EQ(sender, popup);
    EXPECT_EQ(popup->State(), ddsOpen);  // an abort leaves the list as it was
    EXPECT_FALSE(MsgDlgShowing());

    std::string shown;
    // The error message is a modal dialog that opens inside the click, so its text has to be read
    // and the dialog closed from this callback.
    test::OnModal([&](QWidget* dialog) {
        shown = static_cast<TfrmMessageDlg2*>(dialog)->findChild<QLabel*>("lbText")->text().toStdString();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    edit.SetOnNewClick([](QObject*) { throw EKxError("Záznam nelze založit"); });
    QTest::mouseClick(edit.NewButton()->Button(), Qt::LeftButton);
    EXPECT_EQ(shown, "Záznam nelze založit");

    // A handler that ends normally closes the open list.
    edit.SetOnNewClick([](QObject*) {});
    QTest::mouseClick(edit.NewButton()->Button(), Qt::LeftButton);
    EXPECT_EQ(popup->State(), ddsClosed);
}

TEST_F(DropDownEdit, LeavingForAnotherControlCancels) {
    edit.setText("a");
    ASSERT_EQ(popup->State(), ddsOpen);
    // The focus goes to a control outside the popup, which counts as giving up: the result is
    // mrCancel and nothing is accepted.
    other.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(popup->State(), ddsClosed);
    EXPECT_EQ(popup->ModalResult(), mrCancel);
}

TEST_F(DropDownEdit, StaysOnTheFormOfItsDropDown) {
    TestParentForm another;
    another.setObjectName("frmOther");
    try {
        // Moving to a different form has to throw before anything changes, so the parent is still
        // the old form afterwards. The message is the class name of the form that was refused.
        edit.SetParent(&another);
        ADD_FAILURE() << "no failure";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.what(), ComponentClassName(&another));
    }
    EXPECT_EQ(edit.parentWidget(), &form);
    QWidget panel(&form);
    edit.SetParent(&panel);  // another place on the same form is fine
    EXPECT_EQ(edit.parentWidget(), &panel);
    // The edit has to go back before panel is destroyed at the end of the test: a Qt parent
    // deletes its children, and the edit is a member of the fixture.
    edit.SetParent(&form);
}

TEST_F(DropDownEdit, CreatePopupMustMakeOne) {
    try {
        // With false the test edit supplies no popup, and the constructor itself has to fail.
        TestDropDownEdit broken(&form, false);
        ADD_FAILURE() << "no failure";
    } catch (const EAssertionFailed& e) {
        EXPECT_STREQ(e.what(), "Assertion failure");
    }
}

}  // namespace
}  // namespace kx
