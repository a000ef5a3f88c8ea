#pragma once
// The session's caches of property fixed values and of code lists, as far as
// the record readers fill them and the value routines list them. Their files
// and their full catalogue behaviour belong to the catalogs layer.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/client_records.h"
#include "common/text/date_time.h"

namespace kx {

// The fixed values of one property, in list order.
class TPropertyValuesEntry {
public:
    explicit TPropertyValuesEntry(int32_t propertyId) : propertyId_(propertyId) {}

    int32_t PropertyId() const { return propertyId_; }
    const TPropValues& Values() const { return values_; }
    // Newest change seen (update time of a value or of a deletion).
    TDateTime LastChange() const { return lastChange_; }

    // Adds the value or updates the one with the same ValueId; the list stays
    // ordered by OrderId (stable for equal orders).
    void Update(const TPropValueData& value);
    void Delete(int32_t valueId, TDateTime lastUpdate);
    // Display texts of the values (FormatValueRange by kind and special kind).
    void FillStrings(std::vector<std::string>& list, int kind, int specialKind) const;

private:
    void Touch(TDateTime stamp);

    int32_t propertyId_;
    TPropValues values_;
    TDateTime lastChange_ = 0;
};

class TPropertiesValues {
public:
    TPropertyValuesEntry* Find(int32_t propertyId) const;
    TPropertyValuesEntry& FindOrAdd(int32_t propertyId);
    size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    std::map<int32_t, std::unique_ptr<TPropertyValuesEntry>> entries_;
};

struct TRegListValue {
    std::string Key;
    std::string ParentKey;
    int32_t Level = 0;
    std::string NameShort, Name, NameLong, Note;
    int32_t SubtypeId = 0;
    TDateTime Inserted = 0;
    TDateTime LastUpdate = 0;
    std::string InsertedBy, LastUpdateBy;
};

// One code list (the values of one code-list type).
class TRegList {
public:
    explicit TRegList(int32_t typeId) : typeId_(typeId) {}

    int32_t TypeId() const { return typeId_; }
    const std::vector<TRegListValue>& Values() const { return values_; }
    TDateTime LastChange() const { return lastChange_; }

    // Adds or updates by Key; a value without a key text is an assertion error.
    void AddOrUpdate(const TRegListValue& value);
    void Delete(const std::string& key, TDateTime inserted);
    void FillStrings(std::vector<std::string>& list) const;

private:
    void Touch(TDateTime stamp);

    int32_t typeId_;
    std::vector<TRegListValue> values_;
    TDateTime lastChange_ = 0;
};

class TRegLists {
public:
    TRegList* Find(int32_t typeId) const;
    TRegList& FindOrAdd(int32_t typeId);
    size_t Count() const { return lists_.size(); }
    void Clear() { lists_.clear(); }

private:
    std::map<int32_t, std::unique_ptr<TRegList>> lists_;
};

}  // namespace kx
