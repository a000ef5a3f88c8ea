#pragma once
// The HTML frame's decisions that need no browser: which format a save
// writes, how a point size maps to the HTML sizes 1..7, which keystrokes
// change the page, and the name of the private working copy of an archive.
#include <string>
#include <string_view>

namespace kx {

// The size combo's items: item i is HTML size i + 1.
inline constexpr int kHtmlFontPoints[] = {8, 10, 12, 14, 18, 24, 36};
inline constexpr int kHtmlFontSizeCount = 7;

// The HTML size (1..7) of a point size: an item's own size, 1 below the
// first, 7 above the last, else the item below (11 gives 2).
int HtmlFontSizeForPoints(int points);
// The point size of an HTML size; 8 outside 1..7.
int PointsForHtmlFontSize(int size);

// The extension a save writes for a file of extension ext (lower case, no
// dot): "eml" or "mht" when the page has images or style sheets ("htm"
// files keep plain HTML unless autoConvert), else "htm".
std::string HtmlSaveTarget(std::string_view ext, bool hasParts, bool autoConvert);

// A key typed into the page changes it: Backspace, Enter, Delete and keys
// that type a character; arrows, function and modifier keys do not, nor
// keys held with Ctrl or Alt (commands).
bool KeyChangesPage(int qtKey, int modifiers);

}  // namespace kx
