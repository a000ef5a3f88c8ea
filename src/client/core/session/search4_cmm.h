#pragma once
// TSearch4CMM: the object search of an open database. Turns the user's
// search settings into the parameters of the server's `search`, asks for the
// results page by page and keeps the rows of every page read so far; writes
// the connection's last search result file and keeps the settings in the
// desktop file under a name its owner chooses.
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/session/base_data_cmm.h"
#include "client/core/records/record_keys.h"

namespace kx {

// A record picked as a search restriction; owned by the window.
struct TMatchKey {
    TRPL_KEY Key;
    int32_t Icon = 0;
    std::string Name;
};

struct TSearchProp {
    int32_t ID = 0;
    int32_t Kind = 0;
    std::string Name, Data, DataTo, Extension;
};

struct TSearchRel {
    int32_t ID = 0;
    int32_t TargetID = 0;
    std::string RelationName, TargetName;
};

struct TSearchObjData {
    int32_t SolId = 0;
    int32_t ID = 0;
    int32_t ParentID = 0;
    int32_t IconID = 0;
    TRPL_KEY ClassKey;
    std::string Name;
    int32_t StateFlag = 0;
    std::vector<TSearchProp> Props;
    std::vector<TSearchRel> Rels;
    int32_t ImageIndex = -1;
    std::string Detail;
};

enum TSearchMatch : int { smExact = 0, smAny = 1, smAll = 2 };

struct TSearchSettings {
    std::string Text;
    int Match = smAll;
    bool Guid = false, Name = false, Label = false, Note = false, Properties = false, Relations = false;
    bool RecycleBin = false, Detailed = false;
    const TMatchKey* ClassKey = nullptr;  // not owned; nullptr: no restriction
    const TMatchKey* RelationKey = nullptr;
    const TMatchKey* PropertyKey = nullptr;
};

// The rows of one answer of `search` (every child of the root is a row);
// EXmlError for a damaged answer.
std::vector<TSearchObjData> ReadSearchRows(std::string_view stream, int32_t solId);

// The parameter text of `search` for a page (0: the first) of pageSize rows.
std::string SearchParams(const TSearchSettings& settings, int pageIndex, int pageSize, std::string_view solId,
                         bool startWith, bool caseSensitive);

class TSearch4CMM : public TKODDataCMM {
public:
    explicit TSearch4CMM(int pageSize);
    ~TSearch4CMM() override;
    std::string ClassName() const override { return "TSearch4CMM"; }

    void SetSearch(const TSearchSettings& settings) { Settings = settings; }
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    // Only while idle: drops the rows and asks for the first page.
    void Execute() override;
    void Cancel() override;
    // Asks for the next page unless the last one was the end.
    bool SearchNextPage();

    // The connection's last search result file; false when it could not be written.
    bool SaveResultToFile();
    std::string ResultFileName() const;
    void LoadOptions(const std::string& prefix);
    void SaveOptions(const std::string& prefix) const;

    int PageSize() const { return pageSize_; }

    TSearchSettings Settings;
    bool CaseSensitive = false;
    bool StartWith = false;
    int PageIndex = 0;
    bool Complete = false;
    std::vector<TSearchObjData> Rows;
    // The failure of the last search (a text reply or an unreadable answer);
    // empty after one that succeeded.
    std::string ErrorText;

private:
    void SendPage();
    std::string OptionsSection(const std::string& prefix) const;
    int pageSize_;
};

}  // namespace kx
