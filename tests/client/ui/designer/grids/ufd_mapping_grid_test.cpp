// The designer's mapping grid over a real code generation buffer: which rows
// each mapping shows, what choosing in them does, and what is saved.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/grids/grid_driving.h"
#include "client/ui/designer/grids/ufd_mapping_grid.h"
#include "common/language/language_manager.h"
#include "common/templates/forms/form_template.h"

namespace kx {
namespace {

// Selects controls in the mapping grid and edits their mapping through the row editors. The rows
// shown depend on what the mapping already holds, so a choice in one row makes others appear or
// vanish, and a step may only use rows that the steps before it brought up. Keys come from a
// picker callback, which the fixture replaces with one that records the request and returns a
// prepared key. Edit1 starts with a stored mapping, while Image1 and ListBox1 start without one.
const char* kMappingForm =
    "object Card: TForm\r\n"
    "  object Edit1: TEdit\r\n  end\r\n"
    "  object ListBox1: TListBox\r\n  end\r\n"
    "  object Image1: TImage\r\n  end\r\n"
    "end\r\n";

// EDIT1 carries two attributes with no row of their own, is_array and custom, to show that an edit
// preserves them. The select named items becomes an extra entry at the end of the source list,
// chosen as entry 7.
std::string MappingStored() {
    return std::string("<FORM name=\"Card\"><MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[") + kMappingForm +
           "]]></MAIN><MAPPING><EDIT1 kind=\"specific\" source=\"PROPERTY.VALUE\" key_db=\"1\" key_id=\"2\" "
           "data_part=\"data\" is_array=\"1\" custom=\"c\"/></MAPPING>"
           "<SELECT_SQL name=\"items\"><![CDATA[select 1 from RDB$DATABASE]]></SELECT_SQL></FORM>";
}

class FormDesignerMappingGrid : public ::testing::Test {
protected:
    void SetUp() override {
        buffer = TBuffer::CreateFromStream({}, &form, MappingStored());
        grid.SetBuffer(buffer.get());
        // Plays the user's dialog: it notes which picker was asked for and returns true only when
        // the prepared key is not empty, so clearing picked acts as a cancel.
        grid.SetKeyPicker([this](TMappingPicker picker, const TRPL_KEY&, const QRect&, TPickedKey& out) {
            pickers.push_back(picker);
            out = picked;
            return !picked.Key.IsEmpty();
        });
    }
    TComponentText* Child(const char* name) {
        for (TComponentText& c : form.Children)
            if (c.Name == name) return &c;
        return nullptr;
    }
    void Show(const char* name) { grid.ShowSelectedMapping({Child(name)}, &form); }
    void Choose(int row, int entry) { test::ChooseInGrid(grid, row, entry); }
    void Type(int row, const char* text) { test::TypeInGrid(grid, row, text); }
    // The key row must already be shown, which takes a source that uses a key. The events are
    // processed afterwards so that the rows are rebuilt before the next check.
    void Pick() {
        auto* button = qobject_cast<QPushButton*>(grid.Editor(mrKey));
        ASSERT_TRUE(button);
        button->click();
        QCoreApplication::processEvents();
    }

