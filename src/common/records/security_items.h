#pragma once
// The items of the security document of 4.x databases: users and groups,
// the rights of one of them on a record of each securable kind, and the
// records those rights refer to. Each item reads itself from one element.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/xml/xml_markup.h"

namespace kx {

class XmlNode;

// The securable kinds; the number is also the kind of a rights page.
enum class TSecurityTableType { Class = 0, Prop = 1, Rel = 2, Template = 3, Solution = 4, Object = 5 };

// Exact names ("class", ..., then the plurals "classes", "properties",
// "relations", "objects"); EKxError "Unknown security TableType "x"." else.
TSecurityTableType SecurityTableTypeFromStr(std::string_view name);
// How many rights digits the kind carries (S U I M, S U or A).
int SecurityRightsCount(TSecurityTableType type);

// The base of users and rights items: the change state in an update
// document (0 unchanged, 1 changed, 2 new, 3 deleted).
class TDataItem {
public:
    virtual ~TDataItem() = default;
    uint8_t State = 0;
    // State from the attribute state (0 when missing or outside 0..3).
    virtual bool LoadFromNode(const XmlNode& element);
};

// One user or group. A field whose Missing flag is set was not in the
// element; a partial update writes only the given fields.
class TScUser : public TDataItem {
public:
    std::string UserName, GroupName, FullName;
    int IsAdmin = 0, IsGroup = 0, ObjectId = 0;
    std::string ObjectName;  // shown by the client, never read
    int SystemFlag = 0, Exists = 0;
    std::string Password, Note, Role;
    int UI = 0;
    bool MissingUserName = true, MissingGroupName = true, MissingFullName = true, MissingIsGroup = true,
         MissingObjectId = true, MissingSystemFlag = true, MissingPassword = true, MissingNote = true,
         MissingRole = true, MissingUI = true;
    // True when the element names the user.
    bool LoadFromNode(const XmlNode& element) override;
};

// The rights of UserName on one record of a kind (set by the document's
// reader from the enclosing USER element); rights in the order of the
// kind's letters, 1 allowed, 0 denied.
class TSecRightsItem : public TDataItem {
public:
    explicit TSecRightsItem(TSecurityTableType type) : Type(type) {}
    const TSecurityTableType Type;
    std::string UserName;
    int SolId = 0, Id = 0;
    std::array<int, 4> Rights{};
    int RightsCount() const { return SecurityRightsCount(Type); }
    // The key attributes and the digits; true when the key id (a
    // solution's SolId) is not 0.
    bool LoadFromNode(const XmlNode& element) override;
};

struct TSecClass : TSecRightsItem { TSecClass() : TSecRightsItem(TSecurityTableType::Class) {} };
struct TSecProperty : TSecRightsItem { TSecProperty() : TSecRightsItem(TSecurityTableType::Prop) {} };
struct TSecRelation : TSecRightsItem { TSecRelation() : TSecRightsItem(TSecurityTableType::Rel) {} };
struct TSecTemplate : TSecRightsItem { TSecTemplate() : TSecRightsItem(TSecurityTableType::Template) {} };
struct TSecSolution : TSecRightsItem { TSecSolution() : TSecRightsItem(TSecurityTableType::Solution) {} };
struct TSecObject : TSecRightsItem { TSecObject() : TSecRightsItem(TSecurityTableType::Object) {} };

// The records whose rights are shown; each true when valid.
struct TScObject;
struct TScClass {
    int SolId = 0, Id = 0, ParentId = 0, Secured = 0, IconId = 0;
    std::string Name;
    bool LoadFromNode(const XmlNode& element);
    // The class of an object, to look its rights up.
    void InitFromObject(const TScObject& object);
};
struct TScProperty {
    int Id = 0, Kind = 0;
    std::string Name;
    bool LoadFromNode(const XmlNode& element);
};
struct TScRelation {
    int Id = 0;
    std::string Name;
    bool LoadFromNode(const XmlNode& element);
};
struct TScTemplate {
    int SolId = 0, Id = 0;
    std::string Caption, Category, Extension;
    bool LoadFromNode(const XmlNode& element);
};
struct TScSolution {
    int SolId = 0;
    std::string Name, ShortName;
    bool LoadFromNode(const XmlNode& element);
};
struct TScObject {
    int SolId = 0, Id = 0, ClassSolId = 0, ClassId = 0, ParentId = 0, Secured = 0, IconId = 0;
    std::string Name;
    bool LoadFromNode(const XmlNode& element);
};

// Appends the USER element of an update document for the user or group;
// PSW (Base64) only when a password is set.
void WriteUserElement(const TScUser& user, std::string& text, bool isGroup);

}  // namespace kx
