// The property editor against the real KxSrv4 on a 4.x database: a new
// property, the allowed values of a stored one, the refused combination of
// an array with a required value, and a refused save that keeps the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "client/ui/admin/schema/property_editor.h"
#include "client/ui/admin/schema/schema_editor_rows.h"
#include "common/language/language_manager.h"
#include "client/ui/admin/schema/property_editor_server.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Drives one property window per test through its widgets and actions, then reads the tables with
// separate queries to see what really reached them. The window is held in a QPointer because an
// accepted save destroys it: the pointer turning null is the sign that the answer came, and only
// then is the database read. Tests that end with the window still open close it through CloseNow.
// Most edit the seeded property {0, -1}, whose values are A, B and C; the refused save uses {0,
// -2} over a second connection.
class PropertyEditorServer : public test::PropertyEditorServerBase {};

TEST_P(PropertyEditorServer, PropertyEditorNewPropertySavesOnceItHasAName) {
    QPointer<TfrmProperty> editor = ShowPropertyEditor(nullptr, 0, &rec, {}, nullptr);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->acPost->isEnabled()) << "no name yet";
    EXPECT_EQ(editor->edName->accessibleName().toStdString(), "Název:");
    TypeName(editor, "Barva očí");
    EXPECT_TRUE(editor->acPost->isEnabled()) << "the kind of a new property counts as changed";
    editor->acPost->trigger();
    // The trigger only starts the save. Querying before the window is gone could read the table
    // before the row is there.
    ASSERT_TRUE(WaitUntil([&] { return editor.isNull(); })) << "the answer closes the window";
    const std::string id = IsqlValue("select PROPERTY_ID from PROPERTIES where NAME='Barva očí'");
    ASSERT_FALSE(id.empty());
    // coalesce turns a NULL into -99, so the check proves that the column is NULL and not merely
    // that the query gave back nothing.
    EXPECT_EQ(IsqlValue("select coalesce(REG_TYPE_ID, -99) from PROPERTIES where PROPERTY_ID=" + id), "-99");
}

TEST_P(PropertyEditorServer, PropertyEditorValuesOfAStoredPropertyLand) {
    QPointer<TfrmProperty> editor = OpenLoaded(&rec, {0, -1});
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->edName->text().toStdString(), "Phone");
    EXPECT_EQ(ShownValues(editor), (std::vector<std::string>{"A", "B", "C"}));
    editor->vstValues->clearSelection();
    editor->AddValue();
    // A, B and C hold rows 0 to 2, so the added value must be row 3.
    QTreeWidgetItem* added = editor->vstValues->topLevelItem(3);
    ASSERT_NE(added, nullptr);
    // The cell's in-place editor is closed first, so that it cannot write its own text over the
    // "D" set on the item.
    editor->vstValues->closePersistentEditor(added, 0);
    added->setText(0, "D");
    // The first value goes.
    editor->vstValues->clearSelection();
    editor->vstValues->topLevelItem(0)->setSelected(true);
    editor->acDelValue->trigger();
    // ShownValues skips hidden rows, so this holds whether a deleted value is taken out of the
    // tree or only hidden in it.
    EXPECT_EQ(ShownValues(editor), (std::vector<std::string>{"B", "C", "D"}));
    editor->acPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return editor.isNull(); }));
    EXPECT_EQ(IsqlValues("select DATA from PROPERTY_VALUES where PROPERTY_ID=-1 order by ORDER_ID"),
              (std::vector<std::string>{"B", "C", "D"}));
    // D is the third of the remaining values but keeps number 4: deleting A does not renumber the
    // others, and a gap in ORDER_ID is expected.
    EXPECT_EQ(IsqlValue("select ORDER_ID from PROPERTY_VALUES where PROPERTY_ID=-1 and DATA='D'"), "4");
}

TEST_P(PropertyEditorServer, PropertyEditorTypingFindsAValueByItsDataThenItsDataTo) {
    QPointer<TfrmProperty> editor = OpenLoaded(&rec, {0, -1});
    ASSERT_TRUE(editor);
    ASSERT_EQ(ShownValues(editor), (std::vector<std::string>{"A", "B", "C"}));
    // Maps a tree item to its index in State.Values, so the test does not rely on tree order and
    // state order being the same.
    const auto rowOf = [&](QTreeWidgetItem* item) { return static_cast<size_t>(SchemaRowOf(item)); };
    // A's data-to holds what no value's data begins with.
    editor->State.Values[rowOf(editor->vstValues->topLevelItem(0))].Data.DataTo = "zeta";
    const int interval = QApplication::keyboardInputInterval();
    // Types letters with a chosen gathering time in milliseconds and returns the value that ends
    // up current, or an empty string if none is. Each search starts from B, so neither expected
    // hit, A or C, can come from the row simply staying where it was.
    const auto typed = [&](const char* letters, int gather) {
        QApplication::setKeyboardInputInterval(gather);
        editor->vstValues->setCurrentItem(editor->vstValues->topLevelItem(1));
        QTest::keyClicks(editor->vstValues, letters);
        return editor->vstValues->currentItem() ? editor->vstValues->currentItem()->text(0).toStdString() : "";
    };
    // An hour of gathering joins Z and E into one search however slowly the test runs. No data
    // begins with "ze", so A is found through "zeta", and the case of the letters does not matter.
    EXPECT_EQ(typed("ZE", 3600 * 1000), "A") << "by the data-to when no data begins so";
    EXPECT_EQ(typed("c", 0), "C") << "a new search after the pause";
    // The interval belongs to the whole application, so it must be put back or later tests in this
    // process would search with a gathering time of 0.
    QApplication::setKeyboardInputInterval(interval);
    EXPECT_FALSE(editor->acPost->isEnabled()) << "a search changes nothing";
    CloseNow(editor);
}

