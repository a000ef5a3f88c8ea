/*
 * Runs a text search over objects, their properties and their relations and writes the hits as a
 * SEARCH document. ParseParams turns the request into members that all later steps read, so it has
 * to come first. BuildStatement joins one select per requested scope by union, which obliges the
 * three statement builders to return the same columns in the same order. WordCondition puts the
 * words into those selects, as parameters where possible, and WordParams supplies the matching
 * values. Search then groups the sorted rows into one OBJECT per object id.
 */
#include "server/engines/search_engine4.h"

#include <cstdlib>
#include <ostream>

#include "common/records/dataset_writer.h"
#include "common/text/text_case.h"
#include "server/db/db_errors.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

const char* kCRLF = "\r\n";

// The whole text must be a number, otherwise the result is 0: "12" gives 12, "12a" and an empty
// text give 0. Callers treat 0 as not given.
int64_t IntOf(const std::string& text) {
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    return end && *end == '\0' && !text.empty() ? v : 0;
}

// FIXED_NAME of the class chooses the label: 0 gives class and object name, 1 the class name
// alone, anything else the object name. A class that was not joined has a null there and so also
// ends at the object name.
std::string Label(const char* cls, const char* obj) {
    const std::string c = cls, o = obj;
    return "CASE WHEN (" + c + ".FIXED_NAME=0) THEN " + c + ".NAME||' '||" + o + ".NAME WHEN (" + c +
           ".FIXED_NAME=1) THEN " + c + ".NAME ELSE " + o + ".NAME END";
}

// Looks for the SQL wildcards, so it is meant for words taken after ParseParams has translated "*"
// and "?".
bool HasWildcard(const std::string& word) { return word.find_first_of("%_") != std::string::npos; }

// A column missing from the result and a null both read as an empty text.
std::string Value(TIBSQL& q, const char* name) {
    const int i = q.GetFieldIndex(name);
    if (i < 0 || q.Fields(i).GetIsNull()) return {};
    return q.Fields(i).GetAsTrimString();
}

}  // namespace

