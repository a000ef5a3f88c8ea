#pragma once
// The rows of a definition editor's list with their change marks: 0 as
// loaded, 1 added in this window, 2 changed. A loaded row the user removes is
// only hidden (the save still has to name it); an added row removed again is
// dropped, so it leaves no trace. Shared by the class, property and relation
// editors; T is any record with a Key (properties, relations, classes).
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/records/rpl_key.h"

namespace kx {

enum TChangeMark : uint8_t {
    cmLoaded = 0,
    cmAdded = 1,
    cmChanged = 2,
};

template <class T>
struct TMarkedRow {
    T Data{};
    uint8_t Mark = cmLoaded;
    bool Hidden = false;
};

template <class T>
class TChangeMarkList {
public:
    using Row = TMarkedRow<T>;

    void Clear() { rows_.clear(); }

    // Replaces the rows by a loaded list; mark is cmAdded when a new record
    // takes them over from its parent.
    void Load(std::vector<T> records, uint8_t mark = cmLoaded) {
        rows_.clear();
        rows_.reserve(records.size());
        for (auto& record : records) rows_.push_back(Row{std::move(record), mark, false});
    }

    // Index of the row of that key, hidden or not; -1 when none.
    std::ptrdiff_t Find(const TRPL_KEY& key) const {
        for (size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].Data.Key == key) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }

    // A picked or dropped record: a removed row of its key comes back with
    // its old values and mark, a listed one stays as it is, anything else is
    // appended as added. Returns the row's index.
    size_t Add(const T& record) {
        const std::ptrdiff_t found = Find(record.Key);
        if (found >= 0) {
            rows_[static_cast<size_t>(found)].Hidden = false;
            return static_cast<size_t>(found);
        }
        rows_.push_back(Row{record, cmAdded, false});
        return rows_.size() - 1;
    }

    // A row without a stored key yet (a new value): always a row of its own.
    size_t Append(const T& record) {
        rows_.push_back(Row{record, cmAdded, false});
        return rows_.size() - 1;
    }

    // Added rows are dropped, the others hidden. Indexes after an added row
    // move down by one.
    void Remove(size_t index) {
        if (index >= rows_.size()) return;
        if (rows_[index].Mark == cmAdded)
            rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
        else
            rows_[index].Hidden = true;
    }

    void RemoveAll() {
        for (size_t i = rows_.size(); i-- > 0;) Remove(i);
    }

    void ShowAll() {
        for (auto& row : rows_) row.Hidden = false;
    }

    // A detail edit: a loaded row becomes changed; added rows stay added.
    void MarkChanged(size_t index) {
        if (index < rows_.size() && rows_[index].Mark == cmLoaded) rows_[index].Mark = cmChanged;
    }

    // Some row is hidden or carries a mark.
    bool HasChanges() const {
        for (const auto& row : rows_)
            if (row.Hidden || row.Mark != cmLoaded) return true;
        return false;
    }

    size_t VisibleCount() const {
        size_t count = 0;
        for (const auto& row : rows_) count += row.Hidden ? 0 : 1;
        return count;
    }

    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    Row& operator[](size_t index) { return rows_[index]; }
    const Row& operator[](size_t index) const { return rows_[index]; }
    const std::vector<Row>& rows() const { return rows_; }
    std::vector<Row>& rows() { return rows_; }

private:
    std::vector<Row> rows_;
};

// A checked list (the themes of a class): checking or unchecking moves the
// mark so that undoing a change leaves none. Unchecked: 0 -> 2, 1 -> 0;
// checked: 0 -> 1, 2 -> 0.
inline uint8_t CheckedRowMark(uint8_t mark, bool checked) {
    if (checked) return mark == cmLoaded ? cmAdded : (mark == cmChanged ? cmLoaded : mark);
    return mark == cmLoaded ? cmChanged : (mark == cmAdded ? cmLoaded : mark);
}

// A theme of a definition's check list (3.x databases).
struct TThemeCheckRow {
    TRPL_KEY Key;
    bool Checked = false;
    uint8_t Mark = cmLoaded;
};

inline bool ThemesChanged(const std::vector<TThemeCheckRow>& rows) {
    for (const auto& row : rows)
        if (row.Mark != cmLoaded) return true;
    return false;
}

// Checks or unchecks one row; answers whether the list still holds changes.
inline bool CheckThemeRow(std::vector<TThemeCheckRow>& rows, size_t index, bool checked) {
    if (index < rows.size() && rows[index].Checked != checked) {
        rows[index].Checked = checked;
        rows[index].Mark = CheckedRowMark(rows[index].Mark, checked);
    }
    return ThemesChanged(rows);
}

// A stored array kind outside 0..3 counts as the default.
inline uint8_t ValidArrayKind(int kind) {
    return kind >= 0 && kind <= 3 ? static_cast<uint8_t>(kind) : 0;
}

}  // namespace kx
