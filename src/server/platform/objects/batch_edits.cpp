// Batch edits of many objects: each object passes the rights of its single
// write (the update right), one transaction per edit; rows that fail stay
// unchanged and are named in the warning.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/text/param_list.h"
#include "server/db/db_errors.h"
#include "server/platform/objects/batch_objects.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/objects/record_rights.h"
#include "server/platform/sql/record_batch.h"

namespace kx {

namespace {

// The name of the object at index: the first run of "#" becomes the
// counter, counting up from start, zero-padded to the run's length; without
// a run the counter is appended.
std::string CountedName(const std::string& pattern, int64_t start, int index) {
    std::string number = std::to_string(start + index);
    const size_t run = pattern.find('#');
    if (run == std::string::npos) return pattern + number;
    // The run ends at the next other character or at the end of the pattern: "Doc ##-#" has a run
    // of 2 at position 4, so 7 gives "Doc 07-#" and the later "#" stays. A number longer than the
    // run is kept whole: 123 gives "Doc 123-#".
    const size_t length = pattern.find_first_not_of('#', run) == std::string::npos
                              ? pattern.size() - run
                              : pattern.find_first_not_of('#', run) - run;
    if (number.size() < length) number.insert(0, length - number.size(), '0');
    return pattern.substr(0, run) + number + pattern.substr(run + length);
}

void SetName(TPlatform& p, const TRPL_KEY& key, const std::string& name) {
    TBoundSQL update(p,
                     p.Is4x() ? "update OBJECTS set NAME=:NAME where OBJECT_ID=:ID"
                              : "update OBJECTS set NAME=:NAME where RPL_GUID_DB=:DB and RPL_GUID_ID=:ID",
                     {});
    TIBSQL& q = update.Statement();
    q.ParamByName("NAME").SetAsString(name);
    q.ParamByName("ID").SetAsInt64(key.ID);
    if (!p.Is4x()) q.ParamByName("DB").SetAsInt64(key.DbID);
    const int64_t rows = update.Run().RowsAffected;
    q.Close();
    // Throwing reports one missing object: ApplyToBatchObjects catches it, adds the key to the
    // failures and goes on with the next row.
    if (rows == 0) throw EDBError(kNoMatchingRecord);
}

// The value one batch adds to each object, and when.
struct TValueToAdd {
    TRPL_KEY Property;
    std::string Data, DataTo, Extension;
    int Condition = 0;  // 0 fill an empty value or add, 1 add when missing, 2 always add
};

// Holds the platform and the value by reference, so both must outlive it; one adder serves all
// objects of a batch. Apply chooses between skipping, filling an existing row and inserting, and
// Write binds whichever statement was chosen.
class TValueAdder {
public:
    TValueAdder(TPlatform& p, const TValueToAdd& value) : p_(p), v_(value), v4_(p.Is4x()) {}

