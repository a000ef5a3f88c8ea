// The SQL text editor and the calendar picker offscreen: Ctrl+S takes the
// text, closing after an edit asks first, closing unedited does not; the
// calendar stays on the screen and takes a day on Enter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include "client/ui/timesheet/dialogs/calendar_picker.h"
#include "client/ui/timesheet/dialogs/sql_text_editor.h"
#include "common/ui/dialogs/message_dialog.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// Runs the SQL editor and the calendar picker through their blocking calls, EditSqlText and
// PickDate, which return whether the user accepted and change the passed value only then. What the
// user does is played by a test::OnModal handler, registered before the call because nothing after
// it runs until the window closes. Where the question about changes is not itself under test, the
// AskChanged hook answers it without opening a box. Closing and placing are also tested on windows
// built directly, whose state can be read afterwards.
TfrmSqlEd* SqlEditor(QWidget* modal) {
    auto* editor = qobject_cast<TfrmSqlEd*>(modal);
    EXPECT_NE(editor, nullptr);
    return editor;
}

TEST(SqlTextEditor, CtrlSReturnsTheEditedText) {
    test::QtApp();
    std::string text = "SELECT 1 FROM RDB$DATABASE";
    std::string caption;
    test::OnModal([&](QWidget* modal) {
        TfrmSqlEd* editor = SqlEditor(modal);
        caption = editor->windowTitle().toStdString();
        EXPECT_FALSE(editor->acPost->isEnabled());
        // Shortcuts go to the active window.
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        editor->seDocument->setFocus();
        // Moves the caret behind the existing statement so the typed text extends it. The three
        // blanks at the end of that text are the input for the trimming check.
        editor->seDocument->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        QTest::keyClicks(editor->seDocument->viewport(), " WHERE 1 = 1   ");
        EXPECT_TRUE(editor->acPost->isEnabled());
        QTest::keyClick(editor->seDocument, Qt::Key_S, Qt::ControlModifier);
        // EditSqlText would not return while the editor stays open. If the shortcut had no effect,
        // the failure is recorded and the editor is rejected, with IDNO answering the question so
        // that no box holds the test up.
        if (editor->isVisible()) {
            ADD_FAILURE() << "Ctrl+S left the editor open";
            editor->AskChanged = [] { return IDNO; };
            editor->reject();
        }
    });
    ASSERT_TRUE(EditSqlText(text, "Výběr skupin"));
    // Trailing blanks are trimmed.
    EXPECT_EQ(text, "SELECT 1 FROM RDB$DATABASE WHERE 1 = 1");
    // The second argument of EditSqlText appears in the window title in square brackets after a
    // blank.
    EXPECT_NE(caption.find(" [Výběr skupin]"), std::string::npos) << caption;
}

TEST(SqlTextEditor, ClosingAfterAnEditAsksWhetherToTakeTheText) {
    test::QtApp();
    // Yes closes and accepts, No closes and rejects, Cancel leaves the editor open with a result
    // that is not Accepted.
    struct TCase {
        int Answer;
        bool Closed, Accepted;
    } const cases[] = {{IDYES, true, true}, {IDNO, true, false}, {IDCANCEL, false, false}};
    for (const TCase& c : cases) {
        TfrmSqlEd editor;
        editor.SetText("SELECT 1", {});
        int asked = 0;
        editor.AskChanged = [&] {
            ++asked;
            return c.Answer;
        };
        // Shown without a modal loop, so close() returns to the test and the visibility and result
        // can be read for each answer.
        editor.show();
        editor.seDocument->append("\nWHERE 2 = 2");
        editor.close();
        // Exactly one question for each close, so the closing path must not ask again on its way
        // to accepting or rejecting.
        EXPECT_EQ(asked, 1) << c.Answer;
        EXPECT_EQ(!editor.isVisible(), c.Closed) << c.Answer;
        EXPECT_EQ(editor.result() == QDialog::Accepted, c.Accepted) << c.Answer;
    }
    // The real question names the change.
    std::string question;
    test::OnModal([&](QWidget* modal) {
        // A single blank counts as an edit and brings up the question, but it is trimmed off on
        // acceptance. That is why EditSqlText returns true below while the text is still "SELECT
        // 2".
        SqlEditor(modal)->seDocument->append(" ");
        // The inner handler is registered before modal->close(), because the question opens inside
        // that call and blocks it. If the label is not found, question stays empty and the
        // comparison below fails.
        test::OnModal([&](QWidget* box) {
            if (auto* label = box->findChild<QLabel*>("lbText")) question = label->text().toStdString();
            if (auto* yes = box->findChild<QPushButton*>("sbFirst")) yes->click();
        });
        modal->close();
    });
    std::string text = "SELECT 2";
    EXPECT_TRUE(EditSqlText(text, {}));
    EXPECT_EQ(question, "Text byl změněn. Chcete změny použít?");
    EXPECT_EQ(text, "SELECT 2");
}

TEST(SqlTextEditor, ClosingWithoutAnEditAsksNothingAndKeepsTheText) {
    test::QtApp();
    std::string text = "SELECT 3";
    test::OnModal([](QWidget* modal) {
        // Replaces the question with a failure, so the test reports an unwanted question and does
        // not hang on a box.
        SqlEditor(modal)->AskChanged = [] {
            ADD_FAILURE() << "asked";
            return IDYES;
        };
        modal->close();
    });
    // Closing an unedited editor counts as a rejection, not as accepting the same text.
    EXPECT_FALSE(EditSqlText(text, {}));
    EXPECT_EQ(text, "SELECT 3");
}

TEST(SqlTextEditor, TheCalendarStaysOnTheScreenAndTakesADayOnEnter) {
    test::QtApp();
    const QRect screen = QApplication::primaryScreen()->geometry();
    TfrmCalPicker picker;
    picker.PlaceAt(QPoint(screen.right() - 5, -20));
    // QRect::right() is the last column inside the rectangle, hence the + 1: on a screen of 800
    // columns starting at 0, right() is 799 and the picker ends at 800. The same call moves the y
    // of -20 to 0.
    EXPECT_EQ(picker.x() + picker.width(), screen.right() + 1);
    EXPECT_EQ(picker.y(), 0);
    picker.PlaceAt(QPoint(-30, 40));
    EXPECT_EQ(picker.x(), 0);

    TDateTime date = EncodeDate(2024, 2, 29);
    test::OnModal([](QWidget* modal) {
        auto* calendar = modal->findChild<QCalendarWidget*>("mcDate");
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate(2024, 2, 29));
        // Differs from the preset 29 February, so the date returned below can only come from the
        // selection made here. Turning the page afterwards leaves that selection alone.
        calendar->setSelectedDate(QDate(2024, 3, 4));
        // A change of the shown month does not close it.
        calendar->showNextMonth();
        EXPECT_TRUE(modal->isVisible());
        // Emits the calendar's own signal, which Qt sends when a day is confirmed with Enter or a
        // double click.
        calendar->activated(calendar->selectedDate());
    });
    ASSERT_TRUE(PickDate(QPoint(10, 10), date));
    EXPECT_EQ(date, EncodeDate(2024, 3, 4));
    // Queued before PickDate blocks. Escape makes it return false, and date keeps the 4 March
    // taken by the first call.
    test::KeyOnModal(Qt::Key_Escape);
    EXPECT_FALSE(PickDate(QPoint(10, 10), date));
    EXPECT_EQ(date, EncodeDate(2024, 3, 4));
}

}  // namespace
}  // namespace kx
