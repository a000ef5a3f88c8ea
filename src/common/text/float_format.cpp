/*
 * Writes doubles as text and reads numbers from text. For output, ToDecimal turns the value into a
 * string of decimal digits with an exponent, and rounding and digit placement then work on that
 * string, not on the binary value. FormatFloat splits its pattern into sections, picks one by sign
 * and zero, and lets WriteFixed or WriteScientific produce the digits; it adds the sign and the
 * literal text itself. The readers set their result only on success.
 */
#include "common/text/float_format.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace kx {
namespace {

// 15 digits hide the binary error of a double: 0.1 + 0.2 is written as 0.3, and 1.005, stored
// slightly below that, still rounds to 1.01 at two decimals.
constexpr int kPrecision = 15;

// A finite value as 0.DIGITS x 10^exponent, DIGITS without trailing zeros
// ("" for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    // 123.45 is "12345" with exponent 3, and 0.001 is "1" with exponent -2.
    int exponent = 0;
};

Decimal ToDecimal(double value, int precision = kPrecision) {
    Decimal d;
    d.negative = std::signbit(value) && value != 0;
    if (value == 0) return d;
    char buf[64];
    // Scientific form has one digit before the point, so precision - 1 decimals give precision
    // digits in all.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, precision - 1);
    const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    int exp10 = 0;
    // from_chars refuses a leading plus, which to_chars writes in "e+02", so it is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exp10);
    // The point moves from behind the first digit to before it, which raises the exponent by one.
    d.exponent = exp10 + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Rounds half away from zero to `decimals` digits after the point.
void RoundTo(Decimal& d, int decimals) {
    // The number of leading digits that survive. Below zero the value is less than a tenth of the
    // last place and becomes zero; at exactly zero the first digit still decides, so 0.5 without
    // decimals becomes 1.
    const int keep = d.exponent + decimals;
    if (keep < 0 || d.digits.empty()) {
        if (keep < 0) d.digits.clear();
        return;
    }
    if (static_cast<size_t>(keep) >= d.digits.size()) return;
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0 && d.digits[static_cast<size_t>(i)] == '9'; --i) d.digits[static_cast<size_t>(i)] = '0';
        // All kept digits were nines: 9.99 to one decimal goes from "99" to "00", then "100" with
        // exponent 2, which is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// The digit at a power of ten (0 = units, -1 = tenths ...).
char DigitAt(const Decimal& d, int power) {
    // For 123.45 the units are at index 3 - 1 - 0 = 2, the "3". Positions outside the stored
    // digits read as zero, so callers can ask for more places than the value has.
    const int index = d.exponent - 1 - power;
    if (index < 0 || static_cast<size_t>(index) >= d.digits.size()) return '0';
    return d.digits[static_cast<size_t>(index)];
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// One section of a pattern taken apart.
struct Section {
    // Literal text before and after the number; a sign written by FormatFloat goes between prefix
    // and number.
    std::string prefix, suffix;
    int intZeros = 0;       // minimal integer digits
    int fracZeros = 0;      // minimal decimals
    int fracMax = 0;        // maximal decimals
    bool thousands = false;
    bool hasPoint = false;
    bool exponent = false;
    bool expPlus = false;   // "E+": a sign always
    int expDigits = 0;
    bool upperE = true;
};

// Text in quotes is taken as it is.
void AppendQuoted(std::string_view pattern, size_t& i, std::string& out) {
    const char q = pattern[i];
    const size_t close = pattern.find(q, i + 1);
    // Without a closing quote the rest of the pattern is text, and i ends up past the end, which
    // stops the caller's loop.
    const size_t end = close == std::string_view::npos ? pattern.size() : close;
    out += pattern.substr(i + 1, end - i - 1);
    i = end + 1;
}

// Moves through three states: prefix, number, suffix. The number is left at the first quote,
// exponent or other character and never entered again, so in "0 0" the second zero is plain suffix
// text.
Section ParseSection(std::string_view p) {
    Section s;
    bool inNumber = false, afterNumber = false;
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (c == '"' || c == '\'') {
            if (inNumber) afterNumber = true, inNumber = false;
            AppendQuoted(p, i, afterNumber ? s.suffix : s.prefix);
            continue;
        }
        const bool placeholder = c == '0' || c == '#';
        // A point may open the number, as in ".00", but a comma counts only inside it; before the
        // first placeholder it is prefix text.
        if (!afterNumber && (placeholder || ((c == '.' || c == ',') && inNumber) || (c == '.' && !inNumber))) {
            inNumber = true;
            if (c == '.') {
                s.hasPoint = true;
            } else if (c == ',') {
                // A comma after the point does not switch grouping on, but leaves it on if an
                // earlier one did.
                s.thousands = !s.hasPoint || s.thousands;
            } else if (s.hasPoint) {
                ++s.fracMax;
                // The last "0" sets the minimum, including any "#" before it: "0.#0" asks for two
                // decimals.
                if (c == '0') s.fracZeros = s.fracMax;
            } else if (c == '0') {
                ++s.intZeros;
            }
            ++i;
            continue;
        }
        // Without a sign behind it the letter is ordinary text and ends the number.
        if (inNumber && (c == 'E' || c == 'e') && i + 1 < p.size() && (p[i + 1] == '+' || p[i + 1] == '-')) {
            s.exponent = true;
            s.upperE = c == 'E';
            s.expPlus = p[i + 1] == '+';
            i += 2;
            while (i < p.size() && p[i] == '0') ++s.expDigits, ++i;
            inNumber = false;
            afterNumber = true;
            continue;
        }
        if (inNumber) inNumber = false, afterNumber = true;
        (afterNumber ? s.suffix : s.prefix) += c;
        ++i;
    }
    return s;
}

// A semicolon in quotes does not split. The result has at least one section, even for an empty
// pattern, so sections[0] exists; the views point into pattern and must not outlive it.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

std::string GroupThousands(const std::string& digits, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts from the right: in "1234567" three digits or a multiple remain at i = 1 and i =
        // 4. The test on i keeps a separator from the front of "123456".
        if (i && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

std::string WriteFixed(Decimal d, const Section& s, const FormatSettings& fs) {
    RoundTo(d, s.fracMax);
    std::string intDigits;
    for (int power = std::max(d.exponent, 1) - 1; power >= 0; --power) intDigits += DigitAt(d, power);
    while (intDigits.size() > 1 && intDigits.front() == '0') intDigits.erase(intDigits.begin());
    // A lone zero is dropped, and the padding below restores it only if the pattern has a "0"
    // there: 0.5 is ".5" by "#.##" and "0.5" by "0.##".
    if (intDigits == "0") intDigits.clear();
    if (intDigits.size() < static_cast<size_t>(s.intZeros))
        intDigits.insert(0, static_cast<size_t>(s.intZeros) - intDigits.size(), '0');
    std::string frac;
    for (int i = 1; i <= s.fracMax; ++i) frac += DigitAt(d, -i);
    while (frac.size() > static_cast<size_t>(s.fracZeros) && frac.back() == '0') frac.pop_back();
    std::string out = s.thousands ? GroupThousands(intDigits, fs.thousandSeparator) : intDigits;
    // The separator is written only with decimals behind it, so 3 by "0.##" is "3".
    if (!frac.empty()) out += fs.decimalSeparator + frac;
    return out;
}

std::string WriteScientific(Decimal d, const Section& s, const FormatSettings& fs) {
    const int intDigits = std::max(s.intZeros, 1);
    int exp10 = 0;
    if (!d.digits.empty()) {
        // Puts the point behind intDigits digits: 12345 by "0.00E+00" gets exponent 5 - 1 = 4 and
        // is written "1.23E+04".
        exp10 = d.exponent - intDigits;
        d.exponent = intDigits;
        RoundTo(d, s.fracMax);
        // 9.999 by "0.00E+00" rounds to 10.00; the point moves back and the exponent grows, giving
        // "1.00E+01".
        if (d.exponent > intDigits) {  // rounding carried into a new digit
            ++exp10;
            d.exponent = intDigits;
        }
    }
    std::string mantissa;
    for (int power = intDigits - 1; power >= 0; --power) mantissa += DigitAt(d, power);
    std::string frac;
    for (int i = 1; i <= s.fracMax; ++i) frac += DigitAt(d, -i);
    while (frac.size() > static_cast<size_t>(s.fracZeros) && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) mantissa += fs.decimalSeparator + frac;
    std::string exp = std::to_string(std::abs(exp10));
    if (exp.size() < static_cast<size_t>(s.expDigits)) exp.insert(0, static_cast<size_t>(s.expDigits) - exp.size(), '0');
    const std::string sign = exp10 < 0 ? "-" : (s.expPlus ? "+" : "");
    return mantissa + (s.upperE ? "E" : "e") + sign + exp;
}

bool IsZeroAfterRounding(Decimal d, const Section& s) {
    // The mantissa starts with a nonzero digit, so rounding cannot turn it into zero.
    if (s.exponent) return d.digits.empty();
    RoundTo(d, s.fracMax);
    return d.digits.empty();
}

}  // namespace

std::string FloatToStrGeneral(double value, std::string_view decimalSeparator) {
    if (!std::isfinite(value)) return NonFinite(value);
    const Decimal d = ToDecimal(value);
    if (d.digits.empty()) return "0";
    std::string out = d.negative ? "-" : "";
    // 0.0001 has exponent -3 and stays in plain form, while 0.00001 has -4 and becomes "1E-5".
    if (d.exponent > kPrecision || d.exponent < -3) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += std::string(decimalSeparator) + d.digits.substr(1);
        out += "E" + std::to_string(d.exponent - 1);
        return out;
    }
    if (d.exponent <= 0) {
        out += "0" + std::string(decimalSeparator) + std::string(static_cast<size_t>(-d.exponent), '0') + d.digits;
        return out;
    }
    const auto intLen = static_cast<size_t>(d.exponent);
    // No decimals are left, so zeros fill up to the units: 1200 is "12" with exponent 4.
    if (d.digits.size() <= intLen) return out + d.digits + std::string(intLen - d.digits.size(), '0');
    return out + d.digits.substr(0, intLen) + std::string(decimalSeparator) + d.digits.substr(intLen);
}

bool TryStrToFloat(std::string_view text, double& value, const FormatSettings& settings) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars knows only "." as the decimal point, so the text is checked and copied with the
    // separator replaced.
    std::string c;  // the text in the C form
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) c += text[i++];
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) c += text[i++], ++digits;
    const std::string& sep = settings.decimalSeparator;
    if (!sep.empty() && text.substr(i, sep.size()) == sep) {
        c += '.';
        i += sep.size();
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) c += text[i++], ++digits;
    }
    // Digits on one side of the separator are enough: with "," as separator ",5" and "5," are
    // read, but "," alone is not.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) c += text[i++];
        size_t expDigits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) c += text[i++], ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != text.size()) return false;
    const char* begin = c.data() + (c[0] == '+');
    double out = 0;
    const auto res = std::from_chars(begin, c.data() + c.size(), out);
    // A number too large for a double, such as 1E999, is refused rather than read as infinity.
    if (res.ec != std::errc() || res.ptr != c.data() + c.size() || !std::isfinite(out)) return false;
    value = out;
    return true;
}

