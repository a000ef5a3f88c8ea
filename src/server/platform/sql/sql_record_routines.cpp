#include "server/platform/sql/sql_record_routines.h"

#include <vector>

#include "common/text/base64.h"
#include "common/xml/xml_cdata.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/db/provider_abi.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/sql_field_types.h"
#include "server/platform/sql/sql_statement_text.h"

namespace kx {
namespace {

using T = TDataSetFieldType;

const std::string& CheckedName(const std::string& name) {
    if (!IsSqlIdentifier(name)) throw EDBError("Invalid name in SQL statement: '" + name + "'");
    return name;
}

bool InSkipList(std::string_view skip, std::string_view name) {
    size_t pos = 0;
    while (pos <= skip.size()) {
        size_t comma = skip.find(',', pos);
        if (comma == std::string_view::npos) comma = skip.size();
        if (skip.substr(pos, comma - pos) == name) return true;
        pos = comma + 1;
    }
    return false;
}

// The names of the fields that are not skipped.
std::vector<std::string> FieldNames(TIBSQL& sql, std::string_view skip) {
    std::vector<std::string> names;
    for (int i = 0; i < sql.FieldCount(); ++i) {
        std::string name = sql.Fields(i).GetName();
        if (!InSkipList(skip, name)) names.push_back(CheckedName(name));
    }
    return names;
}

std::string CheckedTable(std::string_view table) { return CheckedName(std::string(table)); }

// Writes a non-NULL value of the given type into element.
void SetElementValue(XmlNode element, TIBXSQLVAR& field, T type, bool asPlainText) {
    std::string buffer;
    if (asPlainText) {
        const T shown = type == T::Binary || type == T::Text ? T::String : type;
        element.setText(FieldDataSetValue(field, shown, buffer));
        return;
    }
    const std::string_view value = FieldDocumentValue(field, type, buffer);
    if (type == T::Text)
        SetCDataText(element, value);
    else if (type == T::Binary)
        SetCDataText(element, EncodeBase64(value));
    else
        element.setText(value);
}

}  // namespace

void SplitServerPath(std::string_view name, std::string& server, std::string& path) {
    const size_t first = name.find(':');
    if (first == std::string_view::npos || name.find(':', first + 1) == std::string_view::npos) {
        server = "localhost";
        path = std::string(name);
        return;
    }
    server = std::string(name.substr(0, first));
    path = std::string(name.substr(first + 1));
}

std::string BuildInsertSQL(TIBSQL& sql, std::string_view table, std::string_view skip) {
    std::string columns, values;
    for (const auto& name : FieldNames(sql, skip)) {
        if (!columns.empty()) {
            columns += ',';
            values += ',';
        }
        columns += name;
        values += ':' + name;
    }
    return "insert into " + CheckedTable(table) + "(" + columns + ") values(" + values + ")";
}

std::string BuildUpdateSQL(TIBSQL& sql, std::string_view table, std::string_view skip) {
    std::string assignments;
    for (const auto& name : FieldNames(sql, skip)) {
        if (!assignments.empty()) assignments += ", ";
        assignments += name + "=:" + name;
    }
    return "update " + CheckedTable(table) + " set " + assignments;
}

void CopyFieldsToParams(TIBSQL& source, TIBSQL& target) {
    TIBXSQLDA& params = target.Params();
    for (int i = 0; i < params.GetCount(); ++i) params[i].Clear();
    for (int i = 0; i < params.GetCount(); ++i) {
        TIBXSQLVAR& param = params[i];
        if (param.GetModified()) continue;  // set with a same-named one
        const int index = source.GetFieldIndex(param.GetName());
        if (index < 0) continue;
        TIBXSQLVAR& field = source.Fields(index);
        if (field.GetIsNull()) continue;
        const T type = FieldXMLType(field);
        std::string buffer;
        switch (type) {
        case T::Integer: param.SetAsInt64(field.GetAsInt64()); break;
        case T::Float: param.SetAsDouble(field.GetAsDouble()); break;
        case T::Date:
        case T::Time:
        case T::DateTime: param.SetAsDateTime(field.GetAsDateTime()); break;
        case T::Binary: param.SetAsBinary(field.GetAsString()); break;
        default: param.SetAsString(FieldDataSetValue(field, type, buffer)); break;
        }
    }
}

XmlNode FieldValueToXMLElement(int index, const XmlNode& parent, TIBSQL& sql, bool asPlainText,
                               bool withType) {
    if (index < 0 || index >= sql.FieldCount()) return {};
    TIBXSQLVAR& field = sql.Fields(index);
    const T type = FieldXMLType(field);
    const std::string name = field.GetName();
    XmlNode element = parent.child(name);
    if (!element) element = XmlNode(parent).appendChild(name);
    const bool isNull = field.GetIsNull();
    if (withType) {
        element.setAttr("type", DataSetTypeName(type));
        if (isNull)
            element.setAttr("isNull", "1");
        else
            element.removeAttr("isNull");
    } else {
        element.removeAttr("type");
        element.removeAttr("isNull");
    }
    if (isNull)
        SetCDataText(element, {}, /*remove=*/true);
    else
        SetElementValue(element, field, type, asPlainText);
    return element;
}

XmlNode RecordToXMLElement(const XmlNode& parent, TIBSQL& sql, bool withType) {
    XmlNode row = XmlNode(parent).appendChild("R");
    for (int i = 0; i < sql.FieldCount(); ++i) {
        TIBXSQLVAR& field = sql.Fields(i);
        const T type = FieldXMLType(field);
        XmlNode element = row.appendChild(field.GetName());
        const bool isNull = field.GetIsNull();
        if (withType) {
            element.setAttr("type", DataSetTypeName(type));
            if (isNull) element.setAttr("isNull", "1");
        }
        if (!isNull) SetElementValue(element, field, type, false);
    }
    return row;
}

}  // namespace kx
