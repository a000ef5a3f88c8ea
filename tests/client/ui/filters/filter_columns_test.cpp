// The designer's columns and sort pages: the available columns from the
// server's list and their order, columns added and removed, expressions
// that change a column's kind, and sort settings that follow removals.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

#include "client/core/options/kartex_conf.h"
#include "client/ui/filters/filter_column_images.h"
#include "client/ui/filters/filter_designer.h"
#include "client/ui/filters/filter_expression_menu.h"
#include "client/ui/scripting/editor_search_actions.h"
#include "filters_lang.h"

namespace kx {
namespace {

// The server's answer in small. One row can give several columns: Plat, of kind 3, also gives the
// variants [od] and [do]. The last row shows its label instead of its name and lists what it
// depends on in groups of three: tag, database and id, here property 1,8 and relation 1,9.
const char* const kAvailable =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATASET>"
    "<R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>7</RPL_GUID_ID><NAME>Plat</NAME><COLUMN_KIND>3</COLUMN_KIND></R>"
    "<R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>8</RPL_GUID_ID><NAME>Adresa</NAME><COLUMN_KIND>0</COLUMN_KIND></R>"
    "<R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>9</RPL_GUID_ID><NAME>Nadřízený</NAME><COLUMN_KIND>1</COLUMN_KIND></R>"
    "<R><RPL_GUID_DB>0</RPL_GUID_DB><RPL_GUID_ID>0</RPL_GUID_ID><NAME>KONTAKT</NAME><LABEL>Kontakt</LABEL>"
    "<COLUMN_KIND>5</COLUMN_KIND><DEPEND_COLUMN>PROPERTY,1,8,RELATION,1,9</DEPEND_COLUMN></R>"
    "</DATASET>";

// Gives each test a fresh designer filled with the columns above. The helpers find columns by
// caption, since their positions depend on the sort order.
class FilterColumns : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadCzechTexts();
        designer = std::make_unique<TfrmFilterDesigner>(nullptr);
        const std::string stream = kAvailable;
        designer->LoadAvailableColumns(&stream);
    }
    // Captions in tree order without the hidden items. Added columns, unmet dependencies and the
    // lookup all hide items instead of deleting them.
    std::vector<std::string> Visible() {
        std::vector<std::string> names;
        for (int i = 0; i < designer->vstColAvail->topLevelItemCount(); ++i)
            if (!designer->vstColAvail->topLevelItem(i)->isHidden())
                names.push_back(designer->vstColAvail->topLevelItem(i)->text(0).toStdString());
        return names;
    }
    // Finds hidden items too, so tests can ask why a column is not on show. Null means that no
    // column has this caption.
    QTreeWidgetItem* Available(const std::string& caption) {
        for (int i = 0; i < designer->vstColAvail->topLevelItemCount(); ++i)
            if (designer->vstColAvail->topLevelItem(i)->text(0).toStdString() == caption)
                return designer->vstColAvail->topLevelItem(i);
        return nullptr;
    }
    void Add(const std::string& caption) {
        // The action adds what is selected, so a selection left from an earlier call would add
        // further columns.
        designer->vstColAvail->clearSelection();
        QTreeWidgetItem* item = Available(caption);
        // A failed assertion leaves this helper but not the calling test, which goes on without
        // the column.
        ASSERT_NE(item, nullptr) << caption;
        item->setSelected(true);
        designer->acAddColumn->trigger();
    }
    std::unique_ptr<TfrmFilterDesigner> designer;
};

TEST_F(FilterColumns, ThePropertyFamilySortsTogetherAfterThePlainColumns) {
    const std::vector<std::string> names = Visible();
    // There are 11 plain columns and 5 keyed ones: Adresa, three for Plat, and Nadřízený.
    ASSERT_EQ(names.size(), 11u + 5u);  // the custom column waits for its dependency
    // Plain columns first, by caption; then the property family by caption, then the relation.
    EXPECT_EQ(names[0], LangConst("FC_FULL_PATH") + " ");
    // Nadřízený comes last although N sorts before P, because the family counts before the
    // caption.
    const std::vector<std::string> keyed(names.begin() + 11, names.end());
    EXPECT_EQ(keyed, (std::vector<std::string>{"Adresa", "Plat", "Plat [do]", "Plat [od]", "Nadřízený"}));
}

