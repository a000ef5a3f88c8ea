/*
 * Builds the separators, patterns and names for formatting from the C library's locale and keeps
 * the settings in force. Two atomic pointers hold them: Current, which RegionalSettings hands out,
 * and ProgramLocale, which stays empty until SetLocaleSettings fills it. Stored settings are
 * constant and replaced as a whole, so a reader keeps a consistent set for as long as it holds its
 * pointer.
 */
#include "common/text/format_settings.h"

#include <langinfo.h>

#include <atomic>
#include <cctype>
#include <string_view>

namespace kx {
namespace {

std::string Info(nl_item item) {
    // Copied at once, because a later nl_langinfo or setlocale call may overwrite the text it
    // points to.
    const char* text = nl_langinfo(item);
    return text ? std::string(text) : std::string();
}

// The pattern of one strftime conversion, or empty for one we drop.
std::string Conversion(char c, bool noPad) {
    switch (c) {
        case 'd': return noPad ? "d" : "dd";
        case 'e': return "d";
        case 'm': return noPad ? "m" : "mm";
        case 'Y': return "yyyy";
        case 'y': return "yy";
        case 'H': return noPad ? "h" : "hh";
        case 'k': return "h";
        case 'I': return noPad ? "h" : "hh";
        case 'l': return "h";
        // Minutes become "n", since "m" is the month in the pattern language.
        case 'M': return noPad ? "n" : "nn";
        case 'S': return noPad ? "s" : "ss";
        case 'p': case 'P': return "ampm";
        case 'b': case 'h': return "mmm";
        case 'B': return "mmmm";
        case 'a': return "ddd";
        case 'A': return "dddd";
        case 'D': return "mm/dd/yy";
        case 'F': return "yyyy-mm-dd";
        case 'T': return "hh:nn:ss";
        case 'R': return "hh:nn";
        case 'r': return "hh:nn:ss ampm";
        case 'n': case 't': return " ";
        case '%': return "%";
        default: return "";
    }
}

// The first character of a pattern that is not a format letter.
std::string FirstSeparator(const std::string& pattern, const std::string& fallback) {
    bool quoted = false;
    for (char c : pattern) {
        // Quoted text is skipped, so a word that StrftimeToPattern put in quotes cannot supply the
        // separator.
        if (c == '"') quoted = !quoted;
        if (!quoted && c != '"' && !std::isalnum(static_cast<unsigned char>(c))) return std::string(1, c);
    }
    return fallback;
}

// The separator of a user's display pattern: its first character that is no
// format letter and no blank ("ddd d. MMMM yyyy" separates by ".").
std::string DisplayPatternSeparator(const std::string& pattern, const std::string& fallback) {
    std::string visible;
    for (char c : pattern)
        if (c != ' ') visible += c;
    // A pattern with blanks only, such as "yyyy mm dd", has no separator left and gets the
    // fallback.
    return FirstSeparator(visible, fallback);
}

std::atomic<std::shared_ptr<const FormatSettings>>& Current() {
    // Filled from the locale on first use, so a setlocale call after that shows only once
    // RefreshRegionalSettings runs.
    static std::atomic<std::shared_ptr<const FormatSettings>> current{
        std::make_shared<const FormatSettings>(ReadLocaleSettings())};
    return current;
}

std::atomic<std::shared_ptr<const FormatSettings>>& ProgramLocale() {
    static std::atomic<std::shared_ptr<const FormatSettings>> given;
    return given;
}

}  // namespace

std::string StrftimeToPattern(const std::string& fmt) {
    std::string out;
    std::string literal;
    // Separators go in as they are; text with letters goes in quotes.
    const auto flushLiteral = [&] {
        // Letters outside quotes would be read as fields. "%-d de %B" therefore becomes d" de
        // "mmmm, while the points of "%d.%m.%Y" stay bare in dd.mm.yyyy.
        bool plain = true;
        for (char c : literal) plain = plain && !std::isalpha(static_cast<unsigned char>(c)) && !(c & 0x80);
        out += plain ? literal : '"' + literal + '"';
        literal.clear();
    };
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') {
            // Double quotes are dropped, as one inside the literal would end the quoted text
            // early.
            if (fmt[i] != '"') literal += fmt[i];
            continue;
        }
        bool noPad = false;
        // Steps over the flags and modifiers between "%" and the letter; only "-" matters, as it
        // asks for no leading zero.
        while (i + 1 < fmt.size() && std::string_view("-_0^#EO").find(fmt[i + 1]) != std::string_view::npos) {
            noPad = noPad || fmt[i + 1] == '-';
            ++i;
        }
        // A lone "%" at the end is ignored; the literal before it is still written after the loop.
        if (++i >= fmt.size()) break;
        const std::string conv = Conversion(fmt[i], noPad);
        if (conv == "%" || conv == " ") {
            literal += conv;
            continue;
        }
        flushLiteral();
        out += conv;
    }
    flushLiteral();
    return out;
}

