#pragma once
// The rows of the selections and locks windows' objects list, without the
// widget: loading a DATASET of objects under a set operation, adding rows
// with or without reusing a row of the same key, the deleted marks and the
// documents the windows save and send. Rows keep their order of arrival; a
// hidden row stays (it counts and takes part in the commands over all rows)
// but is neither shown nor saved.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/records/object_records.h"

namespace kx {

class XmlNode;

// How a loaded document meets the rows.
enum TObjectsOperation : uint8_t {
    ooReplace = 0,
    ooUnion = 1,
    ooIntersection = 2,
    ooSymmetricDifference = 3,
    ooDifference = 4,
};

struct TObjectRow {
    TObjectData Data;
    bool Visible = true;
};

// Fills data from one R element: both generations' column names, numbers
// 0 when not a number; the image index is left to the caller.
void ReadObjectRow(const XmlNode& row, TObjectData& data);

class TObjectRows {
public:
    // The image index of an icon key (the session's cached icons).
    using TImageOf = std::function<int32_t(const TRPL_KEY& iconKey)>;
    // Elements counted so far and the number of the root's children.
    using TProgress = std::function<void(size_t done, size_t total)>;

    size_t Count() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    TObjectRow& operator[](size_t i) { return rows_[i]; }
    const TObjectRow& operator[](size_t i) const { return rows_[i]; }
    const std::vector<TObjectRow>& Rows() const { return rows_; }

    void Clear();
    // Loads a DATASET in mode; false (rows as far as they came) when the
    // document cannot be read. progress is called every 50 elements.
    bool LoadObjects(std::string_view stream, uint8_t mode, const TImageOf& imageOf = {},
                     const TProgress& progress = {});
    // The first row whose key is the same (IDs equal, DbIDs equal or one 0); -1 none.
    long FindObjectRow(const TRPL_KEY& key) const;
    // A new row, or with reuse the row of the same key made visible again;
    // its index.
    size_t AddObjectRow(const TObjectData& data, bool reuse);
    // Removes the rows at the indexes (any order, duplicates allowed).
    void Erase(std::vector<size_t> indexes);
    void HideAll();

    // The content of a selection: one R per visible row with a key.
    std::string WriteObjectsDataset() const;
    // Marks deleted the rows whose key is in a packed array of 8-byte keys
    // (DbID, ID; little-endian int32), unmarks the others; the rows changed.
    std::vector<size_t> ApplyDeletedKeys(std::string_view keys);
    // The undelete document of the rows among indexes whose state flag is 1;
    // empty when there is none.
    std::string UndeleteDocument(const std::vector<size_t>& indexes) const;
    // The rows of the restored records lose their deleted mark; the rows changed.
    std::vector<size_t> ApplyRestoredRecords(std::string_view stream, int dbVersion);

private:
    void Index(size_t i);
    void Reindex();
    long Find(const TRPL_KEY& key, const std::vector<bool>* gone) const;

    std::vector<TObjectRow> rows_;
    // Row indexes by object ID, in row order.
    std::unordered_map<int64_t, std::vector<size_t>> byId_;
};

}  // namespace kx
