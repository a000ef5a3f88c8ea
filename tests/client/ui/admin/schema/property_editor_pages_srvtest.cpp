// The property editor's code-list and value-flag pages against the real
// KxSrv4 on a 4.x database that the client takes for 4.0.3.0 (the first
// with code lists):
// the code list Units (3) holds "kg" with the child "g", and the property
// Jednotka (-3) draws its values from it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "client/core/caches/user_record_lists.h"
#include "client/core/records/reg_lists.h"
#include "client/ui/admin/schema/reg_list_value_dialog.h"
#include "client/ui/admin/schema/property_editor_server.h"
#include "common/ui/controls/colour_drawing.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Opens property editors on a seeded database and follows each edit in the editor's trees, in the
// session's cached code lists and value flags, and in the tables. The base class provides the
// server, the login and the record of sent lines; the seeds here add one code list and two
// properties that use it. OpenUnits returns only once the list has arrived, so a case can work on
// rows at once. Saving destroys the editor, which the cases see as a null QPointer, while CloseNow
// leaves without saving. A modal dialog is answered by a handler set before the action that opens
// it.
class PropertyEditorPagesServer : public test::PropertyEditorServerBase {
protected:
    std::vector<std::string> SeedStatements() const override {
        // The base statements run first, and the order below matters as well: kg (31) is inserted
        // before g (32), which names it as its parent.
        std::vector<std::string> s = PropertyEditorServerBase::SeedStatements();
        s.insert(s.end(),
                 {"INSERT INTO REG_SUBTYPES (TYPE_ID, SUBTYPE_ID, NAME, SELECTABLE) VALUES (3, 1, 'Hmotnost', 1)",
                  "INSERT INTO REG_LIST (LIST_ID, TYPE_ID, LIST_LEVEL, NAME_SHORT, NAME, SUBTYPE_ID) "
                  "VALUES (31, 3, 0, 'kg', 'Kilogram', 1)",
                  "INSERT INTO REG_LIST (LIST_ID, TYPE_ID, LIST_PARENT_ID, LIST_LEVEL, NAME_SHORT, NAME) "
                  "VALUES (32, 3, 31, 1, 'g', 'Gram')",
                  "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, SPECIAL_KIND, REG_TYPE_ID) "
                  "VALUES (-3, 'Jednotka', 0, 4, 3)",
                  "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, SPECIAL_KIND, REG_TYPE_ID) "
                  "VALUES (-4, 'Jednotka balení', 0, 4, 3)"});
        return s;
    }
    // The server opens 4.0.0.x databases only (their code lists it serves);
    // the client offers code lists from 4.0.3.0 on, so it is told that.
    void SetUp() override {
        PropertyEditorServerBase::SetUp();
        // A fatal failure in the base SetUp returns only from that method, so it has to be checked
        // here before going on.
        if (HasFatalFailure()) return;
        rec.DbVersion = {4, 0, 3, 0};
    }
    TKartexOpenDatabase* Session() { return list.FindByConnection(&rec, true); }

