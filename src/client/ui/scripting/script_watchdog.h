#pragma once
// The client runs scripts on its window thread: a script that runs long
// would freeze every window. Each engine of the client gets a watchdog on
// its running hook: it keeps the windows painting while the script runs,
// and after the time limit asks the user whether to stop the script (and
// asks again after each further limit the user lets it run).
//
//   WatchClientScript(engine);   // the program's question and event loop
#include <cstdint>
#include <functional>

#include "common/script/script_engine.h"

namespace kx {

// How long a script runs before the user is asked.
inline constexpr int64_t kScriptQuestionAfterMs = 5000;
// How often the windows are painted while a script runs.
inline constexpr int64_t kScriptPaintEveryMs = 100;

class TScriptWatchdog {
public:
    struct TActions {
        // The question; true stops the script.
        std::function<bool(int64_t elapsedMs)> askStop;
        // Handles pending events other than the user's input (painting, timers).
        std::function<void()> keepPainting;
    };
    TScriptWatchdog(int64_t limitMs, TActions actions);

    // The engine's OnRunning: false stops the script.
    bool Check(int64_t elapsedMs);

private:
    int64_t limitMs_;
    TActions actions_;
    int64_t nextQuestion_ = 0;
    int64_t nextPaint_ = 0;
    int64_t last_ = -1;
    bool asking_ = false;
    bool rebase_ = false;  // the next look counts the next limit from itself
};

// Handles the pending events of the window thread except the user's input:
// what the client's watchdog does while a script runs.
void KeepScriptWindowsPainting();

// The engine's running hook: the client's watchdog with the Czech question
// (the language file's MT_SCRIPTRUNNING) and its event loop.
void WatchClientScript(TScriptEngine& engine);

}  // namespace kx
