#pragma once
// The session's cache of property values: for each property whose values are
// chosen from a list, the allowed values with the newest change stamp seen,
// kept between sessions in the property-value cache file (.pvd) so that the
// server only sends what changed.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text/date_time.h"

namespace kx {

class TCacheFileReader;
class TCacheFileWriter;
struct TConnectionRec;
struct TDbVersionParts;

struct TPropertyValue {
    int32_t PVALUE_ID = 0;
    int32_t SYSTEM_FLAG = 0;
    int32_t ORDER_ID = 0;
    TDateTime LAST_UPDATE = 0;
    std::string DATA, DATA_TO, EXTENSION, DATA_BINARY;
};

class TPropertiesValues;

class TPropertyValues {
public:
    TPropertyValues(TPropertiesValues* owner, int32_t propertyId);

    int32_t PropertyId() const { return propertyId_; }
    TDateTime LastUpdate() const { return lastUpdate_; }
    int Format() const { return format_; }
    int GetCount() const { return static_cast<int>(values_.size()); }
    const TPropertyValue& GetValue(int i) const { return *values_[static_cast<size_t>(i)].second; }
    const TPropertyValue* FindById(int32_t valueId) const;

    TPropertyValue& AddOrUpdateValue(int32_t orderId, int32_t valueId, const std::string& dataBinary,
                                     const std::string& extension, const std::string& dataTo, const std::string& data,
                                     TDateTime lastUpdate, int32_t systemFlag);
    bool DeleteValue(int32_t valueId, TDateTime stamp);
    // Clears lines, then the display text of each value's DATA.
    void FillStrings(std::vector<std::string>& lines, int kind, int specialKind) const;
    void Clear();

    void SaveToStream(TCacheFileWriter& out) const;
    // One property record; ECacheFileFormat when it is cut or holds a value
    // of id 0 or an id twice.
    static std::unique_ptr<TPropertyValues> CreateFromStream(TPropertiesValues* owner, TCacheFileReader& in);

private:
    void Raise(TDateTime stamp);
    void MarkModified();

    TPropertiesValues* owner_;
    int32_t propertyId_;
    TDateTime lastUpdate_ = 0;
    int format_ = 2;
    // In list order, each under its order key ("%8.8d" of ORDER_ID).
    std::vector<std::pair<std::string, std::unique_ptr<TPropertyValue>>> values_;
    std::map<int32_t, TPropertyValue*> byId_;
};

class TPropertiesValues {
public:
    TPropertiesValues() = default;
    TPropertiesValues(const TPropertiesValues&) = delete;
    TPropertiesValues& operator=(const TPropertiesValues&) = delete;

    void Clear();
    int Count() const { return static_cast<int>(lists_.size()); }
    TPropertyValues* Items(int i) const { return lists_[static_cast<size_t>(i)].get(); }
    TPropertyValues* FindValues(int32_t propertyId) const;
    TPropertyValues* ForceValues(int32_t propertyId);
    TPropertyValues* AddValues(int32_t propertyId) { return ForceValues(propertyId); }

    std::string SaveStateToParams(std::string_view prefix) const;
    // name=value lines (property id = stamp), CR LF after each; one empty line when empty.
    std::string WriteStateToStream() const;

    // 2 from server version 4.0.0.4 on, else 1.
    static int FormatFor(const TDbVersionParts& version);
    static std::string GetCacheFileName(const TConnectionRec& connection, int solutionId, std::string_view folder);
    std::string SaveToBytes() const;
    // Reads bytes written in that format (1 or 2). False when they are
    // foreign or damaged: the cache is then empty.
    bool LoadFromBytes(std::string_view bytes, int format);
    // Through a temporary file; the file is deleted when writing fails.
    bool SaveToFile(const std::string& fileName) const;
    // A foreign, outdated or damaged file is deleted and the cache stays empty.
    void LoadFromFile(const std::string& fileName, const TDbVersionParts& version);

    int Format = 2;
    bool Modified = false;

private:
    TPropertyValues* AddList(std::unique_ptr<TPropertyValues> list);

    std::vector<std::unique_ptr<TPropertyValues>> lists_;
    std::map<int32_t, TPropertyValues*> index_;
};

}  // namespace kx
