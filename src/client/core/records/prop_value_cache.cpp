/*
 * Keeps lists of values by property and turns them into cache bytes and back. TPropertiesValues
 * owns the lists in lists_ and finds them by id through index_. Each TPropertyValues likewise owns
 * its values in values_ and keeps plain pointers to them in byId_, so both containers of a pair
 * have to change together. Edits reach the owner through MarkModified, while Raise moves a list's
 * stamp forward. SaveToBytes and LoadFromBytes handle the header and the count and leave the
 * records to SaveToStream and CreateFromStream, which must agree on the order of fields.
 */
#include "client/core/records/prop_value_cache.h"

#include <algorithm>
#include <cstdio>

#include "client/core/records/cache_file_stream.h"
#include "client/core/records/reg_lists.h"

namespace kx {

namespace {

// Both headers have 28 characters. LoadFromBytes checks the size against kHeaderV2 for either
// format, so they have to stay equally long.
constexpr std::string_view kHeaderV1 = "QRV PROP_VALUES CACHE V1    ";
constexpr std::string_view kHeaderV2 = "QRV PROP_VALUES CACHE V2    ";
constexpr size_t kMinPropertyBytes = 4 + 8 + 4;
// 36 bytes: three 4-byte numbers, an 8-byte stamp and 4 bytes for each of the four texts. A change
// to the value record has to be counted here too.
constexpr size_t kMinValueBytes = 4 + 4 + 4 + 8 + 4 * 4;

std::string_view HeaderOf(int format) { return format == 1 ? kHeaderV1 : kHeaderV2; }

// Zeros pad the number to 8 digits so that text order equals number order from 0 to 99999999: 7
// gives "00000007", which sorts before "00000012".
std::string OrderKey(int32_t orderId) {
    char key[16];
    std::snprintf(key, sizeof key, "%8.8d", orderId);
    return key;
}

}  // namespace

// ---- the values of one property ----

TPropertyValues::TPropertyValues(TPropertiesValues* owner, int32_t propertyId)
    : owner_(owner), propertyId_(propertyId), format_(owner ? owner->Format : 2) {}

// The stamp never goes back: an older change leaves it as it is.
void TPropertyValues::Raise(TDateTime stamp) { lastUpdate_ = std::max(lastUpdate_, stamp); }

void TPropertyValues::MarkModified() {
    if (owner_) owner_->Modified = true;
}

const TPropertyValue* TPropertyValues::FindById(int32_t valueId) const {
    const auto it = byId_.find(valueId);
    return it == byId_.end() ? nullptr : it->second;
}

// A nonzero valueId finds its entry by id alone, whatever its order; with id 0 the first entry
// under the same order key is updated. The returned reference survives later additions and
// sorting, since values_ holds pointers to the values.
TPropertyValue& TPropertyValues::AddOrUpdateValue(int32_t orderId, int32_t valueId, const std::string& dataBinary,
                                                  const std::string& extension, const std::string& dataTo,
                                                  const std::string& data, TDateTime lastUpdate, int32_t systemFlag) {
    const std::string key = OrderKey(orderId);
    auto entry = values_.end();
    if (valueId != 0) {
        if (const auto it = byId_.find(valueId); it != byId_.end())
            entry = std::find_if(values_.begin(), values_.end(), [&](const auto& e) { return e.second.get() == it->second; });
    } else {
        entry = std::find_if(values_.begin(), values_.end(), [&](const auto& e) { return e.first == key; });
    }
    const bool added = entry == values_.end();
    if (added) {
        auto value = std::make_unique<TPropertyValue>();
        value->PVALUE_ID = valueId;
        values_.emplace_back(key, std::move(value));
        // Taken anew because emplace_back may have moved the storage of the vector.
        entry = values_.end() - 1;
        if (valueId != 0) byId_[valueId] = entry->second.get();
    }
    TPropertyValue* value = entry->second.get();
    const bool moved = !added && value->ORDER_ID != orderId;
    value->ORDER_ID = orderId;
    value->SYSTEM_FLAG = systemFlag;
    value->LAST_UPDATE = lastUpdate;
    value->DATA = data;
    value->DATA_TO = dataTo;
    value->EXTENSION = extension;
    value->DATA_BINARY = dataBinary;
    Raise(lastUpdate);
    // The key has to follow ORDER_ID before sorting. Equal keys keep their earlier sequence, and
    // byId_ stays valid because only the pointers change places.
    if (moved) {
        entry->first = key;
        std::stable_sort(values_.begin(), values_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    MarkModified();
    return *value;
}

// The stamp rises even when the id is unknown and the answer is false.
bool TPropertyValues::DeleteValue(int32_t valueId, TDateTime stamp) {
    Raise(stamp);
    const auto it = byId_.find(valueId);
    if (it == byId_.end()) return false;
    // The map entry supplies the pointer to compare with, so it is erased only afterwards.
    std::erase_if(values_, [&](const auto& e) { return e.second.get() == it->second; });
    byId_.erase(it);
    MarkModified();
    return true;
}

// Leaves lastUpdate_ and the owner's Modified as they were.
void TPropertyValues::Clear() {
    byId_.clear();
    values_.clear();
}

void TPropertyValues::SaveToStream(TCacheFileWriter& out) const {
    out.Int32(propertyId_);
    out.DateTime(lastUpdate_);
    out.Int32(GetCount());
    for (const auto& [key, v] : values_) {
        out.Int32(v->PVALUE_ID);
        out.Int32(v->SYSTEM_FLAG);
        out.Int32(v->ORDER_ID);
        out.DateTime(v->LAST_UPDATE);
        out.String(v->DATA);
        out.String(v->DATA_TO);
        out.String(v->EXTENSION);
        out.String(v->DATA_BINARY);
    }
}

// Reads the fields in the order SaveToStream writes them, one statement each, since the order of
// reads is the file layout. Values keep their file order, and Modified is not touched. The list's
// stamp ends as the newest of its stored stamp and those of its values.
std::unique_ptr<TPropertyValues> TPropertyValues::CreateFromStream(TPropertiesValues* owner, TCacheFileReader& in) {
    auto list = std::make_unique<TPropertyValues>(owner, in.Int32());
    list->lastUpdate_ = in.DateTime();
    for (int32_t n = in.Count(kMinValueBytes); n > 0; --n) {
        auto v = std::make_unique<TPropertyValue>();
        v->PVALUE_ID = in.Int32();
        v->SYSTEM_FLAG = in.Int32();
        v->ORDER_ID = in.Int32();
        v->LAST_UPDATE = in.DateTime();
        v->DATA = in.String();
        v->DATA_TO = in.String();
        v->EXTENSION = in.String();
        v->DATA_BINARY = in.String();
        if (v->PVALUE_ID == 0) throw ECacheFileFormat("Chybný soubor PVD");
        if (!list->byId_.emplace(v->PVALUE_ID, v.get()).second) throw ECacheFileFormat("Chybný soubor PVD");
        list->Raise(v->LAST_UPDATE);
        list->values_.emplace_back(OrderKey(v->ORDER_ID), std::move(v));
    }
    return list;
}

// ---- the cache ----

void TPropertiesValues::Clear() {
    index_.clear();
    lists_.clear();
}

TPropertyValues* TPropertiesValues::FindValues(int32_t propertyId) const {
    const auto it = index_.find(propertyId);
    return it == index_.end() ? nullptr : it->second;
}

TPropertyValues* TPropertiesValues::AddList(std::unique_ptr<TPropertyValues> list) {
    // The index takes the plain pointer before the list is moved away. When the id is refused, the
    // exception destroys the new list and both containers stay unchanged.
    if (!index_.emplace(list->PropertyId(), list.get()).second)
        throw ECacheFileFormat("Chybný soubor PVD");  // an id may occur once
    lists_.push_back(std::move(list));
    return lists_.back().get();
}

// Sets Modified even when the list already exists; FindValues is the lookup without that effect.
TPropertyValues* TPropertiesValues::ForceValues(int32_t propertyId) {
    Modified = true;
    if (TPropertyValues* list = FindValues(propertyId)) return list;
    return AddList(std::make_unique<TPropertyValues>(this, propertyId));
}

// Each part starts with a comma, so the result can follow other quoted parameters: prefix "P" and
// property 12 give a comma, then "P12=stamp" in quotes. Lists with stamp 0 are left out, unlike in
// WriteStateToStream.
std::string TPropertiesValues::SaveStateToParams(std::string_view prefix) const {
    std::string text;
    for (const auto& list : lists_)
        if (list->LastUpdate() != 0)
            text += ",\"" + std::string(prefix) + std::to_string(list->PropertyId()) + "=" +
                    CacheStampText(list->LastUpdate()) + "\"";
    return text;
}

std::string TPropertiesValues::WriteStateToStream() const {
    if (lists_.empty()) return "\r\n";
    std::string text;
    for (const auto& list : lists_)
        text += std::to_string(list->PropertyId()) + "=" + CacheStampText(list->LastUpdate()) + "\r\n";
    return text;
}

std::string TPropertiesValues::SaveToBytes() const {
    TCacheFileWriter out;
    out.Bytes(HeaderOf(Format));
    out.Int32(Count());
    for (const auto& list : lists_) list->SaveToStream(out);
    return out.Data();
}

bool TPropertiesValues::LoadFromBytes(std::string_view bytes, int format) {
    Clear();
    // Set before any list is read, because the TPropertyValues constructor copies the owner's
    // Format. It stays set when loading fails, so a later save uses this format.
    Format = format;
    TCacheFileReader in(bytes);
    if (bytes.size() < kHeaderV2.size() || !in.Skip(HeaderOf(format))) return false;
    try {
        for (int32_t n = in.Count(kMinPropertyBytes); n > 0; --n) AddList(TPropertyValues::CreateFromStream(this, in));
    } catch (const ECacheFileFormat&) {
        // Drops the lists read before the damaged record, so that no partial cache remains.
        Clear();
        return false;
    }
    return true;
}

}  // namespace kx
