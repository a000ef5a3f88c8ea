#pragma once
// What the rich text document keeps beyond Qt's own character formats: the
// eleven underline kinds of stored RTF (Qt draws fewer), the instruction of a
// field that is not a link, and the items (objects, metafiles) whose RTF is
// written back as it was read.
#include <QTextFormat>

namespace kx {

enum class TUnderlineKind { None, Single, Words, Double, Dotted, Dash, DashDot, DashDotDot, Wave, Thick, Hair };
inline constexpr int kUnderlineKindCount = 11;

// Numbering of a paragraph as stored RTF names it; Qt's list styles carry it.
enum class TNumbering { None, Bullet, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };
inline constexpr int kNumberingCount = 7;

namespace richtext {
// Format properties of our own (QTextFormat user range).
enum : int {
    kUnderlineKindProperty = QTextFormat::UserProperty + 0x5210,  // int, TUnderlineKind
    kFieldInstructionProperty,                                    // QString, a field's instruction
    kKeptRtfProperty,                                             // QByteArray, an item's RTF group
    kPictureKindProperty,                                         // QString: png, jpeg, dib, wmf, emf, object ...
    kPictureDataProperty,                                         // QByteArray, a shown picture's bytes
    kListStartProperty,                                           // int, the first number of a list
};
}  // namespace richtext

// The underline kind of a character format: ours when Qt still underlines,
// else what Qt's own style says.
TUnderlineKind UnderlineKindOf(const QTextCharFormat& format);
// Sets the kind and the nearest style Qt can draw.
void SetUnderlineKind(QTextCharFormat& format, TUnderlineKind kind);
// "single", "words", ... ("none" for None), as the dumps name them.
const char* UnderlineKindName(TUnderlineKind kind);

TNumbering NumberingOf(int qtListStyle);
int ListStyleOf(TNumbering numbering);
const char* NumberingName(TNumbering numbering);
// The first number of a list (1 unless the list says otherwise).
int ListStartOf(const QTextFormat& listFormat);

}  // namespace kx
