// The tree's colours and scroll bar options as objects of scripts. The
// selection and disabled colours are the tree's palette; the others are
// kept with the tree for scripts.
#include <QScrollBar>

#include "client/ui/scripting/bindings/tree/virtual_tree_script_nodes.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

// Ties a script property to one slot of the tree's palette, a colour group and a role.
struct TPaletteColor {
    const char* name;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// These four change how Qt paints the tree, as they are read from and written to its real palette.
// Active applies while the tree's window has the focus, Inactive while it has not.
const TPaletteColor kPaletteColors[] = {
    {"FocusedSelectionColor", QPalette::Active, QPalette::Highlight},
    {"FocusedSelectionFontColor", QPalette::Active, QPalette::HighlightedText},
    {"UnfocusedSelectionColor", QPalette::Inactive, QPalette::Highlight},
    {"DisabledColor", QPalette::Disabled, QPalette::Text},
};

// Each name becomes both a script property and, after the prefix kxColor, a dynamic property on
// the tree: HotColor is kept as kxColorHotColor. A new entry needs no other code here to be
// readable and writable.
const char* const kKeptColors[] = {"BorderColor", "DropMarkColor", "DropTargetColor", "DropTargetFontColor",
                                   "DropTargetBorderColor", "FocusedSelectionBorderColor", "GridLineColor", "HeaderHotColor",
                                   "HotColor", "SelectionRectangleBlendColor", "SelectionRectangleBorderColor", "TreeLineColor",
                                   "UnfocusedSelectionBorderColor"};

// The colours object has no state of its own: it stands for the tree, which holds the values.
TVirtualStringTree& Colors(TScriptCall& c) { return TreeOfPart(c, "TVTColors"); }
TVirtualStringTree& Bars(TScriptCall& c) { return TreeOfPart(c, "TScrollBarOptions"); }

// The order must match the TScrollStyle text given to the scripts below, since values cross as
// bare ordinals, 0 for ssNone to 3 for ssBoth.
enum TScrollStyle : int { ssNone, ssHorizontal, ssVertical, ssBoth };

void DeclareColors(TScriptBinding& unit, TScriptEngine& engine) {
    const char* cls = "TVTColors";
    unit.Class(cls);
    unit.Method(cls, "Constructor Create( AOwner : TBaseVirtualTree)",
                [&engine](TScriptCall& c) { c.Result() = TreePartValue(engine, c, ScriptTree(c, 0), "TVTColors"); });
    for (const TPaletteColor& p : kPaletteColors)
        unit.Property(
            cls, p.name, "TColor", A::ReadWrite,
            [p](TScriptCall& c) { c.Result() = TScriptValue::Int(ColorValue(Colors(c).palette().color(p.group, p.role))); },
            [p](TScriptCall& c) {
                // Works on a copy and sets it back whole, so the other slots keep their colours.
                QPalette palette = Colors(c).palette();
                palette.setColor(p.group, p.role, ColorOf(c.Arg(1).i));
                Colors(c).setPalette(palette);
            });
    for (const char* name : kKeptColors) {
        // The closures capture this array by value and so own the property name after the loop has
        // moved on.
        const QByteArray key = QByteArray("kxColor") + name;
        unit.Property(
            cls, name, "TColor", A::ReadWrite,
            [key](TScriptCall& c) {
                const QVariant v = Colors(c).property(key);
                // A colour never set reads as 0, which is black.
                c.Result() = TScriptValue::Int(v.isValid() ? v.toLongLong() : 0);
            },
            [key](TScriptCall& c) {
                // Stored as the number the script gave, without ColorOf. A palette colour is
                // resolved to RGB on writing, but this one reads back unchanged.
                Colors(c).setProperty(key, static_cast<qlonglong>(c.Arg(1).i));
                // The viewport is the part a scroll area paints its content on, so the repaint is
                // asked of it.
                Colors(c).viewport()->update();
            });
    }
}

void DeclareScrollBars(TScriptBinding& unit, TScriptEngine& engine) {
    const char* cls = "TScrollBarOptions";
    unit.Type("TScrollStyle = ( ssNone, ssHorizontal, ssVertical, ssBoth )");
    unit.Type("TScrollBarStyle = ( sbmRegular, sbmFlat, sbm3D )");
    unit.Type("TVTScrollIncrement = Integer");
    unit.Class(cls);
    unit.Method(cls, "Constructor Create( AOwner : TBaseVirtualTree)",
                [&engine](TScriptCall& c) { c.Result() = TreePartValue(engine, c, ScriptTree(c, 0), "TScrollBarOptions"); });
    // The scroll bars a tree may show, always or when needed.
    const auto apply = [](TVirtualStringTree& t) {
        // The validity test matters: an unset property converts to 0, which is ssNone and would
        // hide both bars, while a tree nobody has configured should have both.
        const int bars = t.property("kxScrollBars").isValid() ? t.property("kxScrollBars").toInt() : ssBoth;
        const Qt::ScrollBarPolicy shown = t.property("kxScrollAlways").toBool() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
        // Each bar is decided on its own. With ssVertical and AlwaysVisible set, the horizontal
        // bar is off and the vertical one always on.
        t.setHorizontalScrollBarPolicy(bars == ssHorizontal || bars == ssBoth ? shown : Qt::ScrollBarAlwaysOff);
        t.setVerticalScrollBarPolicy(bars == ssVertical || bars == ssBoth ? shown : Qt::ScrollBarAlwaysOff);
    };
    unit.Property(
        cls, "AlwaysVisible", "Boolean", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Bool(Bars(c).property("kxScrollAlways").toBool()); },
        [apply](TScriptCall& c) {
            // Stored before apply runs, because apply takes both settings from the tree's
            // properties and not from the call.
            Bars(c).setProperty("kxScrollAlways", c.Arg(1).i != 0);
            apply(Bars(c));
        });
    unit.Property(
        cls, "ScrollBars", "TScrollStyle", A::ReadWrite,
        [](TScriptCall& c) {
            const QVariant v = Bars(c).property("kxScrollBars");
            c.Result() = TScriptValue::Int(v.isValid() ? v.toInt() : ssBoth);
        },
        [apply](TScriptCall& c) {
            // Checked on the 64-bit value before the cast to int below; 4294967297 would shrink to
            // 1 and pass as ssHorizontal.
            if (c.Arg(1).i < ssNone || c.Arg(1).i > ssBoth) ScriptEnumRangeError(c, c.Arg(1).i, "TScrollStyle");
            Bars(c).setProperty("kxScrollBars", static_cast<int>(c.Arg(1).i));
            apply(Bars(c));
        });
    // Only kept for reading back: apply does not look at it. Until set it reads as 0, sbmRegular.
    unit.Property(
        cls, "ScrollBarStyle", "TScrollBarStyle", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(Bars(c).property("kxScrollBarStyle").toInt()); },
        [](TScriptCall& c) { Bars(c).setProperty("kxScrollBarStyle", static_cast<int>(c.Arg(1).i)); });
    // The increments are the bars' single steps, held by Qt itself, so no property is needed. The
    // accessors copy the flag and do not refer to this lambda's locals.
    const auto increment = [&unit, cls](const char* name, bool horizontal) {
        unit.Property(
            cls, name, "TVTScrollIncrement", A::ReadWrite,
            [horizontal](TScriptCall& c) {
                TVirtualStringTree& t = Bars(c);
                c.Result() = TScriptValue::Int((horizontal ? t.horizontalScrollBar() : t.verticalScrollBar())->singleStep());
            },
            [horizontal](TScriptCall& c) {
                // Steps below 1 are raised to 1, so 0 or -5 both become 1 and the arrows still
                // move the view.
                TVirtualStringTree& t = Bars(c);
                (horizontal ? t.horizontalScrollBar() : t.verticalScrollBar())->setSingleStep(static_cast<int>(std::max<int64_t>(1, c.Arg(1).i)));
            });
    };
    increment("HorizontalIncrement", true);
    increment("VerticalIncrement", false);
}

}  // namespace

void DeclareTreeColors(TScriptBinding& unit, TScriptEngine& engine) {
    DeclareColors(unit, engine);
    DeclareScrollBars(unit, engine);
}

}  // namespace kx
