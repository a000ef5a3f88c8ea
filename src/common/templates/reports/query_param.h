#pragma once
// Query parameters: the PARAMETER elements of query templates and of the
// QUERY_PARAMS document that server and client exchange before a query runs,
// their reading and writing, and the conversions of their values.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/date_time.h"
#include "common/text/param_list.h"

namespace kx {

class XmlNode;

// Value kinds, written by name as the attribute kind.
enum TQueryParamType : uint8_t {
    qptString = 0,
    qptStringSet = 1,  // an SQL expression with a separator and an operator
    qptText = 2,       // several lines
    qptInteger = 3,
    qptFloat = 4,
    qptDate = 5,
    qptTime = 6,
    qptDateTime = 7,
    qptSql = 8,        // the value in CDATA
};
inline constexpr int kQueryParamTypeCount = 9;

// Enumeration styles, written by name as enum_style.
enum TQueryParamEnumStyle : uint8_t { qesSimple = 0, qesFixed = 1, qesRadio = 2, qesSet = 3, qesSetOne = 4 };

struct TQueryParamEnum {
    std::string Value;
    std::string Text;  // the caption
    bool Selected = false;
    std::vector<std::pair<std::string, std::string>> Cols;  // COL children: name, text
};

struct TQueryParam {
    uint8_t Type = qptString;
    std::string Special;  // upper-cased: CLASS, OBJECT, ... MULTI; empty for plain values
    std::string Name;
    std::string Alias;
    std::string Description;
    std::string Value;
    std::string ValueAlias;
    std::string Formatted;
    std::string DtFormat;
    int DtHelper = 0;
    bool Hidden = false;
    std::string AllowEmpty;
    std::string Separator;
    std::string Operator;
    std::string SqlExpr;
    std::vector<TQueryParamEnum> EnumItems;
    uint8_t EnumStyle = qesSimple;
    int EnumSetHeight = 0;
    // Option groups of picker parameters (SELECT_OBJECT ...): group -> option
    // -> text, carried unchanged.
    std::map<std::string, std::map<std::string, std::string>> Options;
};
using TQueryParamList = std::vector<TQueryParam>;

std::string_view QueryParamTypeName(int type);
// An unknown name gives 0 (string).
uint8_t QueryParamTypeFromName(std::string_view name);
std::string_view QueryParamEnumStyleName(int style);
uint8_t QueryParamEnumStyleFromName(std::string_view name);

TQueryParam ReadQueryParam(const XmlNode& element);
// Every PARAMETER child of element, in order (only hidden ones when asked).
TQueryParamList ReadQueryParamList(const XmlNode& element, bool hiddenOnly = false);
// A QUERY_PARAMS document; an unreadable one gives an empty list.
TQueryParamList ReadQueryParamListFromStream(std::string_view stream);

// Writes the parameter into a PARAMETER element (see the attribute rules of
// the writer). Line breaks of a value other than an SQL one become the
// literal texts "&#13;" and "&#10;", in the record too.
void WriteQueryParam(XmlNode element, TQueryParam& param);
// A whole QUERY_PARAMS document (windows-1250).
std::string WriteQueryParamList(TQueryParamList& list);

void CopyQueryParam(const TQueryParam& source, TQueryParam& dest);
// Index of the first parameter of that special kind (ASCII case ignored).
int IndexOfQueryParamSpecial(const TQueryParamList& list, std::string_view special);
// Enumeration entries whose value / caption equals text exactly; -1 when none.
int IndexOfQueryParamEnumValue(const TQueryParam& param, std::string_view text);
int IndexOfQueryParamEnumText(const TQueryParam& param, std::string_view text);

// The display text of the value by type (regional formats); empty for an
// empty value, for type 1 and for types above 8.
std::string QueryParamDisplayText(const TQueryParam& param);
// False when the text does not convert for types 3 to 7 (regional forms).
bool IsValidQueryParamText(const TQueryParam& param, std::string_view text);
// Stores an entered text in the wire form of the type; types 1 and 9 up stay
// unchanged. A text that does not convert raises EConvertError.
void SetQueryParamText(TQueryParam& param, std::string_view text);
void SetQueryParamDateTime(TQueryParam& param, TDateTime value);
// Integers; numbers, dates and date-times rounded; 0 for kinds 1, 6, above 7
// and for an empty or unreadable value.
int64_t QueryParamAsInteger(const TQueryParam& param);
// The value for editors: the stored date-time for types 5 to 7, else the number.
double QueryParamAsFloat(const TQueryParam& param);
// DATASET field type of a parameter type: 1 text, 2 integer, 3 float,
// 4 date, 5 time, 6 date-time, else 0 string.
int QueryParamFieldType(int type);

// In values that hold "$": $DATE, $TIME and $NOW become the current date,
// time or both (regional text for types 0 and 2, the wire form for 5 to 7);
// then a value "$NAME" takes the value of NAME from values when not empty.
void ResolveQueryParamMacros(TQueryParamList& list, const StringList& values);
void ResolveQueryParamMacros(TQueryParamList& list, const StringList& values, TDateTime now);

}  // namespace kx
