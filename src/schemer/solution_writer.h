#pragma once
// The written form of solution documents: values escaped as character
// references, blob columns as CDATA sections or files of the package.
#include <string>
#include <string_view>

namespace kx::schemer {

// An N or QT value for an attribute: the quote and # & / ; < = > as &#xHH;
// (upper-case digits); tabs and line breaks too, which readers would turn
// into blanks; characters XML cannot carry are left out.
std::string EscapeWrittenValue(std::string_view value);

}  // namespace kx::schemer
