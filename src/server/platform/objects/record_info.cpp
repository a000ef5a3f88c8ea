// Record information for client windows: the key of an object named by its
// path, the name and icon of a class, and the keys of the objects in the
// recycle bin. Names and keys reach the statements as bound values.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "common/records/dataset_writer.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "server/db/db_errors.h"
#include "server/platform/objects/object_readable.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/nested_dataset.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

constexpr const char* kUndefinedSolId = "Undefined SOL_ID";

// The names of a path, separated by "\"; empty names (a leading or doubled
// separator) are skipped.
std::vector<std::string> PathNames(const std::string& path) {
    std::vector<std::string> names;
    std::string name;
    for (char c : path + '\\') {
        if (c != '\\') {
            name += c;
            continue;
        }
        if (!name.empty()) names.push_back(name);
        name.clear();
    }
    return names;
}

// The solution of a 4.x request; false when the text holds none.
bool SolutionOf(const std::string& params, int64_t& solID) {
    const std::string text = ParamValue(ParseParamsText(params), "SOL_ID");
    if (text.empty()) return false;
    solID = StrictInt(text);
    return true;
}

// The solution a 4.x request must name: false with the error text when it
// names none or no number.
bool RequiredSolution(const std::string& params, int64_t& solID, std::string& errorText) {
    try {
        if (SolutionOf(params, solID)) return true;
        errorText = kUndefinedSolId;
    } catch (const std::exception& e) {
        errorText = e.what();
    }
    return false;
}

// The child named name of parent that is not deleted; false when there is none.
bool FindChild4(TPlatform& p, int64_t solID, int64_t parent, const std::string& name, int64_t& id) {
    TPlatformSQL q(p,
                   "select first 1 T.OBJECT_ID from OBJECT_TREE T join OBJECTS O on O.OBJECT_ID=T.OBJECT_ID "
                   "where T.SOL_ID=:SOL and T.PARENT_ID=:PARENT and O.NAME=:NAME and O.STATE_FLAG=0");
    q.ParamByName("SOL").SetAsInt64(solID);
    q.ParamByName("PARENT").SetAsInt64(parent);
    q.ParamByName("NAME").SetAsString(name);
    q.ExecQuery();
    if (!FirstValueFound(q)) return false;
    id = q.Fields(0).GetAsInt64();
    return true;
}

bool FindChild3(TPlatform& p, const TRPL_KEY* parent, const std::string& name, TRPL_KEY& key) {
    TPlatformSQL q(p, std::string("select first 1 RPL_GUID_DB, RPL_GUID_ID from OBJECTS where ") +
                          (parent ? "PARENT_OBJECTS_DB=:DB and PARENT_OBJECTS_ID=:ID"
                                  : "PARENT_OBJECTS_DB is null") +
                          " and NAME=:NAME and STATE_FLAG=0");
    if (parent) {
        q.ParamByName("DB").SetAsInt64(parent->DbID);
        q.ParamByName("ID").SetAsInt64(parent->ID);
    }
    q.ParamByName("NAME").SetAsString(name);
    q.ExecQuery();
    if (!FirstValueFound(q)) return false;
    key.DbID = q.Fields(0).GetAsInt64();
    key.ID = q.Fields(1).GetAsInt64();
    return true;
}

std::string KeyText(const TRPL_KEY& key) { return std::to_string(key.DbID) + "," + std::to_string(key.ID); }

void WriteInt32(std::ostream& out, int64_t value) {
    const auto v = static_cast<uint32_t>(static_cast<int32_t>(value));
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.write(bytes, 4);
}

// Only values the user may read: of objects he may read (4.x OBJECT_RIGHTS
// seen from solID, 3.x user_has_access), of properties he may read.
std::string ReadableValues4(int64_t solID) {
    return " and (select first 1 R.R_SELECT from " + ObjectRightsCall(solID, "OP.OBJECT_ID") +
           " R)=1 and coalesce((select SP.R_SELECT from USER_SECURITY_PROPERTIES SP where "
           "SP.PROPERTY_ID=OP.PROPERTY_ID), 1)=1";
}

