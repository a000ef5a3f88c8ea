/*
 * Puts one connection flag and one error text in front of an owned IPimStore, which does the real
 * work. Connect has to succeed first; after that the item calls pass through Guard, which turns a
 * store exception into false and LastError. Results come back through captured references, the
 * caller's record or lastAdded_. Counts, folder listing and saving a mail call the store outside
 * Guard, so what the store throws there reaches the caller.
 */
#include "client/core/pim/outlook_ole_application.h"

#include <exception>

#include "client/core/pim/pim_folder_store.h"

namespace kx {

TOutlookOLEApplication::TOutlookOLEApplication() : store_(std::make_unique<TPimFolderStore>()) {}

// Takes ownership of the store, which must not be null: later calls use it unchecked.
TOutlookOLEApplication::TOutlookOLEApplication(std::unique_ptr<IPimStore> store) : store_(std::move(store)) {}

TOutlookOLEApplication::~TOutlookOLEApplication() { Disconnect(); }

// Opens the store once; a repeated call while connected returns true without opening it again. A
// failed Open leaves connected_ false and its text in lastError_, so a later call simply tries
// again.
bool TOutlookOLEApplication::Connect() {
    if (connected_) return true;
    try {
        store_->Open();
        connected_ = true;
    } catch (const std::exception& e) {
        lastError_ = e.what();
    }
    return connected_;
}

// Drops only the flag. The store object, lastError_ and lastAdded_ stay, so a later Connect opens
// the same store again.
void TOutlookOLEApplication::Disconnect() { connected_ = false; }

// The call's own return value is dropped, so a lambda has to hand its result out through a
// captured reference. Being a template defined in this file, it can only be used by code here.
template <class Call>
bool TOutlookOLEApplication::Guard(Call call) {
    if (!connected_) return false;
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        lastError_ = e.what();
        return false;
    }
}

// Tells "not connected" (-1) apart from an empty folder (0).
int TOutlookOLEApplication::Count(TPimKind kind) { return connected_ ? store_->Count(kind) : -1; }

// A store's "not found" passes Guard as a success and arrives here as -1 too. The result alone
// therefore doesn't separate no match, no connection and a failed search; only the failure writes
// LastError.
int TOutlookOLEApplication::Find(TPimKind kind, const TRPL_KEY& key) {
    int index = -1;
    if (!Guard([&] { index = store_->Find(kind, key); })) return -1;
    return index;
}

// Connects by itself, unlike the other operations. When that fails, the caller gets an empty list
// and the reason in LastError.
void TOutlookOLEApplication::ListFolders(int defaultFolder, std::vector<std::string>& lines) {
    lines.clear();
    if (!Connect()) return;
    // A folder "Work" at level 1 with the EntryID "Inbox/Work" becomes "Inbox/Work=    Work"; the
    // top folder has level 0 and no blanks.
    for (const TPimFolderLine& folder : store_->Folders(defaultFolder))
        lines.push_back(folder.EntryID + "=" + std::string(4 * folder.Level, ' ') + folder.Name);
}

int TOutlookOLEApplication::FolderItemCount(const std::string& folderId) {
    return connected_ ? store_->MailCount(folderId) : -1;
}

bool TOutlookOLEApplication::GetMail(const std::string& folderId, int index, TMailItem& item) {
    return Guard([&] { store_->GetMail(folderId, index, item); });
}

// False means either no connection or that the store found no such mail; LastError is not written
// for either.
bool TOutlookOLEApplication::SaveMailAsMsg(const std::string& mailId, const std::string& fileName) {
    return connected_ && store_->SaveMailAs(mailId, fileName);
}

bool TOutlookOLEApplication::SetMailKey(const std::string& mailId, const TRPL_KEY& key) {
    return Guard([&] { store_->SetMailKey(mailId, key); });
}

// Tests the user's default folder store, not a store given to some other instance, and the
// connection ends with the probe.
bool OutlookStoreAvailable() {
    TOutlookOLEApplication probe;
    return probe.IsAvailable();
}

// ---- appointments ----