    TComponentText form;
    std::unique_ptr<TBuffer> buffer;
    TMappingGrid grid;
    // What the next pick returns; a test changes it before calling Pick.
    TPickedKey picked{{1, 7}, "Cena"};
    std::vector<TMappingPicker> pickers;
};

using Rows = std::vector<int>;

TEST_F(FormDesignerMappingGrid, TwoControlsOrTheFormShowNoRows) {
    grid.ShowSelectedMapping({Child("Edit1"), Child("Image1")}, &form);
    EXPECT_TRUE(grid.RowKinds().empty());
    EXPECT_EQ(grid.CurrentMapping(), nullptr);
    // The form is passed both as the selected component and as the root, and being the root is
    // what leaves it without rows.
    grid.ShowSelectedMapping({&form}, &form);
    EXPECT_TRUE(grid.RowKinds().empty());
}

TEST_F(FormDesignerMappingGrid, RowsGrowAsTheMappingIsFilled) {
    Show("Image1");
    QSignalSpy modified(&grid, &TMappingGrid::Modified);
    struct TStep {
        const char* What;
        std::function<void()> Do;
        Rows Expected;
    };
    // Each step continues from the mapping the last one left. Picking the key adds the data part,
    // going to OBJECT drops it together with the index, and a select has no key row at all. For a
    // select the field's name decides the rest: DATA_BINARY asks for a destination, an ordinary
    // column for a name and a barcode type.
    const std::vector<TStep> steps = {
        {"new mapping", [] {}, Rows{mrSource}},
        {"choose PROPERTY", [&] { Choose(mrSource, 2); }, Rows{mrSource, mrField, mrKey, mrIndex}},
        {"pick a property", [&] { Pick(); }, Rows{mrSource, mrField, mrKey, mrIndex, mrDataPart}},
        {"choose OBJECT", [&] { Choose(mrSource, 1); }, Rows{mrSource, mrField, mrKey}},
        {"choose the select", [&] { Choose(mrSource, 7); }, Rows{mrSource, mrField}},
        {"type DATA_BINARY", [&] { Type(mrField, "DATA_BINARY"); }, Rows{mrSource, mrField, mrDestination}},
        {"type a column", [&] { Type(mrField, "PRICE"); }, Rows{mrSource, mrField, mrSelColumnName, mrBarcodeType}},
        {"choose EAN_13", [&] { Choose(mrBarcodeType, 1); },
         Rows{mrSource, mrField, mrSelColumnName, mrBarcodeType, mrFormatted}},
    };
    for (const TStep& step : steps) {
        step.Do();
        EXPECT_EQ(grid.RowKinds(), step.Expected) << step.What;
    }
    const TMapping* m = grid.CurrentMapping();
    EXPECT_TRUE(m->FIsSQL);
    EXPECT_EQ(m->FSourceObject, "items");
    EXPECT_EQ(m->FSourceField, "PRICE");
    EXPECT_EQ(m->FBarcodeType, "EAN_13");
    // One entry although the source was changed three times: the picker is opened by the key
    // button alone, and its kind follows the source then chosen.
    EXPECT_EQ(pickers, (std::vector<TMappingPicker>{TMappingPicker::Property}));
    // Eight steps less the first, which does nothing; each of the others reports exactly one
    // modification.
    EXPECT_EQ(modified.count(), 7);
}

TEST_F(FormDesignerMappingGrid, RelationRowsOfAListControlFollowTheSelectionSource) {
    Show("ListBox1");
    Choose(mrSource, 6);
    Pick();
    // No source name is asked for yet, as its row appears once a kind of selection source has been
    // chosen.
    const Rows relation = {mrSource, mrField, mrKey, mrIndex, mrSelCondData, mrSelPlace, mrSelSourceKind};
    EXPECT_EQ(grid.RowKinds(), relation);
    EXPECT_EQ(grid.CurrentMapping()->FTitle, "Cena");
    struct TCase {
        int Kind;
        Rows Added;
    };
    // Kinds 2 and 3 need a section beside the name, kinds 1 and 5 the name alone. The cases run on
    // one mapping, so rows of the previous kind must also disappear.
    for (const TCase& c : {TCase{2, {mrSelSourceName, mrSelSourceSection}}, TCase{3, {mrSelSourceName, mrSelSourceSection}},
                           TCase{1, {mrSelSourceName}}, TCase{5, {mrSelSourceName}}}) {
        Choose(mrSelSourceKind, c.Kind);
        // From the second case on this proves clearing, because the case before typed F1 into the
        // same field.
        EXPECT_TRUE(grid.CurrentMapping()->FSourceName.empty()) << c.Kind;
        Type(mrSelSourceName, "F1");
        Rows expected = relation;
        expected.insert(expected.end(), c.Added.begin(), c.Added.end());
        EXPECT_EQ(grid.RowKinds(), expected) << c.Kind;
    }
}

TEST_F(FormDesignerMappingGrid, AnEditRelationHasNoSelectionSourceRows) {
    Show("Edit1");
    Choose(mrSource, 6);
    Pick();
    // The same steps as for the list box, but the row for the kind of selection source is missing
    // because the control is an edit.
    EXPECT_EQ(grid.RowKinds(), (Rows{mrSource, mrField, mrKey, mrIndex, mrSelCondData, mrSelPlace}));
}

TEST_F(FormDesignerMappingGrid, ACancelledPickOrAnEmptyKeyChangesNothing) {
    Show("Image1");
    Choose(mrSource, 4);
    // An empty key also makes the picker return false, so both signs of a cancelled pick are given
    // at once.
    picked = {};
    Pick();
    EXPECT_TRUE(grid.CurrentMapping()->FKey.IsEmpty());
    // The picker was opened, so the unchanged mapping is due to its answer and not to a click that
    // went nowhere.
    EXPECT_EQ(pickers, (std::vector<TMappingPicker>{TMappingPicker::Class}));
    EXPECT_EQ(grid.RowKinds(), (Rows{mrSource, mrField, mrKey, mrIndex}));
}

TEST_F(FormDesignerMappingGrid, APickedClassAsksForItsFullName) {
    Show("Image1");
    Choose(mrSource, 5);
    QSignalSpy wanted(&grid, &TMappingGrid::FullNameWanted);
    Pick();
    ASSERT_EQ(wanted.count(), 1);
    EXPECT_EQ(wanted[0][0].toString(), "getClassFullName");
    // The picked key {1, 7} travels in the request as "key=1,7".
    EXPECT_TRUE(wanted[0][1].toString().contains("key=1,7"));
    // Stands for the answer to the request: the full name arrives later, by a separate call, and
    // replaces the text of the key row.
    grid.SetKeyTitle("Doklady\\Faktura");
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.ValueText(mrKey), "Doklady\\Faktura");
}

TEST_F(FormDesignerMappingGrid, TextRowsTakeWhatIsTyped) {
    Show("Edit1");
    Type(mrIndex, "x3");
    // Text that is not a number gives 0; "x3" is not read as 3.
    EXPECT_EQ(grid.CurrentMapping()->FIndex, 0);
    Type(mrIndex, "3");
    EXPECT_EQ(grid.CurrentMapping()->FIndex, 3);
    EXPECT_EQ(grid.ValueText(mrIndex), "3");
    Type(mrIndex, "0");
    // The stored key 1,2 is still there after the index edits, which makes the emptying below
    // meaningful.
    EXPECT_FALSE(grid.CurrentMapping()->FKey.IsEmpty());
    // Called directly because the key row's editor is a button and offers no text to type into.
    EXPECT_TRUE(ApplyMappingText(*grid.CurrentMapping(), mrKey, ""));
    EXPECT_TRUE(grid.CurrentMapping()->FKey.IsEmpty());
}

TEST_F(FormDesignerMappingGrid, TheEmptySourceEntryLeavesAnEmptySqlMappingThatIsNotWritten) {
    Show("Edit1");
    Choose(mrSource, 0);
    // With the source emptied the mapping counts as SQL, yet it holds nothing, and that is why
    // saving passes over it.
    EXPECT_TRUE(grid.CurrentMapping()->FIsSQL);
    EXPECT_TRUE(grid.CurrentMapping()->IsEmpty());
    EXPECT_EQ(grid.RowKinds(), Rows{mrSource});
    TUserFormTemplate saved;
    saved.LoadFromStream(buffer->SaveToStream());
    // EDIT1 was in the loaded text, so its absence shows that the old element is removed and not
    // left as it was.
    EXPECT_FALSE(saved.GetMappingElement("EDIT1"));
}

TEST_F(FormDesignerMappingGrid, AttributesTheGridDoesNotKnowSurviveAnEdit) {
    Show("Edit1");
    EXPECT_EQ(grid.RowKinds(), (Rows{mrSource, mrField, mrKey, mrIndex, mrDataPart}));
    // Entry 1 changes data to data_to, a real change, so the element is written anew and the
    // unknown attributes have to be carried over.
    Choose(mrDataPart, 1);
    TUserFormTemplate saved;
    saved.LoadFromStream(buffer->SaveToStream());
    const XmlNode edit1 = saved.GetMappingElement("EDIT1");
    ASSERT_TRUE(edit1);
    EXPECT_EQ(edit1.attr("data_part"), "data_to");
    EXPECT_EQ(edit1.attr("is_array"), "1");
    EXPECT_EQ(edit1.attr("custom"), "c");
}

TEST_F(FormDesignerMappingGrid, ValuesReadAsTheLanguageNamesThem) {
    Show("Edit1");
    // Both sides go through LangConst with the same fallback, so the check holds whether or not a
    // language text is loaded.
    EXPECT_EQ(grid.ValueText(mrSource), LangConst("UF_SPECHI_PROPERTY", " "));
    EXPECT_EQ(grid.ValueText(mrField), LangConst("UF_SPECLO_VALUE", " "));
    EXPECT_EQ(grid.ValueText(mrDataPart), LangConst("UF_DATA_PART_DATA", " "));
    TMapping empty(nullptr);
    // An unset source reads as one blank, while an unset kind of selection source reads as an
    // empty string; the two are not interchangeable.
    EXPECT_EQ(MappingRowValue(empty, mrSource), " ");
    EXPECT_EQ(MappingRowValue(empty, mrSelSourceKind), "");
    EXPECT_EQ(MappingRowCaption(empty, mrSelColumnName), LangConst("UF_MAPITEM_SQLSelColName", "SQLSelColName"));
}

}  // namespace
}  // namespace kx
