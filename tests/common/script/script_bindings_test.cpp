// Host classes that scripts reach through binding units: declarations by
// text, properties with indexes and access modes, records, events, enums
// and sets, var parameters, and how refused or unknown declarations end.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "common/script/script_binding.h"
#include "script_test_helpers.h"

namespace kx::test {
namespace {

// The fake host: a grid of texts, a list of numbers, a record and an event.
struct FakeObjectData {
    // The six ids differ from each other and add up to 21, the sum that the record test expects.
    int sol_id = 1, object_id = 2, parent_id = 3, csol_id = 4, class_id = 5, icon_id = 6;
    std::string DisplayName = "Shown", ObjectName = "Named";
    int State_flag = 9, System_Flag = 10;
    // Halves and quarters are exact in binary, so their printed form can be compared as text.
    double Last_Update = 45000.5, Located = 45001.25;
};

struct FakeHost {
    // Reading goes through operator[], so a cell that was not set reads as an empty text and is
    // created by the read.
    std::map<std::pair<int, int>, std::string> cells;
    int secret = 0;
    FakeObjectData data;
    TScriptValue onCheck;  // the script's procedure
    int kind = 0;          // an ordinal of TFakeKind
    // Bit n stands for the kind with ordinal n: a set of fkOne alone is 2.
    uint64_t kinds = 0;    // a set of TFakeKind
};

// DataRecord fills the fields by position, so the order here and the order of its push_back calls
// must change together.
constexpr const char* kRecord =
    "TBaseObjectData = record sol_id, object_id, parent_id, csol_id, class_id, icon_id: Integer; "
    "DisplayName, ObjectName: String; State_flag,System_Flag: Integer; Last_Update, Located: TDateTime; end;";

// Builds a new record value from the host's data. The items carry no names: a field added, dropped
// or moved on one side only would shift the values after it into the wrong fields.
TScriptValue DataRecord(const FakeObjectData& d) {
    auto box = std::make_shared<TScriptBox>();
    box->byValue = true;
    for (int v : {d.sol_id, d.object_id, d.parent_id, d.csol_id, d.class_id, d.icon_id})
        box->items.push_back(TScriptValue::Int(v));
    box->items.push_back(TScriptValue::Str(d.DisplayName));
    box->items.push_back(TScriptValue::Str(d.ObjectName));
    box->items.push_back(TScriptValue::Int(d.State_flag));
    box->items.push_back(TScriptValue::Int(d.System_Flag));
    // Dates cross to the script as plain floating-point numbers.
    box->items.push_back(TScriptValue::Float(d.Last_Update));
    box->items.push_back(TScriptValue::Float(d.Located));
    return TScriptValue::Boxed(TScriptValueKind::Record, std::move(box));
}

// Declares the fake host's unit; the script reaches the host as Host.
void DeclareFakeUnit(TScriptEngine& engine, FakeHost& host) {
    using A = TScriptPropertyAccess;
    // In Checked mode a declaration that is refused makes the next compile fail and names the unit
    // and line, so a slip in the declarations below shows up in the tests that use them.
    TScriptBinding unit(engine, "FakeUnit", TScriptBindingMode::Checked);
    // The ordinals run from 0 in this order, and the host keeps kinds as these numbers; moving a
    // name changes what a stored number means.
    unit.Type("TFakeKind = (fkNone, fkOne, fkTwo, fkThree)");
    unit.Type("TFakeKinds = set of TFakeKind");
    unit.Type(kRecord);
    unit.Class("TFakeHost");  // forward, so that the event type may name it
    unit.Type("TOnCheckValues = procedure(var Ok: Boolean; aMsgs: TFakeHost)");
    unit.Class("TFakeBase");
    unit.Class("TFakeHost", "TFakeBase");
    // The first word of the type text is the type of the property, the others are its indexes. A
    // getter finds the object in Arg(0) and the indexes from Arg(1) on. A setter gets the new
    // value in Arg(1), which moves the indexes to Arg(2) and Arg(3).
    unit.Property("TFakeHost", "Cells", "string Integer Integer", A::ReadWrite,
                  [](TScriptCall& c) {
                      auto* h = ScriptHostAs<FakeHost>(c.Arg(0));
                      c.Result() = TScriptValue::Str(h->cells[{int(c.Arg(1).i), int(c.Arg(2).i)}]);
                  },
                  [](TScriptCall& c) {
                      auto* h = ScriptHostAs<FakeHost>(c.Arg(0));
                      h->cells[{int(c.Arg(2).i), int(c.Arg(3).i)}] = c.Arg(1).s;
                  });
    unit.Property("TFakeHost", "Squares", "Integer Integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(c.Arg(1).i * c.Arg(1).i); });
    // Makes Host[3] mean Host.Squares[3].
    unit.DefaultProperty("TFakeHost", "Squares");
    // The empty function takes the getter's place; reading the property is refused when the script
    // is compiled.
    unit.Property("TFakeHost", "Secret", "Integer", A::WriteOnly, {},
                  [](TScriptCall& c) { ScriptHostAs<FakeHost>(c.Arg(0))->secret = int(c.Arg(1).i); });
    unit.Property("TFakeHost", "SelectedData", "TBaseObjectData", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = DataRecord(ScriptHostAs<FakeHost>(c.Arg(0))->data); });
    // The event is kept as an opaque script value. The host stores it and later hands it to
    // CallRoutine, as the event test does.
    unit.Property("TFakeHost", "OnCheckValues", "TOnCheckValues", A::ReadWrite,
                  [](TScriptCall& c) { c.Result() = ScriptHostAs<FakeHost>(c.Arg(0))->onCheck; },
                  [](TScriptCall& c) { ScriptHostAs<FakeHost>(c.Arg(0))->onCheck = c.Arg(1); });
    unit.Property("TFakeHost", "Kind", "TFakeKind", A::ReadWrite,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptHostAs<FakeHost>(c.Arg(0))->kind); },
                  [](TScriptCall& c) { ScriptHostAs<FakeHost>(c.Arg(0))->kind = int(c.Arg(1).i); });
    // A set crosses as a box of 256 bits, of which the host keeps the low 64. to_ullong throws
    // when a higher bit is set, which four kinds cannot cause. A value without a box is taken as
    // the empty set.
    unit.Property("TFakeHost", "Kinds", "TFakeKinds", A::ReadWrite,
                  [](TScriptCall& c) {
                      auto box = std::make_shared<TScriptBox>();
                      box->bits = std::bitset<256>(ScriptHostAs<FakeHost>(c.Arg(0))->kinds);
                      c.Result() = TScriptValue::Boxed(TScriptValueKind::Set, std::move(box));
                  },
                  [](TScriptCall& c) {
                      ScriptHostAs<FakeHost>(c.Arg(0))->kinds = c.Arg(1).box ? c.Arg(1).box->bits.to_ullong() : 0;
                  });
    // Arg(0) is the object, so the parameters start at Arg(1); assigning to Arg(2) and Arg(3) is
    // how var and out values return to the script. "ab:42" has its colon at 2 and gives "ab" and
    // 42. The text needs a colon with a number after it, since std::stoi throws without one.
    unit.Method("TFakeHost", "procedure Split(const s: string; var head: string; out rest: Integer);",
                [](TScriptCall& c) {
                    const std::string s = c.Arg(1).s;
                    const size_t at = s.find(':');
                    c.Arg(2) = TScriptValue::Str(s.substr(0, at));
                    c.Arg(3) = TScriptValue::Int(std::stoi(s.substr(at + 1)));
                });
    unit.Method("TFakeBase", "Function Search( s : string) : Integer",
                [](TScriptCall& c) { c.Result() = TScriptValue::Int(static_cast<int64_t>(c.Arg(1).s.size())); });
    unit.Method("TFakeBase", "function Describe: string; virtual;",
                [](TScriptCall& c) { c.Result() = TScriptValue::Str("base"); });
    // Adds the text of cell 0,0, which shows that the override reached the real host object and
    // not just the right function.
    unit.Method("TFakeHost", "function Describe: string; override;",
                [](TScriptCall& c) { c.Result() = TScriptValue::Str("host " + ScriptHostAs<FakeHost>(c.Arg(0))->cells[{0, 0}]); });
    // Declared in both classes without virtual, so the type of the script's variable decides which
    // one runs.
    unit.Method("TFakeBase", "function Plain: string;", [](TScriptCall& c) { c.Result() = TScriptValue::Str("plain"); });
    unit.Method("TFakeHost", "function Plain: string;", [](TScriptCall& c) { c.Result() = TScriptValue::Str("own"); });
    // A class method gets no object, so its first parameter is Arg(0), even when the script calls
    // it on an object.
    unit.Method("TFakeBase", "class function Version(n: Integer): Integer;",
                [](TScriptCall& c) { c.Result() = TScriptValue::Int(c.Arg(0).i + 40); });
    unit.Constant("FakeLimit: Integer = 12");
    // The getter runs at each read and asks the object table for the host's value; what the script
    // assigns to Host is ignored. Both functions' captures are references, so engine and host must
    // outlive their use.
    engine.AddLiveVariable("Host: TFakeHost", [&engine, &host] { return engine.Objects().Value(&host); },
                           [](const TScriptValue&) {});
}

