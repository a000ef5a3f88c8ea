/*
 * Answers which columns hold the key of a repository table, and which key table belongs to a tree
 * node kind. Both rest on the TKeyTable numbers: NodeKindToKeyTable yields one, and KeyNames uses
 * it to index a constant table and picks the column pair of the requested generation. Apart from
 * that, the code keeps the process-wide Outlook flag and the probe that sets it.
 */
#include "client/core/records/client_records.h"

#include <array>

namespace kx {

namespace {

// An empty g4Db beside a filled g4Id means that the table exists in generation 4 but its key has
// no database part.
struct KeyTableRow {
    std::string_view name;
    std::string_view g3Db, g3Id;
    std::string_view g4Db, g4Id;  // both empty: the table does not exist in generation 4
};

// Rows are found by position, so their order must match TKeyTable: ktOBJECTS is 7 and OBJECTS is
// the eighth row. A new table needs its enum value, its row at the same index and a higher
// kKeyTableCount.
constexpr std::array<KeyTableRow, kKeyTableCount> kKeyTables = {{
    {"REF_BUG", "RPL_GUID_DB", "RPL_GUID_ID", "", ""},
    {"ufdTARGET", "TARGET_DB", "TARGET_ID", "TARGET_DB", "TARGET_ID"},
    {"CLASSES", "RPL_GUID_DB", "RPL_GUID_ID", "SOL_ID", "CLASS_ID"},
    {"CLASS_PARENT", "PARENT_CLASSES_DB", "PARENT_CLASSES_ID", "PARENT_SOL_ID", "PARENT_ID"},
    {"GRAPHICS", "RPL_GUID_DB", "RPL_GUID_ID", "", ""},
    {"ICONS", "RPL_GUID_DB", "RPL_GUID_ID", "", "ICON_ID"},
    {"MESSAGES", "RPL_GUID_DB", "RPL_GUID_ID", "", "MESSAGE_ID"},
    {"OBJECTS", "RPL_GUID_DB", "RPL_GUID_ID", "", "OBJECT_ID"},
    {"OBJECT_ICON", "ICONS_DB", "ICONS_ID", "", "ICON_ID"},
    {"OBJECT_PARENT", "PARENT_OBJECTS_DB", "PARENT_OBJECTS_ID", "", "PARENT_ID"},
    {"PROPS", "RPL_GUID_DB", "RPL_GUID_ID", "", "PROPERTY_ID"},
    {"RELS", "RPL_GUID_DB", "RPL_GUID_ID", "", "RELATION_ID"},
    {"SELECTIONS", "RPL_GUID_DB", "RPL_GUID_ID", "", ""},
    {"SPECIAL_ACTIONS", "RPL_GUID_DB", "RPL_GUID_ID", "", ""},
    {"TEMPLATES", "RPL_GUID_DB", "RPL_GUID_ID", "SOL_ID", "TEMPLATE_ID"},
    {"THEMES", "RPL_GUID_DB", "RPL_GUID_ID", "", ""},
    {"OBJECT_PROPS", "RPL_GUID_DB", "RPL_GUID_ID", "", "OPROP_ID"},
    {"OBJECT_RELS", "RPL_GUID_DB", "RPL_GUID_ID", "", "OREL_ID"},
    {"OBJ_REL_PROPS", "RPL_GUID_DB", "RPL_GUID_ID", "", "ORPROP_ID"},
}};

TOutlookProbe outlookProbe = nullptr;

}  // namespace

// Stays false until CheckOutlookAvailable runs; installing a probe does not change it.
bool OutlookAvailable = false;

std::string_view KeyTableName(int table) {
    return table >= 0 && table < kKeyTableCount ? kKeyTables[table].name : std::string_view();
}

TRPL_KEY_NAMES KeyNames(int table, int dbVersion) {
    if (dbVersion != 3 && dbVersion != 4)
        throw EKeyNamesError("KeyNames: unsupported db version " + std::to_string(dbVersion));
    // The range is checked before the row is read, as callers may pass any int.
    if (table < 0 || table >= kKeyTableCount)
        throw EKeyNamesError("KeyNames(" + std::to_string(table) + "): unsupported table");
    const KeyTableRow& row = kKeyTables[table];
    if (dbVersion == 3) return {std::string(row.g3Db), std::string(row.g3Id)};
    // Only the id column decides whether the table exists: for generation 4, ktICONS gives {"",
    // "ICON_ID"}, while ktTHEMES raises the error although generation 3 has its columns.
    if (row.g4Id.empty()) throw EKeyNamesError("KeyNames(" + std::string(row.name) + "): unsupported table");
    return {std::string(row.g4Db), std::string(row.g4Id)};
}

int NodeKindToKeyTable(int nodeKind) {
    // The mask drops bit 7 and everything above it, so kind 0x81 maps to ktOBJECTS just as kind 1
    // does.
    switch (nodeKind & 0x7F) {
        case 1: return ktOBJECTS;
        case 2: return ktOBJECT_PROPS;
        case 3: return ktOBJECT_RELS;
        case 4: return ktOBJ_REL_PROPS;
        case 8: return ktCLASSES;
        case 12: return ktRELS;
        case 15: return ktPROPS;
        case 18: return ktTHEMES;
        case 19: return ktICONS;
        case 20: return ktTEMPLATES;
        case 22: return ktMESSAGES;
        // This 0 is also the valid index of REF_BUG, so KeyNames does not reject it for generation
        // 3; callers have to test for 0 themselves.
        default: return ktREF_BUG;
    }
}

void SetOutlookProbe(TOutlookProbe probe) { outlookProbe = probe; }

// The null test comes first, so without a probe the flag becomes false and no call is made. Each
// call asks the probe again.
void CheckOutlookAvailable() { OutlookAvailable = outlookProbe != nullptr && outlookProbe(); }

}  // namespace kx
