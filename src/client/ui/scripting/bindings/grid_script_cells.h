#pragma once
// What the grid's binding files share: the grid a call is made on, its
// cells (checked against its size).
#include <QTableWidget>

#include <cstdint>

#include "client/ui/scripting/bindings/script_values.h"
#include "common/script/script_binding.h"

namespace kx {

QTableWidget& Grid(TScriptCall& c);
// The cell's item; a cell outside the grid fails the script. make: an empty
// cell gets an item.
QTableWidgetItem* CellItem(QTableWidget& g, int64_t col, int64_t row, TScriptCall& c, bool make);

// The grid's event types, then (on the grid class) its check boxes and
// image indexes of cells, and its event properties.
void DeclareGridEventTypes(TScriptBinding& unit);
void DeclareGridCheckBoxesAndImages(TScriptBinding& unit, const char* cls);
void DeclareGridEvents(TScriptBinding& unit, TScriptEngine& engine, const char* cls);
// The cell editors, the objects of cells, the active row, fixed rows and
// columns, editing and checking a cell, removing the selected rows.
void DeclareGridEditors(TScriptBinding& unit, TScriptEngine& engine, const char* cls);

}  // namespace kx
