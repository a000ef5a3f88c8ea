// Properties of combo boxes, list boxes, check list boxes and radio groups.
#include <QComboBox>
#include <QListWidget>

#include "common/ui/components/component_factory_props.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/components/component_factory_widgets.h"

namespace kx {

namespace {

bool IsList(const QObject* o) { return Is<QComboBox>(o) || Is<QListWidget>(o) || Is<TVclRadioGroup>(o); }
bool IsCheckList(const QObject* o) { return IsStoredClass(o, {"TCheckListBox"}); }

QStringList ItemsOf(const QObject* o) {
    QStringList items;
    if (auto* c = qobject_cast<const QComboBox*>(o))
        for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    if (auto* l = qobject_cast<const QListWidget*>(o))
        for (int i = 0; i < l->count(); ++i) items << l->item(i)->text();
    if (auto* g = qobject_cast<const TVclRadioGroup*>(o)) items = g->Items();
    return items;
}

void SetItems(QObject* o, const TComponentValue& v, TReadContext&) {
    const QStringList items = QLinesOf(v);
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        const QString text = c->currentText();
        c->clear();
        c->addItems(items);
        if (c->isEditable()) c->setEditText(text);
        return;
    }
    if (auto* l = qobject_cast<QListWidget*>(o)) {
        l->clear();
        l->addItems(items);
        if (IsCheckList(o))
            for (int i = 0; i < l->count(); ++i) {
                l->item(i)->setFlags(l->item(i)->flags() | Qt::ItemIsUserCheckable);
                l->item(i)->setCheckState(Qt::Unchecked);
            }
        return;
    }
    static_cast<TVclRadioGroup*>(o)->SetItems(items);
}

int ItemIndexOf(const QObject* o) {
    if (auto* c = qobject_cast<const QComboBox*>(o)) return c->currentIndex();
    if (auto* l = qobject_cast<const QListWidget*>(o)) return l->currentRow();
    return static_cast<const TVclRadioGroup*>(o)->ItemIndex();
}

void SetItemIndex(QObject* o, const TComponentValue& v, TReadContext&) {
    const int index = static_cast<int>(std::clamp<int64_t>(IntOf(v), -1, 1 << 30));
    if (auto* c = qobject_cast<QComboBox*>(o)) return c->setCurrentIndex(index < c->count() ? index : -1);
    if (auto* l = qobject_cast<QListWidget*>(o)) return l->setCurrentRow(index < l->count() ? index : -1);
    static_cast<TVclRadioGroup*>(o)->SetItemIndex(index);
}

void SetComboStyle(QObject* o, const TComponentValue& v, TReadContext&) {
    const int kind = EnumOf(v, {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
    static_cast<QComboBox*>(o)->setEditable(kind == 0 || kind == 1);
}

}  // namespace

void AddListProperties(TPropertyMaps& m) {
    m.push_back({"Items.Strings", IsList, SetItems,
                 [](const QObject* o) -> std::optional<TComponentValue> { return LinesValue(ItemsOf(o)); }});
    // Items are read before the index; the index waits for them.
    TPropertyMap index = {"ItemIndex", IsList, SetItemIndex,
                          [](const QObject* o) -> std::optional<TComponentValue> { return IntValue(ItemIndexOf(o)); }};
    index.Reference = true;
    m.push_back(index);
    m.push_back(Kept("Style", Is<QComboBox>, SetComboStyle));
    m.push_back(Kept("Style", Is<QListWidget>));
    m.push_back(Kept("DropDownCount", Is<QComboBox>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        static_cast<QComboBox*>(o)->setMaxVisibleItems(static_cast<int>(std::clamp<int64_t>(IntOf(v), 1, 1000)));
    }));
    m.push_back(Kept("Sorted", [](const QObject* o) { return Is<QComboBox>(o) || Is<QListWidget>(o); },
                     [](QObject* o, const TComponentValue& v, TReadContext&) {
                         if (auto* l = qobject_cast<QListWidget*>(o)) l->setSortingEnabled(BoolOf(v));
                         else BoolOf(v);
                     }));
    m.push_back(Kept("MultiSelect", Is<QListWidget>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        static_cast<QListWidget*>(o)->setSelectionMode(BoolOf(v) ? QAbstractItemView::ExtendedSelection
                                                                 : QAbstractItemView::SingleSelection);
    }));
    m.push_back(Kept("Columns", Is<TVclRadioGroup>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        static_cast<TVclRadioGroup*>(o)->SetColumns(static_cast<int>(std::clamp<int64_t>(IntOf(v), 1, 16)));
    }));
    m.push_back(Kept("Columns", Is<QListWidget>, CheckInt));
    m.push_back(Kept("ItemHeight", IsList, CheckInt));
    m.push_back(Kept("ExtendedSelect", Is<QListWidget>, CheckBool));
}

}  // namespace kx
