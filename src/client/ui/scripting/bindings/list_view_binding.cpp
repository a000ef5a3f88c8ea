// The list view for scripts: list items with their sub-items and columns
// over the view's rows and header.
#include <QHeaderView>
#include <QPointer>
#include <QTreeWidget>

#include "client/ui/scripting/bindings/script_bindings.h"
#include "common/script/script_binding.h"
#include "common/script_ui/script_strings.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

QTreeWidget& View(TScriptCall& c) {
    auto* v = qobject_cast<QTreeWidget*>(ScriptHostAs<QObject>(c.Arg(0)));
    if (!v) c.Run().Fail("Invalid object: not a list view");
    return *v;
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

}  // namespace kx
