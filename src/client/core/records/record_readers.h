#pragma once
// DATASET rows into client records, for both database generations: a row is
// an element whose child elements are its columns (tag = column name, read
// exactly and case-sensitively; the last of two equal columns wins). Key
// routines read and write key columns by name so that windows can address
// the key of any table through KeyNames.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/core/records/client_records.h"
#include "common/xml/xml_document.h"

namespace kx {

class TDataSetWriter;
class TPropertiesValues;
class TRegLists;

// ---- column texts ----

// Decimal integer; 0 when the text is not one.
int64_t ColumnNumber(std::string_view text);
// A DATASET yes-no: "1"/"true" (any case) are true, "0"/"false" and anything else false.
bool ColumnYesNo(std::string_view text);
// A yes-no that is also true for any number above 0.
bool ColumnPositive(std::string_view text);
// Date-time column: "yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd" or "hh:nn:ss"; 0 when unreadable.
TDateTime ColumnDateTime(std::string_view text);
// A note column: its CDATA text, unless the column says it is plain text
// (type="text") the Base64 of the note's windows-1250 bytes; empty without
// CDATA, the CDATA itself when it is no Base64.
std::string ColumnNote(const XmlNode& column);
// The Base64 text of a note as a binary column carries it (its windows-1250
// bytes). A character the code page lacks, which the database column could
// not store either, raises EConvertError with a line naming it.
std::string NoteBase64(std::string_view note);
// A note column of a document the client sends: binary, NoteBase64 in its
// CDATA, null when the note is empty.
void WriteNoteField(TDataSetWriter& w, std::string_view name, std::string_view note);
// A binary value column (not a text): the decoded bytes, read as UTF-8 when
// they are, else as windows-1250; the CDATA itself when it is no Base64.
std::string ColumnBinaryText(const XmlNode& column);

// ---- key routines ----

bool ReadRplKey(const XmlNode& row, TRPL_KEY& key, const TRPL_KEY_NAMES& names);
void ReadRplKeyByColumns(std::string_view dbColumn, std::string_view idColumn, const XmlNode& row, TRPL_KEY& key);
void ReadRplKeyPair(const XmlNode& element, TRPL_KEY& key);
void ReadRplKeyAttributes(const XmlNode& element, TRPL_KEY& key);
void WriteRplGuidKey(const XmlNode& row, const TRPL_KEY& key, bool create);
void WriteRplKeyByColumns(std::string_view dbColumn, std::string_view idColumn, const XmlNode& row, bool create,
                          const TRPL_KEY& key);
std::string GetColumnText(const XmlNode& row, std::string_view column);
void SetColumnText(const XmlNode& row, std::string_view column, std::string_view text, bool create);

// A link row of three keys (RPL_GUID_*, name1_DB/_ID, name2_DB/_ID); the
// record is not cleared first.
struct TLinkKeys {
    TRPL_KEY Key, Key1, Key2;
};
void ReadLinkKeys(const XmlNode& row, TLinkKeys& keys, std::string_view name1, std::string_view name2);

// ---- record readers (gen = database generation 3 or 4) ----

void ReadThemeData(const XmlNode& row, TThemeData* data);
bool ReadIconData(int gen, const XmlNode& row, TIconData* data);
bool ReadPropertyData(int gen, const XmlNode& row, TPropertyData* data, bool classPropertyForm,
                      bool relationPropertyForm);
bool ReadRelationData(int gen, const XmlNode& row, TRelationData* data);
bool ReadClassData(int gen, const XmlNode& row, TClassData* data, bool fullNameForm = false);
void ReadTemplateInfo(const XmlNode& row, TTemplateInfo* data);
bool ReadObjectData(int gen, const XmlNode& row, TObjectData* data, bool clearFirst = true);
void ReadObjectStamps(int gen, const XmlNode& row, TObjectData* data);
// Caches may be null: fixed values marked for the cache then stay in Values.
bool ReadObjPropData(int gen, TPropertiesValues* propertyValues, TObjPropData* data, const XmlNode& element,
                     TRegLists* regLists);
bool ReadObjRelData(int gen, int64_t solId, const XmlNode& row, TObjRelData* data);
void ReadObjectHistoryData(const XmlNode& row, TObjectHistoryData* data, uint8_t infoKind);
void ReadSecurityGroupData(const XmlNode& row, TSecurityGroupData* data);
void ReadSecurityMemberData(const XmlNode& row, TSecurityMemberData* data);
void ReadSecurityRightsData(const XmlNode& row, TSecurityRightsData* data, bool merge);
void ReadAnyData(const XmlNode& row, TAnyData* data);

// The text that stands for a link whose target was (0, -1).
std::string TargetNaText();

}  // namespace kx