// The host is declared before the engine and is therefore destroyed after it, which keeps the
// references held by the bindings valid for the engine's whole life.
struct Fixture {
    FakeHost host;
    TScriptEngine engine;
    std::string output;
    Fixture() {
        DeclareWriteln(engine, &output);
        DeclareFakeUnit(engine, host);
    }
    // Compiles and runs a script and folds the outcome into one text: "compile: " or "run: " with
    // the message, or else the output. The output is not cleared between calls, so a second run on
    // the same fixture returns the text of both.
    std::string Run(const std::string& text) {
        if (!engine.Compile(text)) return "compile: " + engine.MessagesText();
        if (!engine.Execute()) return "run: " + engine.Error().message;
        return output;
    }
};

struct BindCase {
    const char* script;
    const char* output;
};

TEST(ScriptBindingsMembers, ScriptsReachDeclaredMembers) {
    // Writing cell 2,3 and reading 3,2 as empty proves that the indexes keep their order. In the
    // last row the class method adds 40 to its argument, so 2, 1 and 0 print as 42, 41 and 40
    // without separators.
    const BindCase cases[] = {
        // A property indexed by two integers, both ways.
        {"Host.Cells[2, 3] := 'x'; Writeln(Host.Cells[2, 3] + '|' + Host.cells[3, 2] + '|');", "x||\n"},
        // The default property and its own name.
        {"Writeln(IntToStr(Host[3]) + ' ' + IntToStr(host.SQUARES[4]));", "9 16\n"},
        // A method of the parent class, declared with its own spacing.
        {"Writeln(IntToStr(Host.Search('abcd')));", "4\n"},
        // var and out parameters of a host method are written back.
        {"var h: string; n: Integer; begin Host.Split('ab:42', h, n); Writeln(h + IntToStr(n + 1)); end.", "ab43\n"},
        // Enumeration ordinals and sets cross as positions.
        {"Host.Kind := fkTwo; if Host.Kind = fkTwo then Writeln(IntToStr(Ord(Host.Kind)));", "2\n"},
        {"Host.Kinds := [fkOne, fkThree]; if (fkThree in Host.Kinds) and not (fkTwo in Host.Kinds) then Writeln('ok');",
         "ok\n"},
        {"Writeln(IntToStr(FakeLimit) + Host.ClassName);", "12TFakeHost\n"},
        // A virtual method runs the object's class's own helper, a plain one
        // the helper of the type the script names.
        {"var b: TFakeBase; begin b := Host; Host.Cells[0, 0] := 'x'; Writeln(b.Describe + ',' + Host.Describe); "
         "Writeln(b.Plain + ',' + Host.Plain); end.",
         "host x,host x\nplain,own\n"},
        // A class method is called on the class and on an object alike.
        {"Writeln(IntToStr(TFakeBase.Version(2)) + IntToStr(Host.Version(1)) + IntToStr(TFakeHost.Version(0)));",
         "424140\n"},
    };
    for (const BindCase& c : cases) {
        // A new fixture for each row, because output and host state would otherwise carry over.
        Fixture f;
        EXPECT_EQ(f.Run(c.script), c.output) << c.script;
    }
}

