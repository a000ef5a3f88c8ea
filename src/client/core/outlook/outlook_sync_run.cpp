#include "client/core/outlook/outlook_sync_run.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "client/core/outlook/outlook_sync_script.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/records/record_keys.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/date_time_utils.h"

namespace kx {

namespace sync_run_detail {

// A private folder for the mail copy, removed with everything in it on
// every way out.
class TMailCopyFolder {
public:
    TMailCopyFolder() {
        std::string pattern = (std::filesystem::path(GetTempFolder()) / "otlmsgXXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TMailCopyFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TMailCopyFolder(const TMailCopyFolder&) = delete;
    TMailCopyFolder& operator=(const TMailCopyFolder&) = delete;

    // A new empty file inside the folder; empty when none could be made.
    std::string NewFile() const {
        if (path_.empty()) return {};
        std::string pattern = (std::filesystem::path(path_) / "otlmsgXXXXXX.msg").string();
        const int fd = mkstemps(pattern.data(), 4);
        if (fd < 0) return {};
        close(fd);
        return pattern;
    }

private:
    std::string path_;
};

// The mail's saved copy; nothing when any step fails.
std::optional<std::string> MailCopy(TOutlookOLEApplication& outlook, const std::string& entryId) {
    try {
        TMailCopyFolder folder;
        const std::string file = folder.NewFile();
        if (file.empty() || !outlook.SaveMailAsMsg(entryId, file)) return std::nullopt;
        std::string bytes;
        if (!LoadFileToString(bytes, file)) return std::nullopt;
        return bytes;
    } catch (const std::exception&) {
        return std::nullopt;  // the mail goes in without its copy
    }
}

}  // namespace sync_run_detail

TOutlookSyncRun::TOutlookSyncRun(TOutlookSyncCompare& compare, TOutlSyncSetting& setting, TOutlookOLEApplication& outlook)
    : Clock([] { return Now(); }), compare_(compare), setting_(setting), outlook_(outlook) {}

int TOutlookSyncRun::StartSynchronisation() {
    Busy = true;
    Finished = false;
    Report.clear();
    StatusLine.clear();
    const int conflict = compare_.DropIdleRows();
    if (conflict >= 0) {
        Busy = false;
        return conflict;
    }
    RequestState = kOutlSyncStateRun;
    row_ = -1;
    SuccessCount = 0;
    ErrorCount = 0;
    SynchroniseNextRow();
    return -1;
}

void TOutlookSyncRun::Continue() {
    if (PostContinue) PostContinue();
}

void TOutlookSyncRun::SynchroniseNextRow() {
    ++row_;
    if (row_ >= static_cast<int>(compare_.DatabaseRows.size()) || row_ >= static_cast<int>(compare_.OutlookRows.size())) {
        ShowSyncResult();
        return;
    }
    TSyncRow& d = D();
    TSyncRow& o = O();
    const bool mail = o.Kind == oskInbox || o.Kind == oskSentMail;
    if (mail) StatusLine = std::get_if<TMailItem>(&o.Item) ? std::get<TMailItem>(o.Item).Subject : std::string();
    else StatusLine = SyncItemDisplayText(IsEmptyItemKey(SyncItemKey(d.Item)) ? o.Item : d.Item);
    bool sent = false;
    if (mail) {
        if (o.Action == saInsDB) sent = SendObjectScript(true);
    } else if (d.Action != saNone) {
        if (d.Action == saInsOutlook || d.Action == saUpdOutlook) RecordOutlookResult(CarryOutOutlookAction(d, o));
    } else if (o.Action == saInsDB || o.Action == saUpdDB) {
        sent = SendObjectScript(o.Action == saInsDB);
    } else if (o.Action == saDelOutlook) {
        RecordOutlookResult(CarryOutOutlookAction(d, o));
    }
    if (!sent) Continue();
}

// Adds, updates or deletes the mail-client item of the pair.
bool TOutlookSyncRun::CarryOutOutlookAction(TSyncRow& d, TSyncRow& o) {
    const int action = d.Action != saNone ? d.Action : o.Action;
    switch (o.Kind != oskNone ? o.Kind : d.Kind) {
    case oskContact: {
        if (action == saDelOutlook) return outlook_.DeleteContact(o.EntryID);
        const auto* item = std::get_if<TContactItem>(&d.Item);
        if (!item) return false;
        return action == saInsOutlook ? outlook_.AddContact(*item) : outlook_.UpdateContact(o.EntryID, *item);
    }
    case oskTask: {
        if (action == saDelOutlook) return outlook_.DeleteTask(o.EntryID);
        const auto* item = std::get_if<TTaskItem>(&d.Item);
        if (!item) return false;
        return action == saInsOutlook ? outlook_.AddTask(*item) : outlook_.UpdateTask(o.EntryID, *item);
    }
    case oskAppointment: {
        if (action == saDelOutlook) return outlook_.DeleteAppointment(o.EntryID);
        const auto* item = std::get_if<TAppointmentItem>(&d.Item);
        if (!item) return false;
        return action == saInsOutlook ? outlook_.AddAppointment(*item) : outlook_.UpdateAppointment(o.EntryID, *item);
    }
    default: return false;
    }
}

void TOutlookSyncRun::AddReportLine(const std::string& reason) { Report += StatusLine + "\n\t" + reason + "\n"; }

void TOutlookSyncRun::RecordOutlookResult(bool result) {
    if (result) {
        ++SuccessCount;
        D().Action = saNone;
        O().Action = saNone;
    } else {
        ++ErrorCount;
        AddReportLine(outlook_.LastError());
    }
}

const TClassDB* TOutlookSyncRun::ClassMapping(const TSyncRow& d) const {
    const int index = setting_.IndexOfClass(d.ClassKey, d.Kind);
    switch (d.Kind) {
    case oskContact: return setting_.ContactClasses(index);
    case oskTask: return setting_.TaskClasses(index);
    case oskAppointment: return setting_.AppointmentClasses(index);
    case oskInbox: return setting_.InboxClasses(index);
    case oskSentMail: return setting_.SentMailClasses(index);
    default: return nullptr;
    }
}

TRPL_KEY TOutlookSyncRun::OutLocation(int kind) const {
    const TOutlSyncRange& r = compare_.Range;
    switch (kind) {
    case oskContact: return r.OutContactsLocation.GetKey();
    case oskTask: return r.OutTasksLocation.GetKey();
    case oskAppointment: return r.OutAppointmentsLocation.GetKey();
    case oskInbox: return setting_.InboxLocation.GetKey();
    case oskSentMail: return setting_.SentMailLocation.GetKey();
    default: return {};
    }
}

bool TOutlookSyncRun::SendObjectScript(bool newObject) {
    TSyncRow& d = D();
    TSyncRow& o = O();
    TSyncScriptInput in;
    in.Kind = o.Kind != oskNone ? o.Kind : d.Kind;
    in.Class = ClassMapping(d);
    if (!in.Class) {
        // Nothing to write the item's fields to: the pair stays for another run.
        ++ErrorCount;
        AddReportLine(LangConst("STR_OSYNC_NOCLASS", "The class of the item has no mapping."));
        return false;
    }
    stamp_ = TruncMilliseconds(Clock());
    in.Item = o.Item;
    in.NewObject = newObject;
    in.ObjectKey = SyncItemKey(d.Item);
    in.ParentKey = OutLocation(in.Kind);
    in.ClassKey = d.ClassKey;
    in.UserKey = compare_.CurrentUserKey;
    in.SolId = compare_.SolId;
    in.Stamp = stamp_;
    if ((in.Kind == oskInbox || in.Kind == oskSentMail) && MappedProperty(in.Class, "Message") &&
        MappedProperty(in.Class, "Message")->PropertyID != 0)
        in.Message = sync_run_detail::MailCopy(outlook_, o.EntryID);
    if (SendScript) SendScript(EncodeSyncScript(BuildObjectScript(in)), std::string(kSyncScriptDoneParams));
    return true;
}

// The item learns its object's key and the stamp the object now carries;
// the stamp is written only here, so a refused script leaves the item as it was.
void TOutlookSyncRun::ScriptSucceeded(const TRPL_KEY& key) {
    ++SuccessCount;
    TSyncRow& o = O();
    const bool withKey = o.Action == saInsDB && !IsEmptyItemKey(key);
    switch (o.Kind) {
    case oskContact:
        if (withKey) outlook_.SetContactKey(o.EntryID, key);
        outlook_.SetContactLastSync(o.EntryID, stamp_);
        break;
    case oskTask: {
        if (withKey) outlook_.SetTaskKey(o.EntryID, key);
        outlook_.SetTaskLastSync(o.EntryID, stamp_);
        const auto* task = std::get_if<TTaskItem>(&o.Item);
        if (o.Action == saUpdDB && task && (task->Status == 2 || task->Status == 4) && setting_.DeleteTasks)
            outlook_.DeleteTask(o.EntryID);
        break;
    }
    case oskAppointment: {
        if (withKey) outlook_.SetAppointmentKey(o.EntryID, key);
        outlook_.SetAppointmentLastSync(o.EntryID, stamp_);
        const auto* app = std::get_if<TAppointmentItem>(&o.Item);
        if (o.Action == saUpdDB && app && (app->BusyStatus == 0 || app->BusyStatus == 3) && setting_.DeleteAppointments)
            outlook_.DeleteAppointment(o.EntryID);
        break;
    }
    case oskInbox:
    case oskSentMail:
        if (withKey) outlook_.SetMailKey(o.EntryID, key);
        break;
    default: break;
    }
    D().Action = saNone;
    o.Action = saNone;
}

void TOutlookSyncRun::ProcessReply(const std::string& event, const std::string& text) {
    if (RequestState != kOutlSyncStateRun) return;
    if (event == "sqlTxtDone") {
        const TScriptDoneAnswer done = ReadScriptDoneAnswer(text);
        if (done.Result == 1) ScriptSucceeded(done.Key);
        else {
            ++ErrorCount;
            AddReportLine(text);
        }
        Continue();
    } else if (event == "sqlTxtFailed") {
        ++ErrorCount;
        AddReportLine(text);
        Continue();
    } else if (event == "commandFail" || event == "commandWarning") {
        RequestState = kOutlSyncStateRunFailed;
        Report += "\n" + LangConst("MT_COMMONERROR", "Error") + " " + text;
        Busy = false;
        Finished = true;
    }
}

void TOutlookSyncRun::ShowSyncResult() {
    compare_.DropIdleRows();
    Busy = false;
    if (SuccessCount == 0 && ErrorCount == 0)
        Report = LangConst("OSYNC_RES_NONE", "Nothing was synchronised.");
    else if (ErrorCount > 0)
        Report = LangFormat("OSYNC_RES_WERR", {SuccessCount, ErrorCount}, "Synchronised: %d, errors: %d.") + "\n" + Report;
    else
        Report = LangFormat("OSYNC_RES_DONE", {SuccessCount}, "Synchronised: %d.");
    Finished = true;
}

}  // namespace kx
