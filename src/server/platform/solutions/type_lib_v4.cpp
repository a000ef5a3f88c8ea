// Library rows written into a database of version 4. The library keeps the
// keys of the database it was written in; a version 4 database keys its
// rows by ids of its own generators, so a component is found there by its
// name (a class by its name in the session's solution) and a link finds
// its class, property or relation by the names the library gives them.
// The same statements serve the import and its script.
#include <cctype>
#include <string>
#include <vector>

#include "common/logging/errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/solutions/type_lib.h"

namespace kx {
namespace {

// A column of the written row and its value expression.
struct TColumn4x {
    std::string column;
    std::string expr;
};

// A version 4 table: the columns that find its row and those written.
struct TTable4x {
    std::string table;
    std::vector<TColumn4x> match;
    std::vector<TColumn4x> set;
};

std::string Param(const TTypeLibRow& row, const std::string& name) {
    for (const TTypeLibValue& v : row)
        if (v.column == name) return v.value ? ":" + name : std::string("NULL");
    return "NULL";
}

// The id of a row found by the name held in parameter nameParam; NULL
// when the library gave no name.
std::string Lookup(const TTypeLibRow& row, const std::string& table, const std::string& id,
                   const std::string& nameParam, bool inSolution) {
    const std::string name = Param(row, nameParam);
    if (name == "NULL") return name;
    return "(SELECT FIRST 1 L." + id + " FROM " + table + " L WHERE L.NAME = " + name +
           (inSolution ? " AND L.SOL_ID = :SOL_ID" : "") + " ORDER BY L." + id + ")";
}

std::vector<TColumn4x> Copied(const TTypeLibRow& row, std::initializer_list<const char*> columns) {
    std::vector<TColumn4x> list;
    for (const char* c : columns) list.push_back({c, Param(row, c)});
    return list;
}

std::string MergeSQL(const TTable4x& t, TTypeLibWrite how) {
    std::string on, set, columns, values;
    for (const TColumn4x& c : t.match) {
        on += (on.empty() ? "" : " AND ") + ("T." + c.column) + " IS NOT DISTINCT FROM " + c.expr;
        columns += (columns.empty() ? "" : ", ") + c.column;
        values += (values.empty() ? "" : ", ") + c.expr;
    }
    for (const TColumn4x& c : t.set) {
        set += (set.empty() ? "" : ", ") + c.column + " = " + c.expr;
        columns += ", " + c.column;
        values += ", " + c.expr;
    }
    std::string sql = "MERGE INTO " + t.table + " T USING RDB$DATABASE ON (" + on + ")";
    if (how != TTypeLibWrite::InsertMissing && !set.empty()) sql += " WHEN MATCHED THEN UPDATE SET " + set;
    return sql + " WHEN NOT MATCHED THEN INSERT (" + columns + ") VALUES (" + values + ")";
}

// Whether sql names parameter :name (and not a longer name it begins).
bool UsesParam(const std::string& sql, const std::string& name) {
    const std::string token = ":" + name;
    for (size_t at = sql.find(token); at != std::string::npos; at = sql.find(token, at + 1)) {
        const size_t end = at + token.size();
        if (end == sql.size() || !(std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_')) return true;
    }
    return false;
}

// The step of a statement, with only the values it binds.
TTypeLibStep Step4x(const TTable4x& table, TTypeLibRow row, TTypeLibWrite how, const std::string& caption) {
    std::string sql = MergeSQL(table, how);
    std::erase_if(row, [&](const TTypeLibValue& v) { return !UsesParam(sql, v.column); });
    return {table.table, std::move(row), how, caption, std::move(sql)};
}

// The request's solution: NULL where the database lacks it (a script run
// elsewhere), so that nothing is written outside any solution.
const std::string kSolution = "(SELECT S.SOL_ID FROM SOLUTIONS S WHERE S.SOL_ID = :SOL_ID)";
const std::string kUserTemplates = "USER_TEMPLATES";

class TConverter {
public:
    TConverter(TIBSQL& library, int64_t solID, std::set<std::string>& leftOut)
        : q_(library), sol_(std::to_string(solID)), leftOut_(leftOut) {}

    void Add(const TTypeLibStep& step) {
        TTypeLibRow row = step.row;
        row.push_back({"SOL_ID", sol_, false});
        const std::string& t = step.table;
        if (t == "ICONS") {
            Push(step, row, {"ICONS", Copied(row, {"NAME"}), Copied(row, {"ICON_SMALL", "ICON_LARGE"})});
        } else if (t == "PROPERTIES") {
            Push(step, row,
                 {"PROPERTIES", Copied(row, {"NAME"}),
                  Copied(row, {"KIND", "SPECIAL_KIND", "EXTENSION", "FIXED_VALUES", "NOTE", "STATE_FLAG",
                               "SYSTEM_FLAG"})});
            CodeList(step);
        } else if (t == "RELATIONS") {
            Push(step, row,
                 {"RELATIONS", Copied(row, {"NAME"}), Copied(row, {"BIDIRECTIONAL", "NOTE", "STATE_FLAG", "SYSTEM_FLAG"})});
        } else if (t == "CLASSES") {
            Class(step, row);
        } else if (t == "CLASS_PROPS" || t == "CLASS_RELS") {
            ClassLink(step, row);
        } else if (t == "RELATION_PROPS") {
            Name(row, "RELATION_NAME", "RELATIONS", "RELATIONS");
            Name(row, "PROPERTY_NAME", "PROPERTIES", "PROPERTIES");
            Push(step, row,
                 {"RELATION_PROPS",
                  {{"RELATION_ID", Lookup(row, "RELATIONS", "RELATION_ID", "RELATION_NAME", false)},
                   {"PROPERTY_ID", Lookup(row, "PROPERTIES", "PROPERTY_ID", "PROPERTY_NAME", false)}},
                  Copied(row, {"DATA", "DATA_TO", "EXTENSION", "SC_FLAG", "SYSTEM_FLAG"})});
        } else if (t == "TEMPLATES") {
            Template(step, row);
        } else {
            throw EKxError("Component table " + t + " has no place in a database of version 4");
        }
    }

    std::vector<TTypeLibStep> Steps() { return std::move(steps_); }

private:
    void Class(const TTypeLibStep& step, TTypeLibRow& row) {
        Name(row, "PARENT_NAME", "CLASSES", "PARENT_CLASSES");
        Name(row, "ICON_NAME", "ICONS", "ICONS");
        std::vector<TColumn4x> set = Copied(row, {"NOTE", "FIXED_NAME", "STATE_FLAG", "SYSTEM_FLAG"});
        // A parent the solution lacks leaves the class at the top level.
        const std::string parent = Lookup(row, "CLASSES", "CLASS_ID", "PARENT_NAME", true);
        set.push_back({"PARENT_SOL_ID", parent == "NULL" ? parent : Lookup(row, "CLASSES", "SOL_ID", "PARENT_NAME", true)});
        set.push_back({"PARENT_ID", parent});
        set.push_back({"ICON_ID", Lookup(row, "ICONS", "ICON_ID", "ICON_NAME", false)});
        Push(step, row, {"CLASSES", {{"SOL_ID", kSolution}, {"NAME", Param(row, "NAME")}}, set});
    }

    // A property or relation link of a class.
    void ClassLink(const TTypeLibStep& step, TTypeLibRow& row) {
        const bool props = step.table == "CLASS_PROPS";
        Name(row, "CLASS_NAME", "CLASSES", "CLASSES");
        const std::string target = props ? "PROPERTIES" : "RELATIONS";
        const std::string id = props ? "PROPERTY_ID" : "RELATION_ID";
        Name(row, "TARGET_NAME", target, target);
        Push(step, row,
             {step.table,
              {{"CSOL_ID", ":SOL_ID"},
               {"CLASS_ID", Lookup(row, "CLASSES", "CLASS_ID", "CLASS_NAME", true)},
               {id, Lookup(row, target, id, "TARGET_NAME", false)}},
              props ? Copied(row, {"DATA", "DATA_TO", "EXTENSION", "SC_FLAG", "SYSTEM_FLAG"})
                    : Copied(row, {"SYSTEM_FLAG"})});
    }

    // The database keeps templates per solution, none of a user.
    void Template(const TTypeLibStep& step, const TTypeLibRow& row) {
        if (Param(row, "USER_NAME") != "NULL") {
            leftOut_.insert(kUserTemplates);
            return;
        }
        Push(step, row,
             {"TEMPLATES", {{"SOL_ID", kSolution}, {"NAME", Param(row, "NAME")}, {"EXTENSION", Param(row, "EXTENSION")}},
              Copied(row, {"TEMPLATE", "ATTRIBUTES", "SPECIAL"})});
    }

    void Push(const TTypeLibStep& from, TTypeLibRow row, const TTable4x& table) {
        steps_.push_back(Step4x(table, std::move(row), from.how, from.caption));
    }

    // Adds parameter param: the library's name of the table row that the
    // key columns <prefix>_DB, <prefix>_ID of row point to.
    void Name(TTypeLibRow& row, const std::string& param, const std::string& table, const std::string& prefix) {
        row.push_back({param, std::nullopt, false});
        const TRPL_KEY key = Key(row, prefix + "_DB", prefix + "_ID");
        if (key.IsEmpty()) return;
        const std::vector<TTypeLibRow> names =
            ReadTypeLibRows(q_, "SELECT NAME FROM " + table + " WHERE RPL_GUID_DB = :DB AND RPL_GUID_ID = :ID", key);
        if (!names.empty() && !names[0].empty()) row.back().value = names[0][0].value;
    }

    // The property's code list follows it, written as the property is.
    void CodeList(const TTypeLibStep& property) {
        const TRPL_KEY key = Key(property.row, "RPL_GUID_DB", "RPL_GUID_ID");
        const TTypeLibValue* name = nullptr;
        for (const TTypeLibValue& v : property.row)
            if (v.column == "NAME") name = &v;
        for (TTypeLibRow& row : ReadTypeLibRows(
                 q_, "SELECT * FROM PROPERTY_VALUES WHERE PROPERTIES_DB = :DB AND PROPERTIES_ID = :ID ORDER BY ORDER_ID",
                 key)) {
            row.push_back({"PROPERTY_NAME", name ? name->value : std::nullopt, false});
            const TTable4x table{"PROPERTY_VALUES",
                                 {{"PROPERTY_ID", Lookup(row, "PROPERTIES", "PROPERTY_ID", "PROPERTY_NAME", false)},
                                  {"DATA", Param(row, "DATA")}},
                                 Copied(row, {"DATA_TO", "EXTENSION", "SYSTEM_FLAG", "ORDER_ID"})};
            const std::string caption = "PROPERTY_VALUES " + std::to_string(key.DbID) + "," + std::to_string(key.ID);
            steps_.push_back(Step4x(table, std::move(row), property.how, caption));
        }
    }

    static TRPL_KEY Key(const TTypeLibRow& row, const std::string& db, const std::string& id) {
        TRPL_KEY key;
        for (const TTypeLibValue& v : row) {
            if (!v.value) continue;
            if (v.column == db) key.DbID = std::stoll(*v.value);
            if (v.column == id) key.ID = std::stoll(*v.value);
        }
        return key;
    }

    TIBSQL& q_;
    std::string sol_;
    std::set<std::string>& leftOut_;
    std::vector<TTypeLibStep> steps_;
};

}  // namespace

const std::set<std::string>& TypeLibNot4x() {
    static const std::set<std::string> sections = {"THEMES", "PROPERTY_THEMES", "RELATION_THEMES", "CLASS_THEMES",
                                                   "OBJECTS"};
    return sections;
}

std::string TypeLibLeftOutText(const std::set<std::string>& leftOut) {
    std::string kinds;
    const auto add = [&](const char* kind) { kinds += (kinds.empty() ? "" : ", ") + std::string(kind); };
    if (leftOut.contains("THEMES") || leftOut.contains("PROPERTY_THEMES") || leftOut.contains("RELATION_THEMES") ||
        leftOut.contains("CLASS_THEMES"))
        add("themes");
    if (leftOut.contains("OBJECTS")) add("data objects");
    if (leftOut.contains(kUserTemplates)) add("user templates");
    return kinds.empty() ? kinds : "Not imported into a database of version 4: " + kinds;
}

std::vector<TTypeLibStep> TypeLibSteps4x(TIBSQL& library, const std::vector<TTypeLibStep>& steps, int64_t solID,
                                         std::set<std::string>& leftOut) {
    TConverter converter(library, solID, leftOut);
    for (const TTypeLibStep& step : steps) converter.Add(step);
    return converter.Steps();
}

}  // namespace kx
