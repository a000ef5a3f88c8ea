#pragma once
// The synchronisation run: carries out the actions of the pairs the
// comparison proposed, one pair at a time. Mail-client writes finish at once;
// a records-system write is one script sent with executeDbsScript, and the
// run goes on only after its reply. No windows: the wizard (or a headless
// driver) sends the scripts, posts the continuation and shows the result.
#include <functional>
#include <string>

#include "client/core/outlook/outlook_compare.h"

namespace kx {

inline constexpr int kOutlSyncStateRun = 33;
inline constexpr int kOutlSyncStateRunFailed = 34;

class TOutlookSyncRun {
public:
    TOutlookSyncRun(TOutlookSyncCompare& compare, TOutlSyncSetting& setting, TOutlookOLEApplication& outlook);

    // Sends the script bytes with executeDbsScript and the parameter text.
    std::function<void(const std::string& script, const std::string& params)> SendScript;
    // Asks for SynchroniseNextRow (state 33) or the finish (state 34) later.
    std::function<void()> PostContinue;
    // The current time; the run drops its milliseconds.
    std::function<TDateTime()> Clock;

    int RequestState = 0;
    int SuccessCount = 0;
    int ErrorCount = 0;
    bool Busy = false;
    bool Finished = false;
    std::string Report;      // the finish page's text
    std::string StatusLine;  // the current pair's display text

    // Index of the first conflict pair (the run does not start), else -1.
    int StartSynchronisation();
    void SynchroniseNextRow();
    void RecordOutlookResult(bool result);
    // False when no script went out (the pair has no class mapping).
    bool SendObjectScript(bool newObject);
    // A reply in state 33: sqlTxtDone, sqlTxtFailed, commandFail or commandWarning.
    void ProcessReply(const std::string& event, const std::string& text);
    void ShowSyncResult();

    int CurrentRow() const { return row_; }

private:
    TSyncRow& D() { return compare_.DatabaseRows[static_cast<size_t>(row_)]; }
    TSyncRow& O() { return compare_.OutlookRows[static_cast<size_t>(row_)]; }
    bool CarryOutOutlookAction(TSyncRow& d, TSyncRow& o);
    void AddReportLine(const std::string& reason);
    void ScriptSucceeded(const TRPL_KEY& key);
    const TClassDB* ClassMapping(const TSyncRow& d) const;
    TRPL_KEY OutLocation(int kind) const;
    void Continue();

    TOutlookSyncCompare& compare_;
    TOutlSyncSetting& setting_;
    TOutlookOLEApplication& outlook_;
    int row_ = -1;
    TDateTime stamp_ = 0;  // of the script in flight
};

}  // namespace kx
