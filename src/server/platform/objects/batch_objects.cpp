/*
 * Runs one change over the objects listed in an XML request and builds the SQL parts such changes
 * share. A request is loaded by StartBatchEdit, then ApplyToBatchObjects calls the given function
 * for each row inside one transaction and gathers the outcome, which BatchResult turns into an
 * error or a warning. ChangeEachObject joins these steps for row updates, adding the right check.
 * TBoundParts collects conditions or assignments together with their values, and UpdateOwnedRows
 * makes one statement of two such sets.
 */
#include "server/platform/objects/batch_objects.h"

#include <cstdlib>

#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "server/db/db_errors.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/objects/record_rights.h"

namespace kx {

bool LoadBatchObjects(std::string_view bytes, XmlDocument& document) {
    // A child of any name is enough here. A document without R rows therefore passes and becomes a
    // batch of zero objects, which BatchResult accepts.
    return LoadRequestDocument(bytes, document) && document.root().child();
}

bool StartBatchEdit(std::string_view input, XmlDocument& document, std::string& errorText, std::string& warning) {
    errorText.clear();
    warning.clear();
    if (LoadBatchObjects(input, document)) return true;
    errorText = "Invalid XML";
    return false;
}

bool ApplyToBatchObjects(TPlatform& p, const XmlDocument& document, int64_t defaultSolID,
                         const std::function<void(const TBatchObject&)>& write, TBatchOutcome& outcome,
                         std::string& errorText) {
    errorText.clear();
    try {
        TOwnTransaction tr(p);
        const bool v4 = p.Is4x();
        for (const XmlNode& row : document.root().children("R")) {
            TBatchObject object;
            // Counted before the write, so failed objects keep their place in the numbering and in
            // the total.
            object.Index = outcome.Rows++;
            if (v4) {
                const int64_t sol = ElementInt(row, "SOL_ID");
                object.SolID = sol != 0 ? sol : defaultSolID;
                object.Key = {object.SolID, ElementInt(row, "OBJECT_ID")};
            } else {
                object.SolID = defaultSolID;
                object.Key = RowKey3(row);
            }
            // A failure is noted and the loop goes on in the same transaction. Nothing here takes
            // back what write did before it threw, so write should do its checks before its
            // changes.
            try {
                write(object);
                ++outcome.Done;
            } catch (const std::exception& e) {
                outcome.LastError = OneLineError(e.what());
                // The separator is a backslash and an n, two characters, so the text stays on one
                // line.
                if (!outcome.Failures.empty()) outcome.Failures += "\\n";
                outcome.Failures += "key=" + std::to_string(object.Key.DbID) + "," + std::to_string(object.Key.ID) +
                                    ": " + outcome.LastError;
            }
        }
        return tr.Finish(true, errorText);
    } catch (const std::exception& e) {
        errorText = OneLineError(e.what());
        return false;
    }
}

std::string BatchWarning(const TBatchOutcome& outcome) {
    if (outcome.Done == outcome.Rows) return {};
    // With three objects and one refused, this starts with "rowsAffected 2/3", followed by the
    // failed key and its error. The numbers are objects, not table rows.
    return "rowsAffected " + std::to_string(outcome.Done) + "/" + std::to_string(outcome.Rows) + "\\n" +
           outcome.Failures;
}

bool BatchResult(const TBatchOutcome& outcome, std::string& errorText, std::string& warning) {
    // The edit fails as a whole only when there were objects and none succeeded.
    if (outcome.Done == 0 && outcome.Rows > 0) {
        errorText = outcome.LastError;
        return false;
    }
    warning = BatchWarning(outcome);
    return true;
}

TRPL_KEY ParamKey(const std::vector<std::string>& params, const char* db, const char* id) {
    return {std::strtoll(ParamValue(params, db).c_str(), nullptr, 10),
            std::strtoll(ParamValue(params, id).c_str(), nullptr, 10)};
}

void TBoundParts::KeyIs(const std::string& db, const std::string& id, const TRPL_KEY& key, const std::string& name) {
    // 4.x tables are keyed by the id alone. On 3.x the name PROP gives two parameters, :PROP_DB
    // and :PROP.
    if (!v4_) {
        Condition(db + "=:" + name + "_DB");
        ints_.emplace_back(name + "_DB", key.DbID);
    }
    Condition(id + "=:" + name);
    ints_.emplace_back(name, key.ID);
}

void TBoundParts::TextIs(const std::string& column, const std::string& value) {
    // NULL and '' match alike. The value is bound as text even when empty, because a comparison
    // with NULL would match no row.
    Condition("coalesce(" + column + ", '')=:" + column);
    texts_.push_back({column, value, false});
}

void TBoundParts::SetKey(const std::string& db, const std::string& id, const TRPL_KEY& key, const std::string& name) {
    // An empty key clears the link: its columns are set to NULL, not 0.
    const auto value = [&](int64_t part) { return key.IsEmpty() ? std::nullopt : std::optional<int64_t>(part); };
    if (!v4_) {
        Assign(db + "=:" + name + "_DB");
        ints_.emplace_back(name + "_DB", value(key.DbID));
    }
    Assign(id + "=:" + name);
    ints_.emplace_back(name, value(key.ID));
}

void TBoundParts::SetText(const std::string& column, const std::string& value) {
    // The SET_ prefix keeps the new value apart from TextIs, which uses the bare column name: one
    // statement can hold both :DATA and :SET_DATA.
    Assign(column + "=:SET_" + column);
    texts_.push_back({"SET_" + column, value, true});
}

void TBoundParts::Bind(TIBSQL& q) const {
    for (const auto& [name, value] : ints_)
        if (value)
            q.ParamByName(name).SetAsInt64(*value);
        else
            q.ParamByName(name).SetNull();
    for (const TText& text : texts_)
        if (text.Value.empty() && text.NullWhenEmpty)
            q.ParamByName(text.Name).SetNull();
        else
            q.ParamByName(text.Name).SetAsString(text.Value);
}

int64_t UpdateOwnedRows(TPlatform& p, const TOwnedRows& rows, const TRPL_KEY& object, const TBoundParts& set,
                        const TBoundParts& where) {
    // The set must hold at least one assignment, or the statement is not valid SQL; ChangeMatching
    // refuses an empty one beforehand.
    std::string sql = "update " + rows.Table + " set " + set.Sql() + " where STATE_FLAG=0";
    sql += p.Is4x() ? " and " + rows.OwnerId + "=:OBJ"
                    : " and " + rows.OwnerDb + "=:OBJ_DB and " + rows.OwnerId + "=:OBJ";
    // The conditions follow the owner test directly, so their text has to bring its own leading
    // "and". Both sets are bound on this one statement and must not share parameter names.
    TBoundSQL statement(p, sql + where.Sql(), {});
    TIBSQL& q = statement.Statement();
    q.ParamByName("OBJ").SetAsInt64(object.ID);
    if (!p.Is4x()) q.ParamByName("OBJ_DB").SetAsInt64(object.DbID);
    set.Bind(q);
    where.Bind(q);
    const int64_t changed = statement.Run().RowsAffected;
    q.Close();
    return changed;
}

// The database column is named for 4.x too, but UpdateOwnedRows reads it on 3.x only.
TOwnedRows ObjectValueRows(bool v4) { return {"OBJECT_PROPS", "OBJECTS_DB", v4 ? "OBJECT_ID" : "OBJECTS_ID"}; }
TOwnedRows ObjectLinkRows(bool v4) {
    return {"OBJECT_RELS", "OBJECTS_DB_FROM", v4 ? "OBJECT_ID_FROM" : "OBJECTS_ID_FROM"};
}
TKeyColumns PropertyColumns(bool v4) { return {"PROPERTIES_DB", v4 ? "PROPERTY_ID" : "PROPERTIES_ID"}; }
TKeyColumns RelationColumns(bool v4) { return {"RELATIONS_DB", v4 ? "RELATION_ID" : "RELATIONS_ID"}; }
TKeyColumns TargetColumns(bool v4) { return {"OBJECTS_DB_TO", v4 ? "OBJECT_ID_TO" : "OBJECTS_ID_TO"}; }

// No value means the part was not given; an empty string means it was given as empty, which
// filters for empty rows or clears the column.
std::optional<std::string> ValuePart(const std::vector<std::string>& params, const std::string& name) {
    const auto value = FindParamValue(params, name);
    if (!value) return std::nullopt;
    return DequoteStr(*value);
}

namespace {

// Calls part(column, value) for each value part the request gives.
template <class Part> bool ForEachValuePart(const std::vector<std::string>& params, const std::string& prefix,
                                            Part&& part) {
    bool any = false;
    for (const auto& [pair, column] : {std::pair{"Data", "DATA"}, std::pair{"DataTo", "DATA_TO"},
                                       std::pair{"Extension", "EXTENSION"}})
        if (const auto value = ValuePart(params, prefix + pair)) {
            part(column, *value);
            any = true;
        }
    return any;
}

}  // namespace

bool AddValueFilters(const std::vector<std::string>& params, const std::string& prefix, TBoundParts& where) {
    return ForEachValuePart(params, prefix, [&](const char* column, const std::string& value) {
        where.TextIs(column, value);
    });
}

bool AddValueAssignments(const std::vector<std::string>& params, const std::string& prefix, TBoundParts& set) {
    return ForEachValuePart(params, prefix, [&](const char* column, const std::string& value) {
        set.SetText(column, value);
    });
}

bool ChangeEachObject(TPlatform& p, std::string_view input, const std::function<int64_t(const TRPL_KEY&)>& change,
                      std::string& message, std::string& errorText, std::string& warning) {
    message.clear();
    XmlDocument document;
    if (!StartBatchEdit(input, document, errorText, warning)) return false;
    int64_t changed = 0;
    TBatchOutcome outcome;
    if (!ApplyToBatchObjects(
            p, document, 0,
            [&](const TBatchObject& object) {
                CheckObjectWriteRight(p, object.Key);
                // Adds table rows, whereas the outcome counts objects: three objects changing 2, 0
                // and 4 rows give "rowsAffected 6" and no warning.
                changed += change(object.Key);
            },
            outcome, errorText))
        return false;
    message = "rowsAffected " + std::to_string(changed);
    return BatchResult(outcome, errorText, warning);
}

}  // namespace kx
