/*
 * Converts script values from one kind to another while a script runs, and holds the integer, text
 * and character helpers this rests on. ScriptConvert chooses by the target type and calls
 * ScriptValueInt, ScriptValueFloat, ScriptValueBool or ScriptValueText when the value is not yet
 * of the wanted kind. Those switch on the source kind and end in CannotConvert, which fails the
 * run, when there is no conversion. Number texts follow the run's own format settings.
 */
#include "common/script/script_convert.h"

#include <cmath>

#include "common/text/code_pages.h"
#include "common/text/float_format.h"

namespace kx {
namespace {

using VK = TScriptValueKind;
using TK = TScriptTypeKind;

// Being noreturn, it lets the converters end with this call and no return value.
[[noreturn]] void CannotConvert(TScriptRun& run, const TScriptValue& value, const char* to) {
    run.Fail(std::string("Could not convert variant of type (") + ScriptVariantTypeName(value) + ") into type (" +
             to + ")");
}

// Keeps four decimals. In the default rounding mode a tie goes to the even digit: 2.03125 becomes
// 2.0312.
double RoundCurrency(double v) { return std::nearbyint(v * 10000.0) / 10000.0; }

}  // namespace

TScriptValue TScriptValue::Clone() const {
    // Only a by-value box is duplicated; any other value goes on sharing its box with the
    // original.
    if (!box || !box->byValue) return *this;
    auto copy = std::make_shared<TScriptBox>(*box);
    // Copying the box copied its items shallowly, so nested by-value items are cloned in turn;
    // otherwise a change in the copy would show in the original.
    for (TScriptValue& item : copy->items) item = item.Clone();
    TScriptValue r = *this;
    r.box = std::move(copy);
    return r;
}

const char* ScriptVariantTypeName(const TScriptValue& value) {
    switch (value.kind) {
        case VK::Unassigned: return "Unassigned";
        case VK::Null: return "Null";
        case VK::Integer: return "Integer";
        case VK::Float: return "Double";
        case VK::Boolean: return "Boolean";
        case VK::String: return "String";
        case VK::Array: return "Array";
        case VK::Object: return "Object";
        default: return "Unknown";
    }
}

// Keeps the low bits of the type's width, taken from the base type if there is one: 300 in 8
// unsigned bits becomes 44, and 200 in 8 signed bits becomes -56.
int64_t WrapScriptInteger(int64_t value, const TScriptType* type) {
    const int bits = type->base ? type->base->bits : type->bits;
    const bool isSigned = type->base ? type->base->isSigned : type->isSigned;
    // Must come before the mask, since shifting a 64-bit value by 64 is undefined.
    if (bits >= 64) return value;
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    uint64_t u = static_cast<uint64_t>(value) & mask;
    // The top kept bit is the sign; copying it upward makes the 64-bit result negative.
    if (isSigned && (u >> (bits - 1))) u |= ~mask;
    return static_cast<int64_t>(u);
}

// Accepts blanks around the number, one sign and a "$" for hexadecimal: " -$1F " gives -31. On
// failure value is left untouched.
bool ScriptTextToInt(const std::string& text, int64_t& value) {
    size_t p = 0;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    bool neg = false;
    if (p < text.size() && (text[p] == '-' || text[p] == '+')) neg = text[p++] == '-';
    const bool hex = p < text.size() && text[p] == '$';
    if (hex) ++p;
    uint64_t v = 0;
    size_t digits = 0;
    for (; p < text.size(); ++p, ++digits) {
        const char c = text[p];
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) break;
        const uint64_t base = hex ? 16 : 10;
        // Tested before the multiplication, so that the product cannot overflow the unsigned 64
        // bits.
        if (v > (uint64_t{1} << 63) / base) return false;
        v = v * base + static_cast<uint64_t>(d);
        // A decimal number may reach 9223372036854775808 with a minus sign, but one less without
        // it.
        if (v > (uint64_t{1} << 63) - (neg ? 0 : 1) && !hex) return false;
    }
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    // Refuses a lone sign or "$", and anything left over, as in "12a".
    if (digits == 0 || p != text.size()) return false;
    // Negated while unsigned, because the lowest 64-bit number has no positive signed counterpart.
    value = neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
    return true;
}

bool ScriptTextToFloat(const std::string& text, double& value, const FormatSettings& settings) {
    return TryStrToFloat(text, value, settings);
}

std::string ScriptFloatText(double value, const FormatSettings& settings) {
    return FloatToStrGeneral(value, settings.decimalSeparator);
}

// Decodes the first character only; an empty text gives 0.
char32_t ScriptCharCode(const std::string& ch) {
    if (ch.empty()) return 0;
    size_t pos = 0;
    return DecodeUtf8Lenient(ch, pos);
}

std::string ScriptCharOf(char32_t cp) {
    std::string out;
    // Surrogates and numbers above 0x10FFFF are no characters that UTF-8 can encode, so the
    // replacement character stands in.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    AppendUtf8(out, cp);
    return out;
}

