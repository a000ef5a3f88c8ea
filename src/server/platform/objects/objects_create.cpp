// Object creation, duplication and class change.
#include <string>

#include "server/db/db_errors.h"
#include "server/platform/schema/schema_defs_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

// Last choice for the name of a 4.x object: NewObject takes it when the caller gave no name and
// the class has no DEF_OBJ_NAME.
constexpr const char* kDefaultName = "Nový objekt";

// The 3.x copy of one object, statement by statement (recursive for children).
class TObjectCopier3 {
public:
    // Both arguments are kept as references, so the platform and the choices must outlive the
    // copier; DuplicateObject builds it as a local for one call.
    TObjectCopier3(TPlatform& p, const TPlatform::TCopyChoices& c) : p_(p), c_(c) {}

    // Copies source under parent copies times; newKey: the first copy.
    bool Copy(const TRPL_KEY& source, const TRPL_KEY* exclude, const TRPL_KEY& parent, int64_t levelIndex,
              int copies, TRPL_KEY& newKey, bool& hasChildren, std::string& errorText) {
        bool lastResult = false;
        // A levelIndex of -1 asks for a place behind the last sibling; another value is taken as
        // the place itself.
        bool fixedPlace = levelIndex != -1;
        for (int i = 0; i < copies; ++i) {
            TRPL_KEY key;
            try {
                key = NewKey3(p_, "RPL_OBJECTS_ID");
            } catch (const std::exception&) {
                continue;
            }
            // The top level needs its own condition: in SQL a comparison with = null matches no
            // row, so a parent without a key must be looked for with is null.
            const std::string siblings =
                parent.IsEmpty() ? std::string(" parent_objects_db is null and parent_objects_id is null")
                                 : " parent_objects_db=" + SqlInt(parent.DbID) +
                                       " and parent_objects_id=" + SqlInt(parent.ID);
            bool maxRead = false;
            int64_t copied = 0;
            try {
                // The place behind the last sibling is worked out once, on the first pass that
                // gets here. With live siblings at 0 to 4 the first copy of a live source goes to
                // 5 and nothing is shifted; on the second pass maxRead is false again, so the
                // first copy moves from 5 to 6 and the second takes 5.
                if (!fixedPlace) {
                    int64_t max = 0;
                    maxRead = SelectInt(p_, "select max(level_index) from objects where state_flag=0 and" + siblings, max);
                    levelIndex = maxRead ? max + 1 : 0;
                    fixedPlace = true;
                }
                // Siblings at or behind the place go up by one before the insert, so that the new
                // row doesn't share its level_index. Behind the highest place there is nothing to
                // move, hence the skip after a read maximum.
                if (!maxRead)
                    ExecCount(p_, "update objects set level_index=level_index+1 where state_flag=0 and" + siblings +
                                      " and level_index>=" + SqlInt(levelIndex));
                const std::string parentText = SqlKeyOrNull(parent);
                // Key, parent and place are written as literals, the other columns come from the
                // source as objects_by_key returns it.
                copied = ExecCount(p_,
                          "insert into objects(RPL_GUID_DB,RPL_GUID_ID,PARENT_OBJECTS_DB,PARENT_OBJECTS_ID,CLASSES_DB,"
                          "CLASSES_ID,ICONS_DB,ICONS_ID,GRAPHICS_DB,GRAPHICS_ID,NAME,LEVEL_INDEX,NOTE,GRAPHIC_RELATIVE,"
                          "GRAPHIC_X,GRAPHIC_Y,GRAPHIC_Z,SCALE_X,SCALE_Y,SCALE_Z,ROTATION_X,ROTATION_Y,ROTATION_Z,"
                          "STATE_FLAG) select " + SqlKey(key) + "," + parentText +
                              ",o.CLASSES_DB,o.CLASSES_ID,o.ICONS_DB,o.ICONS_ID,o.GRAPHICS_DB,o.GRAPHICS_ID,o.NAME," +
                              SqlInt(levelIndex) +
                              ",o.NOTE,o.GRAPHIC_RELATIVE,o.GRAPHIC_X,o.GRAPHIC_Y,o.GRAPHIC_Z,o.SCALE_X,o.SCALE_Y,"
                              "o.SCALE_Z,o.ROTATION_X,o.ROTATION_Y,o.ROTATION_Z,o.STATE_FLAG from objects_by_key(" +
                              SqlKey(source) + ") o");
            } catch (const std::exception& e) {
                errorText = OneLineError(e.what());
                continue;
            }
            // A source that is gone copies nothing: that is no success.
            if (copied == 0) {
                errorText = "No matching record found.";
                return false;
            }
            errorText.clear();
            if (i == 0) newKey = key;
            CopyParts(source, exclude, key, hasChildren, errorText);
            // CopyParts has no result of its own; a text left in errorText is its sign of failure,
            // which is why errorText is cleared just before.
            lastResult = errorText.empty();
        }
        return lastResult;
    }

private:
    // Fills a copy whose row already exists: properties first, then links, then children through
    // Copy, which calls back here one level down. A failure that leaves a text in errorText skips
    // the later steps.
    void CopyParts(const TRPL_KEY& source, const TRPL_KEY* exclude, const TRPL_KEY& key, bool& hasChildren,
                   std::string& errorText) {
        const std::string src = SqlKey(source), dst = SqlKey(key);
        try {
            if (c_.Properties) {
                const std::string insert =
                    "insert into object_props(objects_db,objects_id,properties_db,properties_id,data,data_to,"
                    "data_binary,extension) select " + dst;
                std::string skip;
                // The excluded property isn't dropped from the copy: this condition keeps it out
                // of the first insert, and the second one adds its row with data, data_to and
                // data_binary null and just the extension taken over.
                if (exclude && !exclude->IsEmpty())
                    skip = " where not (properties_db=" + SqlInt(exclude->DbID) +
                           " and properties_id=" + SqlInt(exclude->ID) + ")";
                ExecCount(p_, insert + ",properties_db,properties_id,data,data_to,data_binary,extension from "
                                       "object_props_for_object(" + src + ",0)" + skip);
                if (!skip.empty())
                    ExecCount(p_, insert + ",properties_db,properties_id,null,null,null,extension from "
                                           "object_props_for_object(" + src + ",0) where properties_db=" +
                                      SqlInt(exclude->DbID) + " and properties_id=" + SqlInt(exclude->ID));
            } else {
                ExecCount(p_, "insert into object_props(objects_db,objects_id,properties_db,properties_id,data,"
                              "data_to,extension) select " + dst +
                                  ",p.rpl_guid_db,p.rpl_guid_id,p.data,p.data_to,p.extension from objects_by_key(" +
                                  src + ") o join properties_for_class(o.classes_db,o.classes_id) p on 1=1");
            }
        } catch (const std::exception& e) {
            errorText = OneLineError(e.what());
            return;
        }
        if (c_.Relations) {
            if (!CopyLinks(source, key, true, errorText) || !CopyLinks(source, key, false, errorText)) return;
        } else {
            // Links that relations_for_class lists are optional here: an error is swallowed,
            // errorText stays empty and the copy goes on to its children.
            try {
                ExecCount(p_, "insert into object_rels(objects_db_from,objects_id_from,relations_db,relations_id,"
                              "bidirectional) select " + dst +
                                  ",r.relations_db,r.relations_id,r.bidirectional from objects_by_key(" + src +
                                  ") o join relations_for_class(o.classes_db,o.classes_id) r on 1=1");
            } catch (const std::exception&) {
            }
        }
        int64_t childCount = 0;
        SelectInt(p_, "select count(*) from object_children(" + src + ",0)", childCount);
        // Without the Children choice hasChildren keeps the value the caller gave it, false from
        // DuplicateObject.
        if (!c_.Children) return;
        hasChildren = childCount > 0;
        struct Child { TRPL_KEY key; int64_t place; };
        // The list is read to its end before the first child is copied, since the recursion below
        // inserts into the same tree the select reads.
        std::vector<Child> children;
        ForEachRow(p_, "select rpl_guid_db, rpl_guid_id, level_index from object_children(" + src + ",0)",
                   [&](TIBSQL& q) {
                       children.push_back({{q.Fields(0).GetAsInt64(), q.Fields(1).GetAsInt64()},
                                           q.Fields(2).GetIsNull() ? 0 : q.Fields(2).GetAsInt64()});
                   });
        for (const Child& child : children) {
            TRPL_KEY childKey;
            bool grandChildren = false;
            // A child is copied once, under the new key and at its old place, and the excluded
            // property doesn't apply to it. Copy shifts siblings on the way: two live children
            // both at 3 end as 4 for the first and 3 for the second.
            if (!Copy(child.key, nullptr, key, child.place, 1, childKey, grandChildren, errorText)) {
                // Copy gives back no text when NewKey3 threw, so one is put here; otherwise the
                // copy above would count as a success.
                if (errorText.empty()) errorText = "Unknown error";
                return;
            }
        }
    }

