// The rules of the mapping and preview grids: offered choices, switches,
// what an option change clears, and the fixed-width column edits.
#include <gtest/gtest.h>

#include "client/core/import/import_grid_rules.h"

namespace kx {
namespace {

// Bit n of a mask stands for the choice with value n, so mask 5 gives {0, 2}. Bits 0 to 15 are
// read.
std::vector<int> Offered(uint32_t mask) {
    std::vector<int> values;
    for (int n = 0; n < 16; ++n)
        if (mask & (1u << n)) values.push_back(n);
    return values;
}

TEST(ImportGrids, OptionMasksOfferTheRowKindsChoices) {
    using V = std::vector<int>;
    EXPECT_EQ(Offered(ImportOptionMask(rkObjects, false)), (V{0, 1, 2, 3, 4, 5, 6, 7, 8, 13}));
    EXPECT_EQ(Offered(ImportOptionMask(rkRelations, false)), (V{0, 1, 2, 4, 5, 6, 9, 10, 11, 12, 13}));
    // The flag adds choice 14 to relation rows; class rows, asked below with the flag set, do not
    // get it.
    EXPECT_EQ(Offered(ImportOptionMask(rkRelations, true)), (V{0, 1, 2, 4, 5, 6, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(Offered(ImportOptionMask(rkClasses, true)), (V{0, 2, 3, 7}));
    EXPECT_EQ(Offered(ImportAddOptionMask(ioClass, rkObjects)), (V{0, 1, 2}));
    EXPECT_EQ(Offered(ImportAddOptionMask(ioParent, rkRelations)), (V{0, 1, 3, 4}));
    EXPECT_EQ(Offered(ImportAddOptionMask(ioParent, rkClasses)), (V{0, 1, 2, 3, 4}));
    EXPECT_EQ(Offered(ImportAddOptionMask(ioSysAttr, rkObjects)), (V{0, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ImportAddOptionMask(ioName, rkObjects), 0u);
}

TEST(ImportGrids, SwitchesStepOnlyWhereTheOptionHasThem) {
    TImportColumn item;
    item.Option = ioName;
    std::vector<int> idents;
    for (int i = 0; i < 5; ++i) {
        // The value is noted before the step, so the fifth entry shows that 3 wraps to 0.
        idents.push_back(item.Ident);
        ASSERT_TRUE(ToggleImportIdent(item));
    }
    EXPECT_EQ(idents, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_FALSE(ToggleImportUpdate(item));
    for (uint8_t option : {ioNone, ioNote, ioPropBinary, ioRelation, ioRelPropBinary, ioEndObject}) {
        item.Option = option;
        // The five steps above left Ident at 1, so it is reset to let the check show that a
        // refused switch leaves it alone.
        item.Ident = 0;
        EXPECT_FALSE(ToggleImportIdent(item)) << int(option);
        EXPECT_EQ(item.Ident, 0);
    }
    item.Option = ioPropValue;
    // 7 lies outside the cycle 0, 1, 2; a step from there starts again at 0 instead of going on to
    // 8.
    item.UpdOpt = 7;
    ASSERT_TRUE(ToggleImportUpdate(item));
    EXPECT_EQ(item.UpdOpt, 0);
    std::vector<int> updates;
    for (int i = 0; i < 4; ++i) {
        updates.push_back(item.UpdOpt);
        ToggleImportUpdate(item);
    }
    EXPECT_EQ(updates, (std::vector<int>{0, 1, 2, 0}));
}

TEST(ImportGrids, ANewOptionClearsWhatBelongedToTheOldOneAndTheSameClearsNothing) {
    TImportColumn item;
    item.Kind = ikConstant;
    item.Option = ioPropValue;
    item.OptKey = {0, -1};
    item.OptValue = "Phone";
    item.UpdOpt = iuOverwrite;
    item.Ident = 2;
    item.RelOpt = irTo;
    item.ConstKey = {1, 5};
    item.ConstVal = "x";
    SetImportItemOption(item, ioPropValue);
    EXPECT_EQ(item.OptValue, "Phone");
    // A changed option drops the property key, the constant's key and the switches, as they
    // belonged to the old option. Kind and the constant's text stay, so the row remains a constant
    // with its value.
    SetImportItemOption(item, ioName);
    EXPECT_EQ(item.Option, ioName);
    EXPECT_TRUE(item.OptKey.IsEmpty() && item.ConstKey.IsEmpty());
    EXPECT_EQ(item.OptValue, "");
    EXPECT_EQ(item.UpdOpt + item.Ident + item.RelOpt + item.AddOpt, 0);
    EXPECT_EQ(item.ConstVal, "x");
    EXPECT_TRUE(item.isConstant());
    // Orphans are never edited; column 5 only for relations.
    EXPECT_FALSE(ImportCellEditable(item, 1, rkObjects, true));
    EXPECT_TRUE(ImportCellEditable(item, 0, rkObjects, false));
    EXPECT_FALSE(ImportCellEditable(item, 5, rkObjects, false));
    EXPECT_TRUE(ImportCellEditable(item, 5, rkRelations, false));
}

TEST(ImportGrids, FixedColumnWidthsMoveTheirBoundaries) {
    using V = std::vector<int>;
    struct Case {
        const char* what;
        bool (*edit)(V&, int, int);
        int k, value;
        V expected;
    } cases[] = {
        {"drag column 2 to 5", DragFixedColumn, 1, 5, {5, 5, 2}},
        {"drag column 2 to 8", DragFixedColumn, 1, 8, {5, 8, 1}},
        {"drag the last column", DragFixedColumn, 2, 9, {5, 3, 9}},
        {"dialog 6 on column 2", SetFixedColumnWidth, 1, 6, {5, 6, 4}},
        {"dialog 0 changes nothing", SetFixedColumnWidth, 1, 0, {5, 3, 4}},
        {"delete column 1", [](V& w, int k, int) { return DeleteFixedColumn(w, k); }, 0, 0, {8, 4}},
        {"delete column 3", [](V& w, int k, int) { return DeleteFixedColumn(w, k); }, 2, 0, {5, 3}},
    };
    for (const Case& c : cases) {
        // Rows start from {5, 3, 4}, with k counted from 0. Dragging column 2 to 5 takes 2 from
        // its neighbour, 4 to 2; dragging it to 8 would leave the neighbour -1, so that stops at
        // 1. A width from the dialog shifts the later columns instead and changes no other width.
        // Deleting column 1 adds its 5 to the next, 3 to 8, while deleting the last one drops its
        // width.
        V widths = {5, 3, 4};
        c.edit(widths, c.k, c.value);
        EXPECT_EQ(widths, c.expected) << c.what;
    }
    V single = {7};
    // The last remaining column cannot be deleted, so the list does not become empty this way.
    EXPECT_FALSE(DeleteFixedColumn(single, 0));
    EXPECT_EQ(single, (V{7}));
}

TEST(ImportGrids, ConstantValueCellsOpenThePickerOfTheirOptionAndRowKind) {
    struct {
        uint8_t option, addOpt;
        int rowKind;
        TImportValueEditor editor;
    } cases[] = {
        {ioClass, 0, rkObjects, ivClassPicker},      {ioClass, iaPathBackslash, rkObjects, ivText},
        {ioParent, 0, rkObjects, ivObjectPicker},    {ioName, 0, rkObjects, ivText},
        {ioParent, 0, rkClasses, ivClassPicker},     {ioParent, iaPathBlank, rkClasses, ivText},
        {ioClass, 0, rkClasses, ivText},             {ioRelation, 0, rkRelations, ivRelationPicker},
        {ioEndObject, 0, rkRelations, ivObjectPicker}, {ioClass, 0, rkRelations, ivClassPicker},
        {ioParent, 0, rkRelations, ivText},
    };
    // The same option can open different editors: ioParent picks an object for object rows, a
    // class for class rows, and takes plain text for relation rows. A path option such as
    // iaPathBackslash makes the constant typed text, as a picker would deliver a key.
    for (const auto& c : cases) {
        TImportColumn item;
        item.Option = c.option;
        item.AddOpt = c.addOpt;
        EXPECT_EQ(ImportValueEditor(item, c.rowKind), c.editor) << int(c.option) << " " << c.rowKind;
    }
    for (int option : {ioPropValue, ioPropText, ioPropBinary, ioParentByProp, ioRelPropValue, ioRelPropText,
                       ioRelPropBinary})
        EXPECT_TRUE(ImportPropertyPickerOption(option)) << option;
    EXPECT_FALSE(ImportPropertyPickerOption(ioClass));
}

TEST(ImportGrids, APickSetsTheRowAndAnEmptyOrUnchangedKeyNothing) {
    TImportColumn item;
    item.Kind = ikConstant;
    EXPECT_FALSE(ApplyPickedClass(item, {}, "Nothing"));
    ASSERT_TRUE(ApplyPickedClass(item, {1, 100}, "Contact"));
    EXPECT_EQ(item.ConstKey, (TRPL_KEY{1, 100}));
    EXPECT_EQ(item.ConstVal, "Contact");
    EXPECT_EQ(item.Ident, 1);
    item.Ident = 2;
    // The key decides, not the text: picking 1,100 again under another name reports no change and
    // keeps the stored name and Ident.
    EXPECT_FALSE(ApplyPickedClass(item, {1, 100}, "Renamed"));
    EXPECT_EQ(item.ConstVal, "Contact");
    // The shown text is class and name joined by one blank, with the blank after Anna cut off; an
    // empty class name below adds no leading blank.
    ASSERT_TRUE(ApplyPickedObject(item, {1, 7}, "Contact", "Anna "));
    EXPECT_EQ(item.ConstVal, "Contact Anna");
    EXPECT_EQ(item.Ident, 2);  // kept once set
    ASSERT_TRUE(ApplyPickedObject(item, {1, 8}, "", "Bert"));
    EXPECT_EQ(item.ConstVal, "Bert");

    TImportColumn relation;
    // {0, -1} counts as a real key, since an id below zero is not the empty one.
    ASSERT_TRUE(ApplyPickedRelation(relation, {0, -1}, "Colleague"));
    EXPECT_EQ(relation.UpdOpt, iuOverwrite);
    EXPECT_EQ(relation.Ident, 1);

    TImportColumn property;
    property.UpdOpt = iuFillEmpty;
    ASSERT_TRUE(ApplyPickedProperty(property, {0, -2}, "Count", 1));
    EXPECT_EQ(property.OptValue, "Count");
    EXPECT_EQ(property.OptPropKind, 1);
    EXPECT_EQ(property.UpdOpt, iuFillEmpty);  // only 0 becomes 2
    EXPECT_FALSE(ApplyPickedProperty(property, {0, -2}, "Count", 1));
    // Unlike the picks above, choosing a property leaves Ident at 0.
    EXPECT_EQ(property.Ident, 0);
}

}  // namespace
}  // namespace kx
