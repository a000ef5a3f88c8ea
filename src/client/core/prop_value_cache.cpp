#include "client/core/prop_value_cache.h"

#include <algorithm>

#include "client/core/typed_values.h"
#include "common/logging/kx_assert.h"

namespace kx {

void TPropertyValuesEntry::Touch(TDateTime stamp) { lastChange_ = std::max(lastChange_, stamp); }

void TPropertyValuesEntry::Update(const TPropValueData& value) {
    auto found = std::find_if(values_.begin(), values_.end(),
                              [&](const TPropValueData& v) { return v.ValueId == value.ValueId; });
    if (found != values_.end()) values_.erase(found);
    auto at = std::upper_bound(values_.begin(), values_.end(), value,
                               [](const TPropValueData& a, const TPropValueData& b) { return a.OrderId < b.OrderId; });
    values_.insert(at, value);
    Touch(value.LastUpdate);
}

void TPropertyValuesEntry::Delete(int32_t valueId, TDateTime lastUpdate) {
    std::erase_if(values_, [&](const TPropValueData& v) { return v.ValueId == valueId; });
    Touch(lastUpdate);
}

void TPropertyValuesEntry::FillStrings(std::vector<std::string>& list, int kind, int specialKind) const {
    for (const TPropValueData& v : values_) list.push_back(FormatValueRange(v.Data, v.DataTo, v.Extension, kind, specialKind));
}

TPropertyValuesEntry* TPropertiesValues::Find(int32_t propertyId) const {
    auto it = entries_.find(propertyId);
    return it == entries_.end() ? nullptr : it->second.get();
}

TPropertyValuesEntry& TPropertiesValues::FindOrAdd(int32_t propertyId) {
    auto& slot = entries_[propertyId];
    if (!slot) slot = std::make_unique<TPropertyValuesEntry>(propertyId);
    return *slot;
}

void TRegList::Touch(TDateTime stamp) { lastChange_ = std::max(lastChange_, stamp); }

void TRegList::AddOrUpdate(const TRegListValue& value) {
    KxAssert(!value.Key.empty(), "Assertion failed: code list value without a key");
    auto found = std::find_if(values_.begin(), values_.end(), [&](const TRegListValue& v) { return v.Key == value.Key; });
    if (found != values_.end())
        *found = value;
    else
        values_.push_back(value);
    Touch(std::max(value.Inserted, value.LastUpdate));
}

void TRegList::Delete(const std::string& key, TDateTime inserted) {
    std::erase_if(values_, [&](const TRegListValue& v) { return v.Key == key; });
    Touch(inserted);
}

void TRegList::FillStrings(std::vector<std::string>& list) const {
    for (const TRegListValue& v : values_) list.push_back(v.Name);
}

TRegList* TRegLists::Find(int32_t typeId) const {
    auto it = lists_.find(typeId);
    return it == lists_.end() ? nullptr : it->second.get();
}

TRegList& TRegLists::FindOrAdd(int32_t typeId) {
    auto& slot = lists_[typeId];
    if (!slot) slot = std::make_unique<TRegList>(typeId);
    return *slot;
}

}  // namespace kx