constexpr const char* kReadableValues3 =
    " and (select HAS_ACCESS from USER_HAS_ACCESS('objects', OP.OBJECTS_DB, OP.OBJECTS_ID, 0))=1";

// The values of special kind 1 or 2 (store cards and intervals) that the
// business-object wizard offers: of one object (owner "OP.OBJECT_ID=..."),
// or of the children of one, named by their path.
std::string KindValues4(int64_t solID, const std::string& where, const std::string& extraColumns,
                        const std::string& join) {
    return "select OP.OPROP_ID, OP.OBJECT_ID, OP.PROPERTY_ID, P.NAME, P.KIND, P.SPECIAL_KIND, P.FIXED_VALUES, "
           "OP.DATA, OP.DATA_TO, OP.EXTENSION, OP.STATE_FLAG, OP.SYSTEM_FLAG" + extraColumns +
           " from OBJECT_PROPS OP join PROPERTIES P on P.PROPERTY_ID=OP.PROPERTY_ID" + join +
           " where OP.STATE_FLAG=0 and P.SPECIAL_KIND in (1, 2) and " + where + ReadableValues4(solID) +
           " order by P.NAME, OP.OPROP_ID";
}

std::string KindValues3(const std::string& where, const std::string& extraColumns, const std::string& join) {
    return "select OP.RPL_GUID_DB, OP.RPL_GUID_ID, OP.OBJECTS_DB, OP.OBJECTS_ID, OP.PROPERTIES_DB, "
           "OP.PROPERTIES_ID, P.NAME, P.KIND, P.SPECIAL_KIND, P.FIXED_VALUES, OP.DATA, OP.DATA_TO, OP.EXTENSION, "
           "OP.STATE_FLAG, OP.SYSTEM_FLAG" + extraColumns +
           " from OBJECT_PROPS OP join PROPERTIES P on P.RPL_GUID_DB=OP.PROPERTIES_DB and "
           "P.RPL_GUID_ID=OP.PROPERTIES_ID" + join + " where OP.STATE_FLAG=0 and P.SPECIAL_KIND in (1, 2) and " +
           where + kReadableValues3 + " order by P.NAME, OP.RPL_GUID_ID";
}

std::string OwnValues(const TPlatform& p, const TRPL_KEY& object) {
    return p.Is4x() ? KindValues4(object.DbID, "OP.OBJECT_ID=" + SqlInt(object.ID), "", "")
                    : KindValues3("OP.OBJECTS_DB=" + SqlInt(object.DbID) + " and OP.OBJECTS_ID=" + SqlInt(object.ID),
                                  "", "");
}

std::string ChildValues(const TPlatform& p, const TRPL_KEY& parent) {
    if (p.Is4x())
        return KindValues4(parent.DbID, "T.SOL_ID=" + SqlInt(parent.DbID) + " and T.PARENT_ID=" + SqlInt(parent.ID),
                           ", (select first 1 PA.PATH from OBJECT_PATH(T.SOL_ID, OP.OBJECT_ID, ' ', '\\') PA) as "
                           "FULL_NAME",
                           " join OBJECT_TREE T on T.OBJECT_ID=OP.OBJECT_ID join OBJECTS O on "
                           "O.OBJECT_ID=OP.OBJECT_ID and O.STATE_FLAG=0");
    return KindValues3("O.PARENT_OBJECTS_DB=" + SqlInt(parent.DbID) + " and O.PARENT_OBJECTS_ID=" + SqlInt(parent.ID),
                       ", (select first 1 PA.PATH from OBJECT_PATH(OP.OBJECTS_DB, OP.OBJECTS_ID, ' ', '\\') PA) as "
                       "FULL_NAME",
                       " join OBJECTS O on O.RPL_GUID_DB=OP.OBJECTS_DB and O.RPL_GUID_ID=OP.OBJECTS_ID and "
                       "O.STATE_FLAG=0");
}

