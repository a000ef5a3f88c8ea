// Class reads: one class, the children of a class, what a class declares,
// its path and name, its preview template and the class picker's list.
#include <ostream>
#include <sstream>
#include <string>

#include "common/text/param_list.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/record_batch.h"
#include "server/platform/schema/schema_defs_sql.h"

namespace kx {

namespace {

// The class columns with the child count and the default parent of the class map.
std::string ClassSelect4(const std::string& hasChildren, const std::string& where) {
    // hasChildren and where go into the text as they are: hasChildren may be a column or a whole
    // subquery, and where, being last, may end with an order by, as in GetClassSelect. The outer
    // joins keep a class that has no class_map row or no default parent; those columns are then
    // null.
    return "select c.*, " + hasChildren +
           " as HAS_CHILDREN, cm.FLAG_PARENT as USE_JPARENT, cm.DEST_DEF_PARENT_ID as DEF_PARENT_ID, "
           "o.NAME as DEF_PARENT_NAME from classes c "
           "left outer join class_map cm on c.SOL_ID=cm.SOURCE_SOL_ID and c.CLASS_ID=cm.SOURCE_ID "
           "left outer join objects o on o.OBJECT_ID=cm.DEST_DEF_PARENT_ID where " +
           where;
}

// A null parent asks for the top classes, those with both parent columns null; otherwise both
// parts of the parent key must match. With parent {5, 12} and solID -1 the condition is
// (c.PARENT_SOL_ID=5)and(c.PARENT_ID=12).
std::string RootOrChildren4(const TRPL_KEY* parent, int64_t solID) {
    std::string where = parent ? "(c.PARENT_SOL_ID=" + SqlInt(parent->DbID) + ")and(c.PARENT_ID=" +
                                     SqlInt(parent->ID) + ")"
                               : "(c.PARENT_SOL_ID is null)and(c.PARENT_ID is null)";
    // A negative solID means no filter by solution; 0 still filters.
    if (solID >= 0) where += " and(c.SOL_ID=" + SqlInt(solID) + ") ";
    return ClassSelect4("CHILD_TOTAL", where);
}

// The path text of a class procedure ("class_path" or "class_path_full").
std::string ClassPathText(TPlatform& p, const char* procedure, const TRPL_KEY& key, const char* separator) {
    std::string path;
    // The key is bound, but the procedure name and the separator become part of the statement, so
    // both must stay constants of the callers, without a quote in them.
    TBoundSQL q(p, std::string("select path from ") + procedure + "(:DB,:ID,'" + separator + "')",
                {{"DB", key.DbID}, {"ID", key.ID}});
    TIBSQL& s = q.Run();
    // No row and a null path both leave the text empty, which GetClassFullName takes as the sign
    // to try the full path.
    if (!s.Eof() && !s.Fields(0).GetIsNull()) path = s.Fields(0).GetAsTrimString();
    return path;
}

// Accepts the digits 0 to 9 only: "12" passes, while an empty text, "-5" and " 7" do not.
bool IsWholeNumber(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool TPlatform::GetClass(std::ostream& out, const TRPL_KEY& key, bool asText, std::string& errorText) {
    // On 4.x the children are counted by a subquery at the time of the read, whereas the child
    // lists take the CHILD_TOTAL column. Before 4.x the procedure supplies the whole row.
    const std::string sql =
        Is4x() ? ClassSelect4("(select count(*) from classes chc where c.SOL_ID=chc.PARENT_SOL_ID and "
                              "c.CLASS_ID=chc.PARENT_ID)",
                              "c.SOL_ID=" + SqlInt(key.DbID) + " and c.CLASS_ID=" + SqlInt(key.ID))
               : "select * from classes_by_key(" + SqlKey(key) + ")";
    return SqlSelect(sql, out, errorText, asText);
}

// On 4.x solID narrows the list and themes has no effect; before 4.x themes shapes the statement
// and solID is not used.
bool TPlatform::GetClassChildrenByThemes(int64_t solID, const TRPL_KEY* parent, bool asText,
                                         std::string& errorText, std::ostream& out, const std::string* themes) {
    errorText.clear();
    if (Is4x()) return SqlSelect(RootOrChildren4(parent, solID), out, errorText, asText);
    // The procedures take the parent key as two arguments, so the missing parent needs two NULLs.
    const std::string parentText = parent ? SqlKey(*parent) : std::string("NULL,NULL");
    std::string sql;
    // ThemeUnion3 gets a maker for the select of one theme and the select to use without themes,
    // and puts the finished statement into sql.
    if (!ThemeUnion3(
            themes,
            [&](const std::string& theme) {
                return "select * from class_children_by_theme(" + parentText + ",0," + theme + ")";
            },
            "select * from class_children(" + parentText + ",0)", sql)) {
        // Themes that give no statement end the call here, before anything is written to out.
        errorText = kInvalidRecordList;
        return false;
    }
    return SqlSelect(sql, out, errorText, asText);
}

bool TPlatform::GetClassProperties(const TRPL_KEY& key, std::ostream& out, bool asText, std::string& errorText) {
    if (!Is4x())
        return SqlSelect("select RPL_GUID_DB,RPL_GUID_ID,NAME,KIND,SPECIAL_KIND,DATA,DATA_TO,EXTENSION,"
                         "CP_SYSTEM_FLAG,CP_SC_FLAG from properties_for_class(" +
                             SqlKey(key) + ")",
                         out, errorText, asText);
    // Each version returns a column named EXTENSION. It is read from the class row where
    // class_props has that column, otherwise from the property. The leading comma joins the text
    // to the fixed columns, so it must stay in each variant.
    std::string extra = " , p.EXTENSION ";
    if (IsDBVersionAtLeast(4, 0, 0, 2))
        extra = ", cp.FLAG_ARRAY,cp.FLAG_EMPTY,cp.EXPR_DATA,cp.EXPR_DATA_TO,cp.EXPR_EXTENSION,cp.MSG_DATA,"
                "cp.MSG_DATA_TO,cp.MSG_EXTENSION " +
                std::string(ClassPropsHaveExtension(*this) ? ", cp.EXTENSION " : ", p.EXTENSION ");
    // STATE_FLAG is the sum of the property's own flag and the class row's SC_FLAG: 0 and 1 give
    // 1, and the result is 0 for two zeros. CPROP_ID identifies the class row; the update and
    // delete lists of UpdateClasses find their rows by it.
    return SqlSelect("select cp.CPROP_ID, p.PROPERTY_ID,p.LAST_UPDATE,p.NAME,p.KIND,p.SPECIAL_KIND,cp.DATA, "
                     "cp.DATA_TO, p.FIXED_VALUES,p.NOTE, (p.STATE_FLAG +cp.SC_FLAG) as STATE_FLAG, "
                     "p.SYSTEM_FLAG,p.FLAG_DB " +
                         extra +
                         " from PROPERTIES p join CLASS_PROPS cp on p.PROPERTY_ID=cp.PROPERTY_ID and cp.CSOL_ID=" +
                         SqlInt(key.DbID) + " and cp.CLASS_ID=" + SqlInt(key.ID),
                     out, errorText, asText);
}

bool TPlatform::GetClassThemes(const TRPL_KEY& key, std::ostream& out, bool asText, std::string& errorText) {
    // 4.x answers with a select that matches no row, so the caller still gets an ordinary, empty
    // result instead of an error.
    return SqlSelect(Is4x() ? std::string("select * from dual where 0=1")
                            : "select RPL_GUID_DB,RPL_GUID_ID from themes_for_class(" + SqlKey(key) + ")",
                     out, errorText, asText);
}

bool TPlatform::GetClassRelations(const TRPL_KEY& key, std::ostream& out, bool asText, std::string& errorText) {
    if (!Is4x())
        return SqlSelect("select RPL_GUID_DB,RPL_GUID_ID,NAME,BIDIRECTIONAL,CR_SYSTEM_FLAG from relations_for_class(" +
                             SqlKey(key) + ")",
                         out, errorText, asText);
    return SqlSelect(std::string("select cr.CREL_ID, cr.CSOL_ID, cr.CLASS_ID, ") +
                         (IsDBVersionAtLeast(4, 0, 0, 2) ? "cr.FLAG_ARRAY, cr.FLAG_EMPTY, " : "") +
                         "cr.LAST_UPDATE, cr.LAST_UPDATE_UN, cr.SYSTEM_FLAG, cr.RELATION_ID, r.NAME, "
                         "r.BIDIRECTIONAL, r.NOTE from RELATIONS r join CLASS_RELS cr on "
                         "r.RELATION_ID=cr.RELATION_ID and cr.CSOL_ID=" +
                         SqlInt(key.DbID) + " and cr.CLASS_ID=" + SqlInt(key.ID),
                     out, errorText, asText);
}

bool TPlatform::GetClassPath(const TRPL_KEY& key, std::string& path, std::string& errorText) {
    path.clear();
    // The block reports success even when no path is found, so a class without a path gives true
    // and an empty path.
    return RunInOwnTransaction(*this, errorText, true, [&] {
        path = ClassPathText(*this, "class_path_full", key, "\\");
        return true;
    });
}

bool TPlatform::GetClassFullName(const TRPL_KEY& key, std::string& name, bool pathIfEmpty, std::string& errorText) {
    name.clear();
    return RunInOwnTransaction(*this, errorText, true, [&] {
        name = ClassPathText(*this, "class_path", key, " ");
        // The fallback differs in form as well as in source: its parts are joined by a backslash,
        // those of the first call by a space. Both reads share one transaction.
        if (name.empty() && pathIfEmpty) name = ClassPathText(*this, "class_path_full", key, "\\");
        return true;
    });
}

// userName goes both ways: on entry the user to search for, on return the owner of the template
// found, or empty. Once the three ids are present the result is true, with a fallback name if
// nothing was found.
bool TPlatform::FindClassPreviewTemplate(const std::string& langID, const std::string& solID,
                                         std::string& templateName, std::string& userName,
                                         const std::string& classID, std::string& errorText) {
    errorText.clear();
    templateName.clear();
    // The first empty value in this order is the one reported: with solID and classID both empty
    // the message names SolID. userName is still untouched at this point.
    for (const auto& [value, name] : {std::pair{&langID, "LangID"}, {&solID, "SolID"}, {&classID, "ClassID"}})
        if (value->empty()) {
            errorText = std::string("FindClassPreviewTemplate: ") + name + " is required param.";
            return false;
        }
    // With langID "7" the fallback is CLASSPREVIEW_7, without solution or class.
    const std::string fallback = "CLASSPREVIEW_" + langID;
    if (Is4x()) {
        // The store engine's class-preview lookup is not there yet: no template.
        userName.clear();
        templateName = fallback;
        return true;
    }
    // Taken before userName is cleared, since the query below still has to bind the user asked
    // for.
    const std::string user = userName;
    userName.clear();
    std::string ignored;
    // The result and the error text are dropped on purpose: a lookup that fails before a name is
    // read ends in the fallback, as if there were no template.
    RunInOwnTransaction(*this, ignored, true, [&] {
        // The class itself and each ancestor, for the user, his groups or
        // everybody; the user's own and his groups' first, then by name.
        // Every value is bound; the special name is built in SQL.
        const std::string owners =
            "(t.USER_NAME = :U or t.USER_NAME in (select g.NAME from security_members m join security_groups g "
            "on g.RPL_GUID_DB=m.SECURITY_GROUPS_DB and g.RPL_GUID_ID=m.SECURITY_GROUPS_ID where m.USER_NAME = :U) "
            "or t.USER_NAME is null)";
        // For language 7, solution 5 and class 12 the first SPECIAL value is CLASSPREVIEW_7_5_12;
        // CLASS_PARENTS supplies the pairs for the ancestors. Only the first row is read, so the
        // order by decides which template wins, and nulls last puts the templates for everybody
        // behind those with a user name.
        const std::string sql =
            "select t.NAME, t.USER_NAME from TEMPLATES t where t.EXTENSION='rpt' and " + owners +
            " and (t.SPECIAL = 'CLASSPREVIEW_' || cast(:L as varchar(64)) || '_' || cast(:S as integer) || '_' || "
            "cast(:C as integer) or t.SPECIAL in (select 'CLASSPREVIEW_' || cast(:L as varchar(64)) || '_' || "
            "cp.RPL_GUID_DB || '_' || cp.RPL_GUID_ID from CLASS_PARENTS(:S, :C) cp)) "
            "order by t.USER_NAME nulls last, t.NAME";
        TPlatformSQL q(*this, sql);
        BindTexts(q, {{"U", user}, {"L", langID}});
        // An id that is not made of digits is bound as 0 and does not stop the search.
        q.ParamByName("S").SetAsInt64(IsWholeNumber(solID) ? std::stoll(solID) : 0);
        q.ParamByName("C").SetAsInt64(IsWholeNumber(classID) ? std::stoll(classID) : 0);
        q.ExecQuery();
        if (!q.Eof() && !q.Fields(0).GetIsNull()) {
            templateName = q.Fields(0).GetAsTrimString();
            // A null owner marks a template for everybody, and userName then stays empty.
            if (!q.Fields(1).GetIsNull()) userName = q.Fields(1).GetAsTrimString();
        }
        q.Close();
        return true;
    });
    // Reached with no row, a null name, a blank name or a failed lookup. The owner is cleared too,
    // so that a name read from a row is never paired with the fallback.
    if (templateName.empty()) {
        templateName = fallback;
        userName.clear();
    }
    return true;
}

// On success message tells which list was written: classSolutions, classList or classChildren,
// each followed by the solution. On failure it holds the error text.
bool TPlatform::GetClassSelect(const std::string& params, std::ostream& out, std::string& message) {
    message.clear();
    if (!Is4x()) {
        message = "NOT_SUPPORTED";
        return false;
    }
    const StringList list = ParseParamsText(params);
    const std::string solText = ParamValue(list, "SOL_ID");
    // A missing, negative or otherwise non-numeric SOL_ID stops here, so the solution filter of
    // RootOrChildren4 is in force for the last list below.
    if (!IsWholeNumber(solText)) {
        message = "No SOL_ID";
        return false;
    }
    const int64_t solID = std::stoll(solText);
    std::string error;
    // The other solutions come back in the shape of class rows: CLASS_ID 0 and HAS_CHILDREN 1 are
    // fixed values, and the solution asked for is left out.
    if (ParamValue(list, "type") == "all_other_sol") {
        if (!SqlSelect("select SOL_ID, 0 as CLASS_ID, NAME, 1 as HAS_CHILDREN from SOLUTIONS where INSTALL_HASH "
                       "is not null and SOL_ID > 16 and SOL_ID <> " +
                           SqlInt(solID) + " order by NAME",
                       out, error, false)) {
            message = error;
            return false;
        }
        message = "classSolutions,SOL_ID=" + solText;
        return true;
    }
    TRPL_KEY pokey;
    // pokey may be absent, and the key then keeps its default; a pokey that is present must parse.
    // Only its ID goes into the query, as the object id.
    if (HasParam(list, "pokey") && !ParseKeyValue(ParamValue(list, "pokey"), pokey.DbID, pokey.ID)) {
        message = kInvalidParameterList;
        return false;
    }
    // The child classes that the object's class lists, as the solution sees
    // them, which the user may create.
    const std::string children =
        ClassSelect4("c.CHILD_TOTAL",
                     "c.STATE_FLAG=0 and exists(select 1 from OBJECTS ob join CLASS_CN_CHILDREN cn on "
                     "cn.SOL_ID=ob.CSOL_ID and cn.CLASS_ID=ob.CLASS_ID left join CLASS_MAP mp on "
                     "mp.SOURCE_SOL_ID=cn.SOL_ID and mp.SOURCE_ID=cn.CHILD_ID and mp.DEST_SOL_ID=" +
                         SqlInt(solID) + " where ob.OBJECT_ID=" + SqlInt(pokey.ID) +
                         " and c.SOL_ID=coalesce(mp.DEST_SOL_ID, cn.SOL_ID) and "
                         "c.CLASS_ID=coalesce(mp.DEST_ID, cn.CHILD_ID)) and "
                         "(select r.R_INSDEL from CLASS_RIGHTS(c.SOL_ID, c.CLASS_ID) r)=1 order by c.NAME");
    bool isEmpty = true;
    // The list is held back in a buffer because an empty result may still have written something;
    // only one of the two lists may reach out.
    std::ostringstream listed;
    if (!SqlSelect(children, listed, error, false, &isEmpty)) {
        message = error;
        return false;
    }
    if (!isEmpty) {
        out << listed.str();
        message = "classList,SOL_ID=" + solText;
        return true;
    }
    // No class was listed for the object, so the top classes of the solution are offered instead.
    if (!SqlSelect(RootOrChildren4(nullptr, solID), out, error, false)) {
        message = error;
        return false;
    }
    message = "classChildren,SOL_ID=" + solText;
    return true;
}

}  // namespace kx
