// Properties of menus and menu items, tool bars, image lists, progress bars
// and splitters.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>

#include "common/ui/components/component_factory_props.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/components/component_factory_widgets.h"
#include "common/ui/controls/splitter_ex.h"

namespace kx {

namespace {

QAction* Item(QObject* o) { return static_cast<QAction*>(o); }

// A stored short cut: a virtual key code with shift (0x2000), ctrl (0x4000)
// and alt (0x8000) bits.
QKeySequence ShortCutOf(int64_t code) {
    if (code < 0 || code > 0xFFFF) throw EConvertError("short cut out of range");
    const int vk = static_cast<int>(code & 0xFF);
    int key = 0;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) key = vk;
    else if (vk >= 0x70 && vk <= 0x87) key = Qt::Key_F1 + (vk - 0x70);
    else if (vk == 0x2E) key = Qt::Key_Delete;
    else if (vk == 0x2D) key = Qt::Key_Insert;
    else if (vk == 0x0D) key = Qt::Key_Return;
    else if (vk == 0x1B) key = Qt::Key_Escape;
    else if (vk == 0x08) key = Qt::Key_Backspace;
    else if (vk == 0x09) key = Qt::Key_Tab;
    else return {};
    int modifiers = 0;
    if (code & 0x2000) modifiers |= Qt::SHIFT;
    if (code & 0x4000) modifiers |= Qt::CTRL;
    if (code & 0x8000) modifiers |= Qt::ALT;
    return QKeySequence(key | modifiers);
}

int Clamped(const TComponentValue& v) { return static_cast<int>(std::clamp<int64_t>(IntOf(v), -(1 << 30), 1 << 30)); }

}  // namespace

void AddMenuAndMiscProperties(TPropertyMaps& m) {
    m.push_back(Kept("ShortCut", Is<QAction>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        Item(o)->setShortcut(ShortCutOf(IntOf(v)));
    }));
    m.push_back({"Checked", Is<QAction>,
                 [](QObject* o, const TComponentValue& v, TReadContext&) {
                     Item(o)->setCheckable(Item(o)->isCheckable() || BoolOf(v));
                     Item(o)->setChecked(BoolOf(v));
                 },
                 [](const QObject* o) -> std::optional<TComponentValue> {
                     return BoolValue(static_cast<const QAction*>(o)->isChecked());
                 }});
    m.push_back(Kept("RadioItem", Is<QAction>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        if (BoolOf(v)) Item(o)->setCheckable(true);
    }));
    m.push_back(Kept("GroupIndex", Is<QAction>, CheckInt));
    m.push_back(Kept("ImageIndex", [](const QObject* o) { return Is<QAction>(o) || Is<QToolButton>(o); }, CheckInt));
    m.push_back(Kept("AutoCheck", Is<QAction>, CheckBool));
    m.push_back(Kept("Default", Is<QAction>, CheckBool));
    m.push_back(Kept("Images", [](const QObject* o) {
        return IsStoredClass(o, {"TMainMenu", "TPopupMenu", "TToolBar", "TMenuItem"});
    }));
    m.push_back(Kept("AutoHotkeys", [](const QObject* o) { return IsStoredClass(o, {"TMainMenu", "TPopupMenu"}); }));

    m.push_back(Kept("ButtonHeight", Is<QToolBar>, CheckInt));
    m.push_back(Kept("ButtonWidth", Is<QToolBar>, CheckInt));
    m.push_back(Kept("Flat", Is<QToolBar>, CheckBool));
    m.push_back(Kept("ShowCaptions", Is<QToolBar>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        static_cast<QToolBar*>(o)->setToolButtonStyle(BoolOf(v) ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    }));
    m.push_back(Kept("Style", Is<QToolButton>));

    m.push_back(Kept("Bitmap", Is<TVclImageList>));
    m.push_back(Kept("Height", Is<TVclImageList>, CheckInt));
    m.push_back(Kept("Width", Is<TVclImageList>, CheckInt));
    m.push_back(Kept("Left", [](const QObject* o) { return !o->isWidgetType() || Is<QMenu>(o) || Is<QMenuBar>(o); }, CheckInt));
    m.push_back(Kept("Top", [](const QObject* o) { return !o->isWidgetType() || Is<QMenu>(o) || Is<QMenuBar>(o); }, CheckInt));

    m.push_back({"Min", Is<QProgressBar>,
                 [](QObject* o, const TComponentValue& v, TReadContext&) { static_cast<QProgressBar*>(o)->setMinimum(Clamped(v)); },
                 [](const QObject* o) -> std::optional<TComponentValue> { return IntValue(static_cast<const QProgressBar*>(o)->minimum()); }});
    m.push_back({"Max", Is<QProgressBar>,
                 [](QObject* o, const TComponentValue& v, TReadContext&) { static_cast<QProgressBar*>(o)->setMaximum(Clamped(v)); },
                 [](const QObject* o) -> std::optional<TComponentValue> { return IntValue(static_cast<const QProgressBar*>(o)->maximum()); }});
    m.push_back({"Position", Is<QProgressBar>,
                 [](QObject* o, const TComponentValue& v, TReadContext&) { static_cast<QProgressBar*>(o)->setValue(Clamped(v)); },
                 [](const QObject* o) -> std::optional<TComponentValue> { return IntValue(static_cast<const QProgressBar*>(o)->value()); }});
    m.push_back(Kept("Smooth", Is<QProgressBar>, CheckBool));
    m.push_back(Kept("Step", Is<QProgressBar>, CheckInt));

    m.push_back(Kept("Beveled", Is<TSplitterEx>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        static_cast<TSplitterEx*>(o)->Beveled = BoolOf(v);
    }));
    m.push_back(Kept("MinSize", Is<TSplitterEx>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        static_cast<TSplitterEx*>(o)->MinSize = static_cast<int>(std::clamp<int64_t>(IntOf(v), 0, 32767));
    }));
    m.push_back(Kept("ResizeStyle", Is<TSplitterEx>));
}

}  // namespace kx
