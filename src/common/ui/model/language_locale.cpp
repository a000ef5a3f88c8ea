/*
 * Derives a QLocale from a language ID and puts it to use throughout the program.
 * LocaleFormatSettings turns Qt's patterns, separators and names into the program's format
 * settings, with QtPatternToFormat translating the pattern letters. ApplyLanguageLocale also sets
 * the default locale, exchanges Qt's translators and updates open windows, while
 * UseLanguageFormats changes the format settings alone. The installed translators are kept in a
 * static list between calls.
 */
#include "common/ui/model/language_locale.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "common/text/text_case.h"

namespace kx {
namespace {

struct TLanguageLocale {
    const char* LangID;
    QLocale::Language Language;
    QLocale::Territory Territory;
};

constexpr TLanguageLocale kLanguageLocales[] = {
    {"CZ", QLocale::Czech, QLocale::CzechRepublic},
    {"EN", QLocale::English, QLocale::UnitedStates},
};

// Qt's catalogues of its own words: the widgets' (print, file and colour
// dialogs, standard buttons) and the script editor's.
constexpr const char* kQtCatalogues[] = {"qt", "qscintilla"};

// Counts equal characters from at on, which must lie inside the text: "dd.MM" at 0 gives 2. The
// result is at least 1, so the caller's loop moves forward.
size_t RunLength(const std::string& text, size_t at) {
    size_t n = 1;
    while (at + n < text.size() && text[at + n] == text[at]) ++n;
    return n;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Owns the translators, because installTranslator does not take ownership and they must live as
// long as they are installed.
std::vector<std::unique_ptr<QTranslator>>& InstalledTranslators() {
    static std::vector<std::unique_ptr<QTranslator>> installed;
    return installed;
}

void InstallQtTranslations(const QLocale& locale) {
    auto& installed = InstalledTranslators();
    // Removed before they are destroyed, and before new ones are added, so that words of the
    // former language do not remain.
    for (const auto& translator : installed) QCoreApplication::removeTranslator(translator.get());
    installed.clear();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : kQtCatalogues) {
        auto translator = std::make_unique<QTranslator>();
        // A catalogue that is not found is no error: its translator is dropped and Qt's own words
        // stay as they are in the source.
        if (translator->load(locale, catalogue, "_", folder) && QCoreApplication::installTranslator(translator.get()))
            installed.push_back(std::move(translator));
    }
}

// Widgets take the default locale when they are made: those open already
// take the new one, with their children.
void RelocaleOpenWidgets() {
    // A program without QApplication has no widgets to update. Windows with WA_SetLocale were
    // given a locale of their own and keep it.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!window->testAttribute(Qt::WA_SetLocale)) window->unsetLocale();
}

}  // namespace

QLocale LanguageLocale(std::string_view langID, const QLocale& system) {
    const auto* row = std::find_if(std::begin(kLanguageLocales), std::end(kLanguageLocales),
                                   [&](const TLanguageLocale& l) { return SameTextAscii(l.LangID, langID); });
    if (row == std::end(kLanguageLocales)) return system;
    // Keeps the user's region when the language agrees: EN on a British system stays British and
    // does not become US. The locale is built anew from its parts, so it uses Qt's data and not
    // the platform's custom formats that a system QLocale asks for.
    if (system.language() == row->Language) return QLocale(system.language(), system.script(), system.territory());
    return QLocale(row->Language, row->Territory);
}

QString ShortDatePattern(const QLocale& locale) {
    if (locale.language() == QLocale::Czech) return QStringLiteral("d.M.yyyy");
    QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // Widens a two-digit year: "M/d/yy" becomes "M/d/yyyy". The test before it keeps a four-digit
    // year from being doubled.
    if (!pattern.contains(QLatin1String("yyyy"))) pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return pattern;
}

// Letters change meaning between the two notations: M is the month in Qt but m here, and Qt's
// minutes m become n. So "d.M.yyyy H:mm" gives "d.m.yyyy h:nn".
std::string QtPatternToFormat(const QString& qtPattern) {
    const std::string pattern = qtPattern.toStdString();
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            // Two quotes in a row stand for one apostrophe, and a quote that is never closed takes
            // the rest of the pattern. "d 'de' MMMM" gives d "de" mmmm.
            const size_t end = pattern.find('\'', i + 1);
            const std::string literal =
                end == i + 1 ? "'" : pattern.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            out += '"' + literal + '"';
            i = end == std::string::npos ? pattern.size() : end + 1;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            out += c;
            ++i;
            continue;
        }
        size_t n = RunLength(pattern, i);
        switch (c) {
        case 'd': out += std::string(std::min<size_t>(n, 4), 'd'); break;
        case 'M': out += std::string(std::min<size_t>(n, 4), 'm'); break;
        case 'y': out += n <= 2 ? "yy" : "yyyy"; break;
        case 'h':
        case 'H': out += std::string(std::min<size_t>(n, 2), 'h'); break;
        case 'm': out += std::string(std::min<size_t>(n, 2), 'n'); break;
        case 's': out += std::string(std::min<size_t>(n, 2), 's'); break;
        case 'z': out += n >= 3 ? "zzz" : "z"; break;
        case 'a':
        case 'A':
            out += "ampm";
            // The marker may be written "AP": the run of A is 1 long, so the P has to be skipped
            // here or it would come out as quoted text.
            if (i + 1 < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + 1])) == 'p') n = 2;
            break;
        case 't': break;  // the time zone: values carry none
        // Unknown letters are quoted so that they are not taken for format codes.
        default: out += '"' + pattern.substr(i, n) + '"'; break;
        }
        i += n;
    }
    // A dropped time zone leaves its space behind: "H:mm:ss t" becomes "h:nn:ss " before trimming.
    return Trimmed(out);
}

