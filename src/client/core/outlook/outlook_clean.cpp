#include "client/core/outlook/outlook_clean.h"

#include <exception>
#include <vector>

#include "client/core/outlook/outlook_compare.h"
#include "client/core/outlook/outlook_setting.h"
#include "client/core/pim/outlook_ole_application.h"

namespace kx {

namespace {

// The mail client's default folders of the two mail trees.
constexpr int kCleanInboxFolder = 6;
constexpr int kCleanSentMailFolder = 5;

std::string CleanFolderEntryID(const std::string& line) { return line.substr(0, line.find('=')); }

}  // namespace

void TOutlookClean::Step(const std::string& text) {
    ++position_;
    if (OnItem) OnItem(text, position_, maximum_);
}

bool TOutlookClean::Run() {
    Cleaned = Failed = 0;
    position_ = maximum_ = 0;
    Error.clear();
    State = ocsRunning;
    bool ok = true;
    try {
        if (!outlook_.Connect()) throw std::runtime_error(outlook_.LastError());
        maximum_ = outlook_.ContactCount() + outlook_.TaskCount() + outlook_.AppointmentCount();
        Contacts();
        Tasks();
        Appointments();
        if (!BreakRequested() && range_.SyncInbox) Mails(kCleanInboxFolder);
        if (!BreakRequested() && range_.SyncSentMail) Mails(kCleanSentMailFolder);
        outlook_.Disconnect();
    } catch (const std::exception& e) {
        Error = e.what();
        ok = false;
    }
    State = ocsIdle;
    return ok;
}

void TOutlookClean::Contacts() {
    const int count = outlook_.ContactCount();
    for (int i = 1; i <= count && !BreakRequested(); ++i) {
        TContactItem item;
        if (!outlook_.GetContact(i, item)) continue;  // unreadable contacts are skipped
        Step(ContactDisplayName(item));
        Count(outlook_.SetContactKey(item.EntryID, {}) && outlook_.SetContactLastSync(item.EntryID, 0));
        if (AfterItem) AfterItem();
    }
}

void TOutlookClean::Tasks() {
    const int count = outlook_.TaskCount();
    for (int i = 1; i <= count && !BreakRequested(); ++i) {
        // An unreadable task keeps an empty EntryID: its writes fail and it counts so.
        TTaskItem item;
        outlook_.GetTask(i, item);
        Step(item.Subject);
        Count(outlook_.SetTaskKey(item.EntryID, {}) && outlook_.SetTaskLastSync(item.EntryID, 0));
        if (AfterItem) AfterItem();
    }
}

void TOutlookClean::Appointments() {
    const int count = outlook_.AppointmentCount();
    for (int i = 1; i <= count && !BreakRequested(); ++i) {
        TAppointmentItem item;
        outlook_.GetAppointment(i, item);
        Step(item.Subject);
        Count(outlook_.SetAppointmentKey(item.EntryID, {}) && outlook_.SetAppointmentLastSync(item.EntryID, 0));
        if (AfterItem) AfterItem();
    }
}

void TOutlookClean::Mails(int defaultFolder) {
    std::vector<std::string> folders;
    outlook_.ListFolders(defaultFolder, folders);
    for (const std::string& line : folders) {
        if (BreakRequested()) break;
        const std::string folder = CleanFolderEntryID(line);
        const int count = outlook_.FolderItemCount(folder);
        if (count > 0) maximum_ += count;
        for (int i = 1; i <= count && !BreakRequested(); ++i) {
            TMailItem item;
            if (!outlook_.GetMail(folder, i, item)) continue;
            Step(item.Subject);
            Count(outlook_.SetMailKey(item.EntryID, {}));
            if (AfterItem) AfterItem();
        }
    }
}

}  // namespace kx