    // Links going out of (outgoing) or coming in to the source, copied to the new object.
    bool CopyLinks(const TRPL_KEY& source, const TRPL_KEY& key, bool outgoing, std::string& errorText) {
        const std::string side = outgoing ? "from" : "to";
        std::vector<std::vector<int64_t>> links;
        ForEachRow(p_,
                   "select rpl_guid_db, rpl_guid_id, objects_db_from, objects_id_from, objects_db_to, objects_id_to, "
                   "relations_db, relations_id, bidirectional from object_rels where objects_db_" + side + "=" +
                       SqlInt(source.DbID) + " and objects_id_" + side + "=" + SqlInt(source.ID) + " and state_flag=0",
                   [&](TIBSQL& q) {
                       std::vector<int64_t> v;
                       // Positions used below: 0 and 1 are the key of the old link, 2 and 3 its
                       // from end, 4 and 5 its to end, 6 and 7 the relation, 8 the bidirectional
                       // flag. A null is stored as 0.
                       for (int i = 0; i < 9; ++i) v.push_back(q.Fields(i).GetIsNull() ? 0 : q.Fields(i).GetAsInt64());
                       links.push_back(v);
                   });
        for (const auto& l : links) {
            try {
                const std::string link = SqlKey(NewKey3(p_, "RPL_OBJECT_RELS_ID"));
                // Turns the 0 that stands for a null back into null; half a key counts as none, so
                // 12 and 0 give null,null.
                auto pair = [](int64_t a, int64_t b) {
                    return a == 0 || b == 0 ? std::string("null,null") : SqlInt(a) + "," + SqlInt(b);
                };
                const std::string from = outgoing ? SqlKey(key) : pair(l[2], l[3]);
                const std::string to = outgoing ? pair(l[4], l[5]) : SqlKey(key);
                ExecCount(p_, "insert into object_rels(rpl_guid_db,rpl_guid_id,objects_db_from,objects_id_from,"
                              "objects_db_to,objects_id_to,relations_db,relations_id,bidirectional) values(" +
                                  link + "," + from + "," + to + "," + SqlInt(l[6]) + "," +
                                  SqlInt(l[7]) + "," + SqlInt(l[8]) + ")");
                if (c_.RelProps)
                    ExecCount(p_, "insert into obj_rel_props(object_rels_db,object_rels_id,properties_db,properties_id,"
                                  "data,data_to,data_binary,extension) select " + link +
                                      ",properties_db,properties_id,data,data_to,data_binary,extension from "
                                      "obj_rel_props where object_rels_db=" + SqlInt(l[0]) +
                                      " and object_rels_id=" + SqlInt(l[1]));
            } catch (const std::exception& e) {
                errorText = OneLineError(e.what());
                return false;
            }
        }
        return true;
    }

