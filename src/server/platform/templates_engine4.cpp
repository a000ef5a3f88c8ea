/*
 * Answers a request for template headers by running one query over TEMPLATES and streaming the
 * matching rows to the caller's output. SetContext has to come first, because GetTemplateHeaders
 * runs its query on the stored database and transaction. The parameter list is used twice: for SQL
 * conditions before the query, and for a filter on each header built from a row.
 */
#include "server/platform/templates_engine4.h"

#include <charconv>

#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/template_headers_doc.h"
#include "server/platform/template_sql_conditions.h"

namespace kx {

namespace {

// Without a row for the current user the left join yields null, which coalesce turns into 1, so
// the template stays listed. The where clause comes last because further conditions are appended
// to this text.
constexpr const char* kHeadersSql =
    "select T.SOL_ID, T.TEMPLATE_ID, T.NAME, T.EXTENSION, T.SPECIAL, T.ATTRIBUTES, T.CAPTION, T.CATHEGORY, "
    "T.PRODUCTID, T.LANGID, T.ICON_ID, T.DESCRIPTION, ST.USER_NAME from TEMPLATES T left join SECURITY_TEMPLATES ST "
    "on ST.SOL_ID = T.SOL_ID and ST.TEMPLATE_ID = T.TEMPLATE_ID and ST.USER_NAME = CURRENT_USER "
    "where coalesce(ST.R_ACCESS, 1) = 1";

std::string Text(TIBSQL& q, const char* name) {
    TIBXSQLVAR& f = q.FieldByName(name);
    return f.GetIsNull() ? std::string() : f.GetAsTrimString();
}

// Keeps a null column apart from an empty text, which Text merges.
std::optional<std::string> Optional(TIBSQL& q, const char* name) {
    TIBXSQLVAR& f = q.FieldByName(name);
    if (f.GetIsNull()) return std::nullopt;
    return f.GetAsTrimString();
}

}  // namespace

void TTemplatesEngine4::SetContext(TIBDatabase* database, TIBTransaction* transaction) {
    database_ = database;
    transaction_ = transaction;
}

void TTemplatesEngine4::GetTemplateHeaders(const std::string& params, std::ostream& out) {
    const StringList list = ParseParamsText(params);
    TTemplateSqlConditions where(list, "T.");
    if (const auto sol = FindParamValue(list, "SOL_ID"); sol && !sol->empty()) {
        int64_t id = 0;
        const auto r = std::from_chars(sol->data(), sol->data() + sol->size(), id);
        // from_chars stops at the first character that is no digit, so the end check refuses
        // "12a". The parsed number, not the text, enters the SQL: "7" gives "T.SOL_ID in (7, 0)".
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
        h.Kind = TemplateKindFromExt(Text(q, "EXTENSION"));
        // The NAME column serves as the location; the header's own name comes from CAPTION.
        const std::string location = Text(q, "NAME");
        if (h.Kind == 0 || location.empty()) continue;
        h.Name = Text(q, "CAPTION");
        h.Cathegory = Text(q, "CATHEGORY");
        h.For = Text(q, "PRODUCTID");
        h.Special = Text(q, "SPECIAL");
        h.LangID = Text(q, "LANGID");
        h.Description = Text(q, "DESCRIPTION");
        if (!filter.Keeps(h)) continue;
        writer.Write(h, {location, Optional(q, "USER_NAME"), Optional(q, "ATTRIBUTES"), Optional(q, "ICON_ID"),
                         Text(q, "SOL_ID"), Text(q, "TEMPLATE_ID")});
    }
    q.Close();
    writer.Finish();
}

}  // namespace kx