// Fills every search setting from the request. It returns false with an error for a missing
// solution, an unknown match or a scope with both name and label; other unusable values fall back
// to defaults.
bool TSearchEngine4::ParseParams(const std::string& params, std::string& error) {
    const StringList list = ParseParamsText(params);
    SolID = IntOf(ParamValue(list, "SOL_ID"));
    StartWith = IntOf(ParamValue(list, "StartWith")) == 1;
    CaseSensitive = IntOf(ParamValue(list, "Case")) == 1;
    if (SolID == 0) {
        error = "SEARCH: No SOL_ID to search";
        return false;
    }
    Text = ParamValue(list, "text");
    // A request without a text parameter is itself taken as the text to search.
    if (Text.empty()) Text = params;
    // Has to be decided before the translation below, which leaves no "*" or "?" to find. "ab*"
    // becomes "ab%" with Wildcards set; a typed "%" alone does not set it.
    Wildcards = Text.find_first_of("*?") != std::string::npos;
    for (char& c : Text) c = c == '*' ? '%' : c == '?' ? '_' : c;
    const std::string match = AsciiLowerCase(ParamValue(list, "match"));
    if (match == "exact") Match = TMatch::Exact;
    else if (match == "any") Match = TMatch::Any;
    else if (match == "all" || match.empty()) Match = TMatch::All;
    else {
        error = "SEARCH: Invalid value for param match " + match;
        return false;
    }
    // The commas at both ends let each name be found as a whole: "name,note" becomes
    // ",name,note,".
    const std::string scope = "," + AsciiLowerCase(ParamValue(list, "scope")) + ",";
    Guid = scope.find(",guid,") != std::string::npos;
    Scope = 0;
    // A guid search looks up a single object by its number, so the other scopes are ignored.
    if (!Guid) {
        const std::pair<const char*, int> bits[] = {{",name,", kName}, {",label,", kLabel}, {",note,", kNote},
                                                     {",properties,", kProperties}, {",relations,", kRelations}};
        for (const auto& [name, bit] : bits)
            if (scope.find(name) != std::string::npos) Scope |= bit;
        // The label select already tests the object's name besides the class names, so the two
        // scopes exclude each other.
        if ((Scope & kName) && (Scope & kLabel)) {
            error = "SEARCH: Invalid value for param scope " + scope;
            return false;
        }
    }
    int64_t first = 0, second = 0;
    const std::string cls = ParamValue(list, "class");
    ClassKey = {};
    // A pair gives solution and class; a single number is a class of solution 0.
    if (ParseKeyValue(cls, first, second)) ClassKey = {first, second};
    else ClassKey = {0, IntOf(cls)};
    Property = IntOf(ParamValue(list, "property"));
    Relation = IntOf(ParamValue(list, "relation"));
    RecycleBin = ParamValue(list, "recycle_bin") == "1";
    // A guid search uses the object select alone, whose detail ids are all null, so there would be
    // no details to write.
    Detailed = !Guid && ParamValue(list, "detailed") == "1";
    const std::string rows = ParamValue(list, "maxrecs");
    // A pair means skip and count, a single number just the count.
    if (ParseKeyValue(rows, first, second)) {
        Skip = first;
        Count = second;
    } else {
        Skip = 0;
        Count = IntOf(rows);
    }
    // A missing, unreadable or negative count gives the first 100 rows, and a skip given with it
    // is dropped too.
    if (Count <= 0) {
        Skip = 0;
        Count = 100;
    }
    if (Skip < 0) Skip = 0;
    Words.clear();
    if (Guid) {
        const size_t comma = Text.find(',');
        // Keeps only the number behind the comma: "3,17" gives "17". Passing it through IntOf
        // means ObjectStatement can insert it without quotes.
        Words.push_back(std::to_string(IntOf(comma == std::string::npos ? Text : Text.substr(comma + 1))));
    } else if (Match == TMatch::Exact) {
        Words.push_back(Text);
    } else {
        // Splits at blanks; several blanks in a row yield no empty words.
        for (size_t start = 0; start <= Text.size();) {
            const size_t blank = Text.find(' ', start);
            const std::string word = Text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
            if (!word.empty()) Words.push_back(word);
            if (blank == std::string::npos) break;
            start = blank + 1;
        }
    }
    // WordCondition relies on this: it puts LOWER around the column for "like" and "starting
    // with", which would miss words still in capitals.
    if (!CaseSensitive)
        for (std::string& w : Words) w = LowerCaseUser(w);
    return true;
}

// Decided word by word: in "ab* cd" only the first word is a pattern, the second is searched in
// the ordinary way.
bool TSearchEngine4::IsPattern(size_t i) const { return Wildcards && HasWildcard(Words[i]); }

bool TSearchEngine4::WordIsBound(size_t i) const {
    // A pattern keeps its literal: the engine uses an index for "like" only
    // when it sees the pattern's start.
    return !IsPattern(i) && Words[i].size() <= kBoundWordSize;
}

// Case-sensitive search for a part of the text runs through "like", so the word needs its own
// wildcards: "Abc" becomes "%Abc%". "containing" and "starting with" take the word as it is.
std::string TSearchEngine4::WordValue(size_t i) const {
    const bool contains = !IsPattern(i) && !StartWith && CaseSensitive;
    return contains ? "%" + Words[i] + "%" : Words[i];
}

// Mirrors WordCondition: the same index in the name, the same test for binding and the same stop
// after one word for an exact match. A change in one of them has to be made in the other. If word
// 0 is a pattern and word 1 is not, the list holds only W1.
std::vector<std::pair<std::string, std::string>> TSearchEngine4::WordParams() const {
    std::vector<std::pair<std::string, std::string>> params;
    for (size_t i = 0; i < Words.size(); ++i) {
        if (WordIsBound(i)) params.emplace_back("W" + std::to_string(i), WordValue(i));
        if (Match == TMatch::Exact) break;
    }
    return params;
}

