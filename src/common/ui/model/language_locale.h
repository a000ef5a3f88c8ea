#pragma once
// The locale in which a program shows dates, times, numbers and the names of
// months and days: the one of the language its user chose, not the
// machine's. A Czech user on a machine set to C or English still reads
// "4.3.2024", "březen" and "po", and Qt's own dialogs speak Czech.
#include <QLocale>
#include <QString>

#include <string_view>

#include "common/text/format_settings.h"

namespace kx {

// The locale of a language of the language files ("CZ" Czech, "EN"
// English). A machine whose locale speaks that language keeps its country;
// an id we do not know keeps the machine's locale.
QLocale LanguageLocale(std::string_view langID, const QLocale& system = QLocale::system());

// The short date pattern (Qt's form) of a locale: Czech "d.M.yyyy", as
// Czech users write dates; any other its own, with the year in four digits.
QString ShortDatePattern(const QLocale& locale = QLocale());

// A Qt date or time pattern ("d.M.yyyy H:mm") in the pattern language of
// FormatDateTime ("d.m.yyyy h:nn"); the time zone is left out.
std::string QtPatternToFormat(const QString& pattern);

// The locale's separators, patterns and names for the formatting of plain code.
FormatSettings LocaleFormatSettings(const QLocale& locale);

// The settings of the language become the program's locale settings (see
// SetLocaleSettings). Enough for a library that keeps a copy of its own (a
// plug-in); the program itself takes ApplyLanguageLocale.
void UseLanguageFormats(std::string_view langID);

// The program's locale becomes the language's: Qt's default locale (the
// planners, calendars and date editors), the program's locale settings (the
// texts of values) and the words of Qt's own dialogs; open windows follow.
void ApplyLanguageLocale(std::string_view langID);

}  // namespace kx
