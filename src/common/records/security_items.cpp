#include "common/records/security_items.h"

#include <charconv>

#include "common/logging/errors.h"
#include "common/text/base64.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

constexpr std::string_view kTableNames[] = {"class", "prop", "rel", "template", "solution", "object"};
struct TPlural {
    std::string_view name;
    TSecurityTableType type;
};
constexpr TPlural kPluralNames[] = {{"classes", TSecurityTableType::Class},
                                    {"properties", TSecurityTableType::Prop},
                                    {"relations", TSecurityTableType::Rel},
                                    {"objects", TSecurityTableType::Object}};

// A whole decimal number, else 0.
int IntOr0(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

int IntAttr(const XmlNode& e, std::string_view name) { return IntOr0(e.attr(name)); }
int IntChild(const XmlNode& e, std::string_view name) {
    const XmlNode c = e.child(name);
    return c ? IntOr0(c.text()) : 0;
}
std::string TextChild(const XmlNode& e, std::string_view name) {
    const XmlNode c = e.child(name);
    return c ? c.text() : std::string();
}

}  // namespace

TSecurityTableType SecurityTableTypeFromStr(std::string_view name) {
    for (size_t i = 0; i < std::size(kTableNames); ++i)
        if (kTableNames[i] == name) return static_cast<TSecurityTableType>(i);
    for (const TPlural& p : kPluralNames)
        if (p.name == name) return p.type;
    throw EKxError("Unknown security TableType \"" + std::string(name) + "\".");
}

int SecurityRightsCount(TSecurityTableType type) {
    switch (type) {
    case TSecurityTableType::Class:
    case TSecurityTableType::Object: return 4;
    case TSecurityTableType::Prop:
    case TSecurityTableType::Rel: return 2;
    default: return 1;
    }
}

bool TDataItem::LoadFromNode(const XmlNode& element) {
    const int state = IntAttr(element, "state");
    State = state >= 0 && state <= 3 ? static_cast<uint8_t>(state) : 0;
    return true;
}

bool TScUser::LoadFromNode(const XmlNode& element) {
    UserName.clear(), GroupName.clear(), FullName.clear(), Password.clear(), Note.clear(), Role.clear();
    IsAdmin = IsGroup = ObjectId = SystemFlag = Exists = UI = 0;
    MissingUserName = MissingGroupName = MissingFullName = MissingIsGroup = MissingObjectId = MissingSystemFlag =
        MissingPassword = MissingNote = MissingRole = MissingUI = true;
    TDataItem::LoadFromNode(element);
    for (const auto& [name, value] : element.attributes()) {
        if (name == "name") UserName = AsciiUpperCase(value), MissingUserName = false;
        else if (name == "group") GroupName = AsciiUpperCase(value), MissingGroupName = false;
        else if (name == "flag_group") IsGroup = IntOr0(value), MissingIsGroup = false;
        else if (name == "is_admin") IsAdmin = IntOr0(value);
        else if (name == "object" || name == "object_id") ObjectId = IntOr0(value), MissingObjectId = false;
        else if (name == "system_flag") SystemFlag = IntOr0(value), MissingSystemFlag = false;
        else if (name == "UI") UI = IntOr0(value), MissingUI = false;
    }
    for (const XmlNode& child : element.children()) {
        const std::string tag = child.name();
        if (tag == "NAME") FullName = child.text(), MissingFullName = false;
        else if (tag == "NOTE") Note = child.text(), MissingNote = false;
        else if (tag == "ROLE") Role = child.text(), MissingRole = false;
        else if (tag == "FLAG_GROUP") IsGroup = IntOr0(child.text()), MissingIsGroup = false;
        else if (tag == "OBJECT_ID") ObjectId = IntOr0(child.text()), MissingObjectId = false;
        else if (tag == "IS_ADMIN") IsAdmin = IntOr0(child.text());
        else if (tag == "EXISTS") Exists = IntOr0(child.text());
        else if (tag == "PSW") {
            std::string decoded;
            Password = TryDecodeBase64(child.text(), decoded) ? decoded : std::string();
            MissingPassword = false;
        }
    }
    return !UserName.empty();
}

