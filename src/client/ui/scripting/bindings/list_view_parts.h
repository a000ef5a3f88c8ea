#pragma once
// What the list view's binding files share: the view a call is made on and
// its items, which enter scripts with their view (alive while it holds them).
#include <QTreeWidget>

#include "common/script/script_binding.h"

namespace kx {

QTreeWidget& View(TScriptCall& c);
QTreeWidgetItem& Item(TScriptCall& c);
TScriptValue ItemValue(TScriptObjectTable& objects, QTreeWidget* view, QTreeWidgetItem* item);
// The item of argument arg that is an item of view; nullptr for nil or another view's.
QTreeWidgetItem* ItemOf(const TScriptValue& v, QTreeWidget& view);

// The view's further members: item images and places, finding items, work
// areas, icon options, image lists and the events.
void DeclareListViewExtras(TScriptBinding& unit, TScriptEngine& engine);
// Its canvas, hot-track styles and the items' data.
void DeclareListViewLooks(TScriptBinding& unit, TScriptEngine& engine);

}  // namespace kx
