#include "common/ui/model/component_model.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

#include "common/text/colour_utils.h"
#include "common/text/text_case.h"
#include "common/ui/model/component_adapters.h"

namespace kx {

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string FromQString(const QString& text) { return text.toStdString(); }

QWidget* AsWidget(QObject* o) { return static_cast<QWidget*>(o); }
const QWidget* AsWidget(const QObject* o) { return static_cast<const QWidget*>(o); }

std::string ComponentClassName(const QObject* object) {
    const QVariant stored = object->property("kxClassName");
    if (stored.isValid() && !stored.toString().isEmpty()) return FromQString(stored.toString());
    const std::string name = object->metaObject()->className();
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

QObject* FindComponent(const QObject* owner, std::string_view name) {
    if (!owner || name.empty()) return nullptr;
    const QString wanted = ToQString(name);
    const auto all = owner->findChildren<QObject*>();
    for (QObject* child : all)
        if (child->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return child;
    return nullptr;
}

// ---- collections and string lists ----

int TCollectionItem::Index() const {
    const auto* owner = qobject_cast<const TCollection*>(parent());
    return owner ? owner->IndexOf(this) : -1;
}

TCollectionItem* TCollection::Item(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)] : nullptr;
}

TCollectionItem* TCollection::FindItemID(int id) const {
    for (TCollectionItem* item : items_)
        if (item->ID() == id) return item;
    return nullptr;
}

int TCollection::IndexOf(const TCollectionItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == item) return static_cast<int>(i);
    return -1;
}

TCollectionItem* TCollection::Add() {
    TCollectionItem* item = CreateItem(nextID_++);
    items_.push_back(item);
    return item;
}

void TCollection::Delete(int index) {
    if (TCollectionItem* item = Item(index)) {
        items_.erase(items_.begin() + index);
        delete item;
    }
}

void TCollection::Clear() {
    while (Count() > 0) Delete(Count() - 1);
}

QString TStrings::Text() const {
    QString text;
    for (const QString& line : Lines()) text += line + '\n';
    return text;
}

void TStrings::SetText(const QString& text) {
    QString t = text;
    t.replace("\r\n", "\n").replace('\r', '\n');
    if (t.endsWith('\n')) t.chop(1);
    SetLines(t.isEmpty() && text.isEmpty() ? QStringList() : t.split('\n'));
}

// ---- stored names mapped onto widgets ----

struct TPropertyRef::Virtual {
    const char* name;
    QMetaType::Type type;
    std::function<bool(const QObject*)> applies;
    std::function<QVariant(QObject*)> get;
    std::function<void(QObject*, const QVariant&)> set;  // empty: read-only
};

namespace {

// A page of a tab widget: its caption is the tab's text.
QTabWidget* OwningTabWidget(QWidget* page, int& index) {
    for (QObject* p = page->parent(); p; p = p->parent()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
            index = tabs->indexOf(page);
            return index >= 0 ? tabs : nullptr;
        }
        if (p->isWidgetType() && p != page->parent() && !qobject_cast<QWidget*>(p)->inherits("QStackedWidget"))
            return nullptr;
    }
    return nullptr;
}

QVariant GetCaption(QObject* o) {
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(o)) return g->title();
    if (auto* m = qobject_cast<QMenu*>(o)) return m->title();
    if (auto* a = qobject_cast<QAction*>(o)) return a->isSeparator() && a->text().isEmpty() ? QString("-") : a->text();
    if (auto* w = qobject_cast<QWidget*>(o)) {
        int index = -1;
        if (QTabWidget* tabs = OwningTabWidget(w, index)) return tabs->tabText(index);
        return w->windowTitle();
    }
    return {};
}

void SetCaption(QObject* o, const QVariant& v) {
    const QString s = v.toString();
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->setText(s);
    if (auto* l = qobject_cast<QLabel*>(o)) return l->setText(s);
    if (auto* g = qobject_cast<QGroupBox*>(o)) return g->setTitle(s);
    if (auto* m = qobject_cast<QMenu*>(o)) return m->setTitle(s);
    if (auto* a = qobject_cast<QAction*>(o)) {
        // A menu item captioned "-" is the menu's separator line; the line
        // keeps no text, which a menu would draw beside it.
        a->setSeparator(s == "-");
        a->setText(a->isSeparator() ? QString() : s);
        return;
    }
    if (auto* w = qobject_cast<QWidget*>(o)) {
        int index = -1;
        if (QTabWidget* tabs = OwningTabWidget(w, index)) return tabs->setTabText(index, s);
        w->setWindowTitle(s);
    }
}

bool HasCaption(const QObject* o) { return o->isWidgetType() || Is<QAction>(o); }

