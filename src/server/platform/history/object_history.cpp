// The history document of one object and the class keys of a list of
// objects.
//
// The history document (root HISTORY, windows-1250) has one element per
// kind of event, each with one R per row: LOCATION (places), CONTENT (the
// object's own record), OBJECT_CONTENT (kept empty), PROPERTIES (values),
// RELATIONS (links) and REL_PROPS (values of links). Rows of stored history
// records carry the record's key as RPL_GUID_DB, RPL_GUID_ID (on 4.x the
// solution and the history id, which the history value reads take); rows of
// the present state carry no key and come after the stored ones of their
// section, so the last place is the present one. Every row carries the time
// and user of its record and the key of what it points to (the parent, the
// object, the present value row or the linked object). Only what the user
// may read is listed.
#include <ostream>
#include <string>
#include <vector>

#include "common/records/dataset_writer.h"
#include "common/xml/xml_document.h"
#include "server/db/db_errors.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/objects/object_readable.h"
#include "server/platform/objects/object_reads_sql.h"
#include "server/platform/objects/object_rights.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/record_batch.h"

namespace kx {

namespace {

// A section: the statements of its stored rows and of its present rows,
// by generation. Statements take :SOL and :OID (4.x) or :DB and :ID (3.x).
// The 4.x history rows are ordered by DHID + 0: the object's rows, found by
// its index, are sorted; ordered by DHID itself the engine walks the whole
// history table in its primary key's order to find them.
struct THistorySection {
    const char* name;
    const char* stored4;
    const char* present4;
    const char* stored3;
    const char* present3;
};

// A name the user may read on 4.x: the object's name when its rights allow.
#define KX_READABLE_NAME(alias) \
    "iif((select first 1 RR.R_SELECT from OBJECT_RIGHTS(:SOL, " alias ".OBJECT_ID) RR) = 1, " alias ".NAME, null)"

const THistorySection kSections[] = {
    {"LOCATION",
     // places left (the first place is the creation row, OP 0, repeated by
     // the row written when the object moved away from it)
     "select H.SOL_ID as RPL_GUID_DB, H.DHID as RPL_GUID_ID, H.LOCATED, H.LOCATED_UN, H.PARENT_ID, "
     KX_READABLE_NAME("P") " as NAME, P.ICON_ID from LOCATION_HISTORY H left join OBJECTS P on P.OBJECT_ID=H.PARENT_ID "
     "where H.OBJECT_ID=:OID and H.SOL_ID=:SOL and H.OP=1 order by H.LOCATED, H.DHID",
     "select T.LOCATED, T.LOCATED_UN, T.PARENT_ID, " KX_READABLE_NAME("P") " as NAME, P.ICON_ID "
     "from OBJECT_TREE T left join OBJECTS P on P.OBJECT_ID=T.PARENT_ID where T.SOL_ID=:SOL and T.OBJECT_ID=:OID",
     // the creation row and the rows of moves repeat places: of a run of
     // records of one place the first stays, and a last run at the present
     // place gives way to the present row
     "select H.RPL_GUID_DB, H.RPL_GUID_ID, H.LOCATED, H.LOCATED_UN, H.PARENT_OBJECTS_DB, H.PARENT_OBJECTS_ID, P.NAME, "
     "P.ICONS_DB, P.ICONS_ID from LOCATION_HISTORY H join OBJECTS O on O.RPL_GUID_DB=H.OBJECTS_DB and "
     "O.RPL_GUID_ID=H.OBJECTS_ID left join OBJECTS P on P.RPL_GUID_DB=H.PARENT_OBJECTS_DB and "
     "P.RPL_GUID_ID=H.PARENT_OBJECTS_ID where H.OBJECTS_DB=:DB and H.OBJECTS_ID=:ID "
     "and not exists(select 1 from LOCATION_HISTORY L where L.OBJECTS_DB=H.OBJECTS_DB and L.OBJECTS_ID=H.OBJECTS_ID "
     "and L.RPL_GUID_ID=(select max(M.RPL_GUID_ID) from LOCATION_HISTORY M where M.OBJECTS_DB=H.OBJECTS_DB and "
     "M.OBJECTS_ID=H.OBJECTS_ID and M.RPL_GUID_ID<H.RPL_GUID_ID) and L.PARENT_OBJECTS_DB is not distinct from "
     "H.PARENT_OBJECTS_DB and L.PARENT_OBJECTS_ID is not distinct from H.PARENT_OBJECTS_ID) "
     "and not (H.PARENT_OBJECTS_DB is not distinct from O.PARENT_OBJECTS_DB and H.PARENT_OBJECTS_ID is not distinct "
     "from O.PARENT_OBJECTS_ID and not exists(select 1 from LOCATION_HISTORY L where L.OBJECTS_DB=H.OBJECTS_DB and "
     "L.OBJECTS_ID=H.OBJECTS_ID and L.RPL_GUID_ID>H.RPL_GUID_ID and (L.PARENT_OBJECTS_DB is distinct from "
     "H.PARENT_OBJECTS_DB or L.PARENT_OBJECTS_ID is distinct from H.PARENT_OBJECTS_ID))) "
     "order by H.RPL_GUID_ID",
     "select O.LOCATED, O.LOCATED_UN, O.PARENT_OBJECTS_DB, O.PARENT_OBJECTS_ID, P.NAME, P.ICONS_DB, P.ICONS_ID "
     "from OBJECTS O left join OBJECTS P on P.RPL_GUID_DB=O.PARENT_OBJECTS_DB and P.RPL_GUID_ID=O.PARENT_OBJECTS_ID "
     "where O.RPL_GUID_DB=:DB and O.RPL_GUID_ID=:ID"},
    {"CONTENT",
     "select cast(:SOL as integer) as RPL_GUID_DB, H.DHID as RPL_GUID_ID, H.LAST_UPDATE, H.LAST_UPDATE_UN, "
     "H.OBJECT_ID as TARGET_ID, H.NAME, H.ICON_ID, H.STATE_FLAG, C.NAME as INFO from OBJECTS_HISTORY H "
     "left join CLASSES C on C.SOL_ID=H.CSOL_ID and C.CLASS_ID=H.CLASS_ID where H.OBJECT_ID=:OID order by H.DHID + 0",
     "select O.LAST_UPDATE, O.LAST_UPDATE_UN, O.OBJECT_ID as TARGET_ID, O.NAME, O.ICON_ID, O.STATE_FLAG, "
     "C.NAME as INFO from OBJECTS O left join CLASSES C on C.SOL_ID=O.CSOL_ID and C.CLASS_ID=O.CLASS_ID "
     "where O.OBJECT_ID=:OID",
     nullptr,  // 3.x databases keep no history of the object's record
     "select O.LAST_UPDATE, O.LAST_UPDATE_UN, O.RPL_GUID_DB as TARGET_DB, O.RPL_GUID_ID as TARGET_ID, O.NAME, "
     "O.ICONS_DB, O.ICONS_ID, O.STATE_FLAG, C.NAME as INFO from OBJECTS O left join CLASSES C on "
     "C.RPL_GUID_DB=O.CLASSES_DB and C.RPL_GUID_ID=O.CLASSES_ID where O.RPL_GUID_DB=:DB and O.RPL_GUID_ID=:ID"},
    {"OBJECT_CONTENT", nullptr, nullptr, nullptr, nullptr},
    {"PROPERTIES",
     // changed and deleted values (a row added, OP 0, holds no value);
     // a deleted value counts as removed
     "select cast(:SOL as integer) as RPL_GUID_DB, H.DHID as RPL_GUID_ID, H.LAST_UPDATE, H.LAST_UPDATE_UN, H.OPROP_ID, "
     "P.NAME, P.KIND, P.SPECIAL_KIND, H.DATA, H.DATA_TO, H.EXTENSION, iif(H.OP=2, 1, H.STATE_FLAG) as STATE_FLAG "
     "from OBJECT_PROPS_HISTORY H join PROPERTIES P on P.PROPERTY_ID=H.PROPERTY_ID left join "
     "USER_SECURITY_PROPERTIES SP on SP.PROPERTY_ID=H.PROPERTY_ID where H.OBJECT_ID=:OID and H.OP<>0 and "
     "coalesce(SP.R_SELECT, 1)=1 order by H.DHID + 0",
     "select V.LAST_UPDATE, V.LAST_UPDATE_UN, V.OPROP_ID, V.NAME, V.KIND, V.SPECIAL_KIND, V.DATA, V.DATA_TO, "
     "V.EXTENSION, V.STATE_FLAG from OBJECT_PROPS_FOR_OBJECT(:SOL, :OID, null) V where V.DATA is not null or "
     "V.DATA_TO is not null or V.DATA_BINARY is not null or V.STATE_FLAG<>0 order by V.NAME, V.OPROP_ID",
     "select H.RPL_GUID_DB, H.RPL_GUID_ID, H.RPL_LAST_UPDATE, H.LAST_UPDATE, H.LAST_UPDATE_UN, H.OBJECT_PROPS_DB, "
     "H.OBJECT_PROPS_ID, P.NAME, P.KIND, P.SPECIAL_KIND, H.DATA, H.DATA_TO, H.EXTENSION from PROPS_HISTORY H "
     "join OBJECT_PROPS V on V.RPL_GUID_DB=H.OBJECT_PROPS_DB and V.RPL_GUID_ID=H.OBJECT_PROPS_ID join PROPERTIES P "
     "on P.RPL_GUID_DB=V.PROPERTIES_DB and P.RPL_GUID_ID=V.PROPERTIES_ID where V.OBJECTS_DB=:DB and "
     "V.OBJECTS_ID=:ID order by H.RPL_GUID_ID",
     "select V.LAST_UPDATE, V.LAST_UPDATE_UN, V.RPL_GUID_DB as OBJECT_PROPS_DB, V.RPL_GUID_ID as OBJECT_PROPS_ID, "
     "P.NAME, P.KIND, P.SPECIAL_KIND, V.DATA, V.DATA_TO, V.EXTENSION, V.STATE_FLAG from OBJECT_PROPS V join "
     "PROPERTIES P on P.RPL_GUID_DB=V.PROPERTIES_DB and P.RPL_GUID_ID=V.PROPERTIES_ID where V.OBJECTS_DB=:DB and "
     "V.OBJECTS_ID=:ID and (V.DATA is not null or V.DATA_TO is not null or V.DATA_BINARY is not null or "
     "V.STATE_FLAG<>0) order by P.NAME, V.RPL_GUID_ID"},
    {"RELATIONS",
     // links that ended: the target they had, as state 2 (1 when the link
     // lay in the recycle bin)
     "select cast(:SOL as integer) as RPL_GUID_DB, H.DHID as RPL_GUID_ID, H.LAST_UPDATE, H.LAST_UPDATE_UN, R.NAME, "
     "T.OBJECT_ID as TARGET_ID, " KX_READABLE_NAME("T") " as INFO, T.ICON_ID, iif(H.STATE_FLAG=1, 1, 2) as STATE_FLAG "
     "from OBJECT_RELS_HIST H join RELATIONS R on R.RELATION_ID=H.RELATION_ID left join OBJECTS T on "
     "T.OBJECT_ID=iif(H.OBJECT_ID_FROM=:OID, H.OBJECT_ID_TO, H.OBJECT_ID_FROM) left join USER_SECURITY_RELATIONS SR on "
     "SR.RELATION_ID=H.RELATION_ID where H.OP<>0 and H.OBJECT_ID_TO is not null and "
     "(H.OBJECT_ID_FROM=:OID or (H.OBJECT_ID_TO=:OID and coalesce(H.BIDIRECTIONAL, 0)<>0)) and "
     "coalesce(SR.R_SELECT, 1)=1 order by H.DHID + 0",
     "select L.LAST_UPDATE, L.LAST_UPDATE_UN, L.RELATION as NAME, L.TARGET_ID, L.TARGET as INFO, L.T_ICON_ID as ICON_ID, "
     "L.STATE_FLAG from OBJECT_RELS_FOR_OBJECT(:SOL, :OID, null) L where L.TARGET_ID is not null "
     "order by L.RELATION, L.OREL_ID",
     nullptr,  // 3.x databases keep no history of links
     "select L.LAST_UPDATE, L.LAST_UPDATE_UN, R.NAME, L.TARGET_DB, L.TARGET_ID, T.NAME as INFO, T.ICONS_DB, "
     "T.ICONS_ID, L.STATE_FLAG from OBJECT_RELS_FOR_OBJECT(:DB, :ID, null) L join RELATIONS R on "
     "R.RPL_GUID_DB=L.RELATIONS_DB and R.RPL_GUID_ID=L.RELATIONS_ID left join OBJECTS T on T.RPL_GUID_DB=L.TARGET_DB "
     "and T.RPL_GUID_ID=L.TARGET_ID where L.TARGET_ID is not null order by R.NAME, L.RPL_GUID_ID"},
    {"REL_PROPS",
     "select cast(:SOL as integer) as RPL_GUID_DB, H.DHID as RPL_GUID_ID, H.LAST_UPDATE, H.LAST_UPDATE_UN, H.ORPROP_ID, "
     "R.NAME, " KX_READABLE_NAME("T") " as TARGET_NAME, P.NAME as PROPERTY_NAME, P.KIND, P.SPECIAL_KIND, H.DATA, "
     "H.DATA_TO, H.EXTENSION, iif(H.OP=2, 1, H.STATE_FLAG) as STATE_FLAG from OBJ_REL_PROPS_HIST H join OBJECT_RELS L "
     "on L.OREL_ID=H.OREL_ID join RELATIONS R on R.RELATION_ID=L.RELATION_ID join PROPERTIES P on "
     "P.PROPERTY_ID=H.PROPERTY_ID left join OBJECTS T on T.OBJECT_ID=L.OBJECT_ID_TO left join "
     "USER_SECURITY_RELATIONS SR on SR.RELATION_ID=L.RELATION_ID left join USER_SECURITY_PROPERTIES SP on "
     "SP.PROPERTY_ID=H.PROPERTY_ID where L.OBJECT_ID_FROM=:OID and H.OP<>0 and "
     "coalesce(SR.R_SELECT, 1)=1 and coalesce(SP.R_SELECT, 1)=1 order by H.DHID + 0",
     "select V.LAST_UPDATE, V.LAST_UPDATE_UN, V.ORPROP_ID, R.NAME, " KX_READABLE_NAME("T") " as TARGET_NAME, "
     "P.NAME as PROPERTY_NAME, P.KIND, P.SPECIAL_KIND, V.DATA, V.DATA_TO, V.EXTENSION, V.STATE_FLAG from OBJECT_RELS L "
     "join OBJ_REL_PROPS V on V.OREL_ID=L.OREL_ID join RELATIONS R on R.RELATION_ID=L.RELATION_ID join PROPERTIES P "
     "on P.PROPERTY_ID=V.PROPERTY_ID left join OBJECTS T on T.OBJECT_ID=L.OBJECT_ID_TO left join "
     "USER_SECURITY_RELATIONS SR on SR.RELATION_ID=L.RELATION_ID left join USER_SECURITY_PROPERTIES SP on "
     "SP.PROPERTY_ID=V.PROPERTY_ID where L.OBJECT_ID_FROM=:OID and "
     "coalesce(SR.R_SELECT, 1)=1 and coalesce(SP.R_SELECT, 1)=1 and (V.DATA is not null or V.DATA_TO is not null "
     "or V.DATA_BINARY is not null or V.STATE_FLAG<>0) order by R.NAME, V.ORPROP_ID",
     "select H.RPL_GUID_DB, H.RPL_GUID_ID, H.RPL_LAST_UPDATE, H.LAST_UPDATE, H.LAST_UPDATE_UN, H.OBJ_REL_PROPS_DB, "
     "H.OBJ_REL_PROPS_ID, R.NAME, T.NAME as TARGET_NAME, P.NAME as PROPERTY_NAME, P.KIND, P.SPECIAL_KIND, H.DATA, "
     "H.DATA_TO, H.EXTENSION from OBJ_REL_PROPS_HIST H join OBJ_REL_PROPS V on V.RPL_GUID_DB=H.OBJ_REL_PROPS_DB and "
     "V.RPL_GUID_ID=H.OBJ_REL_PROPS_ID join OBJECT_RELS L on L.RPL_GUID_DB=V.OBJECT_RELS_DB and "
     "L.RPL_GUID_ID=V.OBJECT_RELS_ID join RELATIONS R on R.RPL_GUID_DB=L.RELATIONS_DB and "
     "R.RPL_GUID_ID=L.RELATIONS_ID join PROPERTIES P on P.RPL_GUID_DB=V.PROPERTIES_DB and "
     "P.RPL_GUID_ID=V.PROPERTIES_ID left join OBJECTS T on T.RPL_GUID_DB=L.OBJECTS_DB_TO and "
     "T.RPL_GUID_ID=L.OBJECTS_ID_TO where L.OBJECTS_DB_FROM=:DB and L.OBJECTS_ID_FROM=:ID order by H.RPL_GUID_ID",
     "select V.RPL_LAST_UPDATE as LAST_UPDATE, V.RPL_GUID_DB as OBJ_REL_PROPS_DB, V.RPL_GUID_ID as OBJ_REL_PROPS_ID, "
     "R.NAME, T.NAME as TARGET_NAME, P.NAME as PROPERTY_NAME, P.KIND, P.SPECIAL_KIND, V.DATA, V.DATA_TO, "
     "V.EXTENSION, V.STATE_FLAG from OBJ_REL_PROPS V join OBJECT_RELS L on L.RPL_GUID_DB=V.OBJECT_RELS_DB and "
     "L.RPL_GUID_ID=V.OBJECT_RELS_ID join RELATIONS R on R.RPL_GUID_DB=L.RELATIONS_DB and "
     "R.RPL_GUID_ID=L.RELATIONS_ID join PROPERTIES P on P.RPL_GUID_DB=V.PROPERTIES_DB and "
     "P.RPL_GUID_ID=V.PROPERTIES_ID left join OBJECTS T on T.RPL_GUID_DB=L.OBJECTS_DB_TO and "
     "T.RPL_GUID_ID=L.OBJECTS_ID_TO where L.OBJECTS_DB_FROM=:DB and L.OBJECTS_ID_FROM=:ID and (V.DATA is not null "
     "or V.DATA_TO is not null or V.DATA_BINARY is not null or V.STATE_FLAG<>0) order by R.NAME, V.RPL_GUID_ID"},
};

#undef KX_READABLE_NAME

// Writes the rows of one statement; its parameters are those of the
// object that it names.
void WriteSectionRows(TPlatform& p, TDataSetWriter& writer, const char* sql, const TRPL_KEY& object, int64_t solID) {
    if (!sql) return;
    const bool v4 = p.Is4x();
    TPlatformSQL q(p, sql);
    const std::pair<const char*, int64_t> args[] = {{v4 ? "SOL" : "DB", v4 ? solID : object.DbID},
                                                    {v4 ? "OID" : "ID", object.ID}};
    for (auto [name, value] : args)
        if (TIBXSQLVAR* param = q.FindParam(name)) param->SetAsInt64(value);
    q.ExecQuery();
    for (; !q.Eof(); q.Next()) WriteDataSetRowXML(writer, q, true, true);
    q.Close();
}

constexpr size_t kDetailsChunk = 100;

// Class keys and names by object key, read for the ids of a chunk of rows.
struct TClassKeyFinder {
    TPlatform& p;
    bool v4;

