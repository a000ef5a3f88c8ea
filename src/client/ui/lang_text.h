#pragma once
// A text of the client's windows from the language file, as Qt shows it;
// the default (the Czech text) when the file has none.
#include <QString>

#include <string_view>

#include "common/language/language_manager.h"

namespace kx {

inline QString LangText(std::string_view name, std::string_view def) {
    return QString::fromStdString(LangConst(name, def));
}

}  // namespace kx
