#pragma once
// The small rules of the RTF frame's formatting actions, apart from the
// editor so that they can be checked alone.
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// Indent and outdent of a paragraph, in points: a right-aligned paragraph
// moves its right indent by its last tab stop (36 without tab stops), never
// below 0; others their left indent by the first tab stop.
struct TParagraphIndent {
    double Left = 0, Right = 0;
};
TParagraphIndent IndentParagraph(TParagraphIndent indent, bool rightAligned, const std::vector<double>& tabs);
TParagraphIndent OutdentParagraph(TParagraphIndent indent, bool rightAligned, const std::vector<double>& tabs);

// The start of a list as the numbering-start question shows it: a letter for
// letter lists (3, 4), a number for the others.
std::string NumberingStartText(int numbering, int start);
// The answer as a start: a letter list takes the first character (lower
// case, "a" = 1), the others a number (1 when it is none).
int NumberingStartOf(int numbering, std::string_view answer);
// The size typed into the size combo; 8 when it is no number.
int FontSizeOf(std::string_view text);

// Whether a link found in a document may be opened after asking: http,
// https and mailto only; files and programs never.
bool MayOpenDocumentLink(std::string_view url);

}  // namespace kx