// Every read of Host hands over a value of its own: still one object.
TEST(ScriptBindingsMembers, TwoHandOversOfOneHostObjectAreTheSameObject) {
    Fixture f;
    // A second host of the same class with equal contents: comparison must go by object identity.
    FakeHost other;
    f.engine.AddLiveVariable("Other: TFakeHost", [&f, &other] { return f.engine.Objects().Value(&other); },
                             [](const TScriptValue&) {});
    EXPECT_EQ(f.Run("var H: TFakeHost;\r\nH := Host;\r\n"
                    "if (H = Host) and (Host = Host) and (Host <> Other) and not (H <> Host) then Writeln('same');"),
              "same\n");
}

TEST(ScriptBindingsMembers, HostSeesWhatTheScriptWrote) {
    Fixture f;
    // The script prints nothing, so an empty result means that it both compiled and ran.
    ASSERT_EQ(f.Run("Host.Cells[1, 2] := 'v'; Host.Secret := 7; Host.Kind := fkThree; Host.Kinds := [fkOne];"), "");
    EXPECT_EQ(f.host.cells[std::make_pair(1, 2)], "v");
    EXPECT_EQ(f.host.secret, 7);
    EXPECT_EQ(f.host.kind, 3);
    // The set holds fkOne alone, whose ordinal is 1, so bit 1 is set.
    EXPECT_EQ(f.host.kinds, 2u);
}