    void Apply(const TRPL_KEY& object) {
        // Checked before any value row is looked up or written. There is no result to test, so a
        // refusal has to arrive as an exception, which fails this object alone.
        CheckObjectWriteRight(p_, object);
        // Returning quietly still counts the object as done, so one that already has the property
        // causes no warning. Rows marked deleted do not count, as Owner asks for STATE_FLAG=0.
        if (v_.Condition == 1 && Count(object) > 0) return;
        int64_t empty = 0;
        if (v_.Condition == 0 && FindEmpty(object, empty)) {
            Write(v4_ ? "update OBJECT_PROPS set DATA=:DATA, DATA_TO=:DATA_TO, EXTENSION=:EXTENSION where OPROP_ID=:ID"
                      : "update OBJECT_PROPS set DATA=:DATA, DATA_TO=:DATA_TO, EXTENSION=:EXTENSION where "
                        "RPL_GUID_DB=:DB and RPL_GUID_ID=:ID",
                  {object.DbID, empty});
            return;
        }
        // Reached with Condition 2, with 1 when there is no live value, and with 0 when no empty
        // one was found.
        Write(v4_ ? "insert into OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA, DATA_TO, EXTENSION) values (:ID, :PROP, "
                    ":DATA, :DATA_TO, :EXTENSION)"
                  : "insert into OBJECT_PROPS (OBJECTS_DB, OBJECTS_ID, PROPERTIES_DB, PROPERTIES_ID, DATA, DATA_TO, "
                    "EXTENSION) values (:DB, :ID, :PROP_DB, :PROP, :DATA, :DATA_TO, :EXTENSION)",
              object);
    }

private:
    std::string Owner() const {
        return v4_ ? " where OBJECT_ID=:ID and PROPERTY_ID=:PROP and STATE_FLAG=0"
                   : " where OBJECTS_DB=:DB and OBJECTS_ID=:ID and PROPERTIES_DB=:PROP_DB and PROPERTIES_ID=:PROP and "
                     "STATE_FLAG=0";
    }
    int64_t Count(const TRPL_KEY& object) {
        int64_t n = 0;
        Select("select count(*) from OBJECT_PROPS" + Owner(), object, n);
        return n;
    }
    // Finds one live row of the property with neither text nor binary data; NULL and '' count
    // alike. EXTENSION is not looked at, so a row holding just that is taken too, and the update
    // in Apply replaces it.
    bool FindEmpty(const TRPL_KEY& object, int64_t& id) {
        return Select(std::string("select first 1 ") + (v4_ ? "OPROP_ID" : "RPL_GUID_ID") + " from OBJECT_PROPS" +
                          Owner() + " and coalesce(DATA, '')='' and coalesce(DATA_TO, '')='' and DATA_BINARY is null",
                      object, id);
    }
    bool Select(const std::string& sql, const TRPL_KEY& object, int64_t& value) {
        // The 4.x text from Owner names just :ID and :PROP, so the database parts are left out of
        // the binds.
        if (v4_) return SelectIntBound(p_, sql, {{"ID", object.ID}, {"PROP", v_.Property.ID}}, value);
        return SelectIntBound(p_, sql,
                              {{"ID", object.ID}, {"PROP", v_.Property.ID}, {"DB", object.DbID},
                               {"PROP_DB", v_.Property.DbID}},
                              value);
    }
    void Write(const std::string& sql, const TRPL_KEY& key) {
        TBoundSQL statement(p_, sql, {});
        TIBSQL& q = statement.Statement();
        // One binder serves four statement texts, so a name the text lacks is skipped. :ID is the
        // object in the inserts but the value row in the updates.
        for (auto [name, value] : {std::pair{"ID", key.ID}, std::pair{"DB", key.DbID},
                                   std::pair{"PROP", v_.Property.ID}, std::pair{"PROP_DB", v_.Property.DbID}})
            if (q.FindParam(name)) q.ParamByName(name).SetAsInt64(value);
        // These three names occur in all four texts and need no lookup first; an empty text is
        // stored as NULL.
        for (auto [name, value] : {std::pair{"DATA", &v_.Data}, std::pair{"DATA_TO", &v_.DataTo},
                                   std::pair{"EXTENSION", &v_.Extension}})
            if (value->empty())
                q.ParamByName(name).SetNull();
            else
                q.ParamByName(name).SetAsString(*value);
        statement.Run();
        q.Close();
    }

