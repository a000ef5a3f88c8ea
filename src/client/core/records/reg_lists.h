#pragma once
// The code lists of one session: server-defined registers of values with
// subtypes and a tree of values, filled from server rows and kept between
// sessions in the code-list cache file (.rld), so that the next session only
// asks for what changed.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/date_time.h"

namespace kx {

class TCacheFileReader;
class TCacheFileWriter;
class XmlNode;
struct TConnectionRec;

struct TSubTypeValue {
    int32_t TYPE_ID = 0;
    int32_t SUBTYPE_ID = 0;
    bool SELECTABLE = false;
    std::string NAME;
    TDateTime INSERTED = 0, LAST_UPDATE = 0;
    std::string INSERTED_UN, LAST_UPDATE_UN;

    void Save(TCacheFileWriter& out) const;
    void Load(TCacheFileReader& in);
    void LoadFromXMLRow(const XmlNode& row);
    void CopyTo(TSubTypeValue& target) const { target = *this; }
};

enum class TXmlRowFormat { fmtRegList, fmtProperty };

class TRegListValue {
public:
    std::string LIST_ID;
    std::string LIST_PARENT_ID;
    int32_t LIST_LEVEL = 0;
    std::string NAME_SHORT, NAME, NAME_LONG, NOTE;
    int32_t SUBTYPE_ID = 0;
    TDateTime INSERTED = 0, LAST_UPDATE = 0;
    std::string INSERTED_UN, LAST_UPDATE_UN;
    // Created on the client: no server key yet.
    bool insert = false;
    // For editors and scripts; the cache neither sets nor reads them.
    bool deleted = false;
    bool Modified = false;

    int Count() const { return static_cast<int>(children_.size()); }
    TRegListValue* Items(int i) const { return children_[static_cast<size_t>(i)]; }
    void Add(TRegListValue* child) { children_.push_back(child); }
    // The descendants, depth-first, each as LIST_LEVEL blanks, NAME_SHORT,
    // " - " and NAME; objects (when given) gets the integer of each LIST_ID.
    void AssignToStrings(std::vector<std::string>& lines, std::vector<int64_t>* objects = nullptr) const;
    void SaveToXMLRow(XmlNode& row, TXmlRowFormat format) const;
    void LoadFromXMLRow(const XmlNode& row);

    void Save(TCacheFileWriter& out) const;
    void Load(TCacheFileReader& in);

private:
    friend class TRegList;
    std::vector<TRegListValue*> children_;  // owned by the list
};

class TRegLists;

class TRegList {
public:
    TRegList(TRegLists* owner, int32_t typeId) : owner_(owner), REG_TYPE_ID(typeId) {}
    // Reads one list record; ECacheFileFormat when it is cut or damaged.
    static std::unique_ptr<TRegList> CreateFromStream(TRegLists* owner, TCacheFileReader& in);
    void SaveToStream(TCacheFileWriter& out) const;

    // Reads a value row; "invalid row key of reg. list" (EKxError) without a
    // key or with key "0"; a row not named R is left out (nullptr).
    TRegListValue* LoadRowFromXML(const XmlNode& row);
    // Subtype rows of a REG_LIST_SUBTYPES element; a row without SUBTYPE_ID is skipped.
    void LoadSubTypesFromXML(const XmlNode& subtypes);

    TRegListValue* AppendValue(const TRegListValue& fields);
    TRegListValue* AppendValue2(std::unique_ptr<TRegListValue> value);
    TRegListValue* UpdateValue(const TRegListValue& fields);
    TRegListValue* FindByKey(std::string_view key) const;
    bool DeleteByKey(std::string_view key, TDateTime stamp);
    bool Delete(TRegListValue* value, TDateTime stamp);
    void AssignToStrings(std::vector<std::string>& lines, std::vector<int64_t>* objects = nullptr) const;
    void FillStrings(std::vector<std::string>& lines) const { AssignToStrings(lines); }