TEST(ScriptBindingsMembers, RecordIsCopiedWithAllFields) {
    Fixture f;
    // The ids add up to 21 and the two flags multiply to 90. Setting d.sol_id to 99 changes the
    // script's copy, and the host's record still reads 1 afterwards.
    const std::string out = f.Run(
        "var d: TBaseObjectData; begin d := Host.SelectedData; Host.Cells[0, 0] := 'changed'; "
        "Writeln(IntToStr(d.sol_id + d.object_id + d.parent_id + d.csol_id + d.class_id + d.icon_id) + ' ' + "
        "d.DisplayName + ' ' + d.ObjectName + ' ' + IntToStr(d.State_flag * d.System_Flag) + ' ' + "
        "FloatToStr(d.Last_Update) + ' ' + FloatToStr(d.Located)); d.sol_id := 99; "
        "Writeln(IntToStr(Host.SelectedData.sol_id)); end.");
    EXPECT_EQ(out, "21 Shown Named 90 45000.5 45001.25\n1\n");
}

TEST(ScriptBindingsMembers, EventProcedureIsCalledFromTheHost) {
    Fixture f;
    // This run only assigns the handler; the calls come later from the host, after the script's
    // main block has ended.
    ASSERT_EQ(f.Run("procedure Check(var Ok: Boolean; aMsgs: TFakeHost); begin Ok := aMsgs.Cells[0, 0] = 'good'; "
                    "Writeln('checked'); end; begin Host.OnCheckValues := @Check; end."),
              "");
    for (const auto& [cell, expected] : {std::pair{"bad", false}, std::pair{"good", true}}) {
        f.host.cells[{0, 0}] = cell;
        // The var argument starts as the opposite of the expected answer, so a handler whose
        // result is not written back into args fails the check.
        TScriptValues args{TScriptValue::Bool(!expected), f.engine.Objects().Value(&f.host)};
        ASSERT_TRUE(f.engine.CallRoutine(f.host.onCheck, args)) << f.engine.Error().message;
        EXPECT_EQ(args[0].i != 0, expected) << cell;
    }
    EXPECT_EQ(f.output, "checked\nchecked\n");
    TScriptValues none;
    // A null value stands for an event without a handler; the call reports failure instead of
    // running something.
    EXPECT_FALSE(f.engine.CallRoutine(TScriptValue::NullValue(), none));
    // Compiled again, the script's old procedure is gone: the call is refused.
    ASSERT_EQ(f.Run("Writeln('again');"), "checked\nchecked\nagain\n");
    TScriptValues args{TScriptValue::Bool(true), f.engine.Objects().Value(&f.host)};
    EXPECT_FALSE(f.engine.CallRoutine(f.host.onCheck, args));
    EXPECT_EQ(f.engine.Error().message, "The procedure belongs to a script compiled before");
}

