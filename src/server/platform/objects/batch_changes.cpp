// Batch changes of the values and links of many objects: the rows of each
// object that meet the old parts the request gives take the new parts, one
// transaction per edit, each object with its update right.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/text/param_list.h"
#include "server/platform/objects/batch_objects.h"
#include "server/platform/schema/schema_defs_sql.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

// A target pair of a link edit: missing, the empty link (id 0: the
// no-target choice) or an object.
std::optional<TRPL_KEY> TargetParam(const StringList& list, const char* db, const char* id) {
    if (!FindParamValue(list, id)) return std::nullopt;
    TRPL_KEY key = ParamKey(list, db, id);
    if (key.ID == 0) key = {};
    return key;
}

// Whether the object has a live value of the property.
bool HasValue(TPlatform& p, const TRPL_KEY& object, const TRPL_KEY& property) {
    return p.Is4x()
               ? ExistsBound(p,
                             "select 1 from OBJECT_PROPS where STATE_FLAG=0 and OBJECT_ID=:OBJ and "
                             "PROPERTY_ID=:PROP",
                             {{"OBJ", object.ID}, {"PROP", property.ID}})
               : ExistsBound(
                     p,
                     "select 1 from OBJECT_PROPS where STATE_FLAG=0 and OBJECTS_DB=:OBJ_DB and "
                     "OBJECTS_ID=:OBJ and PROPERTIES_DB=:PROP_DB and PROPERTIES_ID=:PROP",
                     {{"OBJ_DB", object.DbID}, {"OBJ", object.ID}, {"PROP_DB", property.DbID}, {"PROP", property.ID}});
}

// A new value row of the property on the object, from the new parts (else
// the old parts) of the request.
int64_t CreateValue(TPlatform& p, const TRPL_KEY& object, const TRPL_KEY& property, const StringList& list) {
    const bool v4 = p.Is4x();
    const auto part = [&](const char* name) {
        const auto value = ValuePart(list, std::string("New") + name);
        return value ? *value : ValuePart(list, std::string("Old") + name).value_or("");
    };
    TBoundSQL insert(
        p,
        v4 ? "insert into OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA, DATA_TO, EXTENSION) values (:OBJ, "
             ":PROP, :DATA, :DATA_TO, :EXTENSION)"
           : "insert into OBJECT_PROPS (OBJECTS_DB, OBJECTS_ID, PROPERTIES_DB, PROPERTIES_ID, DATA, DATA_TO, "
             "EXTENSION) values (:OBJ_DB, :OBJ, :PROP_DB, :PROP, :DATA, :DATA_TO, :EXTENSION)",
        {});
    TIBSQL& q = insert.Statement();
    q.ParamByName("OBJ").SetAsInt64(object.ID);
    q.ParamByName("PROP").SetAsInt64(property.ID);
    if (!v4) {
        q.ParamByName("OBJ_DB").SetAsInt64(object.DbID);
        q.ParamByName("PROP_DB").SetAsInt64(property.DbID);
    }
    for (const auto& [name, column] :
         {std::pair{"Data", "DATA"}, std::pair{"DataTo", "DATA_TO"}, std::pair{"Extension", "EXTENSION"}}) {
        const std::string value = part(name);
        if (value.empty())
            q.ParamByName(column).SetNull();
        else
            q.ParamByName(column).SetAsString(value);
    }
    const int64_t rows = insert.Run().RowsAffected;
    q.Close();
    return rows;
}

// Both changes: without a new part the request is invalid.
bool ChangeMatching(TPlatform& p, std::string_view input, const TBoundParts& set,
                    const std::function<int64_t(const TRPL_KEY&)>& change, std::string& message,
                    std::string& errorText, std::string& warning) {
    if (!set.Empty()) return ChangeEachObject(p, input, change, message, errorText, warning);
    message.clear();
    warning.clear();
    errorText = kInvalidParameterList;
    return false;
}

}  // namespace

bool TPlatform::ChangeObjectsProperty(const std::string& params, std::string_view input, std::string& message,
                                      std::string& errorText, std::string& warning) {
    const StringList list = ParseParamsText(params);
    const bool v4 = Is4x();
    const TKeyColumns columns = PropertyColumns(v4);
    TBoundParts where(v4), set(v4);
    const TRPL_KEY oldProperty = ParamKey(list, "OldPropDB", "OldPropID");
    const TRPL_KEY newProperty = ParamKey(list, "NewPropDB", "NewPropID");
    if (!oldProperty.IsEmpty()) where.KeyIs(columns.Db, columns.Id, oldProperty, "OLD_PROP");
    AddValueFilters(list, "Old", where);
    if (!newProperty.IsEmpty()) set.SetKey(columns.Db, columns.Id, newProperty, "NEW_PROP");
    AddValueAssignments(list, "New", set);
    // A value is made only where the property is named and the object has
    // none of it at all.
    const bool create = ParamValue(list, "CreateIfNeed") == "1" && !oldProperty.IsEmpty();
    return ChangeMatching(
        *this, input, set,
        [&](const TRPL_KEY& object) {
            const int64_t changed = UpdateOwnedRows(*this, ObjectValueRows(v4), object, set, where);
            if (changed > 0 || !create || HasValue(*this, object, oldProperty)) return changed;
            return CreateValue(*this, object, newProperty.IsEmpty() ? oldProperty : newProperty, list);
        },
        message, errorText, warning);
}

bool TPlatform::ChangeObjectsRelation(const std::string& params, std::string_view input, std::string& message,
                                      std::string& errorText, std::string& warning) {
    const StringList list = ParseParamsText(params);
    const bool v4 = Is4x();
    const TKeyColumns target = TargetColumns(v4), type = RelationColumns(v4);
    TBoundParts where(v4), set(v4);
    if (const auto old = TargetParam(list, "OldObjDB", "OldObjID")) {
        if (old->IsEmpty())
            where.Condition(target.Id + " is null");
        else
            where.KeyIs(target.Db, target.Id, *old, "OLD_TARGET");
    }
    const TRPL_KEY oldType = ParamKey(list, "OldRelDB", "OldRelID");
    if (oldType.ID != 0) where.KeyIs(type.Db, type.Id, oldType, "OLD_REL");
    if (const auto fresh = TargetParam(list, "NewObjDB", "NewObjID"))
        set.SetKey(target.Db, target.Id, *fresh, "NEW_TARGET");
    const TRPL_KEY newType = ParamKey(list, "NewRelDB", "NewRelID");
    if (newType.ID != 0) set.SetKey(type.Db, type.Id, newType, "NEW_REL");
    return ChangeMatching(
        *this, input, set,
        [&](const TRPL_KEY& object) { return UpdateOwnedRows(*this, ObjectLinkRows(v4), object, set, where); }, message,
        errorText, warning);
}

}  // namespace kx
