// Texts that broke or could break a script interpreter: each compiles to an
// error message or runs to its end or to a run-time error, never further.
#include <gtest/gtest.h>

#include <string>

#include "script_test_helpers.h"

namespace kx::test {
namespace {

// A text that compiles passes without any check: the assertion sits inside the branch for refused
// texts. For the others the test only asks that RunScript comes back, which its default limit of
// 1000000 steps bounds for a script that loops.
TEST(ScriptParser, BrokenTextsGiveAMessage) {
    // Some entries sit on a limit instead of breaking the grammar. #1114112 is one past the last
    // Unicode code point and #55296 is the first surrogate, the '\xC3' string opens a two-byte
    // UTF-8 sequence that never ends, and the nested array type asks for 2 * 2000 * 2000 =
    // 8,000,000 elements.
    const std::string cases[] = {
        "",
        "\xEF\xBB\xBF",
        "begin",
        "end.",
        "program",
        "program P; uses",
        "var",
        "var a",
        "var a:",
        "type T = ",
        "type T = (",
        "type T = record",
        "type T = array[",
        "type T = array[1..",
        "type T = set of Integer;",
        "type T = set of string;",
        "type T = array[5..1] of Integer;",
        "const C = ;",
        "const C = 'a' +;",
        "procedure",
        "procedure P(",
        "procedure P(var",
        "procedure P; begin",
        "function F: ; begin end;",
        "begin if then end.",
        "begin case of end.",
        "begin case 1 of 1: ; 'a': ; end; end.",
        "begin for := 1 to do end.",
        "begin try end.",
        "begin try except on do end; end.",
        "begin raise Exception.Create; end.",
        "begin Exception.Foo('a'); end.",
        "begin Writeln(#); end.",
        "begin Writeln(#$); end.",
        "begin Writeln(#1114112); end.",
        "begin Writeln(#55296); end.",
        "begin Writeln($); end.",
        "begin Writeln(99999999999999999999999999); end.",
        "begin Writeln(1e999999); end.",
        "begin Writeln(1.5.5); end.",
        "begin Writeln('\xC3'); end.",
        "\x01\x02\x03",
        "begin @; end.",
        "begin @Writeln := 1; end.",
        "begin Length; end.",
        "begin SetLength(1, 2); end.",
        "var a: Integer; begin Inc(a, 'x'); end.",
        "var s: set of Byte; begin s := [1, 'a']; end.",
        "var f: procedure; begin f := 1; end.",
        "with x do ;",
        "goto l;",
        "type T = class end;",
        "procedure P; procedure Q; begin end; begin end;",
        "var a: array[1..2] of array[1..2000] of array[1..2000] of Integer;",
        "type E = (" + std::string("a,", 2) + "a);",
    };
    for (const std::string& text : cases) {
        // Each call builds its own engine, so a declaration left half read by one text cannot
        // affect the next.
        const ScriptOutcome r = RunScript(text);
        if (!r.compiled) {
            EXPECT_NE(r.messages.find("[Error] ("), std::string::npos) << text << ": " << r.messages;
        }
    }
}

// Two shapes of input are mixed here: nesting (brackets, signs, "not") that could exhaust the
// stack of a recursive parser, and flat length (semicolons, a long sum) that should cost only
// time.
TEST(ScriptParser, DeepAndLongTextsStayBounded) {
    const std::string texts[] = {
        "begin Writeln(" + std::string(100000, '(') + "'x'" + std::string(100000, ')') + "); end.",
        "begin " + std::string(100000, '-') + "1; end.",
        std::string(200000, '['),
        "var b: Boolean; begin b := " + [] {
            // The lambda is called where it stands, so the array initialiser gets a finished
            // string of 50000 * 4 = 200000 characters.
            std::string s;
            for (int n = 0; n < 50000; ++n) s += "not ";
            return s;
        }() + "True; end.",
        "begin " + std::string(300000, ';') + " end.",
        "var i: Integer; begin i := 1" + [] {
            std::string s;
            for (int n = 0; n < 100000; ++n) s += "+1";
            return s;
        }() + "; Writeln(IntToStr(i)); end.",
    };
    for (const std::string& text : texts) {
        const ScriptOutcome r = RunScript(text);
        if (!r.compiled) {
            // Only the first 40 characters are printed, as a text here can be over 300000
            // characters long.
            EXPECT_NE(r.messages.find("[Error]"), std::string::npos) << text.substr(0, 40);
        }
    }
    EXPECT_EQ(RunScript("var i: Integer; begin i := 1" + std::string(20000, '+') + "1; end.").compiled, false);
    // This sum has no brackets at all, yet it must hit the nesting limit: each "+i" counts towards
    // the depth although the source looks flat. The operands are a variable, unlike the "+1" sum
    // above, for which either outcome is accepted.
    std::string chain = "var i: Integer; s: string; begin i := 1; i := i";
    for (int n = 0; n < 100000; ++n) chain += "+i";
    const ScriptOutcome deep = RunScript(chain + "; end.");
    EXPECT_FALSE(deep.compiled);
    // The limit is part of the expected wording, so a change of the 500 levels or of the message
    // has to be made here too.
    EXPECT_NE(deep.messages.find("Nested deeper than 500 levels"), std::string::npos) << deep.messages;
}

// Three outcomes pass: a refusal with an "[Error]" message, a run that ends normally, and a
// run-time error that names its place. No entry is required to fail, so a case that starts to
// succeed goes unnoticed here.
TEST(ScriptParser, RunTimeFaultsAreScriptErrors) {
    // The lowest 64-bit integer is written as -9223372036854775807 - 1 because its magnitude does
    // not fit a signed 64-bit literal. Dividing it by -1 would give 2^63, one more than the type
    // holds, which is undefined in C++, so the interpreter cannot just pass it to the machine
    // division.
    const char* cases[] = {
        "var a: array of Integer; begin a[0] := 1; end.",
        "var a: array[1..3] of Integer; i: Integer; begin i := 4; a[i] := 1; end.",
        "var s: string; begin s[1] := 'x'; end.",
        "var f: procedure; begin f; end.",
        "var e: Exception; begin raise e; end.",
        "var v: Variant; i: Integer; begin v := 'abc'; i := v; end.",
        "var v: Variant; begin v := Null; v := v + 1; if v = 1 then ; v := 1; v := v div 0; end.",
        "var d: TDateTime; begin d := 1e300; Writeln(DateToStr(d)); end.",
        "var y, m, d: Word; begin DecodeDate(-1e20, y, m, d); end.",
        "begin Writeln(IntToStr(Round(1e300))); end.",
        "begin Writeln(Format('%d', ['x'])); end.",
        "begin Writeln(Format('%s %s', ['x'])); end.",
        "var a: array of array of Integer; begin SetLength(a, 2); a[1][0] := 1; end.",
        "var s: string; begin SetLength(s, -1); end.",
        "var i: Integer; begin i := -9223372036854775807 - 1; i := i div -1; i := i mod -1; end.",
        "var a: Int64; begin a := -9223372036854775807 - 1; a := a div -1; Writeln(IntToStr(a)); a := Abs(a); end.",
        "var x: Extended; begin x := 0; x := 1 / x; end.",
        "begin Writeln(FloatToStr(Sqrt(-1))); end.",
        "var c: Char; begin c := Chr(-5); c := Chr(1114112); Writeln(c); end.",
        "begin Writeln(StringOfChar('x', 100000000)); end.",
        "begin Writeln(Copy('abc', -5, 100000000000)); end.",
        "var s: string; begin Insert('x', s, -3); Delete(s, 100, 5); Delete(s, 1, -1); end.",
        "begin Writeln(IntToHex(-1, 1000)); end.",
        "begin Writeln(FormatDateTime('yyyy', 1e18)); end.",
        "begin Writeln(DateToStr(IncMonth(0, 2000000000))); end.",
    };
    for (const char* text : cases) {
        const ScriptOutcome r = RunScript(text);
        if (!r.compiled) {
            EXPECT_NE(r.messages.find("[Error]"), std::string::npos) << text;
        } else if (!r.ran) {
            // RunScript joins the error message and Info() with " @", so this search holds only if
            // Info() starts with "Procedure ".
            EXPECT_NE(r.messages.find(" @Procedure "), std::string::npos) << text << ": " << r.messages;
        }
    }
}

}  // namespace
}  // namespace kx::test
