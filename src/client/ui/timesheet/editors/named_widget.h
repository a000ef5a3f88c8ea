#pragma once
// A widget or action of the time sheet's designers and dialogs made with
// its component name; inputs also carry it as their accessible name, so
// that the tools that drive the window find them.
#include <QWidget>

#include <type_traits>

namespace kx {

template <class W, class P>
W* NamedWidget(P* parent, const char* name, bool accessible = false) {
    auto* widget = new W(parent);
    widget->setObjectName(name);
    if constexpr (std::is_base_of_v<QWidget, W>)
        if (accessible) widget->setAccessibleName(name);
    return widget;
}

}  // namespace kx
