// Running script texts and methods of cached scripts: the languages that
// run, the parameters a method gets, and the texts a failure raises.
#include <gtest/gtest.h>

#include "client/core/plugins/script_cache.h"
#include "client/ui/scripting/glue/script_run.h"

namespace kx {
namespace script_run_test {

std::string Global(TScriptEngine& engine, const char* name) {
    const std::optional<TScriptValue> v = engine.GetVariable(name);
    return v ? v->s : "<none>";
}

TEST(FormScriptEngineRun, OnlyThePascalDialectRuns) {
    struct TCase {
        const char* language;
        bool runs;
    } cases[] = {{"PascalScript", true}, {"PASCALSCRIPT", true}, {"JavaScript", false}, {"vbscript", false}, {"", false}};
    for (const TCase& c : cases) {
        TScriptEngine engine;
        ExecuteScriptText("var S: string;\r\nS := 'ran';", c.language, {}, &engine, {});
        EXPECT_EQ(engine.Compiled(), c.runs) << c.language;
        if (c.runs) EXPECT_EQ(Global(engine, "S"), "ran");
    }
    // Without an engine nothing runs and nothing is raised.
    EXPECT_NO_THROW(ExecuteScriptText("this is no script", "PascalScript", {}, nullptr, {}));
}

TEST(FormScriptEngineRun, FailuresRaiseTheCompilerMessagesOrTheRunTimeError) {
    TScriptEngine engine;
    try {
        ExecuteScriptText("begin X := ; end.", "PascalScript", {}, &engine, {});
        ADD_FAILURE() << "compiled";
    } catch (const EScriptRunError& e) {
        EXPECT_NE(std::string(e.what()).find("[Error] ("), std::string::npos) << e.what();
    }
    // The engine's handler hears of a run-time error before the caller gets it.
    std::vector<std::string> heard;
    SetScriptExceptionHandler(engine, [&](TScriptEngine&, const TScriptRunErrorInfo& error, const std::string& text) {
        heard.push_back(error.message + "|" + text);
    });
    const std::string text = "raise Exception.Create('bum');";
    try {
        ExecuteScriptText(text, "PascalScript", {}, &engine, {});
        ADD_FAILURE() << "ran";
    } catch (const EScriptRunError& e) {
        EXPECT_STREQ(e.what(), "bum");
    }
    EXPECT_EQ(heard, std::vector<std::string>{"bum|" + text});
    SetScriptExceptionHandler(engine, {});
}

// A script the user stopped ends without a further error; a limit it ran
// into and an exception it raised still reach the form's handler and the caller.
TEST(FormScriptEngineRun, AScriptTheUserStoppedEndsWithoutAnError) {
    struct TCase {
        const char* text;
        bool stopByUser;
        std::string raised;  // empty: nothing raised, nothing heard
    } cases[] = {
        {"while True do ;", true, ""},
        {"while True do ;", false, "Script exceeded the step limit of 100000"},
        {"raise Exception.Create('bum');", true, "bum"},
    };
    for (const TCase& c : cases) {
        TScriptEngine engine;
        engine.Limits().maxSteps = 100000;
        engine.OnRunning = [&c](int64_t) { return !c.stopByUser; };
        std::vector<std::string> heard;
        SetScriptExceptionHandler(engine, [&](TScriptEngine&, const TScriptRunErrorInfo& error, const std::string&) {
            heard.push_back(error.message);
        });
        std::string raised;
        try {
            ExecuteScriptText(c.text, "PascalScript", {}, &engine, {});
        } catch (const EScriptRunError& e) {
            raised = e.what();
        }
        EXPECT_EQ(raised, c.raised) << c.text;
        EXPECT_EQ(heard, c.raised.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.raised}) << c.text;
        SetScriptExceptionHandler(engine, {});
    }
}

TEST(FormScriptEngineRun, AMethodOfACachedScriptGetsTheParametersAsAnArray) {
    ScriptCache().AddText("var Got: string;\r\n"
                          "procedure Join(P: array of string);\r\nvar i: Integer;\r\nbegin\r\n"
                          "  for i := 0 to High(P) do Got := Got + P[i] + ';';\r\nend;\r\n"
                          "procedure Bare;\r\nbegin\r\n  Got := 'bare';\r\nend;\r\nbegin\r\nend.",
                          "ufd_run_demo.pas");
    TScriptEngine engine;
    ExecuteScriptMethod("UFD_RUN_DEMO", "Join", {"a=1", "b"}, &engine);
    EXPECT_EQ(Global(engine, "Got"), "a=1;b;");
    ExecuteScriptMethod("ufd_run_demo", "Bare", {}, &engine);
    EXPECT_EQ(Global(engine, "Got"), "bare");
    // A script the cache does not hold runs nothing.
    EXPECT_NO_THROW(ExecuteScriptMethod("no_such_script", "Bare", {}));
    ScriptCache().Remove(ScriptCache().FindScript("ufd_run_demo"));
}

}  // namespace script_run_test
}  // namespace kx
