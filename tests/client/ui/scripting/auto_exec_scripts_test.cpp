// The scripts that run after a desktop has been loaded, and the last word a
// cached script gets before its engine goes.
#include "client/ui/scripting/auto_exec_scripts.h"

#include <gtest/gtest.h>

#include "client/core/plugins/script_cache.h"
#include "client/ui/scripting/glue/script_run.h"

namespace kx {
namespace {

// Each entry point appends its own letter to the script's global Runs: M for the main body, A for
// _AfterLoadDesktop, F for _Finalize. The string therefore shows what ran, how often and in which
// order.
constexpr const char* kCounting =
    "var Runs: string;\r\n"
    "procedure _AfterLoadDesktop;\r\nbegin\r\n  Runs := Runs + 'A';\r\nend;\r\n"
    "procedure _Finalize;\r\nbegin\r\n  Runs := Runs + 'F';\r\nend;\r\n"
    "begin\r\n  Runs := Runs + 'M';\r\nend.\r\n";

std::string Runs(const TScriptItem& item) {
    TScriptEngine* engine = KeptScriptEngine(item);
    const std::optional<TScriptValue> v = engine ? engine->GetVariable("Runs") : std::nullopt;
    return v ? v->s : "<none>";
}

struct ScriptLoading : ::testing::Test {
    TScriptItem* Add(const std::string& marks, const std::string& source, const char* name) {
        return cache.AddText("{" + marks + "}\r\n" + source, std::string(name) + ".pas");
    }
    void LoadDesktop() {
        RunAutoExecScripts(cache, [this](const std::string& e) { errors.push_back(e); });
    }
    TScriptCache cache;
    std::vector<std::string> errors;
};

TEST_F(ScriptLoading, AutoExecScriptsRunWholeOnceThenOnlyTheirAfterLoadProcedure) {
    // The plain mark goes from M to MA because the second load reuses the engine and calls just
    // the procedure. With $RECOMPILE the second load again ends at M, not MM or MA, so it began
    // with fresh variables.
    struct Case {
        const char* marks;
        const char* after1;
        const char* after2;
    } cases[] = {{"$AUTOEXEC", "M", "MA"}, {"$AUTOEXEC}{$RECOMPILE", "M", "M"}, {"$NONE", "<none>", "<none>"}};
    std::vector<TScriptItem*> items;
    for (const Case& c : cases) items.push_back(Add(c.marks, kCounting, c.marks[1] == 'A' ? "auto" : "other"));
    LoadDesktop();
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(Runs(*items[i]), cases[i].after1) << cases[i].marks;
    LoadDesktop();
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(Runs(*items[i]), cases[i].after2) << cases[i].marks;
    EXPECT_TRUE(errors.empty());
}

TEST_F(ScriptLoading, AFailingScriptIsReportedAndTheNextRuns) {
    Add("$AUTOEXEC", "begin\r\n  raise Exception.Create('bum');\r\nend.\r\n", "failing");
    TScriptItem* next = Add("$AUTOEXEC", kCounting, "next");
    LoadDesktop();
    EXPECT_EQ(errors, std::vector<std::string>{"bum"});
    EXPECT_EQ(Runs(*next), "M");
}

TEST_F(ScriptLoading, FinalizeRunsTheScriptsOwnProcedureOnly) {
    TScriptItem* counting = Add("$AUTOEXEC", kCounting, "counting");
    TScriptItem* plain = Add("$AUTOEXEC", "var Runs: string;\r\nbegin\r\n  Runs := 'M';\r\nend.\r\n", "plain");
    LoadDesktop();
    // The engine stays readable after this call. A rerun of the main body would add a second M to
    // the counting script.
    FinalizeScript(*counting->Script());
    FinalizeScript(*plain->Script());
    EXPECT_EQ(Runs(*counting), "MF");
    EXPECT_EQ(Runs(*plain), "M");
}

}  // namespace
}  // namespace kx
