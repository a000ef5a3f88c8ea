#include "client/ui/connections/errors_list_form.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/connections/input_line_dialog.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

TEST(ErrorsListTest, NewestFirstFocusedAndAtMostOneHundred) {
    TfrmErrorsList window;
    auto* list = window.findChild<QTreeWidget*>("vstList");
    auto* memo = window.findChild<QPlainTextEdit*>("mDetail");
    for (int i = 1; i <= 101; ++i)
        window.AddError(ekError, "srv", "commandFail", "cmd" + std::to_string(i), "first\\nsecond " + std::to_string(i));
    ASSERT_EQ(list->topLevelItemCount(), 100);
    EXPECT_EQ(list->topLevelItem(0)->text(2), "cmd101");
    EXPECT_EQ(list->topLevelItem(99)->text(2), "cmd2");
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_EQ(list->topLevelItem(0)->text(1), "first second 101");
    EXPECT_TRUE(memo->toPlainText().contains("first\nsecond 101")) << memo->toPlainText().toStdString();
    EXPECT_TRUE(memo->toPlainText().startsWith("Příkaz: cmd101"));
    window.Clear();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    window.Closing = true;  // the program ends: nothing more is taken
    window.AddError(ekError, "srv", "a", "c", "m");
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST(ErrorsListTest, EmptyListShowsItsTextCentred) {
    TfrmErrorsList window;
    window.resize(500, 400);
    auto* list = window.findChild<TEmptyTextTree*>("vstList");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->EmptyText.isEmpty());
    const QImage withText = list->viewport()->grab().toImage();
    const QString text = list->EmptyText;
    list->EmptyText.clear();
    const QImage blank = list->viewport()->grab().toImage();
    EXPECT_NE(withText, blank);
    // The text sits in the middle: the top rows of the area stay blank.
    EXPECT_EQ(withText.copy(0, 0, withText.width(), 10), blank.copy(0, 0, blank.width(), 10));
    list->EmptyText = text;
    window.AddError(ekError, "srv", "a", "c", "m");
    const QImage withRow = list->viewport()->grab().toImage();
    list->EmptyText.clear();
    EXPECT_EQ(withRow, list->viewport()->grab().toImage());  // with rows the text is not drawn at all
}

TEST(ErrorsListTest, InputLineCancelKeepsTheValue) {
    std::string value = "old";
    test::ClickOnModal("btnCancel");
    EXPECT_FALSE(InputLineDialog("Title", "Description", value));
    EXPECT_EQ(value, "old");
    test::OnModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Input dialog");
        dialog->findChild<QLineEdit*>("edInput")->setText("new");
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    EXPECT_TRUE(InputLineDialog("Title", "Description", value));
    EXPECT_EQ(value, "new");
}

}  // namespace
}  // namespace kx