    TPlatform& p_;
    const TPlatform::TCopyChoices& c_;
};

}  // namespace

// Creates the object through the procedure make_new_object and reads its key and place back from
// the row returned. levelIndex goes both ways: in as the wanted place, out as the one the
// procedure reports.
bool TPlatform::NewObject(int64_t solID, const TRPL_KEY& parent, const std::string* name, std::string& errorText,
                          int64_t& levelIndex, TRPL_KEY& newKey, const TRPL_KEY& classKey) {
    errorText.clear();
    newKey = {};
    if (classKey.IsEmpty()) {
        errorText = kInvalidParameterList;
        return false;
    }
    return RunInOwnTransaction(*this, errorText, false, [&] {
        int64_t solution = 0;
        std::string sql;
        if (Is4x()) {
            // make_new_object needs a solution on 4.x; without solID the one of the parent serves,
            // and with neither the call fails before the procedure runs.
            solution = solID != 0 ? solID : parent.DbID;
            if (solution == 0) throw EDBError("Undefined SOL_ID");
            sql = "select OBJECT_ID, ORDER_ID from make_new_object(" + SqlInt(solution) + "," +
                  SqlInt(parent.ID) + "," + SqlKey(classKey) + ",:NAME," + SqlInt(levelIndex) + ")";
        } else {
            sql = "select RPL_GUID_DB,RPL_GUID_ID, LEVEL_INDEX from make_new_object(" +
                  SqlKeyOrNull(parent) + "," + SqlKey(classKey) +
                  ",:NAME," + SqlInt(levelIndex) + ")";
        }
        std::string objectName = name ? *name : std::string();
        // An empty name is handled by version: 4.x takes the default name of the class, 3.x passes
        // a null NAME to the procedure.
        if (Is4x() && objectName.empty()) {
            objectName = SelectText(*this, "select DEF_OBJ_NAME from classes where sol_id=" +
                                               SqlInt(classKey.DbID) + " and class_id=" + SqlInt(classKey.ID));
            if (objectName.empty()) objectName = kDefaultName;
        }
        TPlatformSQL q(*this, sql);
        if (objectName.empty())
            q.ParamByName("NAME").SetNull();
        else
            q.ParamByName("NAME").SetAsString(objectName);
        q.ExecQuery();
        if (q.GetOpen() && !q.Eof()) {
            if (Is4x()) {
                newKey = {solution, q.Fields(0).GetAsInt64()};
                levelIndex = q.Fields(1).GetIsNull() ? 0 : q.Fields(1).GetAsInt64();
            } else {
                newKey = {q.Fields(0).GetAsInt64(), q.Fields(1).GetAsInt64()};
                levelIndex = q.Fields(2).GetIsNull() ? 0 : q.Fields(2).GetAsInt64();
            }
        }
        q.Close();
        // A missing row leaves newKey empty. On 4.x DbID is already filled with the solution, so
        // an ID of 0 has to be tested by itself.
        if (newKey.IsEmpty() || newKey.ID == 0) throw EDBError("Unknown error");
        return true;
    });
}

