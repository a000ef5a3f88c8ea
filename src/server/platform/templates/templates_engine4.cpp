/*
 * Reads, lists and changes the templates of a 4.x database through SQL on TEMPLATES, with the
 * user's access joined in from USER_SECURITY_TEMPLATES. Reads look in the given solution and then
 * in the common solution 0, while writes first look up the row of exactly one solution and check
 * the user's right to it. Saving and duplicating parse the document's header and store it in
 * columns next to the document, and the listing is built from those columns without opening
 * documents. The statements share parameter names so that the same binding helpers serve them.
 * SetContext must supply the database and transaction before any other operation, and the caller
 * ends that transaction.
 */
#include "server/platform/templates/templates_engine4.h"

#include <charconv>
#include <optional>
#include <sstream>

#include "common/templates/template_parser.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/templates/stored_item_names.h"
#include "server/platform/templates/stored_item_owners.h"
#include "server/platform/templates/template_attributes.h"
#include "server/platform/templates/template_headers_doc.h"
#include "server/platform/templates/template_sql_conditions.h"

namespace kx {

namespace {

// The left join with coalesce makes a template without a security row readable, since a missing
// R_ACCESS counts as 1. The statement already has a WHERE, so further conditions are appended with
// AND.
constexpr const char* kHeadersSql =
    "select T.SOL_ID, T.TEMPLATE_ID, T.NAME, T.EXTENSION, T.SPECIAL, T.ATTRIBUTES, T.CAPTION, T.CATHEGORY, "
    "T.PRODUCTID, T.LANGID, T.ICON_ID, T.DESCRIPTION, ST.USER_NAME from TEMPLATES T left join "
    "USER_SECURITY_TEMPLATES ST on ST.SOL_ID = T.SOL_ID and ST.TEMPLATE_ID = T.TEMPLATE_ID "
    "where coalesce(ST.R_ACCESS, 1) = 1";

// The user's readable template of the solution or the common one, the
// solution's own first.
constexpr const char* kReadableSql =
    "select first 1 T.TEMPLATE, T.LAST_UPDATE from TEMPLATES T left join USER_SECURITY_TEMPLATES ST "
    "on ST.SOL_ID = T.SOL_ID and ST.TEMPLATE_ID = T.TEMPLATE_ID "
    "where T.SOL_ID in (:SOL, 0) and T.NAME = :NAME and T.EXTENSION = :EXT and coalesce(ST.R_ACCESS, 1) = 1 "
    "order by T.SOL_ID desc";

// Whether an administrator (SYSDBA, the owner, a holder of DBADMIN or
// RDB$ADMIN) or the setup (no name) wrote the template last, and who.
constexpr const char* kWriterSql =
    "select first 1 iif(T.LAST_UPDATE_UN is null or T.LAST_UPDATE_UN = 'SYSDBA' "
    "or T.LAST_UPDATE_UN = (select trim(R.RDB$OWNER_NAME) from RDB$RELATIONS R "
    "where R.RDB$RELATION_NAME = 'RDB$DATABASE') "
    "or exists (select 1 from RDB$USER_PRIVILEGES P where P.RDB$USER = T.LAST_UPDATE_UN "
    "and P.RDB$RELATION_NAME in ('DBADMIN', 'RDB$ADMIN') and P.RDB$PRIVILEGE = 'M'), 1, 0), "
    "trim(T.LAST_UPDATE_UN) from TEMPLATES T left join USER_SECURITY_TEMPLATES ST "
    "on ST.SOL_ID = T.SOL_ID and ST.TEMPLATE_ID = T.TEMPLATE_ID "
    "where T.SOL_ID in (:SOL, 0) and T.NAME = :NAME and T.EXTENSION = :EXT and coalesce(ST.R_ACCESS, 1) = 1 "
    "order by T.SOL_ID desc";

// The row, the user's access and whether he wrote it last.
std::string OwnRowSql(const std::string& actingUser) {
    // Access is returned as a column instead of being filtered on, so callers can tell a denied
    // row from a missing one. Otherwise a save would take a denied template for a free name and
    // try to insert a second row. actingUser is put in as an SQL expression, such as CURRENT_USER,
    // and not as a quoted name.
    return "select T.TEMPLATE_ID, T.ATTRIBUTES, coalesce(ST.R_ACCESS, 1), "
           "iif(trim(T.LAST_UPDATE_UN) = " + actingUser + ", 1, 0) from TEMPLATES T left join "
           "USER_SECURITY_TEMPLATES ST on ST.SOL_ID = T.SOL_ID and ST.TEMPLATE_ID = T.TEMPLATE_ID "
           "where T.SOL_ID = :SOL and T.NAME = :NAME and T.EXTENSION = :EXT";
}

// These parameter names are the same as in the insert below, which lets BindDocument fill both
// statements. A new header column has to be added here, in the insert and in BindDocument.
constexpr const char* kHeaderColumns =
    "TEMPLATE = :TPL, ATTRIBUTES = :ATTR, SPECIAL = :SPECIAL, CAPTION = :CAPTION, CATHEGORY = :CATHEGORY, "
    "PRODUCTID = :PRODUCTID, LANGID = :LANGID, TVERSION = :TVERSION, ICON_ID = :ICON, DESCRIPTION = :DESCRIPTION";

// The insert gives no TEMPLATE_ID, LAST_UPDATE or LAST_UPDATE_UN, so these are left to the
// database. The update in SaveTemplate, by contrast, sets the last two itself.
constexpr const char* kInsertSql =
    "insert into TEMPLATES (SOL_ID, NAME, EXTENSION, TEMPLATE, ATTRIBUTES, SPECIAL, CAPTION, CATHEGORY, PRODUCTID, "
    "LANGID, TVERSION, ICON_ID, DESCRIPTION) values (:SOL, :NAME, :EXT, :TPL, :ATTR, :SPECIAL, :CAPTION, "
    ":CATHEGORY, :PRODUCTID, :LANGID, :TVERSION, :ICON, :DESCRIPTION)";

// The stored document and its header as the row's columns.
void BindDocument(TIBSQL& q, const std::string& document, const TTemplateHeader& h, int32_t attributes) {
    // The full document is stored unchanged, and the header columns are only a copy of what was
    // parsed from it. The header passed in must therefore come from this same document, or
    // listings will show something other than what is read.
    q.ParamByName("TPL").SetAsString(document);
    q.ParamByName("ATTR").SetAsInteger(attributes);
    SetParamTextOrNull(q, "SPECIAL", h.Special);
    SetParamTextOrNull(q, "CAPTION", h.Name);
    SetParamTextOrNull(q, "CATHEGORY", h.Cathegory);
    SetParamTextOrNull(q, "PRODUCTID", h.For);
    SetParamTextOrNull(q, "LANGID", h.LangID);
    SetParamTextOrNull(q, "TVERSION", h.Version);
    // An icon number of 0 means no icon and is stored as null, so the listing leaves it out
    // instead of showing icon 0.
    if (h.IconId != 0) q.ParamByName("ICON").SetAsInteger(h.IconId);
    else q.ParamByName("ICON").SetNull();
    SetParamTextOrNull(q, "DESCRIPTION", h.Description);
}

// A template's row names it by solution, location and extension.
void BindTemplateName(TIBSQL& q, int64_t solID, const std::string& name, const std::string& extension) {
    // The statement must contain all three parameters. The update and delete statements find their
    // row by TEMPLATE_ID and so bind SOL and ID themselves.
    q.ParamByName("SOL").SetAsInt64(solID);
    q.ParamByName("NAME").SetAsString(name);
    q.ParamByName("EXT").SetAsString(extension);
}

// Opens a select of one template row by its name.
void OpenTemplateRow(TIBSQL& q, const char* sql, int64_t solID, const std::string& name,
                     const std::string& extension) {
    // Leaves the query open on its first row or at Eof. The caller reads the fields and closes it.
    q.SetSQL(sql);
    q.Prepare();
    BindTemplateName(q, solID, name, extension);
    q.ExecQuery();
}

}  // namespace

// The result of FindOwnRow and the input of RequireWritable. The defaults describe an ordinary
// readable template that somebody else wrote last.
struct TTemplatesEngine4::TStoredRow {
    int64_t id = 0;
    int32_t attributes = 0;
    int32_t access = 1;
    bool ownWrite = false;  // the connection's user wrote it last
    std::string extension;
};

void TTemplatesEngine4::SetContext(uint8_t serverKind, const std::string& dbVersion, TIBDatabase* database,
                                   TIBTransaction* transaction) {
    // The two pointers are only kept, not owned, so they must stay valid for as long as the engine
    // is used. After a reconnect the context has to be set again.
    serverKind_ = serverKind;
    dbVersion_ = dbVersion;
    database_ = database;
    transaction_ = transaction;
}

bool TTemplatesEngine4::TemplateExists(int64_t solID, const std::string& name, const std::string& extension) {
    TIBSQL q(database_, transaction_);
    // Uses the same select as GetTemplate, so the two agree: a template of the common solution
    // counts as existing, and one the user may not read counts as missing.
    OpenTemplateRow(q, kReadableSql, solID, name, extension);
    const bool found = !q.Eof();
    q.Close();
    return found;
}

TTemplateWriter TTemplatesEngine4::TemplateWriter(int64_t solID, const std::string& location,
                                                  const std::string& extension) {
    TIBSQL q(database_, transaction_);
    OpenTemplateRow(q, kWriterSql, solID, location, extension);
    TTemplateWriter writer;
    // With no readable row the writer keeps its defaults, ByAdministrator true and an empty name.
    // The result alone therefore doesn't show that a template exists.
    if (!q.Eof()) {
        writer.ByAdministrator = q.Fields(0).GetAsInt64() == 1;
        writer.UserName = q.Fields(1).GetIsNull() ? std::string() : q.Fields(1).GetAsString();
    }
    q.Close();
    return writer;
}

bool TTemplatesEngine4::GetTemplate(int64_t solID, const std::string& location, std::string& errorText,
                                    std::string& lastUpdate, std::ostream& out, const std::string& extension) {
    TIBSQL q(database_, transaction_);
    // The descending order by SOL_ID puts the solution's own row first. If solutions 7 and 0 both
    // hold the name, a call with 7 reads the row of 7; if only 0 holds it, the common one is read.
    OpenTemplateRow(q, kReadableSql, solID, location, extension);
    if (q.Eof()) {
        q.Close();
        // A template hidden by R_ACCESS ends here too, with the same text as one that doesn't
        // exist.
        errorText = "Template not found.";
        return false;
    }
    out << q.Fields(0).GetAsString();
    lastUpdate = q.Fields(1).GetIsNull() ? std::string() : q.Fields(1).GetAsString();
    q.Close();
    return true;
}

bool TTemplatesEngine4::FindOwnRow(int64_t solID, const std::string& location, const std::string& extension,
                                   TStoredRow& row) {
    TIBSQL q(database_, transaction_);
    // Access to the common solution's row of the same name is not looked at here. The temporary
    // SQL string lives until the call has returned, so passing its c_str() is valid.
    OpenTemplateRow(q, OwnRowSql(actingUser_).c_str(), solID, location, extension);
    const bool found = !q.Eof();
    if (found) {
        row.id = q.Fields(0).GetAsInt64();
        // Null attributes mean that no bits are set, so the row is not treated as a system
        // template.
        row.attributes = q.Fields(1).GetIsNull() ? 0 : q.Fields(1).GetAsInteger();
        row.access = q.Fields(2).GetAsInteger();
        row.ownWrite = q.Fields(3).GetAsInteger() == 1;
        // The extension is kept with the row because RequireWritable decides from it whether the
        // template holds stored SQL.
        row.extension = extension;
    }
    q.Close();
    return found;
}

void TTemplatesEngine4::RequireWritable(const TStoredRow& row) {
    // An R_ACCESS other than 1 stops administrators as well, because IsAdmin is asked only for the
    // system bit. A system template with access 1 is refused to everybody else.
    if (row.access != 1 || ((row.attributes & kSystemTemplateBit) != 0 && !IsAdmin()))
        throw EDBError(kStoredItemAccessDenied);
    // SQL runs with the rights of the one who wrote it last: another
    // user's stored SQL is not a non-administrator's to rewrite or delete.
    if (HoldsStoredSql(row.extension) && !row.ownWrite && !IsAdmin()) throw EDBError(kStoredItemAccessDenied);
}

void TTemplatesEngine4::GetTemplateHeaders(const std::string& params, std::ostream& out) {
    const StringList list = ParseParamsText(params);
    TTemplateSqlConditions where(list, "T.");
    // A missing or empty SOL_ID adds no condition and lists every solution. "12" becomes "T.SOL_ID
    // in (12, 0)", while "12a" raises an error instead of being cut to 12. The number is written
    // back from the parsed value, so the request's own text doesn't enter the statement.
    if (const auto sol = FindParamValue(list, "SOL_ID"); sol && !sol->empty()) {
        int64_t id = 0;
        const auto r = std::from_chars(sol->data(), sol->data() + sol->size(), id);
        if (r.ec != std::errc() || r.ptr != sol->data() + sol->size()) throw EDBError("Invalid SOL_ID " + *sol);
        where.Add("T.SOL_ID in (" + std::to_string(id) + ", 0)");
    }
    TIBSQL q(database_, transaction_);
    q.SetSQL(std::string(kHeadersSql) + where.AndText() + " order by T.SOL_ID, T.NAME");
    q.Prepare();
    where.Bind(q);
    q.ExecQuery();
    const TTemplateHeaderFilter filter(list);
    TTemplateHeadersWriter writer(out);
    for (; !q.Eof(); q.Next()) {
        TTemplateHeader h;
        // The kind comes from the EXTENSION column, as the document itself is not selected. A row
        // with an unknown extension or without a name is left out of the listing.
        h.Kind = TemplateKindFromExt(FieldText(q.FieldByName("EXTENSION")));
        const std::string location = FieldText(q.FieldByName("NAME"));
        if (h.Kind == 0 || location.empty()) continue;
        h.Name = FieldText(q.FieldByName("CAPTION"));
        h.Cathegory = FieldText(q.FieldByName("CATHEGORY"));
        h.For = FieldText(q.FieldByName("PRODUCTID"));
        h.Special = FieldText(q.FieldByName("SPECIAL"));
        h.LangID = FieldText(q.FieldByName("LANGID"));
        h.Description = FieldText(q.FieldByName("DESCRIPTION"));
        // The filter compares header fields, so it can run only after they have been filled from
        // the columns above.
        if (!filter.Keeps(h)) continue;
        // Null columns are passed on through FieldTextOrNull, which lets the writer tell a missing
        // value from an empty one.
        writer.Write(h, {location, FieldTextOrNull(q.FieldByName("USER_NAME")),
                         FieldTextOrNull(q.FieldByName("ATTRIBUTES")), FieldTextOrNull(q.FieldByName("ICON_ID")),
                         FieldText(q.FieldByName("SOL_ID")), FieldText(q.FieldByName("TEMPLATE_ID"))});
    }
    q.Close();
    writer.Finish();
}

bool TTemplatesEngine4::SaveTemplate(bool asNew, int64_t solID, std::string& errorText, const std::string& source,
                                     const std::string& attr, const std::string& location) {
    // The document decides what is saved: a source without a recognised kind is refused before the
    // database is touched.
    const TTemplateHeader header = ReadTemplateHeader(source);
    if (header.Kind == 0) return false;
    if (solID < 0) {
        errorText = "Required SOL_ID is not set.";
        return false;
    }
    // The extension follows from the document's kind and is part of the row's key. Saving a
    // document of another kind under the same location therefore creates or updates a separate
    // row.
    const std::string extension(TemplateKindDescs(header.Kind).extension);
    TStoredRow row;
    if (FindOwnRow(solID, location, extension, row)) {
        // This test comes before the access check, so a name held by a row the user may not read
        // is also reported as taken.
        if (asNew) {
            errorText = "Template already exists.";
            return false;
        }
        RequireWritable(row);
        TIBSQL q(database_, transaction_);
        // NAME and EXTENSION are not changed, since they were used to find the row. LAST_UPDATE_UN
        // becomes the acting user, so after an administrator rewrites a user's stored SQL, that
        // user no longer counts as its last writer.
        q.SetSQL(std::string("update TEMPLATES set ") + kHeaderColumns +
                 ", LAST_UPDATE = CURRENT_TIMESTAMP, LAST_UPDATE_UN = " + actingUser_ + " where SOL_ID = :SOL and "
                 "TEMPLATE_ID = :ID");
        q.Prepare();
        BindDocument(q, source, header, TemplateAttributes(attr));
        q.ParamByName("SOL").SetAsInt64(solID);
        q.ParamByName("ID").SetAsInt64(row.id);
        q.ExecQuery();
        q.Close();
        return true;
    }
    // Reached only when this solution has no such row. A common template of the same name doesn't
    // block the insert, and from then on reads for this solution find the new row first.
    TIBSQL q(database_, transaction_);
    q.SetSQL(kInsertSql);
    q.Prepare();
    BindDocument(q, source, header, TemplateAttributes(attr));
    BindTemplateName(q, solID, location, extension);
    q.ExecQuery();
    q.Close();
    return true;
}

bool TTemplatesEngine4::DeleteTemplate(int64_t solID, const std::string& location, std::string& errorText,
                                       const std::string& extension) {
    (void)errorText;
    TStoredRow row;
    // Only the given solution's row is looked up. Deleting a name in solution 7 that exists only
    // in solution 0 deletes nothing and still returns true.
    if (!FindOwnRow(solID, location, extension, row)) return true;
    RequireWritable(row);
    TIBSQL q(database_, transaction_);
    q.SetSQL("delete from TEMPLATES where SOL_ID = :SOL and TEMPLATE_ID = :ID");
    q.Prepare();
    q.ParamByName("SOL").SetAsInt64(solID);
    q.ParamByName("ID").SetAsInt64(row.id);
    q.ExecQuery();
    q.Close();
    return true;
}

bool TTemplatesEngine4::DuplicateTemplate(int64_t solID, int64_t newSolID, const std::string& location,
                                          const std::string& extension, std::string& newLocation,
                                          std::string& errorText) {
    // A template the user may not use is not copied (the common solution's
    // rows of the same name stand behind the solution's own).
    TStoredRow row;
    // GetTemplate alone would skip the denied row and read the common template behind it, so the
    // copy would silently have other contents. Raising here prevents that. When the solution has
    // no row of its own, the common one may be copied.
    if (FindOwnRow(solID, location, extension, row) && row.access != 1) throw EDBError(kStoredItemAccessDenied);
    std::ostringstream source;
    std::string lastUpdate;
    if (!GetTemplate(solID, location, errorText, lastUpdate, source, extension)) return false;
    if (newSolID < 0) {
        errorText = "Required SOL_ID is not set.";
        return false;
    }
    // newLocation is both input and output: an empty value means that the source's name is the
    // base, and on success it holds the name really used.
    const std::string base = newLocation.empty() ? location : newLocation;
    TStoredRow taken;
    newLocation = FreeTemplateName(base, [&](const std::string& name) {
        // The probe counts rows the user may not read as taken too, so the chosen name doesn't
        // collide with a hidden template. The row data in taken is not used.
        return FindOwnRow(newSolID, name, extension, taken);
    });
    const TTemplateHeader header = ReadTemplateHeader(source.str());
    // The name inside the header is changed to go with the new location, so that the copy can be
    // told from its source in a listing. A document without a header name is copied as it is.
    const std::string document =
        header.Name.empty() ? source.str()
                            : RenameTemplateDocument(source.str(), CountedHeaderName(header.Name, newLocation));
    TIBSQL q(database_, transaction_);
    q.SetSQL(kInsertSql);
    q.Prepare();
    // The header is parsed again from the renamed document, so CAPTION matches the stored text.
    // Attributes start at 0, which means that a copy of a system template is an ordinary one.
    BindDocument(q, document, ReadTemplateHeader(document), 0);
    BindTemplateName(q, newSolID, newLocation, extension);
    q.ExecQuery();
    q.Close();
    return true;
}

}  // namespace kx
