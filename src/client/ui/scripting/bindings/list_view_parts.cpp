#include "client/ui/scripting/bindings/list_view_parts.h"

#include <QPointer>

namespace kx {

QTreeWidget& View(TScriptCall& c) {
    auto* v = qobject_cast<QTreeWidget*>(ScriptHostAs<QObject>(c.Arg(0)));
    if (!v) ScriptNotA(c, "TListView");
    return *v;
}

QTreeWidgetItem& Item(TScriptCall& c) {
    auto* item = ScriptHostAs<QTreeWidgetItem>(c.Arg(0));
    if (!item) ScriptNotA(c, "TListItem");
    return *item;
}

TScriptValue ItemValue(TScriptObjectTable& objects, QTreeWidget* view, QTreeWidgetItem* item) {
    if (!view || !item) return TScriptValue::NullValue();
    QPointer<QTreeWidget> v(view);
    return objects.ValueOf(item, [v, item] { return v && v->indexOfTopLevelItem(item) >= 0; }, {}, false);
}

QTreeWidgetItem* ItemOf(const TScriptValue& v, QTreeWidget& view) {
    auto* item = ScriptHostAs<QTreeWidgetItem>(v);
    return item && item->treeWidget() == &view && view.indexOfTopLevelItem(item) >= 0 ? item : nullptr;
}

}  // namespace kx