// The property columns of the new-form document by generation, with
// HAS_VALUES telling whether the property offers a list of values.
std::string PropertyColumns(const TPlatform& p) {
    return p.Is4x() ? "p.PROPERTY_ID, p.NAME, p.KIND, p.SPECIAL_KIND, p.FIXED_VALUES, p.EXTENSION, iif(exists(select "
                      "1 from PROPERTY_VALUES pv where pv.PROPERTY_ID=p.PROPERTY_ID), 1, 0) as HAS_VALUES"
                    : "p.RPL_GUID_DB, p.RPL_GUID_ID, p.NAME, p.KIND, p.SPECIAL_KIND, p.FIXED_VALUES, p.EXTENSION, "
                      "iif(exists(select 1 from PROPERTY_VALUES pv where pv.PROPERTIES_DB=p.RPL_GUID_DB and "
                      "pv.PROPERTIES_ID=p.RPL_GUID_ID), 1, 0) as HAS_VALUES";
}

// The class of an object; raises when there is no such object.
TRPL_KEY ClassOfObject(TPlatform& p, const TRPL_KEY& object) {
    TRPL_KEY key;
    const std::string sql = p.Is4x() ? "select CSOL_ID, CLASS_ID from OBJECTS where OBJECT_ID=" + SqlInt(object.ID)
                                     : "select CLASSES_DB, CLASSES_ID from OBJECTS where RPL_GUID_DB=" +
                                           SqlInt(object.DbID) + " and RPL_GUID_ID=" + SqlInt(object.ID);
    bool found = false;
    ForEachRow(p, sql, [&](TIBSQL& q) {
        key = {q.Fields(0).GetAsInt64(), q.Fields(1).GetAsInt64()};
        found = true;
    });
    if (!found) throw EDBError("Object not found");
    return key;
}

std::string ClassRowSql(const TPlatform& p, const TRPL_KEY& c) {
    const std::string path = "(select first 1 CP.PATH from class_path(" + SqlKey(c) + ", ' ') CP) as NAME";
    return p.Is4x() ? "select c.SOL_ID, c.CLASS_ID, " + path + ", i.ICON_SMALL, i.ICON_LARGE from CLASSES c left join "
                      "ICONS i on i.ICON_ID=c.ICON_ID where c.SOL_ID=" + SqlInt(c.DbID) + " and c.CLASS_ID=" +
                      SqlInt(c.ID)
                    : "select c.RPL_GUID_DB, c.RPL_GUID_ID, " + path + ", i.ICON_SMALL, i.ICON_LARGE from CLASSES c "
                      "left join ICONS i on i.RPL_GUID_DB=c.ICONS_DB and i.RPL_GUID_ID=c.ICONS_ID where "
                      "c.RPL_GUID_DB=" + SqlInt(c.DbID) + " and c.RPL_GUID_ID=" + SqlInt(c.ID);
}

std::string ClassProperties(const TPlatform& p, const TRPL_KEY& c) {
    return p.Is4x() ? "select " + PropertyColumns(p) + " from CLASS_PROPS cp join PROPERTIES p on "
                      "p.PROPERTY_ID=cp.PROPERTY_ID where cp.CSOL_ID=" + SqlInt(c.DbID) + " and cp.CLASS_ID=" +
                      SqlInt(c.ID) + " and p.STATE_FLAG=0 order by p.NAME"
                    : "select " + PropertyColumns(p) + " from CLASS_PROPS cp join PROPERTIES p on "
                      "p.RPL_GUID_DB=cp.PROPERTIES_DB and p.RPL_GUID_ID=cp.PROPERTIES_ID where cp.CLASSES_DB=" +
                      SqlInt(c.DbID) + " and cp.CLASSES_ID=" + SqlInt(c.ID) + " and p.STATE_FLAG=0 order by p.NAME";
}