TEST(ScriptBindingsMembers, LiveVariableWrittenByTheScriptIsSeenByTheHost) {
    Fixture f;
    int counter = 1;
    // This form takes the address of a host variable, which the script reads and writes directly:
    // 1 + 5 * 5 = 26. The variable must stay alive while scripts use it.
    f.engine.AddLiveVariable("Counter: Integer", &counter);
    ASSERT_EQ(f.Run("Counter := Counter + Host[5];"), "");
    EXPECT_EQ(counter, 26);
}

TEST(ScriptBindingsDeclarations, MisusesAreCompileErrors) {
    // The expected texts are parts of the messages. Cells with one index fails on the missing
    // comma. In the last row b holds a TFakeHost, but members are looked up in its declared type,
    // TFakeBase, which has no Cells.
    const BindCase cases[] = {
        {"Writeln(IntToStr(Host.Secret));", "Property 'Secret' is write-only"},
        {"Host.Squares[2] := 1;", "Property 'Squares' is read-only"},
        {"Host.Missing := 1;", "Unknown member 'Missing'"},
        {"Host.Cells[1] := 'a';", "','"},
        {"var b: TFakeBase; begin b := Host; b.Cells[0, 0] := 'a'; end.", "Unknown member 'Cells'"},
    };
    for (const BindCase& c : cases) {
        Fixture f;
        const std::string out = f.Run(c.script);
        // The prefix matters: the misuse has to be found by the compiler and not while the script
        // runs.
        EXPECT_NE(out.find("compile: "), std::string::npos) << c.script << " -> " << out;
        EXPECT_NE(out.find(c.output), std::string::npos) << c.script << " -> " << out;
    }
}

TEST(ScriptBindingsDeclarations, ForwardClassGetsItsParent) {
    Fixture f;
    // TFakeHost was declared with TObject first; the second declaration
    // made it a TFakeBase, whose method it inherits.
    EXPECT_EQ(f.Run("var b: TFakeBase; begin b := Host; Writeln(IntToStr(b.Search('xy'))); end."), "2\n");
}

TEST(ScriptBindingsDeclarations, GeneratedUnitDropsMembersOfUnknownTypes) {
    Fixture f;
    // In Generated mode a declaration with an unknown type is skipped and the rest of the unit
    // stays usable, in contrast to the Checked mode of the next test.
    TScriptBinding gen(f.engine, "uPSI_Fake", TScriptBindingMode::Generated);
    gen.Method("TFakeHost", "function Tree: TNoSuchTree;", [](TScriptCall&) {});
    gen.Property("TFakeHost", "Stream", "TNoSuchStream", TScriptPropertyAccess::ReadOnly, [](TScriptCall&) {});
    // Declared after the two skipped members, to show that the unit goes on past them. Arg(0) is
    // the object and n is Arg(1).
    gen.Method("TFakeHost", "function Twice(n: Integer): Integer;",
               [](TScriptCall& c) { c.Result() = TScriptValue::Int(2 * c.Arg(1).i); });
    EXPECT_EQ(f.Run("Writeln(IntToStr(Host.Twice(21)));"), "42\n");
    // The skipped members do not exist for the script, so using one is a compile error about the
    // member, not about its type.
    for (const char* script : {"Host.Tree;", "Writeln(IntToStr(Ord(Host.Stream = nil)));"}) {
        const std::string out = f.Run(script);
        EXPECT_NE(out.find("Unknown member"), std::string::npos) << script << " -> " << out;
    }
}