// The memo beside the values holds the document part of the focused value;
// showing it is no change, typing into it is.
TEST_P(PropertyEditorServer, PropertyEditorValueDocumentTypedBesideTheListLands) {
    QPointer<TfrmProperty> editor = OpenLoaded(&rec, {0, -1});
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->mValueBinary->isEnabled()) << "the first value is focused";
    QTreeWidgetItem* b = editor->vstValues->topLevelItem(1);
    ASSERT_EQ(b->text(0).toStdString(), "B");
    editor->vstValues->clearSelection();
    editor->vstValues->setCurrentItem(b);
    // Current item and selection are separate states in Qt. Both are set, because the memo follows
    // the focused value and is disabled once a second one is selected.
    b->setSelected(true);
    EXPECT_FALSE(editor->acPost->isEnabled()) << "showing the document is no change";
    editor->vstValues->topLevelItem(2)->setSelected(true);
    EXPECT_FALSE(editor->mValueBinary->isEnabled()) << "two values selected";
    editor->vstValues->topLevelItem(2)->setSelected(false);
    ASSERT_TRUE(editor->mValueBinary->isEnabled());
    editor->mValueBinary->setPlainText("dokument B");
    // The typed text reaches the row's column 3 at once, before anything is saved.
    EXPECT_EQ(b->text(3).toStdString(), "dokument B");
    ASSERT_TRUE(editor->acPost->isEnabled());
    editor->acPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return editor.isNull(); }));
    // The cast turns the binary column into text that can be compared; 40 characters are ample for
    // the ten of "dokument B".
    EXPECT_EQ(IsqlValue("select cast(DATA_BINARY as varchar(40)) from PROPERTY_VALUES where PROPERTY_ID=-1 and DATA='B'"),
              "dokument B");
}

TEST_P(PropertyEditorServer, PropertyEditorCancelWithChangesAsksAndCancelKeepsThem) {
    QPointer<TfrmProperty> editor = OpenLoaded(&rec, {0, -1});
    ASSERT_TRUE(editor);
    TypeName(editor, "Telefon");
    std::string text, title;
    // The handler has to be in place before the trigger, since the modal question holds up the
    // triggering call until a button is clicked.
    test::OnModal([&](QWidget* box) {
        title = box->windowTitle().toStdString();
        for (QLabel* label : box->findChildren<QLabel*>()) text += label->text().toStdString();
        box->findChild<QPushButton*>("sbThird")->click();  // Cancel
    });
    editor->acCancel->trigger();
    // The texts of all labels in the box are joined, so equality also proves that no other label
    // adds a word.
    EXPECT_EQ(text, LangConst("MT_RECORDCHANGE", "Záznam byl změněn. Uložit změny?")) << "the question alone";
    EXPECT_EQ(title, LangConst("MT_QUESTION"));
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->edName->text().toStdString(), "Telefon");
    EXPECT_TRUE(editor->acPost->isEnabled());
    CloseNow(editor);
}

TEST_P(PropertyEditorServer, PropertyEditorRequiredArrayWarnsAndSendsNothing) {
    QPointer<TfrmProperty> editor = OpenLoaded(&rec, {0, -1});
    ASSERT_TRUE(editor);
    // Either setting alone may be valid; it is the pair that the save refuses. click() toggles the
    // box, so the test relies on the stored property not being required.
    editor->cbFlagEmpty->click();
    editor->rbArrayArray->click();
    std::string warning;
    test::OnModal([&](QWidget* box) {
        for (QLabel* label : box->findChildren<QLabel*>()) warning += label->text().toStdString();
        box->close();
    });
    editor->acPost->trigger();
    EXPECT_NE(warning.find("Nelze kombinovat pole (0-n) s povinným vyplněním."), std::string::npos);
    // The refusal comes before any request: Saving is still false right after the trigger, with no
    // waiting in between.
    EXPECT_FALSE(editor->Saving);
    EXPECT_FALSE(editor.isNull());
    EXPECT_EQ(IsqlValue("select FLAG_ARRAY from PROPERTIES where PROPERTY_ID=-1"), "0");
    CloseNow(editor);
}

TEST_P(PropertyEditorServer, PropertyEditorRefusedSaveKeepsTheWindowWithItsEdits) {
    // The order of these three matters. They are destroyed in reverse, so the session leaves the
    // list while its connection and manager still exist.
    TConnectionRec clerk;
    TConnectionsManager clerkManager(&ui);
    TClerkSession session(*this, clerkManager, clerk);
    ASSERT_TRUE(session.Ready);
    QPointer<TfrmProperty> editor = OpenLoaded(&clerk, {0, -2});
    ASSERT_TRUE(editor);
    TypeName(editor, "Pošta");
    editor->acPost->trigger();
    // Waits for either outcome, so a window that wrongly closes fails at the next line instead of
    // running into the timeout. The null test comes first because Saving may not be read from a
    // destroyed editor.
    ASSERT_TRUE(WaitUntil([&] { return editor.isNull() || !editor->Saving; }));
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->edName->text().toStdString(), "Pošta");
    EXPECT_TRUE(editor->acPost->isEnabled());
    EXPECT_EQ(editor->lbSaveFailure->text().toStdString(), "Access denied");
    EXPECT_EQ(IsqlValue("select NAME from PROPERTIES where PROPERTY_ID=-2"), "Mail");
    // The window must go before the clerk's connection, which is a local of this test.
    CloseNow(editor);
}

INSTANTIATE_TEST_SUITE_P(Gen, PropertyEditorServer, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
