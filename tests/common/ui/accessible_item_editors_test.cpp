/*
 * Checks that a widget lying over a cell of an item view, be it an opened editor or a fixed cell
 * widget, is reported to assistive tools as the last child of that view. Each opener function
 * builds and shows a two-row view and returns it with the widget over row 1, column 1. The
 * parameterized test installs the support first, runs the opener, then walks the accessible tree
 * from the view to the widget and back.
 */
#include "common/ui/accessible_item_editors.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <memory>

#include "common/ui/controls/thin_speed_button.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "common/ui/virtual_tree/vt_button_links.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// A view with the columns "Název" and "Hodnota", shown, and the widget over
// its second row's "Hodnota" cell.
struct TOpened {
    std::unique_ptr<QAbstractItemView> view;
    // Not owned here: it is a child of the view's viewport and dies with the view.
    QWidget* over = nullptr;
};

// The editor the view opened over a cell.
QWidget* OverViewport(QAbstractItemView& view) {
    // Looks at direct children alone, so a line edit nested in some other widget is not mistaken
    // for the editor. The result is null when no editor opened, which the test asserts against.
    return view.viewport()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

void Show(QAbstractItemView& view) {
    // 360 pixels hold both 120-pixel columns of the virtual tree, so the middle of the edited cell
    // is on view for the hit test.
    view.resize(360, 200);
    view.show();
}

TOpened TreeWidgetEditor() {
    auto tree = std::make_unique<QTreeWidget>();
    tree->setHeaderLabels({"Název", "Hodnota"});
    for (const char* name : {"Sklad", "Regál B"}) {
        auto* item = new QTreeWidgetItem(tree.get(), {name, "1"});
        // Tree widget items are not editable by default, unlike table widget items; without the
        // flag editItem would open nothing.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    Show(*tree);
    tree->editItem(tree->topLevelItem(1), 1);
    // Fetched before the return, because moving the pointer out leaves it null and it could no
    // longer be dereferenced.
    QWidget* editor = OverViewport(*tree);
    return {std::move(tree), editor};
}

TOpened TableWidgetEditor() {
    auto table = std::make_unique<QTableWidget>(2, 2);
    table->setHorizontalHeaderLabels({"Název", "Hodnota"});
    for (int row = 0; row < 2; ++row) table->setItem(row, 1, new QTableWidgetItem("1"));
    Show(*table);
    table->editItem(table->item(1, 1));
    QWidget* editor = OverViewport(*table);
    return {std::move(table), editor};
}

TOpened TableCellButton() {
    auto table = std::make_unique<QTableWidget>(2, 2);
    table->setHorizontalHeaderLabels({"Název", "Hodnota"});
    auto* button = new QPushButton("Vybrat");
    // Has no parent yet; setCellWidget hands it to the table, which then owns it. It needs no edit
    // to be started.
    table->setCellWidget(1, 1, button);
    Show(*table);
    return {std::move(table), button};
}

// The client's own tree: its editor of a text with a button.
TOpened VirtualTreeEditor() {
    auto tree = std::make_unique<TVirtualStringTree>();
    tree->AddColumn("Název", 120);
    tree->AddColumn("Hodnota", 120);
    for (int i = 0; i < 2; ++i) tree->AddChild(nullptr)->Texts = {"r" + std::to_string(i), "1"};
    // Must be set before EditNode, so that the edit uses the link with the button.
    tree->OnCreateEditor = [](TVirtualStringTree*, PVirtualNode, int, std::shared_ptr<IVTEditLink>& link) {
        link = TButtonEditLinkEx::Create(clWindow, false, "", nullptr, QPixmap(), 2, "", false);
    };
    Show(*tree);
    PVirtualNode second = tree->GetNextSibling(tree->GetFirst());
    tree->SetFocusedNode(second);
    tree->SetFocusedColumn(1);
    tree->EditNode(second, 1);
    QWidget* editor = OverViewport(*tree);
    return {std::move(tree), editor};
}

struct EditorCase {
    const char* what;
    // A function rather than a ready view, so that widgets are built while the test runs and not
    // when the parameters are set up.
    TOpened (*open)();
    QAccessible::Role role;
    const char* name;    // its own, else its column's
    QString action;      // one of the actions it offers
    const char* inside;  // the name of a button inside it, if any
};

// Found by GoogleTest through the type's namespace; without it a failure would print the case as
// raw bytes.
void PrintTo(const EditorCase& c, std::ostream* out) { *out << c.what; }

class AccessibleItemEditors : public ::testing::TestWithParam<EditorCase> {};

// The view lists the widget over the cell after its cells, with the role and
// actions Qt gives it, the view as its parent and a name; once the edit ends
// the view lists its cells alone again.
TEST_P(AccessibleItemEditors, AnEditorOverACellIsAChildOfItsView) {
    const EditorCase& c = GetParam();
    InstallAccessibleItemEditors();
    InstallAccessibleItemEditors();  // once is enough
    TOpened opened = c.open();
    ASSERT_NE(opened.over, nullptr);
    ASSERT_TRUE(test::WaitUntil([&] { return opened.over->isVisible(); }));
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(opened.view.get());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->tableInterface(), nullptr) << "the view keeps its cells as Qt gives them";
    const int index = view->childCount() - 1;
    QAccessibleInterface* over = view->child(index);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->object(), opened.over);
    EXPECT_EQ(view->indexOfChild(over), index);
    // Asking for the widget directly must give the same object as asking the view, or a tool would
    // see two elements for one editor.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(opened.over), over);
    EXPECT_EQ(over->parent(), view);
    EXPECT_EQ(over->role(), c.role);
    EXPECT_EQ(over->text(QAccessible::Name).toStdString(), c.name);
    ASSERT_NE(over->actionInterface(), nullptr);
    EXPECT_TRUE(over->actionInterface()->actionNames().contains(c.action)) << over->actionInterface()->actionNames().join(",").toStdString();
    // childAt takes screen coordinates, hence the mapping.
    const QPoint middle = opened.over->mapToGlobal(opened.over->rect().center());
    EXPECT_EQ(view->childAt(middle.x(), middle.y()), over);
    if (*c.inside) {
        ASSERT_GE(over->childCount(), 1);
        // The button is expected last, after whatever other children the editor reports.
        QAccessibleInterface* button = over->child(over->childCount() - 1);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name).toStdString(), c.inside);
        EXPECT_EQ(button->parent(), over);
    }
    const int withEditor = view->childCount();
    // Hiding stands for the end of the edit. It keeps the widget and its interface alive, so the
    // pointer can still be looked up below and must no longer be found.
    opened.over->hide();
    EXPECT_EQ(view->childCount(), withEditor - 1);
    EXPECT_EQ(view->indexOfChild(over), -1);
}

const QString kFocus = QAccessibleActionInterface::setFocusAction();
const QString kPress = QAccessibleActionInterface::pressAction();

INSTANTIATE_TEST_SUITE_P(
    Views, AccessibleItemEditors,
    ::testing::Values(EditorCase{"TreeWidget", TreeWidgetEditor, QAccessible::EditableText, "Hodnota", kFocus, ""},
                      EditorCase{"TableWidget", TableWidgetEditor, QAccessible::EditableText, "Hodnota", kFocus, ""},
                      EditorCase{"CellButton", TableCellButton, QAccessible::Button, "Vybrat", kPress, ""},
                      EditorCase{"VirtualTree", VirtualTreeEditor, QAccessible::EditableText, "Hodnota", kFocus,
                                 "..."}),
    [](const ::testing::TestParamInfo<EditorCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace kx
