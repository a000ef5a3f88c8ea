#pragma once
// The Outlook synchronisation setting of a database as the session fetches
// it: the configuration rows of section "OutlSync.Setting". Only what the
// session needs: read the rows, and keep those of one solution.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/records/rpl_key.h"

namespace kx {

class TOutlSyncSetting {
public:
    using TRow = std::vector<std::pair<std::string, std::string>>;  // column, text

    void Clear() { rows_.clear(); }
    // The rows of a configuration DATASET; false when none could be read.
    bool LoadFromStream(std::string_view stream);
    // Keeps the rows of that solution (and rows that name none).
    void RemoveClass(int solId);
    const std::vector<TRow>& Rows() const { return rows_; }
    // Whether the class is synchronised as appointments, tasks or contacts.
    // The class lists inside the rows are not read yet, so none is.
    bool HasSyncClass(const TRPL_KEY& /*classKey*/) const { return false; }

private:
    std::vector<TRow> rows_;
};

}  // namespace kx
