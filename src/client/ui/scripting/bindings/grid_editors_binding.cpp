// The grid's cell editors, the objects scripts keep with cells, the active
// row, the fixed rows and columns, editing and checking a cell and removing
// the selected rows.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

#include <map>
#include <set>

#include "client/ui/scripting/bindings/grid_script_cells.h"
#include "client/ui/scripting/bindings/script_edit_delegate.h"
#include "common/ui/controls/date_time_picker_ex.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

// The objects scripts keep with cells, on the grid.
class TCellObjects : public QObject {
public:
    // As a child of the grid this object is destroyed with it. The class has no Q_OBJECT, so
    // findChild tells it from other children by the object name alone, and that name must stay
    // unique among the grid's direct children.
    explicit TCellObjects(QObject* grid) : QObject(grid) { setObjectName("kxCellObjects"); }
    // Keyed by the script's two indexes in the order it passes them, not by the table item.
    std::map<std::pair<int64_t, int64_t>, TScriptValue> Objects;
    static TCellObjects& Of(QTableWidget& grid) {
        auto* o = grid.findChild<TCellObjects*>("kxCellObjects", Qt::FindDirectChildrenOnly);
        // The first access creates the store, even when it is only a read; ownership passes to the
        // grid through the parent.
        return o ? *o : *new TCellObjects(&grid);
    }
};

// The grid's editor of a kind, made hidden on first use.
template <class TEditor>
TEditor* Editor(QTableWidget& grid, const char* name) {
    // Type and name must both match, which keeps the two QLineEdit editors, normal and spin,
    // apart. Later calls return the same widget, so what a script sets on it stays.
    if (auto* e = grid.findChild<TEditor*>(name, Qt::FindDirectChildrenOnly)) return e;
    auto* e = new TEditor(&grid);
    e->setObjectName(name);
    e->hide();
    return e;
}

// Qt places the editor of an open cell inside the viewport, so focus on a widget in there means
// editing. Focus on the grid itself does not count, nor does focus on the widgets made by Editor,
// whose parent is the grid.
bool Editing(QTableWidget& g) {
    QWidget* focus = QApplication::focusWidget();
    return focus && focus != g.viewport() && g.viewport()->isAncestorOf(focus);
}

// Starting needs a current cell and otherwise does nothing. Stopping works by moving the focus
// from the cell's editor to the grid, and only if it is there, so that focus elsewhere in the
// window is not taken away.
void SetEditing(QTableWidget& g, bool on) {
    if (on && g.currentIndex().isValid()) g.edit(g.currentIndex());
    if (!on && Editing(g)) g.setFocus();
}

void DeclareEditorMembers(TScriptBinding& unit, TScriptEngine& engine, const char* cls) {
    unit.Class("TCustomEdit", "TWinControl");
    unit.Class("TCustomComboBox", "TWinControl");
    struct TEditorKind {
        const char* name;
        const char* type;
        QWidget* (*make)(QTableWidget&);
    };
    const TEditorKind editors[] = {
        {"ComboBox", "TCustomComboBox", [](QTableWidget& g) -> QWidget* { return Editor<QComboBox>(g, "kxComboEditor"); }},
        {"Btn", "TButton", [](QTableWidget& g) -> QWidget* { return Editor<QPushButton>(g, "kxButtonEditor"); }},
        {"DateTimePicker", "TDateTimePicker", [](QTableWidget& g) -> QWidget* { return Editor<TDateTimePickerEx>(g, "kxDateEditor"); }},
        {"NormalEdit", "TCustomEdit", [](QTableWidget& g) -> QWidget* { return Editor<QLineEdit>(g, "kxNormalEditor"); }},
        {"SpinEdit", "TCustomEdit", [](QTableWidget& g) -> QWidget* { return Editor<QLineEdit>(g, "kxSpinEditor"); }},
    };
    // The closure copies e because the table is a local array that is gone when a script reads the
    // property. The widget itself is made at that first read, not here.
    for (const TEditorKind& e : editors)
        unit.Property(cls, e.name, e.type, A::ReadOnly, [&engine, e](TScriptCall& c) {
            c.Result() = ClassedValue(engine, *c.Run().objects, e.make(Grid(c)), e.type);
        });
    unit.Property(
        cls, "EditMode", "Boolean", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Bool(Editing(Grid(c))); },
        [](TScriptCall& c) { SetEditing(Grid(c), c.Arg(1).i != 0); });
    unit.Method(cls, "procedure ShowCellEdit;", [](TScriptCall& c) { SetEditing(Grid(c), true); });
    unit.Method(cls, "procedure HideCellEdit;", [](TScriptCall& c) { SetEditing(Grid(c), false); });
}

