// Preview report templates of an object on 4.x databases: those made for
// its class (rank 1), for a class above it (rank 2) and, in the listing,
// the language's generic ones (rank 3); each only where the user's
// SECURITY_TEMPLATES rows (his own and his group's) allow it.
#include <optional>
#include <string>

#include "common/templates/template_parser.h"
#include "server/db/ib_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/templates/template_headers_doc.h"
#include "server/platform/templates/templates_engine4.h"

namespace kx {

namespace {

// The order matters: the queries below read these columns by position, counted from 0 in Fields
// and from 1 in ORDER BY. NAME, for example, is Fields(2) but column 3. Adding a column in the
// middle shifts both.
constexpr const char* kPreviewColumns =
    "T.SOL_ID, T.TEMPLATE_ID, T.NAME, T.EXTENSION, ST.USER_NAME, T.SPECIAL, T.ATTRIBUTES, T.CAPTION, T.CATHEGORY, "
    "T.PRODUCTID, T.LANGID, T.ICON_ID, T.DESCRIPTION";

// special is placed in the SQL as an expression, so the caller must quote it first. The comparison
// is exact: a search for the generic name doesn't pick up names with a class suffix.
std::string Joined(const std::string& special) {
    return " from TEMPLATES T left join USER_SECURITY_TEMPLATES ST on ST.SOL_ID = T.SOL_ID and ST.TEMPLATE_ID = "
           "T.TEMPLATE_ID where T.EXTENSION = 'rpt' and coalesce(ST.R_ACCESS, 1) = 1 "
           "and T.SPECIAL = " + special;
}

// The ranked union; the language enters only as a quoted literal.
std::string PreviewSql(const std::string& langID, int64_t classSol, int64_t classID, bool generic) {
    // For language EN and class 42 of solution 3, rank 1 looks for OBJPREVIEW_EN_3_42. A parent
    // class 5 of solution 0 gives OBJPREVIEW_EN_0_5 in rank 2, where the suffix is put together in
    // SQL for each parent row. The generic rank 3 looks for OBJPREVIEW_EN.
    const std::string prefix = SqlQuoted("OBJPREVIEW_" + langID);
    std::string sql = std::string("select ") + kPreviewColumns + ", 1 FOR_CLASS" +
                      Joined(SqlQuoted("OBJPREVIEW_" + langID + "_" + std::to_string(classSol) + "_" +
                                       std::to_string(classID))) +
                      " union all select " + kPreviewColumns + ", 2 FOR_CLASS from CLASS_PARENTS(" +
                      SqlInt(classSol) + ", " + SqlInt(classID) +
                      ") P join TEMPLATES T on T.EXTENSION = 'rpt' and T.SPECIAL = " + prefix +
                      " || '_' || P.SOL_ID || '_' || P.CLASS_ID left join USER_SECURITY_TEMPLATES ST on ST.SOL_ID = "
                      "T.SOL_ID and ST.TEMPLATE_ID = T.TEMPLATE_ID where "
                      "coalesce(ST.R_ACCESS, 1) = 1";
    if (generic)
        sql += std::string(" union all select ") + kPreviewColumns + ", 3 FOR_CLASS" + Joined(prefix);
    // Column 14 is the rank that follows the 13 shared columns, so the closest class comes first.
    // Within a rank, rows with a user name in their security row precede those without, and then
    // the template name decides.
    return sql + " order by 14, 5 nulls last, 3";
}

bool ObjectClass(TIBDatabase* db, TIBTransaction* tr, int64_t solID, int64_t objectID, int64_t& classSol,
                 int64_t& classID) {
    TIBSQL q(db, tr);
    q.SetSQL("select CSOL_ID, CLASS_ID from OBJECTS_BY_KEY(" + SqlInt(solID) + ", " + SqlInt(objectID) + ")");
    q.Prepare();
    q.ExecQuery();
    // A row with a null CLASS_ID counts as not found. In that case both output values stay as they
    // were, so callers set them beforehand.
    const bool found = !q.Eof() && !q.Fields(1).GetIsNull();
    if (found) {
        classSol = q.Fields(0).GetAsInt64();
        classID = q.Fields(1).GetAsInt64();
    }
    q.Close();
    return found;
}

}  // namespace

void TTemplatesEngine4::GetObjectPreviewLocation(int64_t solID, const std::string& langID, std::string& location,
                                                 int64_t objectID) {
    // The generic name is set before anything can fail, so an object without a class, an empty
    // result and an exception all return it.
    location = "OBJPREVIEW_" + langID;
    try {
        int64_t classSol = 0, classID = 0;
        if (!ObjectClass(database_, transaction_, solID, objectID, classSol, classID)) return;
        TIBSQL q(database_, transaction_);
        // The generic rank is not asked for, because its name is already the fallback. Only the
        // first row is used, which makes the ordering in PreviewSql decide the choice.
        q.SetSQL(PreviewSql(langID, classSol, classID, false));
        q.Prepare();
        q.ExecQuery();
        if (!q.Eof() && !q.Fields(2).GetIsNull()) location = q.Fields(2).GetAsTrimString();
        q.Close();
    } catch (const std::exception&) {
        // Any failure leaves the generic preview of the language.
    }
}

bool TTemplatesEngine4::GetObjectPreviewHeaders(int64_t solID, const std::string& langID, std::string& errorText,
                                                std::ostream& out, int64_t objectID) {
    (void)errorText;
    int64_t classSol = 0, classID = 0;
    // The result is not needed: without a class both numbers stay 0 and the query still runs, so
    // the language's generic templates are listed anyway.
    ObjectClass(database_, transaction_, solID, objectID, classSol, classID);
    TIBSQL q(database_, transaction_);
    q.SetSQL(PreviewSql(langID, classSol, classID, true));
    q.Prepare();
    q.ExecQuery();
    TTemplateHeadersWriter writer(out);
    for (; !q.Eof(); q.Next()) {
        TTemplateHeader h;
        // The positions follow kPreviewColumns. The rank in Fields(13) is not written out and
        // shows only in the order of the rows.
        h.Kind = TemplateKindFromExt(FieldText(q, 3));
        const std::string location = FieldText(q, 2);
        if (h.Kind == 0 || location.empty()) continue;
        h.Special = FieldText(q, 5);
        h.Name = FieldText(q, 7);
        h.Cathegory = FieldText(q, 8);
        h.For = FieldText(q, 9);
        h.LangID = FieldText(q, 10);
        h.Description = FieldText(q, 12);
        // The values go to the writer in the same order as in GetTemplateHeaders: location, user,
        // attributes, icon, solution and template number. Both listings therefore have the same
        // form.
        writer.Write(h, {location, FieldTextOrNull(q.Fields(4)), FieldTextOrNull(q.Fields(6)),
                         FieldTextOrNull(q.Fields(11)), FieldText(q, 0), FieldText(q, 1)});
    }
    q.Close();
    writer.Finish();
    return true;
}

}  // namespace kx
