#pragma once
// Text across the widget boundary: UTF-8 std::string to QString and back.
#include <QString>

#include <string>

namespace kx::schemer {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }

}  // namespace kx::schemer
