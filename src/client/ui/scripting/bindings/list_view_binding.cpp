// The list view for scripts: list items with their sub-items and columns
// over the view's rows and header.
#include <QHeaderView>
#include <QPointer>
#include <QTreeWidget>

#include "client/ui/scripting/bindings/script_bindings.h"
#include "client/ui/scripting/bindings/list_view_parts.h"
#include "client/ui/scripting/bindings/script_values.h"
#include "common/script/script_binding.h"
#include "common/script_ui/script_strings.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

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
    unit.Property(
        cls, "Focused", "Boolean", A::ReadWrite,
        [](TScriptCall& c) {
            QTreeWidget* view = Item(c).treeWidget();
            c.Result() = TScriptValue::Bool(view && view->currentItem() == &Item(c));
        },
        [](TScriptCall& c) {
            QTreeWidget* view = Item(c).treeWidget();
            if (!view) return;
            if (c.Arg(1).i) view->setCurrentItem(&Item(c), 0, QItemSelectionModel::NoUpdate);
            else if (view->currentItem() == &Item(c)) view->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
        });
    unit.Method(cls, "procedure MakeVisible(PartialOK: Boolean);", [](TScriptCall& c) {
        if (QTreeWidget* view = Item(c).treeWidget()) view->scrollToItem(&Item(c));
    });
    unit.Method(cls, "procedure Update;", [](TScriptCall& c) {
        if (QTreeWidget* view = Item(c).treeWidget()) view->viewport()->update();
    });
}

void DeclareListItems(TScriptBinding& unit, TScriptEngine& engine) {
    const char* cls = "TListItems";
    unit.Property(cls, "Count", "Integer", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Int(View(c).topLevelItemCount()); });
    unit.Property(cls, "Item", "TListItem Integer", A::ReadOnly, [](TScriptCall& c) {
        QTreeWidgetItem* item = View(c).topLevelItem(static_cast<int>(c.Arg(1).i));
        if (!item) ScriptListIndexError(c, c.Arg(1).i);
        c.Result() = ItemValue(*c.Run().objects, &View(c), item);
    });
    unit.DefaultProperty(cls, "Item");
    unit.Method(cls, "function Add: TListItem;", [](TScriptCall& c) {
        auto* item = new QTreeWidgetItem(&View(c));
        if (View(c).property("kxCheckboxes").toBool()) item->setCheckState(0, Qt::Unchecked);
        c.Result() = ItemValue(*c.Run().objects, &View(c), item);
    });
    unit.Method(cls, "procedure Clear;", [](TScriptCall& c) { View(c).clear(); });
    unit.Method(cls, "function Insert(Index: Integer): TListItem;", [](TScriptCall& c) {
        QTreeWidget& view = View(c);
        if (c.Arg(1).i < 0 || c.Arg(1).i > view.topLevelItemCount())
            ScriptListIndexError(c, c.Arg(1).i);
        auto* item = new QTreeWidgetItem;
        view.insertTopLevelItem(static_cast<int>(c.Arg(1).i), item);
        c.Result() = ItemValue(*c.Run().objects, &view, item);
    });
    unit.Method(cls, "function IndexOf(Value: TListItem): Integer;", [](TScriptCall& c) {
        QTreeWidgetItem* item = ItemOf(c.Arg(1), View(c));
        c.Result() = TScriptValue::Int(item ? View(c).indexOfTopLevelItem(item) : -1);
    });
    unit.Method(cls, "procedure BeginUpdate;", [](TScriptCall& c) { View(c).setUpdatesEnabled(false); });
    unit.Method(cls, "procedure EndUpdate;", [](TScriptCall& c) { View(c).setUpdatesEnabled(true); });
    unit.Method(cls, "procedure Delete(Index: Integer);", [](TScriptCall& c) {
        QTreeWidgetItem* item = View(c).topLevelItem(static_cast<int>(c.Arg(1).i));
        if (!item) ScriptListIndexError(c, c.Arg(1).i);
        delete item;
    });
    unit.Property(cls, "Owner", "TCustomListView", A::ReadOnly, [&engine](TScriptCall& c) {
        c.Result() = ClassedValue(engine, *c.Run().objects, &View(c), "TListView");
    });
}

// A view without columns still has Qt's one column for its texts, captioned
// with its number: it counts as none until a column is added or the stored
// form named one.
constexpr const char* kColumnsAdded = "kxColumnsAdded";

