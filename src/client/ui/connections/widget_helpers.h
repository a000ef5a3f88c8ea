#pragma once
// Small helpers the connections window and its dialogs share: names compared
// as the tree compares them and widgets named as the forms name them.
#include <string>

#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

// Names compared as the connections tree compares them: trimmed, lower case.
inline std::string TrimmedLower(const std::string& text) { return AsciiLowerCase(TrimWhiteSpace(text)); }

template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace kx
