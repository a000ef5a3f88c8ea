#include "common/ui/tabs/pw_tab_region_cache.h"

namespace kx {
namespace {
void CheckRegionCapacity(int capacity) {
    if (capacity == 0 || capacity < -1)
        throw EPwTabControlError("Capacity must be -1 (to cache all regions) or > 0");
}
}  // namespace

TPwTabRegionCache::TPwTabRegionCache(int capacity) : capacity_(capacity) { CheckRegionCapacity(capacity); }

void TPwTabRegionCache::SetCapacity(int capacity) {
    CheckRegionCapacity(capacity);
    capacity_ = capacity;
    Trim();
}

const QRegion* TPwTabRegionCache::Find(const TPwRect& rect) {
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->first == rect) {
            items_.splice(items_.begin(), items_, it);
            return &items_.front().second;
        }
    return nullptr;
}

const QRegion& TPwTabRegionCache::Add(const TPwRect& rect, QRegion region) {
    items_.emplace_front(rect, std::move(region));
    Trim();
    return items_.front().second;
}

void TPwTabRegionCache::Trim() {
    if (capacity_ < 0) return;
    while (static_cast<int>(items_.size()) > capacity_) items_.pop_back();
}

}  // namespace kx
