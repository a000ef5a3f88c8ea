#pragma once
// Fonts, canvases and image lists as scripts see them. A font or a canvas
// is a part of a control (its font, its text metrics), alive while the
// control lives; image lists are a class that scripts pass around.
#include <QPointer>
#include <QWidget>

#include "common/script/script_binding.h"

namespace kx {

struct TScriptWidgetPart {
    QPointer<QWidget> Widget;
};

// The part of w as an object of class cls.
TScriptValue WidgetPartValue(TScriptEngine& engine, TScriptCall& c, QWidget& w, const char* cls);
// The control of the part in argument arg; fails the script for anything else.
QWidget& WidgetOfPart(TScriptCall& c, size_t arg, const char* cls);
// The control whose canvas argument arg is; nil gives fallback.
QWidget& CanvasWidget(TScriptCall& c, size_t arg, QWidget& fallback);

// TFont, TFontStyles, TCanvas and TCustomImageList.
void DeclareGraphics(TScriptEngine& engine, TScriptBinding& unit);

}  // namespace kx