int ListColumnCount(const QTreeWidget& view) {
    const QString first = view.headerItem()->text(0);
    const bool none = !view.property(kColumnsAdded).toBool() && view.columnCount() == 1 &&
                      (first.isEmpty() || first == QLatin1String("1"));
    return none ? 0 : view.columnCount();
}

using TListColumnRef = TScriptColumnRef<QTreeWidget>;

int ViewColumns(const QTreeWidget& view) { return view.columnCount(); }

TScriptValue ColumnValue(TScriptCall& c, QTreeWidget& view, int index) {
    return ColumnRefValue(*c.Run().objects, view, index, ViewColumns);
}

TListColumnRef& Column(TScriptCall& c) { return ColumnRef<QTreeWidget>(c, "TListColumn"); }

// The view's own columns; the header shows them in the report style.
void DeclareListColumns(TScriptBinding& unit, TScriptEngine& engine) {
    const char* cls = "TListColumn";
    unit.Property(
        cls, "Caption", "string", A::ReadWrite,
        [](TScriptCall& c) {
            TListColumnRef& col = Column(c);
            c.Result() = TScriptValue::Str(col.View->headerItem()->text(col.Index).toStdString());
        },
        [](TScriptCall& c) {
            TListColumnRef& col = Column(c);
            col.View->headerItem()->setText(col.Index, QString::fromStdString(c.Arg(1).s));
        });
    unit.Property(
        cls, "Width", "TWidth", A::ReadWrite,
        [](TScriptCall& c) {
            TListColumnRef& col = Column(c);
            c.Result() = TScriptValue::Int(col.View->columnWidth(col.Index));
        },
        [](TScriptCall& c) {
            TListColumnRef& col = Column(c);
            col.View->setColumnWidth(col.Index, static_cast<int>(c.Arg(1).i));
        });
    unit.Property(cls, "Index", "Integer", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Int(Column(c).Index); });
    const char* list = "TListColumns";
    unit.Method(list, "function Add: TListColumn;", [](TScriptCall& c) {
        QTreeWidget& view = View(c);
        const int count = ListColumnCount(view);
        view.setProperty(kColumnsAdded, true);
        if (count > 0) view.setColumnCount(count + 1);
        c.Result() = ColumnValue(c, view, count);
    });
    unit.Property(list, "Count", "Integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(ListColumnCount(View(c))); });
    unit.Property(list, "Items", "TListColumn Integer", A::ReadOnly, [](TScriptCall& c) {
        QTreeWidget& view = View(c);
        if (c.Arg(1).i < 0 || c.Arg(1).i >= view.columnCount())
            ScriptListIndexError(c, c.Arg(1).i);
        c.Result() = ColumnValue(c, view, static_cast<int>(c.Arg(1).i));
    });
    unit.DefaultProperty(list, "Items");
    unit.Property("TListView", "Columns", "TListColumns", A::ReadOnly, [&engine](TScriptCall& c) {
        c.Result() = ClassedValue(engine, *c.Run().objects, &View(c), "TListColumns");
    });
    unit.Property("TCustomListView", "Column", "TListColumn Integer", A::ReadOnly, [](TScriptCall& c) {
        QTreeWidget& view = View(c);
        if (c.Arg(1).i < 0 || c.Arg(1).i >= view.columnCount())
            ScriptListIndexError(c, c.Arg(1).i);
        c.Result() = ColumnValue(c, view, static_cast<int>(c.Arg(1).i));
    });
}