bool TSecRightsItem::LoadFromNode(const XmlNode& element) {
    TDataItem::LoadFromNode(element);
    const bool keyed = Type == TSecurityTableType::Class || Type == TSecurityTableType::Template ||
                       Type == TSecurityTableType::Solution;
    if (keyed) SolId = IntAttr(element, "sol");
    if (Type != TSecurityTableType::Solution) Id = IntAttr(element, "id");
    const std::string digits = element.text();
    const int count = RightsCount();
    if (static_cast<int>(digits.size()) == count) {
        // One letter grants access; in the longer forms it denies.
        const int notDigit = count == 1 ? 1 : 0;
        for (int i = 0; i < count; ++i) Rights[i] = IsAsciiDigit(digits[i]) ? digits[i] - '0' : notDigit;
    }
    return Type == TSecurityTableType::Solution ? SolId != 0 : Id != 0;
}

bool TScClass::LoadFromNode(const XmlNode& e) {
    SolId = IntAttr(e, "sol"), Id = IntAttr(e, "id"), ParentId = IntAttr(e, "parent");
    Secured = IntAttr(e, "flag_secured"), IconId = IntAttr(e, "icon");
    Name = TextChild(e, "NAME");
    if (e.child("FLAG_SECURED")) Secured = IntChild(e, "FLAG_SECURED");
    if (e.child("PARENT_ID")) ParentId = IntChild(e, "PARENT_ID");
    if (e.child("ICON_ID")) IconId = IntChild(e, "ICON_ID");
    return Id != 0;
}

void TScClass::InitFromObject(const TScObject& object) {
    SolId = object.ClassSolId;
    Id = object.ClassId;
}

bool TScProperty::LoadFromNode(const XmlNode& e) {
    Id = IntAttr(e, "id"), Kind = IntAttr(e, "kind");
    Name = TextChild(e, "NAME");
    if (e.child("KIND")) Kind = IntChild(e, "KIND");
    return Id != 0;
}

bool TScRelation::LoadFromNode(const XmlNode& e) {
    Id = IntAttr(e, "id");
    Name = TextChild(e, "NAME");
    return Id != 0;
}

bool TScTemplate::LoadFromNode(const XmlNode& e) {
    SolId = IntAttr(e, "sol"), Id = IntAttr(e, "id");
    Caption = TextChild(e, "CAPTION"), Category = TextChild(e, "CATHEGORY"), Extension = TextChild(e, "EXTENSION");
    return Id != 0;
}

bool TScSolution::LoadFromNode(const XmlNode& e) {
    SolId = IntAttr(e, "sol");
    Name = TextChild(e, "NAME"), ShortName = TextChild(e, "SHORTNAME");
    return SolId != 0;
}

bool TScObject::LoadFromNode(const XmlNode& e) {
    SolId = IntAttr(e, "sol"), Id = IntAttr(e, "id"), ClassSolId = IntAttr(e, "csol"), ClassId = IntAttr(e, "cid");
    ParentId = IntAttr(e, "parent"), Secured = IntAttr(e, "secured"), IconId = IntAttr(e, "icon");
    Name = TextChild(e, "NAME");
    return Id != 0;
}

void WriteUserElement(const TScUser& user, std::string& text, bool isGroup) {
    text += "<USER name=\"" + XmlAttrValue(user.UserName) + "\" state=\"" + std::to_string(user.State) + "\"";
    if (!user.GroupName.empty()) text += " group=\"" + XmlAttrValue(user.GroupName) + "\"";
    if (isGroup) text += " flag_group=\"1\"";
    else
        text += " flag_group=\"0\" object=\"" + std::to_string(user.ObjectId) + "\" UI=\"" + std::to_string(user.UI) +
                "\"";
    text += ">\r\n";
    text += "<NAME>" + CDataSection(user.FullName) + "</NAME>";
    text += "<ROLE>" + CDataSection(user.Role) + "</ROLE>";
    if (!user.Password.empty()) text += "<PSW>" + EncodeBase64(user.Password) + "</PSW>";
    text += "</USER>\r\n";
}

}  // namespace kx
