#pragma once
// printf-like formatting of texts whose format comes from data (language
// files, templates), so it is checked at run time against the arguments:
//
//   FormatText("%s: %d položek", {"Sklad", 12})   ->  "Sklad: 12 položek"
//
// Placeholders: "%" [index ":"] ["-"] [width] ["." precision] type, where
// index, width and precision may be "*" (taken from the next argument) and
// type is one of
//   d  integer (precision = minimum digits)      u  integer as unsigned
//   x  hexadecimal, upper case (precision = minimum digits)
//   s  text (precision = maximum characters)
//   f  fixed, precision default 2                e  scientific, default 15
//   g  shortest of f and e, default 15           n, m  fixed with "," thousands
//   p  integer as 16 hex digits                  %%  a percent sign
// "." is always the decimal point. An explicit index continues the argument
// count after it. A placeholder that does not fit its argument (a text for %d,
// a number for %s, too few arguments, a bad type) raises EConvertError.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/logging/errors.h"

namespace kx {

class FormatArg {
public:
    FormatArg(int v) : value_(int64_t{v}) {}
    FormatArg(long v) : value_(int64_t{v}) {}
    FormatArg(long long v) : value_(int64_t{v}) {}
    FormatArg(unsigned v) : value_(int64_t{v}) {}
    FormatArg(unsigned long v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(unsigned long long v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const std::string& v) : value_(v) {}
    FormatArg(bool) = delete;  // say what the text should be

    const std::variant<int64_t, double, std::string>& value() const { return value_; }

private:
    std::variant<int64_t, double, std::string> value_;
};

using FormatArgs = std::vector<FormatArg>;

std::string FormatText(std::string_view format, std::span<const FormatArg> args);
inline std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args) {
    return FormatText(format, std::span<const FormatArg>(args.begin(), args.size()));
}

}  // namespace kx
