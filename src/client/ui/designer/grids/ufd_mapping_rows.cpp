/*
 * Turns a mapping into grid rows and turns edits of those rows back into the mapping.
 * MappingRowKinds decides which rows exist from what is set so far; caption, value and editor are
 * then looked up row by row. List choices travel as positions, so MappingRowEditor and
 * ApplyMappingEntry must read the same lists in the same order. ApplyMappingEntry handles the
 * fixed lists and passes other rows to ApplyMappingText, and both return true only for a real
 * change. Since a change can add or drop rows, the row list has to be computed again after one.
 */
#include "client/ui/designer/grids/ufd_mapping_rows.h"

#include <algorithm>
#include <array>

#include "client/core/forms/code_gen_buffer.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// Entries 1..6 of the source list.
const std::array<std::string, 6> kSpecificSources = {"OBJECT", "PROPERTY", "PARENT_PROPERTY",
                                                     "PARENT", "CHILD", "RELATION"};
// The position here is the entry number of the data part row, both when the editor is built and
// when a choice is applied.
const std::array<std::string, 4> kMappingDataParts = {"data", "data_to", "extension", "display"};
// Indexed by FSourceKind. Position 0 stands for no kind, and the size is the upper bound for the
// kinds ApplyMappingEntry accepts.
const std::array<std::string, 7> kSelSourceKinds = {"", "sql", "flt", "qry", "bkm", "srch", "curr"};

bool IsListTypeControl(int typeCode) {
    return typeCode == 7 || typeCode == 8 || typeCode == 12 || typeCode == 26 || typeCode == 28 || typeCode == 34;
}


// The whole text must be a number: "12" gives 12, while "12a" is rejected because stoi stops after
// two characters. Empty, non-numeric and overflowing text makes stoi throw and also ends as 0,
// which the index row shows as blank.
int MappingIndexOfText(const std::string& text) {
    try {
        size_t used = 0;
        const int value = std::stoi(text, &used);
        return used == text.size() ? value : 0;
    } catch (...) {
        return 0;
    }
}

// Gives the zero-based position, or -1 when the value is absent; the list editors pass -1 on as
// having no current entry.
template <class List>
int MappingIndexIn(const List& list, const std::string& value) {
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : int(it - list.begin());
}

// Every row of a set source field but the source and field rows.
void AddMappingFieldRows(const TMapping& m, int typeCode, std::vector<int>& rows) {
    if (m.FIsSQL) {
        if (m.FSourceField != "DATA_BINARY") {
            rows.insert(rows.end(), {mrSelColumnName, mrBarcodeType});
            if (!m.FBarcodeType.empty()) rows.push_back(mrFormatted);
        } else {
            rows.push_back(mrDestination);
        }
        return;
    }
    // From here on the source is a specific one. Each test that follows ends the list early, so
    // the order of the tests is also the order of the rows.
    rows.push_back(mrKey);
    if (m.FSourceObject == "OBJECT") return;
    rows.push_back(mrIndex);
    // Without a positive index or a key no particular property or relation is chosen yet, so the
    // rows that depend on one stay hidden.
    if (m.FIndex <= 0 && m.FKey.IsEmpty()) return;
    if (m.FSourceField == "VALUE") rows.push_back(mrDataPart);
    if (m.FSourceField != "TARGET") return;
    // For a relation's TARGET with index 1, a control of type code 7 gets key, index, condition,
    // place and source kind. With kind 2 the source name row joins them, and the section row
    // follows once that name is filled in. A control outside the list types stops after place.
    rows.insert(rows.end(), {mrSelCondData, mrSelPlace});
    if (!IsListTypeControl(typeCode)) return;
    rows.push_back(mrSelSourceKind);
    if (m.FSourceKind > 0) rows.push_back(mrSelSourceName);
    if (!m.FSourceName.empty() && (m.FSourceKind == 2 || m.FSourceKind == 3)) rows.push_back(mrSelSourceSection);
}

