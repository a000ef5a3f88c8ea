#pragma once
// The model behind the synchronisation wizard: loads the objects that take
// part from the server, reads the mail-client side, pairs every object with
// the item that carries its key and proposes what the run is to do. No
// windows: the wizard hands it a way to send sqlSelect and feeds it the
// answers.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "client/core/outlook/outlook_setting.h"
#include "client/core/pim/pim_records.h"

namespace kx {

class XmlNode;
class TOutlookOLEApplication;

// Actions of a pair's sides.
enum TSyncAction : uint8_t {
    saNone = 0,
    saInsOutlook = 1,  // database row
    saInsDB = 2,       // Outlook row
    saUpdOutlook = 3,  // database row
    saUpdDB = 4,       // Outlook row
    saDelOutlook = 5,  // Outlook row
    saConflict = 7,    // both: the keys differ
};

// Request states of the loading.
inline constexpr int kOutlSyncStateRange = 31;
inline constexpr int kOutlSyncStateGiven = 32;

using TSyncItem = std::variant<std::monostate, TContactItem, TTaskItem, TAppointmentItem, TMailItem>;

struct TSyncRow {
    int Kind = oskNone;
    TRPL_KEY ClassKey;
    TSyncItem Item;
    TRPL_KEY IconKey;  // database row: the object's icon
    int ImageIndex = -1;
    uint8_t Action = saNone;
    int OutlookIndex = 0;
    bool Candidate = false;
    std::string EntryID;
};

// A new zero-filled item of the kind.
TSyncItem NewSyncItem(int kind);
// The key and last synchronisation (database side: last update) of an item.
TRPL_KEY SyncItemKey(const TSyncItem& item);
TDateTime SyncItemLastSync(const TSyncItem& item);
std::string ContactDisplayName(const TContactItem& item);
std::string SyncItemDisplayText(const TSyncItem& item);

// Database codes of code-list properties as item values.
int GenderFromCode(std::string_view text);
int TaskStatusFromCode(std::string_view text);
int ImportanceFromCode(std::string_view text);
int BusyStatusFromCode(std::string_view text);

// A company's contact: a company name and no person's name; two such
// contacts are compared (and offered for joining) as companies.
bool IsCompanyOnlyContact(const TContactItem& item);
// 0 none, 1 alike, 2 maybe the same.
int JoinMatchGrade(const TSyncItem& a, const TSyncItem& b);

class TOutlookSyncCompare {
public:
    TOutlookSyncCompare(TOutlSyncSetting& setting, TOutlookOLEApplication& outlook);

    // Sends one sqlSelect; the answer comes back through ReceiveStream.
    std::function<void(const std::string& sql)> SendSelect;
    int SolId = 0;             // the window's solution, for class lists
    TRPL_KEY CurrentUserKey;   // the current user's person object
    TOutlSyncRange Range;
    bool RangeMode = false;

    std::vector<TSyncRow> DatabaseRows;
    std::vector<TSyncRow> OutlookRows;
    std::string Report;
    int RequestState = 0;
    bool Busy = false;
    bool Loaded = false;  // the Outlook pass has run

    // Given objects: one database row per object whose item holds only the key.
    void AddGivenObject(const TRPL_KEY& objectKey, const TRPL_KEY& classKey, int kind);
    void StartLoadGivenObjects();
    void StartLoadRange();
    // The answer to the last sqlSelect.
    void ReceiveStream(const std::string& stream);

    std::string BuildObjectSelect(const TSyncRow& row, bool singleObject) const;
    // The range query of a class of a section.
    std::string BuildRangeSelect(int kind, const TClassDB& cls) const;
    // The display text.
    std::string ReadObjectRow(TSyncRow& row, const XmlNode& element, bool singleObject) const;
    int FindDatabaseRow(int kind, const TRPL_KEY& key) const;
    void SortDatabaseRows();
    void LoadOutlookAndPair();
    void ProposeAction(TSyncRow& d, TSyncRow& o) const;
    // The index of the first remaining conflict, -1 when none.
    int DropIdleRows();
    bool IsJoinCandidate(bool databaseSide, const TSyncRow& row) const;
    void UpdateCandidateFlags();

private:
    const TClassDB* ClassOf(const TSyncRow& row) const;
    std::vector<const TClassDB*> SectionClasses(int kind) const;
    int NextSection(int after) const;
    void RequestNextGivenObject();
    void RequestNextClass();
    void FinishDatabase();
    void ReadOutlookFolder(int kind);
    void ReadMailFolders(int kind);
    void AddOutlookPartner(size_t index, TSyncItem item, int outlookIndex);
    void AddPair(int kind, const TRPL_KEY& classKey, TSyncItem item, int outlookIndex);
    void ReportError(const std::string& reason);

    TOutlSyncSetting& setting_;
    TOutlookOLEApplication& outlook_;
    size_t cursor_ = 0;
    int section_ = oskNone;
    int classIndex_ = -1;
};

}  // namespace kx
