// The dialect: what scripts compute, what the compiler refuses and where,
// and the host interface (re-execution, calls by name, live variables,
// hooks, directives, limits, languages).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/script/script_directives.h"
#include "common/script/script_language.h"
#include "script_test_helpers.h"

namespace kx::test {
namespace {

// The cases have no name; a failure prints the script itself.
struct RunCase {
    const char* script;
    const char* output;
};

TEST(ScriptLanguageRun, ScriptsPrintWhatTheyCompute) {
    // Some results worth tracing: the downto loop skips even numbers and breaks at 3, so it adds 9
    // + 7 + 5 = 21. Dynamic arrays share storage on assignment, so b[0] := 9 shows through a,
    // until SetLength(b, 3) gives b its own copy and a[1] stays 0. Records copy their fixed
    // arrays, hence "12". A Byte wraps, 250 + 10 = 260 giving 4. Strings are indexed by character,
    // not by UTF-8 byte: in 'čáp' the third is 'p', 112.
    const RunCase cases[] = {
        {"Writeln('it''s' + #13#10 + 'x');", "it's\r\nx\n"},
        {"Writeln(IntToStr($FF + $10));", "271\n"},
        {"{$USES std} (* comment *) // line\nWriteln('a');", "a\n"},
        {"var S: string; begin s := 'x'; WRITELN(S); end.", "x\n"},
        {"const N = 3 * 4; var a: array[1..N] of Integer; begin a[N] := 7; Writeln(IntToStr(a[12] + High(a))); end.",
         "19\n"},
        {"var s: string; begin s := 'abc'; s[2] := 'X'; Writeln(s + IntToStr(Length(s))); end.", "aXc3\n"},
        {"var s: string; begin s := 'čáp'; Writeln(s[2] + IntToStr(Ord(s[3]))); end.", "á112\n"},
        {"var i, n: Integer; begin n := 0; for i := 10 downto 1 do begin if i = 3 then Break; if i mod 2 = 0 then "
         "Continue; n := n + i; end; Writeln(IntToStr(n)); end.",
         "21\n"},
        {"procedure P(out x: Integer; const y: Integer); begin x := y + 1; end; var a: Integer; begin P(a, 4); "
         "Writeln(IntToStr(a)); end.",
         "5\n"},
        {"function F(n: Integer): Integer; begin F := n * 2; if n > 0 then Exit; F := -1; end; begin "
         "Writeln(IntToStr(F(4))); end.",
         "8\n"},
        {"function F: string; begin Exit('early'); Result := 'late'; end; begin Writeln(F); end.", "early\n"},
        {"var c: Char; s: string; begin for c := 'a' to 'e' do if c in ['b'..'d'] then s := s + c; Writeln(s); end.",
         "bcd\n"},
        {"var s: string; begin case 'bob' of 'ann': s := '1'; 'bob', 'eve': s := '2'; end; Writeln(s); end.", "2\n"},
        {"type TA = array of Integer; var a, b: TA; begin SetLength(a, 2); b := a; b[0] := 9; Writeln(IntToStr(a[0])); "
         "SetLength(b, 3); b[1] := 5; Writeln(IntToStr(a[1]) + IntToStr(Length(a))); end.",
         "9\n02\n"},
        {"type R = record a: array[0..1] of Integer; end; var x, y: R; begin x.a[0] := 1; y := x; y.a[0] := 2; "
         "Writeln(IntToStr(x.a[0]) + IntToStr(y.a[0])); end.",
         "12\n"},
        {"var s: set of 0..20; begin s := [1, 3..5]; s := s + [7] - [4]; if (4 in s) or not (5 in s) then "
         "Writeln('bad') else Writeln('ok'); end.",
         "ok\n"},
        {"var x: Integer; begin try x := StrToInt('zz'); except Writeln(ExceptionParam); end; end.",
         "'zz' is not a valid integer value\n"},
        {"begin try RaiseException(erCustomError, 'old'); except if ExceptionType = erCustomError then "
         "Writeln(ExceptionParam); end; end.",
         "old\n"},
        {"begin try try raise Exception.Create('in'); except raise; end; except on E: Exception do Writeln('again ' + "
         "E.Message); end; end.",
         "again in\n"},
        {"var a: Integer; begin try a := 0; a := 5 div a; except on E: EDivByZero do Writeln(E.ClassName); end; end.",
         "EDivByZero\n"},
        {"var b: Byte; i: Integer; begin b := 250; b := b + 10; i := 2147483647; i := i + 1; Writeln(IntToStr(b) + ' ' "
         "+ IntToStr(i)); end.",
         "4 -2147483648\n"},
        {"begin Writeln(FloatToStr(7 / 2) + ' ' + FloatToStr(Int(2.7)) + ' ' + IntToStr(Abs(-3)) + ' ' + "
         "IntToStr(Max(2, 9))); end.",
         "3.5 2 3 9\n"},
        {"begin Writeln(UpperCase('abc') + AnsiUpperCase('čáp') + Trim('  x  ') + StringOfChar('-', 3)); end.",
         "ABCČÁPx---\n"},
        {"begin Writeln(StringReplace('a-b-c', '-', '+', [rfReplaceAll])); end.", "a+b+c\n"},
        {"var s: string; begin s := 'hello'; Delete(s, 2, 3); Insert('XY', s, 2); Writeln(s); end.", "hXYo\n"},
        {"var v: Variant; begin v := '12'; v := v + 1; Writeln(VarToStr(v)); v := True; if v then Writeln('t'); end.",
         "13\nt\n"},
        {"type TP = procedure(s: string); var p: TP; procedure Say(s: string); begin Writeln('say ' + s); end; "
         "begin p := Say; p('hi'); if Assigned(p) then p('again'); end.",
         "say hi\nsay again\n"},
        {"begin Writeln(DateToStr(EncodeDate(2020, 2, 29)) + ' ' + DateToStr(IncMonth(EncodeDate(2020, 1, 31), 1)) + "
         "' ' + FormatFloat('#,##0.00', 1234.5)); end.",
         "2020-02-29 2020-02-29 1,234.50\n"},
        {"var i: Integer; begin i := 0; repeat Inc(i, 2) until i >= 5; Dec(i); Writeln(IntToStr(i)); end.", "5\n"},
        {"function F(n: Integer): Integer; begin if n > 0 then F(n - 1); Result := n; end; begin "
         "Writeln(IntToStr(F(3))); end.",
         "3\n"},
        {"type P = record X, Y: Integer; end; const Names: array[0..2] of string = ('a', 'b', 'c'); "
         "Origin: P = (X: 3; Y: 4); var n: array[0..2] of string; begin n := Names; n[0] := 'z'; "
         "Writeln(Names[0] + n[0] + Names[High(Names)] + IntToStr(Origin.X * Origin.Y)); end.",
         "azc12\n"},
        {"var c: Currency; begin c := 1.23456; Writeln(FloatToStr(c)); end.", "1.2346\n"},
        {"type TK = (a1, a2); TK2 = TK; var x: TK2; begin x := a2; Writeln(IntToStr(Ord(x))); end.", "1\n"},
        {"type R = record n: Integer; end; var a: array of R; begin SetLength(a, 1); a[0].n := 3; Inc(a[0].n); "
         "Writeln(IntToStr(a[0].n)); end.",
         "4\n"},
        {"var a: array of array of Integer; begin SetLength(a, 2); SetLength(a[1], 3); a[1][2] := 4; "
         "Writeln(IntToStr(Length(a[0])) + IntToStr(a[1][2])); end.",
         "04\n"},
    };
    // RunScript is called anew for each case, and the variables of one script do not reach the
    // next.
    for (const RunCase& c : cases) {
        const ScriptOutcome r = RunScript(c.script);
        EXPECT_TRUE(r.compiled && r.ran) << c.script << "\n" << r.messages;
        // Output is compared exactly, including the single line feed that Writeln adds; a #13#10
        // inside a script's text passes through unchanged.
        EXPECT_EQ(r.output, c.output) << c.script;
    }
}

struct CompileCase {
    const char* script;
    // Compared without its line end. The position is part of the text, so moving a token in a
    // script changes the expected message too.
    const char* message;  // the whole first line of the messages
};

TEST(ScriptLanguageCompile, RefusedScriptsSayWhyAndWhere) {
    const CompileCase cases[] = {
        {"begin\n  x := 1;\nend.", "[Error] (2:3): Unknown identifier 'x'"},
        {"var i: Integer;\nbegin\n  i := 'a' + 1;\nend.", "[Error] (3:12): Operator not applicable to Char and Integer"},
        {"var s: string;\nbegin s := 5; end.", "[Error] (2:12): Type mismatch: Assignment needs string, not Integer"},
        {"begin\n  Writeln('a'\nend.", "[Error] (3:1): ')' expected but 'end' found"},
        {"begin Writeln('abc); end.", "[Error] (1:15): String is not closed"},
        {"{ open comment", "[Error] (1:1): Comment is not closed"},
        {"procedure P; forward;\nbegin end.", "[Error] (1:11): Unsatisfied forward declaration 'P'"},
        {"var a: Integer; a: string;", "[Error] (1:17): Duplicate identifier 'a'"},
        {"begin Break; end.", "[Error] (1:7): 'Break' outside of a loop"},
        {"procedure P(var x: Integer); begin end;\nbegin P(3); end.",
         "[Error] (2:9): Variable expected for the var parameter 'x'"},
        {"begin if 1 then ; end.", "[Error] (1:10): Type mismatch: Condition needs Boolean, not Integer"},
        {"var a: array[1..2000000] of Integer;", "[Error] (1:8): Array is larger than 1048576 elements"},
        {"begin raise; end.", "[Error] (1:7): 'raise' without an exception is allowed only in an exception handler"},
        {"const C = 1 div 0;", "[Error] (1:13): Division by zero"},
        {"var a, b, c, d, e: array[1..1000000] of Byte;", "[Error] (1:17): Global variables are larger than 4194304 cells"},
        {"begin Writeln(Copy('a', 1)); end.", "[Error] (1:15): Not enough arguments for 'Copy'"},
    };
    for (const CompileCase& c : cases) {
        const ScriptOutcome r = RunScript(c.script);
        EXPECT_FALSE(r.compiled) << c.script;
        // Only the first message is compared, since one mistake may lead to further messages. When
        // the text has no line end, find gives npos and substr takes the whole text.
        EXPECT_EQ(r.messages.substr(0, r.messages.find("\r\n")), c.message) << c.script;
    }
}

TEST(ScriptLanguageCompile, HintsAndWarningsComeWithASuccess) {
    TScriptEngine engine;
    // G assigns its result through its own name, which counts as setting it, so only F is warned
    // about. F and G are never called, and that gives no hint.
    ASSERT_TRUE(engine.Compile("procedure P;\nvar unused: Integer;\nbegin end;\nfunction F: Integer;\nbegin end;\n"
                               "function G: Integer; begin G := 1; end;\nbegin P; end."));
    // The count is asserted first, because the lines below index the messages directly.
    ASSERT_EQ(engine.Messages().size(), 2u);
    EXPECT_EQ(engine.Messages()[0].Full(), "[Hint] (2:5): Variable 'unused' never used");
    EXPECT_EQ(engine.Messages()[1].Full(), "[Warning] (4:10): Return value of function 'F' might be undefined");
}

TEST(ScriptLanguageCompile, NestingDeeperThanTheLimitIsAMessage) {
    // The parentheses are balanced, so the expression is valid apart from its depth, and the
    // message must be about nesting.
    const std::string deep = "var i: Integer; begin i := " + std::string(5000, '(') + "1" + std::string(5000, ')') + "; end.";
    const ScriptOutcome r = RunScript(deep);
    EXPECT_FALSE(r.compiled);
    EXPECT_NE(r.messages.find("Nested deeper than"), std::string::npos) << r.messages;
    std::string blocks;
    // Blocks nest through statements rather than expressions, so this takes the compiler down
    // another path. The text has no matching ends, and only the refusal is checked, not its
    // wording.
    for (int n = 0; n < 3000; ++n) blocks += "begin ";
    EXPECT_FALSE(RunScript(blocks).compiled);
}

TEST(ScriptLanguageHost, ReExecutionKeepsGlobalsAndCallsByName) {
    std::string out;
    TScriptEngine engine;
    // out is declared before the engine, so the string that Writeln appends to outlives it.
    DeclareWriteln(engine, &out);
    // The main program follows the declarations without begin and end. Compiling does not run it:
    // Count is still 0 before the first Execute.
    ASSERT_TRUE(engine.Compile(
        "var Count: Integer;\n"
        "function Add(a: Integer; s: string): string; begin Count := Count + a; Result := s + IntToStr(Count); end;\n"
        "procedure Twice(var x: Integer); begin x := x * 2; end;\n"
        "procedure _Finalize; begin Writeln('final'); end;\n"
        "Count := Count + 1;"))
        << engine.MessagesText();
    ASSERT_TRUE(engine.Execute());
    ASSERT_TRUE(engine.Execute());
    // Globals are not reset between runs, so Count goes from 0 to 1 to 2. Names are looked up
    // without regard to case.
    EXPECT_EQ(engine.GetVariable("count")->i, 2);
    TScriptValues args{TScriptValue::Int(5), TScriptValue::Str("n=")};
    TScriptValue result;
    // The call works on the globals the last run left: Count becomes 2 + 5 = 7, and the function
    // returns "n=7".
    ASSERT_TRUE(engine.CallFunction("ADD", args, &result));
    EXPECT_EQ(result.s, "n=7");
    TScriptValues byRef{TScriptValue::Str("21")};  // converted to the parameter's type
    ASSERT_TRUE(engine.CallFunction("Twice", byRef));
    // A var parameter is written back into the caller's argument list: the text "21" is converted
    // to 21, doubled, and read here as the integer 42.
    EXPECT_EQ(byRef[0].i, 42);
    // A declared routine has a positive number and an unknown name gives -1, so a host can test
    // for an optional routine before calling it.
    EXPECT_GT(engine.FindProcedure("_finalize"), 0);
    EXPECT_EQ(engine.FindProcedure("_AfterLoadDesktop"), -1);
    TScriptValues none;
    ASSERT_TRUE(engine.CallFunction("_Finalize", none));
    EXPECT_EQ(out, "final\n");
    // An unknown name, or too few arguments as in the next line, is answered with false and not
    // with a C++ exception.
    EXPECT_FALSE(engine.CallFunction("Missing", none));
    EXPECT_FALSE(engine.CallFunction("Add", none));
    // A value set by the host between runs is what the next run starts from: 100 + 1 = 101.
    EXPECT_TRUE(engine.SetVariable("Count", TScriptValue::Int(100)));
    ASSERT_TRUE(engine.Execute());
    EXPECT_EQ(engine.GetVariable("Count")->i, 101);
}

TEST(ScriptLanguageHost, LiveVariablesAndHostFunctionsReachTheHost) {
    // The engine keeps the addresses of these variables, and the callback captures some by
    // reference, so they are declared before the engine and outlive it.
    int keyId = 7;
    bool editable = true;
    std::string caption = "old";
    std::vector<std::string> calls;
    TScriptEngine engine;
    // The declared script type has to fit the C++ variable behind the pointer: Integer with int,
    // Boolean with bool, string with std::string.
    engine.AddLiveVariable("ObjectKeyID: Integer", &keyId);
    engine.AddLiveVariable("Editable: Boolean", &editable);
    engine.AddLiveVariable("Caption: string", &caption);
    // s is a var parameter, so writing to Arg(0) changes the script's variable, while Arg(1) is a
    // plain value. The function's return value is whatever is stored in Result().
    engine.AddFunction("function Twice(var s: string; n: Integer): Boolean;", [&](TScriptCall& c) {
        // keyId is read directly from the host here, in the middle of the run. Finding 42 in it
        // shows that the script's assignment arrives at once and is not copied back when the run
        // ends.
        calls.push_back(c.Arg(0).s + "/" + std::to_string(c.Arg(1).i) + "/" + std::to_string(keyId));
        c.Arg(0).s += c.Arg(0).s;
        c.Result() = TScriptValue::Bool(true);
    });
    ASSERT_TRUE(engine.Compile(
        "var s: string;\n"
        "begin\n"
        "  ObjectKeyID := ObjectKeyID + 1;\n"
        "  s := 'ab';\n"
        "  if Twice(s, ObjectKeyID) then Caption := Caption + s;\n"
        "  Editable := not Editable;\n"
        "  Caption[1] := 'O';\n"
        "end."))
        << engine.MessagesText();
    // Changed after the compile, so the result 42 shows that the script reads the variable during
    // the run; a value taken at compile time would give 8.
    keyId = 41;
    ASSERT_TRUE(engine.Execute()) << engine.Error().message;
    EXPECT_EQ(keyId, 42);
    EXPECT_FALSE(editable);
    // "old" + "abab" gives "oldabab", then the assignment to Caption[1] replaces a single
    // character of the host's string in place.
    EXPECT_EQ(caption, "Oldabab");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "ab/42/42");
}

TEST(ScriptLanguageHost, HooksDeclareAtEveryCompileAndBindBeforeEveryRun) {
    std::vector<std::string> order;
    std::string out;
    TScriptEngine engine;
    DeclareWriteln(engine, &out);
    // On each compile this hook runs before OnCompile, so the type TMode already exists when the
    // next hook declares a variable of that type.
    engine.OnCompImport = [&](TScriptEngine& e) {
        order.push_back("compimport");
        e.AddType("TMode = (mOne, mTwo)");
    };
    engine.OnCompile = [&](TScriptEngine& e) {
        order.push_back("compile");
        // Declared without a host address: the engine holds the value, and the host sets it by
        // name through SetVariable.
        e.AddVariable("Mode: TMode");
        e.AddVariable("optDateFormat: string");
    };
    engine.OnExecImport = [&](TScriptEngine&) { order.push_back("execimport"); };
    // Runs before each execution, so the script sees these values from its first statement.
    engine.OnExecute = [&](TScriptEngine& e) {
        order.push_back("execute");
        e.SetVariable("optDateFormat", TScriptValue::Str("d.m.yyyy"));
        // An enumeration value is passed as its ordinal: 1 is mTwo, the value the script compares
        // with.
        e.SetVariable("Mode", TScriptValue::Int(1));
    };
    const char* text = "if Mode = mTwo then Writeln(optDateFormat);";
    ASSERT_TRUE(engine.Compile(text)) << engine.MessagesText();
    ASSERT_TRUE(engine.Compile(text)) << engine.MessagesText();  // the hooks declare anew, without duplicates
    ASSERT_TRUE(engine.Execute());
    ASSERT_TRUE(engine.Execute());
    EXPECT_EQ(out, "d.m.yyyy\nd.m.yyyy\n");
    // Both compile hooks ran twice, once for each Compile. OnExecImport ran once for the two
    // executions, before the first, and OnExecute ran for each of them.
    EXPECT_EQ(order, (std::vector<std::string>{"compimport", "compile", "compimport", "compile", "execimport",
                                               "execute", "execute"}));
}

TEST(ScriptLanguageHost, ErrorsNameTheProcedureAndThePosition) {
    TScriptEngine engine;
    ASSERT_TRUE(engine.Compile("procedure First; begin end;\nprocedure P;\nbegin\n  raise Exception.Create('bad ' + "
                               "'luck');\nend;\nbegin\n  P;\nend."));
    EXPECT_FALSE(engine.Execute());
    EXPECT_EQ(engine.Error().message, "bad luck");
    // Routines are numbered from 1 in the order of their declaration, so First is 1 and P is 2.
    EXPECT_EQ(engine.Error().procedureNo, 2);
    EXPECT_EQ(engine.Error().Info(), "Procedure name=P,Position=4:3");
    EXPECT_EQ(engine.ProcedureName(2), "P");
    // A failed compile also discards the program compiled before it: the Execute that follows
    // fails with "Script is not compiled" and does not run the old script.
    EXPECT_FALSE(engine.Compile("begin x"));
    EXPECT_FALSE(engine.Execute());
    EXPECT_EQ(engine.Error().message, "Script is not compiled");
    EXPECT_FALSE(engine.Compile("x"));
    EXPECT_NE(engine.MessagesText(), "");
}

TEST(ScriptLanguageHost, FaultsOfHostRoutinesAreScriptExceptions) {
    std::string out;
    TScriptEngine engine;
    DeclareWriteln(engine, &out);
    // A C++ exception thrown by a host routine is turned into a script exception whose Message is
    // the text of what().
    engine.AddFunction("procedure Broken;", [](TScriptCall&) { throw std::runtime_error("host broke"); });
    ASSERT_TRUE(engine.Compile("try Broken; except on E: Exception do Writeln(E.Message); end;\nBroken;"));
    // The first call is caught by the script and printed. The second is not, so it ends the run:
    // Execute returns false, and the exception does not reach the host as a C++ exception.
    EXPECT_FALSE(engine.Execute());
    EXPECT_EQ(out, "host broke\n");
    EXPECT_EQ(engine.Error().message, "host broke");
    EXPECT_EQ(engine.Error().Info(), "Procedure name=(main),Position=2:1");
}

TEST(ScriptLanguageHost, BadHostDeclarationsFailTheCompile) {
    TScriptEngine engine;
    // The unknown type is not reported by this call; it comes up at the next Compile.
    engine.AddFunction("function F(x: TNoSuchType): Integer;", [](TScriptCall&) {});
    EXPECT_FALSE(engine.Compile("begin end."));
    // The fault is not in the script's text, so the position is 0:0 and the message quotes the
    // declaration instead.
    EXPECT_EQ(engine.Messages().at(0).Full(),
              "[Error] (0:0): Declaration 'function F(x: TNoSuchType): Integer;': Unknown type 'TNoSuchType'");
}

TEST(ScriptLanguageLimits, EachLimitIsAScriptError) {
    // Each script compiles and then has to be stopped while running. Doubling a string reaches its
    // length limit within a few dozen steps, well before the step limit. A bare except does not
    // catch the step limit, or a script could loop forever. Array limits count what the elements
    // hold: 100000 records of 1000 integers make 100000000 cells and are refused, as is a
    // two-dimensional array of 100000 by 100000. A local array of 1000000 elements uses up the
    // stack after few calls.
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"while True do ;", "Script exceeded the step limit of 100000"},
        {"procedure R; begin R; end; begin R; end.", "Stack overflow"},
        {"function F(n: Integer): Integer; begin Result := F(n + 1) + 1; end; begin F(0); end.", "Stack overflow"},
        {"var s: string; begin s := 'x'; while True do s := s + s; end.", "String is longer than the limit"},
        {"var a: array of Integer; begin SetLength(a, 100000000); end.", "Array length 100000000 exceeds the limit"},
        {"var a: array of array of Integer; begin SetLength(a, 100000, 100000); end.", "exceeds the limit"},
        {"var a: array of Integer; begin SetLength(a, 2); a[2] := 1; end.", "Index 2 is out of range"},
        {"var s: string; c: Char; begin s := 'ab'; c := s[3]; end.", "Character index 3 is out of range"},
        {"begin try while True do ; except end; end.", "Script exceeded the step limit of 100000"},
        {"procedure P; var a: array[1..1000000] of Integer; begin a[1] := 1; P; end; begin P; end.", "Stack overflow"},
        {"type R = record a: array[1..1000] of Integer; end; var x: array of R; begin SetLength(x, 100000); end.",
         "exceeds the limit"},
    };
    for (const Case& c : cases) {
        // The second argument is the step limit, the same 100000 that the messages name.
        const ScriptOutcome r = RunScript(c.script, 100000);
        EXPECT_TRUE(r.compiled) << c.script << r.messages;
        EXPECT_FALSE(r.ran) << c.script;
        // A part of the message is enough, as RunScript may put a position around it.
        EXPECT_NE(r.messages.find(c.message), std::string::npos) << c.script << ": " << r.messages;
    }
}

