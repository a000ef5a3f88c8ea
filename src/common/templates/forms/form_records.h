#pragma once
// The plain records of a user form template's parts: one MAPPING entry, one
// script, one event binding, one SELECT_SQL and UPDATE_SQL statement, with
// their readers and writers over the DOM elements.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/rpl_key.h"
#include "common/xml/xml_document.h"

namespace kx {

// Selection source kinds: 0 none, 1 sql, 2 flt, 3 qry, 4 bkm, 5 srch, 6 curr.
struct TufmSelectionSource {
    uint8_t Kind = 0;
    std::string Name, Sec;
};

// Mapping flags of a filled form.
enum : uint8_t { ufmNone = 0, ufmNotExists = 1, ufmDefNull = 2, ufmNoSelect = 3, ufmNoUpdate = 4 };

struct TUserFormMapping {
    XmlNode Element;
    std::string Tag;
    uint8_t Kind = 0;  // 0 specific, 1 sql
    std::string Source;
    TRPL_KEY Key;
    int Index = 0;
    std::string SourceObject, SourceField;
    uint8_t Flag = ufmNone;
    std::string Title, BarcodeType, Formatted, DataPart;
    int Destination = 0;
    TufmSelectionSource Selection;
    std::string SelCondData, SelPlace;
    int RegTypeId = 0;
    bool IsArray = false;
    std::string SelectedColumnName;
};

// Script kinds: 1 PASS, 2 num, 3 expr, 4 txt.
struct TScriptData {
    XmlNode Element;
    std::string Name;
    uint8_t Kind = 0;
    int Order = 0;
    std::string Text;
    std::string Depends;  // comma-separated control names
};

struct TUserFormEventExtraData {
    std::string Tag, Event, Command, Alias;
    std::string Params;  // lines separated by CR LF
    bool ParamsInCDATA = false;
};

struct TUserFormSelectSQL {
    std::string Name, SQL;
    XmlNode Element;
};

struct TUserFormUpdateSQL {
    std::string On, SQL;
};

void ClearUserFormMapping(TUserFormMapping& mapping, bool keepElementAndTag = false);
void ClearScriptData(TScriptData& script);
void ClearEventExtraData(TUserFormEventExtraData& event, bool keepTag = false);
bool IsValidUserFormMapping(const TUserFormMapping& mapping);
bool IsValidEventExtraData(const TUserFormEventExtraData& event);
bool IsEmptyKey(const TRPL_KEY& key);
// Equal Kind, Source, Key and Index.
bool SameMapping(const TUserFormMapping& a, const TUserFormMapping& b);

// True for a valid entry (element, tag and source field present).
bool ReadUserFormMapping(const XmlNode& element, TUserFormMapping& mapping);
// The designer's attributes; the flags of a filled form (not-exists,
// def-null, right) are removed, attributes this record does not model stay.
bool WriteUserFormMapping(const TUserFormMapping& mapping, XmlNode element);
bool ReadScriptData(const XmlNode& element, TScriptData& script);
void WriteScriptData(const TScriptData& script, XmlNode element);
bool ReadEventExtraData(const XmlNode& element, TUserFormEventExtraData& event);

// Every child node of element (text and CDATA too) removed.
void RemoveAllChildNodes(const XmlNode& element);

// The controls a calculated control's script refers to ($NAME, upper-cased,
// sorted, each once) and its recalculation order from an ORDER directive
// (-1 without one). A Pascal script (first line "PascalScript:") is read up
// to its first declaration or BEGIN.
void ParseScriptDependencies(std::string_view script, std::vector<std::string>& names, int& order);

}  // namespace kx