    TPlatform& p_;
    const TValueToAdd& v_;
    bool v4_;
};

// Marks deleted, on each object, the live rows that meet where.
bool MarkOnObjects(TPlatform& p, std::string_view input, const TOwnedRows& rows, const TBoundParts& where,
                   std::string& message, std::string& errorText, std::string& warning) {
    // Deleting is an update of the flag, and the rows stay in the table. UpdateOwnedRows starts
    // from STATE_FLAG=0, so rows already marked are neither touched nor counted again.
    TBoundParts deleted(p.Is4x());
    deleted.Assignment("STATE_FLAG=1");
    return ChangeEachObject(
        p, input, [&](const TRPL_KEY& object) { return UpdateOwnedRows(p, rows, object, deleted, where); }, message,
        errorText, warning);
}

}  // namespace

bool TPlatform::DeleteObjectsProperty(const std::string& params, std::string_view input, std::string& message,
                                      std::string& errorText, std::string& warning) {
    const StringList list = ParseParamsText(params);
    const bool v4 = Is4x();
    TBoundParts where(v4);
    const TRPL_KEY property = ParamKey(list, "PropDB", "PropID");
    // An empty key puts no property condition in the statement; if no value parts are given
    // either, every live value of each object is marked.
    if (!property.IsEmpty()) where.KeyIs(PropertyColumns(v4).Db, PropertyColumns(v4).Id, property, "PROP");
    // With the empty prefix the parameters are plain Data, DataTo and Extension. One given as
    // empty text selects rows without that part, while one left out sets no condition.
    AddValueFilters(list, "", where);
    return MarkOnObjects(*this, input, ObjectValueRows(v4), where, message, errorText, warning);
}

bool TPlatform::DeleteObjectsRelation(const std::string& params, std::string_view input, std::string& message,
                                      std::string& errorText, std::string& warning) {
    const StringList list = ParseParamsText(params);
    const bool v4 = Is4x();
    TBoundParts where(v4);
    const TRPL_KEY target = ParamKey(list, "ObjToDB", "ObjToID");
    const TRPL_KEY type = ParamKey(list, "RelTypeDB", "RelTypeID");
    // Here a negative database id selects the empty links, while ChangeObjectsRelation uses id 0
    // for them. An empty key that is not negative leaves the target open.
    if (target.DbID < 0)  // the no-target choice: empty links
        where.Condition(TargetColumns(v4).Id + " is null");
    else if (!target.IsEmpty())
        where.KeyIs(TargetColumns(v4).Db, TargetColumns(v4).Id, target, "TARGET");
    if (!type.IsEmpty()) where.KeyIs(RelationColumns(v4).Db, RelationColumns(v4).Id, type, "REL");
    return MarkOnObjects(*this, input, ObjectLinkRows(v4), where, message, errorText, warning);
}

bool TPlatform::AddObjectsProperty(const std::string& params, std::string_view input, std::string& errorText,
                                   std::string& warning) {
    XmlDocument document;
    if (!StartBatchEdit(input, document, errorText, warning)) return false;
    const StringList list = ParseParamsText(params);
    // Text that is no number reads as 0, so an empty Condition means fill or add, while an empty
    // PropID is refused below.
    const auto number = [&](const char* name) { return std::strtoll(ParamValue(list, name).c_str(), nullptr, 10); };
    TValueToAdd value;
    value.Property = {number("PropDB"), number("PropID")};
    value.Data = ParamValue(list, "Data");
    value.DataTo = ParamValue(list, "DataTo");
    value.Extension = ParamValue(list, "Extension");
    value.Condition = static_cast<int>(number("Condition"));
    if (value.Property.ID == 0 || value.Condition < 0 || value.Condition > 2) {
        errorText = "Invalid parameter list";
        return false;
    }
    TValueAdder adder(*this, value);
    TBatchOutcome outcome;
    if (!ApplyToBatchObjects(*this, document, 0, [&](const TBatchObject& object) { adder.Apply(object.Key); },
                             outcome, errorText))
        return false;
    return BatchResult(outcome, errorText, warning);
}

bool TPlatform::RenameObjects(const std::string& name, const std::string* counter, std::string_view input,
                              std::string& errorText, std::string& warning) {
    XmlDocument document;
    if (!StartBatchEdit(input, document, errorText, warning)) return false;
    // Without a counter all objects get the same name and any "#" in it stays as it is.
    const int64_t start = counter ? std::strtoll(counter->c_str(), nullptr, 10) : 0;
    TBatchOutcome outcome;
    const bool ok = ApplyToBatchObjects(
        *this, document, 0,
        [&](const TBatchObject& object) {
            CheckObjectWriteRight(*this, object.Key);
            // Index counts rows of the request, failed ones included. With "Part ##" and counter
            // 5, three objects become Part 05, Part 06 and Part 07; if the second fails, it keeps
            // its name and 06 stays unused.
            SetName(*this, object.Key, counter ? CountedName(name, start, object.Index) : name);
        },
        outcome, errorText);
    // When the batch itself failed, errorText already holds the reason and the outcome must not be
    // judged.
    return ok && BatchResult(outcome, errorText, warning);
}

}  // namespace kx
