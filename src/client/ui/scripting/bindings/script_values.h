#pragma once
// Script values the binding units make alike: a control shown as one of
// its classes, the TRect and TPoint records and Delphi's colours.
#include <QColor>
#include <QObject>
#include <QPoint>
#include <QRect>

#include "common/script/script_engine.h"

namespace kx {

// The object as a value of class cls (its collections, header or items
// objects are the control itself), alive while it lives.
TScriptValue ClassedValue(TScriptEngine& engine, TScriptObjectTable& objects, QObject* o, const char* cls);
TScriptValue RectValue(const QRect& r);
QRect RectOf(const TScriptValue& v);
QPoint PointOf(const TScriptValue& v);
TScriptValue PointValue(const QPoint& p);
// Delphi's colour: $00BBGGRR (system colours resolved).
QColor ColorOf(int64_t v);
int64_t ColorValue(const QColor& c);

}  // namespace kx