// One parenthesized test per word, joined by "or" for any and by "and" otherwise. Callers use it
// for several columns of a statement; the parameter names repeat there, and each name stands for
// one value.
std::string TSearchEngine4::WordCondition(const std::string& column) const {
    const char* connector = Match == TMatch::Any ? " or " : " and ";
    std::string text;
    for (size_t i = 0; i < Words.size(); ++i) {
        std::string col = column, op;
        if (IsPattern(i)) {
            op = "like";
            if (!CaseSensitive) col = "LOWER(" + column + ")";
        } else if (StartWith) {
            op = "starting with";
            if (!CaseSensitive) col = "LOWER(" + column + ")";
        } else if (CaseSensitive) {
            op = "like";
        } else {
            // "containing" ignores case by itself in Firebird, so the column needs no LOWER here.
            op = "containing";
        }
        // The words go in as parameters, so that every search of the same
        // shape is one statement the connection keeps prepared.
        const std::string value = WordIsBound(i) ? "cast(:W" + std::to_string(i) + " as varchar(" +
                                                       std::to_string(kBoundWordSize) + "))"
                                                 : SqlQuoted(WordValue(i));
        if (i > 0) text += connector;
        text += "(" + col + " " + op + " " + value + ") " + kCRLF;
        if (Match == TMatch::Exact) break;
    }
    return text;
}

// Finds the classes whose name matches and returns a condition on the object's class, empty when
// there are none. It reads the database while the statement is still being built, so Search has to
// open its transaction before.
std::string TSearchEngine4::ClassNameCondition() {
    const char* connector = Match == TMatch::Any ? " or " : " and ";
    std::string terms;
    for (size_t i = 0; i < Words.size(); ++i) {
        const std::string op = Wildcards && HasWildcard(Words[i]) ? "like" : "containing";
        terms += std::string(i > 0 ? connector : "") + "(c.Name " + op + " " + SqlQuoted(Words[i]) + ")";
        if (Match == TMatch::Exact) break;
    }
    // Only classes with FIXED_NAME 0 or 1 are read, the two cases in which the label shows the
    // class name. The order by solution is what lets the loop below collect the ids of one
    // solution in a single list.
    const std::string sql = std::string("select SOL_ID, CLASS_ID from classes c\r\nwhere\r\n(\r\n") + terms +
                            "\r\n)\r\nand (SOL_ID in (0," + std::to_string(SolID) +
                            "))\r\nand (FIXED_NAME in (0,1))\r\norder by SOL_ID, CLASS_ID";
    std::string groups, current;
    int64_t sol = 0;
    bool open = false;
    // Rows (0,5), (0,7), (3,2) become ((obj.CSOL_ID=0 and obj.CLASS_ID in (5, 7)) or
    // (obj.CSOL_ID=3 and obj.CLASS_ID in (2))).
    ForEachRow(p_, sql, [&](TIBSQL& q) {
        const int64_t s = q.Fields(0).GetAsInt64();
        const std::string id = q.Fields(1).GetAsString();
        if (open && s == sol) {
            current += ", " + id;
            return;
        }
        if (open) groups += (groups.empty() ? "" : " or ") + current + "))";
        sol = s;
        open = true;
        current = "(obj.CSOL_ID=" + std::to_string(s) + " and obj.CLASS_ID in (" + id;
    });
    // The last group has no following row to close it, so it is added here.
    if (open) groups += (groups.empty() ? "" : " or ") + current + "))";
    return groups.empty() ? std::string() : "(" + groups + ")";
}

// The limits belong to each select of the union and count rows, not objects: a count of 100 over
// three scopes can give up to 300 rows.
std::string TSearchEngine4::Head() const {
    return "select first " + std::to_string(Count) + " skip " + std::to_string(Skip) + kCRLF;
}

// Every condition starts with "and", so the text can only follow an existing where clause. An id
// of 0 means no restriction.
std::string TSearchEngine4::Filters(bool withProperty) const {
    std::string text;
    if (ClassKey.ID != 0)
        text += "and oc.sol_id=" + std::to_string(ClassKey.DbID) + kCRLF + "and oc.class_id=" +
                std::to_string(ClassKey.ID) + kCRLF;
    if (withProperty && Property != 0)
        text += "and exists(select 1 from object_props opm\r\nwhere opm.object_id=obj.object_id\r\nand opm.property_id=" +
                std::to_string(Property) + ")\r\n";
    return text;
}

