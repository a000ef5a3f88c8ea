/*
 * Translates between the program's own underline and numbering kinds and the styles of Qt's text
 * formats. Qt has fewer underline styles than there are kinds, so the exact kind is kept in a
 * property of the character format beside the style that is drawn. Reading trusts that property
 * only while it agrees with the style. Numbering has no such property, and the bullet shapes
 * become one kind.
 */
#include "common/ui/richtext/rich_text_format.h"

#include <QTextCharFormat>
#include <QTextListFormat>

namespace kx {

namespace {

// Several kinds share SingleUnderline, so this cannot be reversed from the style alone.
// UnderlineKindOf also uses it to check a stored kind against the style.
QTextCharFormat::UnderlineStyle QtUnderlineOf(TUnderlineKind kind) {
    switch (kind) {
        case TUnderlineKind::None: return QTextCharFormat::NoUnderline;
        case TUnderlineKind::Dotted: return QTextCharFormat::DotLine;
        case TUnderlineKind::Dash: return QTextCharFormat::DashUnderline;
        case TUnderlineKind::DashDot: return QTextCharFormat::DashDotLine;
        case TUnderlineKind::DashDotDot: return QTextCharFormat::DashDotDotLine;
        case TUnderlineKind::Wave: return QTextCharFormat::WaveUnderline;
        default: return QTextCharFormat::SingleUnderline;  // words, double, thick, hair: drawn single
    }
}

}  // namespace

TUnderlineKind UnderlineKindOf(const QTextCharFormat& format) {
    const QTextCharFormat::UnderlineStyle style = format.underlineStyle();
    // Tested first, so a kind left in the property does not bring back an underline that was
    // removed.
    if (style == QTextCharFormat::NoUnderline) return TUnderlineKind::None;
    if (format.hasProperty(richtext::kUnderlineKindProperty)) {
        const int kind = format.intProperty(richtext::kUnderlineKindProperty);
        // Kept only while Qt's style is still the one it stands for: an edit
        // that changed the style wins.
        if (kind > 0 && kind < kUnderlineKindCount && QtUnderlineOf(TUnderlineKind(kind)) == style)
            return TUnderlineKind(kind);
    }
    switch (style) {
        case QTextCharFormat::DotLine: return TUnderlineKind::Dotted;
        case QTextCharFormat::DashUnderline: return TUnderlineKind::Dash;
        case QTextCharFormat::DashDotLine: return TUnderlineKind::DashDot;
        case QTextCharFormat::DashDotDotLine: return TUnderlineKind::DashDotDot;
        case QTextCharFormat::WaveUnderline:
        case QTextCharFormat::SpellCheckUnderline: return TUnderlineKind::Wave;
        // A single underline without a usable property ends here, and so does any style not
        // listed.
        default: return TUnderlineKind::Single;
    }
}

// Sets style and property together, since UnderlineKindOf accepts the kind only when the two
// agree. For None the property is removed, so no old kind stays behind.
void SetUnderlineKind(QTextCharFormat& format, TUnderlineKind kind) {
    format.setUnderlineStyle(QtUnderlineOf(kind));
    if (kind == TUnderlineKind::None)
        format.clearProperty(richtext::kUnderlineKindProperty);
    else
        format.setProperty(richtext::kUnderlineKindProperty, int(kind));
}

// The kind is the index, so the names must keep the order of TUnderlineKind and a new kind needs
// its name at the same place. The index is not checked. The returned text is static and is not to
// be freed.
const char* UnderlineKindName(TUnderlineKind kind) {
    static const char* const names[kUnderlineKindCount] = {"none",     "single",  "words",      "double",
                                                           "dotted",   "dash",    "dashdot",    "dashdotdot",
                                                           "wave",     "thick",   "hair"};
    return names[int(kind)];
}

// Disc, circle and square all become Bullet, so a circle list taken through ListStyleOf comes back
// as a disc. Styles not listed here count as None.
TNumbering NumberingOf(int qtListStyle) {
    switch (QTextListFormat::Style(qtListStyle)) {
        case QTextListFormat::ListDisc:
        case QTextListFormat::ListCircle:
        case QTextListFormat::ListSquare: return TNumbering::Bullet;
        case QTextListFormat::ListDecimal: return TNumbering::Decimal;
        case QTextListFormat::ListLowerAlpha: return TNumbering::LowerAlpha;
        case QTextListFormat::ListUpperAlpha: return TNumbering::UpperAlpha;
        case QTextListFormat::ListLowerRoman: return TNumbering::LowerRoman;
        case QTextListFormat::ListUpperRoman: return TNumbering::UpperRoman;
        default: return TNumbering::None;
    }
}

int ListStyleOf(TNumbering numbering) {
    switch (numbering) {
        case TNumbering::Bullet: return QTextListFormat::ListDisc;
        case TNumbering::Decimal: return QTextListFormat::ListDecimal;
        case TNumbering::LowerAlpha: return QTextListFormat::ListLowerAlpha;
        case TNumbering::UpperAlpha: return QTextListFormat::ListUpperAlpha;
        case TNumbering::LowerRoman: return QTextListFormat::ListLowerRoman;
        case TNumbering::UpperRoman: return QTextListFormat::ListUpperRoman;
        // NumberingOf turns this style back into None, so a paragraph without numbering survives
        // the way there and back.
        default: return QTextListFormat::ListStyleUndefined;
    }
}

// Indexed like UnderlineKindName: the order must follow TNumbering.
const char* NumberingName(TNumbering numbering) {
    static const char* const names[kNumberingCount] = {"none",        "bullet",      "decimal",    "lower-alpha",
                                                       "upper-alpha", "lower-roman", "upper-roman"};
    return names[int(numbering)];
}

// A list that does not store a start begins at 1. A stored value is returned as it is, even 0.
int ListStartOf(const QTextFormat& listFormat) {
    return listFormat.hasProperty(richtext::kListStartProperty) ? listFormat.intProperty(richtext::kListStartProperty)
                                                               : 1;
}

}  // namespace kx
