/*
 * Builds the select texts for a class's valid parents, juncture members, class map entry, default
 * parent object and templates. Each function returns finished SQL text and keeps no state, so they
 * can be called in any order. Keys enter the text as decimal numbers through one small helper. The
 * two template queries also depend on the database generation: they check it first, take their
 * template source from kept_sql::Templates and then join several selects with union.
 */
#include "client/core/schema/class_detail_sql.h"

#include "client/core/schema/kept_tables_sql.h"
#include "client/core/session/base_data_cmm.h"

namespace kx {

namespace class_detail_sql {

std::string N(int64_t v) { return std::to_string(v); }

// Has to run before any generation branch: the template queries test only for 3 and treat
// everything else as 4, so without this check a 5 would silently get the 4.x text.
void CheckGeneration(int generation) {
    if (generation != 3 && generation != 4)
        throw ERequesterError("Unsupported database generation " + std::to_string(generation) + ".");
}

// The 4.x condition that keeps templates of solution 0 and of the class's own
// solution.
std::string OwnSolutions(const std::string& s) { return "         and (T.SOL_ID=0 or T.SOL_ID=" + s + ")"; }

}  // namespace class_detail_sql

// The link row has a single SOL_ID that serves both the class and its child, so the parents found
// are those of the child's own solution.
std::string ValidParentsSql(int64_t solId, int64_t classId) {
    return "select c.*   from CLASS_CN_CHILDREN ch join CLASSES c on "
           "ch.SOL_ID=c.SOL_ID and ch.CLASS_ID=c.CLASS_ID"
           "   where ch.SOL_ID=" +
           class_detail_sql::N(solId) + " and ch.CHILD_ID=" + class_detail_sql::N(classId);
}

// Reads CLASS_MAP in one of two directions. For a juncture it filters on the destination and
// returns the sources; for an ordinary class it first has to find the destination and then come
// back to its sources.
std::string JunctureClassesSql(int64_t solId, int64_t classId) {
    if (solId == 0)
        return "select c.*   from CLASS_MAP cm0 join CLASSES c on "
               "cm0.SOURCE_SOL_ID=c.SOL_ID and "
               "cm0.SOURCE_ID=c.CLASS_ID  where cm0.DEST_SOL_ID=" +
               class_detail_sql::N(solId) + " and cm0.DEST_ID=" + class_detail_sql::N(classId);
    // The self-join goes up from the class to its juncture (cm0) and down again to the classes
    // mapped there (cm1). If classes 10 and 11 both map to juncture 7, asking for 10 returns 10
    // and 11. A class with no map row gets an empty result.
    return "select c.*   from CLASS_MAP cm0 join CLASS_MAP cm1 on "
           "cm0.DEST_SOL_ID=cm1.DEST_SOL_ID and "
           "cm0.DEST_ID=cm1.DEST_ID join CLASSES c on cm1.SOURCE_SOL_ID=c.SOL_ID "
           "and cm1.SOURCE_ID=c.CLASS_ID"
           "   where cm0.SOURCE_SOL_ID=" +
           class_detail_sql::N(solId) + " and cm0.SOURCE_ID=" + class_detail_sql::N(classId);
}

// Looks from the source side, the opposite of the solution 0 branch in JunctureClassesSql: the
// given class is the source and c.* describes the destination. The two map columns follow the
// class columns in the same row.
std::string ClassMapSql(int64_t solId, int64_t classId) {
    return "select c.*,        cm.FLAG_PARENT, cm.DEST_DEF_PARENT_ID   from "
           "CLASS_MAP cm join CLASSES c on "
           "cm.DEST_SOL_ID=c.SOL_ID and cm.DEST_ID=c.CLASS_ID   where "
           "cm.SOURCE_SOL_ID=" +
           class_detail_sql::N(solId) + " and cm.SOURCE_ID=" + class_detail_sql::N(classId);
}

std::string DefaultParentObjectSql(int64_t objectId) {
    return "select o.*   from V_OBJECTS o   where o.OBJECT_ID=" + class_detail_sql::N(objectId);
}

// Templates are tied to a class by the text in SPECIAL, not by a key column. For solution 5 and
// class 120 the class's own preview is 'OBJPREVIEW_CZ_5_120'. Three selects are joined: the class
// itself, its parents from CLASS_PARENTS, and the general 'OBJPREVIEW_CZ' previews that carry no
// key. Plain union also drops identical rows.
std::string ClassPreviewsSql(int generation, int64_t solId, int64_t classId) {
    class_detail_sql::CheckGeneration(generation);
    const std::string s = class_detail_sql::N(solId), c = class_detail_sql::N(classId);
    const std::string templates = kept_sql::Templates(generation);
    // The outer parentheses matter, because this or-condition is followed by further
    // and-conditions; without them the rpt half would escape those filters.
    const std::string kinds = "((T.EXTENSION='rpt') or (T.EXTENSION='qry'))";
    if (generation == 3) {
        // One column list is reused in every branch, since union needs the same number and
        // compatible types of columns in the same order.
        const std::string columns =
            "select T.rpl_guid_db,t.rpl_guid_id,t.rpl_LAST_UPDATE, T.NAME, "
            "T.SPECIAL, T.EXTENSION, T.USER_NAME";
        // The parent names are put together in SQL with ||, because the parent keys are known only
        // to the server. The condition on T.EXTENSION after the left join drops parents that have
        // no matching template.
        return columns + "   from " + templates + " T   where " + kinds + " AND T.SPECIAL='OBJPREVIEW_CZ_" + s +
               "_" + c + "' union " + columns + "   from CLASS_PARENTS(" + s + "," + c + ") P   left join " +
               templates +
               " T on "
               "T.SPECIAL='OBJPREVIEW_CZ_'||P.rpl_guid_db||'_'||P.rpl_guid_id"
               "   where " +
               kinds + "  union   " + columns + "   from " + templates + " T where " + kinds +
               " AND T.SPECIAL='OBJPREVIEW_CZ'";
    }
    const std::string columns =
        "select T.SOL_ID,t.TEMPLATE_ID,t.LAST_UPDATE, "
        "T.NAME, T.SPECIAL, T.EXTENSION, T.Caption";
    // The solution filter is appended to each of the three selects, as a where clause covers only
    // its own part of a union. It begins with "and", so it must follow an existing condition.
    const std::string own = class_detail_sql::OwnSolutions(s);
    return columns + "   from " + templates + " T   where " + kinds + " AND T.SPECIAL='OBJPREVIEW_CZ_" + s + "_" +
           c + "'" + own + " union " + columns + "   from CLASS_PARENTS(" + s + "," + c + ") P" + "   left join " +
           templates +
           " T on "
           "T.SPECIAL='OBJPREVIEW_CZ_'||P.SOL_ID||'_'||P.CLASS_ID" +
           "   where " + kinds + own + " union   " + columns + "   from " + templates + " T where " + kinds +
           " AND T.SPECIAL='OBJPREVIEW_CZ'" + own;
}

// Works like ClassPreviewsSql but with two selects, the class and its parents; there is no general
// form without a class key.
std::string ClassFormsSql(int generation, int64_t solId, int64_t classId) {
    class_detail_sql::CheckGeneration(generation);
    const std::string s = class_detail_sql::N(solId), c = class_detail_sql::N(classId);
    const std::string templates = kept_sql::Templates(generation);
    if (generation == 3) {
        const std::string columns =
            "select T.rpl_guid_db,t.rpl_guid_id,t.rpl_LAST_UPDATE, T.NAME, "
            "T.SPECIAL, T.EXTENSION, T.USER_NAME";
        return columns + "   from " + templates +
               " T   where T.EXTENSION='ifm' AND "
               "T.SPECIAL='OBJFORM_CZ_" +
               s + "_" + c + "' union " + columns + "   from CLASS_PARENTS(" + s + "," + c + ") P   left join " +
               templates +
               " T on "
               "T.SPECIAL='OBJFORM_CZ_'||P.rpl_guid_db||'_'||P.rpl_guid_id"
               "   where T.EXTENSION='ifm'";
    }
    const std::string columns =
        "select T.SOL_ID,t.TEMPLATE_ID,t.LAST_UPDATE, "
        "T.NAME, T.SPECIAL, T.EXTENSION, T.Caption";
    const std::string own = class_detail_sql::OwnSolutions(s);
    // In 4.x a class's form may be named OBJFORM_CZ_ or OBJACT_CZ_, so both names are tried for
    // the class and for each parent. The parentheses keep the or-pair together ahead of the
    // extension and solution conditions.
    return columns + "   from " + templates +
           " T   where T.EXTENSION='ifm' AND "
           "(T.SPECIAL='OBJFORM_CZ_" +
           s + "_" + c + "' or T.SPECIAL='OBJACT_CZ_" + s + "_" + c + "')" + own + " union " + columns +
           "   from CLASS_PARENTS(" + s + "," + c + ") P" + "   left join " + templates +
           " T on "
           "(T.SPECIAL='OBJFORM_CZ_'||P.SOL_ID||'_'||P.CLASS_ID or "
           "T.SPECIAL='OBJACT_CZ_'||P.SOL_ID||'_'||P.CLASS_ID)" +
           "   where T.EXTENSION='ifm'" + own;
}

}  // namespace kx
