#pragma once
// Clean: removes the synchronisation marks (the key and the last
// synchronisation) from the mail client's contacts, tasks, appointments and,
// as the range asks, the mails of the inbox and sent-mail folder trees, so
// that no item stays tied to an object. Items are neither deleted nor
// changed otherwise. A break takes effect before the next item.
#include <functional>
#include <string>

namespace kx {

class TOutlookOLEApplication;
class TOutlSyncRange;

// Break states: idle, running, break asked.
enum TOutlookCleanState : int { ocsIdle = 0, ocsRunning = 1, ocsBreak = 2 };

class TOutlookClean {
public:
    TOutlookClean(TOutlookOLEApplication& outlook, const TOutlSyncRange& range) : outlook_(outlook), range_(range) {}

    int Cleaned = 0;
    int Failed = 0;
    int State = ocsIdle;
    // The item in hand (its display text), the progress and its maximum.
    std::function<void(const std::string& text, int position, int maximum)> OnItem;
    // After each item: the window lets the user press Break here.
    std::function<void()> AfterItem;

    // From running to break asked; any other state stays.
    void RequestBreak() {
        if (State == ocsRunning) State = ocsBreak;
    }
    bool BreakRequested() const { return State == ocsBreak; }
    // Runs to the end or the break; false with Error after a failure (the
    // items cleaned before it stay cleaned). The state is idle afterwards.
    bool Run();
    std::string Error;

private:
    void Contacts();
    void Tasks();
    void Appointments();
    void Mails(int defaultFolder);
    void Step(const std::string& text);
    void Count(bool ok) { ++(ok ? Cleaned : Failed); }

    TOutlookOLEApplication& outlook_;
    const TOutlSyncRange& range_;
    int position_ = 0;
    int maximum_ = 0;
};

}  // namespace kx