const FormatSettings& InvariantSettings() {
    static const FormatSettings invariant;
    return invariant;
}

FormatSettings ReadLocaleSettings() {
    FormatSettings s;
    s.decimalSeparator = Info(RADIXCHAR);
    if (s.decimalSeparator.empty()) s.decimalSeparator = ".";
    // May stay empty, as in the C locale; groups are then written without anything between them.
    s.thousandSeparator = Info(THOUSEP);
    s.shortDateFormat = StrftimeToPattern(Info(D_FMT));
    s.longTimeFormat = StrftimeToPattern(Info(T_FMT));
    if (s.longTimeFormat.empty()) s.longTimeFormat = "hh:nn:ss";
    // The separators are derived from the patterns, so both patterns must be set first:
    // "dd.mm.yyyy" gives ".". The short time format in turn needs the time separator.
    s.dateSeparator = FirstSeparator(s.shortDateFormat, "/");
    s.timeSeparator = FirstSeparator(s.longTimeFormat, ":");
    s.shortTimeFormat = "hh" + s.timeSeparator + "nn";
    const std::string am = Info(AM_STR), pm = Info(PM_STR);
    // Locales with a 24-hour clock often have no such texts; the defaults of FormatSettings then
    // remain.
    if (!am.empty()) s.timeAMString = am;
    if (!pm.empty()) s.timePMString = pm;
    static constexpr nl_item kAbMon[12] = {ABMON_1, ABMON_2, ABMON_3, ABMON_4, ABMON_5, ABMON_6,
                                           ABMON_7, ABMON_8, ABMON_9, ABMON_10, ABMON_11, ABMON_12};
    static constexpr nl_item kMon[12] = {MON_1, MON_2, MON_3, MON_4, MON_5, MON_6,
                                         MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
    static constexpr nl_item kAbDay[7] = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7};
    static constexpr nl_item kDay[7] = {DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7};
    for (int i = 0; i < 12; ++i) {
        s.shortMonthNames[i] = Info(kAbMon[i]);
        s.longMonthNames[i] = Info(kMon[i]);
    }
    for (int i = 0; i < 7; ++i) {
        // Index 0 is Sunday, as ABDAY_1 and DAY_1 are, so a DayOfWeek result needs 1 taken off to
        // be used here.
        s.shortDayNames[i] = Info(kAbDay[i]);
        s.longDayNames[i] = Info(kDay[i]);
    }
    return s;
}

std::shared_ptr<const FormatSettings> RegionalSettings() { return Current().load(); }

// Pointers handed out earlier keep the old settings; callers have to ask RegionalSettings again to
// see the new ones.
void RefreshRegionalSettings() { Current().store(std::make_shared<const FormatSettings>(ReadLocaleSettings())); }

FormatSettings LocaleSettings() {
    // The settings given by SetLocaleSettings win; without them the locale is read anew on each
    // call. SetRegionalSettings has no effect here.
    const std::shared_ptr<const FormatSettings> given = ProgramLocale().load();
    return given ? *given : ReadLocaleSettings();
}

void SetLocaleSettings(const FormatSettings& settings) {
    // Goes into both places: LocaleSettings returns these from now on, and Current starts from
    // them but can later be changed on its own.
    ProgramLocale().store(std::make_shared<const FormatSettings>(settings));
    SetRegionalSettings(settings);
}

void SetRegionalSettings(const FormatSettings& settings) {
    Current().store(std::make_shared<const FormatSettings>(settings));
}

// Works on its own copy, and an empty format leaves that part as it was. The separator changes
// along with the pattern, so "d.m.yyyy" also sets the date separator to ".".
FormatSettings WithDisplayFormats(FormatSettings settings, const std::string& dateFormat,
                                  const std::string& timeFormat) {
    if (!dateFormat.empty()) {
        settings.shortDateFormat = dateFormat;
        settings.dateSeparator = DisplayPatternSeparator(dateFormat, settings.dateSeparator);
    }
    if (!timeFormat.empty()) {
        // One time format serves for both, so the short and the long form become equal.
        settings.shortTimeFormat = settings.longTimeFormat = timeFormat;
        settings.timeSeparator = DisplayPatternSeparator(timeFormat, settings.timeSeparator);
    }
    return settings;
}

}  // namespace kx
