#pragma once
// The open dialog's filter for documents and the choice of its first entry.
#include <string>
#include <string_view>

namespace kx {

// "FF_ALL_FILES", then one pair per document group (PDF, Word, Excel, RTF,
// HTML, text, pictures): the translated kind name and its sorted patterns.
std::string DocumentOpenFilter();
// The 1-based number of the first (description, patterns) pair whose
// patterns contain mask; the last pair when none does (0 for no pairs).
int FilterIndexOf(std::string_view filter, std::string_view mask);

}  // namespace kx
