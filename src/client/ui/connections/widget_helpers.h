#pragma once
// Small helpers the connections window and its dialogs share: text
// conversion at the widget boundary and widgets named as the forms name them.
#include <QString>
#include <string>

namespace kx::conn_ui {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }

template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace kx::conn_ui