// Copies one object choices.Copies times, on 4.x by a stored procedure and on 3.x by
// TObjectCopier3. excludeProperty and levelIndex reach the 3.x path alone.
bool TPlatform::DuplicateObject(int64_t /*solID*/, const TRPL_KEY& source, const TRPL_KEY* excludeProperty,
                                std::string& errorText, bool& hasChildren, TRPL_KEY& newKey,
                                const TCopyChoices& choices, int64_t levelIndex, const TRPL_KEY& parent) {
    errorText.clear();
    hasChildren = false;
    newKey = {};
    if (source.IsEmpty()) {
        errorText = kInvalidParameterList;
        return false;
    }
    try {
        TOwnTransaction tr(*this);
        bool ok = true;
        if (Is4x()) {
            const std::string sql = "select SOL_ID, OBJECT_ID from MAKE_COPY_OBJECT (" + SqlKey(source) + ",null," +
                                    (parent.IsEmpty() ? std::string("null") : SqlInt(parent.ID)) + ",null," +
                                    (choices.Properties ? "1," : "0,") + (choices.Relations ? "1," : "0,") +
                                    (choices.RelProps ? "1," : "0,") + (choices.Children ? "1" : "0") + ")";
            // An error doesn't end the loop: the texts are collected, two failures giving
            // "err=A","err=B", and a single one is enough to hand Finish a false.
            for (int i = 0; i < choices.Copies; ++i) {
                try {
                    // The procedure makes the children's copies while it
                    // yields them after its first row: every row is read.
                    bool first = true;
                    ForEachRow(*this, sql, [&](TIBSQL& q) {
                        // Several copies report the first one's key.
                        if (first && newKey.IsEmpty()) newKey = {q.Fields(0).GetAsInt64(), q.Fields(1).GetAsInt64()};
                        first = false;
                    });
                } catch (const std::exception& e) {
                    if (!errorText.empty()) errorText += ",";
                    errorText += "\"err=" + OneLineError(e.what()) + "\"";
                    ok = false;
                }
            }
            if (ok) {
                int64_t n = 0;
                SelectInt(*this, "select count(*) as CNT from object_tree where sol_id=" + SqlInt(newKey.DbID) +
                                     " and parent_id=" + SqlInt(newKey.ID), n);
                hasChildren = n > 0;
            }
        } else {
            // Checked before the copier writes anything; Finish is still called, with false, since
            // tr already exists.
            if (!HasAccess("objects", &parent, 1)) {
                errorText = "Access denied";
                return tr.Finish(false, errorText);
            }
            TObjectCopier3 copier(*this, choices);
            ok = copier.Copy(source, excludeProperty, parent, levelIndex, choices.Copies, newKey, hasChildren,
                             errorText);
        }
        return tr.Finish(ok, errorText);
    } catch (const std::exception& e) {
        errorText = OneLineError(e.what());
        return false;
    }
}

