/*
 * Converts between Qt objects and the boxed values scripts handle, and keeps script settings as
 * dynamic properties on the Qt objects themselves. Reading a record or set first follows a
 * reference through Target, and a missing box or field reads as zero or empty instead of failing.
 */
#include "client/ui/scripting/bindings/script_values.h"

#include <QPointer>

#include "common/text/colour_utils.h"

namespace kx {

namespace {

TScriptValue IntRecord(std::initializer_list<int> fields) {
    auto box = std::make_shared<TScriptBox>();
    box->byValue = true;
    for (int v : fields) box->items.push_back(TScriptValue::Int(v));
    return TScriptValue::Boxed(TScriptValueKind::Record, std::move(box));
}

const TScriptValue& Target(const TScriptValue& v) { return v.kind == TScriptValueKind::Reference ? *v.ref : v; }

int Field(const TScriptValue& v, size_t n) {
    const TScriptValue& r = Target(v);
    return r.box && r.box->items.size() > n ? static_cast<int>(r.box->items[n].i) : 0;
}

}  // namespace

TScriptValue ClassedValue(TScriptEngine& engine, TScriptObjectTable& objects, QObject* o, const char* cls) {
    if (!o) return TScriptValue::NullValue();
    QPointer<QObject> p(o);
    TScriptValue v = objects.ValueOf<QObject>(o, [p] { return !p.isNull(); }, {}, false);
    if (v.box) v.box->classType = engine.FindType(cls);
    return v;
}

// Right and bottom lie one past the last pixel, unlike QRect::right(). A rectangle at 10,20 of
// size 30x40 gives {10, 20, 40, 60}; RectOf takes the 1 off again, to 39 and 59.
TScriptValue RectValue(const QRect& r) { return IntRecord({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}); }

QRect RectOf(const TScriptValue& v) { return QRect(QPoint(Field(v, 0), Field(v, 1)), QPoint(Field(v, 2) - 1, Field(v, 3) - 1)); }

QPoint PointOf(const TScriptValue& v) { return {Field(v, 0), Field(v, 1)}; }

TScriptValue PointValue(const QPoint& p) { return IntRecord({p.x(), p.y()}); }

void SetPopupMenu(QWidget& w, QMenu* menu) {
    w.setProperty("kxPopupMenu", QVariant::fromValue(QPointer<QMenu>(menu)));
    w.setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    if (w.property("kxPopupConnected").toBool()) return;
    w.setProperty("kxPopupConnected", true);
    // Connected once per widget. The menu is looked up at each click, so a replaced menu needs no
    // new connection and a deleted one reads as null.
    QObject::connect(&w, &QWidget::customContextMenuRequested, &w, [&w](const QPoint& at) {
        if (QMenu* m = PopupMenuOf(w)) m->popup(w.mapToGlobal(at));
    });
}

QMenu* PopupMenuOf(QWidget& w) { return w.property("kxPopupMenu").value<QPointer<QMenu>>(); }

TScriptValue SetValue(const std::bitset<256>& bits) {
    auto set = std::make_shared<TScriptBox>();
    set->bits = bits;
    return TScriptValue::Boxed(TScriptValueKind::Set, std::move(set));
}

std::bitset<256> SetBits(const TScriptValue& v) {
    const TScriptValue& r = Target(v);
    return r.box ? r.box->bits : std::bitset<256>();
}

std::bitset<256> KeptBits(const QObject& o, const char* key, unsigned long long defaults) {
    const QVariant v = o.property(key);
    // The set is kept as 256 characters of 0 and 1, highest ordinal first. The defaults reach only
    // ordinals 0 to 63: 5 means ordinals 0 and 2.
    return v.isValid() ? std::bitset<256>(v.toString().toStdString()) : std::bitset<256>(defaults);
}

void KeepBits(QObject& o, const char* key, const std::bitset<256>& bits) { o.setProperty(key, QString::fromStdString(bits.to_string())); }

QColor ColorOf(int64_t v) {
    const TColor rgb = ColorToRGB(static_cast<TColor>(v));
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

// Red sits in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. Alpha is
// dropped.
int64_t ColorValue(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace kx
