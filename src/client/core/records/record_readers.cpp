#include "client/core/records/record_readers.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "client/core/records/prop_value_cache.h"
#include "client/core/records/reg_lists.h"
#include "client/core/records/typed_values.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/records/dataset_writer.h"
#include "common/logging/errors.h"
#include "common/logging/kx_assert.h"
#include "common/language/language_manager.h"
#include "common/text/format_text.h"
#include "common/text/time_utils.h"
#include "common/text/utf8_iter.h"
#include "common/xml/xml_cdata.h"

namespace kx {

namespace {

bool ValidGen(int gen) { return gen == 3 || gen == 4; }

// Calls fn(name, column) for each child element of row, in document order.
void ForEachColumn(const XmlNode& row, const std::function<void(const std::string&, const XmlNode&)>& fn) {
    for (XmlNode c = row.child(); c; c = c.nextSibling())
        if (c.isElement()) fn(c.name(), c);
}

int64_t Num(const XmlNode& c) { return ColumnNumber(c.text()); }
int16_t Num16(const XmlNode& c) { return static_cast<int16_t>(Num(c)); }
int32_t Num32(const XmlNode& c) { return static_cast<int32_t>(Num(c)); }
uint8_t Num8(const XmlNode& c) { return static_cast<uint8_t>(Num(c)); }
TDateTime Dt(const XmlNode& c) { return ColumnDateTime(c.text()); }
std::string Short(const XmlNode& c) {
    const std::string t = c.text();
    return t.substr(0, Utf8PrefixBytes(t, kUserNameCapacity));
}
// Array mode of a property: "1", "2", "3"; anything else 0.
uint8_t ArrayMode(const XmlNode& c) {
    const std::string t = c.text();
    return (t == "1" || t == "2" || t == "3") ? static_cast<uint8_t>(t[0] - '0') : 0;
}

bool IsOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The row key columns RPL_GUID_DB / RPL_GUID_ID; false for any other column.
bool ReadGuidColumn(const std::string& n, const XmlNode& c, TRPL_KEY& key) {
    if (n == "RPL_GUID_DB") key.DbID = Num(c);
    else if (n == "RPL_GUID_ID") key.ID = Num(c);
    else return false;
    return true;
}

// The columns every named catalogue row has (themes, security groups):
// key, stamp, name, note and system flag; false for any other column.
template <class T>
bool ReadNamedRowColumn(const std::string& n, const XmlNode& c, T* data) {
    if (ReadGuidColumn(n, c, data->Key)) return true;
    if (n == "RPL_LAST_UPDATE") data->LastUpdate = Dt(c);
    else if (n == "NAME") data->Name = c.text();
    else if (n == "NOTE") data->Note = ColumnNote(c);
    else if (n == "SYSTEM_FLAG") data->SystemFlag = Num16(c);
    else return false;
    return true;
}

// The expression, message and array columns of 4.x property definitions and
// values; false for any other column.
template <class T>
bool ReadExpressionColumn(const std::string& n, const XmlNode& c, T* data) {
    if (n == "EXPR_DATA") data->ExprData = c.text();
    else if (n == "EXPR_DATA_TO") data->ExprDataTo = c.text();
    else if (n == "EXPR_EXTENSION") data->ExprExtension = c.text();
    else if (n == "MSG_DATA") data->MsgData = c.text();
    else if (n == "MSG_DATA_TO") data->MsgDataTo = c.text();
    else if (n == "MSG_EXTENSION") data->MsgExtension = c.text();
    else if (n == "FLAG_ARRAY") data->FlagArray = ArrayMode(c);
    else if (n == "FLAG_EMPTY") data->FlagEmpty = ColumnYesNo(c.text());
    else return false;
    return true;
}

XmlNode ChildNamed(const XmlNode& row, std::string_view name) {
    XmlNode found;
    for (XmlNode c = row.child(); c; c = c.nextSibling())
        if (c.isElement() && c.name() == name) {
            found = c;
            break;
        }
    return found;
}

}  // namespace

// ---- column texts ----

int64_t ColumnNumber(std::string_view text) {
    int64_t value = 0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

bool ColumnYesNo(std::string_view text) { return ParseDataSetBool(text, false); }

bool ColumnPositive(std::string_view text) { return ColumnNumber(text) > 0 || ParseDataSetBool(text, false); }

TDateTime ColumnDateTime(std::string_view text) { return IsoStrToDateTime(text); }

std::string ColumnNote(const XmlNode& column) {
    std::string cdata;
    if (!GetCDataText(column, cdata)) return {};
    if (column.attr("type") == "text") return cdata;
    std::string text;
    return TryDecodeCp1250Base64(cdata, text) ? text : cdata;
}

std::string NoteBase64(std::string_view note) {
    std::string base64, missing;
    if (!TryEncodeCp1250Base64(note, base64, missing))
        throw EConvertError(FormatText(
            LangConst("MT_NOTE_CHAR_NOT_STORED", "Poznámka obsahuje znak „%s“, který databáze neuloží."), {missing}));
    return base64;
}

void WriteNoteField(TDataSetWriter& w, std::string_view name, std::string_view note) {
    w.WriteField({name, TDataSetFieldType::Binary, NoteBase64(note), note.empty()}, true, false);
}

std::string ColumnBinaryText(const XmlNode& column) {
    std::string cdata;
    if (!GetCDataText(column, cdata)) return {};
    std::string bytes;
    if (!TryDecodeBase64(cdata, bytes)) return cdata;
    return IsValidUtf8(bytes) ? bytes : Cp1250ToUtf8(bytes);
}

std::string TargetNaText() { return LangConst("STR_TARGET_NA", "Cíl není dostupný"); }

// ---- key routines ----

bool ReadRplKey(const XmlNode& row, TRPL_KEY& key, const TRPL_KEY_NAMES& names) {
    key = {};
    if (!row) return false;
    if (!names.DbName.empty())
        if (XmlNode db = ChildNamed(row, names.DbName)) key.DbID = Num(db);
    XmlNode id = ChildNamed(row, names.IdName);
    if (!id) return false;
    key.ID = Num(id);
    return true;
}

void ReadRplKeyByColumns(std::string_view dbColumn, std::string_view idColumn, const XmlNode& row, TRPL_KEY& key) {
    ReadRplKey(row, key, {std::string(dbColumn), std::string(idColumn)});
}

void ReadRplKeyPair(const XmlNode& element, TRPL_KEY& key) {
    key = {};
    if (!element) return;
    XmlNode first = element.child();
    while (first && !first.isElement()) first = first.nextSibling();
    if (!first) return;
    key.DbID = Num(first);
    XmlNode second = first.nextSibling();
    while (second && !second.isElement()) second = second.nextSibling();
    if (second) key.ID = Num(second);
}

void ReadRplKeyAttributes(const XmlNode& element, TRPL_KEY& key) {
    key = {};
    if (!element) return;
    key.DbID = ColumnNumber(element.attr("key_db"));
    key.ID = ColumnNumber(element.attr("key_id"));
}

namespace {

void WriteKeyColumn(const XmlNode& row, std::string_view column, int64_t value, bool empty, bool create) {
    XmlNode c = ChildNamed(row, column);
    if (!c) {
        if (!create) return;
        c = XmlNode(row).appendChild(column);
    }
    c.setText(std::to_string(value));
    c.setAttr("isNull", empty ? "1" : "0");
}

}  // namespace

void WriteRplKeyByColumns(std::string_view dbColumn, std::string_view idColumn, const XmlNode& row, bool create,
                          const TRPL_KEY& key) {
    KxAssert(!idColumn.empty(), "Assertion failed: key column without an id column name");
    if (!row) return;
    const bool empty = key.IsEmpty();
    if (!dbColumn.empty()) WriteKeyColumn(row, dbColumn, key.DbID, empty, create);
    WriteKeyColumn(row, idColumn, key.ID, empty, create);
}

void WriteRplGuidKey(const XmlNode& row, const TRPL_KEY& key, bool create) {
    WriteRplKeyByColumns("RPL_GUID_DB", "RPL_GUID_ID", row, create, key);
}

std::string GetColumnText(const XmlNode& row, std::string_view column) {
    if (!row || column.empty()) return {};
    XmlNode c = ChildNamed(row, column);
    return c ? c.text() : std::string();
}

void SetColumnText(const XmlNode& row, std::string_view column, std::string_view text, bool create) {
    if (!row || column.empty()) return;
    XmlNode c = ChildNamed(row, column);
    if (!c) {
        if (!create) return;
        c = XmlNode(row).appendChild(column);
    }
    c.setText(text);
    c.setAttr("isNull", text.empty() ? "1" : "0");
}

void ReadLinkKeys(const XmlNode& row, TLinkKeys& keys, std::string_view name1, std::string_view name2) {
    if (!row) return;
    const std::string n1(name1), n2(name2);
    ReadRplKeyByColumns("RPL_GUID_DB", "RPL_GUID_ID", row, keys.Key);
    ReadRplKeyByColumns(n1 + "_DB", n1 + "_ID", row, keys.Key1);
    ReadRplKeyByColumns(n2 + "_DB", n2 + "_ID", row, keys.Key2);
}

// ---- record readers ----

void ReadThemeData(const XmlNode& row, TThemeData* data) {
    if (!row || !data) return;
    ForEachColumn(row, [&](const std::string& n, const XmlNode& c) { ReadNamedRowColumn(n, c, data); });
}

bool ReadIconData(int gen, const XmlNode& row, TIconData* data) {
    if (!row || !data || !ValidGen(gen)) return false;
    *data = {};
    const bool g3 = gen == 3;
    bool result = false;
    ForEachColumn(row, [&](const std::string& n, const XmlNode& c) {
        if (g3 && n == "RPL_GUID_DB") data->Key.DbID = Num(c);
        else if (n == (g3 ? "RPL_GUID_ID" : "ICON_ID")) {
            data->Key.ID = Num(c);
            result = true;
        } else if (n == (g3 ? "RPL_LAST_UPDATE" : "LAST_UPDATE")) data->LastUpdate = Dt(c);
        else if (n == "NAME") data->Name = c.text();
    });
    return result;
}

bool ReadPropertyData(int gen, const XmlNode& row, TPropertyData* data, bool classPropertyForm,
                      bool relationPropertyForm) {
    if (!row || !data || !ValidGen(gen)) return false;
    *data = {};
    const bool g3 = gen == 3;
    std::string systemColumn = "SYSTEM_FLAG", scColumn;
    if (classPropertyForm) {
        scColumn = "CP_SC_FLAG";
        if (g3) systemColumn = "CP_SYSTEM_FLAG";
    } else if (relationPropertyForm) {
        scColumn = "RP_SC_FLAG";
        if (g3) systemColumn = "RP_SYSTEM_FLAG";
    }
    bool result = false;
    ForEachColumn(row, [&](const std::string& n, const XmlNode& c) {
        if (!g3 && IsOneOf(n, {"CPROP_ID", "RPROP_ID", "OPROP_ID", "ORPROP_ID"})) {
            data->LinkId = Num32(c);
            result = true;
        } else if (g3 && n == "RPL_GUID_DB") data->Key.DbID = Num(c);
        else if (n == (g3 ? "RPL_GUID_ID" : "PROPERTY_ID")) {
            data->Key.ID = Num(c);
            result = true;
        } else if (n == (g3 ? "RPL_LAST_UPDATE" : "LAST_UPDATE")) data->LastUpdate = Dt(c);
        else if (n == "NAME") data->Name = c.text();
        else if (n == "NOTE") data->Note = ColumnNote(c);
        else if (n == "KIND") data->Kind = Num16(c);
        else if (n == "SPECIAL_KIND") data->SpecialKind = Num16(c);
        else if (n == "DATA") data->Data = c.text();
        else if (n == "DATA_TO") data->DataTo = c.text();
        else if (n == "EXTENSION") data->Extension = c.text();
        else if (n == "FIXED_VALUES") data->FixedValues = Num8(c);
        else if (n == "STATE_FLAG") data->StateFlag = Num16(c);
        else if (n == systemColumn) data->SystemFlag = Num16(c);
        else if (!scColumn.empty() && n == scColumn) data->ScFlag = Num16(c);
        else if (g3 || ReadExpressionColumn(n, c, data)) return;
        else if (n == "FULLTEXT") data->FullText = ColumnYesNo(c.text());
        else if (n == "REG_TYPE_ID") data->RegTypeId = Num32(c);
    });
    return result;
}

bool ReadRelationData(int gen, const XmlNode& row, TRelationData* data) {
    if (!row || !data || !ValidGen(gen)) return false;
    *data = {};
    const bool g3 = gen == 3;
    bool result = false;
    ForEachColumn(row, [&](const std::string& n, const XmlNode& c) {
        if (!g3 && (n == "CREL_ID" || n == "OREL_ID")) data->LinkId = Num32(c);
        else if (g3 && n == "RPL_GUID_DB") data->Key.DbID = Num(c);
        else if (n == (g3 ? "RPL_GUID_ID" : "RELATION_ID")) {
            data->Key.ID = Num(c);
            result = true;
        } else if (n == (g3 ? "RPL_LAST_UPDATE" : "LAST_UPDATE")) data->LastUpdate = Dt(c);
        else if (n == "NAME") data->Name = c.text();
        else if (n == "STATE_FLAG") data->StateFlag = Num16(c);
        else if (n == "NOTE") data->Note = ColumnNote(c);
        else if (n == "BIDIRECTIONAL") data->Bidirectional = Num8(c);
        else if (g3 && n == "GRAPHIC") data->Graphic = ColumnNote(c);
        else if (n == "SYSTEM_FLAG" || n == "CR_SYSTEM_FLAG") data->SystemFlag = Num16(c);
        else if (!g3 && n == "FLAG_ARRAY") data->FlagArray = ArrayMode(c);
        else if (!g3 && n == "FLAG_EMPTY") data->FlagEmpty = ColumnYesNo(c.text());
    });
    return result;
}

bool ReadClassData(int gen, const XmlNode& row, TClassData* data, bool fullNameForm) {
    if (!row || !data || !ValidGen(gen)) return false;
    const bool g3 = gen == 3;
    KxAssert(!(fullNameForm && !g3), "Assertion failed: full class names exist in 3.x databases only");
    *data = {};
    bool result = false;
    std::string path;
    ForEachColumn(row, [&](const std::string& n, const XmlNode& c) {
        if (n == (g3 ? "RPL_GUID_DB" : "SOL_ID")) data->Key.DbID = Num(c);
        else if (n == (g3 ? "RPL_GUID_ID" : "CLASS_ID")) {
            data->Key.ID = Num(c);
            result = true;
        } else if (n == (g3 ? "RPL_LAST_UPDATE" : "LAST_UPDATE")) data->LastUpdate = Dt(c);
        else if (n == (g3 ? "PARENT_CLASSES_DB" : "PARENT_SOL_ID")) data->ParentKey.DbID = Num(c);
        else if (n == (g3 ? "PARENT_CLASSES_ID" : "PARENT_ID")) data->ParentKey.ID = Num(c);
        else if (n == (fullNameForm ? "FULL_NAME" : "NAME")) data->Name = c.text();
        else if (g3 && n == "ICONS_DB") data->IconKey.DbID = Num(c);
        else if (n == (g3 ? "ICONS_ID" : "ICON_ID")) data->IconKey.ID = Num(c);
        else if (g3 && n == "GRAPHICS_DB") data->GraphicsKey.DbID = Num(c);
        else if (g3 && n == "GRAPHICS_ID") data->GraphicsKey.ID = Num(c);
        else if (n == "STATE_FLAG") data->StateFlag = Num16(c);
        else if (n == "SYSTEM_FLAG") data->SystemFlag = Num16(c);
        else if (n == "NOTE") data->Note = ColumnNote(c);
        else if (g3 && n == "GRAPHIC_RELATIVE") data->GraphicRelative = Num8(c);
        else if (n == "FIXED_NAME") data->FixedName = Num8(c);
        else if (n == "HAS_CHILDREN") data->HasChildren = Num8(c);
        else if (fullNameForm && n == "PATH") path = c.text();
        else if (g3) return;
        else if (n == "FLAG_DB") {
            const std::string t = c.text();
            int64_t v = 0;
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            data->FlagDb = (ec == std::errc() && end == t.data() + t.size()) ? static_cast<int16_t>(v) : 1;
        } else if (n == "FLAG_TYPE") data->FlagType = Num16(c);
        else if (n == "FLAG_USAGE") data->FlagUsage = Num16(c);
        else if (n == "FLAG_TREE") data->FlagTree = Num16(c);
        else if (n == "FLAG_SECURED") data->FlagSecured = Num16(c);
        else if (n == "DEF_PARENT_ID") {
            const std::string t = c.text();
            data->HasDefParent = t.find_first_not_of(" \t\r\n") != std::string::npos;
            data->DefParentId = Num32(c);
        } else if (n == "DEF_PARENT_NAME") data->DefParentName = c.text();
        else if (n == "USE_JPARENT") data->UseJParent = Num(c) == 1 || ColumnYesNo(c.text());
        else if (n == "DEF_OBJ_NAME") data->DefObjName = c.text();
    });
    if (!path.empty()) {
        if (data->Name.empty())
            data->Name = path;
        else if (data->Note.empty())
            data->Note = path;
    }
    return result;
}

void ReadTemplateInfo(const XmlNode& row, TTemplateInfo* data) {
    if (!row || !data) return;
    *data = {};
    ForEachColumn(row, [&](const std::string& n, const XmlNode& c) {
        if (n == "RPL_GUID_DB" || n == "SOL_ID") data->Key.DbID = Num(c);
        else if (n == "RPL_GUID_ID" || n == "TEMPLATE_ID") data->Key.ID = Num(c);
        else if (n == "RPL_LAST_UPDATE" || n == "LAST_UPDATE") data->LastUpdate = c.text();
        else if (n == "NAME") data->Name = c.text();
        else if (n == "CAPTION") data->Caption = c.text();
        else if (n == "SPECIAL") data->Special = c.text();
        else if (n == "EXTENSION") data->Extension = c.text();
        else if (n == "USER_NAME") data->UserName = c.text();
    });
}

namespace {

void ReadObjectStamp(bool g3, const std::string& n, const XmlNode& c, TObjectData* data) {
    if (n == (g3 ? "RPL_LAST_UPDATE" : "LAST_UPDATE")) {
        data->LastUpdate = Dt(c);
        if (!g3) data->Updated = data->LastUpdate;
    } else if (n == "LAST_UPDATE_UN") data->UpdatedBy = Short(c);
    else if (g3 && n == "LAST_UPDATE") data->Updated = Dt(c);
    else if (n == "LOCATED_UN") data->LocatedBy = Short(c);
    else if (n == "LOCATED") data->Located = Dt(c);
    else if (g3) return;
    else if (n == "CREATED_UN") data->CreatedBy = Short(c);
    else if (n == "CREATED") data->Created = Dt(c);
    else if (n == "R_SECURED") data->RightSecured = ColumnPositive(c.text());
    else if (n == "R_SELECT") data->RightSelect = ColumnPositive(c.text());
    else if (n == "R_UPDATE") data->RightUpdate = ColumnPositive(c.text());
    else if (n == "R_MOVE") data->RightMove = ColumnPositive(c.text());
}

}  // namespace

bool ReadObjectData(int gen, const XmlNode& row, TObjectData* data, bool clearFirst) {
    if (!row || !data || !ValidGen(gen)) return false;
    if (clearFirst) *data = {};
    const bool g3 = gen == 3;
    bool result = false;
    ForEachColumn(row, [&](const std::string& n, const XmlNode& c) {
        if (n == (g3 ? "RPL_GUID_DB" : "SOL_ID")) {
            data->Key.DbID = Num(c);
            if (!g3) data->ParentKey.DbID = data->Key.DbID;
            result = true;
        } else if (n == (g3 ? "RPL_GUID_ID" : "OBJECT_ID")) data->Key.ID = Num(c);
        else if (g3 && n == "PARENT_OBJECTS_DB") data->ParentKey.DbID = Num(c);
        else if (n == (g3 ? "PARENT_OBJECTS_ID" : "PARENT_ID")) data->ParentKey.ID = Num(c);
        else if (n == "NAME") data->Name = c.text();
        else if (!g3 && n == "O_NAME") data->OName = c.text();
        else if (g3 && n == "ICONS_DB") data->IconKey.DbID = Num(c);
        else if (n == (g3 ? "ICONS_ID" : "ICON_ID")) data->IconKey.ID = Num(c);
        else if (n == (g3 ? "CLASSES_DB" : "CSOL_ID")) data->ClassKey.DbID = Num(c);
        else if (n == (g3 ? "CLASSES_ID" : "CLASS_ID")) data->ClassKey.ID = Num(c);
        else if (n == "STATE_FLAG") data->StateFlag = Num16(c);
        else if (n == "SYSTEM_FLAG") data->SystemFlag = Num16(c);
        else if (n == "NOTE") data->Note = ColumnNote(c);
        else if (n == (g3 ? "LEVEL_INDEX" : "ORDER_ID")) data->LevelIndex = Num32(c);
        else if (n == "LOCKED_UN") data->LockedBy = Short(c);
        else if (n == "CLASS_NAME") {
            data->ClassName = c.text();
            data->Caption.clear();
        } else if (n == "HAS_CHILDREN") data->HasChildren = Num8(c);
        else if (n == "SECURITY_ROOT") data->SecurityRoot = Num8(c);
        else if (!g3 && n == "IS_JOINED") data->IsJoined = Num8(c);
        else ReadObjectStamp(g3, n, c, data);
    });
    return result;
}

void ReadObjectStamps(int gen, const XmlNode& row, TObjectData* data) {
    if (!row || !data || !ValidGen(gen)) return;
    ForEachColumn(row, [&](const std::string& n, const XmlNode& c) { ReadObjectStamp(gen == 3, n, c, data); });
}

namespace {

bool ReadValueRow(bool g3, const XmlNode& row, TObjPropData* data) {
    bool result = false;
    ForEachColumn(row, [&](const std::string& n, const XmlNode& c) {
        if (g3 && n == "RPL_GUID_DB") data->Key.DbID = Num(c);
        else if (g3 ? n == "RPL_GUID_ID" : (n == "OPROP_ID" || n == "ORPROP_ID")) {
            data->Key.ID = Num(c);
            result = true;
        } else if (g3 && n == "RPL_LAST_UPDATE") data->RowUpdate = Dt(c);
        else if (g3 && IsOneOf(n, {"OBJECTS_DB", "OBJECT_RELS_DB", "OBJECT_PROPS_DB", "OBJ_REL_PROPS_DB"}))
            data->OwnerKey.DbID = Num(c);
        else if (g3 ? IsOneOf(n, {"OBJECTS_ID", "OBJECT_RELS_ID", "OBJECT_PROPS_ID", "OBJ_REL_PROPS_ID"})
                    : (n == "OBJECT_ID" || n == "OREL_ID"))
            data->OwnerKey.ID = Num(c);
        else if (n == "NAME") data->Name = c.text();
        else if (n == "KIND" || n == "VALUE_KIND") data->Kind = Num16(c);
        else if (n == "SPECIAL_KIND" || n == "VALUE_SPECIAL_KIND") data->SpecialKind = Num16(c);
        else if (n == "FIXED_VALUES" || n == "DEF_FIXED_VALUES") data->FixedValues = Num8(c);
        else if (g3 && n == "PROPERTIES_DB") data->PropertyKey.DbID = Num(c);
        else if (n == (g3 ? "PROPERTIES_ID" : "PROPERTY_ID")) data->PropertyKey.ID = Num(c);
        else if (n == "STATE_FLAG") {
            const int64_t v = Num(c);
            data->StateFlag = static_cast<int16_t>(g3 ? v : std::min<int64_t>(v, 1));
        } else if (n == "SYSTEM_FLAG") data->SystemFlag = Num16(c);
        else if (n == "EXTENSION" || n == "VALUE_EXTENSION") data->Extension = c.text();
        else if (n == "DATA" || n == "VALUE_DATA") data->Data = c.text();
        else if (n == "DATA_TO" || n == "VALUE_DATA_TO") data->DataTo = c.text();
        else if (n == "LAST_UPDATE_UN" || n == "DEF_EXTENSION") data->UpdatedBy = c.text();
        else if (n == "LAST_UPDATE") data->LastUpdate = Dt(c);
        else if (g3 || ReadExpressionColumn(n, c, data)) return;
        else if (n == "REG_LIST_ID") data->RegListId = Num32(c);
    });
    return result;
}

// The stamp of a deletion row: when the history took it, else its last update.
TDateTime DeletionStamp(const XmlNode& row) {
    const XmlNode taken = row.child("H_INSERTED");
    const XmlNode updated = row.child("LAST_UPDATE");
    return taken ? Dt(taken) : updated ? Dt(updated) : 0;
}

// Rows of a code list's values; rows not named R and rows without a key are
// left out (server data never trips an assertion).
void ReadObjPropCodeList(TRegLists* regLists, TObjPropData* data, const XmlNode& values) {
    if (!regLists) return;
    TRegList* list = regLists->addRegTypeID(static_cast<int32_t>(ColumnNumber(values.attr("reg_type_id"))));
    data->RegList = list;
    for (XmlNode row = values.child("R"); row; row = row.nextSibling("R")) {
        TRegListValue v;
        v.LoadFromXMLRow(row);
        if (v.LIST_ID.empty()) continue;
        if (row.attr("state") == "deleted")
            list->DeleteByKey(v.LIST_ID, DeletionStamp(row));
        else
            list->UpdateValue(v);
    }
}

void ReadObjPropFixedValues(TPropertiesValues* cache, TObjPropData* data, const XmlNode& values) {
    KxAssert(data->PropertyKey.ID != 0, "Assertion failed: fixed values of a value without a property id");
    data->Values.clear();
    const int32_t propertyId = static_cast<int32_t>(data->PropertyKey.ID);
    // The server marks cached values with cache="data"; data="cache" is read too.
    const bool cached = values.attr("cache") == "data" || values.attr("data") == "cache";
    TPropertyValues* entry = (cache && cached) ? cache->ForceValues(propertyId) : nullptr;
    data->PropertyValues = entry;
    for (XmlNode row = values.child(); row; row = row.nextSibling()) {
        if (!row.isElement()) continue;
        TPropValueData v;
        v.PropertyDbID = static_cast<int32_t>(data->PropertyKey.DbID);
        v.ValueId = propertyId;
        ForEachColumn(row, [&](const std::string& n, const XmlNode& c) {
            if (n == "PVALUE_ID") v.ValueId = Num32(c);
            else if (n == "ORDER_ID") v.OrderId = Num32(c);
            else if (n == "LAST_UPDATE") v.LastUpdate = Dt(c);
            else if (n == "DATA") v.Data = c.text();
            else if (n == "DATA_TO") v.DataTo = c.text();
            else if (n == "EXTENSION") v.Extension = c.text();
            else if (n == "SYSTEM_FLAG") v.SystemFlag = Num16(c);
            else if (n == "DATA_BINARY") v.DataBinary = ColumnBinaryText(c);
            else if (n == "SPECIAL") v.Special = c.text();
        });
        if (!entry)
            data->Values.push_back(std::move(v));
        else if (row.attr("state") == "deleted")
            entry->DeleteValue(v.ValueId, v.LastUpdate);
        else
            entry->AddOrUpdateValue(v.OrderId, v.ValueId, v.DataBinary, v.Extension, v.DataTo, v.Data, v.LastUpdate,
                                    v.SystemFlag);
    }
    if (!entry) return;
    for (int i = 0; i < entry->GetCount(); ++i) {
        const TPropertyValue& cached = entry->GetValue(i);
        TPropValueData v;
        v.ValueId = cached.PVALUE_ID;
        v.OrderId = cached.ORDER_ID;
        v.LastUpdate = cached.LAST_UPDATE;
        v.Data = cached.DATA;
        v.DataTo = cached.DATA_TO;
        v.Extension = cached.EXTENSION;
        v.SystemFlag = static_cast<int16_t>(cached.SYSTEM_FLAG);
        v.DataBinary = cached.DATA_BINARY;
        data->Values.push_back(std::move(v));
    }
}

}  // namespace

bool ReadObjPropData(int gen, TPropertiesValues* propertyValues, TObjPropData* data, const XmlNode& element,
                     TRegLists* regLists) {
    if (!element || !data || !ValidGen(gen)) return false;
    if (gen == 3) return ReadValueRow(true, element, data);
    data->Clear();
    ReadRplKeyAttributes(element, data->PropertyKey);
    data->Key.DbID = 0;
    bool result = false, any = false;
    TObjPropData* current = data;
    for (XmlNode row = element.child("R"); row; row = row.nextSibling("R")) {
        if (any) {
            current->Next = std::make_unique<TObjPropData>();
            current = current->Next.get();
        }
        any = true;
        result = ReadValueRow(false, row, current);
    }
    if (!any) result = ReadValueRow(false, element, data);
    if (XmlNode values = element.child("VALUES")) {
        if (!values.attr("reg_type_id").empty())
            ReadObjPropCodeList(regLists, data, values);
        else
            ReadObjPropFixedValues(propertyValues, data, values);
    }
    return result;
}

bool ReadObjRelData(int gen, int64_t solId, const XmlNode& row, TObjRelData* data) {
    if (!data) return false;
    *data = {};
    if (!row || !ValidGen(gen)) return false;
    const bool g3 = gen == 3;
    TRPL_KEY target{g3 ? 0 : solId, 0};
    if (!g3) data->Key.DbID = data->FromKey.DbID = data->ToKey.DbID = data->RelationKey.DbID =
                 data->TargetIconKey.DbID = solId;
    bool result = false;
    ForEachColumn(row, [&](const std::string& n, const XmlNode& c) {
        if (g3 && n == "RPL_GUID_DB") data->Key.DbID = Num(c);
        else if (n == (g3 ? "RPL_GUID_ID" : "OREL_ID")) {
            data->Key.ID = Num(c);
            result = true;
        } else if (n == (g3 ? "RPL_LAST_UPDATE" : "LAST_UPDATE")) {
            data->RowUpdate = Dt(c);
            if (!g3) data->LastUpdate = data->RowUpdate;
        } else if (g3 && n == "LAST_UPDATE") data->LastUpdate = Dt(c);
        else if (n == "LAST_UPDATE_UN") data->UpdatedBy = c.text();
        else if (g3 && n == "OBJECTS_DB_FROM") data->FromKey.DbID = Num(c);
        else if (n == (g3 ? "OBJECTS_ID_FROM" : "OBJECT_ID_FROM")) data->FromKey.ID = Num(c);
        else if (g3 && n == "OBJECTS_DB_TO") data->ToKey.DbID = Num(c);
        else if (n == (g3 ? "OBJECTS_ID_TO" : "OBJECT_ID_TO")) data->ToKey.ID = Num(c);
        else if (n == (g3 ? "RELATION" : "NAME")) data->RelationName = c.text();
        else if (n == "TARGET") data->TargetName = c.text();
        else if (g3 && n == "TARGET_DB") target.DbID = Num(c);
        else if (n == "TARGET_ID") target.ID = Num(c);
        else if (g3 && n == "T_ICONS_DB") data->TargetIconKey.DbID = Num(c);
        else if (n == "T_ICONS_ID") data->TargetIconKey.ID = Num(c);
        else if (!g3 && n == "T_DIR") data->TargetDir = Num16(c);
        else if (n == "BIDIRECTIONAL") data->Bidirectional = Num8(c);
        else if (g3 && n == "RELATIONS_DB") data->RelationKey.DbID = Num(c);
        else if (n == (g3 ? "RELATIONS_ID" : "RELATION_ID")) data->RelationKey.ID = Num(c);
        else if (n == "STATE_FLAG") data->StateFlag = Num16(c);
        else if (n == "SYSTEM_FLAG") data->SystemFlag = Num16(c);
        else if (!g3 && n == "R_UPDATE") data->RightUpdate = ColumnPositive(c.text());
        else if (!g3 && n == "FLAG_ARRAY") data->FlagArray = ArrayMode(c);
        else if (!g3 && n == "FLAG_EMPTY") data->FlagEmpty = ColumnYesNo(c.text());
    });
    if (target.DbID == 0 && target.ID == -1) {
        data->TargetName = TargetNaText();
        data->TargetNA = true;
    }
    return result;
}

void ReadObjectHistoryData(const XmlNode& row, TObjectHistoryData* data, uint8_t infoKind) {
    if (!row || !data) return;
    data->InfoKind = infoKind;
    data->TargetNA = false;
    std::string propertyName, targetName;
    ForEachColumn(row, [&](const std::string& n, const XmlNode& c) {
        if (n == "LAST_UPDATE_UN" || n == "LOCATED_UN") data->StampBy = c.text();
        else if (n == "LAST_UPDATE" || n == "LOCATED") data->Stamp = Dt(c);
        else if (n == "RPL_GUID_DB" || n == "SOL_ID") data->Key.DbID = Num(c);
        else if (n == "RPL_GUID_ID" || n == "OBJECT_ID") data->Key.ID = Num(c);
        else if (n == "RPL_LAST_UPDATE") data->RowUpdate = Dt(c);
        else if (IsOneOf(n, {"PARENT_OBJECTS_DB", "OBJECTS_DB", "OBJECT_PROPS_DB", "TARGET_DB", "OBJ_REL_PROPS_DB"}))
            data->TargetKey.DbID = Num(c);
        else if (IsOneOf(n, {"PARENT_OBJECTS_ID", "OBJECTS_ID", "PARENT_ID", "OBJECT_PROPS_ID", "OPROP_ID", "TARGET_ID",
                             "OBJ_REL_PROPS_ID", "OREL_ID", "ORPROP_ID"}))
            data->TargetKey.ID = Num(c);
        else if (n == "NAME") data->Name = c.text();
        else if (n == "INFO") data->Info = c.text();
        else if (n == "PROPERTY_NAME") propertyName = c.text();
        else if (n == "TARGET_NAME") targetName = c.text();
        else if (n == "ICONS_DB") data->IconKey.DbID = Num(c);
        else if (n == "ICONS_ID" || n == "ICON_ID") data->IconKey.ID = Num(c);
        else if (n == "STATE_FLAG") data->StateFlag = Num16(c);
        else if (n == "KIND") data->Kind = Num16(c);
        else if (n == "SPECIAL_KIND") data->SpecialKind = Num16(c);
        else if (n == "EXTENSION") data->Extension = c.text();
        else if (n == "DATA") data->Data = c.text();
        else if (n == "DATA_TO") data->DataTo = c.text();
    });
    if (infoKind == oikRelation && data->TargetKey.DbID == 0 && data->TargetKey.ID == -1) {
        data->Info = TargetNaText();
        data->TargetNA = true;
    }
    if (infoKind == oikRelationProperty) data->Name += " - " + targetName + " - " + propertyName;
    if (infoKind == oikPropertyValue || infoKind == oikRelationProperty)
        data->Info = FormatValueRange(data->Data, data->DataTo, data->Extension, data->Kind, data->SpecialKind);
}

void ReadSecurityGroupData(const XmlNode& row, TSecurityGroupData* data) {
    if (!row || !data) return;
    ForEachColumn(row, [&](const std::string& n, const XmlNode& c) { ReadNamedRowColumn(n, c, data); });
}

void ReadSecurityMemberData(const XmlNode& row, TSecurityMemberData* data) {
    if (!row || !data) return;
    ForEachColumn(row, [&](const std::string& n, const XmlNode& c) {
        if (ReadGuidColumn(n, c, data->Key)) return;
        if (n == "RPL_LAST_UPDATE") data->LastUpdate = Dt(c);
        else if (n == "USER_NAME") data->UserName = c.text();
        else if (n == "SECURITY_GROUPS_DB") data->GroupKey.DbID = Num(c);
        else if (n == "SECURITY_GROUPS_ID") data->GroupKey.ID = Num(c);
        else if (n == "SYSTEM_FLAG") data->SystemFlag = Num16(c);
    });
}

void ReadSecurityRightsData(const XmlNode& row, TSecurityRightsData* data, bool merge) {
    if (!row || !data) return;
    const auto right = [&](bool& field, const XmlNode& c) {
        const std::string t = c.text();
        const bool on = (ColumnNumber(t) & 0xFF) != 0 || ColumnYesNo(t);
        field = (merge && field) || on;
    };
    ForEachColumn(row, [&](const std::string& n, const XmlNode& c) {
        if (ReadGuidColumn(n, c, data->Key)) return;
        if (n == "THEMES_DB" || n == "OBJECTS_DB") data->TargetKey.DbID = Num(c);
        else if (n == "THEMES_ID" || n == "OBJECTS_ID") data->TargetKey.ID = Num(c);
        else if (n == "SECURITY_GROUPS_DB") data->GroupKey.DbID = Num(c);
        else if (n == "SECURITY_GROUPS_ID") data->GroupKey.ID = Num(c);
        else if (n == "NAME") data->Name = c.text();
        else if (n == "NOTE") data->Note = ColumnNote(c);
        else if (n == "SYSTEM_FLAG") data->SystemFlag = Num16(c);
        else if (n == "INHERITED") right(data->Inherited, c);
        else if (n == "R_SELECT") right(data->RSelect, c);
        else if (n == "R_INSERT") right(data->RInsert, c);
        else if (n == "R_UPDATE") right(data->RUpdate, c);
        else if (n == "R_DELETE") right(data->RDelete, c);
        else if (n == "R_MOVE") right(data->RMove, c);
        else if (n == "R_RELS") right(data->RRels, c);
    });
}

void ReadAnyData(const XmlNode& row, TAnyData* data) {
    if (!row || !data) return;
    data->Columns.clear();
    ForEachColumn(row, [&](const std::string& n, const XmlNode& c) {
        if (ReadGuidColumn(n, c, data->Key)) return;
        if (n == "NAME") data->Name = c.text();
        else if (n == "ICONS_DB") data->IconKey.DbID = Num(c);
        else if (n == "ICONS_ID") data->IconKey.ID = Num(c);
        else if (n == "NOTE") data->Note = ColumnNote(c);
        else if (n == "HAS_CHILDREN" || n == "ROWKIND" || n == "COLUMN") return;
        else data->Columns += "," + n + "=" + c.text();
    });
    if (!data->Columns.empty()) data->Columns.erase(0, 1);
}

}  // namespace kx
