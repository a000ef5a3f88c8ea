// Properties of the window a stored text is read into.
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

#include "common/ui/components/component_factory_props.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/components/component_layout.h"
#include "common/ui/model/component_model.h"
#include "common/ui/model/component_pictures.h"
#include "common/ui/components/component_window_frame.h"

namespace kx {

namespace {

// The client area: the central widget of a main window.
QWidget* Client(QObject* o) {
    if (auto* main = qobject_cast<QMainWindow*>(o); main && main->centralWidget()) return main->centralWidget();
    return AsWidget(o);
}

// The frame of a sizeable window at 96 pixels per inch, which the stored
// outer size includes.
constexpr int kFrameWidth = 16, kFrameHeight = 39;

int Whole(const TComponentValue& v) { return static_cast<int>(std::clamp<int64_t>(IntOf(v), 0, 32767)); }

void SetMenu(QObject* o, const TComponentValue& v, TReadContext& ctx) {
    auto* bar = qobject_cast<QMenuBar*>(FindComponent(ctx.Root, IdentOf(v)));
    if (!bar) throw EConvertError("no main menu named '" + v.text + "'");
    if (auto* main = qobject_cast<QMainWindow*>(o))
        main->setMenuWidget(bar);
    else
        ShowMenuBar(AsWidget(o), bar);
}


}  // namespace

void AddRootProperties(TPropertyMaps& m) {
    m.push_back(Kept("Left", IsRootComponent, CheckInt));
    m.push_back(Kept("Top", IsRootComponent, CheckInt));
    m.push_back(Kept("Width", IsRootComponent, [](QObject* o, const TComponentValue& v, TReadContext&) {
        ResizeWindow(AsWidget(o), QSize(std::max(0, Whole(v) - kFrameWidth), AsWidget(o)->height()));
    }));
    m.push_back(Kept("Height", IsRootComponent, [](QObject* o, const TComponentValue& v, TReadContext&) {
        ResizeWindow(AsWidget(o), QSize(AsWidget(o)->width(), std::max(0, Whole(v) - kFrameHeight)));
    }));
    m.push_back({"ClientWidth", IsRootComponent,
                 [](QObject* o, const TComponentValue& v, TReadContext&) {
                     QWidget* c = Client(o);
                     QWidget* w = AsWidget(o);
                     ResizeWindow(w, QSize(w->width() - c->width() + Whole(v), w->height()));
                     if (c != w) c->resize(Whole(v), c->height());
                 },
                 [](const QObject* o) -> std::optional<TComponentValue> {
                     return IntValue(Client(const_cast<QObject*>(o))->width());
                 }});
    m.push_back({"ClientHeight", IsRootComponent,
                 [](QObject* o, const TComponentValue& v, TReadContext&) {
                     QWidget* c = Client(o);
                     QWidget* w = AsWidget(o);
                     ResizeWindow(w, QSize(w->width(), w->height() - c->height() + Whole(v) + ClientTop(c)));
                     if (c != w) c->resize(c->width(), Whole(v));
                 },
                 [](const QObject* o) -> std::optional<TComponentValue> {
                     const QWidget* c = Client(const_cast<QObject*>(o));
                     return IntValue(c->height() - ClientTop(c));
                 }});
    // Frame and placement follow once the whole form is read (component_window_frame).
    m.push_back(Kept("Position", IsRootComponent, [](QObject*, const TComponentValue& v, TReadContext&) {
        PositionOf(v);
    }));
    m.push_back(Kept("BorderIcons", IsRootComponent, [](QObject*, const TComponentValue& v, TReadContext&) {
        CheckBorderIcons(v);
    }));
    m.push_back(Kept("BorderStyle", IsRootComponent, [](QObject*, const TComponentValue& v, TReadContext&) {
        BorderStyleOf(v);
    }));
    m.push_back(Kept("AutoScroll", IsRootComponent, CheckBool));
    m.push_back(Kept("AutoSize", IsRootComponent, CheckBool));
    m.push_back(Kept("KeyPreview", IsRootComponent, CheckBool));
    m.push_back(Kept("Icon.Data", IsRootComponent, [](QObject* o, const TComponentValue& v, TReadContext& ctx) {
        const std::string data = BinaryOf(v);
        if (const std::string why = ReadIconData(data).Note; !why.empty()) ctx.Note(o, "window icon not shown: " + why);
        AsWidget(o)->setWindowIcon(IconOfData(data));
    }));
    TPropertyMap menu = Kept("Menu", IsRootComponent, SetMenu);
    menu.Reference = true;
    m.push_back(menu);
    TPropertyMap active = Kept("ActiveControl", IsRootComponent, [](QObject*, const TComponentValue& v, TReadContext& ctx) {
        if (!FindComponent(ctx.Root, IdentOf(v))) throw EConvertError("no control named '" + v.text + "'");
    });
    active.Reference = true;
    m.push_back(active);
    m.push_back(Kept("PixelsPerInch", IsRootComponent, CheckInt));
    m.push_back(Kept("TextHeight", IsRootComponent, CheckInt));
    m.push_back(Kept("OldCreateOrder", IsRootComponent, CheckBool));
    m.push_back(Kept("Scaled", IsRootComponent, CheckBool));
    m.push_back(Kept("FormStyle", IsRootComponent));
    m.push_back(Kept("WindowState", IsRootComponent));
}

}  // namespace kx
