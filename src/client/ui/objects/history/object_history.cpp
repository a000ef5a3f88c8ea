/*
 * Turns the server's history document into rows, interprets them for the pane, and writes the
 * document that deletes chosen ones. Most decisions rest on three fields: the kind, the state
 * flag, and whether the row's own key is set, which separates a stored record from a present one
 * named by its target key. ReadObjHistRows must run first, as it alone sets IsCurrent and splits
 * content records, and the event numbers depend on both. The functions keep no state between
 * calls.
 */
#include "client/ui/objects/history/object_history.h"

#include <QString>

#include <utility>

#include "client/core/records/record_readers.h"
#include "client/core/schema/save_document_text.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

constexpr std::pair<const char*, uint8_t> kObjHistSections[] = {
    {"LOCATION", oikLocation}, {"CONTENT", oikContent},   {"OBJECT_CONTENT", oikObjectContent},
    {"PROPERTIES", oikPropertyValue}, {"RELATIONS", oikRelation}, {"REL_PROPS", oikRelationProperty}};

int ObjHistSectionKind(const std::string& name) {
    for (const auto& [section, kind] : kObjHistSections)
        if (name == section) return kind;
    return -1;
}

// Ignores case and follows the locale's order, so texts that differ only in case count as equal
// and leave the decision to the caller's next criterion.
int CompareObjHistText(const std::string& a, const std::string& b) {
    const int c = QString::localeAwareCompare(QString::fromStdString(a).toLower(), QString::fromStdString(b).toLower());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int ObjHistSign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

}  // namespace

std::vector<TObjHistRow> ReadObjHistRows(const XmlDocument& doc) {
    std::vector<TObjHistRow> rows;
    for (const XmlNode& section : doc.root().children()) {
        const int kind = ObjHistSectionKind(section.name());
        if (kind < 0) continue;
        // Remembered so that an empty location section does not mark a row of an earlier section
        // as current.
        const size_t first = rows.size();
        for (const XmlNode& element : section.children()) {
            TObjHistRow& row = rows.emplace_back();
            ReadObjectHistoryData(element, &row.Data, static_cast<uint8_t>(kind));
            if (kind != oikContent || row.Data.Key.IsEmpty()) continue;
            // Growing the vector may move its elements, so row must not be used from here on; the
            // second row is read from the element again.
            TObjHistRow& stored = rows.emplace_back();
            ReadObjectHistoryData(element, &stored.Data, static_cast<uint8_t>(kind));
            stored.Data.Stamp = stored.Data.RowUpdate;
            stored.Data.StampBy = "?";
            // Cleared after its value went into Stamp. The zero makes ObjHistEventNumber give 3
            // for this row, where a nonzero RowUpdate gives 2.
            stored.Data.RowUpdate = 0;
        }
        if (kind == oikLocation && rows.size() > first) rows.back().IsCurrent = true;
    }
    return rows;
}

int ObjHistEventNumber(const TObjHistRow& row) {
    const TObjectHistoryData& d = row.Data;
    switch (d.InfoKind) {
    case oikLocation: return row.IsCurrent ? 0 : 1;
    case oikContent:
        if (d.Key.IsEmpty()) return d.StateFlag == 1 ? 4 : 2;
        return d.RowUpdate != 0 ? 2 : 3;
    case oikObjectContent: return 11;
    case oikPropertyValue: return d.StateFlag == 1 ? 7 : 6;
    case oikRelation: return d.StateFlag == 1 ? 10 : d.StateFlag == 2 ? 9 : 8;
    case oikRelationProperty: return d.StateFlag == 1 ? 7 : 5;
    default: return -1;
    }
}

uint32_t ObjHistFilterMask(const std::array<bool, 5>& down) {
    // Bit n stands for InfoKind n. The second button covers two kinds, so five buttons fill six
    // bits: the first and last down give 1 + 32 = 33.
    uint32_t mask = 0;
    if (down[0]) mask |= 1u;
    if (down[1]) mask |= 2u | 4u;
    if (down[2]) mask |= 8u;
    if (down[3]) mask |= 16u;
    if (down[4]) mask |= 32u;
    return mask;
}

bool ObjHistRowShown(const TObjHistRow& row, uint32_t mask) {
    // The limit comes first because shifting by 32 or more would be undefined. With mask 33, kind
    // 5 is shown and kind 1 is hidden.
    return row.Data.InfoKind <= 7 && (mask & (1u << row.Data.InfoKind)) != 0;
}