// Finds objects by name, label or note, or by number in a guid search. It is not const because a
// label search goes through ClassNameCondition.
std::string TSearchEngine4::ObjectStatement(TKind kind) {
    const std::string sol = std::to_string(SolID);
    std::string s = Head();
    // The columns that belong to properties and relations are typed nulls, which keep this select
    // compatible with the other two in the union. STATE_FLAG is added under the same condition in
    // all three.
    s += "obj.OBJECT_ID, cast(null as integer) as OPROP_ID, cast(null as integer) as OREL_ID, "
         "cast(null as integer) as ORPROP_ID, ot.PARENT_ID, obj.icon_id as ICON_ID, " +
         Label("oc", "obj") + " as NAME, " + (RecycleBin ? "obj.state_flag as STATE_FLAG, " : "") +
         "cast(null as varchar(64)) as P_NAME, cast(null as smallint) as P_KIND, cast(null as varchar(255)) as "
         "P_DATA, cast(null as varchar(255)) as P_DATA_TO, cast(null as varchar(16)) as P_EXTENSION, "
         "cast(null as varchar(64)) as R_NAME, cast(null as integer) as T_OBJECT_ID, cast(null as integer) as "
         "T_ICON_ID, cast(null as varchar(64)) as T_NAME, oc.SOL_ID as CSOL_ID, oc.CLASS_ID\r\n";
    // The inner join keeps objects that stand in this solution's tree. CLASS_MAP may replace the
    // object's class by one of this solution; where no mapping exists, COALESCE falls back to the
    // object's own class.
    s += "from objects obj\r\ninner join OBJECT_TREE ot\r\non ot.SOL_ID=" + sol +
         " and obj.OBJECT_ID=ot.OBJECT_ID\r\n"
         "left outer join CLASS_MAP cm on cm.SOURCE_SOL_ID=" + sol +
         " and cm.DEST_SOL_ID=obj.CSOL_ID and cm.DEST_ID=obj.CLASS_ID\r\n"
         "left outer join CLASSES oc\r\non oc.SOL_ID= COALESCE(cm.SOURCE_SOL_ID,obj.CSOL_ID) and "
         "oc.CLASS_ID=COALESCE(cm.SOURCE_ID,obj.CLASS_ID)\r\n"
         "left outer join USER_SECURITY_OBJECTS so on so.OBJECT_ID=obj.OBJECT_ID\r\n"
         "left outer join USER_SECURITY_CLASSES sc on sc.SOL_ID=obj.CSOL_ID and "
         "sc.CLASS_ID=obj.CLASS_ID\r\n";
    // The security tables are outer joined, and a missing row counts as 1. Reading is thus allowed
    // unless a row says otherwise.
    s += "where (COALESCE(so.R_SELECT,1)=1 and COALESCE(sc.R_SELECT,1)=1)\r\n";
    s += RecycleBin ? "and obj.state_flag in (0,1)\r\n" : "and obj.state_flag=0\r\n";
    if (Guid) {
        s += "and obj.object_id=" + Words.front() + kCRLF;
    } else {
        std::string classes;
        if (kind == TKind::Label) {
            classes = ClassNameCondition();
            if (!classes.empty()) classes += " OR ";
        }
        // The parentheses keep the "OR" together; without them the security and state conditions
        // would apply to the class names alone.
        s += "and (" + classes + WordCondition(kind == TKind::Note ? "obj.Note" : "obj.Name") + ")\r\n";
    }
    s += Filters(true);
    // The object may stand at either end of the relation.
    if (Relation != 0)
        s += "and exists(select 1 from object_rels orm\r\nwhere (orm.object_id_from=obj.object_id or "
             "orm.object_id_to=obj.object_id)\r\nand orm.relation_id=" +
             std::to_string(Relation) + ")\r\n";
    return s;
}

