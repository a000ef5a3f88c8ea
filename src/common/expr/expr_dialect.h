#pragma once
// The two dialects of the evaluator. Both read the same operators and
// functions; they differ in separators, number texts and what not-a-number
// means.
//   number:  "f(a; b)", the decimal separator a setting, "#FF" hexadecimal,
//            results as "%.10g", not-a-number gives the value NAN;
//   general: "f(a, b)", "." as decimal point, the constant null, numbers
//            shown with up to 15 digits, not-a-number is an error.
#include <string>

namespace kx {

struct TExprDialect {
    char argumentSeparator = ';';
    std::string decimalSeparator = ".";
    char hexPrefix = '#';       // 0: no hexadecimal numbers
    int significantDigits = 10; // of numbers shown as text
    bool nanIsError = false;
    bool knowsNull = false;

    // decimalSeparator must be "." or ","; anything else raises EExprError.
    static TExprDialect Number(const std::string& decimalSeparator = ".");
    static TExprDialect General();
};

}  // namespace kx
