#pragma once
// The synchronisation run as the wizard shows it: starts the run of the
// pairs on the records page, sends its writes through the window, steps it
// from the event loop, keeps the progress page up to date and ends on the
// finish page with the result text.
#include <functional>
#include <memory>
#include <string>

#include "client/core/outlook/outlook_sync_run.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace kx {

struct TOutlookRunWidgets {
    QLabel* Status = nullptr;
    QLabel* Status2 = nullptr;
    QProgressBar* Progress = nullptr;
    QPlainTextEdit* Report = nullptr;
};

class TOutlookRunView {
public:
    TOutlookRunView(TOutlookSyncCompare& compare, TOutlSyncSetting& setting, TOutlookOLEApplication& outlook,
                    const TOutlookRunWidgets& widgets);

    // Sends the list of writes as writeObjects with the parameter text.
    std::function<void(const std::string& script, const std::string& params)> SendScript;
    // Asks for Step from the event loop.
    std::function<void()> PostContinue;
    // The run is over: the finish page; or a conflict stops it before it
    // starts: the records page with that pair focused.
    std::function<void()> ShowFinish;
    std::function<void(int conflictRow)> ShowConflict;

    // Next on the records page.
    void Start();
    // The continuation: the next pair.
    void Step();
    // A reply of the server while the run goes on.
    void Reply(const std::string& event, const std::string& text);

    int SuccessCount() const { return run_.SuccessCount; }
    int ErrorCount() const { return run_.ErrorCount; }
    int RequestState() const { return run_.RequestState; }
    bool Busy() const { return run_.Busy; }
    TOutlookSyncRun& Run() { return run_; }

private:
    void Progressed();

    TOutlookSyncCompare& compare_;
    TOutlookSyncRun run_;
    TOutlookRunWidgets widgets_;
};

}  // namespace kx
