#include "client/ui/scripting/bindings/grid_script_cells.h"

#include <string>


namespace kx {

QTableWidget& Grid(TScriptCall& c) {
    auto* g = qobject_cast<QTableWidget*>(ScriptHostAs<QObject>(c.Arg(0)));
    if (!g) ScriptNotA(c, "TAdvStringGrid");
    return *g;
}

QTableWidgetItem* CellItem(QTableWidget& g, int64_t col, int64_t row, TScriptCall& c, bool make) {
    if (col < 0 || row < 0 || col >= g.columnCount() || row >= g.rowCount())
        ScriptGridIndexError(c, col, row);
    QTableWidgetItem* item = g.item(int(row), int(col));
    if (!item && make) {
        item = new QTableWidgetItem;
        g.setItem(int(row), int(col), item);
    }
    return item;
}

}  // namespace kx
