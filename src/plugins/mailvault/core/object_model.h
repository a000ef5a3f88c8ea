#pragma once
// References the data box settings keep to the organisation's database: an
// object, a class with the mapping of message or contact fields to its
// properties, and a property. Each reads from a row of a DATASET reply or
// from name=value lines; the class mappings are written back as lines.
#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/xml/xml_rows.h"

namespace mailvault {

// Fixed keys of the data box solution.
inline constexpr int32_t kMailvaultSolutionID = 488;
inline constexpr int32_t kAccountClassSolID = 488;
inline constexpr int32_t kAccountClassID = -340;
inline constexpr int32_t kAccountBoxIdProperty = -454;
inline constexpr int32_t kAccountUserNameProperty = -196;
inline constexpr int32_t kAccountPasswordProperty = -495;
inline constexpr int32_t kMessageAccountRelation = -83;
inline constexpr int32_t kMessageFlagProperty = -324;

// name=value lines (CR LF or LF ends).
using TStringList = std::vector<std::string>;
TStringList SplitLines(std::string_view text);
// The value of the first line "name=value" (empty when absent).
std::string LineValue(const TStringList& lines, std::string_view name);

// The columns of a row, read with the shared row readers.
using kx::GetChildNodeInt;
using kx::GetChildNodeText;

std::string FormatKeyPair(int32_t a, std::string_view separator, int32_t b);
// The numbers before and after the first separator (0 where no number);
// without separator A = 0 and B = the whole text.
std::pair<int32_t, int32_t> ParseKeyPair(std::string_view text, std::string_view separator);

class TObjectDB {
public:
    TObjectDB() = default;
    TObjectDB(int32_t solID, int32_t objectID) : SolID(solID), ObjectID(objectID) {}
    virtual ~TObjectDB() = default;

    int32_t SolID = 0, ObjectID = 0, ParentID = 0, CSolID = 0, ClassID = 0, IconID = 0;
    int32_t ImageIndex = 0;
    std::string Name, ClassName;

    virtual bool LoadFromRow(const kx::XmlNode& row);
    virtual bool LoadFromStrings(const TStringList& lines);
    virtual bool AcceptsRow(const kx::XmlNode& row) { return true; }
};
class TObjectMessage : public TObjectDB {
    using TObjectDB::TObjectDB;
};
class TObjectMessageIn : public TObjectMessage {
    using TObjectMessage::TObjectMessage;
};
class TObjectMessageOut : public TObjectMessage {
    using TObjectMessage::TObjectMessage;
};
class TObjectContact : public TObjectDB {
    using TObjectDB::TObjectDB;
};

class TPropertyDB {
public:
    TPropertyDB() = default;
    explicit TPropertyDB(int32_t propertyID) : PropertyID(propertyID) {}
    virtual ~TPropertyDB() = default;

    int32_t PropertyID = 0;
    std::string Name;
    int32_t Kind = 0, SpecialKind = 0, FixedValues = 0;
    std::string Extension;

    virtual bool LoadFromRow(const kx::XmlNode& row);
    virtual bool LoadFromStrings(const TStringList& lines);
    virtual bool AcceptsRow(const kx::XmlNode& row) { return true; }
};

// A property reference from its line value "0,<id>".
std::unique_ptr<TPropertyDB> ParsePropertyRef(std::string_view text);
// "0," and the id, or "0,0" for none.
std::string FormatPropertyRef(const TPropertyDB* property);

class TClassDB {
public:
    TClassDB() = default;
    virtual ~TClassDB() = default;

    int32_t SolID = 0, ClassID = 0, IconID = 0;
    int32_t ImageIndex = 0;
    std::string Name;

    virtual bool LoadFromRow(const kx::XmlNode& row);
    virtual bool LoadFromStrings(const TStringList& lines);
    virtual bool AcceptsRow(const kx::XmlNode& row) { return true; }

protected:
    bool LoadClassForm(const TStringList& lines);
};

// A record class of messages and, per message field, the property that gets it.
class TClassMessage : public TClassDB {
public:
    static constexpr size_t kSlotCount = 33;
    static const std::array<const char*, kSlotCount>& SlotNames();

    std::unique_ptr<TPropertyDB> SendAs;
    std::array<std::unique_ptr<TPropertyDB>, kSlotCount> Slots;

    bool LoadFromStrings(const TStringList& lines) override;
    bool LoadFromStream(std::istream& stream);
};
class TClassMessageIn : public TClassMessage {};
class TClassMessageOut : public TClassMessage {};

class TClassContact : public TClassDB {
public:
    static constexpr size_t kSlotCount = 26;
    static const std::array<const char*, kSlotCount>& SlotNames();

    int32_t IsCompany = 0;
    std::array<std::unique_ptr<TPropertyDB>, kSlotCount> Slots;

    bool LoadFromStrings(const TStringList& lines) override;
    bool LoadFromStream(std::istream& stream);
};

// The line form of a mapping, CR LF ends, at the stream's position.
bool WriteClassMessage(const TClassMessage& cls, std::ostream& stream);
bool WriteClassContact(const TClassContact& cls, std::ostream& stream);

}  // namespace mailvault