bool HasText(const QObject* o) {
    return Is<QLineEdit>(o) || Is<QPlainTextEdit>(o) || Is<QTextEdit>(o) || Is<QComboBox>(o) || Is<QLabel>(o) ||
           Is<QAbstractButton>(o);
}

QVariant GetText(QObject* o) {
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(o)) return e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(o)) return e->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(o)) return c->currentText();
    return GetCaption(o);
}

void SetText(QObject* o, const QVariant& v) {
    const QString s = v.toString();
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->setText(s);
    if (auto* e = qobject_cast<QPlainTextEdit*>(o)) return e->setPlainText(s);
    if (auto* e = qobject_cast<QTextEdit*>(o)) return e->setPlainText(s);
    if (auto* c = qobject_cast<QComboBox*>(o)) return c->setEditText(s);
    SetCaption(o, v);
}

const std::vector<TPropertyRef::Virtual>& VirtualProperties() {
    using V = TPropertyRef::Virtual;
    static const std::vector<V> table = {
        {"Caption", QMetaType::QString, HasCaption, GetCaption, SetCaption},
        {"Text", QMetaType::QString, HasText, GetText, SetText},
        {"Hint", QMetaType::QString, [](const QObject* o) { return o->isWidgetType() || Is<QAction>(o); },
         [](QObject* o) -> QVariant {
             if (auto* a = qobject_cast<QAction*>(o)) return a->toolTip();
             return AsWidget(o)->toolTip();
         },
         [](QObject* o, const QVariant& v) {
             if (auto* a = qobject_cast<QAction*>(o)) return a->setToolTip(v.toString());
             AsWidget(o)->setToolTip(v.toString());
         }},
        {"Left", QMetaType::Int, [](const QObject* o) { return o->isWidgetType(); },
         [](QObject* o) -> QVariant { return AsWidget(o)->x(); },
         [](QObject* o, const QVariant& v) { AsWidget(o)->move(v.toInt(), AsWidget(o)->y()); }},
        {"Top", QMetaType::Int, [](const QObject* o) { return o->isWidgetType(); },
         [](QObject* o) -> QVariant { return AsWidget(o)->y(); },
         [](QObject* o, const QVariant& v) { AsWidget(o)->move(AsWidget(o)->x(), v.toInt()); }},
        {"Width", QMetaType::Int, [](const QObject* o) { return o->isWidgetType(); },
         [](QObject* o) -> QVariant { return AsWidget(o)->width(); },
         [](QObject* o, const QVariant& v) { AsWidget(o)->resize(v.toInt(), AsWidget(o)->height()); }},
        {"Height", QMetaType::Int, [](const QObject* o) { return o->isWidgetType(); },
         [](QObject* o) -> QVariant { return AsWidget(o)->height(); },
         [](QObject* o, const QVariant& v) { AsWidget(o)->resize(AsWidget(o)->width(), v.toInt()); }},
        {"Visible", QMetaType::Bool, [](const QObject* o) { return o->isWidgetType() || Is<QAction>(o); },
         [](QObject* o) -> QVariant {
             if (auto* a = qobject_cast<QAction*>(o)) return a->isVisible();
             return !AsWidget(o)->isHidden();
         },
         [](QObject* o, const QVariant& v) {
             if (auto* a = qobject_cast<QAction*>(o)) return a->setVisible(v.toBool());
             AsWidget(o)->setVisible(v.toBool());
         }},
        {"Name", QMetaType::QString, [](const QObject*) { return true; },
         [](QObject* o) -> QVariant { return o->objectName(); },
         [](QObject* o, const QVariant& v) { o->setObjectName(v.toString()); }},
        {"ItemIndex", QMetaType::Int, Is<QComboBox>,
         [](QObject* o) -> QVariant { return static_cast<QComboBox*>(o)->currentIndex(); },
         [](QObject* o, const QVariant& v) { static_cast<QComboBox*>(o)->setCurrentIndex(v.toInt()); }},
        {"ShortCut", QMetaType::QString, Is<QAction>,
         [](QObject* o) -> QVariant { return static_cast<QAction*>(o)->shortcut().toString(); },
         [](QObject* o, const QVariant& v) { static_cast<QAction*>(o)->setShortcut(QKeySequence(v.toString())); }},
    };
    return table;
}

const TPropertyRef::Virtual* FindVirtual(const QObject* object, std::string_view name) {
    for (const auto& v : VirtualProperties())
        if (SameTextAscii(v.name, name) && v.applies(object)) return &v;
    return nullptr;
}

QMetaProperty FindMeta(const QObject* object, std::string_view name) {
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        QMetaProperty p = meta->property(i);
        if (SameTextAscii(p.name(), name)) return p;
    }
    return {};
}

struct ObjectAdapter {
    const char* name;
    std::function<bool(const QObject*)> applies;
    std::function<QObject*(QObject*)> get;
};

