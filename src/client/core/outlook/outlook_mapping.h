#pragma once
// Which objects and classes of the records system correspond to mail-client
// items, and which property carries which item field. Filled from DATASET
// rows, from the shared records the pickers hand over, and from the
// name=value lines in which the synchronisation setting keeps its class lists.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/rpl_key.h"

namespace kx {

class XmlNode;
struct TObjectData;
struct TClassData;
struct TPropertyData;

// Splits at the first separator into two whole numbers (a part that is no
// number gives 0); without the separator the whole text is b and a is 0.
void StrToKeyPair(std::string_view text, int& a, int& b, char separator);

class TObjectDB {
public:
    virtual ~TObjectDB() = default;

    int SolID = 0;
    int ObjectID = 0;  // 0: no object
    std::string Name;
    int ClassSolID = 0;
    int ClassID = 0;
    std::string ClassName;
    int IconID = 0;

    virtual bool LoadFromRow(const XmlNode& row);
    virtual bool SaveToRow(const XmlNode& row);
    virtual bool AssignFrom(const TObjectData& data);
    virtual bool AssignTo(TObjectData& data) const;

    void SetName(const std::string& name) { Name = name; }
    // "sol;id"
    void SetKeyText(std::string_view text) { StrToKeyPair(text, SolID, ObjectID, ';'); }
    std::string GetKeyText() const;
    TRPL_KEY GetKey() const { return {SolID, ObjectID}; }
    void Clear();
    void ClearKey();
};

class TPropertyDB {
public:
    virtual ~TPropertyDB() = default;

    int PropertyID = 0;  // 0: the item field is not mapped
    std::string Name;
    int Kind = 0;
    int SpecialKind = 0;

    virtual bool LoadFromRow(const XmlNode& row);
    virtual bool SaveToRow(const XmlNode& row);
    virtual bool AssignFrom(const TPropertyData& data);
    virtual bool AssignTo(TPropertyData& data) const;

    void Clear();
    // The number after the first ","; a text without "," is the id itself.
    void SetMappingText(std::string_view text);
    std::string GetMappingText() const { return "0," + std::to_string(PropertyID); }
};

using TNameValueLines = std::vector<std::string>;

class TClassDB {
public:
    TClassDB() = default;
    virtual ~TClassDB() = default;
    TClassDB(const TClassDB&) = delete;
    TClassDB& operator=(const TClassDB&) = delete;

    int SolID = 0;
    int ClassID = 0;  // 0: no class
    std::string Name;
    int IconID = 0;
    int ImageIndex = -1;

    // The mapped property of the item field with that index; nullptr outside.
    virtual TPropertyDB* GetProperty(int index);
    const TPropertyDB* GetProperty(int index) const { return const_cast<TClassDB*>(this)->GetProperty(index); }
    // A new empty class of the same type.
    virtual std::unique_ptr<TClassDB> Create() const { return std::make_unique<TClassDB>(); }
    virtual bool LoadFromRow(const XmlNode& row);
    virtual bool SaveToRow(const XmlNode& row);
    virtual bool LoadFromStrings(const TNameValueLines& lines);
    virtual bool SaveToStrings(TNameValueLines& lines) const;
    virtual bool AssignFrom(const TClassData& data);
    virtual bool AssignTo(TClassData& data) const;
    virtual int PropertyCount() const { return 0; }

    bool HasKey(const TRPL_KEY& key) const { return key.DbID == SolID && key.ID == ClassID; }
    TRPL_KEY GetKey() const { return {SolID, ClassID}; }
    // A class of solution 2 moves to the given one; true when it then
    // belongs to another solution (neither 0 nor the given one).
    bool IsOfOtherSolution(int solId);
};

// A class whose item fields are fixed: the keys they are stored under.
class TClassFieldsDB : public TClassDB {
public:
    TPropertyDB* GetProperty(int index) override;
    bool LoadFromStrings(const TNameValueLines& lines) override;
    bool SaveToStrings(TNameValueLines& lines) const override;
    int PropertyCount() const override { return static_cast<int>(Keys().size()); }
    virtual const std::vector<std::string_view>& Keys() const = 0;

protected:
    void MakeProperties() { properties_.resize(Keys().size()); }
    std::vector<TPropertyDB> properties_;
};

class TClassMailDB : public TClassFieldsDB {
public:
    TClassMailDB() { MakeProperties(); }
    std::unique_ptr<TClassDB> Create() const override { return std::make_unique<TClassMailDB>(); }
    const std::vector<std::string_view>& Keys() const override;
};

class TClassInboxDB : public TClassMailDB {
public:
    std::unique_ptr<TClassDB> Create() const override { return std::make_unique<TClassInboxDB>(); }
};

class TClassSentMailDB : public TClassMailDB {
public:
    std::unique_ptr<TClassDB> Create() const override { return std::make_unique<TClassSentMailDB>(); }
};

class TClassTaskDB : public TClassFieldsDB {
public:
    TClassTaskDB() { MakeProperties(); }
    std::unique_ptr<TClassDB> Create() const override { return std::make_unique<TClassTaskDB>(); }
    const std::vector<std::string_view>& Keys() const override;
};

class TClassAppointmentDB : public TClassFieldsDB {
public:
    TClassAppointmentDB() { MakeProperties(); }
    std::unique_ptr<TClassDB> Create() const override { return std::make_unique<TClassAppointmentDB>(); }
    const std::vector<std::string_view>& Keys() const override;
};

class TClassContactDB : public TClassFieldsDB {
public:
    TClassContactDB();
    std::unique_ptr<TClassDB> Create() const override { return std::make_unique<TClassContactDB>(); }
    const std::vector<std::string_view>& Keys() const override;
    bool LoadFromStrings(const TNameValueLines& lines) override;
    bool SaveToStrings(TNameValueLines& lines) const override;

    // Receives contacts that carry only a company name.
    bool IsCompany = false;
    // The street number that goes with MailingAddressStreet; never stored.
    TPropertyDB StreetNumberProperty;
};

}  // namespace kx
