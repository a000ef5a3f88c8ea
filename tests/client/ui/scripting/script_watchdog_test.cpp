// The watchdog of the client's script engines: when it paints and asks (on
// given times), and over the real interpreter: an endless script stops when
// the user says so, runs on when he says no, and the window's events go on
// while a script runs.
#include <gtest/gtest.h>

#include <QTimer>

#include <string>
#include <vector>

#include "client/ui/scripting/script_host_hooks.h"
#include "client/ui/scripting/script_watchdog.h"

namespace kx {
namespace {

struct Recorded {
    std::vector<int64_t> asked;
    int painted = 0;
};

TScriptWatchdog::TActions Recording(Recorded& r, std::vector<bool> answers) {
    auto next = std::make_shared<size_t>(0);
    return {[&r, answers, next](int64_t elapsed) {
                r.asked.push_back(elapsed);
                return *next < answers.size() && answers[(*next)++];
            },
            [&r] { ++r.painted; }};
}

TEST(ScriptWatchdog, AsksAfterEachLimitAndPaintsBetween) {
    struct Step {
        int64_t elapsed;
        bool goesOn;
        size_t asked;
        int painted;
    };
    const struct {
        const char* name;
        std::vector<bool> answers;
        std::vector<Step> steps;
    } cases[] = {
        {"stopped at the first question",
         {true},
         {{1, true, 0, 0}, {150, true, 0, 1}, {200, true, 0, 1}, {260, true, 0, 2}, {999, true, 0, 3},
          {1000, false, 1, 3}}},
        {"let run, asked again a limit after the answer",
         {false, true},
         {{1000, true, 1, 1}, {1200, true, 1, 2}, {2199, true, 1, 3}, {2200, false, 2, 3}}},
        {"a new run counts from its own start",
         {false, false},
         {{1000, true, 1, 1}, {1500, true, 1, 2}, {10, true, 1, 2}, {999, true, 1, 3}, {1000, true, 2, 3}}},
    };
    for (const auto& c : cases) {
        Recorded r;
        TScriptWatchdog watchdog(1000, Recording(r, c.answers));
        for (const Step& s : c.steps) {
            EXPECT_EQ(watchdog.Check(s.elapsed), s.goesOn) << c.name << " at " << s.elapsed;
            EXPECT_EQ(r.asked.size(), s.asked) << c.name << " at " << s.elapsed;
            EXPECT_EQ(r.painted, s.painted) << c.name << " at " << s.elapsed;
        }
    }
}

TEST(ScriptWatchdog, WithoutALimitNoOneIsAsked) {
    Recorded r;
    TScriptWatchdog watchdog(0, Recording(r, {true}));
    EXPECT_TRUE(watchdog.Check(1000000));
    EXPECT_TRUE(r.asked.empty());
}

// The engine's hook over an engine running the script: what the user was asked.
struct WatchedRun {
    bool ran = false;
    std::string error;
    size_t questions = 0;
};

WatchedRun RunWatched(const std::string& script, std::vector<bool> answers) {
    TScriptEngine engine;
    engine.Limits().maxSteps = 500000000;  // a broken watchdog fails, not hangs
    Recorded r;
    auto watchdog = std::make_shared<TScriptWatchdog>(1, Recording(r, std::move(answers)));
    engine.OnRunning = [watchdog](int64_t elapsed) { return watchdog->Check(elapsed); };
    EXPECT_TRUE(engine.Compile(script)) << engine.MessagesText();
    WatchedRun out;
    out.ran = engine.Execute();
    out.error = engine.Error().message;
    out.questions = r.asked.size();
    return out;
}

TEST(ScriptWatchdog, AnEndlessScriptStopsWhenTheUserSaysSo) {
    WatchedRun r = RunWatched("while True do ;", {true});
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.error, "Script was stopped by the user");
    EXPECT_EQ(r.questions, 1u);
    r = RunWatched("while True do ;", {false, false, true});
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.error, "Script was stopped by the user");
    EXPECT_EQ(r.questions, 3u);
    // A script the user lets run ends as it would.
    r = RunWatched("var i, n: Integer;\nbegin\n  for i := 1 to 3000000 do n := n + 1;\nend.\n", {false, false, false});
    EXPECT_TRUE(r.ran) << r.error;
}

TEST(ScriptWatchdog, TheWindowsEventsGoOnWhileAScriptRuns) {
    // The script waits for a timer of the window thread: it ends only when
    // the watchdog lets the events through.
    TScriptEngine engine;
    engine.Limits().maxSteps = 500000000;
    bool fired = false;
    engine.AddLiveVariable("Fired: Boolean", &fired);
    auto watchdog = std::make_shared<TScriptWatchdog>(0, TScriptWatchdog::TActions{{}, KeepScriptWindowsPainting});
    engine.OnRunning = [watchdog](int64_t elapsed) { return watchdog->Check(elapsed); };
    ASSERT_TRUE(engine.Compile("while not Fired do ;"));
    QTimer::singleShot(0, [&fired] { fired = true; });
    EXPECT_TRUE(engine.Execute()) << engine.Error().message;
    EXPECT_TRUE(fired);
}

TEST(ScriptWatchdog, TheClientsEnginesAreWatched) {
    TClientScriptEngine engine;
    EXPECT_TRUE(engine.Engine().OnRunning);
}

}  // namespace
}  // namespace kx