// 3.x: a record may hold values of properties its class does not list;
// for a record key its own property list joins the class's.
std::string RecordProperties3(const TPlatform& p, const TRPL_KEY& c, const TRPL_KEY& object) {
    return "select " + PropertyColumns(p) + " from PROPERTIES p where p.STATE_FLAG=0 and (exists(select 1 from "
           "CLASS_PROPS cp where cp.CLASSES_DB=" + SqlInt(c.DbID) + " and cp.CLASSES_ID=" + SqlInt(c.ID) +
           " and cp.PROPERTIES_DB=p.RPL_GUID_DB and cp.PROPERTIES_ID=p.RPL_GUID_ID) or exists(select 1 from "
           "OBJECT_PROPS op where op.OBJECTS_DB=" + SqlInt(object.DbID) + " and op.OBJECTS_ID=" +
           SqlInt(object.ID) + " and op.STATE_FLAG=0 and op.PROPERTIES_DB=p.RPL_GUID_DB and "
           "op.PROPERTIES_ID=p.RPL_GUID_ID)) order by p.NAME";
}

std::string ClassRelations(const TPlatform& p, const TRPL_KEY& c) {
    return p.Is4x() ? "select r.RELATION_ID, r.NAME from CLASS_RELS cr join RELATIONS r on "
                      "r.RELATION_ID=cr.RELATION_ID where cr.CSOL_ID=" + SqlInt(c.DbID) + " and cr.CLASS_ID=" +
                      SqlInt(c.ID) + " order by r.NAME"
                    : "select RPL_GUID_DB, RPL_GUID_ID, NAME from relations_for_class(" + SqlKey(c) +
                      ") order by NAME";
}

std::string RelationProperties(const TPlatform& p, TIBSQL& relation) {
    if (p.Is4x())
        return "select " + PropertyColumns(p) + " from RELATION_PROPS rp join PROPERTIES p on "
               "p.PROPERTY_ID=rp.PROPERTY_ID where rp.RELATION_ID=" + SqlInt(relation.Fields(0).GetAsInt64()) +
               " order by p.NAME";
    return "select " + PropertyColumns(p) + " from properties_for_relation(" +
           SqlInt(relation.Fields(0).GetAsInt64()) + "," + SqlInt(relation.Fields(1).GetAsInt64()) +
           ") r join PROPERTIES p on p.RPL_GUID_DB=r.RPL_GUID_DB and p.RPL_GUID_ID=r.RPL_GUID_ID order by p.NAME";
}

// The rows of a select as the rows of one element of the document.
void WriteRowsSection(TPlatform& p, TDataSetWriter& w, const char* element, const std::string& sql) {
    w.BeginElement(element);
    WriteRowsWithChildren(p, w, sql, {});
    w.EndElement();
}

}  // namespace

bool TPlatform::ObjectKeyByPath(std::string& text, std::string& errorText) {
    std::string path = text;
    int64_t solID = 0;
    if (Is4x()) {
        path = ParamValue(ParseParamsText(text), "path");
        if (!RequiredSolution(text, solID, errorText)) return false;
    }
    const std::vector<std::string> names = PathNames(path);
    return RunInOwnTransaction(*this, errorText, true, [&] {
        TRPL_KEY key{solID, 0};
        bool found = !names.empty();
        for (size_t i = 0; found && i < names.size(); ++i) {
            if (Is4x()) {
                found = FindChild4(*this, solID, key.ID, names[i], key.ID);
            } else {
                const TRPL_KEY parent = key;
                found = FindChild3(*this, i == 0 ? nullptr : &parent, names[i], key);
            }
        }
        // An object the user may not read is not found.
        found = found && ObjectReadable(*this, solID, key) == TObjectReadable::Readable;
        text = found ? KeyText(key) : "NULL,NULL";
        return true;
    });
}

