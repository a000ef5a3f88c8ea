// The list view and the string grid for scripts: list items and columns
// over the view's rows, grid cells, sizes and row colours over the table.
#include <QColor>
#include <QTableWidget>
#include <QTreeWidget>

#include "client/ui/scripting/bindings/script_bindings.h"
#include "common/script/script_binding.h"
#include "common/script_ui/script_strings.h"

#include <QPointer>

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


// A list item's sub-items: the texts of its columns after the first.
class TListSubItems : public TScriptStrings {
public:
    TListSubItems(QTreeWidget* view, QTreeWidgetItem* item) : view_(view), item_(item) {}
    bool Alive() const { return view_ && view_->indexOfTopLevelItem(item_) >= 0; }
    std::vector<std::string> Lines() const override {
        std::vector<std::string> out;
        if (!Alive()) return out;
        for (int col = 1; col < item_->columnCount(); ++col) out.push_back(item_->text(col).toStdString());
        return out;
    }
    void SetLines(std::vector<std::string> lines) override {
        if (!Alive()) return;
        if (view_->columnCount() < static_cast<int>(lines.size()) + 1) view_->setColumnCount(static_cast<int>(lines.size()) + 1);
        for (int col = 1; col < item_->columnCount() || col <= static_cast<int>(lines.size()); ++col)
            item_->setText(col, col <= static_cast<int>(lines.size()) ? QString::fromStdString(lines[col - 1]) : QString());
    }

private:
    QPointer<QTreeWidget> view_;
    QTreeWidgetItem* item_;
};

// An item enters scripts with its list view: it is alive while the view holds it.
TScriptValue ItemValue(TScriptCall& c, QTreeWidget* view, QTreeWidgetItem* item) {
    if (!view || !item) return TScriptValue::NullValue();
    QPointer<QTreeWidget> v(view);
    return c.Run().objects->Value(item, [v, item] { return v && v->indexOfTopLevelItem(item) >= 0; }, {}, false);
}

QTreeWidgetItem& Item(TScriptCall& c) {
    auto* item = static_cast<QTreeWidgetItem*>(ScriptHostPointer(c.Arg(0)));
    if (!item) c.Run().Fail("Invalid object: not a list item");
    return *item;
}

void DeclareListItem(TScriptBinding& unit) {
    const char* cls = "TListItem";
    unit.Property(cls, "Caption", "string", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Str(Item(c).text(0).toStdString()); },
                  [](TScriptCall& c) { Item(c).setText(0, QString::fromStdString(c.Arg(1).s)); });
    unit.Property(cls, "Checked", "Boolean", A::ReadWrite,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Bool(Item(c).checkState(0) == Qt::Checked); },
                  [](TScriptCall& c) { Item(c).setCheckState(0, c.Arg(1).i ? Qt::Checked : Qt::Unchecked); });
    unit.Property(cls, "Selected", "Boolean", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Bool(Item(c).isSelected()); },
                  [](TScriptCall& c) { Item(c).setSelected(c.Arg(1).i != 0); });
    unit.Property(cls, "Index", "Integer", A::ReadOnly, [](TScriptCall& c) {
        QTreeWidget* view = Item(c).treeWidget();
        c.Result() = TScriptValue::Int(view ? view->indexOfTopLevelItem(&Item(c)) : -1);
    });
    unit.Property(cls, "SubItems", "TStrings", A::ReadOnly, [](TScriptCall& c) {
        auto* strings = new TListSubItems(Item(c).treeWidget(), &Item(c));
        c.Result() = c.Run().objects->ValueOf(static_cast<TScriptStrings*>(strings), [strings] { return strings->Alive(); },
                                              [strings] { delete strings; });
    });
    unit.Method(cls, "procedure Delete;", [](TScriptCall& c) { delete &Item(c); });
}

void DeclareListItems(TScriptBinding& unit, TScriptEngine& engine) {
    const char* cls = "TListItems";
    unit.Property(cls, "Count", "Integer", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Int(View(c).topLevelItemCount()); });
    unit.Property(cls, "Item", "TListItem Integer", A::ReadOnly, [](TScriptCall& c) {
        QTreeWidgetItem* item = View(c).topLevelItem(static_cast<int>(c.Arg(1).i));
        if (!item) c.Run().Fail("List index out of bounds (" + std::to_string(c.Arg(1).i) + ")");
        c.Result() = ItemValue(c, &View(c), item);
    });
    unit.DefaultProperty(cls, "Item");
    unit.Method(cls, "function Add: TListItem;", [](TScriptCall& c) {
        auto* item = new QTreeWidgetItem(&View(c));
        c.Result() = ItemValue(c, &View(c), item);
    });
    unit.Method(cls, "procedure Clear;", [](TScriptCall& c) { View(c).clear(); });
    unit.Method(cls, "procedure Delete(Index: Integer);", [](TScriptCall& c) {
        QTreeWidgetItem* item = View(c).topLevelItem(static_cast<int>(c.Arg(1).i));
        if (!item) c.Run().Fail("List index out of bounds (" + std::to_string(c.Arg(1).i) + ")");
        delete item;
    });
    unit.Property(cls, "Owner", "TCustomListView", A::ReadOnly, [&engine](TScriptCall& c) {
        TScriptValue v = c.Run().objects->ValueOf<QObject>(&View(c), {}, {}, false);
        if (v.box) v.box->classType = engine.FindType("TListView");
        c.Result() = v;
    });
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
    unit.Type("TWidth = Integer");
    unit.Class("TListItems");
    unit.Class("TCustomListView", "TWinControl");
    unit.Class("TListItem");
    DeclareListItem(unit);
    DeclareListItems(unit, engine);
    unit.Property("TCustomListView", "SelCount", "Integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(View(c).selectedItems().size()); });
    unit.Property("TCustomListView", "Selected", "TListItem", A::ReadOnly, [](TScriptCall& c) {
        const QList<QTreeWidgetItem*> selected = View(c).selectedItems();
        c.Result() = ItemValue(c, &View(c), selected.isEmpty() ? nullptr : selected.front());
    });
    unit.Class("TListView", "TCustomListView");
    unit.Property("TListView", "Items", "TListItems", A::ReadOnly, [&engine](TScriptCall& c) {
        QPointer<QObject> p(&View(c));
        TScriptValue v = c.Run().objects->ValueOf<QObject>(&View(c), [p] { return !p.isNull(); }, {}, false);
        if (v.box) v.box->classType = engine.FindType("TListItems");
        c.Result() = v;
    });
}

void SetGridFooterCalcType(QObject* sender, int64_t col, int64_t calcType) {
    QTableWidget* grid = qobject_cast<QTableWidget*>(sender);
    if (!grid && sender) grid = sender->findChild<QTableWidget*>();
    if (!grid) return;
    grid->setProperty(("kxFooterCalcType" + std::to_string(col)).c_str(), static_cast<int>(calcType));
}

}  // namespace kx