    // The editor on Jednotka with its code list shown.
    TfrmProperty* OpenUnits(int64_t id = -3) {
        TfrmProperty* editor = OpenLoaded(&rec, {0, id});
        // Without an editor the wait is skipped, and the caller gets nullptr in both failure
        // cases. Rows alone are not enough, as the connection may still be busy with other loads.
        if (!editor || !WaitUntil([&] {
                return editor->vstRegList->topLevelItemCount() > 0 && !ConnectionBusy(rec.Socket.get());
            }))
            return nullptr;
        return editor;
    }
    static QTreeWidgetItem* Row(TfrmProperty* editor, const char* shortName) {
        // The search covers column 0, the short name, and goes down into child rows; without the
        // recursive flag g under kg would not be found.
        const auto found = editor->vstRegList->findItems(shortName, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.isEmpty() ? nullptr : found.front();
    }
    // The current row and the selected rows are separate states in a tree widget. Both are set, so
    // an action works on the same row whichever of them it uses.
    static void SelectOnly(QTreeWidget* tree, QTreeWidgetItem* item) {
        tree->clearSelection();
        tree->setCurrentItem(item);
        item->setSelected(true);
    }
};

TEST_P(PropertyEditorPagesServer, PropertyEditorCodeListValuesLandAndTheListIsReadAgain) {
    // A QPointer, because the editor is destroyed after saving and the wait below must notice that
    // without touching freed memory.
    QPointer<TfrmProperty> editor = OpenUnits();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(Sent("getRegListTypes "));
    EXPECT_TRUE(Sent("getRegList \"key=3\""));
    EXPECT_TRUE(editor->rbRegList->isChecked());
    EXPECT_EQ(editor->cbRegListType->currentText().toStdString(), "3 - Units");
    EXPECT_FALSE(editor->vstRegList->isHidden());
    EXPECT_TRUE(editor->pValues->isHidden());
    EXPECT_FALSE(editor->acPost->isEnabled()) << "what arrived is no change";
    QTreeWidgetItem* kg = Row(editor, "kg");
    ASSERT_NE(kg, nullptr);
    ASSERT_EQ(kg->childCount(), 1);
    EXPECT_EQ(kg->child(0)->text(1).toStdString(), "Gram");

    // A new value under kg, through the value dialog; the stored g goes.
    SelectOnly(editor->vstRegList, kg);
    // Set before the action is triggered: the trigger does not return until the dialog has closed,
    // and nothing after it could answer the dialog.
    test::OnModal([](QWidget* w) {
        auto* dialog = static_cast<TfrmEditRegListValue*>(w);
        dialog->edNAME_SHORT->setText("mg");
        dialog->edName->setText("Miligram");
        dialog->sbOK->click();
    });
    editor->acAddValue->trigger();
    // Looked up again instead of using the earlier pointer, so the check does not depend on the
    // row object surviving the insertion.
    kg = Row(editor, "kg");
    ASSERT_NE(kg, nullptr);
    ASSERT_EQ(kg->childCount(), 2);
    SelectOnly(editor->vstRegList, Row(editor, "g"));
    editor->acDelValue->trigger();
    EXPECT_EQ(Row(editor, "g"), nullptr);
    ASSERT_NE(Row(editor, "mg"), nullptr);
    ASSERT_TRUE(editor->acPost->isEnabled());
    editor->acPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return editor.isNull(); }));
    EXPECT_EQ(IsqlValues("select NAME_SHORT from REG_LIST where TYPE_ID=3 order by NAME_SHORT"),
              (std::vector<std::string>{"kg", "mg"}));
    // The new value was added while kg was selected, so its parent is kg's id 31 and its level is
    // kg's 0 plus 1.
    EXPECT_EQ(IsqlValue("select LIST_PARENT_ID from REG_LIST where NAME_SHORT='mg'"), "31");
    EXPECT_EQ(IsqlValue("select LIST_LEVEL from REG_LIST where NAME_SHORT='mg'"), "1");
    EXPECT_EQ(IsqlValue("select REG_TYPE_ID from PROPERTIES where PROPERTY_ID=-3"), "3");

    // The list gained values: the next editor reads it again, with the server's ids.
    const TRegList* cached = Session()->RegLists.FindList(3);
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(cached->MustReadAgain());
    // Cleared so that the request found below can only come from the second editor.
    sent.clear();
    QPointer<TfrmProperty> again = OpenUnits();
    ASSERT_TRUE(again);
    EXPECT_TRUE(Sent("getRegList \"key=3\""));
    QTreeWidgetItem* mg = Row(again, "mg");
    ASSERT_NE(mg, nullptr);
    EXPECT_EQ(mg->parent(), Row(again, "kg"));
    CloseNow(again);
}

