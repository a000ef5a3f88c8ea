// The recycle bin: the rows marked deleted (STATE_FLAG 1) that the user may
// bring back, and their removal for good.
//
// A user sees and empties only the rows his rights reach: objects he may
// update (4.x) or delete (emptying), value and link rows of objects he may
// update, and on 3.x definitions only at the designer level. Administrators
// reach every row. The rights conditions are fixed texts; the solution, the
// date and the page reach the statements bound.
#include <cstdlib>
#include <ostream>
#include <string>

#include "common/text/param_list.h"
#include "common/text/time_utils.h"
#include "server/db/db_errors.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/objects/record_rights.h"

namespace kx {

namespace {

// The columns of a 4.x row: KIND, SOL_ID, the id, ICON_ID, CAPTION, PATH,
// PATH2, PATH3, INFO, INFO2, INFO3, INFO4, DELETED, DELETED_BY.
#define KX_TEXT(x) "cast(" x " as varchar(4096))"
// An absent text is cast like a present one, so the column keeps one type and width across the
// branches of a union.
#define KX_NO_TEXT KX_TEXT("null")

// Gives a condition that starts with " and", so it can only follow an existing where clause. It is
// empty for administrators. For others the first row of OBJECT_RIGHTS has to hold 1 in the named
// column; no row gives null, which does not equal 1, and hides the record. The arguments become
// part of the statement text, so pass fixed column names, and :SOL has to be bound.
std::string Rights4(bool admin, const char* objectColumn, const char* right) {
    if (admin) return {};
    return std::string(" and (select first 1 RR.") + right + " from OBJECT_RIGHTS(:SOL, " + objectColumn +
           ") RR) = 1";
}

// A scalar subselect: when OBJECT_PATH returns no row the path is null, and the caller has to cope
// with that.
std::string ObjectPath4(const char* objectColumn) {
    return std::string("(select first 1 P.PATH from OBJECT_PATH(:SOL, ") + objectColumn + ", ' ', '\\') P)";
}

// Builds the select of one kind without order or paging. GetRecycleBin joins the results with
// union all, so each branch has to keep the same number, order and types of columns.
std::string Select4(const std::string& kind, bool admin) {
    // PATH is the parent's path with a closing backslash: a parent at A\B gives A\B\. Without a
    // parent path the concatenation is null and coalesce leaves a single backslash. The join to
    // OBJECT_TREE limits the list to objects placed in the solution.
    if (kind == "object")
        return "select cast('object' as varchar(8)) as KIND, T.SOL_ID, O.OBJECT_ID, O.ICON_ID, " KX_TEXT("O.NAME")
               " as CAPTION, " KX_TEXT("coalesce(" + ObjectPath4("T.PARENT_ID") + " || '\\', '\\')") " as PATH, "
               KX_NO_TEXT " as PATH2, " KX_NO_TEXT " as PATH3, " KX_NO_TEXT " as INFO, " KX_NO_TEXT " as INFO2, "
               KX_NO_TEXT " as INFO3, cast(null as integer) as INFO4, O.LAST_UPDATE as DELETED, "
               "O.LAST_UPDATE_UN as DELETED_BY from OBJECTS O join OBJECT_TREE T on T.OBJECT_ID=O.OBJECT_ID and "
               "T.SOL_ID=:SOL where O.STATE_FLAG=1" + Rights4(admin, "O.OBJECT_ID", "R_UPDATE");
    // The pluses inside KX_TEXT(+ ... +) close the macro's literals around a string built at run
    // time; without them the text would not compile. INFO4 only tells whether binary data exists
    // (1) or not (0), so the data itself is not fetched. Icon, path and rights come from the
    // object that owns the value.
    if (kind == "objprop")
        return "select cast('objprop' as varchar(8)), T.SOL_ID, V.OPROP_ID, O.ICON_ID, " KX_TEXT("PR.NAME") ", "
               KX_TEXT(+ ObjectPath4("O.OBJECT_ID") +) ", " KX_NO_TEXT ", " KX_NO_TEXT ", " KX_TEXT("V.DATA") ", "
               KX_TEXT("V.DATA_TO") ", " KX_TEXT("V.EXTENSION") ", iif(V.DATA_BINARY is null, 0, 1), V.LAST_UPDATE, "
               "V.LAST_UPDATE_UN from OBJECT_PROPS V join OBJECTS O on O.OBJECT_ID=V.OBJECT_ID join OBJECT_TREE T on "
               "T.OBJECT_ID=O.OBJECT_ID and T.SOL_ID=:SOL join PROPERTIES PR on PR.PROPERTY_ID=V.PROPERTY_ID "
               "where V.STATE_FLAG=1" + Rights4(admin, "O.OBJECT_ID", "R_UPDATE");
    // A link belongs to its from side: that object decides solution, icon and rights. The to side
    // only supplies the path in INFO, and the user's rights to it are not asked.
    if (kind == "objrel")
        return "select cast('objrel' as varchar(8)), T.SOL_ID, L.OREL_ID, O.ICON_ID, " KX_TEXT("R.NAME") ", "
               KX_TEXT(+ ObjectPath4("O.OBJECT_ID") +) ", " KX_NO_TEXT ", " KX_NO_TEXT ", "
               KX_TEXT(+ ObjectPath4("L.OBJECT_ID_TO") +) ", " KX_NO_TEXT ", " KX_NO_TEXT ", cast(null as integer), "
               "L.LAST_UPDATE, L.LAST_UPDATE_UN from OBJECT_RELS L join OBJECTS O on O.OBJECT_ID=L.OBJECT_ID_FROM "
               "join OBJECT_TREE T on T.OBJECT_ID=O.OBJECT_ID and T.SOL_ID=:SOL join RELATIONS R on "
               "R.RELATION_ID=L.RELATION_ID where L.STATE_FLAG=1" + Rights4(admin, "O.OBJECT_ID", "R_UPDATE");
    // A link value finds its object through its link, so the columns shift: PATH holds the
    // relation's name, PATH2 and PATH3 the paths of the from and to objects.
    if (kind == "relprop")
        return "select cast('relprop' as varchar(8)), T.SOL_ID, V.ORPROP_ID, O.ICON_ID, " KX_TEXT("PR.NAME") ", "
               KX_TEXT("R.NAME") ", " KX_TEXT(+ ObjectPath4("O.OBJECT_ID") +) ", "
               KX_TEXT(+ ObjectPath4("L.OBJECT_ID_TO") +) ", " KX_TEXT("V.DATA") ", " KX_TEXT("V.DATA_TO") ", "
               KX_TEXT("V.EXTENSION") ", iif(V.DATA_BINARY is null, 0, 1), V.LAST_UPDATE, V.LAST_UPDATE_UN "
               "from OBJ_REL_PROPS V join OBJECT_RELS L on L.OREL_ID=V.OREL_ID join OBJECTS O on "
               "O.OBJECT_ID=L.OBJECT_ID_FROM join OBJECT_TREE T on T.OBJECT_ID=O.OBJECT_ID and T.SOL_ID=:SOL "
               "join RELATIONS R on R.RELATION_ID=L.RELATION_ID join PROPERTIES PR on PR.PROPERTY_ID=V.PROPERTY_ID "
               "where V.STATE_FLAG=1" + Rights4(admin, "O.OBJECT_ID", "R_UPDATE");
    // The empty text marks an unknown kind for GetRecycleBin. The comparisons above are
    // case-sensitive, so "Object" ends here too.
    return {};
}

// The 3.x counterpart of Rights4, with the same leading " and" and the same result for
// administrators. Here db and id are column names for the two halves of an object's key, and right
// goes to USER_HAS_ACCESS as a number.
std::string Rights3(bool admin, const char* db, const char* id, int right) {
    if (admin) return {};
    return std::string(" and (select first 1 A.HAS_ACCESS from USER_HAS_ACCESS('objects', ") + db + ", " + id +
           ", " + std::to_string(right) + ") A) = 1";
}

// 3.x: objects, links, classes and properties in one list.
std::string Select3(bool admin, bool designer) {
    // Keys and icons take two columns each on 3.x, so a row has 15 columns where 4.x has 14. The
    // first branch fixes the column names and the width of KIND, which "property" fills with its
    // eight letters. The left join keeps a link listed when its target is no longer there; INFO is
    // then null.
    std::string sql =
        "select cast('object' as varchar(8)) as KIND, O.RPL_GUID_DB, O.RPL_GUID_ID, O.ICONS_DB, O.ICONS_ID, "
        KX_TEXT("O.NAME") " as CAPTION, " KX_NO_TEXT " as PATH, " KX_NO_TEXT " as PATH2, " KX_NO_TEXT " as PATH3, "
        KX_NO_TEXT " as INFO, " KX_NO_TEXT " as INFO2, " KX_NO_TEXT " as INFO3, cast(null as integer) as INFO4, "
        "O.LAST_UPDATE as DELETED, O.LAST_UPDATE_UN as DELETED_BY from OBJECTS O where O.STATE_FLAG=1" +
        Rights3(admin, "O.RPL_GUID_DB", "O.RPL_GUID_ID", 2) +
        " union all select 'objrel', L.RPL_GUID_DB, L.RPL_GUID_ID, O.ICONS_DB, O.ICONS_ID, " KX_TEXT("R.NAME") ", "
        KX_TEXT("O.NAME") ", " KX_NO_TEXT ", " KX_NO_TEXT ", " KX_TEXT("T.NAME") ", " KX_NO_TEXT ", " KX_NO_TEXT
        ", null, L.LAST_UPDATE, L.LAST_UPDATE_UN from OBJECT_RELS L join OBJECTS O on O.RPL_GUID_DB=L.OBJECTS_DB_FROM "
        "and O.RPL_GUID_ID=L.OBJECTS_ID_FROM join RELATIONS R on R.RPL_GUID_DB=L.RELATIONS_DB and "
        "R.RPL_GUID_ID=L.RELATIONS_ID left join OBJECTS T on T.RPL_GUID_DB=L.OBJECTS_DB_TO and "
        "T.RPL_GUID_ID=L.OBJECTS_ID_TO where L.STATE_FLAG=1" + Rights3(admin, "O.RPL_GUID_DB", "O.RPL_GUID_ID", 2);
    // Only the designer flag is asked here, not admin, and no condition is set per row. Properties
    // fill the icon, date and user columns with null to keep the union's shape.
    if (designer)
        sql += " union all select 'class', C.RPL_GUID_DB, C.RPL_GUID_ID, C.ICONS_DB, C.ICONS_ID, " KX_TEXT("C.NAME")
               ", " KX_NO_TEXT ", " KX_NO_TEXT ", " KX_NO_TEXT ", " KX_NO_TEXT ", " KX_NO_TEXT ", " KX_NO_TEXT
               ", null, C.LAST_UPDATE, C.LAST_UPDATE_UN from CLASSES C where C.STATE_FLAG=1"
               " union all select 'property', P.RPL_GUID_DB, P.RPL_GUID_ID, null, null, " KX_TEXT("P.NAME") ", "
               KX_NO_TEXT ", " KX_NO_TEXT ", " KX_NO_TEXT ", " KX_NO_TEXT ", " KX_NO_TEXT ", " KX_NO_TEXT
               ", null, null, null from PROPERTIES P where P.STATE_FLAG=1";
    return sql;
}

#undef KX_TEXT
#undef KX_NO_TEXT

// "object" has to stay first: a union takes its column names from its first select, and only that
// branch names them. Each entry also has to be a kind Select4 knows, or a union all would be left
// without its select.
constexpr const char* kKinds4[] = {"object", "objprop", "objrel", "relprop"};

}  // namespace

bool TPlatform::GetRecycleBin(int64_t solID, const std::string& params, bool asText, std::ostream& out,
                              std::string& errorText) {
    errorText.clear();
    const StringList list = ParseParamsText(params);
    std::string sql;
    const bool admin = IsUserAdmin();
    if (Is4x()) {
        // Without a kind the four selects are joined into one list. A kind that is given but empty
        // counts as unknown and ends in the error.
        const auto kind = FindParamValue(list, "kind");
        if (kind) {
            sql = Select4(*kind, admin);
            if (sql.empty()) {
                errorText = "getRecycleBinSQL: unknown kind '" + *kind + "'.";
                return false;
            }
        } else {
            for (const char* k : kKinds4) sql += (sql.empty() ? "" : " union all ") + Select4(k, admin);
        }
        // Paging wraps the finished select, so it counts across the kinds together: r_cnt 50 and
        // r_from 100 skip 100 rows of the whole union and return the next 50. Both texts are
        // turned into integers before they join the statement.
        const auto count = FindParamValue(list, "r_cnt");
        if (count && !count->empty())
            sql = "select first " + SqlInt(std::strtoll(count->c_str(), nullptr, 10)) + " skip " +
                  SqlInt(std::strtoll(ParamValue(list, "r_from").c_str(), nullptr, 10)) + " * from (" + sql + ")";
    } else {
        sql = Select3(admin, IsUserDesigner());
    }
    return RunInOwnTransaction(*this, errorText, true, [&] {
        WriteBoundSelect(
            *this, sql,
            [&](TIBSQL& q) {
                // The 3.x select has no :SOL, hence the test before binding.
                if (q.FindParam("SOL")) q.ParamByName("SOL").SetAsInt64(solID);
            },
            out, asText);
        return true;
    });
}

bool TPlatform::EmptyRecycleBin(int64_t solID, const std::string& params, std::string& errorText) {
    errorText.clear();
    // Refused before anything is read or deleted, since the deletes below form one transaction of
    // their own.
    if (InTransaction()) {
        errorText = "emptyRecycleBin: InTransaction";
        return false;
    }
    const StringList list = ParseParamsText(params);
    const std::string old = ParamValue(list, "old");
    // The client writes the wire date ("yyyy-mm-dd"); other texts as the region reads them.
    const TDateTime wireOld = IsoStrToDateTime(old);
    // A result of 0 means the text was not a wire date, and the looser reading gets its turn.
    const TDateTime oldDate = wireOld != 0 ? wireOld : StrToDateTimeLoose(old, 0);
    const bool admin = IsUserAdmin();
    return RunInOwnTransaction(*this, errorText, false, [&] {
        // Binds only the parameters a statement really contains: :OLD is missing when no date was
        // given, and the 3.x statements have neither.
        const auto run = [&](const std::string& sql) {
            TBoundSQL statement(*this, sql, {});
            TIBSQL& q = statement.Statement();
            if (q.FindParam("SOL")) q.ParamByName("SOL").SetAsInt64(solID);
            if (q.FindParam("OLD")) q.ParamByName("OLD").SetAsDateTime(oldDate);
            statement.Run();
        };
        if (Is4x()) {
            // The limit depends on the text, not on the parsed date, so a date that cannot be read
            // still leaves the condition in place instead of emptying without limit.
            const std::string before = old.empty() ? "" : " and X.LAST_UPDATE < :OLD";
            // Left open on purpose: each use adds its own object column and the closing
            // parenthesis.
            const std::string inSolution = " and exists(select 1 from OBJECT_TREE T where T.SOL_ID=:SOL and "
                                           "T.OBJECT_ID=";
            // Link values go first, because their solution and rights are found through
            // OBJECT_RELS, whose rows are deleted further down. Objects come last for the same
            // reason.
            run("delete from OBJ_REL_PROPS X where X.STATE_FLAG=1" + before +
                " and exists(select 1 from OBJECT_RELS L join OBJECT_TREE T on T.OBJECT_ID=L.OBJECT_ID_FROM and "
                "T.SOL_ID=:SOL where L.OREL_ID=X.OREL_ID" + Rights4(admin, "L.OBJECT_ID_FROM", "R_UPDATE") + ")");
            run("delete from OBJECT_PROPS X where X.STATE_FLAG=1" + before + inSolution + "X.OBJECT_ID)" +
                Rights4(admin, "X.OBJECT_ID", "R_UPDATE"));
            run("delete from OBJECT_RELS X where X.STATE_FLAG=1" + before + inSolution + "X.OBJECT_ID_FROM)" +
                Rights4(admin, "X.OBJECT_ID_FROM", "R_UPDATE"));
            // Both rights have to be granted, while the list asks for R_UPDATE. An object the user
            // may update but not delete is therefore listed and stays in the bin.
            run("delete from OBJECTS X where X.STATE_FLAG=1" + before + inSolution + "X.OBJECT_ID)" +
                Rights4(admin, "X.OBJECT_ID", "R_SELECT") + Rights4(admin, "X.OBJECT_ID", "R_INSDEL"));
            return true;
        }
        const std::string owner = Rights3(admin, "X.OBJECTS_DB", "X.OBJECTS_ID", 2);
        // Administrators need no link lookup at all. For others the link has to exist and its from
        // object has to grant the right; false is passed because this branch is never reached for
        // administrators.
        run("delete from OBJ_REL_PROPS X where X.STATE_FLAG=1" +
            std::string(admin ? "" : " and exists(select 1 from OBJECT_RELS L where L.RPL_GUID_DB=X.OBJECT_RELS_DB "
                                     "and L.RPL_GUID_ID=X.OBJECT_RELS_ID" +
                                         Rights3(false, "L.OBJECTS_DB_FROM", "L.OBJECTS_ID_FROM", 2) + ")"));
        run("delete from OBJECT_PROPS X where X.STATE_FLAG=1" + owner);
        run("delete from OBJECT_RELS X where X.STATE_FLAG=1" +
            Rights3(admin, "X.OBJECTS_DB_FROM", "X.OBJECTS_ID_FROM", 2));
        // Two separate checks of the object's own key, and both have to hold.
        run("delete from OBJECTS X where X.STATE_FLAG=1" + Rights3(admin, "X.RPL_GUID_DB", "X.RPL_GUID_ID", 0) +
            Rights3(admin, "X.RPL_GUID_DB", "X.RPL_GUID_ID", 3));
        // Definitions follow once the value and link rows in the bin that refer to them are gone.
        // The designer level alone decides, with no condition per row.
        if (IsUserDesigner())
            for (const char* table : {"CLASSES", "PROPERTIES", "RELATIONS"})
                run(std::string("delete from ") + table + " where STATE_FLAG=1");
        return true;
    });
}

}  // namespace kx
