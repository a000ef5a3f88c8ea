/*
 * Turns the XML rows of undo answers into records and texts, and builds the parameter texts of the
 * two requests. ReadUndoRow serves both the list and the summary, so both answers use the same
 * field names. The functions keep no state between calls.
 */
#include "client/ui/pickers/undo_rows.h"

#include <cstdlib>

#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// The fallback is for an empty text only. Text without a leading number gives 0, and "12abc" gives
// 12, as strtol stops at the first character it can't use.
int32_t UndoIntOf(const std::string& text, int32_t missing) {
    if (text.empty()) return missing;
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// The item contains a comma itself, so it is quoted to remain one item of the comma-separated
// list.
std::string UndoKeyItem(int64_t first, int64_t second) {
    return QuoteParamItem("key=" + std::to_string(first) + "," + std::to_string(second));
}

}  // namespace

// Field names match in any ASCII case and unknown ones are ignored. A missing field keeps the
// default of the record, and of a repeated field the last one wins.
TUndoObjectData ReadUndoRow(const XmlNode& row) {
    TUndoObjectData data;
    for (const XmlNode& field : row.children()) {
        if (!field.isElement()) continue;
        const std::string name = AsciiUpperCase(field.name());
        const std::string value = field.text();
        if (name == "PART") data.Part = value;
        else if (name == "DHID") data.DHID = UndoIntOf(value, 0);
        else if (name == "OP") data.Op = UndoIntOf(value, -1);
        else if (name == "OBJECT_ID") data.ObjectID = UndoIntOf(value, 0);
        else if (name == "DETAIL_ID") data.DetailID = UndoIntOf(value, 0);
        else if (name == "LAST_UPDATE") data.LastUpdate = IsoStrToDateTime(value);
        else if (name == "LAST_UPDATE_UN") data.LastUpdateUser = value;
        else if (name == "DESCRIPTION") data.Description = value;
        else if (name == "DATA_DESC") data.DataDesc = value;
    }
    return data;
}

std::string UndoOperationName(int op) {
    switch (op) {
        case 0: return "vložení";
        case 1:
        // -1 is also what a missing or empty OP field leaves in the record, so such a row reads as
        // a change.
        case -1: return "změna";
        case 2: return "smazání";
        default: return {};
    }
}

// The codes are compared exactly, so "oh" gives an empty name.
std::string UndoPartName(std::string_view part) {
    if (part == "OH") return "objektu";
    if (part == "LH") return "umístění";
    if (part == "OPH") return "vlastnosti";
    if (part == "ORH") return "relace";
    return {};
}

// Op 2, part "LH" and description "A" give "smazání umístění A". The two spaces stay even when a
// name is empty.
std::string UndoRowCaption(const TUndoObjectData& row) {
    return UndoOperationName(row.Op) + " " + UndoPartName(row.Part) + " " + row.Description;
}

std::string UndoTimeText(TDateTime value) {
    const auto settings = RegionalSettings();
    return FormatDateTime(settings->shortDateFormat + " " + settings->longTimeFormat, value, *settings);
}

// DbID 3 and ID 15 give type=object,"key=3,15".
std::string UndoListParams(const TRPL_KEY& key) { return "type=object," + UndoKeyItem(key.DbID, key.ID); }

// The first number of the key is solId here, not key.DbID: dhid 42, solId 7 and ID 15 give
// type=object,from=42,to=,"key=7,15".
std::string UndoParams(int32_t dhid, int solId, const TRPL_KEY& key) {
    return "type=object,from=" + std::to_string(dhid) + ",to=," + UndoKeyItem(solId, key.ID);
}

// An answer without steps gives the heading alone. Errors from loading the XML pass to the caller.
std::string UndoSummary(const std::string& dataset) {
    std::string text = "Kroky funkce Editace zpět:\\n" + std::string(40, '_') + "\\n\\n";
    const XmlDocument doc = XmlDocument::LoadMemory(dataset, "undoResult");
    for (const XmlNode& node : doc.root().children()) {
        if (!node.isElement()) continue;
        const TUndoObjectData row = ReadUndoRow(node);
        // A row without a DHID field also reads as 0 and is left out.
        if (row.DHID == 0) continue;
        // Operations above 9 are named by their last digit.
        text += UndoOperationName(row.Op % 10) + " " + UndoPartName(row.Part) + " ,ID objektu " +
                std::to_string(row.ObjectID) + " ,ID historie " + std::to_string(row.DHID) + "\\n";
    }
    return text;
}

}  // namespace kx