void DeclareCellMembers(TScriptBinding& unit, const char* cls) {
    unit.Property(
        "TBaseGrid", "Objects", "TObject Integer Integer", A::ReadWrite,
        [](TScriptCall& c) {
            CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, false);
            const auto& objects = TCellObjects::Of(Grid(c)).Objects;
            const auto it = objects.find({c.Arg(1).i, c.Arg(2).i});
            // An object that has died since it was stored reads as nil, the same as a cell that
            // never had one; the entry itself stays in the map.
            c.Result() = it == objects.end() || ScriptHostDead(it->second) ? TScriptValue::NullValue() : it->second;
        },
        [](TScriptCall& c) {
            // When writing, the new value is argument 1 and the indexes move to 2 and 3; when
            // reading they are 1 and 2.
            CellItem(Grid(c), c.Arg(2).i, c.Arg(3).i, c, false);
            TCellObjects::Of(Grid(c)).Objects[{c.Arg(2).i, c.Arg(3).i}] = c.Arg(1);
        });
    // The active row shows in the colour of the active row as the selection.
    unit.Property(
        "TBaseGrid", "ActiveRowShow", "Boolean", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Bool(Grid(c).selectionBehavior() == QAbstractItemView::SelectRows); },
        [](TScriptCall& c) {
            Grid(c).setSelectionBehavior(c.Arg(1).i ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        });
    unit.Property(
        "TBaseGrid", "ActiveRowColor", "TColor", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(ColorValue(Grid(c).palette().color(QPalette::Highlight))); },
        [](TScriptCall& c) {
            QPalette palette = Grid(c).palette();
            palette.setColor(QPalette::Highlight, ColorOf(c.Arg(1).i));
            Grid(c).setPalette(palette);
        });
    // The fixed rows and columns are the grid's headers: none hides them.
    const auto fixed = [&unit, cls](const char* name, bool rows) {
        unit.Property(
            cls, name, "Integer", A::ReadWrite,
            [rows](TScriptCall& c) {
                // Fixed rows lie along the top, hence the horizontal header for rows. isHidden
                // looks at the header's own setting, whereas isVisible would also be false while
                // the grid's window is not shown.
                QHeaderView* h = rows ? Grid(c).horizontalHeader() : Grid(c).verticalHeader();
                c.Result() = TScriptValue::Int(h->isHidden() ? 0 : 1);
            },
            [rows](TScriptCall& c) {
                // A header is either there or not, so only 0 and 1 are accepted; 2 or -1 is
                // reported as an index error.
                if (c.Arg(1).i < 0 || c.Arg(1).i > 1) ScriptListIndexError(c, c.Arg(1).i);
                (rows ? Grid(c).horizontalHeader() : Grid(c).verticalHeader())->setVisible(c.Arg(1).i == 1);
            });
    };
    fixed("FixedRows", true);
    fixed("FixedCols", false);
    // The cell's text through the grid's OnCellValidate: false when it refuses it.
    unit.Method(cls, "function CheckCell(Col, Row: Integer): Boolean;", [](TScriptCall& c) {
        QTableWidget& g = Grid(c);
        QTableWidgetItem* item = CellItem(g, c.Arg(1).i, c.Arg(2).i, c, true);
        QString text = item->text();
        bool valid = true;
        // Every check runs, even after one has refused, and each sees the text as the one before
        // left it. Empty entries are skipped.
        for (const auto& [event, commit] : TScriptEditDelegate::Of(g).Commit)
            if (commit && !commit(g.model()->index(item->row(), item->column()), text)) valid = false;
        // The checks may have rewritten the text: if one turns "5" into "5.00" and accepts it, the
        // cell gets "5.00". After a refusal the cell keeps its old text.
        if (valid) item->setText(text);
        c.Result() = TScriptValue::Bool(valid);
    });
    unit.Method(cls, "procedure RemoveSelectedRows;", [](TScriptCall& c) {
        QTableWidget& g = Grid(c);
        // The set folds several selected cells of a row into one entry and sorts from the bottom
        // up. With rows 2 and 5 selected, 5 goes first and 2 keeps its number; the other way
        // round, removing 2 would turn row 5 into row 4. Collecting the rows first also keeps the
        // loop off the selection, which changes as rows go.
        std::set<int, std::greater<int>> rows;
        for (const QModelIndex& i : g.selectionModel()->selectedIndexes()) rows.insert(i.row());
        for (int row : rows) g.removeRow(row);
    });
}

}  // namespace

// Not all members land on cls: Objects, ActiveRowShow and ActiveRowColor are declared on TBaseGrid
// by name.
void DeclareGridEditors(TScriptBinding& unit, TScriptEngine& engine, const char* cls) {
    DeclareEditorMembers(unit, engine, cls);
    DeclareCellMembers(unit, cls);
}

}  // namespace kx
