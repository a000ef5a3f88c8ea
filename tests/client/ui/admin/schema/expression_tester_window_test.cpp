// The expression tester window, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <filesystem>

#include "client/core/schema/expression_tester.h"
#include "client/ui/admin/schema/expression_tester_window.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Builds the dialog on a settings path inside a fresh temporary directory, works its widgets and
// reads the result memos back as plain text. Prepare fills a window that is never shown, while
// Execute runs it modally and hands the edited text back through its first argument. Settings are
// written on btnYes and read by the constructor, so the last case needs two windows, one after the
// other, on one path.
TEST(ExpressionTesterWindow, ParametersAndBothEvaluators) {
    test::TempDir dir;
    TfrmExpressionEval window(nullptr, (dir / "t.cfg").string());
    // The two parameter names share a prefix on purpose: :x has to take 2 and give 1+2=3, where a
    // mix-up with xy would give 6.
    window.Prepare("1+:x", "x=2,xy=5", true, true, false);
    EXPECT_FALSE(window.PageControl1->tabBar()->isHidden());
    EXPECT_EQ(window.PageControl1->currentWidget(), window.tsExpression);
    EXPECT_EQ(window.Memo1->toPlainText(), "Ok: 3");
    EXPECT_EQ(window.Memo2->toPlainText(), "Ok: 3");
    window.Edit1->setText("0/0");
    // The memo is read with no event loop in between, so setText alone must evaluate at once.
    EXPECT_EQ(window.Memo1->toPlainText(), "Chyba: výsledek je NAN");
    window.CheckBox2->click();  // off: its memo stays empty
    EXPECT_TRUE(window.Memo2->toPlainText().isEmpty());
}

TEST(ExpressionTesterWindow, RegExpModeSampleAndEnterReturnsOneLine) {
    test::TempDir dir;
    TfrmExpressionEval window(nullptr, (dir / "t.cfg").string());
    window.Prepare("", "", false, false, true);
    EXPECT_TRUE(window.PageControl1->tabBar()->isHidden());
    window.Edit2->setText("jan@firma.cz");
    EXPECT_EQ(window.mRegExpInfo->toPlainText(), "Zadejte Regulární výraz");
    window.mSpeedExpr->actions().front()->trigger();  // "Email"
    EXPECT_EQ(window.mRegExpInfo->toPlainText(), "Ok: True");

    std::string expression = "^a\nb$";
    // Execute blocks in its own event loop, so the key press is queued first and delivered from
    // inside that loop. Without it the call would wait for input for ever.
    QTimer::singleShot(0, [&window] {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(window.mRegExp, &enter);
    });
    EXPECT_TRUE(window.Execute(expression, "", false, false, true));
    // The line break between a and b is dropped on return, which joins "^a\nb$" into "^ab$".
    EXPECT_EQ(expression, "^ab$");
    EXPECT_FALSE(std::filesystem::exists(dir / "t.cfg"));  // Enter writes no settings
}

TEST(ExpressionTesterWindow, LanguageHelpAppendsConstructsAndTheLibraryIsTheLastSample) {
    test::TempDir dir;
    TfrmExpressionEval window(nullptr, (dir / "t.cfg").string());
    window.Prepare("", "", false, false, true);
    const auto groups = window.mLangHelp->actions();
    ASSERT_EQ(groups.size(), 10);
    const auto item = [&](int group, int index) { return groups[group]->menu()->actions()[index]; };
    struct TCase {
        int group, index;
        const char* caption;
        const char* after;
    } cases[] = {
        {0, 0, "Bell \\a", "x\\a"},
        {5, 1, "Named group (?<name>)", "x\\a(?<name>)"},
        {9, 0, "Ignore Case On (?i:)", "x\\a(?<name>)(?i:)"},
        {9, 3, "Multiline Off (?-m:)", "x\\a(?<name>)(?i:)"},  // no hint: nothing inserted
    };
    window.mRegExp->setPlainText("x");
    // The cases build on each other: every "after" holds the text left by the rows before it, so
    // their order matters.
    for (const TCase& c : cases) {
        EXPECT_EQ(item(c.group, c.index)->text().toStdString(), c.caption);
        item(c.group, c.index)->trigger();
        EXPECT_EQ(window.mRegExp->toPlainText().toStdString(), c.after) << c.caption;
    }
    EXPECT_EQ(groups[9]->menu()->actions().size(), 10);
    QAction* library = window.mSpeedExpr->actions().back();
    EXPECT_EQ(library->objectName(), "miRegExpLibrary");
    EXPECT_TRUE(library->data().toString().startsWith("https://"));
}

TEST(ExpressionTesterWindow, YesWritesSettingsANewWindowReads) {
    test::TempDir dir;
    // Only the temporary directory exists at this point. Saving has to create "desk" itself, or
    // the second window would find nothing to read.
    const std::string file = (dir / "desk" / "frmExpressionEval.cfg").string();
    {
        TfrmExpressionEval window(nullptr, file);
        window.Edit1->setText(":a*2");
        window.sg1->setItem(0, 0, new QTableWidgetItem("a"));
        window.sg1->setItem(0, 1, new QTableWidgetItem("4"));
        window.CheckBox1->setChecked(true);
        window.btnYes->click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    TfrmExpressionEval again(nullptr, file);
    EXPECT_EQ(again.Edit1->text(), ":a*2");
    EXPECT_TRUE(again.CheckBox1->isChecked());
    EXPECT_FALSE(again.CheckBox2->isChecked());
    // Fatal, because the next line dereferences the cell.
    ASSERT_NE(again.sg1->item(0, 1), nullptr);
    EXPECT_EQ(again.sg1->item(0, 1)->text(), "4");
    EXPECT_EQ(again.PageControl1->currentWidget(), again.tsRegExp);
}

}  // namespace
}  // namespace kx
