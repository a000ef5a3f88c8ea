#pragma once
// The program's own clipboard of records: windows that copy or cut records
// put their keys here (with parent key, label and a number each); windows
// that paste read them, with the session they came from and whether they are
// to be moved.
#include <cstdint>
#include <string>
#include <vector>

#include "common/records/rpl_key.h"

namespace kx {

class TKartexOpenDatabase;

class TInternalClipboard {
public:
    void Clear();
    bool IsEmpty() const { return !filled_; }
    int GetCount() const { return static_cast<int>(keys_.size()); }
    // The index of the new entry; no parent gives (0, 0).
    int Add(const TRPL_KEY& key, const TRPL_KEY* parent = nullptr, int32_t value = 0, const std::string& label = {});

    // Copy or cut: Clear, then these, then one Add per record.
    void SetFilled(TKartexOpenDatabase* source, bool cut);

    const TRPL_KEY& Key(int index) const { return keys_.at(index); }
    const TRPL_KEY& ParentKey(int index) const { return parents_.at(index); }
    const std::string& Label(int index) const { return labels_.at(index); }
    int32_t Value(int index) const { return values_.at(index); }
    TKartexOpenDatabase* Source() const { return source_; }
    bool IsCut() const { return cut_; }

private:
    TRPL_KEYS keys_, parents_;
    std::vector<std::string> labels_;
    std::vector<int32_t> values_;
    bool filled_ = false;
    bool cut_ = false;
    TKartexOpenDatabase* source_ = nullptr;  // not owned
};

// The one clipboard of the program.
TInternalClipboard& InternalClipboard();

}  // namespace kx