// A new source: everything but the component goes, and a specific source
// gets its default field.
void SetMappingSource(TMapping& m, const std::string& source, bool isSQL) {
    // Clear has to come before the assignments, or it would wipe the new source and its default
    // field.
    m.Clear();
    m.FSourceObject = source;
    m.FIsSQL = isSQL;
    if (isSQL) return;
    if (source == "OBJECT" || source == "PARENT" || source == "CHILD") m.FSourceField = "NAME";
    if (source == "PROPERTY" || source == "PARENT_PROPERTY") {
        m.FSourceField = "VALUE";
        m.FDataPart = "data";
    }
    if (source == "RELATION") m.FSourceField = "TARGET";
}

// Reports whether the field really changed, so that choosing or typing the same value again is not
// taken for an edit.
bool SetMappingText(std::string& field, const std::string& value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

// Texts named by a prefix and a value; an empty value reads " ".
std::string SpecHiText(const std::string& source) { return source.empty() ? " " : LangConst("UF_SPECHI_" + source, " "); }
std::string SpecLoText(const std::string& field) { return field.empty() ? " " : LangConst("UF_SPECLO_" + field, " "); }
// The stored part is lower case and the text names are upper case: "data_to" is looked up as
// UF_DATA_PART_DATA_TO.
std::string DataPartText(const std::string& part) {
    return part.empty() ? " " : LangConst("UF_DATA_PART_" + AsciiUpperCase(part), " ");
}
std::string DestinationText(int destination) { return LangConst("UF_DATA_BINARY_" + std::to_string(destination), " "); }
// Kind 2 is "flt" and is looked up as UF_SELSRC_FLT; 0, negative kinds and kinds from 7 up give an
// empty text without a lookup.
std::string SelSourceText(int kind) {
    if (kind <= 0 || kind >= int(kSelSourceKinds.size())) return {};
    return LangConst("UF_SELSRC_" + AsciiUpperCase(kSelSourceKinds[size_t(kind)]), " ");
}

// The returned lists are static, so references to them stay valid. A field's position is its entry
// number in the field row, and an unknown or empty source gets an empty list, which leaves nothing
// to choose.
const std::vector<std::string>& SpecificSourceFields(const std::string& sourceObject) {
    static const std::vector<std::string> object = {"NAME",      "FULL_NAME",      "NOTE",       "CLASS",   "ICON",
                                                    "LAST_UPDATE", "LAST_UPDATE_UN", "LOCATED",  "LOCATED_UN",
                                                    "LOCKED_UN", "STATE_FLAG",     "SYSTEM_FLAG", "GUID"};
    static const std::vector<std::string> property = {"VALUE",       "DATA",          "DATA_TO",     "EXTENSION",
                                                      "DATA_BINARY", "DATA_BINARY_NC", "NAME",       "KIND",
                                                      "SPECIAL_KIND", "LAST_UPDATE",  "LAST_UPDATE_UN", "GUID",
                                                      "REG_LIST"};
    static const std::vector<std::string> relation = {"TARGET", "NAME", "LAST_UPDATE", "LAST_UPDATE_UN",
                                                      "BIDIRECTIONAL", "GUID"};
    static const std::vector<std::string> none;
    if (sourceObject == "OBJECT" || sourceObject == "PARENT" || sourceObject == "CHILD") return object;
    if (sourceObject == "PROPERTY" || sourceObject == "PARENT_PROPERTY") return property;
    if (sourceObject == "RELATION") return relation;
    return none;
}

// The empty first entry lets the user remove a barcode type; MappingRowKinds then leaves out the
// formatted row, which needs a type.
const std::vector<std::string>& MappingBarcodeTypes() {
    static const std::vector<std::string> types = {"",         "EAN_13",   "EAN_8",    "UPC_A",   "UPC_E",
                                                   "CODE39",   "CODE25I",  "CODE25IP", "CODE128A", "CODE128B",
                                                   "CODE128C", "MSI_PLY",  "CODABAR",  "POSTNET", "POSTNETF"};
    return types;
}

// The rows unfold step by step: the source row is there for any mapping, the field row needs a
// source, and the rest need a field.
std::vector<int> MappingRowKinds(const TMapping* mapping, int typeCode) {
    std::vector<int> rows;
    if (!mapping) return rows;
    rows.push_back(mrSource);
    if (!mapping->FSourceObject.empty()) rows.push_back(mrField);
    if (!mapping->FSourceField.empty()) AddMappingFieldRows(*mapping, typeCode, rows);
    return rows;
}

std::string MappingRowCaption(const TMapping& m, int row) {
    switch (row) {
        case mrSource: return LangConst("UF_MAPITEM_SOURCEHI");
        case mrField: return m.FIsSQL ? LangConst("UF_MAPITEM_SOURCELO_SQL") : LangConst("UF_MAPITEM_SOURCELO_SPEC");
        case mrKey: return m.FSourceObject == "OBJECT" ? LangConst("UF_MAPITEM_OBJKEY") : LangConst("UF_MAPITEM_RKEY");
        case mrIndex: return LangConst("UF_MAPITEM_INDEX");
        case mrBarcodeType: return LangConst("UF_MAPITEM_BARTYPE");
        case mrFormatted: return LangConst("UF_MAPITEM_BARFORMAT");
        case mrDataPart: return LangConst("UF_MAPITEM_DATAPART");
        case mrDestination: return LangConst("UF_MAPITEM_BINDEST");
        case mrSelSourceKind: return LangConst("UF_MAPITEM_SELSRCKIND");
        case mrSelSourceName: return LangConst("UF_MAPITEM_SELSRCNAME");
        case mrSelSourceSection: return LangConst("UF_MAPITEM_SELSRCSEC");
        case mrSelCondData: return LangConst("UF_MAPITEM_SelCondData");
        case mrSelPlace: return LangConst("UF_MAPITEM_PLACE");
        case mrSelColumnName: return LangConst("UF_MAPITEM_SQLSelColName", "SQLSelColName");
        default: return {};
    }
}

// The key row shows the stored title, not the key itself, and an index of 0 or less reads as
// blank.
std::string MappingRowValue(const TMapping& m, int row) {
    switch (row) {
        case mrSource: return m.FIsSQL ? m.FSourceObject : SpecHiText(m.FSourceObject);
        case mrField: return m.FIsSQL ? m.FSourceField : SpecLoText(m.FSourceField);
        case mrKey: return m.FTitle;
        case mrIndex: return m.FIndex > 0 ? std::to_string(m.FIndex) : std::string();
        case mrBarcodeType: return m.FBarcodeType;
        case mrFormatted: return m.FFormatted;
        case mrDataPart: return DataPartText(m.FDataPart);
        case mrDestination: return DestinationText(m.FDestination);
        case mrSelSourceKind: return SelSourceText(m.FSourceKind);
        case mrSelSourceName: return m.FSourceName;
        case mrSelSourceSection: return m.FSourceSection;
        case mrSelCondData: return m.FSelCondData;
        case mrSelPlace: return m.FSelPlace;
        case mrSelColumnName: return m.FSelectedColumnName;
        default: return {};
    }
}

namespace {

// The entries are one empty line at 0, the six specific sources at 1 to 6, and the buffer's
// selects from 7 on. ApplyMappingEntry decodes the same layout, so both must change together.
// PARENT, at position 3 of its array, becomes entry 4, and the second select is entry 8.
TGridRowEditor MappingSourceEditor(const TMapping& m, const TBuffer& buffer) {
    TGridRowEditor e{TGridRowEditor::List, {""}, 0, {}};
    for (const std::string& source : kSpecificSources) e.entries.push_back(SpecHiText(source));
    for (int i = 0; i < buffer.SelectCount(); ++i) e.entries.push_back(buffer.Selects(i)->FName);
    // FIsSQL decides which part of the list is searched, so a select that shares its name with a
    // specific source is not confused with it. A name that is not found leaves the empty entry 0
    // current.
    if (!m.FIsSQL) {
        const int at = MappingIndexIn(kSpecificSources, m.FSourceObject);
        if (at >= 0) e.current = at + 1;
        return e;
    }
    for (int i = 0; i < buffer.SelectCount(); ++i)
        if (!m.FSourceObject.empty() && buffer.Selects(i)->FName == m.FSourceObject) e.current = 7 + i;
    return e;
}

// Entries keep the order of the values, so the entry number the user picks can be used directly as
// an index into the same list.
template <class List, class TextOf>
TGridRowEditor MappingListEditor(const List& values, int current, TextOf textOf) {
    TGridRowEditor e{TGridRowEditor::List, {}, current, {}};
    for (const auto& value : values) e.entries.push_back(textOf(value));
    return e;
}

}  // namespace

TGridRowEditor MappingRowEditor(const TMapping& m, const TBuffer& buffer, int row) {
    switch (row) {
        case mrSource: return MappingSourceEditor(m, buffer);
        case mrField: {
            // An SQL mapping's field is typed freely, whereas a specific source offers a fixed
            // list.
            if (m.FIsSQL) return {TGridRowEditor::Text, {}, -1, m.FSourceField};
            const auto& fields = SpecificSourceFields(m.FSourceObject);
            return MappingListEditor(fields, MappingIndexIn(fields, m.FSourceField), SpecLoText);
        }
        case mrKey: return {TGridRowEditor::Button, {}, -1, m.FTitle};
        case mrBarcodeType: {
            const auto& types = MappingBarcodeTypes();
            return MappingListEditor(types, MappingIndexIn(types, m.FBarcodeType), [](const std::string& t) { return t; });
        }
        case mrDataPart: return MappingListEditor(kMappingDataParts, MappingIndexIn(kMappingDataParts, m.FDataPart), DataPartText);
        case mrDestination:
            // The destinations are the numbers 0 to 3, equal to their positions, so FDestination
            // serves as the current entry without a search. The source kinds 0 to 6 below work the
            // same way.
            return MappingListEditor(std::array<int, 4>{0, 1, 2, 3}, m.FDestination, DestinationText);
        case mrSelSourceKind:
            return MappingListEditor(std::array<int, 7>{0, 1, 2, 3, 4, 5, 6}, m.FSourceKind, SelSourceText);
        case mrSelSourceName: {
            // The buffer's selects are only suggestions here: the typed text is what gets applied,
            // through ApplyMappingText.
            TGridRowEditor e{TGridRowEditor::EditableList, {}, -1, m.FSourceName};
            for (int i = 0; i < buffer.SelectCount(); ++i) e.entries.push_back(buffer.Selects(i)->FName);
            return e;
        }
        default: return {TGridRowEditor::Text, {}, -1, MappingRowValue(m, row)};
    }
}

bool ApplyMappingEntry(TMapping& m, const TBuffer& buffer, int row, int entry, const std::string& text) {
    if (row == mrSource) {
        const bool specific = entry >= 1 && entry <= 6;
        // Entry 4 is PARENT and entry 9 is the buffer's select 2. Where there is no such select,
        // or the entry is below 1, the typed text is taken as the name of an SQL source.
        const std::string source = specific ? kSpecificSources[size_t(entry - 1)]
                                   : entry >= 7 && buffer.Selects(entry - 7) ? buffer.Selects(entry - 7)->FName
                                                                              : text;
        // Choosing the same source again must stop here, because SetMappingSource would clear its
        // key, field and other settings. The same name with the other FIsSQL value still counts as
        // a change.
        if (source == m.FSourceObject && m.FIsSQL == !specific) return false;
        SetMappingSource(m, source, !specific);
        return true;
    }
    if (row == mrField && !m.FIsSQL) {
        const auto& fields = SpecificSourceFields(m.FSourceObject);
        if (entry < 0 || entry >= int(fields.size()) || !SetMappingText(m.FSourceField, fields[size_t(entry)]))
            return false;
        // VALUE is the field with a data part row, so it starts from the default part, as it does
        // in SetMappingSource.
        if (m.FSourceField == "VALUE") m.FDataPart = "data";
        return true;
    }
    if (row == mrBarcodeType) {
        const auto& types = MappingBarcodeTypes();
        return entry >= 0 && entry < int(types.size()) && SetMappingText(m.FBarcodeType, types[size_t(entry)]);
    }
    if (row == mrDataPart)
        return entry >= 0 && entry < int(kMappingDataParts.size()) && SetMappingText(m.FDataPart, kMappingDataParts[size_t(entry)]);
    if (row == mrDestination) {
        if (entry < 0 || entry > 3 || entry == m.FDestination) return false;
        m.FDestination = entry;
        return true;
    }
    if (row == mrSelSourceKind) {
        if (entry < 0 || entry >= int(kSelSourceKinds.size()) || entry == m.FSourceKind) return false;
        // The name and section are passed empty, since they were chosen for the previous kind.
        m.SetSelectionSource(entry, {}, {});
        return true;
    }
    // Reached by the rows without a fixed list, and by the field row of an SQL mapping, where only
    // the text counts.
    return ApplyMappingText(m, row, text);
}

bool ApplyMappingText(TMapping& m, int row, const std::string& text) {
    switch (row) {
        case mrField:
            // Fields of a specific source are refused here; they change only through a list entry
            // in ApplyMappingEntry.
            if (!m.FIsSQL || !SetMappingText(m.FSourceField, text)) return false;
            if (text == "DATA_BINARY") m.FDestination = 0;
            return true;
        case mrKey:
            // Typing can only clear the key, and only when there is a key or title to clear. A new
            // key has to come from a picker.
            if (!text.empty() || (m.FKey.IsEmpty() && m.FTitle.empty())) return false;
            m.FKey = {};
            m.FTitle.clear();
            return true;
        case mrIndex: {
            // Blank or invalid text becomes 0, so entering it over an index of 0 is no change.
            const int index = MappingIndexOfText(text);
            if (index == m.FIndex) return false;
            m.FIndex = index;
            return true;
        }
        case mrFormatted: return SetMappingText(m.FFormatted, text);
        case mrSelSourceName:
            if (text == m.FSourceName) return false;
            // The kind is kept while the section is passed empty, because a section goes with the
            // former name.
            m.SetSelectionSource(m.FSourceKind, text, {});
            return true;
        case mrSelSourceSection: return SetMappingText(m.FSourceSection, text);
        case mrSelCondData: return SetMappingText(m.FSelCondData, text);
        case mrSelPlace: return SetMappingText(m.FSelPlace, text);
        case mrSelColumnName: return SetMappingText(m.FSelectedColumnName, text);
        default: return false;
    }
}

// An SQL mapping gets no picker even if its select is named like a specific source, so FIsSQL has
// to be tested first.
TMappingPicker MappingPickerOf(const TMapping& m) {
    if (m.FIsSQL) return TMappingPicker::None;
    if (m.FSourceObject == "PARENT" || m.FSourceObject == "CHILD") return TMappingPicker::Class;
    if (m.FSourceObject == "OBJECT") return TMappingPicker::Object;
    if (m.FSourceObject == "PROPERTY" || m.FSourceObject == "PARENT_PROPERTY") return TMappingPicker::Property;
    if (m.FSourceObject == "RELATION") return TMappingPicker::Relation;
    return TMappingPicker::None;
}

}  // namespace kx
