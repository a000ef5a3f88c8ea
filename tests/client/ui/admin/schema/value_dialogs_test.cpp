// The default value dialog and the code-list value dialog, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "client/core/records/reg_lists.h"
#include "client/ui/admin/schema/property_value_dialog.h"
#include "client/ui/admin/schema/reg_list_value_dialog.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

// Fills the two value dialogs, changes their fields in code and compares what comes back. Fill
// loads a value into the fields and Store writes the fields to the caller's variables, while
// EditPropValue and EditRegListValue run modally and return whether the change was confirmed. A
// modal call blocks, so a test queues its key press or rejection on the event loop before making
// the call.
void UseCzechTexts() {
    const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
    UseCompiledFiles = false;
    LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
    ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
}

TEST(ValueDialogs, PropValueRowsFollowKindAndSpecialKind) {
    UseCzechTexts();
    struct TCase {
        int specialKind, kind;
        bool dataTo, extension;
        // The design height holds all rows, and each row not shown takes one kRowShrink off. A
        // date shows neither the second value nor the extension, so two are taken off.
        int height;
    } cases[] = {
        {0, 0, false, true, TfrmPropValue::kDesignHeight - TfrmPropValue::kRowShrink},
        {4, 0, false, true, TfrmPropValue::kDesignHeight - TfrmPropValue::kRowShrink},
        {2, 1, true, true, TfrmPropValue::kDesignHeight},
        {0, 3, false, false, TfrmPropValue::kDesignHeight - 2 * TfrmPropValue::kRowShrink},  // a date
        {3, 16, true, false, TfrmPropValue::kDesignHeight - TfrmPropValue::kRowShrink},
    };
    for (const auto& c : cases) {
        TfrmPropValue dialog;
        dialog.Fill("1", "2", "ks", c.specialKind, c.kind);
        SCOPED_TRACE(testing::Message() << c.specialKind << "/" << c.kind);
        EXPECT_EQ(dialog.DataToShown(), c.dataTo);
        EXPECT_EQ(dialog.ExtensionShown(), c.extension);
        EXPECT_EQ(dialog.height(), c.height);
        // A label that begins with STR_ would show a text key instead of a translated text.
        EXPECT_FALSE(dialog.lbData->text().startsWith("STR_"));
        EXPECT_FALSE(dialog.lbDataTo->text().startsWith("STR_"));
        EXPECT_TRUE(dialog.lbData->text().endsWith(':'));
    }
}

TEST(ValueDialogs, PropValueStoresEditedPartsOnly) {
    TfrmPropValue dialog;
    dialog.Fill("5", "old-to", "ks", 0, 1);
    EXPECT_EQ(dialog.edData->text(), "5");
    dialog.edData->setText("");  // cleared: empty, not a converted "0"
    dialog.edExtension->setText("kg");
    std::string data = "5", dataTo = "old-to", extension = "ks";
    dialog.Store(data, dataTo, extension);
    EXPECT_EQ(data, "");
    EXPECT_EQ(dataTo, "old-to");  // not shown for special kind 0
    EXPECT_EQ(extension, "kg");

    // Blanks at both ends are dropped on storing, so " 12 " comes back as "12".
    dialog.edData->setText(" 12 ");
    dialog.Store(data, dataTo, extension);
    EXPECT_EQ(data, "12");
}

// Presses a key on the dialog that is open modally once the loop runs.
void PressOnModal(int key) {
    // A zero timer fires when the event loop next runs, which is inside the modal call made
    // afterwards. The key is captured by value because this function has returned by then.
    QTimer::singleShot(0, [key] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(modal, &press);
    });
}

TEST(ValueDialogs, PropValueEscapeKeepsTextsEnterConfirms) {
    std::string data = "a", dataTo = "b", extension = "c";
    PressOnModal(Qt::Key_Escape);
    EXPECT_FALSE(EditPropValue(data, dataTo, extension, QPoint(10, 10), 2, 0));
    EXPECT_EQ(data + dataTo + extension, "abc");
    PressOnModal(Qt::Key_Return);
    EXPECT_TRUE(EditPropValue(data, dataTo, extension, QPoint(10, 10), 2, 0));
    EXPECT_EQ(data + dataTo + extension, "abc");
}

struct TRegFixture {
    TRegLists lists;
    // Obtained from lists, which therefore has to be declared before it.
    TRegList* list = lists.addRegTypeID(3);
    TRegListValue value;
    TRegFixture() {
        value.LIST_ID = "1";
        value.NAME_SHORT = "A";
        value.NAME = "Alfa";
        value.SUBTYPE_ID = 99;  // not among the list's subtypes
    }
};

TEST(ValueDialogs, RegListValueChangeIsExact) {
    TRegFixture f;
    TfrmEditRegListValue dialog;
    dialog.Fill(f.value, *f.list);
    EXPECT_EQ(dialog.cmbSUBTYPE->currentIndex(), -1);
    TRegListValue copy = f.value;
    // Unknown subtype: none is stored, which is a change.
    EXPECT_TRUE(dialog.Store(copy));
    EXPECT_EQ(copy.SUBTYPE_ID, 0);

    // 0 is what the dialog stores for no subtype, so an untouched value now compares equal.
    f.value.SUBTYPE_ID = 0;
    dialog.Fill(f.value, *f.list);
    copy = f.value;
    EXPECT_FALSE(dialog.Store(copy));  // nothing changed, empty note

    f.value.NOTE = "řádek";
    dialog.Fill(f.value, *f.list);
    copy = f.value;
    EXPECT_TRUE(dialog.Store(copy));  // the note gains its final line break
    EXPECT_EQ(copy.NOTE, "řádek\r\n");
    // Filled again with the note that already ends in a line break: no second one is added, and
    // Store reports no change.
    dialog.Fill(copy, *f.list);
    TRegListValue again = copy;
    EXPECT_FALSE(dialog.Store(again));

    dialog.edName->setText("alfa");  // case counts
    EXPECT_TRUE(dialog.Store(again));
}

TEST(ValueDialogs, RegListValueNeedsBothNames) {
    TRegFixture f;
    TfrmEditRegListValue dialog;
    dialog.Fill(f.value, *f.list);
    dialog.edName->setText("");
    dialog.show();
    dialog.sbOK->click();
    EXPECT_TRUE(dialog.isVisible());
    // Rejected is 0, the result a dialog has before it ends. Together with the visible window it
    // shows that OK was refused and did not close the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.edName->setText("B");
    dialog.sbOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ValueDialogs, RegListValueCancelLeavesValue) {
    TRegFixture f;
    // The name is changed before the dialog is rejected, so the check below shows that edits stay
    // in the dialog's fields until they are confirmed.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>("edName")->setText("Jiné");
        dialog->reject();
    });
    EXPECT_FALSE(EditRegListValue(f.value, *f.list));
    EXPECT_EQ(f.value.NAME, "Alfa");
}

}  // namespace
}  // namespace kx