TEST_F(FilterColumns, EachKindOfColumnHasItsImageAndAParentColumnTheMarkedOne) {
    struct Case {
        uint8_t kind, subKind;
        const char* tag;
        int image;
    };
    // The parent mark adds 7 to the plain image: 0 becomes 7, 1 becomes 8 and 3 becomes 10. A
    // calculated column keeps 4 even with a parent. A custom column is recognised by its subkind,
    // whatever its tag, and a keyed column with a tag of no known family falls back to 0.
    const Case cases[] = {{fckPlain, fskNone, "NAME", 0},
                          {fckKeyed, fskNone, "PROPERTY", 1},
                          {fckKeyed, fskNone, "PROPERTY_DATATO", 1},
                          {fckKeyed, fskNone, "RELATION", 2},
                          {fckKeyed, fskNone, "RELATION_PROPERTY_DATA", 3},
                          {fckCalculated, fskNone, "CALCULATED", 4},
                          {fckSummary, fskNone, "SUMMARY", 5},
                          {fckKeyed, fskCustom, "KONTAKT", 6},
                          {fckKeyed, fskNone, "THEME", 0},
                          {fckPlain, fskParent, "NAME", 7},
                          {fckKeyed, fskParent, "PROPERTY", 8},
                          {fckKeyed, fskParent, "RELATION_PROPERTY", 10},
                          {fckCalculated, fskParent, "CALCULATED", 4}};
    for (const Case& c : cases) {
        TFilterColumn column;
        column.Kind = c.kind;
        column.SubKind = c.subKind;
        column.Tag = c.tag;
        EXPECT_EQ(FilterColumnImageIndex(column), c.image) << c.tag << " " << int(c.subKind);
    }
    ASSERT_EQ(FilterColumnImages().Count(), kFilterColumnImageCount);
    for (int i = 0; i < kFilterColumnImageCount; ++i) EXPECT_FALSE(FilterColumnImages().Image(i).isNull()) << i;
    // Both trees show them: the available and the chosen columns.
    const auto image = [](QTreeWidgetItem* item) { return item->data(0, kColumnImageIndexRole).toInt(); };
    EXPECT_EQ(image(Available("Plat")), 1);
    EXPECT_EQ(image(Available("Nadřízený")), 2);
    EXPECT_FALSE(Available("Nadřízený")->icon(0).isNull());
    Add("Nadřízený");
    EXPECT_EQ(image(designer->vstColumns->topLevelItem(0)), 2);
    // A chosen column that gets an expression shows the calculated image at once.
    designer->mNewColumn->setText("Vlastní");
    designer->acAddColumn->trigger();
    designer->vstColumns->setCurrentItem(designer->vstColumns->topLevelItem(1));
    designer->mColExpr->setText("$1*2");
    // In Qt, setText does not emit textEdited, so the signal is raised by hand; returnPressed then
    // takes the expression over.
    designer->mColExpr->textEdited("$1*2");
    designer->mColExpr->returnPressed();
    EXPECT_EQ(image(designer->vstColumns->topLevelItem(1)), 4);
}

TEST_F(FilterColumns, AnAddedColumnHidesAndComesBackWhenRemoved) {
    Add("Plat");
    // The template holds one column from the start that the tree does not show. Item 0 of the tree
    // is therefore column 1 of the template, and one added column makes two.
    ASSERT_EQ(designer->Template.GetColumnCount(), 2);
    EXPECT_EQ(designer->Template.GetColumn(1).Tag, "PROPERTY");
    // The key joins the database and the id of the server's row with a comma.
    EXPECT_EQ(designer->Template.GetColumn(1).Key, "1,7");
    EXPECT_EQ(Available("Plat")->isHidden(), true);
    designer->vstColumns->topLevelItem(0)->setSelected(true);
    designer->acDelColumn->trigger();
    EXPECT_EQ(designer->Template.GetColumnCount(), 1);
    EXPECT_FALSE(Available("Plat")->isHidden());
}

