// Offered values of a filled object form's property entries.
#include "server/platform/forms/object_form_lists.h"

#include <algorithm>
#include <string>

#include "common/templates/forms/form_template.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/forms/object_form_sql.h"

namespace kx {
namespace {

// The code-list type of a property; empty when it has none (or the database
// is older than code lists).
std::string RegTypeOf(TPlatform& p, int64_t propertyID) {
    if (!p.IsDBVersionAtLeast(4, 0, 0, 4)) return {};
    std::string type;
    ForEachRow(p, "select REG_TYPE_ID from PROPERTIES where PROPERTY_ID = " + SqlInt(propertyID), [&](TIBSQL& q) {
        if (!q.Fields(0).GetIsNull()) type = q.Fields(0).GetAsTrimString();
    });
    return type;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void FillOfferedValues(TPlatform& platform, const TUserFormTemplate& form, XmlNode entry, int64_t propertyID) {
    const std::string regType = RegTypeOf(platform, propertyID);
    XmlNode values = entry.appendChild("VALUES");
    values.setAttr("key_db", entry.attr("key_db", "0"));
    values.setAttr("key_id", std::to_string(propertyID));
    if (!regType.empty()) {
        entry.setAttr("reg_type_id", regType);
        values.setAttr("reg_type_id", regType);
    }
    const bool cached = regType.empty() ? Listed(form.CachedPropValues(), std::to_string(propertyID))
                                        : Listed(form.CachedRelValues(), regType);
    if (cached) {
        values.setAttr("data", "cache");
        return;
    }
    const std::string sql =
        regType.empty()
            ? "select PVALUE_ID, ORDER_ID, LAST_UPDATE, DATA, DATA_TO, EXTENSION, SYSTEM_FLAG from PROPERTY_VALUES "
              "where PROPERTY_ID = " + SqlInt(propertyID) + " order by ORDER_ID"
            : "select * from REG_LIST where TYPE_ID = " + regType + " order by LIST_ID";
    ForEachRow(platform, sql, [&](TIBSQL& q) { AppendFormRow(values, q); });
}

}  // namespace kx
