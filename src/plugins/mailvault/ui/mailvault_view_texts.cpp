/*
 * Formats the raw values of a message for display and decides which attachment names may be
 * opened. The caller loads a TViewTexts once and passes it to the functions that need a text for
 * an empty value; code names are looked up in the language texts at each call. For most values
 * empty or 0 counts as not filled in, while codes without a name are shown by their number, so
 * that nothing is hidden from the user.
 */
#include "plugins/mailvault/ui/mailvault_view_texts.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <utility>

#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace mailvault {

TViewTexts TViewTexts::Load() {
    return {kx::LangConst("STR_NULL", "[nevyplněno]"), kx::LangConst("STR_TRUE", "ANO"),
            kx::LangConst("STR_FALSE", "NE")};
}

// Text of white space alone counts as empty, but other text comes back untrimmed.
std::string TextOrNull(const TViewTexts& t, std::string_view text) {
    return kx::TrimWhiteSpace(std::string(text)).empty() ? t.Null : std::string(text);
}

std::string NumberOrNull(const TViewTexts& t, int64_t number) { return number == 0 ? t.Null : std::to_string(number); }

// The value counts days from 30 December 1899, with the time as the fraction: 1.5 is 129600000 ms,
// noon on 31 December 1899. Therefore 0 cannot be shown as a date and stands for no value.
std::string DateTimeOrNull(const TViewTexts& t, double dateTime) {
    if (dateTime == 0) return t.Null;
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    // The cast cuts towards zero, so half a millisecond is added away from zero to round to the
    // nearest one.
    const QDateTime value = base.addMSecs(static_cast<qint64>(dateTime * 86400000.0 + (dateTime < 0 ? -0.5 : 0.5)));
    return QLocale().toString(value, QLocale::ShortFormat).toStdString();
}

// Unlike TextOrNull, this replaces only a text of no characters; blanks are shown as they are.
std::string WideToDisplayText(const TViewTexts& t, const std::u16string& text) {
    return text.empty() ? t.Null : QString::fromStdU16String(text).toStdString();
}

std::string SizeToText(int64_t bytes) {
    double x = static_cast<double>(bytes);
    int n = 0;
    // The comparison is strict, so 1048576 bytes are divided once and read "1024 kB", while
    // 1048577 are divided twice and read "1.00 MB".
    while (x > 1024) {
        x /= 1024;
        ++n;
    }
    // The shortest form of the number (1.5, 1.00000095...), cut to four characters.
    QLocale locale;
    // With a group separator 1024 could become "1,024" and be cut to "1,02".
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const std::string text = locale.toString(x, 'g', 15).left(4).toStdString();
    static constexpr std::array<const char*, 4> kUnits = {" B", " kB", " MB", " GB"};
    return text + (n < 4 ? std::string(kUnits[static_cast<size_t>(n)]) : " 10^" + std::to_string(n));
}

namespace {
// An empty result means the code is not known; SenderTypeText then puts its own text in place of
// the name.
std::string SenderTypeName(int64_t value) {
    switch (value) {
        case 10: return kx::LangConst("TP_SENDER_10", "OVM");
        case 11: return kx::LangConst("TP_SENDER_11", "OVM – notář");
        case 12: return kx::LangConst("TP_SENDER_12", "OVM – exekutor");
        case 13: return kx::LangConst("TP_SENDER_13", "OVM – na žádost");
        case 20: return kx::LangConst("TP_SENDER_20", "právnická osoba");
        case 21: return kx::LangConst("TP_SENDER_21", "právnická osoba (z rejstříku)");
        case 22: return kx::LangConst("TP_SENDER_22", "právnická osoba – na žádost");
        case 30: return kx::LangConst("TP_SENDER_30", "podnikající fyzická osoba");
        case 31: return kx::LangConst("TP_SENDER_31", "advokát");
        case 32: return kx::LangConst("TP_SENDER_32", "daňový poradce");
        case 33: return kx::LangConst("TP_SENDER_33", "insolvenční správce");
        case 40: return kx::LangConst("TP_SENDER_40", "fyzická osoba");
        default: return {};
    }
}
std::string MessageStatusName(int64_t value) {
    switch (value) {
        case 1: return kx::LangConst("TP_MSGSTATUS_1", "podána");
        case 2: return kx::LangConst("TP_MSGSTATUS_2", "opatřena razítkem");
        case 3: return kx::LangConst("TP_MSGSTATUS_3", "neprošla antivirovou kontrolou");
        case 4: return kx::LangConst("TP_MSGSTATUS_4", "dodána do schránky");
        case 5: return kx::LangConst("TP_MSGSTATUS_5", "doručena fikcí");
        case 6: return kx::LangConst("TP_MSGSTATUS_6", "doručena přihlášením");
        case 7: return kx::LangConst("TP_MSGSTATUS_7", "přečtena");
        case 8: return kx::LangConst("TP_MSGSTATUS_8", "nedoručitelná");
        case 9: return kx::LangConst("TP_MSGSTATUS_9", "smazána");
        default: return {};
    }
}
}  // namespace

// The number always leads, as in "10 - OVM", and for an unknown code it is followed by the general
// text.
std::string SenderTypeText(const TViewTexts& t, int64_t value) {
    if (value == 0) return t.Null;
    const std::string name = SenderTypeName(value);
    return std::to_string(value) + " - " + (name.empty() ? kx::LangConst("TP_SENDER_X", "neznámý typ odesílatele") : name);
}

// A known status is shown by its name alone; the number appears only with an unknown one, for
// example 12.
std::string MessageStatusText(const TViewTexts& t, int64_t value) {
    if (value == 0) return t.Null;
    const std::string name = MessageStatusName(value);
    return name.empty() ? std::to_string(value) + " - " + kx::LangConst("TP_MSGSTATUS_X", "neznámý stav") : name;
}

// Here 0 is a real kind, so there is no text for an empty value; an unknown kind is shown as its
// bare number.
std::string FileTypeText(int metaType) {
    switch (metaType) {
        case 0: return kx::LangConst("TP_FILETYPE_0", "hlavní");
        case 1: return kx::LangConst("TP_FILETYPE_1", "příloha");
        case 2: return kx::LangConst("TP_FILETYPE_2", "podpis");
        case 3: return kx::LangConst("TP_FILETYPE_3", "meta");
        default: return std::to_string(metaType);
    }
}

// Replaces character by character, so "a/b:c.pdf" becomes "a_b_c.pdf". Working on bytes does not
// harm UTF-8, whose multibyte characters contain no ASCII bytes.
std::string SafeFileName(std::string_view text) {
    std::string name(text);
    for (char& c : name)
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '_';
    return name;
}

// Only the part after the last dot decides, in any letter case: "a.PDF" is opened, "a.pdf.exe" is
// not, nor is a name without a dot.
bool OpensAsDocument(std::string_view fileName) {
    // The size must match the number of entries: a slot left over would be an empty string and
    // would match a name that ends in a dot.
    static constexpr std::array<std::string_view, 16> kDocuments = {
        "pdf", "txt", "xml", "rtf", "doc", "docx", "xls", "xlsx", "odt", "ods", "jpg", "jpeg", "png", "gif", "tif", "tiff"};
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string extension = kx::AsciiLowerCase(std::string(fileName.substr(dot + 1)));
    return std::find(kDocuments.begin(), kDocuments.end(), extension) != kDocuments.end();
}

}  // namespace mailvault
