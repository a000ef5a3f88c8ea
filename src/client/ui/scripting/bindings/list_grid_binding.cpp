// The string grid for scripts: cells, sizes, selection and row colours over
// the table (check boxes, images and events in grid_cells_binding.cpp).
#include <QTableWidget>

#include <algorithm>
#include <vector>

#include "client/ui/scripting/bindings/script_bindings.h"
#include "client/ui/scripting/bindings/grid_script_cells.h"
#include "common/script/script_binding.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

// Delphi's TAlignment: taLeftJustify, taRightJustify, taCenter.
Qt::Alignment AlignmentOf(int64_t v) {
    const Qt::Alignment h = v == 1 ? Qt::AlignRight : v == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}
int64_t AlignmentValue(Qt::Alignment a) { return a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0; }

// The cells' selection: whole rows and columns, ranges, counts and texts.
void DeclareGridSelection(TScriptBinding& unit, const char* cls) {
    unit.Method(cls, "procedure ClearSelection;", [](TScriptCall& c) { Grid(c).clearSelection(); });
    unit.Method(cls, "procedure SelectRange(FromCol, ToCol, FromRow, ToRow: Integer);", [](TScriptCall& c) {
        QTableWidget& g = Grid(c);
        g.clearSelection();
        g.setRangeSelected(QTableWidgetSelectionRange(static_cast<int>(c.Arg(3).i), static_cast<int>(c.Arg(1).i),
                                                      static_cast<int>(c.Arg(4).i), static_cast<int>(c.Arg(2).i)),
                           true);
    });
    unit.Method(cls, "function IsSelected(ACol, ARow: Integer): Boolean;", [](TScriptCall& c) {
        QTableWidgetItem* item = CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, true);
        c.Result() = TScriptValue::Bool(item->isSelected());
    });
    unit.Property(cls, "SelectedCells", "Boolean Integer Integer", A::ReadWrite,
                  [](TScriptCall& c) {
                      c.Result() = TScriptValue::Bool(CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, true)->isSelected());
                  },
                  [](TScriptCall& c) { CellItem(Grid(c), c.Arg(2).i, c.Arg(3).i, c, true)->setSelected(c.Arg(1).i != 0); });
    unit.Property(cls, "SelectedCellsCount", "Integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(Grid(c).selectionModel()->selectedIndexes().size()); });
    const auto selectedRows = [](QTableWidget& g) {
        std::vector<int> rows;
        for (const QModelIndex& i : g.selectionModel()->selectedRows()) rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    unit.Property(cls, "SelectedRowCount", "Integer", A::ReadOnly, [selectedRows](TScriptCall& c) {
        c.Result() = TScriptValue::Int(static_cast<int64_t>(selectedRows(Grid(c)).size()));
    });
    unit.Property(cls, "SelectedRow", "Integer Integer", A::ReadOnly, [selectedRows](TScriptCall& c) {
        const std::vector<int> rows = selectedRows(Grid(c));
        if (c.Arg(1).i < 0 || c.Arg(1).i >= static_cast<int64_t>(rows.size())) ScriptListIndexError(c, c.Arg(1).i);
        c.Result() = TScriptValue::Int(rows[static_cast<size_t>(c.Arg(1).i)]);
    });
    const auto lineSelected = [&unit, cls](const char* name, bool rows) {
        unit.Property(
            cls, name, "Boolean Integer", A::ReadWrite,
            [rows](TScriptCall& c) {
                QItemSelectionModel* m = Grid(c).selectionModel();
                const int i = static_cast<int>(c.Arg(1).i);
                c.Result() = TScriptValue::Bool(rows ? m->isRowSelected(i, {}) : m->isColumnSelected(i, {}));
            },
            [rows](TScriptCall& c) {
                QTableWidget& g = Grid(c);
                const int i = static_cast<int>(c.Arg(2).i);
                const QTableWidgetSelectionRange range = rows ? QTableWidgetSelectionRange(i, 0, i, g.columnCount() - 1)
                                                              : QTableWidgetSelectionRange(0, i, g.rowCount() - 1, i);
                g.setRangeSelected(range, c.Arg(1).i != 0);
            });
    };
    lineSelected("RowSelect", true);
    lineSelected("ColSelect", false);
    // The selected cells' texts: a tab between cells, a line break between rows.
    unit.Method(cls, "function SelectedText: string;", [](TScriptCall& c) {
        QTableWidget& g = Grid(c);
        std::string out;
        for (int row = 0; row < g.rowCount(); ++row) {
            std::string line;
            bool any = false;
            for (int col = 0; col < g.columnCount(); ++col) {
                QTableWidgetItem* item = g.item(row, col);
                if (!item || !item->isSelected()) continue;
                if (any) line += '\t';
                line += item->text().toStdString();
                any = true;
            }
            if (any) out += line + "\r\n";
        }
        c.Result() = TScriptValue::Str(out);
    });
}

// Rows and columns moved, cleared and sized, cell attributes.
void DeclareGridEditing(TScriptBinding& unit, const char* cls) {
    unit.Property(
        cls, "AllCells", "string Integer Integer", A::ReadWrite,
        [](TScriptCall& c) {
            QTableWidgetItem* item = CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, false);
            c.Result() = TScriptValue::Str(item ? item->text().toStdString() : std::string());
        },
        [](TScriptCall& c) { CellItem(Grid(c), c.Arg(2).i, c.Arg(3).i, c, true)->setText(QString::fromStdString(c.Arg(1).s)); });
    unit.Property(cls, "AllColCount", "Integer", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Int(Grid(c).columnCount()); });
    unit.Property(cls, "AllRowCount", "Integer", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Int(Grid(c).rowCount()); });
    unit.Property(cls, "RealRow", "Integer", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Int(Grid(c).currentRow()); });
    unit.Property(cls, "RealCol", "Integer", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Int(Grid(c).currentColumn()); });
    unit.Property(
        cls, "CurrentCell", "string", A::ReadWrite,
        [](TScriptCall& c) {
            QTableWidgetItem* item = Grid(c).currentItem();
            c.Result() = TScriptValue::Str(item ? item->text().toStdString() : std::string());
        },
        [](TScriptCall& c) {
            QTableWidget& g = Grid(c);
            if (g.currentRow() < 0 || g.currentColumn() < 0) c.Run().Fail("The grid has no current cell");
            CellItem(g, g.currentColumn(), g.currentRow(), c, true)->setText(QString::fromStdString(c.Arg(1).s));
        });
    unit.Method(cls, "procedure RemoveCols(ColIndex, CCount: Integer);", [](TScriptCall& c) {
        for (int64_t i = 0; i < c.Arg(2).i; ++i) Grid(c).removeColumn(static_cast<int>(c.Arg(1).i));
    });
    unit.Method(cls, "procedure InsertCols(ColIndex, CCount: Integer);", [](TScriptCall& c) {
        for (int64_t i = 0; i < c.Arg(2).i; ++i) Grid(c).insertColumn(static_cast<int>(c.Arg(1).i));
    });
    const auto clearLines = [&unit, cls](const char* declaration, bool rows) {
        unit.Method(cls, declaration, [rows](TScriptCall& c) {
            QTableWidget& g = Grid(c);
            for (int64_t line = c.Arg(1).i; line < c.Arg(1).i + c.Arg(2).i; ++line)
                for (int other = 0; other < (rows ? g.columnCount() : g.rowCount()); ++other)
                    if (QTableWidgetItem* item = rows ? CellItem(g, other, line, c, false) : CellItem(g, line, other, c, false))
                        item->setText(QString());
        });
    };
    clearLines("procedure ClearRows(RowIndex, RCount: Integer);", true);
    clearLines("procedure ClearNormalRows(RowIndex, RCount: Integer);", true);
    clearLines("procedure ClearCols(ColIndex, CCount: Integer);", false);
    clearLines("procedure ClearNormalCols(ColIndex, CCount: Integer);", false);
    unit.Method(cls, "procedure ClearNormalCells;", [](TScriptCall& c) { Grid(c).clearContents(); });
    unit.Method(cls, "procedure ClearSelectedCells;", [](TScriptCall& c) {
        for (QTableWidgetItem* item : Grid(c).selectedItems()) item->setText(QString());
    });
    const auto swap = [&unit, cls](const char* declaration, bool rows) {
        unit.Method(cls, declaration, [rows](TScriptCall& c) {
            QTableWidget& g = Grid(c);
            const int64_t a = c.Arg(1).i, b = c.Arg(2).i;
            for (int other = 0; other < (rows ? g.columnCount() : g.rowCount()); ++other) {
                const int ra = rows ? int(a) : other, ca = rows ? other : int(a);
                const int rb = rows ? int(b) : other, cb = rows ? other : int(b);
                CellItem(g, ca, ra, c, false);
                CellItem(g, cb, rb, c, false);
                QTableWidgetItem* first = g.takeItem(ra, ca);
                QTableWidgetItem* second = g.takeItem(rb, cb);
                if (second) g.setItem(ra, ca, second);
                if (first) g.setItem(rb, cb, first);
            }
        });
    };
    swap("procedure SwapRows(ARow1, ARow2: Integer);", true);
    swap("procedure SwapColumns(ACol1, ACol2: Integer);", false);
    unit.Method(cls, "procedure ScrollInView(ColIndex, RowIndex: Integer);", [](TScriptCall& c) {
        Grid(c).scrollToItem(CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, true));
    });
    unit.Method(cls, "procedure AutoSizeColumns(const DoFixedCols: Boolean; const Padding: Integer);", [](TScriptCall& c) {
        QTableWidget& g = Grid(c);
        g.resizeColumnsToContents();
        for (int col = 0; col < g.columnCount(); ++col) g.setColumnWidth(col, g.columnWidth(col) + static_cast<int>(c.Arg(2).i));
    });
    unit.Method(cls, "procedure AutoSizeCol(const ACol: Integer);",
                [](TScriptCall& c) { Grid(c).resizeColumnToContents(static_cast<int>(c.Arg(1).i)); });
    unit.Method(cls, "procedure AutoSizeRows(const DoFixedRows: Boolean; const Padding: Integer);", [](TScriptCall& c) {
        QTableWidget& g = Grid(c);
        g.resizeRowsToContents();
        for (int row = 0; row < g.rowCount(); ++row) g.setRowHeight(row, g.rowHeight(row) + static_cast<int>(c.Arg(2).i));
    });
    unit.Method(cls, "procedure AutoSizeRow(const ARow: Integer);",
                [](TScriptCall& c) { Grid(c).resizeRowToContents(static_cast<int>(c.Arg(1).i)); });
    unit.Property(cls, "AllColWidths", "Integer Integer", A::ReadWrite,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(Grid(c).columnWidth(static_cast<int>(c.Arg(1).i))); },
                  [](TScriptCall& c) { Grid(c).setColumnWidth(static_cast<int>(c.Arg(2).i), static_cast<int>(c.Arg(1).i)); });
    unit.Property(
        cls, "ReadOnly", "Boolean Integer Integer", A::ReadWrite,
        [](TScriptCall& c) {
            QTableWidgetItem* item = CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, true);
            c.Result() = TScriptValue::Bool(!(item->flags() & Qt::ItemIsEditable));
        },
        [](TScriptCall& c) {
            QTableWidgetItem* item = CellItem(Grid(c), c.Arg(2).i, c.Arg(3).i, c, true);
            item->setFlags(c.Arg(1).i ? item->flags() & ~Qt::ItemIsEditable : item->flags() | Qt::ItemIsEditable);
        });
    unit.Property(
        cls, "Alignments", "TAlignment Integer Integer", A::ReadWrite,
        [](TScriptCall& c) {
            QTableWidgetItem* item = CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, true);
            c.Result() = TScriptValue::Int(AlignmentValue(Qt::Alignment(item->textAlignment())));
        },
        [](TScriptCall& c) { CellItem(Grid(c), c.Arg(2).i, c.Arg(3).i, c, true)->setTextAlignment(AlignmentOf(c.Arg(1).i)); });
    unit.Property(cls, "RowFontColor", "TColor Integer", A::WriteOnly, {}, [](TScriptCall& c) {
        QTableWidget& g = Grid(c);
        for (int col = 0; col < g.columnCount(); ++col) CellItem(g, col, c.Arg(2).i, c, true)->setForeground(ColorOf(c.Arg(1).i));
    });
    unit.Property(
        cls, "RowModified", "Boolean Integer", A::ReadWrite,
        [](TScriptCall& c) {
            c.Result() = TScriptValue::Bool(Grid(c).property(("kxRowModified" + std::to_string(c.Arg(1).i)).c_str()).toBool());
        },
        [](TScriptCall& c) { Grid(c).setProperty(("kxRowModified" + std::to_string(c.Arg(2).i)).c_str(), c.Arg(1).i != 0); });
    unit.Method(cls, "procedure BeginUpdate;", [](TScriptCall& c) { Grid(c).setUpdatesEnabled(false); });
    unit.Method(cls, "procedure EndUpdate;", [](TScriptCall& c) { Grid(c).setUpdatesEnabled(true); });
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
    DeclareGridEventTypes(unit);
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
    DeclareGridSelection(unit, cls);
    DeclareGridEditing(unit, cls);
    DeclareGridCheckBoxesAndImages(unit, cls);
    DeclareGridEvents(unit, engine, cls);
    DeclareGridEditors(unit, engine, cls);
    unit.Method(cls, "function Search(Text: string): Integer;", [](TScriptCall& c) {
        const QList<QTableWidgetItem*> found = Grid(c).findItems(QString::fromStdString(c.Arg(1).s), Qt::MatchContains);
        c.Result() = TScriptValue::Int(found.isEmpty() ? -1 : found.front()->row());
    });
}

void SetGridFooterCalcType(QObject* sender, int64_t col, int64_t calcType) {
    QTableWidget* grid = qobject_cast<QTableWidget*>(sender);
    if (!grid && sender) grid = sender->findChild<QTableWidget*>();
    if (!grid) return;
    grid->setProperty(("kxFooterCalcType" + std::to_string(col)).c_str(), static_cast<int>(calcType));
}

}  // namespace kx
