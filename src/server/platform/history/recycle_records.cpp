// Records of the recycle bin handled one by one: restored (STATE_FLAG 0) or
// removed for good, and the history of objects deleted.
//
// Rows name a record by KIND and the key columns RPL_GUID_DB, RPL_GUID_ID on
// both generations (on 4.x the id part is the record's id; classes also
// take the solution from the database part). Each row passes the rights of
// its single write first: objects the delete right, value and link rows the
// update right of their object, definitions the designer level.
#include <cstdlib>
#include <ostream>
#include <string>

#include "common/records/dataset_writer.h"
#include "common/text/text_case.h"
#include "server/db/db_errors.h"
#include "server/platform/schema/schema_defs_sql.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/objects/object_rights.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/objects/record_rights.h"
#include "server/platform/sql/record_batch.h"

namespace kx {

namespace {

enum class TRecordKind { Object, ObjProp, ObjRel, RelProp, Class, Property, Relation, Unknown };

struct TKindInfo {
    const char* name;
    TRecordKind kind;
    const char* table;
    const char* id4;  // the key column on 4.x
};

constexpr TKindInfo kKinds[] = {
    {"object", TRecordKind::Object, "OBJECTS", "OBJECT_ID"},
    {"objprop", TRecordKind::ObjProp, "OBJECT_PROPS", "OPROP_ID"},
    {"objrel", TRecordKind::ObjRel, "OBJECT_RELS", "OREL_ID"},
    {"relprop", TRecordKind::RelProp, "OBJ_REL_PROPS", "ORPROP_ID"},
    {"class", TRecordKind::Class, "CLASSES", "CLASS_ID"},
    {"property", TRecordKind::Property, "PROPERTIES", "PROPERTY_ID"},
    {"relation", TRecordKind::Relation, "RELATIONS", "RELATION_ID"},
};

const TKindInfo* FindKind(const std::string& name) {
    for (const TKindInfo& info : kKinds)
        if (SameTextAscii(info.name, name)) return &info;
    return nullptr;
}

// The statement's condition naming one record (parameters :DB and :ID).
std::string RecordWhere(const TPlatform& p, const TKindInfo& info) {
    if (!p.Is4x()) return " where RPL_GUID_DB=:DB and RPL_GUID_ID=:ID";
    if (info.kind == TRecordKind::Class) return " where SOL_ID=:DB and CLASS_ID=:ID";
    return std::string(" where ") + info.id4 + "=:ID";
}

int64_t Exec(TPlatform& p, const std::string& sql, const TRPL_KEY& key) {
    if (sql.find(":DB") != std::string::npos) return ExecBound(p, sql, {{"DB", key.DbID}, {"ID", key.ID}});
    return ExecBound(p, sql, {{"ID", key.ID}});
}

// The object that owns a value or link row (the empty key when none).
TRPL_KEY OwnerObject(TPlatform& p, TRecordKind kind, const TRPL_KEY& key) {
    TRPL_KEY owner;
    if (p.Is4x()) {
        const char* sql = kind == TRecordKind::ObjProp ? "select 0, OBJECT_ID from OBJECT_PROPS where OPROP_ID=:ID"
                          : kind == TRecordKind::ObjRel
                              ? "select 0, OBJECT_ID_FROM from OBJECT_RELS where OREL_ID=:ID"
                              : "select 0, R.OBJECT_ID_FROM from OBJ_REL_PROPS P join OBJECT_RELS R on "
                                "R.OREL_ID=P.OREL_ID where P.ORPROP_ID=:ID";
        SelectKeyBound(p, sql, {{"ID", key.ID}}, owner);
        return owner;
    }
    const char* sql = kind == TRecordKind::ObjProp
                          ? "select OBJECTS_DB, OBJECTS_ID from OBJECT_PROPS where RPL_GUID_DB=:DB and RPL_GUID_ID=:ID"
                      : kind == TRecordKind::ObjRel
                          ? "select OBJECTS_DB_FROM, OBJECTS_ID_FROM from OBJECT_RELS where RPL_GUID_DB=:DB and "
                            "RPL_GUID_ID=:ID"
                          : "select R.OBJECTS_DB_FROM, R.OBJECTS_ID_FROM from OBJ_REL_PROPS P join OBJECT_RELS R on "
                            "R.RPL_GUID_DB=P.OBJECT_RELS_DB and R.RPL_GUID_ID=P.OBJECT_RELS_ID where "
                            "P.RPL_GUID_DB=:DB and P.RPL_GUID_ID=:ID";
    SelectKeyBound(p, sql, {{"DB", key.DbID}, {"ID", key.ID}}, owner);
    return owner;
}

void CheckRecordRight(TPlatform& p, int64_t solID, const TKindInfo& info, const TRPL_KEY& key) {
    switch (info.kind) {
    case TRecordKind::Object:
        CheckObjectTreeRight(p, p.Is4x() ? (key.DbID != 0 ? key.DbID : solID) : 0, key, TTreeRight::Delete);
        break;
    case TRecordKind::ObjProp:
    case TRecordKind::ObjRel:
    case TRecordKind::RelProp: {
        const TRPL_KEY owner = OwnerObject(p, info.kind, key);
        if (!owner.IsEmpty()) CheckObjectWriteRight(p, owner);
        break;
    }
    default:
        CheckDefinitionRight(p);
    }
}

// An object comes back with its value and link rows.
int64_t Restore(TPlatform& p, const TKindInfo& info, const TRPL_KEY& key) {
    const int64_t rows = Exec(p, std::string("update ") + info.table + " set STATE_FLAG=0" + RecordWhere(p, info), key);
    if (rows == 0 || info.kind != TRecordKind::Object) return rows;
    if (p.Is4x()) {
        ExecBound(p, "update OBJECT_PROPS set STATE_FLAG=0 where OBJECT_ID=:ID and STATE_FLAG<>0", {{"ID", key.ID}});
        ExecBound(p, "update OBJECT_RELS set STATE_FLAG=0 where OBJECT_ID_FROM=:ID and STATE_FLAG<>0", {{"ID", key.ID}});
    } else {
        Exec(p, "update OBJECT_PROPS set STATE_FLAG=0 where OBJECTS_DB=:DB and OBJECTS_ID=:ID and STATE_FLAG<>0", key);
        Exec(p, "update OBJECT_RELS set STATE_FLAG=0 where OBJECTS_DB_FROM=:DB and OBJECTS_ID_FROM=:ID and "
                "STATE_FLAG<>0",
             key);
    }
    return rows;
}

// Value and link rows of an object go with it (the database's cascades).
int64_t Remove(TPlatform& p, const TKindInfo& info, const TRPL_KEY& key) {
    return Exec(p, std::string("delete from ") + info.table + RecordWhere(p, info), key);
}

using TRecordWrite = int64_t (*)(TPlatform&, const TKindInfo&, const TRPL_KEY&);

// The row loop shared by restore and remove: one transaction; the handled
// rows go to the result document, failed rows are dropped with their text.
// A row names its record by RPL_GUID_DB and RPL_GUID_ID, or as the 4.x
// windows write it, by SOL_ID and the kind's own key column.
TRPL_KEY RecordKey(const XmlNode& row, const TKindInfo& info) {
    const XmlNode id = row.child(info.id4);
    if (!id || row.child("RPL_GUID_ID")) return RowKey3(row);
    const XmlNode sol = row.child("SOL_ID");
    return {sol ? std::strtoll(sol.text().c_str(), nullptr, 10) : 0, std::strtoll(id.text().c_str(), nullptr, 10)};
}

bool HandleRecords(TPlatform& p, int64_t solID, std::string_view input, std::ostream& out, std::string& errorText,
                   TRecordWrite write) {
    errorText.clear();
    XmlDocument document;
    if (!LoadDataSetRows(input, document)) {
        errorText = kInvalidRecordList;
        return false;
    }
    std::string failures;
    const auto fail = [&](const std::string& text) { failures += (failures.empty() ? "" : ", ") + text; };
    int handled = 0;
    const bool ok = RunInOwnTransaction(p, errorText, false, [&] {
        TDataSetWriter writer(out);
        writer.BeginDocument();
        for (const XmlNode& row : document.root().children()) {
            const std::string kindName = row.child("KIND").text();
            const TKindInfo* info = FindKind(kindName);
            if (!info) {
                fail(kInvalidParameterList);
                continue;
            }
            const TRPL_KEY key = RecordKey(row, *info);
            try {
                CheckRecordRight(p, solID, *info, key);
                if (write(p, *info, key) == 0) {
                    fail(kNoMatchingRecord);
                    continue;
                }
            } catch (const std::exception& e) {
                fail(OneLineError(e.what()));
                continue;
            }
            ++handled;
            writer.BeginRow();
            writer.WriteStringField("KIND", info->name);
            writer.WriteIntegerField("RPL_GUID_DB", key.DbID);
            writer.WriteIntegerField("RPL_GUID_ID", key.ID);
            writer.EndRow();
        }
        writer.EndDocument();
        return handled > 0 || failures.empty();
    });
    if (!ok && errorText.empty()) errorText = failures;
    else if (ok) errorText = failures;
    return ok;
}

}  // namespace

bool TPlatform::RestoreRecords(int64_t solID, std::string_view input, std::ostream& out, std::string& errorText) {
    return HandleRecords(*this, solID, input, out, errorText, Restore);
}

bool TPlatform::RemoveRecords(int64_t solID, std::string_view input, std::ostream& out, std::string& errorText) {
    return HandleRecords(*this, solID, input, out, errorText, Remove);
}

// The history document has one element per section (LOCATION, CONTENT,
// CONTENT_RECYCLED, PROPERTIES, PROPERTIES_RECYCLED, RELATIONS, REL_PROPS,
// REL_PROPS_RECYCLED), each with one row per record by RPL_GUID_DB,
// RPL_GUID_ID. A 3.x database keeps the history of places, values and link
// values; the recycled sections name values in the recycle bin, removed for
// good. Sections it keeps nothing of (and unknown ones) are passed over.
bool TPlatform::DeleteObjectHistory(int64_t /*solID*/, std::string_view input, int& count, std::string& errorText) {
    errorText.clear();
    count = 0;
    // The history of a 4.x database is the record of who changed what.
    if (Is4x()) {
        errorText = "UNSAFE";
        return false;
    }
    XmlDocument document;
    if (!LoadDataSetRows(input, document)) {
        errorText = kInvalidRecordList;
        return false;
    }
    static constexpr std::pair<const char*, const char*> kDeletes[] = {
        {"LOCATION", "delete from LOCATION_HISTORY"},
        {"PROPERTIES", "delete from PROPS_HISTORY"},
        {"PROPERTIES_RECYCLED", "delete from OBJECT_PROPS"},
        {"REL_PROPS", "delete from OBJ_REL_PROPS_HIST"},
        {"REL_PROPS_RECYCLED", "delete from OBJ_REL_PROPS"},
    };
    return RunInOwnTransaction(*this, errorText, false, [&] {
        for (const XmlNode& section : document.root().children()) {
            const std::string name = section.name();
            for (const auto& [sectionName, statement] : kDeletes) {
                if (!SameTextAscii(name, sectionName)) continue;
                const bool recycled = name.find("_RECYCLED") != std::string::npos;
                const std::string sql = std::string(statement) + " where RPL_GUID_DB=:DB and RPL_GUID_ID=:ID" +
                                        (recycled ? " and STATE_FLAG=1" : "");
                for (const XmlNode& row : section.children()) count += Exec(*this, sql, RowKey3(row)) > 0 ? 1 : 0;
            }
        }
        return true;
    });
}

}  // namespace kx