// Finds objects by their property values. The properties come from the object's class, after the
// same class mapping as in ObjectStatement, and each row carries the property and value that were
// found.
std::string TSearchEngine4::PropertyStatement() const {
    const std::string sol = std::to_string(SolID);
    std::string s = Head();
    s += "obj.OBJECT_ID, op.OPROP_ID, cast(null as integer) as OREL_ID, cast(null as integer) as ORPROP_ID, "
         "ot.PARENT_ID, obj.icon_id as ICON_ID, " +
         Label("oc", "obj") + " as NAME, " + (RecycleBin ? "obj.state_flag as STATE_FLAG, " : "") +
         "p.NAME as P_NAME,p.KIND as P_KIND, op.data as P_DATA,op.DATA_TO as P_DATA_TO,op.EXTENSION as "
         "P_EXTENSION, cast(null as varchar(64)) as R_NAME, cast(null as integer) as T_OBJECT_ID, "
         "cast(null as integer) as T_ICON_ID, cast(null as varchar(64)) as T_NAME, oc.SOL_ID as CSOL_ID, "
         "oc.CLASS_ID\r\n";
    s += "from objects obj\r\njoin OBJECT_TREE ot\r\non ot.SOL_ID=" + sol + " and obj.OBJECT_ID=ot.OBJECT_ID\r\n"
         "left outer join CLASS_MAP cm on cm.SOURCE_SOL_ID=" + sol +
         " and cm.DEST_SOL_ID=obj.CSOL_ID and cm.DEST_ID=obj.CLASS_ID\r\n"
         "left outer join CLASSES oc\r\non oc.SOL_ID= COALESCE(cm.SOURCE_SOL_ID,obj.CSOL_ID) and "
         "oc.CLASS_ID=COALESCE(cm.SOURCE_ID,obj.CLASS_ID)\r\n"
         "join CLASS_PROPS cp on cp.CSOL_ID= COALESCE(cm.SOURCE_SOL_ID,obj.CSOL_ID) and "
         "cp.CLASS_ID=COALESCE(cm.SOURCE_ID,obj.CLASS_ID)\r\n"
         "join PROPERTIES P on p.PROPERTY_ID=cp.PROPERTY_ID\r\n"
         "left outer join USER_SECURITY_OBJECTS so on so.OBJECT_ID=obj.OBJECT_ID\r\n"
         "left outer join USER_SECURITY_CLASSES sc on sc.SOL_ID=obj.CSOL_ID and "
         "sc.CLASS_ID=obj.CLASS_ID\r\n"
         "left outer join USER_SECURITY_PROPERTIES sp on sp.PROPERTY_ID=p.PROPERTY_ID\r\n"
         "left outer join object_props op on obj.OBJECT_ID=op.OBJECT_ID and op.PROPERTY_ID=cp.PROPERTY_ID\r\n";
    // Beside object and class, the property itself has to be readable, or its value would show up
    // in the result.
    s += "where (COALESCE(so.R_SELECT,1)=1 and COALESCE(sc.R_SELECT,1)=1 and COALESCE(sp.R_SELECT,1)=1)\r\n";
    if (!RecycleBin) s += "and obj.state_flag=0\r\n";
    // Either end of an interval may match. A property without a stored value has nulls in both
    // columns and drops out here, despite the outer join.
    s += "and (\r\n(" + WordCondition("op.Data") + ")or(" + WordCondition("op.Data_to") + ")\r\n)\r\n";
    if (ClassKey.ID != 0)
        s += "and oc.sol_id=" + std::to_string(ClassKey.DbID) + "\r\nand oc.class_id=" + std::to_string(ClassKey.ID) +
             kCRLF;
    // Restricts the property that was found, whereas in ObjectStatement the object merely has to
    // own it.
    if (Property != 0) s += "and p.property_id=" + std::to_string(Property) + kCRLF;
    if (Relation != 0)
        s += "and exists(select 1 from object_rels orm\r\nwhere (orm.object_id_from=obj.object_id or "
             "orm.object_id_to=obj.object_id)\r\nand orm.relation_id=" +
             std::to_string(Relation) + ")\r\n";
    return s;
}

