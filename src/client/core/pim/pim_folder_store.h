#pragma once
// The store as a folder of files: Contacts/ (vCard 4, <UID>.vcf), Tasks/
// (iCalendar VTODO, <UID>.ics), Calendar/ (VEVENT, <UID>.ics) and the mail
// folders Inbox/ and Sent/ with RFC 5322 .eml files. An item's EntryID is its
// UID, the file name without the extension; items are in file-name order.
// A file that cannot be read is left out of counts, walks and finds.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "client/core/pim/pim_store.h"
#include "client/core/pim/pim_text_file.h"

namespace kx {

class TPimFolderStore : public IPimStore {
public:
    // The folder PimStore/ under the user's data folder.
    TPimFolderStore();
    explicit TPimFolderStore(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }
    // The file that holds an item; raises for an EntryID that names no file.
    std::filesystem::path ItemFile(TPimKind kind, const std::string& entryId) const;

    void Open() override;
    int Count(TPimKind kind) override;
    void Get(int index, TAppointmentItem& item) override;
    void Get(int index, TTaskItem& item) override;
    void Get(int index, TContactItem& item) override;
    int Find(TPimKind kind, const TRPL_KEY& key) override;
    std::string Add(const TAppointmentItem& item) override;
    std::string Add(const TTaskItem& item) override;
    std::string Add(const TContactItem& item) override;
    void Update(const std::string& entryId, const TAppointmentItem& item) override;
    void Update(const std::string& entryId, const TTaskItem& item) override;
    void Update(const std::string& entryId, const TContactItem& item) override;
    void Delete(TPimKind kind, const std::string& entryId) override;
    void SetKey(TPimKind kind, const std::string& entryId, const TRPL_KEY& key) override;
    void SetLastSync(TPimKind kind, const std::string& entryId, TDateTime lastSync) override;

    std::vector<TPimFolderLine> Folders(int defaultFolder) override;
    int MailCount(const std::string& folderId) override;
    void GetMail(const std::string& folderId, int index, TMailItem& item) override;
    bool SaveMailAs(const std::string& mailId, const std::string& fileName) override;
    void SetMailKey(const std::string& mailId, const TRPL_KEY& key) override;

private:
    struct TParsed {
        std::filesystem::file_time_type Time;
        uintmax_t Size = 0;
        bool Valid = false;
    };
    struct TLoaded {
        std::vector<TPimComponent> File;
        TPimComponent* Item = nullptr;
    };

    std::filesystem::path KindFolder(TPimKind kind) const;
    // The EntryIDs of the readable items of a kind, in order.
    std::vector<std::string> Walk(TPimKind kind);
    std::string EntryAt(TPimKind kind, int index);
    TLoaded Load(TPimKind kind, const std::string& entryId) const;
    void Save(TPimKind kind, const std::string& entryId, const TLoaded& loaded) const;
    template <class Record, class Write>
    std::string AddItem(TPimKind kind, const Record& item, Write write);
    template <class Record, class Write>
    void UpdateItem(TPimKind kind, const std::string& entryId, const Record& item, Write write);
    template <class Record, class Read>
    void GetItem(TPimKind kind, int index, Record& item, Read read);

    std::filesystem::path MailPath(const std::string& id, bool folder) const;
    std::vector<std::filesystem::path> MailFiles(const std::string& folderId) const;

    std::filesystem::path root_;
    // Whether a file could be read, by file and its time and size, so that
    // counts and walks read each file once.
    std::map<std::filesystem::path, TParsed> parsed_;
};

}  // namespace kx