bool TOutlookOLEApplication::AddAppointment(const TAppointmentItem& item) {
    // The assignment runs only after Add has returned, so a failed add keeps the previous EntryID.
    // Tasks and contacts write the same field: read it before the next add of whatever kind.
    return Guard([&] { lastAdded_ = store_->Add(item); });
}
int TOutlookOLEApplication::AppointmentCount() { return Count(TPimKind::Appointment); }
// The index is a position in the store's current order and may shift when items are added or
// deleted. Changes therefore go by EntryID, which the record read here supplies.
bool TOutlookOLEApplication::GetAppointment(int index, TAppointmentItem& item) {
    return Guard([&] { store_->Get(index, item); });
}
int TOutlookOLEApplication::FindAppointment(const TRPL_KEY& key) { return Find(TPimKind::Appointment, key); }
bool TOutlookOLEApplication::UpdateAppointment(const std::string& entryId, const TAppointmentItem& item) {
    return Guard([&] { store_->Update(entryId, item); });
}
bool TOutlookOLEApplication::DeleteAppointment(const std::string& entryId) {
    return Guard([&] { store_->Delete(TPimKind::Appointment, entryId); });
}
bool TOutlookOLEApplication::SetAppointmentKey(const std::string& entryId, const TRPL_KEY& key) {
    return Guard([&] { store_->SetKey(TPimKind::Appointment, entryId, key); });
}
bool TOutlookOLEApplication::SetAppointmentLastSync(const std::string& entryId, TDateTime lastSync) {
    return Guard([&] { store_->SetLastSync(TPimKind::Appointment, entryId, lastSync); });
}

// ---- tasks ----

bool TOutlookOLEApplication::AddTask(const TTaskItem& item) {
    return Guard([&] { lastAdded_ = store_->Add(item); });
}
int TOutlookOLEApplication::TaskCount() { return Count(TPimKind::Task); }
bool TOutlookOLEApplication::GetTask(int index, TTaskItem& item) {
    return Guard([&] { store_->Get(index, item); });
}
int TOutlookOLEApplication::FindTask(const TRPL_KEY& key) { return Find(TPimKind::Task, key); }
bool TOutlookOLEApplication::UpdateTask(const std::string& entryId, const TTaskItem& item) {
    return Guard([&] { store_->Update(entryId, item); });
}
bool TOutlookOLEApplication::DeleteTask(const std::string& entryId) {
    return Guard([&] { store_->Delete(TPimKind::Task, entryId); });
}
bool TOutlookOLEApplication::SetTaskKey(const std::string& entryId, const TRPL_KEY& key) {
    return Guard([&] { store_->SetKey(TPimKind::Task, entryId, key); });
}
bool TOutlookOLEApplication::SetTaskLastSync(const std::string& entryId, TDateTime lastSync) {
    return Guard([&] { store_->SetLastSync(TPimKind::Task, entryId, lastSync); });
}

// ---- contacts ----

bool TOutlookOLEApplication::AddContact(const TContactItem& item) {
    return Guard([&] { lastAdded_ = store_->Add(item); });
}
int TOutlookOLEApplication::ContactCount() { return Count(TPimKind::Contact); }
bool TOutlookOLEApplication::GetContact(int index, TContactItem& item) {
    return Guard([&] { store_->Get(index, item); });
}
int TOutlookOLEApplication::FindContact(const TRPL_KEY& key) { return Find(TPimKind::Contact, key); }
bool TOutlookOLEApplication::UpdateContact(const std::string& entryId, const TContactItem& item) {
    return Guard([&] { store_->Update(entryId, item); });
}
bool TOutlookOLEApplication::DeleteContact(const std::string& entryId) {
    return Guard([&] { store_->Delete(TPimKind::Contact, entryId); });
}
bool TOutlookOLEApplication::SetContactKey(const std::string& entryId, const TRPL_KEY& key) {
    return Guard([&] { store_->SetKey(TPimKind::Contact, entryId, key); });
}
bool TOutlookOLEApplication::SetContactLastSync(const std::string& entryId, TDateTime lastSync) {
    return Guard([&] { store_->SetLastSync(TPimKind::Contact, entryId, lastSync); });
}

}  // namespace kx
