// Properties every control has: geometry, alignment and anchors, texts,
// visibility, colours and fonts, the popup menu.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "common/text/text_case.h"
#include "common/ui/components/component_factory_props.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/components/component_layout.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

bool IsControl(const QObject* o) { return o->isWidgetType(); }

// Menus are components, not controls: their stored place is the designer's.
bool IsChildControl(const QObject* o) {
    // QMenu and QMenuBar are widgets too, so IsControl alone would let them through.
    return IsControl(o) && !IsRootComponent(o) && !Is<QMenu>(o) && !Is<QMenuBar>(o);
}


// Moving or sizing a control starts its anchoring afresh.
void Moved(QObject* o) {
    if (TComponentState* state = TComponentState::Of(o)) state->AnchorsRecorded = false;
}

// get and set are plain function pointers, so the lambdas passed in cannot capture anything.
TPropertyMap Geometry(const char* name, int (*get)(const QWidget*), void (*set)(QWidget*, int)) {
    return {name, [](const QObject* o) { return IsChildControl(o) && !IsPlacedByQt(o); },
            [set](QObject* o, const TComponentValue& v, TReadContext&) {
                set(AsWidget(o), static_cast<int>(std::clamp<int64_t>(IntOf(v), -32768, 32767)));
                // Runs after the move, so distances recorded for the old place are not used for
                // the new one.
                Moved(o);
            },
            [get](const QObject* o) -> std::optional<TComponentValue> { return IntValue(get(AsWidget(o))); }};
}

// Caption, Text and Hint through the component model's stored names.
TPropertyMap ModelText(const char* name, bool (*applies)(const QObject*)) {
    // Both lambdas keep the pointer name, so it must be a literal or outlive the map. The property
    // is looked up again at each call and nothing is cached between them.
    return {name, applies,
            [name](QObject* o, const TComponentValue& v, TReadContext&) {
                const QString text = QStringOf(v);
                if (const auto p = FindProperty(o, name)) p->Write(text);
            },
            [name](const QObject* o) -> std::optional<TComponentValue> {
                // FindProperty wants a non-const object; the cast is used for reading only.
                const auto p = FindProperty(const_cast<QObject*>(o), name);
                if (!p) return std::nullopt;
                return StringValue(p->Read().toString());
            }};
}

// Asks the model about the object itself, so Caption and Text apply to whatever the model gives
// such a property, with no list of classes here.
bool HasModelProperty(const QObject* o, const char* name) { return FindProperty(const_cast<QObject*>(o), name).has_value(); }

// The position in this list is cast to TAlign in SetAlign, so the order must match that enum;
// "alLeft" is position 3.
const std::vector<std::string_view> kAligns = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};

void SetAlign(QObject* o, const TComponentValue& v, TReadContext&) {
    const std::string ident = IdentOf(v);
    for (size_t i = 0; i < kAligns.size(); ++i)
        if (SameTextAscii(kAligns[i], ident)) {
            // Only noted in the state. Nothing is moved here, so the alignment takes effect when a
            // layout step uses it.
            TComponentState::Of(o)->Align = static_cast<TAlign>(i);
            return;
        }
    throw EConvertError("'" + ident + "' is not an alignment");
}

void SetAnchors(QObject* o, const TComponentValue& v, TReadContext&) {
    // The flags are gathered in a local and stored after the loop, so an unknown name throws with
    // the old anchors still in place. An empty set is valid and gives 0, no anchors at all.
    int anchors = 0;
    for (const std::string& item : SetOf(v)) {
        if (SameTextAscii(item, "akLeft")) anchors |= akLeft;
        else if (SameTextAscii(item, "akTop")) anchors |= akTop;
        else if (SameTextAscii(item, "akRight")) anchors |= akRight;
        else if (SameTextAscii(item, "akBottom")) anchors |= akBottom;
        else throw EConvertError("'" + item + "' is not an anchor");
    }
    TComponentState::Of(o)->Anchors = anchors;
    // Distances recorded under the old anchors no longer fit, so they are dropped as after a move.
    Moved(o);
}

void SetColour(QObject* o, const TComponentValue& v, TReadContext&) {
    const QColor colour = ColorOf(v);
    QPalette palette = AsWidget(o)->palette();
    // Widgets fill their background from different roles: panels and labels use Window, edits use
    // Base, buttons use Button. Setting all three lets one setter serve every control.
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    AsWidget(o)->setPalette(palette);
    // Without this a plain child widget such as a label shows its parent's background, and the
    // Window colour is not seen.
    AsWidget(o)->setAutoFillBackground(true);
}

// ---- font ----

QFont FontOf(const QObject* o) { return AsWidget(o)->font(); }

void SetFont(QObject* o, const QFont& font) { AsWidget(o)->setFont(font); }