// Finds relations by the values of their properties or by the target object's name, label or note,
// as kind says. The row belongs to the object the relation starts from.
std::string TSearchEngine4::RelationStatement(TKind kind) const {
    const std::string sol = std::to_string(SolID);
    // These two conditions go into outer joins, not into the where clause. A deleted target then
    // only leaves its columns null, and the relation can still be found by its property values.
    const char* alive = RecycleBin ? "" : " and objt.STATE_FLAG=0 ";
    const char* aliveProp = RecycleBin ? "" : " and orp.STATE_FLAG=0 ";
    const std::string target = kind == TKind::Name ? "objt.Name" : kind == TKind::Label ? "oct.Name||' '||objt.Name"
                                                                                         : "objt.Note";
    std::string s = Head();
    s += "obj.OBJECT_ID, cast(null as integer) as OPROP_ID, objr.OREL_ID, orp.ORPROP_ID, ot.PARENT_ID, "
         "obj.icon_id as ICON_ID, " +
         Label("oc", "obj") + " as NAME, " + (RecycleBin ? "obj.state_flag as STATE_FLAG, " : "") +
         "p.NAME as P_NAME,p.KIND as P_KIND, orp.data as P_DATA,orp.DATA_TO as P_DATA_TO,orp.EXTENSION as "
         "P_EXTENSION, r.NAME as R_NAME, objt.OBJECT_ID as T_OBJECT_ID, objt.ICON_ID as T_ICON_ID, " +
         Label("oct", "objt") + " as T_NAME, oc.SOL_ID as CSOL_ID, oc.CLASS_ID\r\n";
    // The target's class is found in two steps: ct0 is its own class, ct1 the one mapped for this
    // solution, and oct takes ct1 where there is one.
    s += "from OBJECT_RELS objr\r\njoin OBJECTS obj on obj.OBJECT_ID=objr.OBJECT_ID_FROM\r\n"
         "join OBJECT_TREE ot on ot.OBJECT_ID=obj.OBJECT_ID and ot.SOL_ID=" + sol + "\r\n"
         "left outer join CLASS_MAP cm on cm.SOURCE_SOL_ID=" + sol +
         " and cm.DEST_SOL_ID=obj.CSOL_ID and cm.DEST_ID=obj.CLASS_ID\r\n"
         "left outer join CLASSES oc on oc.SOL_ID= COALESCE(cm.SOURCE_SOL_ID,obj.CSOL_ID) and "
         "oc.CLASS_ID=COALESCE(cm.SOURCE_ID,obj.CLASS_ID)\r\n"
         "left outer join OBJECTS objt on objt.OBJECT_ID=objr.OBJECT_ID_TO" + std::string(alive) + "\r\n"
         "left outer join CLASSES ct0 on ct0.SOL_ID=objt.CSOL_ID and ct0.CLASS_ID=objt.CLASS_ID\r\n"
         "left outer join CLASS_MAP cmt on cmt.SOURCE_SOL_ID=" + sol +
         " and cmt.DEST_SOL_ID=objt.CSOL_ID and cmt.DEST_ID=objt.CLASS_ID\r\n"
         "left outer join CLASSES ct1 on ct1.SOL_ID=cmt.SOURCE_SOL_ID and ct1.CLASS_ID=cmt.SOURCE_ID\r\n"
         "left outer join CLASSES oct on oct.SOL_ID=COALESCE(ct1.SOL_ID,ct0.SOL_ID) and "
         "oct.CLASS_ID=COALESCE(ct1.CLASS_ID,ct0.CLASS_ID)\r\n"
         "left outer join USER_SECURITY_CLASSES scf on scf.SOL_ID=obj.CSOL_ID and "
         "scf.CLASS_ID=obj.CLASS_ID\r\n"
         "left outer join USER_SECURITY_OBJECTS sof on sof.OBJECT_ID=obj.OBJECT_ID\r\n"
         "left outer join USER_SECURITY_CLASSES sct on sct.SOL_ID=objt.CSOL_ID and "
         "sct.CLASS_ID=objt.CLASS_ID\r\n"
         "left outer join USER_SECURITY_OBJECTS sot on sot.OBJECT_ID=objt.OBJECT_ID\r\n"
         "join RELATIONS r on r.RELATION_ID=objr.RELATION_ID\r\n"
         "left outer join USER_SECURITY_RELATIONS sr on sr.RELATION_ID=r.RELATION_ID\r\n"
         "left outer join OBJ_REL_PROPS orp on orp.OREL_ID=objr.OREL_ID" + std::string(aliveProp) + "\r\n"
         "left outer join PROPERTIES p on p.PROPERTY_ID=orp.PROPERTY_ID\r\n"
         "left outer join USER_SECURITY_PROPERTIES sp on sp.PROPERTY_ID=p.PROPERTY_ID\r\n";
    // Both objects, both classes, the relation and the property have to be readable. The check for
    // a target or property that is absent gives 1 through COALESCE and so does not hide the row.
    s += "where (COALESCE(scf.R_SELECT,1)=1 and COALESCE(sof.R_SELECT,1)=1 and COALESCE(sct.R_SELECT,1)=1 and "
         "COALESCE(sot.R_SELECT,1)=1 and COALESCE(sr.R_SELECT,1)=1 and COALESCE(sp.R_SELECT,1)=1)\r\n";
    if (!RecycleBin) s += " and obj.state_flag=0 and objr.STATE_FLAG=0 \r\n";
    s += "and (\r\n(" + WordCondition("orp.Data") + ")\r\nor(" + WordCondition("orp.Data_to") + ")\r\nor(" +
         WordCondition(target) + ")\r\n)\r\n";
    s += Filters(true);
    // Here the restriction applies to the relation found, not to any relation of the object.
    if (Relation != 0) s += "and r.relation_id=" + std::to_string(Relation) + kCRLF;
    return s;
}

