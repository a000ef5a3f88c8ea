// What stored scripts of this system use beyond the basics: nested routines
// over the frames around them, "with", UpCase, BoolToStr, FloatToStrF,
// SizeOf, 32-bit integer arithmetic, names beyond ASCII; and the bound of a
// run's memory.
#include <gtest/gtest.h>

#include <string>

#include "script_test_helpers.h"

namespace kx::test {
namespace {

// One row of a table test. For scripts that run, output is the printed text; for refused ones it
// is the complete text of the compiler's messages, line ends included.
struct DialectCase {
    const char* name;
    const char* script;
    const char* output;
};

TEST(ScriptDialect, StoredScriptsFeaturesRun) {
    // In the first case Outer(10) adds 1 * 10 and 2 * 10, so Total is 30. Inner then sees K = 1
    // from Twice, N = 10 and Total = 30 from Outer, which makes 41, doubled to 82. In "with A[1],
    // P" both records have an X, and the one named last wins: P.X becomes 2 + 5 = 7 while A[1].X
    // stays 0. SizeOf(TRec) counts padding: 1 byte, 3 to align the Integer, then 4 and 8, together
    // 16.
    const DialectCase cases[] = {
        {"nested routines share the frame around them",
         "function Outer(N: Integer): Integer;\nvar Total: Integer;\n"
         "  procedure Add(K: Integer);\n  begin\n    Total := Total + K * N;\n  end;\n"
         "  function Twice(K: Integer): Integer;\n"
         "    function Inner: Integer;\n    begin\n      Result := K + N + Total;\n    end;\n"
         "  begin\n    Result := Inner * 2;\n  end;\n"
         "begin\n  Total := 0;\n  Add(1);\n  Add(2);\n  Result := Twice(1);\nend;\n"
         "begin\n  Writeln(IntToStr(Outer(10)));\nend.\n",
         "82\n"},
        {"a nested routine recurses and writes the var parameter around it",
         "type TP = record X: Integer; end;\n"
         "function Fact(N: Integer): Integer;\n"
         "  function Go(K: Integer): Integer;\n  begin\n    if K <= 1 then Result := 1 else Result := K * Go(K - 1);\n"
         "  end;\nbegin\n  Result := Go(N);\nend;\n"
         "procedure Bump(var P: TP);\n  procedure Add;\n  begin\n    P.X := P.X + 100;\n  end;\nbegin\n  Add;\n  Add;\nend;\n"
         "var P: TP;\nbegin\n  P.X := 1;\n  Bump(P);\n  Writeln(IntToStr(Fact(5)) + ' ' + IntToStr(P.X));\nend.\n",
         "120 201\n"},
        {"a nested routine's forward declaration",
         "procedure Outer;\n  procedure B; forward;\n  procedure A;\n  begin\n    B;\n  end;\n"
         "  procedure B;\n  begin\n    Writeln('b');\n  end;\nbegin\n  A;\nend;\nbegin\n  Outer;\nend.\n",
         "b\n"},
        {"with opens a record's fields, also of an array element",
         "type TPoint = record X, Y: Integer; Name: string; end;\nvar P: TPoint; A: array of TPoint;\n"
         "begin\n  with P do begin\n    X := 1;\n    Y := X + 1;\n    Name := 'p';\n  end;\n"
         "  SetLength(A, 2);\n  with A[1], P do X := Y + 5;\n"
         "  Writeln(IntToStr(P.X) + IntToStr(P.Y) + P.Name + IntToStr(A[1].X));\nend.\n",
         "72p0\n"},
        {"with on an exception object",
         "begin\n  try\n    raise Exception.Create('boom');\n  except\n"
         "    on E: Exception do with E do Writeln(Message);\n  end;\nend.\n",
         "boom\n"},
        {"UpCase", "Writeln(UpCase('a') + UpCase('Z') + UpCase('1'));", "AZ1\n"},
        {"BoolToStr",
         "Writeln(BoolToStr(True) + ' ' + BoolToStr(False) + ' ' + BoolToStr(True, True) + ' ' + BoolToStr(False, True));",
         "-1 0 True False\n"},
        {"FloatToStrF fixed and number",
         "Writeln(FloatToStrF(1234.5678, ffFixed, 15, 2) + ' ' + FloatToStrF(1234567.891, ffNumber, 15, 2) + ' ' +\n"
         "  FloatToStrF(2.5, ffFixed, 15, 0) + ' ' + FloatToStrF(3.14159, ffFixed, 3, 4));",
         "1234.57 1,234,567.89 3 3.1400\n"},
        {"FloatToStrF exponent and general",
         "Writeln(FloatToStrF(1234.5, ffExponent, 4, 2) + ' ' + FloatToStrF(3.14159, ffGeneral, 3, 0) + ' ' +\n"
         "  FloatToStrF(1.5E20, ffGeneral, 15, 0) + ' ' + FloatToStrF(0.00001234, ffGeneral, 15, 0) + ' ' +\n"
         "  FloatToStrF(123456, ffFixed, 3, 2));",
         "1.235E+03 3.14 1.5E20 1.234E-5 1.23E5\n"},
        {"FloatToStrF currency", "Writeln(FloatToStrF(-12.5, ffCurrency, 15, 2));", "-12.50 Kč\n"},
        {"SizeOf of types and values",
         "type TRec = record A: Byte; B: Integer; C: Double; end;\nvar i: Integer; r: TRec; s: string;\n"
         "begin\n  Writeln(IntToStr(SizeOf(Integer)) + IntToStr(SizeOf(Int64)) + IntToStr(SizeOf(Double)) +\n"
         "    IntToStr(SizeOf(Boolean)) + IntToStr(SizeOf(Char)) + IntToStr(SizeOf(string)) + IntToStr(SizeOf(Word)));\n"
         "  Writeln(IntToStr(SizeOf(TRec)) + ' ' + IntToStr(SizeOf(i)) + ' ' + IntToStr(SizeOf(r)) + ' ' +\n"
         "    IntToStr(SizeOf(s)) + ' ' + IntToStr(SizeOf(TObject)));\nend.\n",
         "4881142\n16 4 16 4 4\n"},
        {"Integer arithmetic wraps at 32 bits, Int64 does not",
         "var i: Integer; b: Int64;\nbegin\n  Writeln(IntToStr(MaxInt + 1));\n  i := MaxInt;\n"
         "  Writeln(IntToStr(i * 2) + ' ' + IntToStr(-(-MaxInt - 1)));\n  b := MaxInt;\n"
         "  Writeln(IntToStr(b + 1) + ' ' + IntToStr(Int64(i) * 3));\nend.\n",
         "-2147483648\n-2 -2147483648\n2147483648 6442450941\n"},
        {"names beyond ASCII", "var počet: Integer;\nbegin\n  počet := 3;\n  Writeln(IntToStr(Počet));\nend.\n", "3\n"},
    };
    for (const DialectCase& c : cases) {
        // Some scripts here are bare statements without begin and end, which the dialect accepts
        // as a main program.
        const ScriptOutcome r = RunScript(c.script);
        // The messages carry compile errors and run errors alike, so one print explains either
        // failure.
        EXPECT_TRUE(r.compiled && r.ran) << c.name << ": " << r.messages;
        EXPECT_EQ(r.output, c.output) << c.name;
    }
}

TEST(ScriptDialect, RefusedScriptsNameWhatTheyRefuse) {
    // Positions are line and column, both from 1, and point at the offending name: in "G :=
    // @Inner" column 9 is the I, not the @ before it. Inner cannot become a value because it works
    // over the frame of Outer, while the global G would outlive that frame.
    const DialectCase cases[] = {
        {"an unknown name is named whole", "begin\n  Writeln(neznámá);\nend.\n",
         "[Error] (2:11): Unknown identifier 'neznámá'\r\n"},
        {"a nested routine never leaves as a value",
         "type TP = procedure;\nvar G: TP;\nprocedure Outer;\n  procedure Inner;\n  begin\n  end;\n"
         "begin\n  G := @Inner;\nend;\nbegin\nend.\n",
         "[Error] (8:9): Nested routine 'Inner' cannot be used as a procedural value\r\n"},
        {"a nested forward declaration needs its body",
         "procedure Outer;\n  procedure B; forward;\nbegin\nend;\nbegin\nend.\n",
         "[Error] (2:13): Unsatisfied forward declaration 'B'\r\n"},
        {"with takes records and objects only", "var i: Integer;\nbegin\n  with i do ;\nend.\n",
         "[Error] (3:8): Record or object expected after 'with'\r\n"},
    };
    for (const DialectCase& c : cases) {
        const ScriptOutcome r = RunScript(c.script);
        EXPECT_FALSE(r.compiled) << c.name;
        // The whole text is compared, so an extra hint or a second error after the expected one
        // fails the case as well.
        EXPECT_EQ(r.messages, c.output) << c.name;
    }
    std::string deep;
    // No heading here has a body, so each further one is parsed as a routine nested in the one
    // before, and the depth grows by one a line. The compiler has to stop at its own bound with a
    // message, long before 100000 levels of recursion use up the native stack.
    for (int n = 0; n < 100000; ++n) deep += "procedure P;\n";
    const ScriptOutcome r = RunScript(deep);
    EXPECT_FALSE(r.compiled);
    EXPECT_NE(r.messages.find("Nested deeper than 500 levels"), std::string::npos) << r.messages;
}

// A run under a memory bound of 64 MB: the error and what the engine holds after it.
struct MemoryOutcome {
    bool ran = false;
    // The message is what a user reads; kind is the name of the exception code, such as
    // "erOutOfMemory".
    std::string message, kind, output;
};

MemoryOutcome RunBounded(const std::string& script) {
    // Declared before the engine, and so destroyed after it, because the engine's Writeln keeps
    // writing to r.output through a pointer.
    MemoryOutcome r;
    TScriptEngine engine;
    // 64 << 20 is 67108864 bytes. The limit is set before the run that it has to bound.
    engine.Limits().maxMemory = int64_t{64} << 20;
    DeclareWriteln(engine, &r.output);
    // An ASSERT cannot be used in a function that returns a value. After a failed compile the code
    // goes on, and Execute returns false with an error of its own, which the caller's checks then
    // report.
    EXPECT_TRUE(engine.Compile(script)) << engine.MessagesText();
    r.ran = engine.Execute();
    r.message = engine.Error().message;
    r.kind = engine.Error().kind;
    return r;
}

TEST(ScriptDialect, ARunsMemoryIsBounded) {
    // Single requests here stay below the length limits, so it is their sum that must fail: 100000
    // arrays of 100000 integers, or 1000 texts of a million characters, about 1 GB. Adding
    // IntToStr(i) builds a new text for each element. In the last case a[i] := b only shares the
    // storage of b; it is the SetLength to 1000001 that makes a copy of its own and has to be
    // counted.
    const struct {
        const char* name;
        const char* script;
    } over[] = {
        {"many arrays of integers",
         "var a: array of array of Integer; i: Integer;\nbegin\n  SetLength(a, 100000);\n"
         "  for i := 0 to 99999 do SetLength(a[i], 100000);\nend.\n"},
        {"texts stored in an array",
         "var a: array of string; i: Integer; s: string;\nbegin\n  s := StringOfChar('x', 1000000);\n"
         "  SetLength(a, 1000);\n  for i := 0 to 999 do a[i] := s + IntToStr(i);\nend.\n"},
        {"texts stored in records of an array",
         "type R = record S: string; end;\nvar a: array of R; i: Integer; s: string;\nbegin\n"
         "  s := StringOfChar('x', 1000000);\n  SetLength(a, 1000);\n  for i := 0 to 999 do a[i].S := s + IntToStr(i);\nend.\n"},
        {"copies of a shared array made its own",
         "type TA = array of Integer;\nvar a: array of TA; b: TA; i: Integer;\nbegin\n  SetLength(b, 1000000);\n"
         "  SetLength(a, 1000);\n  for i := 0 to 999 do begin a[i] := b; SetLength(a[i], 1000001); end;\nend.\n"},
    };
    for (const auto& c : over) {
        // A new engine for each case, so nothing held by one script counts against the next.
        const MemoryOutcome r = RunBounded(c.script);
        EXPECT_FALSE(r.ran) << c.name;
        // The exact message tells this bound apart from the limits on the length of a single
        // string or array, which have their own wording.
        EXPECT_EQ(r.message, "Out of memory") << c.name;
        EXPECT_EQ(r.kind, "erOutOfMemory") << c.name;
    }
    // What a script lets go of is given back: far more than the bound in
    // all, never more than a little of it at once.
    const MemoryOutcome r = RunBounded(
        "var a: array of string; b: array of Integer; i: Integer; s: string;\nbegin\n"
        "  s := StringOfChar('x', 1000000);\n  for i := 1 to 100 do begin\n"
        "    SetLength(a, 10);\n    a[i mod 10] := s + 'y';\n    a[(i + 1) mod 10] := '';\n"
        "    SetLength(a, 0);\n    SetLength(b, 100000);\n    b := nil;\n  end;\n  Writeln('done');\nend.\n");
    // Each of the 100 rounds builds a text of 1000001 characters and an array of 100000 integers.
    // The texts alone add up to about 100 MB, above the 64 MB bound, so the run can finish only if
    // overwriting an element, SetLength(a, 0) and b := nil each reduce what is counted as held.
    EXPECT_TRUE(r.ran) << r.message;
    EXPECT_EQ(r.output, "done\n");
}

}  // namespace
}  // namespace kx::test