TEST(ScriptBindingsDeclarations, CheckedUnitRefusesNamingUnitAndLine) {
    Fixture f;
    TScriptBinding checked(f.engine, "UFDForm_DataPSS", TScriptBindingMode::Checked);
    // The declaration that is to be refused must stay on the very next line; anything put between
    // the two, even a comment, breaks the expected line number.
    const int line = __LINE__ + 1;
    checked.Method("TFakeHost", "function Broken(x: TNoSuchType): Integer;", [](TScriptCall&) {});
    // The refusal shows when a script is compiled, whether or not the script uses the broken
    // member, and keeps it from running.
    const std::string out = f.Run("Writeln('never');");
    EXPECT_NE(out.find("UFDForm_DataPSS, line " + std::to_string(line) + ": declaration refused"), std::string::npos)
        << out;
    EXPECT_NE(out.find("TNoSuchType"), std::string::npos) << out;
    EXPECT_EQ(f.output, "");
}

// An object the script makes, counted so that the test sees it die.
struct Made {
    // Shared by all tests of this program, so each test that makes objects must leave it at 0.
    static inline int alive = 0;
    std::string name;
    explicit Made(std::string n) : name(std::move(n)) { ++alive; }
    ~Made() { --alive; }
};

void DeclareMade(TScriptEngine& engine) {
    TScriptBinding unit(engine, "FakeList", TScriptBindingMode::Checked);
    unit.Class("TMade");
    // A constructor is called on the class, so its parameter is Arg(0). The object is registered
    // together with a function that deletes it, which runs when the script frees the object or, at
    // the latest, when the engine goes away.
    unit.Method("TMade", "Constructor Create( const Name : string)", [](TScriptCall& c) {
        auto* m = new Made(c.Arg(0).s);
        c.Result() = c.Run().objects->Value(m, {}, [m] { delete m; });
    });
    unit.Property("TMade", "Name", "string", TScriptPropertyAccess::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Str(ScriptHostAs<Made>(c.Arg(0))->name); });
    unit.Interface("IFakeUnknown", "", "{00000000-0000-0000-C000-000000000046}");
    unit.Interface("IFakeTree", "IFakeUnknown", "{11111111-2222-3333-4444-555555555555}");
}

TEST(ScriptBindingsDeclarations, ConstructorsAndInterfaces) {
    std::string output;
    {
        // The inner block ends the engine's life before the last count is taken, while the output
        // text outlives it.
        TScriptEngine engine;
        DeclareWriteln(engine, &output);
        DeclareMade(engine);
        ASSERT_TRUE(engine.Compile("var m, k: TMade; i: IFakeTree; begin m := TMade.Create('a'); "
                                   "k := TMade.Create('kept'); i := nil; Writeln(m.ClassName + m.Name); m.Free; end."))
            << engine.MessagesText();
        ASSERT_TRUE(engine.Execute()) << engine.Error().message;
        EXPECT_EQ(Made::alive, 1);  // Free destroyed one, the engine keeps the other
    }
    EXPECT_EQ(Made::alive, 0);
    EXPECT_EQ(output, "TMadea\n");
}