    bool ObjectVisible4(int64_t solID, int64_t objectID) {
        int64_t allowed = 0;
        SelectIntBound(p, "select R_SELECT from OBJECT_RIGHTS(:SOL, :OID)", {{"SOL", solID}, {"OID", objectID}}, allowed);
        return allowed == 1;
    }

    void Fill(const std::vector<XmlNode>& rows, size_t from, size_t to) {
        std::string list;
        for (size_t i = from; i < to; ++i) list += (i == from ? ":I" : ", :I") + std::to_string(i - from);
        const std::string sql = v4 ? "select 0, OBJECT_ID, CSOL_ID, CLASS_ID, NAME from OBJECTS where OBJECT_ID in (" +
                                         list + ")"
                                   : "select RPL_GUID_DB, RPL_GUID_ID, CLASSES_DB, CLASSES_ID, NAME from OBJECTS "
                                     "where RPL_GUID_ID in (" + list + ")";
        TPlatformSQL q(p, sql);
        for (size_t i = from; i < to; ++i)
            q.ParamByName("I" + std::to_string(i - from)).SetAsInt64(ElementInt(rows[i], v4 ? "OBJECT_ID" : "RPL_GUID_ID"));
        q.ExecQuery();
        struct TFound { TRPL_KEY object, classKey; std::string name; };
        std::vector<TFound> found;
        for (; !q.Eof(); q.Next())
            found.push_back({{q.Fields(0).GetAsInt64(), q.Fields(1).GetAsInt64()},
                             {q.Fields(2).GetAsInt64(), q.Fields(3).GetAsInt64()},
                             q.Fields(4).GetAsString()});
        q.Close();
        for (size_t i = from; i < to; ++i) {
            XmlNode row = rows[i];
            const TRPL_KEY object = v4 ? TRPL_KEY{0, ElementInt(row, "OBJECT_ID")}
                                       : TRPL_KEY{ElementInt(row, "RPL_GUID_DB"), ElementInt(row, "RPL_GUID_ID")};
            for (const char* name : {"CLASSES_DB", "CLASSES_ID"})
                for (XmlNode old : row.children(name)) old.remove();
            XmlNode db = row.appendChild("CLASSES_DB"), id = row.appendChild("CLASSES_ID");
            for (XmlNode n : {db, id}) n.setAttr("type", "integer");
            // On 4.x an object the user may not see gets no class key either.
            const bool visible = !v4 || ObjectVisible4(ElementInt(row, "SOL_ID"), object.ID);
            bool hit = false;
            for (const TFound& f : found)
                if (visible && f.object == object) {
                    db.setText(std::to_string(f.classKey.DbID));
                    id.setText(std::to_string(f.classKey.ID));
                    // The name as stored now: a rename's answer shows the new names.
                    for (XmlNode old : row.children("NAME")) old.remove();
                    XmlNode name = row.appendChild("NAME");
                    name.setAttr("type", "string");
                    name.setText(f.name);
                    hit = true;
                    break;
                }
            if (!hit)
                for (XmlNode n : {db, id}) n.setAttr("isNull", "1");
        }
    }
};

}  // namespace

std::vector<std::string> ObjectHistoryStatements4() {
    std::vector<std::string> statements;
    for (const THistorySection& section : kSections)
        for (const char* sql : {section.stored4, section.present4})
            if (sql) statements.emplace_back(sql);
    return statements;
}

bool TPlatform::GetHistoryForObject(int64_t solID, const TRPL_KEY& key, std::string& errorText, std::ostream& out) {
    errorText.clear();
    if (key.ID == 0) {
        errorText = "Invalid parameter list";
        return false;
    }
    std::string document;
    const bool ok = RunInOwnTransaction(*this, errorText, true, [&] {
        CheckObjectReadable(*this, solID, key);
        TDataSetWriter writer(document);
        writer.BeginDocument("HISTORY");
        for (const THistorySection& section : kSections) {
            writer.BeginElement(section.name);
            WriteSectionRows(*this, writer, Is4x() ? section.stored4 : section.stored3, key, solID);
            WriteSectionRows(*this, writer, Is4x() ? section.present4 : section.present3, key, solID);
            writer.EndElement(section.name);
        }
        writer.EndDocument();
        return true;
    });
    // A failed document is not sent in part.
    if (ok) out << document;
    return ok;
}

bool TPlatform::GetObjectsDetails(std::string_view input, std::ostream& out, std::string& errorText) {
    errorText.clear();
    XmlDocument document;
    if (!LoadDataSetRows(input, document)) {
        errorText = "Invalid XML";
        return false;
    }
    const std::vector<XmlNode> rows = document.root().children("R");
    const bool ok = RunInOwnTransaction(*this, errorText, true, [&] {
        TClassKeyFinder finder{*this, Is4x()};
        for (size_t from = 0; from < rows.size(); from += kDetailsChunk)
            finder.Fill(rows, from, std::min(rows.size(), from + kDetailsChunk));
        return true;
    });
    if (ok) out << document.saveMemory(XmlSaveOptions{.encoding = "windows-1250", .indent = false, .declaration = true});
    return ok;
}

}  // namespace kx