TEST_P(PropertyEditorPagesServer, PropertyEditorCodeListFindsTypedShortNameThenName) {
    QPointer<TfrmProperty> editor = OpenUnits();
    ASSERT_TRUE(editor);
    // The interval holds for the whole application, so the old value is kept and put back after
    // typing.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(3600 * 1000);  // the letters make one text
    SelectOnly(editor->vstRegList, Row(editor, "kg"));
    // The first letter alone fits the short name g, but "gra" begins neither kg nor g. The search
    // then goes to the names and finds "Gram", regardless of case.
    QTest::keyClicks(editor->vstRegList, "gra");
    QApplication::setKeyboardInputInterval(interval);
    EXPECT_EQ(editor->vstRegList->currentItem(), Row(editor, "g")) << "no short name begins so: found by the name";
    EXPECT_EQ(editor->vstRegList->selectedItems(), QList<QTreeWidgetItem*>{Row(editor, "g")});
    EXPECT_FALSE(editor->acPost->isEnabled()) << "a search changes nothing";
    CloseNow(editor);
}

TEST_P(PropertyEditorPagesServer, PropertyEditorCodeListEditsNotSavedAreReadAgain) {
    QPointer<TfrmProperty> editor = OpenUnits();
    ASSERT_TRUE(editor);
    SelectOnly(editor->vstRegList, Row(editor, "g"));
    editor->acDelValue->trigger();
    EXPECT_EQ(Row(editor, "g"), nullptr);
    CloseNow(editor);
    // The deletion was made only in the client, so both rows are still stored.
    EXPECT_EQ(IsqlValue("select count(*) from REG_LIST where TYPE_ID=3"), "2");
    const TRegList* cached = Session()->RegLists.FindList(3);
    ASSERT_NE(cached, nullptr);
    // The unsaved edit had changed the shared cache, so the list has to be marked for reading
    // again, or the next editor would show it without g.
    EXPECT_TRUE(cached->MustReadAgain()) << "the cache holds no deletion that never happened";
    QPointer<TfrmProperty> again = OpenUnits();
    ASSERT_TRUE(again);
    EXPECT_NE(Row(again, "g"), nullptr);
    CloseNow(again);
}

// Two editors show one cached code list: an edit in one shows in the other,
// and when the list is read again the other asks for it and never works on
// a value that went.
TEST_P(PropertyEditorPagesServer, PropertyEditorCodeListSharedByTwoEditorsStaysCurrentInBoth) {
    // The two properties use the same code list 3, so both editors work on one cached list.
    QPointer<TfrmProperty> first = OpenUnits(-3);
    QPointer<TfrmProperty> second = OpenUnits(-4);
    ASSERT_TRUE(first && second);
    // The row about to go is made current in the second editor too, so that editor has to cope
    // with losing it.
    SelectOnly(second->vstRegList, Row(second, "g"));
    SelectOnly(first->vstRegList, Row(first, "g"));
    first->acDelValue->trigger();
    EXPECT_EQ(Row(second, "g"), nullptr) << "the shared cache shows the deletion in both";
    sent.clear();
    CloseNow(first);  // not saved: the list is read again
    // The first editor is closed, so this request is made for the one still open.
    EXPECT_TRUE(Sent("getRegList \"key=3\""));
    ASSERT_TRUE(WaitUntil([&] { return Row(second, "g") != nullptr && !ConnectionBusy(rec.Socket.get()); }));
    // The earlier row was removed and g came back with the new load, so it has to be selected
    // afresh.
    SelectOnly(second->vstRegList, Row(second, "g"));
    second->acDelValue->trigger();
    EXPECT_EQ(Row(second, "g"), nullptr);
    ASSERT_TRUE(second->acPost->isEnabled());
    second->acPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return second.isNull(); }));
    EXPECT_EQ(IsqlValues("select NAME_SHORT from REG_LIST where TYPE_ID=3"), std::vector<std::string>{"kg"});
}

