// Property values of objects and relation links, their history and binary
// values, and the checksum text of a binary value.
#include <ostream>
#include <sstream>

#include "common/text/text_case.h"
#include "server/db/db_errors.h"
#include "server/db/ib_blob_stream.h"
#include "server/platform/objects/object_rights.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/objects/stream_crc.h"
#include "server/platform/sql/record_batch.h"

namespace kx {

namespace {

struct TValueRead {
    const char* proc4;        // reader of the 4.x row
    const char* simple4;      // its columns with "simple"
    const char* from3;        // FROM part of the 3.x statement ("%d,%d" = key)
    const char* simple3;      // 3.x columns with "simple"
    const char* all3;         // 3.x columns without
};

constexpr const char* kObjPropSimple4 =
    "OP.OPROP_ID,OP.OBJECT_ID,OP.PROPERTY_ID,OP.DATA,OP.DATA_TO,OP.EXTENSION,OP.SYSTEM_FLAG,"
    "OP.STATE_FLAG, OP.R_UPDATE , op.name,op.kind,op.special_kind";
constexpr const char* kRelPropSimple4 =
    "OP.ORPROP_ID,OP.OBJECT_ID,OP.PROPERTY_ID,OP.DATA,OP.DATA_TO,OP.EXTENSION,OP.SYSTEM_FLAG,"
    "OP.STATE_FLAG, op.name,op.kind,op.special_kind";
constexpr const char* kCurrentSimple3 =
    "OP.RPL_GUID_DB,OP.RPL_GUID_ID,OP.OBJECTS_DB,OP.OBJECTS_ID,OP.PROPERTIES_DB,OP.PROPERTIES_ID,"
    "OP.DATA,OP.DATA_TO,OP.EXTENSION,OP.SYSTEM_FLAG,OP.STATE_FLAG";
constexpr const char* kHistAll3 =
    "OP.*, OP2.PROPERTIES_DB, OP2.PROPERTIES_ID, OP2.SYSTEM_FLAG, OP2.STATE_FLAG";

const TValueRead kObjectProperty{
    "object_props_by_key", kObjPropSimple4,
    " from object_props_by_key(%1,%2) op left join properties_by_key(op.properties_db,op.properties_id) p on 1=1",
    kCurrentSimple3, "OP.*"};
const TValueRead kObjectPropertyHist{
    "props_history_by_key", kObjPropSimple4,
    " from props_history_by_key(%1,%2) op left join object_props_by_key(op.object_props_db,op.object_props_id) op2 on 1=1"
    " left join properties_by_key(op2.properties_db,op2.properties_id) p on 1=1",
    "OP.RPL_GUID_DB,OP.RPL_GUID_ID,OP.OBJECT_PROPS_DB,OP.OBJECT_PROPS_ID,OP2.PROPERTIES_DB,OP2.PROPERTIES_ID,"
    "OP.DATA,OP.DATA_TO,OP.EXTENSION,OP2.SYSTEM_FLAG,OP2.STATE_FLAG",
    kHistAll3};
const TValueRead kRelationProperty{
    "obj_rel_props_by_key", kRelPropSimple4,
    " from obj_rel_props_by_key(%1,%2) op left join properties_by_key(op.properties_db,op.properties_id) p on 1=1",
    kCurrentSimple3, "OP.*"};
const TValueRead kRelationPropertyHist{
    "obj_rel_props_hist_by_key", kRelPropSimple4,
    " from obj_rel_props_hist_by_key(%1,%2) op left join obj_rel_props_by_key(op.object_props_db,op.object_props_id) op2 on 1=1"
    " left join properties_by_key(op2.properties_db,op2.properties_id) p on 1=1",
    "OP.RPL_GUID_DB,OP.RPL_GUID_ID,OP.OBJ_REL_PROPS_DB,OP.OBJ_REL_PROPS_ID,OP2.PROPERTIES_DB,OP2.PROPERTIES_ID,"
    "OP.DATA,OP.DATA_TO,OP.EXTENSION,OP2.SYSTEM_FLAG,OP2.STATE_FLAG",
    kHistAll3};

std::string ReplaceKey(std::string text, const TRPL_KEY& key) {
    for (auto [mark, value] : {std::pair{"%1", key.DbID}, std::pair{"%2", key.ID}})
        for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, 2, SqlInt(value));
    return text;
}

std::string ValueReadSQL(const TPlatform& p, const TValueRead& read, const TRPL_KEY& key, bool simple) {
    if (p.DBVersionMajor == 4)
        return std::string("select ") + (simple ? read.simple4 : "OP.*") + " from " + read.proc4 + "(" +
               SqlKey(key) + ") op";
    return std::string("select ") + (simple ? read.simple3 : read.all3) + ", p.name,p.kind,p.special_kind" +
           ReplaceKey(read.from3, key);
}

// Reader procedure of a binary value: relation/history choose among the four.
const char* BinaryReader(bool history, bool relation) {
    if (relation) return history ? "obj_rel_props_hist_by_key" : "obj_rel_props_by_key";
    return history ? "props_history_by_key" : "object_props_by_key";
}

// Writes the binary value of a row into out (its extension, lower case, into
// extension when given); false when there is no row the user may read.
bool ReadBinaryValue(TPlatform& p, const TRPL_KEY& key, bool history, bool relation, std::ostream& out,
                     std::string* extension) {
    const bool v4 = p.Is4x();
    const std::string idColumn = !v4 ? "RPL_GUID_ID" : (relation ? "ORPROP_ID" : "OPROP_ID");
    TPlatformSQL q(p, "select " + idColumn + ", DATA_BINARY, EXTENSION" + (v4 ? ", R_SELECT" : "") + " from " +
                          BinaryReader(history, relation) + "(" + SqlKey(key) + ")");
    q.ExecQuery();
    bool found = FirstValueFound(q);
    // A value the user may not read is not there for him.
    if (found && v4 && !q.Fields(3).GetIsNull() && q.Fields(3).GetAsInteger() != 1) found = false;
    if (found) {
        if (extension) *extension = AsciiLowerCase(q.Fields(2).GetIsNull() ? "" : q.Fields(2).GetAsTrimString());
        if (!q.Fields(1).GetIsNull()) q.Fields(1).SaveToStream(out);
    }
    q.Close();
    return found;
}

}  // namespace

