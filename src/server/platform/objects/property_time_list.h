#pragma once
// The client's cache list of a cached property read: per property id the
// time of the newest offered value the client holds, in a balanced tree.
#include <cstdint>
#include <string_view>

#include "common/text/date_time.h"
#include "common/logging/errors.h"
#include "server/platform/objects/balanced_tree.h"

namespace kx {

class EPropertyListError : public EKxError {
public:
    using EKxError::EKxError;
};

class TPropertyItem : public TBinTreeItem {
public:
    TPropertyItem(int32_t key, TDateTime time) : Key(key), Time(time) {}
    int Compare(const TBinTreeItem& other) const override;
    void CopyTo(TBinTreeItem& other) const override;

    int32_t Key;
    TDateTime Time;
};

class TPropertyList : public TBinTree {
public:
    // false (and the stored time kept) when the key is present already.
    bool Add(int32_t key, TDateTime time);
    // Lines "id=yyyy-mm-dd hh:nn:ss" (CR LF or LF); empty lines are skipped;
    // a key or time that does not convert raises EPropertyListError.
    void LoadFromText(std::string_view text);
    // true and the time when the key is present; time unchanged otherwise.
    bool Find(int32_t key, TDateTime& time) const;
    size_t Count() const { return count_; }
    void ClearItems() {
        Clear();
        count_ = 0;
    }

private:
    size_t count_ = 0;
};

}  // namespace kx
