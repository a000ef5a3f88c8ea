#include "server/platform/objects/property_time_list.h"

#include <charconv>
#include <memory>

#include "common/text/time_utils.h"

namespace kx {

int TPropertyItem::Compare(const TBinTreeItem& other) const {
    const int32_t otherKey = static_cast<const TPropertyItem&>(other).Key;
    return otherKey > Key ? 1 : (otherKey < Key ? -1 : 0);
}

void TPropertyItem::CopyTo(TBinTreeItem& other) const {
    auto& item = static_cast<TPropertyItem&>(other);
    item.Key = Key;
    item.Time = Time;
}

bool TPropertyList::Add(int32_t key, TDateTime time) {
    std::unique_ptr<TBinTreeItem> item = std::make_unique<TPropertyItem>(key, time);
    bool found = false, grew = false;
    TBinTreeItem* existing = nullptr;
    Insert(item, Root, found, grew, existing);
    if (!found) ++count_;
    return !found;
}

void TPropertyList::LoadFromText(std::string_view text) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        std::string_view keyText = eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
        std::string_view timeText = eq == std::string_view::npos ? line : line.substr(eq + 1);
        while (!keyText.empty() && keyText.front() == ' ') keyText.remove_prefix(1);
        while (!keyText.empty() && keyText.back() == ' ') keyText.remove_suffix(1);
        int32_t key = 0;
        auto [ptr, ec] = std::from_chars(keyText.data(), keyText.data() + keyText.size(), key);
        if (keyText.empty() || ec != std::errc() || ptr != keyText.data() + keyText.size())
            throw EPropertyListError("'" + std::string(keyText) + "' is not a valid integer value");
        TDateTime time = 0;
        try {
            time = DEF_DateTimeFormatToDateTime(timeText);
        } catch (const std::exception& e) {
            throw EPropertyListError(e.what());
        }
        Add(key, time);
    }
}

bool TPropertyList::Find(int32_t key, TDateTime& time) const {
    const TPropertyItem probe(key, 0);
    const auto* item = static_cast<const TPropertyItem*>(TBinTree::Find(probe));
    if (!item) return false;
    time = item->Time;
    return true;
}

}  // namespace kx