bool TPlatform::GetClassDetail(std::vector<std::string>& list, std::string& errorText) {
    TRPL_KEY key;
    try {
        key.DbID = StrictInt(ParamValue(list, "ClassDB"));
        key.ID = StrictInt(ParamValue(list, "ClassID"));
    } catch (const std::exception& e) {
        errorText = e.what();
        return false;
    }
    // Icons of 4.x databases are keyed by their id alone.
    const std::string sql = Is4x() ? "select NAME, 0, ICON_ID from CLASSES where SOL_ID=:DB and CLASS_ID=:ID"
                                   : "select NAME, ICONS_DB, ICONS_ID from CLASSES where RPL_GUID_DB=:DB and "
                                     "RPL_GUID_ID=:ID";
    const bool ok = RunInOwnTransaction(*this, errorText, true, [&] {
        TPlatformSQL q(*this, sql);
        q.ParamByName("DB").SetAsInt64(key.DbID);
        q.ParamByName("ID").SetAsInt64(key.ID);
        q.ExecQuery();
        if (q.Eof()) {
            errorText = "Class not found";
            return false;
        }
        SetParamValue(list, "ClassName", q.Fields(0).GetAsTrimString());
        for (int i : {1, 2})
            SetParamValue(list, i == 1 ? "IconDB" : "IconID",
                          q.Fields(i).GetIsNull() ? std::string() : std::to_string(q.Fields(i).GetAsInt64()));
        return true;
    });
    return ok && errorText.empty();
}

bool TPlatform::GetDeletedObjectsBinary(const std::string& params, std::ostream& out, std::string& errorText) {
    int64_t solID = 0;
    if (Is4x()) {
        if (!RequiredSolution(params, solID, errorText)) return false;
    }
    const std::string sql = Is4x() ? "select T.SOL_ID, O.OBJECT_ID from OBJECTS O join OBJECT_TREE T on "
                                     "T.OBJECT_ID=O.OBJECT_ID and T.SOL_ID=:SOL where O.STATE_FLAG=1"
                                   : "select RPL_GUID_DB, RPL_GUID_ID from OBJECTS where STATE_FLAG=1";
    return RunInOwnTransaction(*this, errorText, true, [&] {
        ForEachRow(
            *this, sql,
            [&](TIBSQL& row) {
                WriteInt32(out, row.Fields(0).GetAsInt64());
                WriteInt32(out, row.Fields(1).GetAsInt64());
            },
            [&](TIBSQL& q) {
                if (Is4x()) q.ParamByName("SOL").SetAsInt64(solID);
            });
        return true;
    });
}

bool TPlatform::GetBOInfo(std::ostream& out, const TRPL_KEY& source, std::string& errorText,
                          const TRPL_KEY& destination) {
    return WriteNestedDocument(*this, &out, errorText, [&](TDataSetWriter& w) {
        WriteRowsSection(*this, w, "SOURCE_PROPERTIES", OwnValues(*this, source));
        WriteRowsSection(*this, w, "DEST_PROPERTIES", OwnValues(*this, destination));
        WriteRowsSection(*this, w, "DEST_CHILDREN_PROPS", ChildValues(*this, destination));
    });
}

bool TPlatform::GetDatabaseInfo(std::ostream& out, const std::string& /*params*/, bool /*withoutGui*/,
                                std::string& errorText) {
    return WriteNestedDocument(*this, &out, errorText, [&](TDataSetWriter& w) {
        WriteRowsSection(*this, w, "USERS",
                         // The server's own attachments count for the user each acts for.
                         "select USER_NAME, count(*) as CONNECTIONS from (select cast(trim(coalesce((select "
                         "V.MON$VARIABLE_VALUE from MON$CONTEXT_VARIABLES V where V.MON$ATTACHMENT_ID = "
                         "A.MON$ATTACHMENT_ID and V.MON$VARIABLE_NAME = 'KX_USER'), A.MON$USER)) as varchar(63)) as USER_NAME from "
                         "MON$ATTACHMENTS A where A.MON$SYSTEM_FLAG=0) group by 1 order by 1");
        WriteRowsSection(*this, w, "DBVERSION", "select * from DBVERSION");
    });
}

