#pragma once
// Script values the binding units make alike: a control shown as one of
// its classes, the TRect and TPoint records and Delphi's colours.
#include <QColor>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <QPointer>

#include <bitset>

#include "common/script/script_binding.h"
#include "common/script/script_engine.h"

namespace kx {

// The object as a value of class cls (its collections, header or items
// objects are the control itself), alive while it lives.
TScriptValue ClassedValue(TScriptEngine& engine, TScriptObjectTable& objects, QObject* o, const char* cls);
TScriptValue RectValue(const QRect& r);
QRect RectOf(const TScriptValue& v);
QPoint PointOf(const TScriptValue& v);
TScriptValue PointValue(const QPoint& p);
// A column of a view as scripts hold it: alive while the view has that many
// columns (count tells).
template <class TView>
struct TScriptColumnRef {
    QPointer<TView> View;
    int Index = 0;
    int (*Count)(const TView&) = nullptr;
    bool Alive() const { return View && Index < Count(*View); }
};

template <class TView>
TScriptValue ColumnRefValue(TScriptObjectTable& objects, TView& view, int index, int (*count)(const TView&)) {
    auto* ref = new TScriptColumnRef<TView>{&view, index, count};
    return objects.ValueOf(ref, [ref] { return ref->Alive(); }, [ref] { delete ref; });
}

// The column a bound call is made on; fails the script for anything else.
template <class TView>
TScriptColumnRef<TView>& ColumnRef(TScriptCall& c, const char* cls) {
    auto* ref = ScriptHostAs<TScriptColumnRef<TView>>(c.Arg(0));
    if (!ref || !ref->Alive()) ScriptNotA(c, cls);
    return *ref;
}

// The menu a control shows on a right click, as a script gave it (none:
// the control's own).
void SetPopupMenu(QWidget& w, QMenu* menu);
QMenu* PopupMenuOf(QWidget& w);

// A set of an enumeration's ordinals and back (an empty set for none).
TScriptValue SetValue(const std::bitset<256>& bits);
std::bitset<256> SetBits(const TScriptValue& v);
// A set kept on an object for scripts under key (defaults until one is kept).
std::bitset<256> KeptBits(const QObject& o, const char* key, unsigned long long defaults = 0);
void KeepBits(QObject& o, const char* key, const std::bitset<256>& bits);

// Delphi's colour: $00BBGGRR (system colours resolved).
QColor ColorOf(int64_t v);
int64_t ColorValue(const QColor& c);

}  // namespace kx
