#pragma once
// The fixed list of code pages that settings and option lists offer: three
// special entries (0 ANSI, 1 OEM, 2 MAC) followed by Windows code pages in
// the order of their English display names. Files store the code-page
// number; lists select by index.
#include <string>
#include <string_view>
#include <vector>

namespace kx {

struct TCodePageEntry {
    std::string_view Charset;  // empty for the three special entries
    std::string_view DisplayName;
    unsigned Number;
};

inline constexpr int kCodePageListCount = 122;

const TCodePageEntry& CodePageListEntry(int index);  // row 0 outside the list
// One text per entry, in order: the charset name, or the display name.
std::vector<std::string> FillCodePageNames();
// The first entry with that number; -1 when none.
int IndexOfCodePage(unsigned number);
// The charset name of the code page (display name where it has none);
// empty when the number is not in the list.
std::string CodePageCharsetName(unsigned number);
// The entry stands for UTF-16 (1200 or 1201).
bool IsUnicodeCodePageIndex(int index);

}  // namespace kx
