#pragma once
// Tab regions by the tab's client rectangle, most recently used first.
#include <QRegion>

#include <list>
#include <utility>

#include "common/ui/tabs/pw_tab_types.h"

namespace kx {

class TPwTabRegionCache {
public:
    // -1 keeps every region; 0 and below -1 raise EPwTabControlError.
    explicit TPwTabRegionCache(int capacity);
    int Capacity() const { return capacity_; }
    void SetCapacity(int capacity);
    int Count() const { return static_cast<int>(items_.size()); }
    // The cached region, moved to the front; null when not cached.
    const QRegion* Find(const TPwRect& rect);
    // New entries go to the front; beyond the capacity the oldest goes.
    const QRegion& Add(const TPwRect& rect, QRegion region);
    void Clear() { items_.clear(); }

private:
    void Trim();
    int capacity_;
    std::list<std::pair<TPwRect, QRegion>> items_;
};

}  // namespace kx
