#pragma once
// The URL encoding of posted form bodies. Unlike UrlDecode of str_utils.h,
// URLDecode never fails: a body comes from a web page, and a "%" that does
// not start an escape is kept as it stands.
#include <string>
#include <string_view>

namespace kx {

// Letters, digits and ! $ ' ( ) * - . @ _ stay; a blank becomes "+"; every
// other byte "%" and two upper-case hexadecimal digits.
std::string URLEncode(std::string_view text);
// "+" a blank, "%%" a "%", "%" and two hexadecimal digits that byte; any
// other "%" and every other character are copied.
std::string URLDecode(std::string_view text);

}  // namespace kx