template <class Adapter, class Target>
QObject* AdapterOf(QObject* o) {
    auto* target = static_cast<Target*>(o);
    if (auto* existing = o->findChild<Adapter*>(QString(), Qt::FindDirectChildrenOnly)) return existing;
    return new Adapter(target);
}

const std::vector<ObjectAdapter>& ObjectAdapters() {
    static const std::vector<ObjectAdapter> table = {
        {"Font", [](const QObject* o) { return o->isWidgetType(); }, AdapterOf<TFontObject, QWidget>},
        {"Lines", [](const QObject* o) { return Is<QPlainTextEdit>(o) || Is<QTextEdit>(o); },
         AdapterOf<TEditLines, QWidget>},
        {"Items", [](const QObject* o) { return Is<QComboBox>(o) || Is<QListWidget>(o); },
         AdapterOf<TItemStrings, QWidget>},
        {"Columns", [](const QObject* o) { return Is<QTreeView>(o) || Is<QTableView>(o); },
         [](QObject* o) -> QObject* {
             auto* columns = static_cast<THeaderColumns*>(AdapterOf<THeaderColumns, QAbstractItemView>(o));
             columns->Sync();
             return columns;
         }},
    };
    return table;
}

// Number text of a whole-number or floating property.
double ReadNumber(std::string_view text, std::string_view name) {
    std::string t;
    for (char c : text)
        if (c != ' ') t += c == ',' ? '.' : c;
    double value = 0;
    const char* begin = t.data();
    if (!t.empty() && t[0] == '+') ++begin;
    const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        throw EConvertError("'" + std::string(text) + "' is not a valid number for " + std::string(name));
    return value;
}

template <class T>
QVariant WholeNumber(double value, bool clamp, std::string_view text) {
    const double lo = static_cast<double>(std::numeric_limits<T>::min());
    const double hi = static_cast<double>(std::numeric_limits<T>::max());
    double v = std::trunc(value);
    if (v < lo || v > hi) {
        if (!clamp) throw EConvertError("'" + std::string(text) + "' is out of range");
        v = v < lo ? lo : hi;
    }
    // hi of 64-bit types is not exact as a double: keep it inside.
    if (v >= hi) return QVariant::fromValue(std::numeric_limits<T>::max());
    return QVariant::fromValue(static_cast<T>(v));
}

bool ReadBool(std::string_view text) {
    if (SameTextAscii(text, "True")) return true;
    if (SameTextAscii(text, "False")) return false;
    throw EConvertError("'" + std::string(text) + "' is not a valid boolean value");
}

int EnumValue(const QMetaEnum& e, std::string_view key) {
    for (int i = 0; i < e.keyCount(); ++i)
        if (SameTextAscii(e.key(i), key)) return e.value(i);
    throw EConvertError("'" + std::string(key) + "' is not a value of " + e.name());
}

int SetValue(const QMetaEnum& e, std::string_view text) {
    std::string t(text);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        throw EConvertError("'" + t + "' is not a set of " + e.name());
    int value = 0;
    std::string item;
    for (char c : t.substr(1, t.size() - 2) + ",") {
        if (c == ',') {
            if (!item.empty()) value |= EnumValue(e, item);
            item.clear();
        } else if (c != ' ') {
            item += c;
        }
    }
    return value;
}

QVariant FromText(const TPropertyRef& p, std::string_view text, std::string_view name, bool clamp) {
    if (p.IsFlags()) return SetValue(p.Enum(), text);
    if (p.IsEnum()) return EnumValue(p.Enum(), text);
    switch (p.Type().id()) {
        case QMetaType::Bool: return ReadBool(text);
        case QMetaType::Int: return WholeNumber<int32_t>(ReadNumber(text, name), clamp, text);
        case QMetaType::UInt: return WholeNumber<uint32_t>(ReadNumber(text, name), clamp, text);
        case QMetaType::Short: return WholeNumber<int16_t>(ReadNumber(text, name), clamp, text);
        case QMetaType::UShort: return WholeNumber<uint16_t>(ReadNumber(text, name), clamp, text);
        case QMetaType::Char:
        case QMetaType::SChar: return WholeNumber<int8_t>(ReadNumber(text, name), clamp, text);
        case QMetaType::UChar: return WholeNumber<uint8_t>(ReadNumber(text, name), clamp, text);
        case QMetaType::Long:
        case QMetaType::LongLong: return WholeNumber<qlonglong>(ReadNumber(text, name), clamp, text);
        case QMetaType::ULong:
        case QMetaType::ULongLong: return WholeNumber<qulonglong>(ReadNumber(text, name), clamp, text);
        case QMetaType::Double:
        case QMetaType::Float: return ReadNumber(text, name);
        case QMetaType::QString:
        case QMetaType::QByteArray:
        case QMetaType::QVariant: return ToQString(text);
        case QMetaType::QKeySequence: return QKeySequence(ToQString(text));
        case QMetaType::QColor: {
            const auto c = StringToColor(text);
            if (!c) throw EConvertError("'" + std::string(text) + "' is not a colour");
            const TColor rgb = ColorToRGB(*c);
            return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
        }
        default: return {};
    }
}

}  // namespace

