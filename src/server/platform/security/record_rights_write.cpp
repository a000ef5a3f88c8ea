// Changes of record rights on 3.x databases: the rows the rights dialog
// deletes, updates and inserts, and the copy of one record's rows to others.
#include <string>

#include "common/logging/errors.h"
#include "common/xml/xml_document.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/record_batch.h"
#include "server/platform/schema/schema_defs_sql.h"
#include "server/platform/security/security_admin.h"
#include "server/platform/security/security_engine4.h"

namespace kx {
namespace {

// The checks every change of rights starts with: a 3.x database, an
// administrator, a known table and a document that loads.
bool BeginRightsChange(TPlatform& p, std::string_view input, std::string_view table, TRightsTable& kind,
                       XmlDocument& document, std::string& errorText) {
    errorText.clear();
    if (!Require3x(p, errorText) || !RequireAdmin(p, errorText)) return false;
    if (!ParseRightsTable(table, kind)) {
        errorText = kInvalidParameterList;
        return false;
    }
    if (LoadRequestDocument(input, document)) return true;
    errorText = kInvalidRecordList;
    return false;
}

std::string RowKeyIs(const TRPL_KEY& key) {
    return "RPL_GUID_DB = " + SqlInt(key.DbID) + " and RPL_GUID_ID = " + SqlInt(key.ID);
}

std::string RecordIs(const TRightsStore& store, const TRPL_KEY& key) {
    const std::string record(store.record);
    return record + "_DB = " + SqlInt(key.DbID) + " and " + record + "_ID = " + SqlInt(key.ID);
}

// A right of a row: 0 or 1.
int64_t RowRight(const XmlNode& row, const char* column) {
    const int64_t value = ElementIntStrict(row, column);
    if (value != 0 && value != 1) throw EKxError(kInvalidRecordList);
    return value;
}

// The rights a row carries, as "column = value" pairs or as column and value lists.
struct TRowRights {
    std::string assignments, columns, values;
};
TRowRights RowRights(const TRightsStore& store, const XmlNode& row) {
    TRowRights out;
    for (const char* column : store.rights) {
        if (!row.child(column)) continue;
        const std::string value = SqlInt(RowRight(row, column));
        const char* sep = out.columns.empty() ? "" : ", ";
        out.assignments += sep + std::string(column) + " = " + value;
        out.columns += sep + std::string(column);
        out.values += sep + value;
    }
    return out;
}

// The rows of a section (DELETED, UPDATED, INSERTED) of the document.
template <class Row>
void EachSectionRow(const XmlDocument& document, std::string_view section, Row&& row) {
    const XmlNode rows = document.root().child(section);
    if (!rows) return;  // empty sections are left out
    for (const XmlNode& r : rows.children("R")) row(r);
}

void ApplyRights(TPlatform& p, const TRightsStore& store, const XmlDocument& document) {
    const std::string table(store.table), record(store.record);
    EachSectionRow(document, "DELETED", [&](const XmlNode& row) {
        if (ExecCount(p, "delete from " + table + " where " + RowKeyIs(RowKey3(row))) == 0)
            throw EKxError(kNoMatchingRecord);
    });
    EachSectionRow(document, "UPDATED", [&](const XmlNode& row) {
        const TRowRights rights = RowRights(store, row);
        if (rights.assignments.empty()) throw EKxError(kInvalidRecordList);
        if (ExecCount(p, "update " + table + " set " + rights.assignments + " where " + RowKeyIs(RowKey3(row))) == 0)
            throw EKxError(kNoMatchingRecord);
    });
    EachSectionRow(document, "INSERTED", [&](const XmlNode& row) {
        const TRPL_KEY group{ElementIntStrict(row, "SECURITY_GROUPS_DB"), ElementIntStrict(row, "SECURITY_GROUPS_ID")};
        if (group.IsEmpty()) throw EKxError(kInvalidRecordList);
        // An empty record key makes a default row, which names no record.
        const TRPL_KEY target{ElementIntStrict(row, record + "_DB"), ElementIntStrict(row, record + "_ID")};
        const TRowRights rights = RowRights(store, row);
        const std::string extra = rights.columns.empty() ? "" : ", ";
        ExecCount(p, "insert into " + table + " (SECURITY_GROUPS_DB, SECURITY_GROUPS_ID, " + record + "_DB, " +
                         record + "_ID" + extra + rights.columns + ") values (" + SqlKey(group) + ", " +
                         SqlKeyOrNull(target) + extra + rights.values + ")");
    });
}

void CopyRows(TPlatform& p, const TRightsStore& store, const TRPL_KEY& from, const TRPL_KEY& to) {
    const std::string table(store.table), record(store.record);
    ExecCount(p, "delete from " + table + " where " + RecordIs(store, to));
    const std::string rights = RightsColumns(store, "");
    ExecCount(p, "insert into " + table + " (SECURITY_GROUPS_DB, SECURITY_GROUPS_ID, " + record + "_DB, " + record +
                     "_ID, " + rights + ") select SECURITY_GROUPS_DB, SECURITY_GROUPS_ID, " + SqlKey(to) + ", " +
                     rights + " from " + table + " where " + RecordIs(store, from));
}

}  // namespace

bool TPlatform::SetSecurityForRecords(std::string_view input, const std::string& table, std::string& errorText) {
    TRightsTable kind;
    XmlDocument document;
    if (!BeginRightsChange(*this, input, table, kind, document, errorText)) return false;
    return RunInOwnTransaction(*this, errorText, false, [&] {
        ApplyRights(*this, RightsStore(kind), document);
        return true;
    });
}

bool TPlatform::CopySecurityRecords(std::string_view input, const std::string& kind, std::string& errorText) {
    if (Is4x()) {
        errorText.clear();
        return RequireAdmin(*this, errorText) && TSecurityEngine4(*this).CopyObjectRights(input, kind, errorText);
    }
    TRightsTable table;
    XmlDocument document;
    if (!BeginRightsChange(*this, input, kind, table, document, errorText)) return false;
    // Only objects and themes hold rows of their own.
    if (table != TRightsTable::Objects && table != TRightsTable::Themes) {
        errorText = kInvalidParameterList;
        return false;
    }
    const XmlNode source = document.root().child("COPY_FROM");
    const TRPL_KEY from = source && source.child("R") ? RowKey3(source.child("R")) : TRPL_KEY{};
    if (from.IsEmpty()) {
        errorText = kInvalidRecordList;
        return false;
    }
    return RunInOwnTransaction(*this, errorText, false, [&] {
        EachSectionRow(document, "COPY_TO", [&](const XmlNode& row) {
            const TRPL_KEY to = RowKey3(row);
            if (!to.IsEmpty() && to != from) CopyRows(*this, RightsStore(table), from, to);
        });
        return true;
    });
}

}  // namespace kx
