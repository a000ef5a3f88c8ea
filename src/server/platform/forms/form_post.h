#pragma once
// TFormPost: a posted user form (root FORM with MAPPING, EXTRADATA,
// UPDATE_SQL and REC_VERSION, as the form runtime builds it) applied to one
// object of a 4.x database. Only MAPPING entries marked modified="1" are
// written: OBJECT.NAME, property values (PROPERTY.VALUE, .DATA, .DATA_TO,
// .EXTENSION; one row or the R rows of an array, change_kind 3 or
// state_flag 1 moving a row to the recycle bin) and relation targets
// (RELATION.TARGET), the chosen codes of a code-list value
// (PROPERTY.REG_LIST: one value row per code). Then every UPDATE_SQL runs with its parameters bound
// (OBJECT_ID, SOL_ID, or the value of the form element of that name).
// Values, ids and statements all travel as bound parameters; a value row or
// link is written only where it belongs to the posted object.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/protocol/record_version.h"
#include "common/xml/xml_document.h"

namespace kx {

class TPlatform;

// One written property value row or relation link, as the client applies it.
struct TFormChange {
    std::string Source;  // "PROPERTY" or "RELATION"
    std::string State;   // "inserted", "updated" or "deleted"
    std::vector<std::pair<std::string, std::string>> Values;
};

class TFormPost {
public:
    TFormPost(TPlatform& p, int64_t solID, int64_t objectID, XmlNode root);

    // Raises EDBError "Access denied" unless the user may update the object
    // and every value the post changes (the form's own right="n-upd" marks
    // included); "Object not found" for an object that does not exist.
    void CheckRights();
    // Raises EDBError kStaleRecord when the post carries the record version
    // (REC_VERSION of the posted object with a stamp) and the object has
    // changed since: the user's values would overwrite another user's. The
    // object's row stays locked to the end of the transaction.
    void CheckRecordVersion();
    // Writes the post in the caller's transaction; raises on a failure.
    void Apply();
    const std::vector<TFormChange>& Changes() const { return changes_; }
    // The REC_VERSION element's values: the object id and its change stamp.
    std::pair<int64_t, double> RecordVersion();

private:
    enum class TEntryKind { Name, Property, CodeList, Relation };
    struct TEntry {
        XmlNode Node;
        TEntryKind Kind;
        int64_t Key = 0;  // property or relation id
    };

    void ApplyName(const TEntry& entry);
    void ApplyValueRow(const TEntry& entry, XmlNode row);
    void InsertValue(const TEntry& entry, XmlNode row);
    void ApplyCodeList(const TEntry& entry);
    void ApplyLink(const TEntry& entry);
    void RunUpdateSql(XmlNode statement);
    bool ControlModified(const std::string& name) const;
    XmlNode FormElement(const std::string& name) const;

    TPlatform& p_;
    int64_t solID_;
    int64_t objectID_;
    XmlNode root_;
    std::vector<TEntry> entries_;
    std::vector<TFormChange> changes_;
};

}  // namespace kx
