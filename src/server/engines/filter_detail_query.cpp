/*
 * Builds the SELECT text that reads one column's value for one object, without running it.
 * ColumnDetailSQL chooses the statement by the column's tag: a property, a relation property, a
 * relation, or a text from the extension list. Property and relation ids are written into the text
 * as numbers, while the object stays a parameter, so the same text fits row after row.
 * RelationSelect supplies both halves of the relation statement.
 */
#include "server/engines/filter_detail_query.h"

#include "common/logging/errors.h"

namespace kx {

namespace {

std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// A class with any other FIXED_NAME, or a target whose class row is missing, falls to the ELSE
// branch and shows the object's own name.
const char* kTargetCase =
    "      CASE\r\n         WHEN (oc.FIXED_NAME=0) THEN oc.NAME||' '||objt.NAME\r\n"
    "         WHEN (oc.FIXED_NAME=1) THEN oc.NAME\r\n       ELSE objt.NAME\r\n      END as TARGET,\r\n";
// The inner join drops targets that have no tree row in the solution. The class joins are outer: a
// CLASS_MAP row leads to its source class, without one COALESCE falls back to the target's own
// class, and a missing class still keeps the target.
const char* kTargetClass =
    "join OBJECT_TREE ot\r\n  on ot.SOL_ID=:SOL_ID and objt.OBJECT_ID=ot.OBJECT_ID\r\n"
    "left outer join CLASS_MAP cm on cm.SOURCE_SOL_ID=ot.SOL_ID and cm.DEST_SOL_ID=objt.CSOL_ID and "
    "cm.DEST_ID=objt.CLASS_ID\r\nleft outer join CLASSES oc\r\non oc.SOL_ID= COALESCE(cm.SOURCE_SOL_ID,objt.CSOL_ID) "
    "and oc.CLASS_ID=COALESCE(cm.SOURCE_ID,objt.CLASS_ID)\r\n";

// One of the two selects of a relation's targets: forward (the object is the
// source) or back (the object is the target of a bidirectional link).
std::string RelationSelect(bool forward, bool parent, const std::string& R) {
    // Both selects must list the same columns in the same order, because ColumnDetailSQL puts
    // union all between them.
    std::string s = "select r.OREL_ID, r.object_id_from, r.object_id_to,\r\n";
    s += forward ? "       r.RELATION_ID,r.bidirectional,r.state_flag,r.system_flag,\r\n"
                   "       r.object_id_to as target_id,\r\n"
                 : "       r.RELATION_ID,r.bidirectional,r.state_flag,r.system_flag, r.object_id_from as target_id,\r\n";
    s += kTargetCase;
    s += "      objt.ICON_ID as T_ICONS_ID\r\n";
    // For the parent, the object's tree row leads to PARENT_ID and the links are the parent's; the
    // relation is then tested in the join and not in the where list.
    if (parent)
        s += std::string("from object_tree otr\r\ninner join object_rels r on\r\n") +
             (forward ? "  r.OBJECT_ID_FROM=otr.PARENT_ID\r\n" : "  r.OBJECT_ID_TO =otr.PARENT_ID\r\n") +
             "  and r.RELATION_ID=" + R + "\r\n  and r.state_flag=0\r\n";
    else
        s += "from object_rels r\r\n";
    // The back select takes links with BIDIRECTIONAL=1, so a one-way link does not show up at its
    // target.
    s += forward ? "join objects objt on objt.OBJECT_ID=r.OBJECT_ID_TO\r\n"
                 : "join objects objt on objt.OBJECT_ID=r.OBJECT_ID_FROM and r.BIDIRECTIONAL=1\r\n";
    s += kTargetClass;
    if (parent) return s + "where\r\n  otr.OBJECT_ID =:OBJECT_ID\r\n";
    return s + (forward ? "where\r\n  r.OBJECT_ID_FROM =:OBJECT_ID\r\n" : "where\r\n  r.OBJECT_ID_TO =:OBJECT_ID\r\n") +
           "  and r.RELATION_ID=" + R + "\r\n";
}

}  // namespace

bool IsPropertyColumnTag(const std::string& tag) {
    return tag == "PROPERTY" || tag == "PROPERTY_DATA" || tag == "PROPERTY_DATATO";
}

bool IsRelationPropertyColumnTag(const std::string& tag) {
    return tag == "RELATION_PROPERTY" || tag == "RELATION_PROPERTY_DATA" || tag == "RELATION_PROPERTY_DATATO";
}

std::string ColumnDetailSQL(const TFilterColumn& c, int64_t I, int64_t R, const StringList& customColumns,
                            int& macroCounter, StringList& macros) {
    const std::string i = std::to_string(I), r = std::to_string(R);
    const bool parent = c.SubKind == fskParent;
    // This has to come first: the branches below only ask for fskParent and would read a custom
    // sub-kind as the object's own value.
    const bool builtIn = IsPropertyColumnTag(c.Tag) || IsRelationPropertyColumnTag(c.Tag) || c.Tag == "RELATION";
    if (builtIn && c.SubKind == fskCustom)
        throw EKxError("FILTER COLUMN: " + c.Tag + ", the sub-kind custom is not supported for this column.");
    if (IsPropertyColumnTag(c.Tag)) {
        if (parent)
            return Lines({"select op.OPROP_ID, OP.object_id, OP.PROPERTY_ID,",
                          "       OP.DATA,OP.DATA_TO,OP.EXTENSION,OP.SYSTEM_FLAG", " from object_tree ot",
                          "  inner join object_props op on op.OBJECT_ID=ot.PARENT_ID and op.property_id=" + i +
                              " and op.state_flag=0",
                          "where ot.sol_id=:SOL_ID", "      and ot.object_id=:OBJECT_ID"});
        return Lines({"select op.OPROP_ID, OP.object_id,OP.PROPERTY_ID,",
                      "       OP.DATA,OP.DATA_TO,OP.EXTENSION,OP.SYSTEM_FLAG", " from object_props op ", "where ",
                      "      op.state_flag=0", "      and op.object_id=:OBJECT_ID", "      and op.property_id=" + i});
    }
    // In SQL, and binds tighter than or, so the BIDIRECTIONAL test belongs to the OBJECT_ID_TO
    // side alone: the source end of a link matches in either case.
    if (IsRelationPropertyColumnTag(c.Tag)) {
        const std::string head = "select OP.ORPROP_ID,OP.OREL_ID,OP.PROPERTY_ID,OP.DATA,OP.DATA_TO,OP.EXTENSION,OP.SYSTEM_FLAG";
        if (parent)
            return Lines({head, "from object_tree ot", "inner join object_rels r on",
                          "  r.RELATION_ID=" + r +
                              " and (r.OBJECT_ID_FROM=ot.PARENT_ID or r.OBJECT_ID_TO=ot.PARENT_ID and "
                              "r.BIDIRECTIONAL=1) and r.state_flag=0",
                          "inner join OBJ_REL_PROPS op on op.OREL_ID=r.OREL_ID and op.PROPERTY_ID=" + i, "where",
                          " op.STATE_FLAG=0", " and ot.SOL_ID=:SOL_ID and ot.OBJECT_ID=:OBJECT_ID"});
        return Lines({head, "from object_rels r", "join OBJ_REL_PROPS op on op.OREL_ID=r.OREL_ID and op.PROPERTY_ID=" + i,
                      "where", " r.state_flag=0 and op.STATE_FLAG=0",
                      " and (r.OBJECT_ID_FROM=:OBJECT_ID or r.OBJECT_ID_TO=:OBJECT_ID and r.BIDIRECTIONAL=1)",
                      " and r.RELATION_ID=" + r});
    }
    if (c.Tag == "RELATION") return RelationSelect(true, parent, r) + "union all\r\n" + RelationSelect(false, parent, r);
    if (c.SubKind != fskCustom) throw EKxError("Neznámý výstupní sloupec " + c.Tag);
    const auto custom = FindParamValue(customColumns, c.Tag);
    if (!custom) throw EKxError("Neznámý uživatelský výstupní sloupec " + c.Tag);
    std::string sql = *custom;
    // Each pass takes the first reference left and replaces all its copies. With the counter at 0,
    // a text holding $[1,5], $[1,5] and $[7] gets _CM_1 twice and _CM_2 once, and macros gets
    // _CM_1=1,5 and _CM_2=7.
    for (size_t at = sql.find("$["); at != std::string::npos; at = sql.find("$[")) {
        const size_t close = sql.find(']', at);
        // A reference without a closing bracket stays in the text and ends the search.
        if (close == std::string::npos) break;
        const std::string reference = sql.substr(at, close - at + 1);
        const std::string name = "_CM_" + std::to_string(++macroCounter);
        // The size minus 3 leaves out the two opening characters and the bracket: $[1,5] has six
        // characters, of which 1,5 remains.
        macros.push_back(name + "=" + reference.substr(2, reference.size() - 3));
        for (size_t p = sql.find(reference); p != std::string::npos; p = sql.find(reference, p + name.size()))
            sql.replace(p, reference.size(), name);
    }
    return sql;
}

}  // namespace kx
