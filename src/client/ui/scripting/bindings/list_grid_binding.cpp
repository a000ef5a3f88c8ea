// The list view and the string grid for scripts: list items and columns
// over the view's rows, grid cells, sizes and row colours over the table.
#include <QColor>
#include <QTableWidget>
#include <QTreeWidget>

#include "client/ui/scripting/bindings/script_bindings.h"
#include "common/script/script_binding.h"
#include "common/script_ui/script_strings.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

QTableWidget& Grid(TScriptCall& c) {
    auto* g = qobject_cast<QTableWidget*>(ScriptHostAs<QObject>(c.Arg(0)));
    if (!g) c.Run().Fail("Invalid object: not a grid");
    return *g;
}

QTreeWidget& View(TScriptCall& c) {
    auto* v = qobject_cast<QTreeWidget*>(ScriptHostAs<QObject>(c.Arg(0)));
    if (!v) c.Run().Fail("Invalid object: not a list view");
    return *v;
}

// Delphi's colour: $00BBGGRR.
QColor ColorOf(int64_t v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }
int64_t ColorValue(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

QTableWidgetItem* CellItem(QTableWidget& g, int64_t col, int64_t row, TScriptCall& c, bool make) {
    if (col < 0 || row < 0 || col >= g.columnCount() || row >= g.rowCount())
        c.Run().Fail("Grid index out of range (" + std::to_string(col) + ", " + std::to_string(row) + ")");
    QTableWidgetItem* item = g.item(int(row), int(col));
    if (!item && make) {
        item = new QTableWidgetItem;
        g.setItem(int(row), int(col), item);
    }
    return item;
}

}  // namespace

void AdvGridCompImport(TScriptEngine& engine) {
    TScriptBinding unit(engine, "uPSI_AdvGrid", TScriptBindingMode::Generated);
    unit.Type("TEditorType = ( edNormal, edSpinEdit, edComboEdit, edComboList, edEditBtn, edCheckBox, edDateEdit, "
              "edDateEditUpDown, edTimeEdit, edButton, edDataCheckBox, edNumeric, edPositiveNumeric, edFloat, edCapital, "
              "edMixedCase, edPassword, edUnitEditBtn, edLowerCase, edUpperCase, edFloatSpinEdit, edTimeSpinEdit, "
              "edDateSpinEdit, edNumericEditBtn, edFloatEditBtn, edCustom, edRichEdit, edNone )");
    // The grid's parent is no class of scripts: it has only the members below.
    unit.Class("TBaseGrid");
    for (const char* name : {"Cells", "GridCells"}) {
        unit.Property(
            "TBaseGrid", name, "String Integer Integer", A::ReadWrite,
            [](TScriptCall& c) {
                QTableWidgetItem* item = CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, false);
                c.Result() = TScriptValue::Str(item ? item->text().toStdString() : std::string());
            },
            [](TScriptCall& c) { CellItem(Grid(c), c.Arg(2).i, c.Arg(3).i, c, true)->setText(QString::fromStdString(c.Arg(1).s)); });
    }
    unit.Type("TCellHAlign = ( haLeft, haRight, haCenter, haBeforeText, haAfterText, haFull )");
    unit.Type("TCellVAlign = ( vaTop, vaBottom, vaCenter, vaUnderText, vaAboveText, vaFull )");
    const char* cls = "TAdvStringGrid";
    unit.Class(cls, "TBaseGrid");
    unit.Property(cls, "ColCount", "Integer", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Int(Grid(c).columnCount()); },
                  [](TScriptCall& c) { Grid(c).setColumnCount(static_cast<int>(c.Arg(1).i)); });
    unit.Property(cls, "RowCount", "Integer", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Int(Grid(c).rowCount()); },
                  [](TScriptCall& c) { Grid(c).setRowCount(static_cast<int>(c.Arg(1).i)); });
    unit.Property(cls, "Row", "Integer", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Int(Grid(c).currentRow()); },
                  [](TScriptCall& c) { Grid(c).setCurrentCell(static_cast<int>(c.Arg(1).i), std::max(0, Grid(c).currentColumn())); });
    unit.Property(cls, "Col", "Integer", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Int(Grid(c).currentColumn()); },
                  [](TScriptCall& c) { Grid(c).setCurrentCell(std::max(0, Grid(c).currentRow()), static_cast<int>(c.Arg(1).i)); });
    unit.Property(cls, "Colors", "TColor Integer Integer", A::ReadWrite,
                  [](TScriptCall& c) {
                      QTableWidgetItem* item = CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, false);
                      c.Result() = TScriptValue::Int(item ? ColorValue(item->background().color()) : 0xFFFFFF);
                  },
                  [](TScriptCall& c) { CellItem(Grid(c), c.Arg(2).i, c.Arg(3).i, c, true)->setBackground(ColorOf(c.Arg(1).i)); });
    unit.Property(cls, "RowColor", "TColor Integer", A::WriteOnly, {}, [](TScriptCall& c) {
        QTableWidget& g = Grid(c);
        for (int col = 0; col < g.columnCount(); ++col) CellItem(g, col, c.Arg(2).i, c, true)->setBackground(ColorOf(c.Arg(1).i));
    });
    unit.Method(cls, "procedure AddRow;", [](TScriptCall& c) { Grid(c).setRowCount(Grid(c).rowCount() + 1); });
    unit.Method(cls, "procedure AddColumn;", [](TScriptCall& c) { Grid(c).setColumnCount(Grid(c).columnCount() + 1); });
    unit.Method(cls, "procedure Clear;", [](TScriptCall& c) { Grid(c).clearContents(); });
    unit.Method(cls, "procedure RemoveRows(RowIndex, RCount: Integer);", [](TScriptCall& c) {
        for (int64_t i = 0; i < c.Arg(2).i; ++i) Grid(c).removeRow(static_cast<int>(c.Arg(1).i));
    });
    unit.Method(cls, "procedure InsertRows(RowIndex, RCount: Integer);", [](TScriptCall& c) {
        for (int64_t i = 0; i < c.Arg(2).i; ++i) Grid(c).insertRow(static_cast<int>(c.Arg(1).i));
    });
    unit.Method(cls, "function Search(s: string): Integer;", [](TScriptCall& c) {
        const QList<QTableWidgetItem*> found = Grid(c).findItems(QString::fromStdString(c.Arg(1).s), Qt::MatchContains);
        c.Result() = TScriptValue::Int(found.isEmpty() ? -1 : found.front()->row());
    });
}