bool TPlatform::GetObjectProperty(const TRPL_KEY& key, bool simple, bool asText, std::string& errorText,
                                  std::ostream& out) {
    return SelectToStream(*this, ValueReadSQL(*this, kObjectProperty, key, simple), out, asText, errorText);
}

bool TPlatform::GetObjectPropertyHist(const TRPL_KEY& key, bool simple, bool asText,
                                      std::string& errorText, std::ostream& out) {
    return SelectToStream(*this, ValueReadSQL(*this, kObjectPropertyHist, key, simple), out, asText,
                          errorText);
}

bool TPlatform::GetRelationProperty(const TRPL_KEY& key, bool simple, bool asText,
                                    std::string& errorText, std::ostream& out) {
    return SelectToStream(*this, ValueReadSQL(*this, kRelationProperty, key, simple), out, asText,
                          errorText);
}

bool TPlatform::GetRelationPropertyHist(const TRPL_KEY& key, bool simple, bool asText,
                                        std::string& errorText, std::ostream& out) {
    return SelectToStream(*this, ValueReadSQL(*this, kRelationPropertyHist, key, simple), out, asText,
                          errorText);
}

bool TPlatform::GetPropBinary(const TRPL_KEY& key, std::ostream& out, std::string& errorText,
                              std::string& extension, bool history, bool relation) {
    return RunInOwnTransaction(*this, errorText, true, [&] {
        if (ReadBinaryValue(*this, key, history, relation, out, &extension)) return true;
        errorText = kNoMatchingRecord;
        return false;
    });
}

bool TPlatform::GetDataBinaryCrc(const TRPL_KEY& key, bool relation, std::string& errorText,
                                 std::string& crc, bool history) {
    crc = "FFFFFFFF";
    return RunInOwnTransaction(*this, errorText, true, [&] {
        std::ostringstream bytes;
        if (!ReadBinaryValue(*this, key, history, relation, bytes, nullptr)) {
            errorText = kNoMatchingRecord;
            return false;
        }
        if (!bytes.str().empty()) crc = DataCRC32Hex(bytes.str());
        return true;
    });
}

namespace {

// The shared body of the two value updates.
bool UpdateValueRow(TPlatform& p, std::string_view input, std::string& errorText, bool relation) {
    errorText.clear();
    XmlDocument document;
    if (!LoadDataSetRows(input, document)) {
        errorText = "Invalid or empty record list";
        return false;
    }
    const XmlNode row = document.root().child();
    return RunInOwnTransaction(p, errorText, false, [&] {
        int64_t rows = 0;
        if (p.Is4x()) {
            const char* idColumn = relation ? "ORPROP_ID" : "OPROP_ID";
            CheckValueUpdateRight(p, relation, ElementInt(row, idColumn));
            const std::string sql = std::string("UPDATE ") + (relation ? "OBJ_REL_PROPS" : "OBJECT_PROPS") +
                                    " SET %s WHERE " + idColumn + "=:" + idColumn;
            rows = ExecRecordStatement(p, sql, row, "DATA,DATA_TO,DATA_BINARY,EXTENSION,STATE_FLAG");
        } else {
            const std::string sql = std::string("UPDATE ") + (relation ? "OBJ_REL_PROPS" : "OBJECT_PROPS") +
                                    " SET %s WHERE RPL_GUID_DB=:RPL_GUID_DB AND RPL_GUID_ID=:RPL_GUID_ID";
            rows = ExecRecordStatement(p, sql, row, {}, "RPL_GUID_DB,RPL_GUID_ID");
        }
        errorText = rows == 0 ? kNoMatchingRecord : "";
        return true;
    });
}

}  // namespace

bool TPlatform::UpdateObjProperty(std::string_view input, std::string& errorText) {
    return UpdateValueRow(*this, input, errorText, false);
}

bool TPlatform::UpdateRelProperty(std::string_view input, std::string& errorText) {
    return UpdateValueRow(*this, input, errorText, true);
}

bool TPlatform::UpdateDataBinary(const TRPL_KEY& key, std::string_view bytes, std::string& errorText,
                                 bool relation) {
    return RunInOwnTransaction(*this, errorText, false, [&] {
        std::string sql = std::string("UPDATE ") + (relation ? "OBJ_REL_PROPS" : "OBJECT_PROPS") +
                          " SET DATA_BINARY=:DBIN WHERE ";
        if (Is4x()) {
            CheckValueUpdateRight(*this, relation, key.ID);
            sql += std::string(relation ? "ORPROP_ID=" : "OPROP_ID=") + SqlInt(key.ID);
        } else {
            sql += "RPL_GUID_DB=" + SqlInt(key.DbID) + " AND RPL_GUID_ID=" + SqlInt(key.ID);
        }
        TPlatformSQL q(*this, sql);
        // Exact bytes: a document ending in blanks or zero bytes stays as it is.
        if (bytes.empty())
            q.ParamByName("DBIN").SetNull();
        else
            q.ParamByName("DBIN").SetAsBinary(bytes);
        q.ExecQuery();
        errorText = q.RowsAffected == 0 ? kNoMatchingRecord : "";
        q.Close();
        return true;
    });
}

}  // namespace kx