bool ObjHistRowDeletable(const TObjHistRow& row) {
    const TObjectHistoryData& d = row.Data;
    const bool key = !d.Key.IsEmpty();
    switch (d.InfoKind) {
    case oikLocation: return key;
    case oikContent:
    case oikObjectContent:
    case oikPropertyValue:
    case oikRelationProperty: return key || d.StateFlag == 1;
    case oikRelation: return key && d.StateFlag != 0;
    default: return false;
    }
}

void WriteObjHistDeleteDocument(TDataSetWriter& w, const std::vector<const TObjHistRow*>& rows) {
    // Section, kind, whether the row's key is set, and for rows without
    // one the present record in the recycle bin (its Target) is named.
    struct TRule {
        const char* section;
        uint8_t kind;
        bool stored;
    };
    static constexpr TRule kRules[] = {
        {"LOCATION", oikLocation, true},           {"CONTENT", oikContent, true},
        {"CONTENT_RECYCLED", oikContent, false},   {"PROPERTIES", oikPropertyValue, true},
        {"PROPERTIES_RECYCLED", oikPropertyValue, false}, {"RELATIONS", oikRelation, true},
        {"REL_PROPS", oikRelationProperty, true},  {"REL_PROPS_RECYCLED", oikRelationProperty, false},
    };
    w.BeginDocument();
    // One pass over the rows per rule groups them by section. A row fits one rule at most, since
    // stored rules need a key and the others need it missing; a row that fits none is left out
    // without notice.
    for (const TRule& rule : kRules) {
        w.BeginElement(rule.section);
        for (const TObjHistRow* row : rows) {
            const TObjectHistoryData& d = row->Data;
            if (d.InfoKind != rule.kind) continue;
            const bool taken = rule.stored ? !d.Key.IsEmpty() && (rule.kind != oikRelation || d.StateFlag != 0)
                                           : d.Key.IsEmpty() && d.StateFlag == 1;
            if (!taken) continue;
            const TRPL_KEY& key = rule.stored ? d.Key : d.TargetKey;
            w.BeginRow();
            w.WriteIntegerField("RPL_GUID_DB", key.DbID);
            w.WriteIntegerField("RPL_GUID_ID", key.ID);
            w.EndRow();
        }
        w.EndElement(rule.section);
    }
    w.EndDocument();
}

std::string ObjHistDeleteDocument(const std::vector<const TObjHistRow*>& rows, TDataSetWriterOptions options) {
    return SaveDocumentText(rows, std::move(options), &WriteObjHistDeleteDocument);
}

int CompareObjHistRows(const TObjHistRow& a, const TObjHistRow& b, int column, const std::string& textA,
                       const std::string& textB) {
    // The time column is compared by Stamp, as formatted dates sort wrongly as text: "10.1." would
    // come before "2.1.".
    int result = column == 0 ? 0 : CompareObjHistText(textA, textB);
    if (result == 0 && a.Data.Stamp != b.Data.Stamp) result = a.Data.Stamp < b.Data.Stamp ? -1 : 1;
    if (result != 0 || column != 0) return result;
    if (a.Data.InfoKind != b.Data.InfoKind) return ObjHistSign(a.Data.InfoKind - b.Data.InfoKind);
    // The operands are swapped to put the higher state first: for flags 1 and 0 the result is -1.
    if (a.Data.StateFlag != b.Data.StateFlag) return ObjHistSign(b.Data.StateFlag - a.Data.StateFlag);
    return CompareObjHistText(a.Data.Name, b.Data.Name);
}

bool ObjHistFilterCaptions(bool shown, int clientWidth, int buttonsWidth, int captionsWidth, double scale) {
    const auto scaled = [scale](int pixels) { return static_cast<int>(pixels * scale + 0.5); };
    // A visible caption is already part of buttonsWidth. With scale 1, buttons 300 wide with
    // captions, or 120 plus 180 without, hide them below 312 and show them again from 324. The
    // widths between keep the present state, so the captions do not flicker while the bar is
    // dragged.
    if (shown) return clientWidth >= buttonsWidth + scaled(12);
    return buttonsWidth + captionsWidth + scaled(24) <= clientWidth;
}

}  // namespace kx