bool TryStrToInt(std::string_view text, int& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    int out = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    // Leftover characters, as in "12a", and values past the range, as 2147483648, both give false.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return false;
    value = out;
    return true;
}

std::string FormatFloat(std::string_view pattern, double value, const FormatSettings& settings) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (pattern.empty()) return FloatToStrGeneral(value, settings.decimalSeparator);
    const std::vector<std::string_view> sections = SplitSections(pattern);
    Decimal d = ToDecimal(value);
    const Section positive = ParseSection(sections[0]);
    const Section* chosen = &positive;
    Section other;
    bool writeSign = d.negative;
    // Comes before the negative case, so -0.004 by "0.00;(0.00);none" gives "none". The rounding
    // is that of the positive section, whatever the sign.
    if (sections.size() >= 3 && !sections[2].empty() && IsZeroAfterRounding(d, positive)) {
        other = ParseSection(sections[2]);
        chosen = &other;
        writeSign = false;
    } else if (d.negative && sections.size() >= 2 && !sections[1].empty()) {
        // The section's own text has to show the sign: -5 by "0.00;(0.00)" is "(5.00)". If the
        // section is empty, the positive one is used with a minus.
        other = ParseSection(sections[1]);
        chosen = &other;
        writeSign = false;
    }
    d.negative = false;
    const std::string number =
        chosen->exponent ? WriteScientific(d, *chosen, settings) : WriteFixed(d, *chosen, settings);
    // Keeps "-0.00" from appearing: -0.004 by "0.00" is written "0.00".
    if (writeSign && IsZeroAfterRounding(d, *chosen)) writeSign = false;
    return chosen->prefix + (writeSign ? "-" : "") + number + chosen->suffix;
}

}  // namespace kx