std::string ScriptValueText(TScriptRun& run, const TScriptValue& value) {
    switch (value.kind) {
        case VK::String: return value.s;
        case VK::Integer: return std::to_string(value.i);
        case VK::Float: return ScriptFloatText(value.f, run.settings);
        case VK::Boolean: return value.i ? "True" : "False";
        // An empty or null variant reads as an empty text, so that a host
        // value that is not there prints as nothing.
        case VK::Unassigned:
        case VK::Null: return {};
        default: CannotConvert(run, value, "String");
    }
}

double ScriptValueFloat(TScriptRun& run, const TScriptValue& value) {
    switch (value.kind) {
        case VK::Integer: return static_cast<double>(value.i);
        case VK::Float: return value.f;
        // True counts as -1, as in OLE variants, here and in ScriptValueInt. Null has no case and
        // fails, although ScriptValueText reads it as an empty text.
        case VK::Boolean: return value.i ? -1.0 : 0.0;
        case VK::Unassigned: return 0;
        case VK::String: {
            double d = 0;
            if (ScriptTextToFloat(value.s, d, run.settings)) return d;
            break;
        }
        default: break;
    }
    CannotConvert(run, value, "Double");
}

int64_t ScriptValueInt(TScriptRun& run, const TScriptValue& value) {
    switch (value.kind) {
        case VK::Integer: return value.i;
        case VK::Boolean: return value.i ? -1 : 0;
        case VK::Unassigned: return 0;
        case VK::Float:
            // Rounds to the nearest integer, by default with ties to even: 2.5 gives 2 and 3.5
            // gives 4. The bound lies just below 2^63, because casting a double outside the range
            // is undefined.
            if (std::isfinite(value.f) && std::fabs(value.f) < 9.2e18) return static_cast<int64_t>(std::nearbyint(value.f));
            break;
        case VK::String: {
            int64_t v = 0;
            // Tried before the float, since a double is exact only up to 2^53 and would change the
            // last digits of a long integer.
            if (ScriptTextToInt(value.s, v)) return v;
            double d = 0;
            if (ScriptTextToFloat(value.s, d, run.settings) && std::fabs(d) < 9.2e18)
                return static_cast<int64_t>(std::nearbyint(d));
            break;
        }
        default: break;
    }
    CannotConvert(run, value, "Integer");
}

bool ScriptValueBool(TScriptRun& run, const TScriptValue& value) {
    switch (value.kind) {
        case VK::Boolean:
        case VK::Integer: return value.i != 0;
        case VK::Float: return value.f != 0;
        case VK::Unassigned: return false;
        case VK::String:
            // Just these spellings count; a number in a text, such as "1", fails.
            if (value.s == "True" || value.s == "true" || value.s == "TRUE") return true;
            if (value.s == "False" || value.s == "false" || value.s == "FALSE") return false;
            break;
        default: break;
    }
    CannotConvert(run, value, "Boolean");
}

TScriptValue ScriptConvert(TScriptRun& run, TScriptValue value, const TScriptType* to) {
    switch (to->kind) {
        case TK::Integer:
        case TK::Enum: {
            const int64_t v = value.kind == VK::Integer ? value.i : ScriptValueInt(run, value);
            // An enumeration's number is passed on unwrapped, while an integer is cut to the width
            // of its type.
            return TScriptValue::Int(to->kind == TK::Integer ? WrapScriptInteger(v, to) : v);
        }
        case TK::Float: {
            const double d = value.kind == VK::Float ? value.f : ScriptValueFloat(run, value);
            // Currency is rounded even when the value already was a float.
            return TScriptValue::Float(to->currency ? RoundCurrency(d) : d);
        }
        case TK::Boolean:
            return value.kind == VK::Boolean ? value : TScriptValue::Bool(ScriptValueBool(run, value));
        case TK::String:
            if (value.kind == VK::String) return value;
            return TScriptValue::Str(ScriptValueText(run, value));
        case TK::Char:
            if (value.kind == VK::String) {
                // A Char is a text of at most one character, which takes up to 4 bytes in UTF-8.
                // Decoding the first character and encoding it again must give the same text: "ab"
                // comes back as "a" and is refused.
                if (value.s.size() <= 4 && (value.s.empty() || ScriptCharOf(ScriptCharCode(value.s)) == value.s))
                    return value;
                run.Fail("A text of more than one character is no Char");
            }
            // The number is taken as a character code: 65 gives "A".
            if (value.kind == VK::Integer) return TScriptValue::Str(ScriptCharOf(static_cast<char32_t>(value.i)));
            CannotConvert(run, value, "Char");
        case TK::Variant:
            // A variant receives the value referred to, not the reference, so later changes to
            // that variable do not reach it through the reference.
            if (value.kind == VK::Reference) return *value.ref;
            return value;
        case TK::Record:
        // Records and static arrays have value semantics, so the receiver gets its own box when
        // the box is marked by value.
        case TK::StaticArray: return value.Clone();
        default: return value;
    }
}

}  // namespace kx