// ---- TPropertyRef ----

QMetaType TPropertyRef::Type() const { return virtual_ ? QMetaType(virtual_->type) : meta_.metaType(); }

bool TPropertyRef::Writable() const { return virtual_ ? static_cast<bool>(virtual_->set) : meta_.isWritable(); }

QVariant TPropertyRef::Read() const { return virtual_ ? virtual_->get(object_) : meta_.read(object_); }

bool TPropertyRef::Write(const QVariant& value) const {
    if (!Writable()) return false;
    if (virtual_) {
        QVariant v = value;
        if (!v.convert(QMetaType(virtual_->type))) return false;
        virtual_->set(object_, v);
        return true;
    }
    return meta_.write(object_, value);
}

std::optional<TPropertyRef> FindProperty(QObject* object, std::string_view name) {
    if (!object || name.empty()) return std::nullopt;
    if (const auto* v = FindVirtual(object, name)) return TPropertyRef(object, v);
    QMetaProperty meta = FindMeta(object, name);
    if (meta.isValid()) return TPropertyRef(object, meta);
    return std::nullopt;
}

QObject* ObjectProperty(QObject* object, std::string_view name, bool* exists) {
    if (exists) *exists = false;
    if (!object) return nullptr;
    for (const ObjectAdapter& a : ObjectAdapters()) {
        if (SameTextAscii(a.name, name) && a.applies(object)) {
            if (exists) *exists = true;
            return a.get(object);
        }
    }
    QMetaProperty meta = FindMeta(object, name);
    if (!meta.isValid()) return nullptr;
    if (exists) *exists = true;
    if (!(meta.metaType().flags() & QMetaType::PointerToQObject)) return nullptr;
    return meta.read(object).value<QObject*>();
}

int SetPropertyFromText(QObject* object, std::string_view name, std::string_view text, bool clamp) {
    const auto p = FindProperty(object, name);
    if (!p) return kNoProperty;
    if (!p->Type().isValid()) return kNoTypeInfo;
    const QVariant value = FromText(*p, text, name, clamp);
    if (!value.isValid()) return kNotFromText;
    if (!p->Write(value))
        throw EComponentError("Property " + std::string(name) + " of " + ComponentClassName(object) +
                              " cannot be set.");
    return kPropertySet;
}

QVariant PropertyValue(const TPropertyRef& property) {
    const QVariant v = property.Read();
    if (property.IsFlags()) return QString("[" + QString(property.Enum().valueToKeys(v.toInt())).replace('|', ',') + "]");
    if (property.IsEnum()) return QString(property.Enum().valueToKey(v.toInt()));
    return v;
}

std::string PropertyText(const TPropertyRef& property) {
    const QVariant v = PropertyValue(property);
    switch (v.metaType().id()) {
        case QMetaType::Bool: return v.toBool() ? "True" : "False";
        case QMetaType::QKeySequence: return FromQString(v.value<QKeySequence>().toString());
        case QMetaType::QColor: {
            const QColor c = v.value<QColor>();
            return ColorToString(RGBColor(c.red(), c.green(), c.blue()));
        }
        case QMetaType::Double:
        case QMetaType::Float: return FromQString(QString::number(v.toDouble(), 'g', 17));
        default: return FromQString(v.toString());
    }
}

std::vector<std::string> StoredPropertyNames(QObject* object) {
    std::vector<std::string> names;
    for (const auto& v : VirtualProperties())
        // Text of buttons and labels is their Caption: stored once.
        if (v.applies(object) && v.set && !SameTextAscii(v.name, "Name") &&
            !(SameTextAscii(v.name, "Text") && (Is<QAbstractButton>(object) || Is<QLabel>(object))))
            names.emplace_back(v.name);
    // Qt properties that our own classes declare.
    for (const QMetaObject* m = object->metaObject(); m; m = m->superClass()) {
        if (std::string_view(m->className()).substr(0, 4) != "kx::") break;
        for (int i = m->propertyOffset(); i < m->propertyCount(); ++i) {
            const QMetaProperty p = m->property(i);
            if (p.isWritable() && p.isStored() && !(p.metaType().flags() & QMetaType::PointerToQObject))
                names.emplace_back(p.name());
        }
    }
    return names;
}

}  // namespace kx
