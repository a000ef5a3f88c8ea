#pragma once
// The editors over the cells of trees, tables and lists in the accessibility
// tree. Qt's item views list only their cells and headers, so an editor open
// in a cell (and a widget set over a cell) was out of reach by name. Here a
// view lists the widgets over its cells after its cells; each such widget
// keeps the role, text and actions Qt gives it, the view as its parent, and
// when it has no name of its own, the caption of its cell's column.
namespace kx {

// Once per program, after the QApplication exists; later calls do nothing.
void InstallAccessibleItemEditors();

}  // namespace kx