// Collects one select per scope and returns an empty text when none was asked for.
std::string TSearchEngine4::BuildStatement() {
    StringList parts;
    if (Guid) {
        parts.push_back(ObjectStatement(TKind::Name));
    } else {
        if (Scope & kName) parts.push_back(ObjectStatement(TKind::Name));
        if (Scope & kLabel) parts.push_back(ObjectStatement(TKind::Label));
        if (Scope & kNote) parts.push_back(ObjectStatement(TKind::Note));
        if (Scope & kProperties) parts.push_back(PropertyStatement());
        if (Scope & kRelations) {
            // In a relation search the other scopes also choose what is compared on the target:
            // "relations,note" tests its note only, and "relations" alone tests its name.
            if (Scope & kLabel) parts.push_back(RelationStatement(TKind::Label));
            if (Scope & kNote) parts.push_back(RelationStatement(TKind::Note));
            if ((Scope & kName) || !(Scope & (kLabel | kNote))) parts.push_back(RelationStatement(TKind::Name));
        }
    }
    if (parts.empty()) return {};
    std::string sql;
    // A plain union removes equal rows, so an object found by both name and note comes back once
    // when no details differ.
    for (size_t i = 0; i < parts.size(); ++i) sql += (i ? " union " : "") + parts[i];
    // One object's rows must follow each other to make one OBJECT.
    return sql + " order by 1";
}