void SetFontHeight(QObject* o, const TComponentValue& v, TReadContext& ctx) {
    const int64_t height = IntOf(v);
    // Checked before the font is touched. Zero is refused because no size can be worked out from
    // it.
    if (height == 0 || height < -1000 || height > 1000) throw EConvertError("font height out of range");
    QFont font = FontOf(o);
    // A negative height is the character height in pixels at the form's
    // pixels per inch; a positive one includes the internal leading.
    font.setPointSizeF(static_cast<double>(height < 0 ? -height : height) * 72.0 / ctx.PixelsPerInch);
    SetFont(o, font);
}

std::optional<TComponentValue> FontHeight(const QObject* o) {
    const double points = FontOf(o).pointSizeF();
    // pointSizeF is -1 for a font whose size was set in pixels; there is no height to give then.
    if (points <= 0) return std::nullopt;
    // The reverse of SetFontHeight, written negative: 8.25 points at 96 pixels per inch give 11,
    // stored as -11. Rounding instead of cutting off keeps a result of 10.999 from becoming 10.
    // The round trip needs both sides to use the same pixels per inch.
    return IntValue(-static_cast<int64_t>(std::lround(points * PixelsPerInchOf(o) / 72.0)));
}

void SetFontStyle(QObject* o, const TComponentValue& v, TReadContext&) {
    QFont font = FontOf(o);
    // The stored set names only the styles that are on, so the others must be cleared, or a style
    // taken over from the parent would stay. [fsBold] on an italic font gives bold without italic.
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    for (const std::string& item : SetOf(v)) {
        if (SameTextAscii(item, "fsBold")) font.setBold(true);
        else if (SameTextAscii(item, "fsItalic")) font.setItalic(true);
        else if (SameTextAscii(item, "fsUnderline")) font.setUnderline(true);
        else if (SameTextAscii(item, "fsStrikeOut")) font.setStrikeOut(true);
        else throw EConvertError("'" + item + "' is not a font style");
    }
    SetFont(o, font);
}

std::optional<TComponentValue> FontStyle(const QObject* o) {
    const QFont font = FontOf(o);
    std::vector<std::string> items;
    if (font.bold()) items.push_back("fsBold");
    if (font.italic()) items.push_back("fsItalic");
    if (font.underline()) items.push_back("fsUnderline");
    if (font.strikeOut()) items.push_back("fsStrikeOut");
    // A plain font gives an empty set, not a missing value, so that "no styles" can be told from
    // "not known".
    return TComponentValue::MakeSet(std::move(items));
}

void SetFontColour(QObject* o, const TComponentValue& v, TReadContext&) {
    const QColor colour = ColorOf(v);
    QPalette palette = AsWidget(o)->palette();
    // The text colour lives in the palette and not in the QFont. Labels draw with WindowText,
    // edits with Text and buttons with ButtonText. Like SetColour this starts from the current
    // palette, so neither undoes the other, whichever is read first.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, colour);
    AsWidget(o)->setPalette(palette);
}

// ---- popup menu ----

void SetPopupMenu(QObject* o, const TComponentValue& v, TReadContext& ctx) {
    // The cast gives null both for a missing name and for a component that is not a menu, so the
    // one test below covers both.
    auto* menu = qobject_cast<QMenu*>(FindComponent(ctx.Root, IdentOf(v)));
    if (!menu) throw EConvertError("no popup menu named '" + v.text + "'");
    QWidget* w = AsWidget(o);
    // customContextMenuRequested is emitted only under this policy.
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    // With menu as the receiver, Qt drops the connection when either the control or the menu is
    // destroyed, so the two captured pointers are valid whenever the lambda runs.
    QObject::connect(w, &QWidget::customContextMenuRequested, menu,
                     [w, menu](const QPoint& at) {
                         // The menu's items act on the control it was opened for.
                         menu->setProperty("kxPopupComponent", QVariant::fromValue<QObject*>(w));
                         // The signal gives the point within the control, while popup expects
                         // screen coordinates.
                         menu->popup(w->mapToGlobal(at));
                     });
}

}  // namespace

