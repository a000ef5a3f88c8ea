// Code lists and the server's DATASET rows, and the cache file on disk.
#include <filesystem>

#include "client/core/records/catalog_file_names.h"
#include "client/core/records/record_readers.h"
#include "client/core/records/reg_lists.h"
#include "common/files/atomic_file.h"
#include "common/records/dataset_fields.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/xml/xml_cdata.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// A text that is no number becomes 0, which the callers treat as a missing id.
int32_t Int32Of(const XmlNode& c) { return static_cast<int32_t>(ColumnNumber(c.text())); }

template <class F>
void ForEachRowChild(const XmlNode& row, F take) {
    // Visits the columns in document order, which is what lets the last of two equal columns win
    // in the callers that assign as they go.
    for (XmlNode c = row.child(); c; c = c.nextSibling()) take(c.name(), c);
}

void AppendString(XmlNode& row, std::string_view name, std::string_view text) {
    SetFieldAsString(row.appendChild(name), text, TDataSetFieldType::String);
}
void AppendInteger(XmlNode& row, std::string_view name, int64_t value) {
    SetFieldAsInteger(row.appendChild(name), value, TDataSetFieldType::Integer);
}
void AppendDateTime(XmlNode& row, std::string_view name, TDateTime value) {
    SetFieldAsDateTime(row.appendChild(name), TDataSetFieldType::DateTime, value);
}

}  // namespace

// A column the row lacks leaves its field as it was, so the caller passes a fresh record when it
// wants defaults for the rest. Columns with unknown names are passed over.
void TSubTypeValue::LoadFromXMLRow(const XmlNode& row) {
    ForEachRowChild(row, [&](const std::string& n, const XmlNode& c) {
        if (n == "TYPE_ID") TYPE_ID = Int32Of(c);
        else if (n == "SUBTYPE_ID") SUBTYPE_ID = Int32Of(c);
        else if (n == "SELECTABLE") SELECTABLE = ColumnNumber(c.text()) > 0;
        else if (n == "NAME") NAME = c.text();
        else if (n == "INSERTED") INSERTED = ColumnDateTime(c.text());
        else if (n == "LAST_UPDATE") LAST_UPDATE = ColumnDateTime(c.text());
        else if (n == "INSERTED_UN") INSERTED_UN = c.text();
        else if (n == "LAST_UPDATE_UN") LAST_UPDATE_UN = c.text();
    });
}

// Fills the plain fields only. The place in the tree is worked out later by TRegList::Add from
// LIST_ID and LIST_PARENT_ID.
void TRegListValue::LoadFromXMLRow(const XmlNode& row) {
    ForEachRowChild(row, [&](const std::string& n, const XmlNode& c) {
        if (n == "LIST_ID") LIST_ID = c.text();
        else if (n == "LIST_PARENT_ID") LIST_PARENT_ID = c.text();
        else if (n == "LIST_LEVEL") LIST_LEVEL = Int32Of(c);
        else if (n == "NAME_SHORT") NAME_SHORT = c.text();
        else if (n == "NAME") NAME = c.text();
        else if (n == "NAME_LONG") NAME_LONG = c.text();
        else if (n == "NOTE") NOTE = ColumnNote(c);
        else if (n == "SUBTYPE_ID") SUBTYPE_ID = Int32Of(c);
        else if (n == "INSERTED") INSERTED = ColumnDateTime(c.text());
        else if (n == "LAST_UPDATE") LAST_UPDATE = ColumnDateTime(c.text());
        else if (n == "INSERTED_UN") INSERTED_UN = c.text();
        else if (n == "LAST_UPDATE_UN") LAST_UPDATE_UN = c.text();
    });
}

// With fmtProperty the row gets just the key, under the column name REG_LIST_ID. Any other format
// writes the full record under the names that LoadFromXMLRow reads, so the two lists of names have
// to change together.
void TRegListValue::SaveToXMLRow(XmlNode& row, TXmlRowFormat format) const {
    if (format == TXmlRowFormat::fmtProperty) {
        AppendString(row, "REG_LIST_ID", LIST_ID);
        return;
    }
    AppendString(row, "LIST_ID", LIST_ID);
    AppendString(row, "LIST_PARENT_ID", LIST_PARENT_ID);
    AppendInteger(row, "LIST_LEVEL", LIST_LEVEL);
    AppendString(row, "NAME_SHORT", NAME_SHORT);
    AppendString(row, "NAME", NAME);
    AppendString(row, "NAME_LONG", NAME_LONG);
    // The note goes out as Base64 in CDATA, the form ColumnNote decodes when the column is not
    // marked as plain text.
    SetCDataText(row.appendChild("NOTE"), EncodeCp1250Base64(NOTE));
    AppendInteger(row, "SUBTYPE_ID", SUBTYPE_ID);
    AppendDateTime(row, "INSERTED", INSERTED);
    AppendDateTime(row, "LAST_UPDATE", LAST_UPDATE);
    AppendString(row, "INSERTED_UN", INSERTED_UN);
    AppendString(row, "LAST_UPDATE_UN", LAST_UPDATE_UN);
}

