// Properties of the window a stored text is read into.
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

#include "common/ui/component_factory_props.h"
#include "common/ui/component_factory_state.h"
#include "common/ui/component_model.h"
#include "common/ui/component_pictures.h"

namespace kx {

namespace {

// True for the outermost widget that carries a component state. All ancestors are searched, not
// just the parent, because plain widgets without a state may stand between a component and its
// window.
bool IsRoot(const QObject* o) {
    if (!o->isWidgetType() || !TComponentState::Of(o)) return false;
    for (const QObject* p = o->parent(); p; p = p->parent())
        if (TComponentState::Of(p)) return false;
    return true;
}

// The cast is unchecked: it relies on IsRoot, which accepts widgets only, having passed the
// object.
QWidget* W(QObject* o) { return static_cast<QWidget*>(o); }

// The client area: the central widget of a main window.
QWidget* Client(QObject* o) {
    // Without a central widget the window is its own client area, and the callers below compare
    // with W(o) to tell the two cases apart.
    if (auto* main = qobject_cast<QMainWindow*>(o); main && main->centralWidget()) return main->centralWidget();
    return W(o);
}

// The frame of a sizeable window at 96 pixels per inch, which the stored
// outer size includes.
constexpr int kFrameWidth = 16, kFrameHeight = 39;

// Clamped while still 64 bits wide, so the narrowing cannot wrap: -5 gives 0 and 40000 gives
// 32767.
int Whole(const TComponentValue& v) { return static_cast<int>(std::clamp<int64_t>(IntOf(v), 0, 32767)); }

void SetMenu(QObject* o, const TComponentValue& v, TReadContext& ctx) {
    // The name is looked up under ctx.Root, so the menu bar must exist by the time this runs. A
    // component of another class with that name fails like a missing one.
    auto* bar = qobject_cast<QMenuBar*>(FindComponent(ctx.Root, IdentOf(v)));
    if (!bar) throw EConvertError("no main menu named '" + v.text + "'");
    // Only a main window has a place for a menu bar.
    if (auto* main = qobject_cast<QMainWindow*>(o)) main->setMenuWidget(bar);
}

// The value is read only for the check the conversion makes; the result is dropped and the window
// stays as it is.
void CheckBool(QObject*, const TComponentValue& v, TReadContext&) { BoolOf(v); }
void CheckInt(QObject*, const TComponentValue& v, TReadContext&) { IntOf(v); }

}  // namespace

void AddRootProperties(TPropertyMaps& m) {
    m.push_back(Kept("Left", IsRoot, CheckInt));
    m.push_back(Kept("Top", IsRoot, CheckInt));
    // Qt's resize takes the size without the window frame, so the frame is taken off first: a
    // stored 816 gives 800, and anything up to 16 gives 0. The height is passed back unchanged, so
    // Width and Height may come in either order.
    m.push_back(Kept("Width", IsRoot, [](QObject* o, const TComponentValue& v, TReadContext&) {
        W(o)->resize(std::max(0, Whole(v) - kFrameWidth), W(o)->height());
    }));
    m.push_back(Kept("Height", IsRoot, [](QObject* o, const TComponentValue& v, TReadContext&) {
        W(o)->resize(W(o)->width(), std::max(0, Whole(v) - kFrameHeight));
    }));
    m.push_back({"ClientWidth", IsRoot,
                 [](QObject* o, const TComponentValue& v, TReadContext&) {
                     QWidget* c = Client(o);
                     // Whatever the window has beside its client area is kept: a window of 800
                     // with a client of 780, set to 600, becomes 620. When the window is its own
                     // client, the two widths cancel out and it becomes 600.
                     W(o)->resize(W(o)->width() - c->width() + Whole(v), W(o)->height());
                     // The layout may not have run yet, so the central widget is sized directly;
                     // otherwise reading ClientWidth back could still give the old width.
                     if (c != W(o)) c->resize(Whole(v), c->height());
                 },
                 [](const QObject* o) -> std::optional<TComponentValue> {
                     // The const_cast only serves Client's signature; nothing is changed here.
                     return IntValue(Client(const_cast<QObject*>(o))->width());
                 }});
    m.push_back({"ClientHeight", IsRoot,
                 [](QObject* o, const TComponentValue& v, TReadContext&) {
                     QWidget* c = Client(o);
                     // The same sum as for the width; here a menu bar or status bar of a main
                     // window is part of the difference that is kept.
                     W(o)->resize(W(o)->width(), W(o)->height() - c->height() + Whole(v));
                     if (c != W(o)) c->resize(c->width(), Whole(v));
                 },
                 [](const QObject* o) -> std::optional<TComponentValue> {
                     return IntValue(Client(const_cast<QObject*>(o))->height());
                 }});
    m.push_back(Kept("Position", IsRoot));
    m.push_back(Kept("BorderIcons", IsRoot, [](QObject*, const TComponentValue& v, TReadContext&) { SetOf(v); }));
    m.push_back(Kept("BorderStyle", IsRoot));
    m.push_back(Kept("AutoScroll", IsRoot, CheckBool));
    m.push_back(Kept("AutoSize", IsRoot, CheckBool));
    m.push_back(Kept("KeyPreview", IsRoot, CheckBool));
    m.push_back(Kept("Icon.Data", IsRoot, [](QObject* o, const TComponentValue& v, TReadContext& ctx) {
        const std::string data = BinaryOf(v);
        // A picture with a note is reported but does not stop the reading: the icon is still set
        // from whatever IconOfData makes of the data.
        if (const std::string why = ReadIconData(data).Note; !why.empty()) ctx.Note(o, "window icon not shown: " + why);
        W(o)->setWindowIcon(IconOfData(data));
    }));
    TPropertyMap menu = Kept("Menu", IsRoot, SetMenu);
    // Marked as a reference because the value names another component of the same root, as
    // ActiveControl's does.
    menu.Reference = true;
    m.push_back(menu);
    // Only the existence of the named control is checked; the focus is not moved here.
    TPropertyMap active = Kept("ActiveControl", IsRoot, [](QObject*, const TComponentValue& v, TReadContext& ctx) {
        if (!FindComponent(ctx.Root, IdentOf(v))) throw EConvertError("no control named '" + v.text + "'");
    });
    active.Reference = true;
    m.push_back(active);
    m.push_back(Kept("PixelsPerInch", IsRoot, CheckInt));
    m.push_back(Kept("TextHeight", IsRoot, CheckInt));
    m.push_back(Kept("OldCreateOrder", IsRoot, CheckBool));
    m.push_back(Kept("Scaled", IsRoot, CheckBool));
    m.push_back(Kept("FormStyle", IsRoot));
    m.push_back(Kept("WindowState", IsRoot));
}

}  // namespace kx
