// Typing to find a row in the schema editors' lists, and the order of their
// theme lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include "client/core/session/session_info.h"
#include "client/ui/admin/schema/schema_editor_rows.h"
#include "common/xml/xml_document.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// Letters typed in one test belong to one search however slowly they come.
class LongKeyboardInterval {
public:
    LongKeyboardInterval() : saved_(QApplication::keyboardInputInterval()) {
        QApplication::setKeyboardInputInterval(3600 * 1000);
    }
    ~LongKeyboardInterval() { QApplication::setKeyboardInputInterval(saved_); }

private:
    int saved_;
};

// A code list as the property editor shows it: short name, name.
class SchemaListSearchTree : public ::testing::Test {
protected:
    SchemaListSearchTree() {
        tree.setColumnCount(2);
        kg = Row(nullptr, "kg", "Kilogram");
        g = Row(kg, "g", "Gram");
        ks = Row(nullptr, "ks", "Kus");
        box = Row(nullptr, "kr", "Krabice");
        closed = Row(box, "bal", "Balík");
        hidden = Row(nullptr, "bx", "Box");
        hidden->setHidden(true);
        kg->setExpanded(true);
    }
    QTreeWidgetItem* Row(QTreeWidgetItem* parent, const char* shortName, const char* name) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
        item->setText(0, QString::fromUtf8(shortName));
        item->setText(1, QString::fromUtf8(name));
        return item;
    }
    LongKeyboardInterval interval;
    QTreeWidget tree;
    QTreeWidgetItem *kg, *g, *ks, *box, *closed, *hidden;
};

TEST_F(SchemaListSearchTree, PropertyEditorTypingFindsByShortNameBeforeName) {
    const std::vector<TRowSearchKey> keys{ColumnSearchKey(0), ColumnSearchKey(1)};
    struct Case {
        const char* typed;
        QTreeWidgetItem* from;
        QTreeWidgetItem* expected;
    };
    const Case cases[] = {
        {"k", nullptr, kg},   // the first row that fits
        {"KG", nullptr, kg},  // case-insensitive
        {"gr", nullptr, g},   // no short name fits: by the name
        {"g", ks, g},         // once round from the current row on
        {"k", ks, ks},        // the current row itself is the first tried
        {"kr", nullptr, box},
        {"kus", kg, ks},
        {"b", nullptr, nullptr},   // only rows not shown begin so
        {"ba", nullptr, nullptr},  // below a collapsed row
        {"", nullptr, nullptr},
        {"z", kg, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindRowByTyping(&tree, c.from, QString::fromUtf8(c.typed), keys), c.expected) << c.typed;
}

TEST_F(SchemaListSearchTree, PropertyEditorTypedLettersGatherIntoOneSearch) {
    new TListTypeSearch(&tree, {ColumnSearchKey(0), ColumnSearchKey(1)});
    tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree.setCurrentItem(ks);
    ks->setSelected(true);
    g->setSelected(true);
    QTest::keyClicks(&tree, "kil");
    EXPECT_EQ(tree.currentItem(), kg) << "\"kil\" is one text, found by the name";
    ASSERT_EQ(tree.selectedItems().size(), 1);
    EXPECT_EQ(tree.selectedItems().front(), kg);
    // Keys with Ctrl belong to the window's actions.
    QTest::keyClick(&tree, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(tree.currentItem(), kg);
}

TEST_F(SchemaListSearchTree, PropertyListSearchTextIsToldUntilTheSearchEnds) {
    auto* search = new TListTypeSearch(&tree, {ColumnSearchKey(1)});
    QStringList told;
    search->OnSearchText = [&](const QString& text) { told << text; };
    // A modifier alone (Shift before a capital) leaves the search going.
    QTest::keyClick(&tree, Qt::Key_K);
    QTest::keyClick(&tree, Qt::Key_Shift);
    QTest::keyClicks(&tree, "R");
    EXPECT_EQ(told, QStringList({"k", "kR"}));
    EXPECT_EQ(tree.currentItem(), box);
    // Any other key ends it; an ended search is told once.
    QTest::keyClick(&tree, Qt::Key_Down);
    QTest::keyClick(&tree, Qt::Key_Escape);
    EXPECT_EQ(told, QStringList({"k", "kR", ""}));
    // A pause ends it too.
    told.clear();
    QApplication::setKeyboardInputInterval(1);
    QTest::keyClicks(&tree, "g");
    ASSERT_TRUE(test::WaitUntil([&] { return told.size() == 2; }));
    EXPECT_EQ(told, QStringList({"g", ""}));
}

TEST(SchemaListSearchThemes, ClassEditorThemesSortByNameIgnoringCaseAndBlanksKeepTheirChecks) {
    LongKeyboardInterval interval;
    TThemeCache themes;
    const XmlDocument doc = XmlDocument::LoadMemory(
        "<DATASET><R><RPL_GUID_DB>2</RPL_GUID_DB><RPL_GUID_ID>7</RPL_GUID_ID><NAME>Zelená</NAME></R>"
        "<R><RPL_GUID_DB>2</RPL_GUID_DB><RPL_GUID_ID>8</RPL_GUID_ID><NAME>moje téma</NAME></R>"
        "<R><RPL_GUID_DB>2</RPL_GUID_DB><RPL_GUID_ID>9</RPL_GUID_ID><NAME>Archiv</NAME></R>"
        "<R><RPL_GUID_DB>2</RPL_GUID_DB><RPL_GUID_ID>10</RPL_GUID_ID><NAME>moje zprávy</NAME></R></DATASET>");
    themes.ReadThemesAnswer(doc.root(), 3);
    std::vector<TThemeCheckRow> rows;
    SyncThemeRows(rows, themes);
    ASSERT_EQ(rows.size(), 4u);
    QTreeWidget list;
    new TListTypeSearch(&list, {ColumnSearchKey(0)});
    FillThemeList(&list, rows, &themes);
    QStringList names;
    for (int i = 0; i < list.topLevelItemCount(); ++i) names << list.topLevelItem(i)->text(0);
    EXPECT_EQ(names, QStringList({"Archiv", "moje téma", "moje zprávy", "Zelená"}));
    // Each item still stands for its own row.
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const TThemeData* theme = themes.FindTheme(rows[SchemaRowOf(list.topLevelItem(i))].Key);
        ASSERT_TRUE(theme);
        EXPECT_EQ(QString::fromStdString(theme->Name), names[i]);
    }
    // A blank inside a typed name searches on and checks nothing.
    list.setCurrentItem(list.topLevelItem(0));
    QTest::keyClicks(&list, "moje z");
    ASSERT_TRUE(list.currentItem());
    EXPECT_EQ(list.currentItem()->text(0), QString::fromUtf8("moje zprávy"));
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        EXPECT_EQ(list.topLevelItem(i)->checkState(0), Qt::Unchecked) << i;
}

}  // namespace
}  // namespace kx