// Returns null for an element that is no row. When the list already holds the key, the result is
// the value held before, with its fields unchanged.
TRegListValue* TRegList::LoadRowFromXML(const XmlNode& row) {
    if (row.name() != "R") return nullptr;  // server data never trips an assertion
    TRegListValue fields;
    fields.LoadFromXMLRow(row);
    // The key is checked before the list is touched, so a refused row leaves the list and its
    // Dummy mark as they were.
    if (fields.LIST_ID.empty() || fields.LIST_ID == "0") throw EKxError("invalid row key of reg. list");
    Dummy = false;  // its values are being loaded
    return AppendValue(fields);
}

// Replaces the values but keeps the subtypes. A root without rows still clears Dummy, so an empty
// list counts as loaded.
void TRegList::LoadValuesFromXML(const XmlNode& root) {
    ClearValues();
    // Has to be reset before the rows are read: each row can only raise the stamp, so an older,
    // higher one would otherwise stay.
    LAST_UPDATE = 0;
    Dummy = false;
    for (XmlNode c = root.child(); c; c = c.nextSibling()) {
        // The element sets the stamp outright, while a row that follows it can still raise it.
        if (c.name() == "R") LoadRowFromXML(c);
        else if (c.name() == "LAST_UPDATE") LAST_UPDATE = ColumnDateTime(c.text());
    }
}

// Merges into the subtypes already held: a known id is overwritten, a new one is inserted, and
// none is removed.
void TRegList::LoadSubTypesFromXML(const XmlNode& subtypes) {
    for (XmlNode row = subtypes.child(); row; row = row.nextSibling()) {
        // Server data never trips an assertion: rows of other names and
        // subtypes without an id are left out.
        if (row.name() != "R" || !row.child("SUBTYPE_ID")) continue;
        auto subtype = std::make_unique<TSubTypeValue>();
        subtype->LoadFromXMLRow(row);
        // The test above only proves that the column is there; an id that reads as 0 is dropped
        // here.
        if (subtype->SUBTYPE_ID != 0) AddSubType(std::move(subtype));
    }
}

// Reads a row of the catalogue of lists. The id and name are collected first, because the columns
// may come in any order and the list can be looked up only once the id is known.
void TRegLists::LoadRowFromXML(const XmlNode& row) {
    if (row.name() != "R") return;
    int32_t typeId = 0;
    std::string name;
    ForEachRowChild(row, [&](const std::string& n, const XmlNode& c) {
        if (n == "TYPE_ID") typeId = Int32Of(c);
        else if (n == "NAME") name = c.text();
    });
    if (typeId == 0) return;
    TRegList* list = getRegTypeID(typeId);
    if (list) {
        // A known list keeps its values, its stamp and its Dummy mark; only the name is renewed.
        list->Name = name;
    } else {
        list = addRegTypeID(typeId);
        list->Name = name;
        // So far only the name is known. While Dummy is set, the list is left out of the cache
        // file and of SaveStateToParams.
        list->Dummy = true;
    }
    if (const XmlNode subtypes = row.child("REG_LIST_SUBTYPES")) list->LoadSubTypesFromXML(subtypes);
}

std::string TRegLists::GetFileName(const TConnectionRec& connection, int solutionId, std::string_view folder) {
    return CatalogFileName(connection, solutionId, folder, ".rld");
}

// Building the bytes is inside the try as well, so an EKxError from either step ends the save
// quietly; other exceptions pass through.
void TRegLists::Save(const std::string& fileName) const {
    try {
        WriteFileAtomic(fileName, SaveToBytes());
    } catch (const EKxError&) {
        // The cache is then simply missing (or the old one stays).
    }
}

void TRegLists::Load(const std::string& fileName) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const EKxError&) {
        // An unreadable file empties the cache, so no lists from an earlier load remain in it.
        Clear();
        return;
    }
    LoadFromBytes(bytes);
}

}  // namespace kx