TEST(ScriptLanguageLimits, TheTimeLimitStopsAScript) {
    TScriptEngine engine;
    // The step limit keeps its default, so the exact message below also shows that the clock ended
    // this run and not the count of steps.
    engine.Limits().maxMilliseconds = 50;
    ASSERT_TRUE(engine.Compile("while True do ;"));
    EXPECT_FALSE(engine.Execute());
    EXPECT_EQ(engine.Error().message, "Script exceeded the time limit of 50 ms");
}

TEST(ScriptLanguageDirectives, ReadAtTheirFirstOccurrence) {
    const TScriptDirectives none = ReadScriptDirectives("begin end.");
    EXPECT_FALSE(none.hasUses);
    // Without a $USES directive UsesUnit answers true for a unit that was never named; hasUses
    // tells this state apart from an explicit list.
    EXPECT_TRUE(none.UsesUnit("forms"));
    // The second $USES is ignored, so "classes" is not in use. Unit names are lower-cased, while
    // the names in $REFER and $DFMREFER keep their case. Spaces and line breaks around the
    // separators are dropped, and the entry "bad", which has no colon and so no class, is left
    // out.
    const TScriptDirectives d = ReadScriptDirectives(
        "{$USES Forms ,\r\n  STD}\n{$USES classes}{$REFER self, TfrmX}\n{$DFMREFER Grid1 : TAdvStringGrid,\n bad,x:TEdit}"
        "{$RECOMPILE}");
    EXPECT_TRUE(d.hasUses);
    EXPECT_EQ(d.uses, (std::vector<std::string>{"forms", "std"}));
    EXPECT_TRUE(d.UsesUnit("std"));
    EXPECT_FALSE(d.UsesUnit("classes"));
    EXPECT_EQ(d.refer, (std::vector<std::string>{"self", "TfrmX"}));
    // The size is asserted before the pairs are read by index.
    ASSERT_EQ(d.dfmRefer.size(), 2u);
    EXPECT_EQ(d.dfmRefer[0], (std::pair<std::string, std::string>{"Grid1", "TAdvStringGrid"}));
    EXPECT_EQ(d.dfmRefer[1], (std::pair<std::string, std::string>{"x", "TEdit"}));
    EXPECT_TRUE(d.recompile);
    EXPECT_FALSE(d.autoExec);
    // The reader looks for directives in the raw text, so one behind a line comment counts as
    // well.
    EXPECT_TRUE(ReadScriptDirectives("// {$AUTOEXEC}").autoExec);
    // Directives are comments to the compiler.
    EXPECT_TRUE(RunScript("{$USES std}{$RECOMPILE} Writeln('x');").ran);
}

