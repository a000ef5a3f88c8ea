#include "common/text/format_text.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace kx {
namespace {

// A width or precision beyond this is a broken format, not a wish.
constexpr int kMaxWidth = 4096;

struct Spec {
    bool left = false;
    int width = 0;
    std::optional<int> precision;
    char type = 0;
};

class Formatter {
public:
    Formatter(std::string_view format, std::span<const FormatArg> args)
        : format_(format), args_(args) {}

    std::string run() {
        std::string out;
        while (pos_ < format_.size()) {
            const size_t pct = format_.find('%', pos_);
            out.append(format_.substr(pos_, pct == std::string_view::npos ? pct : pct - pos_));
            if (pct == std::string_view::npos) break;
            pos_ = pct + 1;
            if (peek() == '%') {
                out += '%';
                ++pos_;
                continue;
            }
            placeholder(out);
        }
        return out;
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw EConvertError("Format \"" + std::string(format_) + "\" invalid or incompatible with argument: " + why);
    }

    char peek() const { return pos_ < format_.size() ? format_[pos_] : '\0'; }

    const FormatArg& nextArg() {
        if (argIndex_ >= args_.size()) fail("too few arguments");
        return args_[argIndex_++];
    }

    int intArg() {
        const auto* v = std::get_if<int64_t>(&nextArg().value());
        if (!v) fail("\"*\" needs an integer argument");
        return static_cast<int>(*v);
    }

    // Digits or "*"; nullopt when neither is there.
    std::optional<int> number() {
        if (peek() == '*') {
            ++pos_;
            return intArg();
        }
        if (peek() < '0' || peek() > '9') return std::nullopt;
        int n = 0;
        while (peek() >= '0' && peek() <= '9') {
            n = n * 10 + (format_[pos_++] - '0');
            if (n > kMaxWidth) fail("number too large");
        }
        return n;
    }

    void placeholder(std::string& out) {
        Spec spec;
        std::optional<int> first = number();
        if (first && peek() == ':') {
            ++pos_;
            if (*first < 0 || static_cast<size_t>(*first) >= args_.size()) fail("bad argument index");
            argIndex_ = static_cast<size_t>(*first);
            first.reset();
        }
        if (!first && peek() == '-') {
            spec.left = true;
            ++pos_;
        }
        if (!first) first = number();
        spec.width = first.value_or(0);
        if (peek() == '.') {
            ++pos_;
            spec.precision = number().value_or(0);
        }
        if (spec.width < 0 || spec.width > kMaxWidth) fail("bad width");
        if (spec.precision && (*spec.precision < 0 || *spec.precision > kMaxWidth)) fail("bad precision");
        if (pos_ >= format_.size()) fail("unfinished placeholder");
        spec.type = static_cast<char>(format_[pos_++] | 0x20);  // types ignore case
        pad(out, spec, convert(spec, nextArg()));
    }

    std::string convert(const Spec& spec, const FormatArg& arg) {
        const auto& v = arg.value();
        switch (spec.type) {
            case 'd':
            case 'u':
            case 'x':
            case 'p': {
                const auto* i = std::get_if<int64_t>(&v);
                if (!i) fail(std::string("%") + spec.type + " needs an integer");
                return integer(spec, *i);
            }
            case 's': {
                const auto* s = std::get_if<std::string>(&v);
                if (!s) fail("%s needs a text");
                return spec.precision ? CutChars(*s, static_cast<size_t>(*spec.precision)) : *s;
            }
            case 'f':
            case 'e':
            case 'g':
            case 'n':
            case 'm': {
                if (std::holds_alternative<std::string>(v)) fail(std::string("%") + spec.type + " needs a number");
                const double d = std::holds_alternative<double>(v)
                                     ? std::get<double>(v)
                                     : static_cast<double>(std::get<int64_t>(v));
                return floating(spec, d);
            }
            default:
                fail(std::string("unknown type \"") + spec.type + "\"");
        }
    }

    static std::string integer(const Spec& spec, int64_t value) {
        std::string digits;
        bool negative = false;
        if (spec.type == 'd') {
            negative = value < 0;
            const uint64_t mag = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
            digits = std::to_string(mag);
        } else if (spec.type == 'u') {
            digits = std::to_string(static_cast<uint64_t>(value));
        } else {
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(value), 16);
            digits.assign(buf, r.ptr);
            for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (spec.type == 'p') digits.insert(0, 16 - std::min<size_t>(16, digits.size()), '0');
        }
        if (spec.precision && digits.size() < static_cast<size_t>(*spec.precision))
            digits.insert(0, static_cast<size_t>(*spec.precision) - digits.size(), '0');
        return negative ? "-" + digits : digits;
    }

    static std::string floating(const Spec& spec, double d) {
        if (std::isnan(d)) return "NAN";
        if (std::isinf(d)) return d < 0 ? "-INF" : "INF";
        char buf[4096 + 400];
        std::to_chars_result r{};
        switch (spec.type) {
            case 'e':
                r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific,
                                  std::max(0, spec.precision.value_or(15) - 1));
                return WideExponent(std::string(buf, r.ptr));
            case 'g':
                r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general,
                                  std::max(1, spec.precision.value_or(15)));
                return std::string(buf, r.ptr);
            default:
                r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed,
                                  spec.precision.value_or(2));
                std::string s(buf, r.ptr);
                return spec.type == 'f' ? s : Thousands(s);
        }
    }

    // "1.5e+07" -> "1.5E+007": three exponent digits, upper-case E.
    static std::string WideExponent(std::string s) {
        const size_t e = s.find('e');
        if (e == std::string::npos) return s;
        s[e] = 'E';
        const size_t digitsAt = e + 2;
        if (s.size() - digitsAt < 3) s.insert(digitsAt, 3 - (s.size() - digitsAt), '0');
        return s;
    }

    static std::string Thousands(const std::string& fixed) {
        const size_t start = fixed[0] == '-' ? 1 : 0;
        const size_t end = std::min(fixed.find('.'), fixed.size());
        std::string out = fixed.substr(0, start);
        for (size_t i = start; i < end; ++i) {
            if (i > start && (end - i) % 3 == 0) out += ',';
            out += fixed[i];
        }
        return out + fixed.substr(end);
    }

    // First n characters of UTF-8 text (whole code points).
    static std::string CutChars(const std::string& s, size_t n) {
        size_t i = 0;
        for (size_t count = 0; i < s.size() && count < n; ++count) {
            ++i;
            while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        }
        return s.substr(0, i);
    }

    static size_t CountChars(const std::string& s) {
        size_t n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    }

    static void pad(std::string& out, const Spec& spec, const std::string& text) {
        const size_t len = CountChars(text);
        const size_t fill = static_cast<size_t>(spec.width) > len ? static_cast<size_t>(spec.width) - len : 0;
        if (!spec.left) out.append(fill, ' ');
        out += text;
        if (spec.left) out.append(fill, ' ');
    }

    std::string_view format_;
    std::span<const FormatArg> args_;
    size_t pos_ = 0;
    size_t argIndex_ = 0;
};

}  // namespace

std::string FormatText(std::string_view format, std::span<const FormatArg> args) {
    return Formatter(format, args).run();
}

}  // namespace kx