// Writes the document to out and returns false with a one-line error on failure. The inner try
// catches search errors so that the document and the transaction are still finished; the outer one
// takes what fails around them.
bool TSearchEngine4::Search(const std::string& params, std::ostream& out, std::string& error) {
    error.clear();
    if (!ParseParams(params, error)) return false;
    TDataSetWriter w(out);
    bool ok = false;
    try {
        TOwnTransaction transaction(p_);
        try {
            const std::string sql = BuildStatement();
            w.BeginDocument("SEARCH", {{"maxrecs", std::to_string(Count)}, {"skiprecs", std::to_string(Skip)}});
            // Without a scope there is nothing to run, and the document has no objects.
            if (!sql.empty()) {
                TPlatformSQL q(p_, sql);
                // A listed parameter need not occur in the statement: a guid search writes its
                // number straight into the SQL but still has a word in the list.
                for (const auto& [name, value] : WordParams())
                    if (q.FindParam(name)) q.ParamByName(name).SetAsString(value);
                q.ExecQuery();
                std::string lastObject, lastDetail;
                bool object = false, details = false;
                // DETAIL_INFO lies inside OBJECT and has to be closed first. Before the first row
                // both flags are false and nothing is closed.
                const auto close = [&] {
                    if (details) w.EndElement();
                    if (object) w.EndElement();
                    object = details = false;
                };
                for (; !q.Eof(); q.Next()) {
                    const std::string id = Value(q, "OBJECT_ID");
                    // Comparing with the previous id is enough because the statement is sorted by
                    // it.
                    if (!object || id != lastObject) {
                        close();
                        lastObject = id;
                        lastDetail.clear();
                        object = true;
                        w.BeginElement("OBJECT", {{"id", id},
                                                  {"class", Value(q, "CSOL_ID") + "," + Value(q, "CLASS_ID")},
                                                  {"pid", Value(q, "PARENT_ID")},
                                                  {"ico", Value(q, "ICON_ID")}});
                        w.BeginElement("NAME");
                        w.WriteCData(Value(q, "NAME"));
                        w.EndElement();
                        if (RecycleBin && IntOf(Value(q, "STATE_FLAG")) > 0)
                            w.WriteField({"STATE_FLAG", TDataSetFieldType::Integer, Value(q, "STATE_FLAG")}, false);
                    }
                    // Without details, further rows of the same object add nothing.
                    if (!Detailed) continue;
                    const std::string prop = Value(q, "OPROP_ID"), rel = Value(q, "OREL_ID"),
                                      rprop = Value(q, "ORPROP_ID");
                    // A row from ObjectStatement has none of the three ids: it shows that the
                    // object was found but has no detail to write.
                    if (IntOf(prop) == 0 && IntOf(rel) == 0 && IntOf(rprop) == 0) continue;
                    const std::string detail = prop + "," + rel + "," + rprop;
                    if (detail == lastDetail) continue;
                    lastDetail = detail;
                    // Opened at the first real detail, so an object without any gets no empty
                    // element.
                    if (!details) w.BeginElement("DETAIL_INFO");
                    details = true;
                    const auto cdata = [&](const char* element, const std::string& value, bool always) {
                        if (value.empty() && !always) return;
                        w.BeginElement(element);
                        w.WriteCData(value);
                        w.EndElement();
                    };
                    const auto values = [&] {
                        cdata("NAME", Value(q, "P_NAME"), true);
                        cdata("DATA", Value(q, "P_DATA"), false);
                        cdata("DATA_TO", Value(q, "P_DATA_TO"), false);
                        cdata("EXTENSION", Value(q, "P_EXTENSION"), false);
                    };
                    const std::string target = Value(q, "T_OBJECT_ID");
                    // The ids decide the element: a property id makes a PROP, a relation without a
                    // property a REL, and a relation with one an RPROP.
                    if (IntOf(prop) != 0) {
                        w.BeginElement("PROP", {{"id", prop}, {"kind", Value(q, "P_KIND")}});
                        values();
                    } else if (IntOf(rprop) == 0) {
                        w.BeginElement("REL", {{"id", rel}, {"target_id", target}, {"tico", Value(q, "T_ICON_ID")}});
                        cdata("RNAME", Value(q, "R_NAME"), true);
                        cdata("TNAME", Value(q, "T_NAME"), true);
                    } else {
                        TXmlAttributes a{{"orel_id", rel}, {"orprop_id", rprop}};
                        // The target is null when it was left out of the join, for example as
                        // deleted; the relation's property is then written without target
                        // attributes and name.
                        if (IntOf(target) > 0) {
                            a.emplace_back("target_id", target);
                            a.emplace_back("tico", Value(q, "T_ICON_ID"));
                        }
                        w.BeginElement("RPROP", a);
                        if (IntOf(target) > 0) cdata("TNAME", Value(q, "T_NAME"), true);
                        values();
                    }
                    w.EndElement();
                }
                // No further row comes to close the last object, so it is done here.
                close();
            }
            ok = true;
        } catch (const std::exception& e) {
            error = OneLineError(e.what());
        }
        w.EndDocument();
        std::string commitError;
        // FinishRead is called after a failure as well. Its own error is reported only if the
        // search had succeeded, so that the first error is not overwritten.
        if (!transaction.FinishRead(ok, commitError) && ok) {
            error = commitError;
            ok = false;
        }
    } catch (const std::exception& e) {
        error = OneLineError(e.what());
        ok = false;
    }
    return ok;
}

}  // namespace kx
