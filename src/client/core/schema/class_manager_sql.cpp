/*
 * Builds the statements that change valid children, junctures and class map rows, and one that
 * counts a class's records. The functions only return text; running it, and the order and
 * transaction it runs in, is up to the caller. Statements on class_map share one where clause that
 * finds the row by its source class, while juncture work goes through server procedures called
 * with select.
 */
#include "client/core/schema/class_manager_sql.h"

namespace kx {

namespace class_manager_sql {

std::string N(int64_t v) { return std::to_string(v); }

// Starts with a space so that it can follow a set list directly. Matching is by source class
// alone, so a class without a map row leaves the update with nothing to change.
std::string ByClassMapSource(const TRPL_KEY& cls) {
    return " where SOURCE_SOL_ID= " + N(cls.DbID) + " and SOURCE_ID=" + N(cls.ID);
}

}  // namespace class_manager_sql

// The table has one sol_id for both sides, so only the child's id is passed and the child is taken
// to be in the solution of cls.
std::string InsertValidChildSql(const TRPL_KEY& cls, int64_t childId) {
    using class_manager_sql::N;
    return "insert into class_cn_children(sol_id, class_id, child_id) values(" + N(cls.DbID) + ", " + N(cls.ID) +
           ", " + N(childId) + ")";
}

std::string DeleteValidChildSql(const TRPL_KEY& cls, int64_t childId) {
    using class_manager_sql::N;
    return "delete from class_cn_children where sol_id=" + N(cls.DbID) + " and class_id=" + N(cls.ID) +
           " and child_id=" + N(childId);
}

std::string MakeJunctureSql(const TRPL_KEY& cls, const TRPL_KEY& other, const std::optional<TRPL_KEY>& juncture) {
    using class_manager_sql::N;
    // Both halves of the juncture key are passed or neither is. Joining 5/10 with 5/11 gives
    // MAKE_JUNCTURE(5,10,5,11,null,null) without a juncture, and ends in 0,7 when juncture 0/7 is
    // given.
    const std::string through = juncture ? N(juncture->DbID) + "," + N(juncture->ID) : std::string("null,null");
    return "select * from MAKE_JUNCTURE(" + N(cls.DbID) + "," + N(cls.ID) + "," + N(other.DbID) + "," + N(other.ID) +
           "," + through + ")";
}

std::string DeleteJunctureSql(const TRPL_KEY& cls) {
    using class_manager_sql::N;
    return "select * from DELETE_JUNCTURE(" + N(cls.DbID) + "," + N(cls.ID) + ")";
}

std::string SetDefaultParentSql(const TRPL_KEY& cls, int64_t objectId) {
    return "update class_map set DEST_DEF_PARENT_ID=" + class_manager_sql::N(objectId) +
           class_manager_sql::ByClassMapSource(cls);
}

std::string SetUseJuncturedParentSql(const TRPL_KEY& cls, bool use) {
    // The std::string around the first literal is needed, because two plain character pointers
    // can't be added with +.
    return std::string("update class_map set FLAG_PARENT=") + (use ? "1" : "0") +
           class_manager_sql::ByClassMapSource(cls);
}

std::string JunctureClassSql(const TRPL_KEY& member, const TRPL_KEY& juncture) {
    using class_manager_sql::N;
    return "select * from SRV_JUNCTURE_CLASS(" + N(member.DbID) + "," + N(member.ID) + "," + N(juncture.DbID) + "," +
           N(juncture.ID) + ", null)";
}

std::string JunctureDataSql(const TRPL_KEY& cls) {
    using class_manager_sql::N;
    return "select * from MAKE_JUNCTURE_DATA(" + N(cls.DbID) + "," + N(cls.ID) + ")";
}

// Counts object_tree rows, so an object placed twice in one solution counts twice. csol_id is the
// solution of the class, while the grouping is by the solution of the tree row. A solution with no
// such rows is missing from the result instead of showing zero.
std::string ClassRecordCountSql(const TRPL_KEY& cls) {
    using class_manager_sql::N;
    return "select ot.SOL_ID, count(*) as CNT from object_tree ot join objects o on o.OBJECT_ID=ot.OBJECT_ID "
           "where o.csol_id=" +
           N(cls.DbID) + " and o.class_id=" + N(cls.ID) + " group by ot.SOL_ID";
}

// Sets both columns in one update, so the default parent and its flag can't end up changed one
// without the other.
std::string SetMemberDefaultParentSql(const TRPL_KEY& member, int64_t objectId, bool useJuncturedParent) {
    return "update class_map set DEST_DEF_PARENT_ID=" + class_manager_sql::N(objectId) +
           ", FLAG_PARENT=" + (useJuncturedParent ? "1" : "0") + class_manager_sql::ByClassMapSource(member);
}

}  // namespace kx
