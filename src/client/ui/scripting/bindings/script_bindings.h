#pragma once
// The binding units of the client's scripts: each declares its classes,
// types and members with the helpers that carry them out (our interpreter
// binds the run-time side with the declarations).
//   IniFiles     TCustomIniFile, TIniFile, TMemIniFile          {$USES inifiles}
//   ListView     TListView, TListItems, TListItem, TListColumn  {$USES listview}
//   AdvGrid      TBaseGrid, TAdvStringGrid                      {$USES advgrid}
//   VirtualTrees the string tree, its search helpers, TreeFromNode, MACRO_CollapseTree (always)
//   RegListValues the code-list cache TRegLists and its lists and values (always)
//   DataMapping  the user form's mapping list and check messages (user forms)
//   ObjectSelectEdit TSelectObjectEdit and TBaseObjectData (user forms)
#include <QObject>

#include "common/script/script_engine.h"

namespace kx {

void IniFilesCompImport(TScriptEngine& engine);
void ListViewCompImport(TScriptEngine& engine);
void AdvGridCompImport(TScriptEngine& engine);
void VirtualTreesCompImport(TScriptEngine& engine);
void RegListValuesCompImport(TScriptEngine& engine);
void DataMappingCompImport(TScriptEngine& engine);
void ObjectSelectEditCompImport(TScriptEngine& engine);

// The footer calculation type of column col of the grid inside sender.
void SetGridFooterCalcType(QObject* sender, int64_t col, int64_t calcType);

}  // namespace kx
