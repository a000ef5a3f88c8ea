// Standard routines of strings and variants. Lengths and positions count
// characters of the UTF-8 text, not bytes.
#include <cmath>

#include "common/script/script_convert.h"
#include "common/script/script_stdlib.h"
#include "common/text/float_format.h"
#include "common/text/format_text.h"
#include "common/text/text_case.h"
#include "common/text/utf8_iter.h"

namespace kx {
namespace {

using C = TScriptCall;

const std::string& Str(C& c, size_t n) { return c.Arg(n).s; }
int64_t Int(C& c, size_t n) { return c.Arg(n).i; }
void Return(C& c, std::string s) {
    c.Run().CheckString(s.size());
    c.Result() = TScriptValue::Str(std::move(s));
}

// The bytes of count characters from character index (from 1).
std::string CopyChars(const std::string& s, int64_t index, int64_t count) {
    if (index < 1) index = 1;
    if (count <= 0) return {};
    const size_t from = Utf8PrefixBytes(s, static_cast<size_t>(index - 1));
    const size_t bytes = Utf8PrefixBytes(std::string_view(s).substr(from), static_cast<size_t>(count));
    return s.substr(from, bytes);
}

int64_t CharPos(const std::string& sub, const std::string& s) {
    if (sub.empty()) return 0;
    const size_t at = s.find(sub);
    if (at == std::string::npos) return 0;
    return static_cast<int64_t>(Utf8Length(std::string_view(s).substr(0, at))) + 1;
}

bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string TrimSides(const std::string& s, bool left, bool right) {
    size_t a = 0, b = s.size();
    if (left)
        while (a < b && Blank(s[a])) ++a;
    if (right)
        while (b > a && Blank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

[[noreturn]] void ConvertFail(C& c, const std::string& message) {
    c.Run().Raise(c.Run().NewException(c.Run().types.convertError, message));
}

std::string ReplaceText(TScriptRun& run, const std::string& s, const std::string& from, const std::string& to,
                        bool all, bool ignoreCase) {
    if (from.empty()) return s;
    const std::string hay = ignoreCase ? AsciiLowerCase(s) : s;
    const std::string needle = ignoreCase ? AsciiLowerCase(from) : from;
    std::string out;
    size_t pos = 0;
    for (;;) {
        const size_t at = hay.find(needle, pos);
        if (at == std::string::npos) break;
        run.CheckString(out.size() + (at - pos) + to.size());
        out.append(s, pos, at - pos).append(to);
        pos = at + from.size();
        if (!all) break;
    }
    return out.append(s, pos, std::string::npos);
}

void AddStrings(std::vector<TScriptHostDecl>& out) {
    AddScriptRoutine(out, "function Copy(S: string; Index, Count: Integer): string;",
                     [](C& c) { Return(c, CopyChars(Str(c, 0), Int(c, 1), Int(c, 2))); });
    AddScriptRoutine(out, "function Pos(SubStr, S: string): Integer;",
                     [](C& c) { c.Result() = TScriptValue::Int(CharPos(Str(c, 0), Str(c, 1))); });
    AddScriptRoutine(out, "procedure Delete(var S: string; Index, Count: Integer);", [](C& c) {
        std::string& s = c.Arg(0).s;
        const int64_t index = Int(c, 1), count = Int(c, 2);
        if (index < 1 || count <= 0) return;
        const size_t from = Utf8PrefixBytes(s, static_cast<size_t>(index - 1));
        if (from >= s.size()) return;
        s.erase(from, Utf8PrefixBytes(std::string_view(s).substr(from), static_cast<size_t>(count)));
    });
    AddScriptRoutine(out, "procedure Insert(Source: string; var S: string; Index: Integer);", [](C& c) {
        std::string& s = c.Arg(1).s;
        c.Run().CheckString(s.size() + Str(c, 0).size());
        const int64_t index = Int(c, 2) < 1 ? 1 : Int(c, 2);
        s.insert(Utf8PrefixBytes(s, static_cast<size_t>(index - 1)), Str(c, 0));
    });
    AddScriptRoutine(out, "function UpperCase(S: string): string;", [](C& c) { Return(c, AsciiUpperCase(Str(c, 0))); });
    AddScriptRoutine(out, "function UpCase(Ch: Char): Char;", [](C& c) { Return(c, AsciiUpperCase(Str(c, 0))); });
    AddScriptRoutine(out, "function LowerCase(S: string): string;", [](C& c) { Return(c, AsciiLowerCase(Str(c, 0))); });
    AddScriptRoutine(out, "function AnsiUpperCase(S: string): string;",
                     [](C& c) { Return(c, UpperCaseUser(Str(c, 0))); });
    AddScriptRoutine(out, "function AnsiLowerCase(S: string): string;",
                     [](C& c) { Return(c, LowerCaseUser(Str(c, 0))); });
    AddScriptRoutine(out, "function Trim(S: string): string;", [](C& c) { Return(c, TrimSides(Str(c, 0), true, true)); });
    AddScriptRoutine(out, "function TrimLeft(S: string): string;",
                     [](C& c) { Return(c, TrimSides(Str(c, 0), true, false)); });
    AddScriptRoutine(out, "function TrimRight(S: string): string;",
                     [](C& c) { Return(c, TrimSides(Str(c, 0), false, true)); });
    AddScriptRoutine(out, "function IntToStr(Value: Int64): string;",
                     [](C& c) { Return(c, std::to_string(Int(c, 0))); });
    AddScriptRoutine(out, "function IntToHex(Value: Int64; Digits: Integer): string;", [](C& c) {
        static const char* kHex = "0123456789ABCDEF";
        uint64_t v = static_cast<uint64_t>(Int(c, 0));
        std::string s;
        do {
            s.insert(s.begin(), kHex[v & 15]);
            v >>= 4;
        } while (v);
        const int64_t digits = std::min<int64_t>(Int(c, 1), 64);
        if (static_cast<int64_t>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
        Return(c, s);
    });
    auto strToInt = [](C& c) {
        int64_t v = 0;
        if (!ScriptTextToInt(Str(c, 0), v)) ConvertFail(c, "'" + Str(c, 0) + "' is not a valid integer value");
        c.Result() = TScriptValue::Int(v);
    };
    AddScriptRoutine(out, "function StrToInt(S: string): Integer;", strToInt);
    AddScriptRoutine(out, "function StrToInt64(S: string): Int64;", strToInt);
    AddScriptRoutine(out, "function StrToIntDef(S: string; Default: Integer): Integer;", [](C& c) {
        int64_t v = 0;
        c.Result() = TScriptValue::Int(ScriptTextToInt(Str(c, 0), v) ? v : Int(c, 1));
    });
    AddScriptRoutine(out, "function FloatToStr(Value: Extended): string;",
                     [](C& c) { Return(c, ScriptFloatText(c.Arg(0).f, c.Run().settings)); });
    AddScriptRoutine(out, "function StrToFloat(S: string): Extended;", [](C& c) {
        double d = 0;
        if (!ScriptTextToFloat(Str(c, 0), d, c.Run().settings))
            ConvertFail(c, "'" + Str(c, 0) + "' is not a valid floating point value");
        c.Result() = TScriptValue::Float(d);
    });
    AddScriptRoutine(out, "function StrToFloatDef(S: string; Default: Extended): Extended;", [](C& c) {
        double d = 0;
        c.Result() = TScriptValue::Float(ScriptTextToFloat(Str(c, 0), d, c.Run().settings) ? d : c.Arg(1).f);
    });
    AddScriptRoutine(out, "function FormatFloat(Format: string; Value: Extended): string;",
                     [](C& c) { Return(c, FormatFloat(Str(c, 0), c.Arg(1).f, c.Run().settings)); });
    AddScriptRoutine(out, "function Format(Fmt: string; Args: array of const): string;",
                     [](C& c) { Return(c, ScriptFormat(c.Run(), Str(c, 0), c.Arg(1))); });
    AddScriptRoutine(out, "function StringOfChar(Ch: Char; Count: Integer): string;", [](C& c) {
        const int64_t n = Int(c, 1);
        if (n <= 0) return Return(c, {});
        c.Run().CheckString(static_cast<size_t>(n));
        c.Run().CheckString(static_cast<size_t>(n) * Str(c, 0).size());
        std::string s;
        for (int64_t k = 0; k < n; ++k) s += Str(c, 0);
        Return(c, std::move(s));
    });
    AddScriptRoutine(out, "function QuotedStr(S: string): string;",
                     [](C& c) { Return(c, "'" + ReplaceText(c.Run(), Str(c, 0), "'", "''", true, false) + "'"); });
    AddScriptRoutine(out, "function CompareText(S1, S2: string): Integer;",
                     [](C& c) { c.Result() = TScriptValue::Int(CompareTextAscii(Str(c, 0), Str(c, 1))); });
    AddScriptRoutine(out, "function CompareStr(S1, S2: string): Integer;",
                     [](C& c) { c.Result() = TScriptValue::Int(Str(c, 0).compare(Str(c, 1))); });
    AddScriptRoutine(out, "function SameText(S1, S2: string): Boolean;",
                     [](C& c) { c.Result() = TScriptValue::Bool(SameTextAscii(Str(c, 0), Str(c, 1))); });
    AddScriptRoutine(out, "function AnsiSameText(S1, S2: string): Boolean;",
                     [](C& c) { c.Result() = TScriptValue::Bool(SameTextUser(Str(c, 0), Str(c, 1))); });
    TScriptHostDecl flags;
    flags.kind = TScriptHostDecl::Kind::Type;
    flags.text = "TReplaceFlags = set of (rfReplaceAll, rfIgnoreCase)";
    out.push_back(flags);
    AddScriptRoutine(out, "function StringReplace(S, OldPattern, NewPattern: string; Flags: TReplaceFlags): string;",
                     [](C& c) {
                         const auto& bits = c.Arg(3).box->bits;
                         Return(c, ReplaceText(c.Run(), Str(c, 0), Str(c, 1), Str(c, 2), bits.test(0), bits.test(1)));
                     });
}

void AddVariants(std::vector<TScriptHostDecl>& out) {
    AddScriptRoutine(out, "function VarIsNull(V: Variant): Boolean;",
                     [](C& c) { c.Result() = TScriptValue::Bool(c.Arg(0).IsNull()); });
    AddScriptRoutine(out, "function VarIsEmpty(V: Variant): Boolean;",
                     [](C& c) { c.Result() = TScriptValue::Bool(c.Arg(0).IsEmpty()); });
    AddScriptRoutine(out, "function VarToStr(V: Variant): string;",
                     [](C& c) { Return(c, ScriptValueText(c.Run(), c.Arg(0))); });
    AddScriptRoutine(out, "function VarType(V: Variant): Integer;", [](C& c) {
        int t = 0;
        switch (c.Arg(0).kind) {
            case TScriptValueKind::Null: t = 1; break;
            case TScriptValueKind::Integer: t = 3; break;
            case TScriptValueKind::Float: t = 5; break;
            case TScriptValueKind::Boolean: t = 11; break;
            case TScriptValueKind::String: t = 256; break;
            case TScriptValueKind::Array: t = 0x200C; break;
            default: t = 0; break;
        }
        c.Result() = TScriptValue::Int(t);
    });
}

}  // namespace

std::string ScriptFormat(TScriptRun& run, const std::string& format, const TScriptValue& args) {
    FormatArgs values;
    if (args.box) {
        for (const TScriptValue& v : args.box->items) {
            switch (v.kind) {
                case TScriptValueKind::Integer: values.emplace_back(static_cast<long long>(v.i)); break;
                case TScriptValueKind::Float: values.emplace_back(v.f); break;
                case TScriptValueKind::Boolean: values.emplace_back(v.i ? "True" : "False"); break;
                case TScriptValueKind::String: values.emplace_back(v.s); break;
                case TScriptValueKind::Null:
                case TScriptValueKind::Unassigned: values.emplace_back(""); break;
                default: run.Fail("Format argument of this type cannot be shown");
            }
        }
    }
    try {
        std::string s = FormatText(format, values);
        run.CheckString(s.size());
        return s;
    } catch (const EConvertError& e) {
        run.Raise(run.NewException(run.types.convertError, e.what()));
    }
}

void AddScriptTextRoutines(std::vector<TScriptHostDecl>& out) {
    AddStrings(out);
    AddVariants(out);
}

}  // namespace kx
