#include "schemer/solution_query.h"

#include <cstdio>

#include "common/text/date_time.h"
#include "schemer/command_nodes.h"
#include "server/db/ib_sql.h"
#include "server/db/provider_abi.h"

namespace kx::schemer {

namespace {

bool IsIntegerField(const TIBXSQLVAR& field) {
    switch (field.GetDataType() & 0x7F) {
    case KX_DT_SMALLINT:
    case KX_DT_INTEGER:
    case KX_DT_WORD:
    case KX_DT_AUTOINC:
    case KX_DT_LARGEINT:
        return true;
    default:
        return false;
    }
}

TFieldSubType SubTypeOfField(const TIBXSQLVAR& field, bool& textBlobTaken) {
    if (IsIntegerField(field)) return fstN;
    if (!field.IsBlob()) return fstQT;
    const std::string name = field.GetName();
    if (!textBlobTaken && (name == "NOTE" || name == "DESCRIPTION")) {
        textBlobTaken = true;
        return fstCB;
    }
    return fstEB;
}

// Dates and times in the form documents carry them ("d.m.y h:n:s.z", the
// form the installation compares last-update times in).
std::string DocumentTimeText(const TIBXSQLVAR& field) {
    const int type = field.GetDataType() & 0x7F;
    const DateTimeParts p = DecodeDateTime(field.GetAsDateTime());
    char date[16], time[24];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", p.day, p.month, p.year);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    std::string text = type == KX_DT_DATE ? date : type == KX_DT_TIME ? time : std::string(date) + " " + time;
    if (type != KX_DT_DATE && p.msec != 0) {
        std::snprintf(time, sizeof time, ".%03d", p.msec);
        text += time;
    }
    return text;
}

std::string ValueText(TIBXSQLVAR& field) {
    switch (field.GetDataType() & 0x7F) {
    case KX_DT_DATE:
    case KX_DT_TIME:
    case KX_DT_DATETIME:
        return DocumentTimeText(field);
    default:
        return field.GetAsString();
    }
}

}  // namespace

std::unique_ptr<TDataNode> CreateFromQuery(TDataNodes& table, TIBSQL& query) {
    const std::string& itemName = table.ItemName();
    const TNodeClass* cls = FindNodeClass(itemName);
    std::unique_ptr<TBaseDataNode> node = cls && !cls->table ? cls->create(&table, itemName)
                                                             : std::make_unique<TDataNode>(&table, itemName);
    std::unique_ptr<TDataNode> record(static_cast<TDataNode*>(node.release()));
    for (const auto& field : table.Fields()) {
        TIBXSQLVAR& value = query.FieldByName(field.name);
        if (value.GetIsNull()) {
            record->SetValue(field.name, std::nullopt);
            continue;
        }
        if (field.type == fstEB) {
            record->SetBlob(field.name, value.GetAsString());
            continue;
        }
        record->SetValue(field.name, ValueText(value));
    }
    return record;
}

void InitFromQuery(TDataNodes& table, TIBSQL& query) {
    // Command elements carry no rows of a table.
    if (dynamic_cast<const TCommandNodes*>(&table))
        throw EAssertionFailed("CreateFromQuery is not supported by " + table.ElementName() + ".");
    bool textBlobTaken = false;
    for (const auto& f : table.Fields())
        if (f.type == fstCB) textBlobTaken = true;
    for (int i = 0; i < query.FieldCount(); ++i) {
        TIBXSQLVAR& field = query.Fields(i);
        if (!table.FieldType(field.GetName()))
            table.DeclareField(field.GetName(), SubTypeOfField(field, textBlobTaken));
    }
    for (; !query.Eof(); query.Next()) {
        std::unique_ptr<TDataNode> record = CreateFromQuery(table, query);
        const std::string key = record->KeyText();
        table.Add(std::move(record), key);
    }
}

}  // namespace kx::schemer