TEST(ScriptLanguageKinds, OnlyThePascalDialectRuns) {
    const struct {
        const char* language;
        // known means that the name is recognised, runs that the engine can execute the language.
        // JavaScript and VBScript are known but do not run, so a host can tell them from a
        // misspelt name. Case does not matter.
        bool known, runs;
    } cases[] = {
        {"PascalScript", true, true}, {"pascalscript", true, true}, {"JavaScript", true, false},
        {"vbscript", true, false},    {"SimpleScript", false, false}, {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptLanguageKnown(c.language), c.known) << c.language;
        EXPECT_EQ(ScriptLanguageRuns(c.language), c.runs) << c.language;
    }
}

TEST(ScriptLanguageKinds, ScriptTextsOfOtherLanguagesRunNothing) {
    std::string out;
    TScriptEngine engine;
    DeclareWriteln(engine, &out);
    // This text would also be valid in the Pascal dialect, so the empty output shows that the
    // language name decides. A known language that does not run is answered with false, not with
    // an exception.
    EXPECT_FALSE(ExecuteScriptText(engine, "Writeln('js');", "JavaScript", ""));
    EXPECT_FALSE(ExecuteScriptText(engine, "Writeln('vb')", "vbscript", ""));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(ExecuteScriptText(engine, "Writeln('main');", "PascalScript", ""));
    TScriptValues params{TScriptValue::Str("p")};
    // Here a procedure is named, and M is called with params as its arguments, which prints "m"
    // and "p" on one line.
    EXPECT_TRUE(ExecuteScriptText(engine, "procedure M(s: string); begin Writeln('m' + s); end;", "pascalscript", "M",
                                  params));
    EXPECT_EQ(out, "main\nmp\n");
    try {
        ExecuteScriptText(engine, "begin\n  y := 2;\nend.", "PascalScript", "");
        // Reached only if nothing was thrown; without it, a call that returned normally would pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const EScriptRunError& e) {
        // For a failed compile, what() is the full message text with positions and line ends.
        EXPECT_STREQ(e.what(), "[Error] (2:3): Unknown identifier 'y'\r\n");
    }
    try {
        ExecuteScriptText(engine, "raise Exception.Create('stop');", "PascalScript", "");
        ADD_FAILURE() << "no error";
    } catch (const EScriptRunError& e) {
        // For an exception raised by the running script, what() is the bare message without a
        // position.
        EXPECT_STREQ(e.what(), "stop");
    }
}

}  // namespace
}  // namespace kx::test
