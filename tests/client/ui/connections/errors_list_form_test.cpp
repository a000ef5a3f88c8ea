#include "client/ui/connections/errors_list_form.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>

#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/connections/input_line_dialog.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/system_colours.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

// The text of row i, column c of the list.
std::string Cell(TVirtualStringTree* list, int row, int column) {
    PVirtualNode node = list->GetFirst();
    for (int i = 0; node && i < row; ++i) node = list->GetNextSibling(node);
    return node ? list->Text(node, column) : "<no row>";
}

TEST(ErrorsListTest, NewestFirstFocusedAndAtMostOneHundred) {
    TfrmErrorsList window;
    auto* list = window.findChild<TVirtualStringTree*>("vstList");
    auto* memo = window.findChild<QPlainTextEdit*>("mDetail");
    for (int i = 1; i <= 101; ++i)
        window.AddError(ekError, "srv", "commandFail", "cmd" + std::to_string(i), "first\\nsecond " + std::to_string(i));
    ASSERT_EQ(list->TotalCount(), 100u);
    EXPECT_EQ(Cell(list, 0, 2), "cmd101");
    EXPECT_EQ(Cell(list, 99, 2), "cmd2");
    EXPECT_EQ(list->FocusedNode(), list->GetFirst());
    EXPECT_EQ(Cell(list, 0, 1), "first second 101");
    EXPECT_TRUE(memo->toPlainText().contains("first\nsecond 101")) << memo->toPlainText().toStdString();
    EXPECT_TRUE(memo->toPlainText().startsWith("Příkaz: cmd101"));
    window.Clear();
    EXPECT_EQ(list->TotalCount(), 0u);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    window.Closing = true;  // the program ends: nothing more is taken
    window.AddError(ekError, "srv", "a", "c", "m");
    EXPECT_EQ(list->TotalCount(), 0u);
}

// The header is drawn by the shared painter: a shadow line along its bottom
// and a gradient from the list's colour down to the header's.
TEST(ErrorsListTest, HeaderIsDrawnByTheSharedPainter) {
    TfrmErrorsList window;
    window.resize(500, 400);
    auto* list = window.findChild<TVirtualStringTree*>("vstList");
    list->Color = RGBColor(0, 0, 0);
    list->Header()->Background = RGBColor(0, 0, 240);
    list->Header()->setFixedHeight(20);
    window.show();
    const QImage header = list->Header()->grab().toImage();
    ASSERT_EQ(header.height(), 20);
    for (int x : {10, header.width() - 5}) {  // a column, and the area after the last column
        SCOPED_TRACE(x);
        EXPECT_EQ(header.pixelColor(x, 19), ToQColor(clBtnShadow));
        EXPECT_LT(header.pixelColor(x, 1).blue(), 40);
        EXPECT_GT(header.pixelColor(x, 17).blue(), 200);
    }
}

// Each row shows the journal image of its kind.
TEST(ErrorsListTest, RowsShowTheJournalImageOfTheirKind) {
    TfrmDM dm;
    dm.DataModuleCreate();
    TfrmErrorsList window;
    window.TakeImages(dm);
    window.resize(500, 400);
    auto* list = window.findChild<TVirtualStringTree*>("vstList");
    window.AddError(ekWarning, "srv", "a", "c", "m");
    window.show();
    const QImage withImages = list->viewport()->grab().toImage();
    TfrmErrorsList plain;
    plain.resize(500, 400);
    plain.AddError(ekWarning, "srv", "a", "c", "m");
    plain.show();
    auto* plainList = plain.findChild<TVirtualStringTree*>("vstList");
    EXPECT_NE(withImages, plainList->viewport()->grab().toImage());
}

TEST(ErrorsListTest, EmptyListShowsItsTextCentred) {
    TfrmErrorsList window;
    window.resize(500, 400);
    auto* list = window.findChild<TEmptyTextVTree*>("vstList");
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
