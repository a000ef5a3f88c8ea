#pragma once
// The interface the mail-client layer reads and writes items through, so
// that the store behind it can change. Every operation raises an EKxError
// with the reason when it fails; the layer above turns that into LastError.
#include <string>
#include <vector>

#include "client/core/pim/pim_records.h"
#include "common/logging/errors.h"

namespace kx {

class EPimStoreError : public EKxError {
public:
    using EKxError::EKxError;
};

// The default folders of the mail client, by their numbers.
inline constexpr int kPimSentMail = 5;
inline constexpr int kPimInbox = 6;
inline constexpr int kPimCalendar = 9;
inline constexpr int kPimContacts = 10;
inline constexpr int kPimTasks = 13;

struct TPimFolderLine {
    std::string EntryID;
    std::string Name;
    int Level = 0;
};

class IPimStore {
public:
    virtual ~IPimStore() = default;

    // Raises when the store cannot be used.
    virtual void Open() = 0;

    // Items of a kind, in the store's order; indexes are 1-based.
    virtual int Count(TPimKind kind) = 0;
    virtual void Get(int index, TAppointmentItem& item) = 0;
    virtual void Get(int index, TTaskItem& item) = 0;
    virtual void Get(int index, TContactItem& item) = 0;
    // The index of the first item tied to the key by both its parts, -1 when none.
    virtual int Find(TPimKind kind, const TRPL_KEY& key) = 0;
    // A new item (key and last synchronisation included); its EntryID.
    virtual std::string Add(const TAppointmentItem& item) = 0;
    virtual std::string Add(const TTaskItem& item) = 0;
    virtual std::string Add(const TContactItem& item) = 0;
    virtual void Update(const std::string& entryId, const TAppointmentItem& item) = 0;
    virtual void Update(const std::string& entryId, const TTaskItem& item) = 0;
    virtual void Update(const std::string& entryId, const TContactItem& item) = 0;
    virtual void Delete(TPimKind kind, const std::string& entryId) = 0;
    // Only the tie: the empty key removes it, last synchronisation 0 removes it.
    virtual void SetKey(TPimKind kind, const std::string& entryId, const TRPL_KEY& key) = 0;
    virtual void SetLastSync(TPimKind kind, const std::string& entryId, TDateTime lastSync) = 0;

    // The folder tree under a default folder, the default folder first at level 0.
    virtual std::vector<TPimFolderLine> Folders(int defaultFolder) = 0;
    virtual int MailCount(const std::string& folderId) = 0;
    virtual void GetMail(const std::string& folderId, int index, TMailItem& item) = 0;
    // False when the EntryID names no mail.
    virtual bool SaveMailAs(const std::string& mailId, const std::string& fileName) = 0;
    virtual void SetMailKey(const std::string& mailId, const TRPL_KEY& key) = 0;
};

}  // namespace kx