FormatSettings LocaleFormatSettings(const QLocale& locale) {
    FormatSettings s;
    s.decimalSeparator = locale.decimalPoint().toStdString();
    s.thousandSeparator = locale.groupSeparator().toStdString();
    // The result replaces s as a whole, so the separators are set before this call and the
    // remaining fields after it.
    s = WithDisplayFormats(s, QtPatternToFormat(ShortDatePattern(locale)),
                           QtPatternToFormat(locale.timeFormat(QLocale::LongFormat)));
    s.shortTimeFormat = QtPatternToFormat(locale.timeFormat(QLocale::ShortFormat));
    s.timeAMString = locale.amText().toStdString();
    s.timePMString = locale.pmText().toStdString();
    for (int month = 1; month <= 12; ++month) {
        s.shortMonthNames[month - 1] = locale.monthName(month, QLocale::ShortFormat).toStdString();
        s.longMonthNames[month - 1] = locale.monthName(month, QLocale::LongFormat).toStdString();
    }
    for (int day = 0; day < 7; ++day) {
        // Index 0 is Sunday here, while Qt counts Monday as 1 and Sunday as 7; days 1 to 6 agree.
        const int qtDay = day == 0 ? Qt::Sunday : day;
        s.shortDayNames[day] = locale.dayName(qtDay, QLocale::ShortFormat).toStdString();
        s.longDayNames[day] = locale.dayName(qtDay, QLocale::LongFormat).toStdString();
    }
    return s;
}

void UseLanguageFormats(std::string_view langID) { SetLocaleSettings(LocaleFormatSettings(LanguageLocale(langID))); }

void ApplyLanguageLocale(std::string_view langID) {
    const QLocale locale = LanguageLocale(langID);
    // Set before RelocaleOpenWidgets, because unsetLocale makes a window take the default locale
    // of that moment.
    QLocale::setDefault(locale);
    SetLocaleSettings(LocaleFormatSettings(locale));
    InstallQtTranslations(locale);
    RelocaleOpenWidgets();
}

}  // namespace kx