void ListViewCompImport(TScriptEngine& engine) {
    TScriptBinding unit(engine, "uPSI_ListView", TScriptBindingMode::Generated);
    unit.Type("TViewStyle = ( vsIcon, vsSmallIcon, vsList, vsReport )");
    unit.Class("TCustomListView", "TWinControl");
    unit.Class("TListView", "TCustomListView");
    unit.Property("TListView", "ItemCount", "Integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(View(c).topLevelItemCount()); });
    unit.Property("TCustomListView", "SelCount", "Integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(View(c).selectedItems().size()); });
    unit.Property(
        "TListView", "Captions", "string Integer", A::ReadWrite,
        [](TScriptCall& c) {
            QTreeWidgetItem* item = View(c).topLevelItem(static_cast<int>(c.Arg(1).i));
            if (!item) c.Run().Fail("List index out of bounds (" + std::to_string(c.Arg(1).i) + ")");
            c.Result() = TScriptValue::Str(item->text(0).toStdString());
        },
        [](TScriptCall& c) {
            QTreeWidgetItem* item = View(c).topLevelItem(static_cast<int>(c.Arg(2).i));
            if (!item) c.Run().Fail("List index out of bounds (" + std::to_string(c.Arg(2).i) + ")");
            item->setText(0, QString::fromStdString(c.Arg(1).s));
        });
    unit.Method("TListView", "function AddItem(const Caption: string): Integer;", [](TScriptCall& c) {
        auto* item = new QTreeWidgetItem(&View(c), QStringList{QString::fromStdString(c.Arg(1).s)});
        c.Result() = TScriptValue::Int(View(c).indexOfTopLevelItem(item));
    });
}

void SetGridFooterCalcType(QObject* sender, int64_t col, int64_t calcType) {
    QTableWidget* grid = qobject_cast<QTableWidget*>(sender);
    if (!grid && sender) grid = sender->findChild<QTableWidget*>();
    if (!grid) return;
    grid->setProperty(("kxFooterCalcType" + std::to_string(col)).c_str(), static_cast<int>(calcType));
}

}  // namespace kx