bool TPlatform::DuplicateObjects(int64_t solID, std::string_view input, std::string& errorText, int& count,
                                 TRPL_KEY& firstNewKey, const TCopyChoices& choices, int64_t levelIndex,
                                 const TRPL_KEY& parent) {
    errorText.clear();
    count = 0;
    firstNewKey = {};
    XmlDocument document;
    if (!LoadRequestDocument(input, document)) {
        errorText = "Invalid or empty record list";
        return false;
    }
    try {
        TOwnTransaction tr(*this);
        for (const XmlNode& row : document.root().children()) {
            // 4.x rows name the object as SOL_ID and OBJECT_ID; when these are missing, the 3.x
            // key columns are tried. A row without either key is passed over without an error and
            // isn't counted.
            TRPL_KEY key = Is4x() ? TRPL_KEY{ElementInt(row, "SOL_ID"), ElementInt(row, "OBJECT_ID")} : RowKey3(row);
            if (Is4x() && key.IsEmpty()) key = RowKey3(row);
            if (key.IsEmpty()) continue;
            TRPL_KEY newKey;
            bool hasChildren = false;
            if (!DuplicateObject(solID, key, nullptr, errorText, hasChildren, newKey, choices, levelIndex, parent)) {
                if (errorText.empty()) errorText = "Unknown error";
                break;
            }
            if (count == 0) firstNewKey = newKey;
            ++count;
            // On 3.x, where the place is used, the next object goes right behind: three objects
            // from place 4 land on 4, 5 and 6. A levelIndex of -1 stays as it is, so those objects
            // are appended.
            if (levelIndex >= 0) ++levelIndex;
        }
        return tr.Finish(errorText.empty(), errorText);
    } catch (const std::exception& e) {
        errorText = OneLineError(e.what());
        return false;
    }
}

bool TPlatform::ChangeObjectClass(int64_t solID, const TRPL_KEY& object, std::string& errorText,
                                  const TRPL_KEY& classKey) {
    errorText.clear();
    if (object.IsEmpty() || classKey.IsEmpty()) {
        errorText = kInvalidParameterList;
        return false;
    }
    return RunInOwnTransaction(*this, errorText, false, [&] {
        const std::string objectArgs = Is4x() ? SqlInt(solID) + "," + SqlInt(object.ID) : SqlKey(object);
        // Starts as a failure; nothing but a 1 from the procedure lets the change through.
        int64_t status = 0;
        SelectInt(*this, "select status from change_object_class(" + objectArgs + "," + SqlKey(classKey) + ")",
                  status);
        if (status != 1) throw EDBError("Unknown error");
        return true;
    });
}

}  // namespace kx