TEST(ScriptBindingsObjects, DeadObjectsAreScriptErrors) {
    struct Case {
        const char* script;
        bool hostDeletes;
    };
    // Four ways to an object that is not there: used after Free, freed twice, nil, and reported
    // dead by its owner. The calls through nil and Gone include a virtual method, which needs the
    // object to find its helper.
    const Case cases[] = {
        {"var m: TMade; begin m := TMade.Create('a'); m.Free; Writeln(m.Name); end.", false},
        {"var m: TMade; begin m := TMade.Create('a'); m.Free; m.Free; end.", false},
        {"var m: TMade; begin m := nil; Writeln(m.Name); end.", false},
        {"Writeln(Gone.Cells[0, 0]);", true},
        {"var b: TFakeBase; begin b := nil; Writeln(b.Describe); end.", false},
        {"Writeln(Gone.Describe);", true},
    };
    for (const Case& c : cases) {
        Fixture f;
        DeclareMade(f.engine);
        if (c.hostDeletes) {
            // The value is taken while the object is known and must stop resolving once Died is
            // called. The host itself still exists in memory, so the test does not touch freed
            // storage.
            TScriptValue held = f.engine.Objects().Value(&f.host);
            f.engine.Objects().Died(&f.host);  // the owner's notice
            EXPECT_EQ(ScriptHostPointer(held), nullptr);
            // The script gets the value the host kept from before.
            f.engine.AddLiveVariable("Gone: TFakeHost", [&f, held] { return held; }, [](const TScriptValue&) {});
        }
        // The variables have proper declared types, so these scripts compile and the error comes
        // at run time.
        const std::string out = f.Run(c.script);
        EXPECT_NE(out.find("run: Invalid object"), std::string::npos) << c.script << " -> " << out;
    }
    // A double Free that deleted twice would bring the count below 0, and a leaked object would
    // leave it above.
    EXPECT_EQ(Made::alive, 0);
}

TEST(ScriptBindingsObjects, HandlesResolveOnlyToLivingObjects) {
    TScriptObjectTable table;
    int a = 0, b = 0;
    bool bAlive = true;
    const uint32_t ha = table.Handle(&a);
    // The second argument is asked whether the object still lives, for owners that give no notice
    // of its death.
    const uint32_t hb = table.Handle(&b, [&bAlive] { return bAlive; });
    EXPECT_EQ(table.Handle(&a), ha);  // the same object keeps its number
    EXPECT_EQ(table.Resolve(ha), &a);
    EXPECT_EQ(table.Resolve(hb), &b);
    // Zero, a number larger than both handles and the largest possible one: a number that was not
    // handed out gives null and not some neighbouring object.
    for (uint32_t forged : {0u, ha + hb + 1, 0xFFFFFFFFu}) EXPECT_EQ(table.Resolve(forged), nullptr) << forged;
    bAlive = false;
    // The answer changes as soon as the flag does, without a call of Died.
    EXPECT_EQ(table.Resolve(hb), nullptr);
    table.Died(&a);
    EXPECT_EQ(table.Resolve(ha), nullptr);
    // Numbers are not reused for an address, so an old handle cannot reach a new object that
    // happens to be placed there.
    EXPECT_NE(table.Handle(&a), ha);  // a new object at the address gets a new number
}

TEST(ScriptBindingsCalls, FailuresCarryKindClassProcedureAndPosition) {
    TScriptEngine engine;
    ASSERT_TRUE(engine.Compile("function Half(n: Integer): Integer;\nbegin\n  if n mod 2 = 1 then\n"
                               "    raise EConvertError.Create('odd');\n  Result := n div 2;\nend;\nbegin end."))
        << engine.MessagesText();
    // The text "8" is converted to the Integer parameter, giving 8 div 2 = 4.
    TScriptValues args{TScriptValue::Str("8")};
    TScriptValue result;
    ASSERT_TRUE(engine.CallFunction("Half", args, &result));
    EXPECT_EQ(result.i, 4);
    // 7 mod 2 is 1, so the routine raises before it sets its result.
    args = {TScriptValue::Int(7)};
    ASSERT_FALSE(engine.CallFunction("Half", args, &result));
    const TScriptRunErrorInfo& e = engine.Error();
    EXPECT_EQ(e.kind, "erException");
    EXPECT_EQ(e.exceptionClass, "EConvertError");
    EXPECT_EQ(e.procedureNo, 1);
    // 4:5 is the raise statement itself, on the fourth line of the script.
    EXPECT_EQ(e.HandlerInfo(), "Obj=EConvertError,Procedure name=Half,Position=4:5");
    // The caller's title comes first, then procedure number, position and message, joined by CR LF
    // and without one at the end.
    EXPECT_EQ(e.ExecuteExceptionText("ScriptProcessRemoteData"),
              "ScriptProcessRemoteData\r\nProcNo: 1\r\nPosition: 4:5\r\nodd");
}

}  // namespace
}  // namespace kx::test