TEST_F(FilterColumns, ACustomColumnWaitsForTheColumnItDependsOn) {
    EXPECT_TRUE(Available("Kontakt")->isHidden());
    Add("Adresa");
    // One of the two dependencies is not enough: Adresa covers the property, and the column still
    // waits for the relation.
    EXPECT_TRUE(Available("Kontakt")->isHidden());
    Add("Nadřízený");
    EXPECT_FALSE(Available("Kontakt")->isHidden());
}

TEST_F(FilterColumns, RemovingTheSortColumnResetsTheSortAndEarlierColumnsMoveItDown) {
    Add("Adresa");
    Add("Plat");
    // Adresa is column 1 and Plat column 2, so the filter sorts by Plat and groups by Adresa.
    designer->Template.SetSortColumn(2);
    designer->Template.SetSortDescending(true);
    designer->Template.SetGroupByColumn(1);
    // With the selection cleared first, the delete action removes just the one column picked next.
    designer->vstColumns->clearSelection();
    designer->vstColumns->topLevelItem(0)->setSelected(true);
    designer->acDelColumn->trigger();
    // Plat has moved from 2 to 1, and the sort must follow it and keep its direction. The grouping
    // pointed at the removed column itself, so it falls back to 0.
    EXPECT_EQ(designer->Template.GetSortColumn(), 1);
    EXPECT_TRUE(designer->Template.GetSortDescending());
    EXPECT_EQ(designer->Template.GetGroupByColumn(), 0);
    designer->vstColumns->topLevelItem(0)->setSelected(true);
    designer->acDelColumn->trigger();
    // Now the sort column itself is gone: the number goes back to 0 and the direction to
    // ascending, so no stale order is left for a later column.
    EXPECT_EQ(designer->Template.GetSortColumn(), 0);
    EXPECT_FALSE(designer->Template.GetSortDescending());
}

TEST_F(FilterColumns, AnExpressionMakesACalculatedOrSummaryColumnAndClearingItAPlainOne) {
    designer->mNewColumn->setText("Vlastní");
    designer->acAddColumn->trigger();
    ASSERT_EQ(designer->Template.GetColumnCount(), 2);
    // The tag is made from the caption, with one underscore for the accented letter, although that
    // letter takes two bytes in UTF-8.
    EXPECT_EQ(designer->Template.GetColumn(1).Tag, "Vlastn_");
    designer->vstColumns->setCurrentItem(designer->vstColumns->topLevelItem(0));
    designer->mColExpr->setText("$1*2");
    designer->mColExpr->textEdited("$1*2");
    designer->mColExpr->returnPressed();
    EXPECT_EQ(designer->Template.GetColumn(1).Kind, fckCalculated);
    EXPECT_EQ(designer->Template.GetColumn(1).Tag, "CALCULATED");
    designer->cbColSumOp->setCurrentIndex(1);
    // Setting the index from code does not emit activated in Qt, so the user's choice is signalled
    // by hand.
    designer->cbColSumOp->activated(1);
    EXPECT_EQ(designer->Template.GetColumn(1).Kind, fckSummary);
    // The summary keeps its operation in the second key, next to the expression.
    EXPECT_EQ(designer->Template.GetColumn(1).SecondKey, "sum");
    designer->mColExpr->setText("");
    designer->mColExpr->textEdited("");
    designer->mColExpr->returnPressed();
    // An empty expression undoes the summary as well, even though an operation was chosen, and the
    // tag made from the caption comes back in place of the calculated one.
    EXPECT_EQ(designer->Template.GetColumn(1).Kind, fckPlain);
    EXPECT_EQ(designer->Template.GetColumn(1).Tag, "Vlastn_");
}