TEST_P(PropertyEditorPagesServer, PropertyEditorValueFlagsChangeInTheSessionAndSaveWithoutACommand) {
    TKartexOpenDatabase* session = Session();
    // The flags are set before the editor opens, since it fills its rows from the session.
    session->ValueFlags.clear();
    TObjPropValueFlag phone;
    phone.PropertyKey = {0, -1};
    phone.Data = "A";
    phone.Color = 0x0000FF;
    SetObjPropValueFlagMode(phone);
    // A copy that differs only in its property key, so the key alone can be the reason for hiding
    // its row.
    TObjPropValueFlag mail = phone;
    mail.PropertyKey = {0, -2};
    // Rows follow the order of this list: index 0 is the hidden mail flag, index 1 the phone flag
    // edited below.
    session->ValueFlags = {mail, phone};
    QPointer<TfrmProperty> editor = OpenLoaded(&rec, {0, -1});
    ASSERT_TRUE(editor);
    QTreeWidget* flags = editor->vstFlagValues;
    ASSERT_EQ(flags->topLevelItemCount(), 2);
    EXPECT_TRUE(flags->topLevelItem(0)->isHidden()) << "a flag of another property";
    QTreeWidgetItem* shown = flags->topLevelItem(1);
    EXPECT_EQ(shown->text(0).toStdString(), "A");
    EXPECT_FALSE(editor->acPost->isEnabled());

    // Texts are cut to their lengths; the match mode follows the filled parts.
    shown->setText(1, "Z");
    // Twenty characters go in and sixteen are kept, as the check on Extension shows.
    shown->setText(2, QString(20, 'x'));
    shown->setText(4, "Pozor");
    // A reference into the list, which holds only until the list grows. After the new flag is
    // added further down, the entries are reached by index again.
    const TObjPropValueFlag& edited = session->ValueFlags[1];
    EXPECT_EQ(edited.DataTo, "Z");
    EXPECT_EQ(edited.Extension, std::string(16, 'x'));
    EXPECT_EQ(edited.Text, "Pozor");
    EXPECT_EQ(edited.MatchMode, 0) << "D, DTo and Ext filled";
    EXPECT_EQ(session->ValueFlags[0].DataTo, "") << "the other property's flag is untouched";

    flags->setCurrentItem(shown);
    // The colour dialog blocks the trigger below, so its answer has to be waiting beforehand.
    test::OnModal([](QWidget* w) {
        auto* dialog = static_cast<QColorDialog*>(w);
        dialog->setCurrentColor(QColor(0, 0, 255));
        dialog->accept();
    });
    editor->acFlagColor->trigger();
    EXPECT_EQ(session->ValueFlags[1].Color, static_cast<uint32_t>(FromQColor(QColor(0, 0, 255))));

    // A new flag of this property; removing it focuses the row before it.
    editor->acFlagAdd->trigger();
    // The new flag is appended at index 2, with the key of the property being edited and the
    // default colour.
    ASSERT_EQ(session->ValueFlags.size(), 3u);
    EXPECT_TRUE(SameKey(session->ValueFlags[2].PropertyKey, {0, -1}));
    EXPECT_EQ(session->ValueFlags[2].Color, kDefaultFlagColor);
    editor->acFlagDel->trigger();
    ASSERT_EQ(session->ValueFlags.size(), 2u);
    // Fatal, because the text of the current row is read next.
    ASSERT_NE(flags->currentItem(), nullptr);
    EXPECT_EQ(flags->currentItem()->text(4).toStdString(), "Pozor");

    // Only flags changed: the window closes and sends nothing.
    ASSERT_TRUE(editor->acPost->isEnabled());
    // Cleared just before saving, so the loop below looks only at lines sent by the save itself.
    sent.clear();
    editor->acPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return editor.isNull(); }));
    for (const std::string& line : sent) EXPECT_EQ(line.find("updateProperties"), std::string::npos) << line;
    // The edit outlives the editor, because the flags belong to the session.
    EXPECT_EQ(session->ValueFlags[1].Text, "Pozor");
}

// Runs the cases for the V4 generation alone.
INSTANTIATE_TEST_SUITE_P(Gen, PropertyEditorPagesServer, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
