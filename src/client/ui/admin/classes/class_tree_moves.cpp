/*
 * Builds the texts a class tree sends to move, delete or restore classes, and decides when a move
 * within one tree is refused. The document builders each write through a dataset writer into a
 * local string, one row per key in the order given, and the v4 flag picks the column names.
 * Nothing is kept between calls.
 */
#include "client/ui/admin/classes/class_tree_moves.h"

#include "client/core/records/record_keys.h"
#include "common/records/dataset_writer.h"

namespace kx {

std::string MoveClassParams(const TRPL_KEY& key, const TRPL_KEY& parent) {
    return "\"key=" + KeyToStr(key) + "\",\"parentKey=" + KeyToStr(parent) + "\"";
}

std::string MoveClassesDocument(const std::vector<TRPL_KEY>& keys, const TRPL_KEY& parent, bool v4) {
    const bool top = IsEmptyKey(parent);
    const std::string db = std::to_string(parent.DbID), id = std::to_string(parent.ID);
    std::string out;
    TDataSetWriter w(out, ClientDataSetOptions());
    w.BeginDocument();
    for (const TRPL_KEY& key : keys) {
        w.BeginRow();
        // The 4.x server reads the keys and parents under their 4.x names.
        w.WriteIntegerField(v4 ? "SOL_ID" : "RPL_GUID_DB", key.DbID);
        w.WriteIntegerField(v4 ? "CLASS_ID" : "RPL_GUID_ID", key.ID);
        // The parent is the same in each row, so its numbers are turned into text once. For parent
        // DbID 20 and ID 7 the rows carry 20 and 7; for an empty parent the top flag makes both
        // columns null.
        w.WriteField({v4 ? "PARENT_SOL_ID" : "PARENT_CLASSES_DB", TDataSetFieldType::Integer, db, top});
        w.WriteField({v4 ? "PARENT_ID" : "PARENT_CLASSES_ID", TDataSetFieldType::Integer, id, top});
        w.EndRow();
    }
    w.EndDocument();
    return out;
}

std::string ClassKeysDocument(const std::vector<TRPL_KEY>& keys, bool v4, bool undelete) {
    std::string out;
    TDataSetWriter w(out, ClientDataSetOptions());
    w.BeginDocument();
    for (const TRPL_KEY& key : keys) {
        w.BeginRow();
        w.WriteIntegerField(v4 ? "SOL_ID" : "RPL_GUID_DB", key.DbID);
        w.WriteIntegerField(v4 ? "CLASS_ID" : "RPL_GUID_ID", key.ID);
        if (undelete) w.WriteIntegerField("STATE_FLAG", 0);
        w.EndRow();
    }
    w.EndDocument();
    return out;
}

bool SameTreeMoveRefused(PVirtualNode moved, PVirtualNode newParent) {
    if (newParent == moved->Parent) return true;
    // The walk starts at newParent itself, so a drop of a class onto itself is refused as well as
    // one into its subtree. It ends when a node has no Parent. The moved node must not be null.
    for (PVirtualNode n = newParent; n; n = n->Parent)
        if (n == moved) return true;
    return false;
}

}  // namespace kx
