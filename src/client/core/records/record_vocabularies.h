#pragma once
// The client's vocabularies of stored numbers: value kinds, item types, data
// kinds and rights groups, with their conversions from texts.
#include <array>
#include <cstdint>
#include <string_view>

#include "common/logging/errors.h"

namespace kx {

// Value kinds 0..16, by stored number.
inline constexpr std::array<std::string_view, 17> ValueKindNames = {
    "string", "integer", "real",      "date",      "time",     "date-time", "logic", "image", "audio",
    "multimedia", "document", "link-label", "file-link", "bar-code", "email", "3DDoc", "long-string"};

enum TItemType : uint8_t { itObject = 0, itObjProp, itObjRel, itRelProp, itClass, itProperty, itRelation };

// Kinds of stored data; 0 is none.
inline constexpr std::array<std::string_view, 27> DataKindNames = {
    "",               "OBJECTS",          "OPROPS",        "ORELS",         "ORPROPS",
    "ObjectLocationHist", "ObjRelHist",   "ObjRelPropHist", "CLASSES",      "ClassProperty",
    "ClassRelation",  "ClassTheme",       "Relation",      "RelationProperty", "RelationTheme",
    "Property",       "PropertyValue",    "PropertyTheme", "Theme",         "Icon",
    "Template",       "Selection",        "Message",       "SecurityGroup", "SecurityMember",
    "AutoCalcExpr",   "ObjPropHist"};

// Rights groups 0..3: the code the server knows and the name users see.
struct TSecurityGroup {
    std::string_view Name;
    std::string_view DisplayName;
};
inline constexpr std::array<TSecurityGroup, 4> kSecurityGroups = {{
    {"PUBLIC", "Uživatel"},
    {"POWER", "Pokročilý"},
    {"DESIGN", "Programátor"},
    {"DBADMIN", "Správce"},
}};

// "1", "2", "3" give 1, 2, 3 (array mode of a property); anything else 0.
uint8_t StrToArrayFlag(std::string_view text);
// A number 0..16; anything else 0.
int StrToValueKind(std::string_view text);
// A number 0..4; anything else 0.
int StrToSpecialKind(std::string_view text);
// "display" 0, "data_to" 2, "extension" 3, anything else 1 (the data).
int StrToValuePart(std::string_view text);
// The group of a code (exact comparison); "" gives 0; anything else raises
// EConvertError "SecureGroupFromStr - unknown input <text>".
int SecureGroupFromStr(std::string_view code);
// The same for display names ("SecureGroupFromNameStr - unknown input <text>").
int SecureGroupFromNameStr(std::string_view displayName);
// A number 0..26, else the default.
int StrToDataKind(std::string_view text, int fallback);
// The index of the name (exact comparison; "" gives 0), else the default.
int DataKindFromName(std::string_view name, int fallback);

}  // namespace kx