// The view's switches: check boxes, grid lines, row selection, styles.
void DeclareListViewSwitches(TScriptBinding& unit) {
    const auto flag = [&unit](const char* cls, const char* name, bool (*get)(QTreeWidget&), void (*set)(QTreeWidget&, bool)) {
        unit.Property(
            cls, name, "Boolean", A::ReadWrite, [get](TScriptCall& c) { c.Result() = TScriptValue::Bool(get(View(c))); },
            [set](TScriptCall& c) { set(View(c), c.Arg(1).i != 0); });
    };
    flag("TCustomListView", "Checkboxes", [](QTreeWidget& v) { return v.property("kxCheckboxes").toBool(); },
         [](QTreeWidget& v, bool on) {
             v.setProperty("kxCheckboxes", on);
             for (int i = 0; i < v.topLevelItemCount(); ++i) {
                 QTreeWidgetItem* item = v.topLevelItem(i);
                 if (on && item->data(0, Qt::CheckStateRole).isNull()) item->setCheckState(0, Qt::Unchecked);
                 if (!on) item->setData(0, Qt::CheckStateRole, QVariant());
             }
         });
    flag("TCustomListView", "GridLines", [](QTreeWidget& v) { return v.property("kxGridLines").toBool(); },
         [](QTreeWidget& v, bool on) { v.setProperty("kxGridLines", on); });
    flag("TCustomListView", "RowSelect", [](QTreeWidget& v) { return v.selectionBehavior() == QAbstractItemView::SelectRows; },
         [](QTreeWidget& v, bool on) { v.setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems); });
    flag("TListView", "MultiSelect", [](QTreeWidget& v) { return v.selectionMode() == QAbstractItemView::ExtendedSelection; },
         [](QTreeWidget& v, bool on) {
             v.setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
         });
    flag("TListView", "ReadOnly", [](QTreeWidget& v) { return v.editTriggers() == QAbstractItemView::NoEditTriggers; },
         [](QTreeWidget& v, bool on) {
             v.setEditTriggers(on ? QAbstractItemView::NoEditTriggers : QAbstractItemView::EditKeyPressed);
         });
    flag("TListView", "ShowColumnHeaders", [](QTreeWidget& v) { return !v.property("kxNoColumnHeaders").toBool(); },
         [](QTreeWidget& v, bool on) {
             v.setProperty("kxNoColumnHeaders", !on);
             v.setHeaderHidden(!on || v.property("kxViewStyle").toInt() != 3);
         });
    unit.Property(
        "TListView", "ViewStyle", "TViewStyle", A::ReadWrite,
        [](TScriptCall& c) {
            QTreeWidget& v = View(c);
            const QVariant style = v.property("kxViewStyle");
            c.Result() = TScriptValue::Int(style.isValid() ? style.toInt() : v.isHeaderHidden() ? 0 : 3);
        },
        [](TScriptCall& c) {
            QTreeWidget& v = View(c);
            v.setProperty("kxViewStyle", static_cast<int>(c.Arg(1).i));
            v.setHeaderHidden(c.Arg(1).i != 3 || v.property("kxNoColumnHeaders").toBool());
        });
}

}  // namespace

void ListViewCompImport(TScriptEngine& engine) {
    TScriptBinding unit(engine, "uPSI_ListView", TScriptBindingMode::Generated);
    unit.Type("TViewStyle = ( vsIcon, vsSmallIcon, vsList, vsReport )");
    unit.Type("TWidth = Integer");
    unit.Class("TListItems");
    unit.Class("TCustomListView", "TWinControl");
    unit.Class("TListColumns");
    unit.Class("TListColumn");
    unit.Class("TListItem");
    DeclareListItem(unit);
    DeclareListItems(unit, engine);
    unit.Property("TCustomListView", "SelCount", "Integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(View(c).selectedItems().size()); });
    unit.Property(
        "TCustomListView", "Selected", "TListItem", A::ReadWrite,
        [](TScriptCall& c) {
            const QList<QTreeWidgetItem*> selected = View(c).selectedItems();
            c.Result() = ItemValue(*c.Run().objects, &View(c), selected.isEmpty() ? nullptr : selected.front());
        },
        [](TScriptCall& c) {
            QTreeWidget& view = View(c);
            QTreeWidgetItem* item = ItemOf(c.Arg(1), view);
            view.clearSelection();
            if (item) item->setSelected(true);
        });
    unit.Property(
        "TCustomListView", "ItemFocused", "TListItem", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = ItemValue(*c.Run().objects, &View(c), View(c).currentItem()); },
        [](TScriptCall& c) {
            QTreeWidget& view = View(c);
            view.setCurrentItem(ItemOf(c.Arg(1), view), 0, QItemSelectionModel::NoUpdate);
        });
    unit.Class("TListView", "TCustomListView");
    DeclareListViewSwitches(unit);
    unit.Property("TListView", "Items", "TListItems", A::ReadOnly, [&engine](TScriptCall& c) {
        c.Result() = ClassedValue(engine, *c.Run().objects, &View(c), "TListItems");
    });
    DeclareListColumns(unit, engine);
    DeclareListViewExtras(unit, engine);
    DeclareListViewLooks(unit, engine);
}

}  // namespace kx
