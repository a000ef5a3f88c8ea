/*
 * Gives scripts TFont and TCanvas as views onto a live widget rather than as objects with state of
 * their own. WidgetPartValue wraps a widget in a small reference, and WidgetOfPart unwraps it
 * again in the property and method handlers. Reads ask the widget directly; writes copy its font
 * or palette, change the copy and set it back. A font reached through a canvas is therefore the
 * widget's own font, and changing it also changes what TextWidth and TextHeight measure.
 */
#include "client/ui/scripting/bindings/graphics_binding.h"

#include <bitset>
#include <functional>

#include "client/ui/scripting/bindings/script_values.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

enum TFontStyle : int { fsBold, fsItalic, fsUnderline, fsStrikeOut };

QWidget& FontWidget(TScriptCall& c) { return WidgetOfPart(c, 0, "TFont"); }

// QWidget hands out its font read-only, so a change goes through a copy and setFont. change runs
// before SetFont returns, which is why callers may capture their locals by reference.
void SetFont(QWidget& w, const std::function<void(QFont&)>& change) {
    QFont f = w.font();
    change(f);
    w.setFont(f);
}

// Each style's ordinal is its bit number: a bold, underlined font sets bits 0 and 2. The enum must
// keep the order of the script's TFontStyle declaration.
TScriptValue StylesValue(const QFont& f) {
    std::bitset<256> bits;
    bits.set(fsBold, f.bold()).set(fsItalic, f.italic()).set(fsUnderline, f.underline()).set(fsStrikeOut, f.strikeOut());
    return SetValue(bits);
}

void DeclareFont(TScriptBinding& unit) {
    unit.Type("TFontStyle = ( fsBold, fsItalic, fsUnderline, fsStrikeOut )");
    unit.Type("TFontStyles = set of TFontStyle");
    unit.Class("TFont");
    unit.Property(
        "TFont", "Name", "string", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Str(FontWidget(c).font().family().toStdString()); },
        [](TScriptCall& c) { SetFont(FontWidget(c), [&c](QFont& f) { f.setFamily(QString::fromStdString(c.Arg(1).s)); }); });
    unit.Property(
        "TFont", "Size", "Integer", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Int(FontWidget(c).font().pointSize()); },
        [](TScriptCall& c) {
            const int size = static_cast<int>(c.Arg(1).i);
            // Zero and negative sizes leave the font as it was, since QFont accepts only point
            // sizes above zero. Reading Size can still give -1, for a font whose size was set in
            // pixels.
            if (size > 0) SetFont(FontWidget(c), [size](QFont& f) { f.setPointSize(size); });
        });
    unit.Property(
        "TFont", "Color", "TColor", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(ColorValue(FontWidget(c).palette().color(QPalette::WindowText))); },
        [](TScriptCall& c) {
            QPalette p = FontWidget(c).palette();
            // Widgets draw their text with different palette roles, so all three get the colour;
            // the getter reads back WindowText alone.
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, ColorOf(c.Arg(1).i));
            FontWidget(c).setPalette(p);
        });
    unit.Property(
        "TFont", "Style", "TFontStyles", A::ReadWrite, [](TScriptCall& c) { c.Result() = StylesValue(FontWidget(c).font()); },
        [](TScriptCall& c) {
            const std::bitset<256> bits = SetBits(c.Arg(1));
            SetFont(FontWidget(c), [&bits](QFont& f) {
                f.setBold(bits.test(fsBold));
                f.setItalic(bits.test(fsItalic));
                f.setUnderline(bits.test(fsUnderline));
                f.setStrikeOut(bits.test(fsStrikeOut));
            });
        });
}

void DeclareCanvas(TScriptEngine& engine, TScriptBinding& unit) {
    unit.Class("TCanvas");
    unit.Property("TCanvas", "Font", "TFont", A::ReadOnly,
                  [&engine](TScriptCall& c) { c.Result() = WidgetPartValue(engine, c, WidgetOfPart(c, 0, "TCanvas"), "TFont"); });
    unit.Method("TCanvas", "function TextWidth(const Text: string): Integer;", [](TScriptCall& c) {
        const QWidget& w = WidgetOfPart(c, 0, "TCanvas");
        c.Result() = TScriptValue::Int(w.fontMetrics().horizontalAdvance(QString::fromStdString(c.Arg(1).s)));
    });
    unit.Method("TCanvas", "function TextHeight(const Text: string): Integer;", [](TScriptCall& c) {
        const QWidget& w = WidgetOfPart(c, 0, "TCanvas");
        c.Result() = TScriptValue::Int(w.fontMetrics().boundingRect(QString::fromStdString(c.Arg(1).s)).height());
    });
}

}  // namespace

TScriptValue WidgetPartValue(TScriptEngine& engine, TScriptCall& c, QWidget& w, const char* cls) {
    auto* ref = new TScriptWidgetPart{&w};
    // The QPointer in ref turns null when the widget is destroyed, so the first function reports
    // whether the part is still alive. The second one frees ref.
    TScriptValue v = c.Run().objects->ValueOf(ref, [ref] { return !ref->Widget.isNull(); }, [ref] { delete ref; });
    if (v.box) v.box->classType = engine.FindType(cls);
    return v;
}

QWidget& WidgetOfPart(TScriptCall& c, size_t arg, const char* cls) {
    auto* ref = ScriptHostAs<TScriptWidgetPart>(c.Arg(arg));
    // Covers both a value that holds no widget part and a part whose widget is gone. The
    // dereference below relies on ScriptNotA not returning. cls serves only that call.
    if (!ref || !ref->Widget) ScriptNotA(c, cls);
    return *ref->Widget;
}

QWidget& CanvasWidget(TScriptCall& c, size_t arg, QWidget& fallback) {
    if (!c.Arg(arg).box) return fallback;
    return WidgetOfPart(c, arg, "TCanvas");
}

void DeclareGraphics(TScriptEngine& engine, TScriptBinding& unit) {
    DeclareFont(unit);
    DeclareCanvas(engine, unit);
    unit.Class("TCustomImageList", "TComponent");
}

}  // namespace kx