void AddControlProperties(TPropertyMaps& m) {
    m.push_back(Geometry("Left", [](const QWidget* w) { return w->x(); }, [](QWidget* w, int v) { w->move(v, w->y()); }));
    // Top counts from the client area (below a window's menu bar).
    m.push_back(Geometry("Top", [](const QWidget* w) { return w->y() - ClientTop(w->parentWidget()); },
                         [](QWidget* w, int v) { w->move(w->x(), v + ClientTop(w->parentWidget())); }));
    m.push_back(Geometry("Width", [](const QWidget* w) { return w->width(); },
                         [](QWidget* w, int v) { w->resize(std::max(0, v), w->height()); }));
    m.push_back(Geometry("Height", [](const QWidget* w) { return w->height(); },
                         [](QWidget* w, int v) { w->resize(w->width(), std::max(0, v)); }));
    m.push_back(Kept("Align", IsChildControl, SetAlign));
    m.push_back(Kept("Anchors", IsChildControl, SetAnchors));
    m.push_back(ModelText("Caption", [](const QObject* o) { return HasModelProperty(o, "Caption"); }));
    m.push_back(ModelText("Text", [](const QObject* o) { return HasModelProperty(o, "Text"); }));
    // Shown as tool tips once the whole form is read (ShowHint decides).
    m.push_back(Kept("Hint", IsControl, [](QObject*, const TComponentValue& v, TReadContext&) { StringOf(v); }));
    // A QAction is not a widget, so IsControl refuses it and it needs an entry of its own.
    m.push_back(Kept("Hint", [](const QObject* o) { return Is<QAction>(o); },
                     [](QObject*, const TComponentValue& v, TReadContext&) { StringOf(v); }));
    m.push_back(Kept("ShowHint", IsControl, CheckBool));
    m.push_back(Kept("ParentShowHint", IsControl, CheckBool));
    // Pages are left out because their tab is shown or hidden through TabVisible. The root is left
    // out so that reading a form does not show its window; its entry below only checks the value.
    m.push_back({"Visible", [](const QObject* o) { return (IsChildControl(o) && !IsPage(o)) || Is<QAction>(o); },
                 [](QObject* o, const TComponentValue& v, TReadContext&) {
                     if (auto* a = qobject_cast<QAction*>(o)) return a->setVisible(BoolOf(v));
                     AsWidget(o)->setVisible(BoolOf(v));
                 },
                 [](const QObject* o) -> std::optional<TComponentValue> {
                     if (auto* a = qobject_cast<const QAction*>(o)) return BoolValue(a->isVisible());
                     // isVisible would be false for every control while the window itself is not
                     // shown; isHidden tells whether this control was hidden or not yet shown
                     // itself.
                     return BoolValue(!AsWidget(o)->isHidden());
                 }});
    m.push_back(Kept("Visible", IsRootComponent, CheckBool));
    m.push_back({"Enabled", [](const QObject* o) { return IsControl(o) || Is<QAction>(o); },
                 [](QObject* o, const TComponentValue& v, TReadContext&) {
                     if (auto* a = qobject_cast<QAction*>(o)) return a->setEnabled(BoolOf(v));
                     AsWidget(o)->setEnabled(BoolOf(v));
                 },
                 [](const QObject* o) -> std::optional<TComponentValue> {
                     if (auto* a = qobject_cast<const QAction*>(o)) return BoolValue(a->isEnabled());
                     return BoolValue(!AsWidget(o)->testAttribute(Qt::WA_Disabled));
                 }});
    m.push_back(Kept("TabOrder", IsControl, CheckInt));
    m.push_back(Kept("TabStop", IsControl, [](QObject* o, const TComponentValue& v, TReadContext&) {
        // Only False acts; True leaves the widget's own focus policy, which differs from class to
        // class.
        if (!BoolOf(v)) AsWidget(o)->setFocusPolicy(Qt::NoFocus);
    }));
    // Accepts every object, since components that are not controls have a tag as well.
    m.push_back(Kept("Tag", [](const QObject*) { return true; },
                     CheckInt));
    m.push_back(Kept("Color", IsControl, SetColour));
    m.push_back(Kept("ParentColor", IsControl, CheckBool));
    m.push_back(Kept("ParentFont", IsControl, CheckBool));
    m.push_back(Kept("ParentBackground", IsControl, CheckBool));
    m.push_back(Kept("Cursor", IsControl));
    m.push_back(Kept("HelpContext", IsControl, CheckInt));
    m.push_back(Kept("Font.Charset", IsControl));
    m.push_back(Kept("Font.Color", IsControl, SetFontColour));
    m.push_back({"Font.Height", IsControl, SetFontHeight, FontHeight});
    m.push_back({"Font.Size", IsControl,
                 [](QObject* o, const TComponentValue& v, TReadContext&) {
                     const int64_t size = IntOf(v);
                     // Tested as 64 bits before the cast to int below; unlike a height, a size
                     // must be positive.
                     if (size <= 0 || size > 1000) throw EConvertError("font size out of range");
                     QFont font = FontOf(o);
                     font.setPointSize(static_cast<int>(size));
                     SetFont(o, font);
                 },
                 {}});
    m.push_back({"Font.Name", IsControl,
                 [](QObject* o, const TComponentValue& v, TReadContext&) {
                     QFont font = FontOf(o);
                     font.setFamily(QStringOf(v));
                     SetFont(o, font);
                 },
                 [](const QObject* o) -> std::optional<TComponentValue> { return StringValue(FontOf(o).family()); }});
    m.push_back({"Font.Style", IsControl, SetFontStyle, FontStyle});
    m.push_back(Kept("Font.Pitch", IsControl));
    TPropertyMap popup = Kept("PopupMenu", IsControl, SetPopupMenu);
    // The menu must exist when SetPopupMenu runs, or the setter throws; the value names another
    // component, as with the other Reference entries.
    popup.Reference = true;
    m.push_back(popup);
    // Sizes the form was designed at, kept for writing back.
    for (const char* name : {"ExplicitLeft", "ExplicitTop", "ExplicitWidth", "ExplicitHeight"})
        m.push_back(Kept(name, IsControl, CheckInt));
}

}  // namespace kx
