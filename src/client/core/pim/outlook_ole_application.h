#pragma once
// The client's gateway to the mail client's contacts, tasks, calendar and
// mail: moves single items to and from plain records and ties items to
// objects by key. It works over an IPimStore (by default the user's folder
// store). Not connected, Boolean operations give false and counts and finds
// -1 without touching the store or LastError; the item operations catch the
// store's failures into LastError.
#include <memory>
#include <string>
#include <vector>

#include "client/core/pim/pim_records.h"
#include "client/core/pim/pim_store.h"

namespace kx {

class TOutlookOLEApplication {
public:
    TOutlookOLEApplication();
    explicit TOutlookOLEApplication(std::unique_ptr<IPimStore> store);
    ~TOutlookOLEApplication();

    bool Connected() const { return connected_; }
    // The reason of the last failure an operation caught; a success keeps it.
    const std::string& LastError() const { return lastError_; }

    bool Connect();
    bool IsAvailable() { return Connect(); }
    void Disconnect();

    // Lines "EntryID=" + four blanks a level + name; cleared first.
    void ListFolders(int defaultFolder, std::vector<std::string>& lines);
    int FolderItemCount(const std::string& folderId);
    bool GetMail(const std::string& folderId, int index, TMailItem& item);
    bool SaveMailAsMsg(const std::string& mailId, const std::string& fileName);
    bool SetMailKey(const std::string& mailId, const TRPL_KEY& key);

    bool AddAppointment(const TAppointmentItem& item);
    int AppointmentCount();
    bool GetAppointment(int index, TAppointmentItem& item);
    int FindAppointment(const TRPL_KEY& key);
    bool UpdateAppointment(const std::string& entryId, const TAppointmentItem& item);
    bool DeleteAppointment(const std::string& entryId);
    bool SetAppointmentKey(const std::string& entryId, const TRPL_KEY& key);
    bool SetAppointmentLastSync(const std::string& entryId, TDateTime lastSync);

    bool AddTask(const TTaskItem& item);
    int TaskCount();
    bool GetTask(int index, TTaskItem& item);
    int FindTask(const TRPL_KEY& key);
    bool UpdateTask(const std::string& entryId, const TTaskItem& item);
    bool DeleteTask(const std::string& entryId);
    bool SetTaskKey(const std::string& entryId, const TRPL_KEY& key);
    bool SetTaskLastSync(const std::string& entryId, TDateTime lastSync);

    bool AddContact(const TContactItem& item);
    int ContactCount();
    bool GetContact(int index, TContactItem& item);
    int FindContact(const TRPL_KEY& key);
    bool UpdateContact(const std::string& entryId, const TContactItem& item);
    bool DeleteContact(const std::string& entryId);
    bool SetContactKey(const std::string& entryId, const TRPL_KEY& key);
    bool SetContactLastSync(const std::string& entryId, TDateTime lastSync);

    // The EntryID the last successful Add gave the new item.
    const std::string& LastAddedEntryID() const { return lastAdded_; }

private:
    // Runs a store call while connected, catching its failure into LastError.
    template <class Call>
    bool Guard(Call call);
    int Count(TPimKind kind);
    int Find(TPimKind kind, const TRPL_KEY& key);

    std::unique_ptr<IPimStore> store_;
    bool connected_ = false;
    std::string lastError_;
    std::string lastAdded_;
};

// The start-up check: a short-lived instance whose IsAvailable answers.
bool OutlookStoreAvailable();

}  // namespace kx