TEST_F(FilterColumns, ExpressionItemsGoInAtTheCaretAndFunctionsWrapTheSelection) {
    // One call: the text, the selection as start and length, the item to insert and whether it is
    // a function, then the expected text and caret.
    struct Case {
        std::string text;
        int start, length;
        std::string item;
        bool function;
        std::string result;
        int caret;
    };
    // With nothing selected the caret goes before the closing bracket: position 4 in abs(). With
    // $1 selected the function wraps it, and the caret goes behind the bracket, at 7 in
    // abs($1)+$2. An item that is no function replaces the selection, as mod does. The start of 9
    // in the text x is past its end and is pulled back to 1, so max(;) is appended.
    const Case cases[] = {
        {"$1*2", 4, 0, "+", false, "$1*2+", 5},      {"", 0, 0, "abs()", true, "abs()", 4},
        {"$1+$2", 0, 2, "abs()", true, "abs($1)+$2", 7}, {"ab", 1, 0, "pi", false, "apib", 3},
        {"$1", 0, 2, " mod ", false, " mod ", 5},     {"x", 9, 0, "max(;)", true, "xmax(;)", 6},
    };
    for (const Case& c : cases) {
        const auto [result, caret] = InsertExpressionItem(c.text, c.start, c.length, c.item, c.function);
        EXPECT_EQ(result, c.result) << c.text << " " << c.item;
        EXPECT_EQ(caret, c.caret) << c.text << " " << c.item;
    }
}

TEST_F(FilterColumns, TheExpressionMenuOffersTheOtherColumnsAndTheVocabulary) {
    for (const char* caption : {"A", "B", "C"}) {
        designer->mNewColumn->setText(caption);
        designer->acAddColumn->trigger();
    }
    // A is the current column, so the menu must leave it out; an expression that refers to its own
    // column could not be computed.
    designer->vstColumns->setCurrentItem(designer->vstColumns->topLevelItem(0));
    designer->FillExpressionMenu();
    std::vector<std::string> columns;
    QAction* abs = nullptr;
    const QList<QAction*> items = designer->pumColExpr->actions();
    for (QAction* a : items) {
        // The columns stand before the first separator and the vocabulary after it.
        if (a->isSeparator()) break;
        columns.push_back(a->text().toStdString());
    }
    for (QAction* a : items)
        if (a->text() == "abs()") abs = a;
    EXPECT_EQ(columns, (std::vector<std::string>{"B", "C"}));
    ASSERT_NE(abs, nullptr);
    items[1]->trigger();
    // The reference uses the column's number in the template, not its place in the menu: C is the
    // second entry but column 3.
    EXPECT_EQ(designer->mColExpr->text().toStdString(), "$3");
    // With the whole text selected, the function wraps it instead of being added behind it.
    designer->mColExpr->selectAll();
    abs->trigger();
    EXPECT_EQ(designer->mColExpr->text().toStdString(), "abs($3)");
    // The edit counts as changed: Enter makes the column calculated.
    designer->mColExpr->returnPressed();
    EXPECT_EQ(designer->Template.GetColumn(1).Kind, fckCalculated);
}

TEST_F(FilterColumns, TheLookupFiltersOnceTheTypingPauses) {
    const size_t all = Visible().size();
    designer->edLookup->setText("plat");
    EXPECT_TRUE(designer->TimerLookup->isActive());
    // The typing has just started the timer, and the list must not change before it fires;
    // filtering at each letter would make the tree flicker.
    EXPECT_EQ(Visible().size(), all);
    // The lower-case text finds Plat and its two variants, so case does not matter.
    ASSERT_TRUE(test::WaitUntil([&] { return Visible().size() == 3u; }));
    for (const std::string& name : Visible()) EXPECT_NE(name.find("Plat"), std::string::npos) << name;
}

TEST_F(FilterColumns, TheSqlEditorFindsWithTheProgramsSearchText) {
    designer->SetSQLText("select NAME from OBJECTS where NAME = 'x'");
    // The search text belongs to the program's settings, not to the designer. It is set before
    // Update, after which the find action is expected to be enabled.
    KartexConf().gsSearchText = "where";
    designer->SQLSearch->Update();
    ASSERT_TRUE(designer->SQLSearch->acFindNext->isEnabled());
    designer->SQLSearch->FindNext();
    EXPECT_EQ(designer->seSQL->selectedText().toStdString(), "where");
    EXPECT_EQ(designer->SQLSearch->acFind->shortcut(), QKeySequence("Ctrl+F"));
    EXPECT_EQ(designer->SQLSearch->acReplace->shortcut(), QKeySequence("Ctrl+R"));
}

}  // namespace
}  // namespace kx
