// Relation links between objects: linking fills an empty link of the
// relation before it makes a new one, unlinking empties the link's target
// and keeps the row. Both check that the objects and the relation exist and
// that the user may change the object that owns the link row.
#include <functional>
#include <string>

#include "common/xml/xml_document.h"
#include "server/db/db_errors.h"
#include "server/platform/schema/schema_defs_sql.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/objects/object_rights.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/record_batch.h"

namespace kx {

namespace {

// ---- rights on 4.x databases: the user's merged object rights, and the
// relation's rows of the user and of his group (none allows).

void CheckObjectRights4(TPlatform& p, int64_t solID, int64_t objectID, bool update) {
    int64_t allowed = 0;
    SelectIntBound(p,
                   update ? "select R_UPDATE from OBJECT_RIGHTS(:SOL, :ID)"
                          : "select R_SELECT from OBJECT_RIGHTS(:SOL, :ID)",
                   {{"SOL", solID}, {"ID", objectID}}, allowed);
    if (allowed != 1) throw EDBError(kAccessDenied);
}

void CheckRelationUpdate4(TPlatform& p, int64_t relationID) {
    int64_t allowed = 1;
    SelectIntBound(p, "select R_UPDATE from USER_SECURITY_RELATIONS where RELATION_ID=:ID", {{"ID", relationID}},
                   allowed);
    if (allowed != 1) throw EDBError(kAccessDenied);
}

// The owner of a link row may be changed, the object at its other end read.
void CheckLinkRights4(TPlatform& p, int64_t solID, int64_t owner, int64_t other, int64_t relationID) {
    CheckObjectRights4(p, solID, owner, true);
    if (other != 0) CheckObjectRights4(p, solID, other, false);
    CheckRelationUpdate4(p, relationID);
}

// ---- rights on 3.x databases: user_has_access with right 0 (read) or 5
// (relations), administrators pass.

constexpr int64_t kRightSelect3 = 0;
constexpr int64_t kRightRelations3 = 5;

void CheckAccess3(TPlatform& p, const TRPL_KEY& object, int64_t right) {
    if (!p.HasAccess("objects", &object, static_cast<int>(right))) throw EDBError(kAccessDenied);
}

bool ObjectExists4(TPlatform& p, int64_t id) {
    return ExistsBound(p, "select 1 from OBJECTS where OBJECT_ID=:ID", {{"ID", id}});
}

bool ObjectExists3(TPlatform& p, const TRPL_KEY& key) {
    return ExistsBound(p, "select 1 from OBJECTS where RPL_GUID_DB=:DB and RPL_GUID_ID=:ID",
                       {{"DB", key.DbID}, {"ID", key.ID}});
}

std::string KeyPair(const char* name, const TRPL_KEY& key) {
    return std::string("\"") + name + "=" + std::to_string(key.DbID) + "," + std::to_string(key.ID) + "\"";
}

// The batch shape shared by link and unlink lists: every row in document
// order, the first success names the reply text, the first failure text is
// kept; true when at least one row took effect.
bool RunLinkBatch(TPlatform& p, std::string_view input, std::string& errorText, std::string& replyText,
                  int& count,
                  const std::function<bool(const XmlNode& row, std::string& rowError, std::string& rowReply)>& apply) {
    count = 0;
    errorText.clear();
    replyText.clear();
    XmlDocument document;
    if (!LoadDataSetRows(input, document)) {
        errorText = kInvalidRecordList;
        return false;
    }
    try {
        TOwnTransaction tr(p);
        int given = 0;
        std::string kept;
        for (const XmlNode& row : document.root().children()) {
            ++given;
            std::string rowError, rowReply;
            if (apply(row, rowError, rowReply)) {
                if (count++ == 0) replyText = rowReply;
            } else if (kept.empty()) {
                kept = rowError;
            }
        }
        if (count < given) {
            errorText = "rowsAffected " + std::to_string(count) + "/" + std::to_string(given);
            if (!kept.empty()) errorText += ", " + kept;
        }
        std::string commitError;
        const bool ok = tr.Finish(count > 0, commitError);
        if (!commitError.empty()) errorText = commitError;
        return ok;
    } catch (const std::exception& e) {
        errorText = OneLineError(e.what());
        return false;
    }
}

}  // namespace

bool TPlatform::LinkObjectsRelation(const TRPL_KEY& from, const TRPL_KEY& to, std::string& errorText,
                                    TRPL_KEY& newKey, const TRPL_KEY& relation) {
    if (Is4x()) return LinkObjectsRelation4(from, to, errorText, newKey, relation);
    newKey = {};
    errorText.clear();
    if (from.IsEmpty() || to.IsEmpty() || relation.IsEmpty()) {
        errorText = kInvalidParameterList;
        return false;
    }
    return RunInOwnTransaction(*this, errorText, false, [&] {
        if (!ObjectExists3(*this, from) || !ObjectExists3(*this, to) ||
            !ExistsBound(*this, "select 1 from RELATIONS where RPL_GUID_DB=:DB and RPL_GUID_ID=:ID",
                         {{"DB", relation.DbID}, {"ID", relation.ID}})) {
            errorText = kNoMatchingRecord;
            return false;
        }
        // An empty link of the relation on either side; one on the to side
        // is filled with the from object and stays with the to object.
        auto findEmpty = [&](const TRPL_KEY& object, TRPL_KEY& link) {
            return SelectKeyBound(*this,
                                  "select RPL_GUID_DB, RPL_GUID_ID from OBJECT_RELS_FOR_OBJECT(:DB, :ID, 0) "
                                  "where RELATIONS_DB=:RDB and RELATIONS_ID=:RID and OBJECTS_DB_FROM=:DB "
                                  "and OBJECTS_ID_FROM=:ID and OBJECTS_DB_TO is null and OBJECTS_ID_TO is null",
                                  {{"DB", object.DbID}, {"ID", object.ID}, {"RDB", relation.DbID}, {"RID", relation.ID}},
                                  link);
        };
        TRPL_KEY link;
        const TRPL_KEY* owner = &from;
        const TRPL_KEY* target = &to;
        bool fill = findEmpty(from, link);
        if (!fill && findEmpty(to, link)) {
            fill = true;
            std::swap(owner, target);
        }
        CheckAccess3(*this, *owner, kRightRelations3);
        CheckAccess3(*this, *target, kRightSelect3);
        if (!fill) {
            if (!SelectKeyBound(*this,
                                "select RPL_GUID_DB, RPL_GUID_ID from MAKE_NEW_RELATION(:FDB, :FID, :TDB, :TID, :RDB, :RID)",
                                {{"FDB", from.DbID}, {"FID", from.ID}, {"TDB", to.DbID}, {"TID", to.ID},
                                 {"RDB", relation.DbID}, {"RID", relation.ID}},
                                newKey)) {
                errorText = "Unknown error";
                return false;
            }
            return true;
        }
        const int64_t rows = ExecBound(*this,
                                       "update OBJECT_RELS set OBJECTS_DB_TO=:TDB, OBJECTS_ID_TO=:TID "
                                       "where RPL_GUID_DB=:DB and RPL_GUID_ID=:ID",
                                       {{"TDB", target->DbID}, {"TID", target->ID}, {"DB", link.DbID}, {"ID", link.ID}});
        if (rows == 0) {
            errorText = kNoMatchingRecord;
            return true;
        }
        // The filled link gets the value rows of the relation that it lacks.
        try {
            ExecBound(*this,
                      "insert into OBJ_REL_PROPS(OBJECT_RELS_DB, OBJECT_RELS_ID, PROPERTIES_DB, PROPERTIES_ID, DATA, "
                      "DATA_TO, EXTENSION) select :DB, :ID, PR.RPL_GUID_DB, PR.RPL_GUID_ID, PR.DATA, PR.DATA_TO, "
                      "PR.EXTENSION from PROPERTIES_FOR_RELATION(:RDB, :RID) PR where not exists(select 1 from "
                      "OBJ_REL_PROPS ORP where ORP.OBJECT_RELS_DB=:DB and ORP.OBJECT_RELS_ID=:ID and "
                      "ORP.PROPERTIES_DB=PR.RPL_GUID_DB and ORP.PROPERTIES_ID=PR.RPL_GUID_ID)",
                      {{"DB", link.DbID}, {"ID", link.ID}, {"RDB", relation.DbID}, {"RID", relation.ID}});
        } catch (const std::exception&) {
            // the link itself is made; missing value rows are added later
        }
        return true;
    });
}

bool TPlatform::LinkObjectsRelation4(const TRPL_KEY& from, const TRPL_KEY& to, std::string& errorText,
                                     TRPL_KEY& newKey, const TRPL_KEY& relation) {
    newKey = {};
    errorText.clear();
    // Only the ids count: (SOL_ID, 0) names no record.
    if (from.ID == 0 || to.ID == 0 || relation.ID == 0) {
        errorText = kInvalidParameterList;
        return false;
    }
    return RunInOwnTransaction(*this, errorText, false, [&] {
        int64_t bidirectional = 0;
        const bool relationFound = ExistsBound(*this, "select 1 from RELATIONS where RELATION_ID=:ID", {{"ID", relation.ID}});
        if (!relationFound || !ObjectExists4(*this, from.ID) || !ObjectExists4(*this, to.ID)) {
            errorText = kNoMatchingRecord;
            return false;
        }
        SelectIntBound(*this, "select BIDIRECTIONAL from RELATIONS where RELATION_ID=:ID", {{"ID", relation.ID}},
                       bidirectional);
        // A live empty link: one in the recycle bin would hide the new target.
        const std::string emptyLink =
            "select OREL_ID from OBJECT_RELS where OBJECT_ID_FROM=:OID and RELATION_ID=:RID and OBJECT_ID_TO is null "
            "and STATE_FLAG=0 order by OREL_ID";
        int64_t link = 0;
        int64_t owner = from.ID, target = to.ID;
        bool fill = SelectIntBound(*this, emptyLink, {{"OID", from.ID}, {"RID", relation.ID}}, link);
        if (!fill && bidirectional == 1 &&
            SelectIntBound(*this, emptyLink, {{"OID", to.ID}, {"RID", relation.ID}}, link)) {
            fill = true;
            std::swap(owner, target);
        }
        CheckLinkRights4(*this, from.DbID, owner, target, relation.ID);
        if (!fill) {
            int64_t id = 0;
            if (!SelectIntBound(*this, "select OREL_ID from MAKE_NEW_RELATION(:FID, :TID, :RID)",
                                {{"FID", from.ID}, {"TID", to.ID}, {"RID", relation.ID}}, id)) {
                errorText = "Unknown error";
                return false;
            }
            newKey = {0, id};
            return true;
        }
        const int64_t rows = ExecBound(*this, "update OBJECT_RELS set OBJECT_ID_TO=:TID where OREL_ID=:ID",
                                       {{"TID", target}, {"ID", link}});
        if (rows == 0) errorText = kNoMatchingRecord;
        return true;
    });
}

bool TPlatform::LinkObjectsRelations(std::string_view input, std::string& errorText, std::string& replyText,
                                     int& count) {
    const bool v4 = Is4x();
    return RunLinkBatch(*this, input, errorText, replyText, count,
                        [&](const XmlNode& row, std::string& rowError, std::string& rowReply) {
                            TRPL_KEY from, to, relation, link;
                            if (v4) {
                                const int64_t sol = ElementInt(row, "SOL_ID");
                                from = {sol, ElementInt(row, "OBJECT_ID_FROM")};
                                to = {sol, ElementInt(row, "OBJECT_ID_TO")};
                                relation = {sol, ElementInt(row, "RELATION_ID")};
                            } else {
                                from = {ElementInt(row, "OBJECTS_DB_FROM"), ElementInt(row, "OBJECTS_ID_FROM")};
                                to = {ElementInt(row, "OBJECTS_DB_TO"), ElementInt(row, "OBJECTS_ID_TO")};
                                relation = {ElementInt(row, "RELATIONS_DB"), ElementInt(row, "RELATIONS_ID")};
                            }
                            if (!LinkObjectsRelation(from, to, rowError, link, relation)) return false;
                            rowReply = KeyPair("ObjectKeyFrom", from) + "," + KeyPair("ObjectKeyTo", to) + "," +
                                       KeyPair("RelationKey", relation) + "," + KeyPair("Key", link);
                            return true;
                        });
}

bool TPlatform::UnlinkObjectsRelation(const TRPL_KEY& key, std::string& errorText) {
    errorText.clear();
    if (key.IsEmpty()) {
        errorText = kNoMatchingRecord;
        return false;
    }
    return RunInOwnTransaction(*this, errorText, false, [&] {
        if (Is4x()) {
            TRPL_KEY link;  // (owner object, relation)
            if (!SelectKeyBound(*this, "select OBJECT_ID_FROM, RELATION_ID from OBJECT_RELS where OREL_ID=:ID",
                                {{"ID", key.ID}}, link)) {
                errorText = kNoMatchingRecord;
                return false;
            }
            CheckLinkRights4(*this, key.DbID, link.DbID, 0, link.ID);
            if (ExecBound(*this, "UPDATE OBJECT_RELS SET OBJECT_ID_TO=NULL WHERE OREL_ID=:ID", {{"ID", key.ID}}) == 0) {
                errorText = kNoMatchingRecord;
                return false;
            }
            return true;
        }
        TRPL_KEY owner;
        if (!SelectKeyBound(*this,
                            "select OBJECTS_DB_FROM, OBJECTS_ID_FROM from OBJECT_RELS where RPL_GUID_DB=:DB and "
                            "RPL_GUID_ID=:ID",
                            {{"DB", key.DbID}, {"ID", key.ID}}, owner)) {
            errorText = kNoMatchingRecord;
            return false;
        }
        CheckAccess3(*this, owner, kRightRelations3);
        if (ExecBound(*this,
                      "UPDATE OBJECT_RELS SET OBJECTS_DB_TO=NULL, OBJECTS_ID_TO=NULL WHERE RPL_GUID_DB=:DB AND "
                      "RPL_GUID_ID=:ID",
                      {{"DB", key.DbID}, {"ID", key.ID}}) == 0) {
            errorText = kNoMatchingRecord;
            return false;
        }
        return true;
    });
}

bool TPlatform::UnlinkObjectsRelations(std::string_view input, std::string& errorText, std::string& replyText,
                                       int& count) {
    const bool v4 = Is4x();
    return RunLinkBatch(*this, input, errorText, replyText, count,
                        [&](const XmlNode& row, std::string& rowError, std::string& rowReply) {
                            const TRPL_KEY key = v4 ? TRPL_KEY{ElementInt(row, "SOL_ID"), ElementInt(row, "OREL_ID")}
                                                    : TRPL_KEY{ElementInt(row, "RPL_GUID_DB"),
                                                               ElementInt(row, "RPL_GUID_ID")};
                            if (!UnlinkObjectsRelation(key, rowError)) return false;
                            rowReply = KeyPair("Key", key);
                            return true;
                        });
}

}  // namespace kx