bool TPlatform::GetNewFormInfo(std::ostream& out, const TRPL_KEY& key, std::string& errorText, bool objectKey) {
    return WriteNestedDocument(*this, &out, errorText, [&](TDataSetWriter& w) {
        const TRPL_KEY c = objectKey ? ClassOfObject(*this, key) : key;
        if (!ExistsBound(*this, ClassRowSql(*this, c), {})) throw EDBError("Class not found");
        WriteRowsSection(*this, w, "CLASS", ClassRowSql(*this, c));
        WriteRowsSection(*this, w, "PROPERTIES",
                         objectKey && !Is4x() ? RecordProperties3(*this, c, key) : ClassProperties(*this, c));
        w.BeginElement("RELATIONS");
        WriteRowsWithChildren(*this, w, ClassRelations(*this, c), [&](TIBSQL& relation) {
            WriteNestedRows(*this, w, "REL_PROPS", RelationProperties(*this, relation));
        });
        w.EndElement();
    });
}

// The record of a known table with its property values; the table name
// comes from the client and selects one of the fixed statements only.
bool TPlatform::GetComplexDataFile(const std::string& table, const TRPL_KEY& key, std::string& errorText,
                                   std::ostream& out) {
    errorText.clear();
    if (AsciiLowerCase(table) != "objects" || key.IsEmpty()) {
        errorText = "Invalid parameter list";
        return false;
    }
    const std::string where = Is4x() ? "OBJECT_ID=" + SqlInt(key.ID)
                                     : "RPL_GUID_DB=" + SqlInt(key.DbID) + " and RPL_GUID_ID=" + SqlInt(key.ID);
    const std::string values =
        Is4x() ? "select OP.OPROP_ID, OP.PROPERTY_ID, P.NAME, P.KIND, P.SPECIAL_KIND, OP.DATA, OP.DATA_TO, "
                 "OP.EXTENSION from OBJECT_PROPS OP join PROPERTIES P on P.PROPERTY_ID=OP.PROPERTY_ID where "
                 "OP.STATE_FLAG=0 and OP.OBJECT_ID=" + SqlInt(key.ID) + ReadableValues4(key.DbID) +
                 " order by P.NAME, OP.OPROP_ID"
               : "select OP.RPL_GUID_DB, OP.RPL_GUID_ID, OP.PROPERTIES_DB, OP.PROPERTIES_ID, P.NAME, P.KIND, "
                 "P.SPECIAL_KIND, OP.DATA, OP.DATA_TO, OP.EXTENSION from OBJECT_PROPS OP join PROPERTIES P on "
                 "P.RPL_GUID_DB=OP.PROPERTIES_DB and P.RPL_GUID_ID=OP.PROPERTIES_ID where OP.STATE_FLAG=0 and "
                 "OP.OBJECTS_DB=" + SqlInt(key.DbID) + " and OP.OBJECTS_ID=" + SqlInt(key.ID) +
                 " order by P.NAME, OP.RPL_GUID_ID";
    return WriteNestedDocument(
        *this, &out, errorText,
        [&](TDataSetWriter& w) {
            // An object the user may not read is not there for him.
            if (!ExistsBound(*this, "select 1 from OBJECTS where STATE_FLAG=0 and " + where, {}) ||
                ObjectReadable(*this, key.DbID, key) != TObjectReadable::Readable)
                throw EDBError("Object not found");
            WriteRowsSection(*this, w, "OBJECTS", std::string(Is4x() ? "select OBJECT_ID, CSOL_ID, CLASS_ID" : "select RPL_GUID_DB, RPL_GUID_ID, CLASSES_DB, CLASSES_ID") + ", NAME, NOTE from OBJECTS where " + where);
            WriteRowsSection(*this, w, "PROPERTIES", values);
        },
        "COMPLEX_DATA_FILE");
}

}  // namespace kx
