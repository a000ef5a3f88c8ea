// The solution library's file, its connection and the statements that write
// its rows into a database.
#include "server/platform/solutions/type_lib.h"

#include <filesystem>

#include "common/logging/errors.h"
#include "common/text/param_list.h"
#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"
#include "server/platform/platform.h"

namespace kx {

bool IsTypeLibLangID(std::string_view langID) {
    if (langID.empty() || langID.size() > 8) return false;
    for (char c : langID)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

std::string TypeLibDatabaseFile(const std::string& folder, std::string_view langID) {
    std::string name(langID);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return folder + name + ".fdb";
}

std::string TypeLibLangID(const std::string& params, std::string& errorText) {
    const std::string langID = ParamValue(ParseParamsText(params), "langid");
    if (IsTypeLibLangID(langID)) return langID;
    errorText = "Invalid language id \"" + langID + "\"";
    return {};
}

TTypeLibConnection::TTypeLibConnection(TPlatform& platform, std::string_view langID) : p_(platform) {
    const std::string file = TypeLibDatabaseFile(p_.LibraryFolder, langID);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw EKxError("Solution library for language " + std::string(langID) + " not found");
    p_.LibraryDatabase = std::make_unique<TIBDatabase>();
    p_.LibraryTransaction = std::make_unique<TIBTransaction>(p_.LibraryDatabase.get());
    p_.LibraryDatabase->Params = p_.Database->Params;
    p_.LibraryDatabase->SetDatabaseName(file);
    p_.LibraryDatabase->Open();
    p_.LibraryTransaction->StartTransaction();
    p_.LibraryQuery = std::make_unique<TIBSQL>(p_.LibraryDatabase.get(), p_.LibraryTransaction.get());
}

TTypeLibConnection::~TTypeLibConnection() {
    // The library is only read: its transaction ends without changes.
    p_.LibraryQuery.reset();
    if (p_.LibraryTransaction && p_.LibraryTransaction->GetInTransaction()) p_.LibraryTransaction->Rollback();
    p_.LibraryTransaction.reset();
    if (p_.LibraryDatabase) p_.LibraryDatabase->Close();
    p_.LibraryDatabase.reset();
}

TIBSQL& TTypeLibConnection::Query() { return *p_.LibraryQuery; }

namespace {

std::string ValueText(const TTypeLibValue& v) { return v.value ? ":" + v.column : std::string("NULL"); }

// The parent of a tree row, kept only when the receiving database holds it:
// a row under a parent it lacks would hang outside the tree, so it goes to
// the top level instead.
std::string TreeParentValue(const std::string& table, const TTypeLibValue& v) {
    for (const char* parent : {"PARENT_CLASSES", "PARENT_OBJECTS"}) {
        const std::string prefix = parent;
        if (v.column != prefix + "_DB" && v.column != prefix + "_ID") continue;
        if (!v.value || "PARENT_" + table != prefix) break;
        const std::string own = v.column.back() == 'B' ? "RPL_GUID_DB" : "RPL_GUID_ID";
        return "(SELECT P." + own + " FROM " + table + " P WHERE P.RPL_GUID_DB = :" + prefix +
               "_DB AND P.RPL_GUID_ID = :" + prefix + "_ID)";
    }
    return ValueText(v);
}

std::string ColumnList(const std::string& table, const TTypeLibRow& row, bool values) {
    std::string text;
    for (const TTypeLibValue& v : row) {
        if (!text.empty()) text += ", ";
        text += values ? TreeParentValue(table, v) : v.column;
    }
    return text;
}

const TTypeLibValue* Find(const TTypeLibRow& row, std::string_view column) {
    for (const TTypeLibValue& v : row)
        if (v.column == column) return &v;
    return nullptr;
}

std::string Matches(const TTypeLibRow& row, std::initializer_list<std::string_view> columns) {
    std::string text;
    for (std::string_view c : columns) {
        const TTypeLibValue* v = Find(row, c);
        if (!text.empty()) text += " AND ";
        text += "T." + std::string(c) + " IS NOT DISTINCT FROM " + (v ? ValueText(*v) : std::string("NULL"));
    }
    return text;
}

}  // namespace

std::string TypeLibWriteSQL(const std::string& table, const TTypeLibRow& row, TTypeLibWrite how) {
    const std::string insert = "INSERT (" + ColumnList(table, row, false) + ") VALUES (" + ColumnList(table, row, true) + ")";
    switch (how) {
    case TTypeLibWrite::Upsert:
        return "UPDATE OR INSERT INTO " + table + " (" + ColumnList(table, row, false) + ") VALUES (" +
               ColumnList(table, row, true) + ") MATCHING (RPL_GUID_DB, RPL_GUID_ID)";
    case TTypeLibWrite::InsertMissing:
        return "MERGE INTO " + table + " T USING RDB$DATABASE ON (" + Matches(row, {"RPL_GUID_DB", "RPL_GUID_ID"}) +
               ") WHEN NOT MATCHED THEN " + insert;
    case TTypeLibWrite::Template: {
        std::string set;
        for (const TTypeLibValue& v : row) {
            if (v.column == "RPL_GUID_DB" || v.column == "RPL_GUID_ID") continue;
            set += (set.empty() ? "" : ", ") + v.column + " = " + ValueText(v);
        }
        return "MERGE INTO " + table + " T USING RDB$DATABASE ON (" +
               Matches(row, {"NAME", "EXTENSION", "USER_NAME"}) + ") WHEN MATCHED THEN UPDATE SET " + set +
               " WHEN NOT MATCHED THEN " + insert;
    }
    }
    return {};
}

std::string TypeLibStepSQL(const TTypeLibStep& step) {
    return step.sql.empty() ? TypeLibWriteSQL(step.table, step.row, step.how) : step.sql;
}

}  // namespace kx