    int Count() const { return static_cast<int>(values_.size()); }
    int RootCount() const { return static_cast<int>(roots_.size()); }
    int SubTypesCount() const { return static_cast<int>(subTypes_.size()); }
    TRegListValue* Values(int i) const { return values_[static_cast<size_t>(i)].get(); }
    TRegListValue* RootValues(int i) const { return roots_[static_cast<size_t>(i)]; }
    TSubTypeValue* SubTypes(int i) const { return subTypes_[static_cast<size_t>(i)].get(); }
    void Clear();
    // Frees the values; the subtypes (from the list of types) stay.
    void ClearValues();
    // The values of a regList answer replace the list's; its LAST_UPDATE
    // becomes the list's. A value row without a key raises (EKxError) with
    // the values read so far kept.
    void LoadValuesFromXML(const XmlNode& root);
    // Emptied and known again only by its type: the next use reads it.
    void MarkToReadAgain();
    bool MustReadAgain() const { return Dummy; }
    // After a saved document: values marked deleted go, changed marks clear.
    void SettleSavedChanges();
    TRegLists* Owner() const { return owner_; }

private:
    // The adding rule shared by every add operation.
    TRegListValue* Add(std::unique_ptr<TRegListValue> value);
    static bool IsInSubtree(const TRegListValue& top, const TRegListValue* value);
    void AddSubType(std::unique_ptr<TSubTypeValue> subtype);
    size_t LowerBound(std::string_view key) const;
    void Raise(TDateTime stamp);

    TRegLists* owner_;
    std::vector<std::unique_ptr<TRegListValue>> values_;  // sorted by LIST_ID, case ignored
    std::vector<TRegListValue*> roots_;
    // Values whose parent is not in the list (yet).
    std::vector<TRegListValue*> orphans_;
    std::vector<std::unique_ptr<TSubTypeValue>> subTypes_;  // sorted by the text of SUBTYPE_ID

public:
    int32_t REG_TYPE_ID;
    std::string Name;
    TDateTime LAST_UPDATE = 0;
    // Known only from the list of code-list types: never written, never reported.
    bool Dummy = false;
};

class TRegLists {
public:
    TRegLists() = default;
    TRegLists(const TRegLists&) = delete;
    TRegLists& operator=(const TRegLists&) = delete;

    void Clear();
    int Count() const { return static_cast<int>(lists_.size()); }
    TRegList* Items(int i) const { return lists_[static_cast<size_t>(i)].get(); }
    TRegList* getRegTypeID(int32_t typeId) const;
    TRegList* addRegTypeID(int32_t typeId);
    TRegList* FindList(int32_t typeId) const { return getRegTypeID(typeId); }
    TRegList* ForceList(int32_t typeId) { return addRegTypeID(typeId); }

    // A code-list type row (TYPE_ID, NAME, REG_LIST_SUBTYPES); a row not named R is left out.
    void LoadRowFromXML(const XmlNode& row);
    // ,"<prefix><id>=<stamp>" for every list with values and a stamp.
    std::string SaveStateToParams(std::string_view prefix) const;

    static std::string GetFileName(const TConnectionRec& connection, int solutionId, std::string_view folder);
    // The cache file's bytes, and the cache from them. A damaged file never
    // raises: the lists read before the damage stay.
    std::string SaveToBytes() const;
    void LoadFromBytes(std::string_view bytes);
    // Replaces the file through a temporary one; a failed write is ignored.
    void Save(const std::string& fileName) const;
    void Load(const std::string& fileName);

private:
    TRegList* AddList(std::unique_ptr<TRegList> list);

    std::vector<std::unique_ptr<TRegList>> lists_;
    std::map<int32_t, TRegList*> index_;
};

// The stamp form of the state parameters: "yyyy-mm-dd hh:mm:ss.zzz0".
std::string CacheStampText(TDateTime stamp);

}  // namespace kx
