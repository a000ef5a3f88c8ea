#pragma once
// Small helpers the connections window and its dialogs share: text
// conversion at the widget boundary and widgets named as the forms name them.
#include <QString>
#include <string>

#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx::conn_ui {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }

// Names compared as the connections tree compares them: trimmed, lower case.
inline std::string TrimmedLower(const std::string& text) { return AsciiLowerCase(TrimWhiteSpace(text)); }

template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace kx::conn_ui
