#pragma once
// A text of the reminders windows from the language file, its Czech default
// when the file has none.
#include <QString>

#include "common/language/language_manager.h"

namespace kx {

inline QString ReminderText(const char* name, const char* def) { return QString::fromStdString(LangConst(name, def)); }

}  // namespace kx
