// Stored templates: the header listing. On 4.x databases the template
// engine of that generation answers; on 3.x databases the platform reads
// the TEMPLATES table and the header on each stored document's root.
#include <charconv>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/text/param_list.h"
#include "common/templates/template_parser.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/template_headers_doc.h"
#include "server/platform/template_sql_conditions.h"
#include "server/platform/templates_engine4.h"

namespace kx {

namespace {

std::string Text(TIBXSQLVAR& f) { return f.GetIsNull() ? std::string() : f.GetAsTrimString(); }

bool NonZeroNumber(std::string_view text) {
    int64_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && value != 0;
}

// Whose templates a 3.x listing shows: the users of the request (an empty
// item: the common templates), else the given user's, his groups' and the
// common ones, else everybody's.
void AddOwnerFilter3(TPlatform& p, const StringList& params, const std::string& userName,
                     TTemplateSqlConditions& where) {
    const std::vector<std::string> users = ParamListItems(params, "users");
    if (!users.empty()) {
        std::vector<std::string> named;
        for (const std::string& u : users)
            if (!u.empty()) named.push_back(u);
        if (named.empty()) {
            where.Add("USER_NAME IS NULL");
            return;
        }
        // An empty item among them asks for the common templates too.
        where.Add("(USER_NAME COLLATE PXW_CSY IN (" + where.InList(named) + ")" +
                  (named.size() < users.size() ? " OR USER_NAME IS NULL)" : ")"));
        return;
    }
    if (userName.empty()) return;
    where.Add("(USER_NAME IS NULL OR USER_NAME COLLATE PXW_CSY IN (" + where.InList(p.UserGroupNames(userName)) +
              "))");
}

void GetTemplateHeaders3(TPlatform& p, const std::string& params, std::ostream& out, const std::string& userName) {
    const StringList list = ParseParamsText(params);
    TTemplateSqlConditions where(list, "", true);
    // Every owner's templates ("anysecurity") are for administrators only.
    if (!(NonZeroNumber(ParamValue(list, "anysecurity")) && p.IsUserAdmin())) AddOwnerFilter3(p, list, userName, where);
    TIBSQL q(p.Database.get(), p.Transaction.get());
    q.SetSQL("SELECT TEMPLATE,NAME,USER_NAME,ATTRIBUTES FROM TEMPLATES" + where.WhereText());
    q.Prepare();
    where.Bind(q);
    q.ExecQuery();
    const TTemplateHeaderFilter filter(list);
    TTemplateHeadersWriter writer(out);
    for (; !q.Eof(); q.Next()) {
        TTemplateHeader header;
        TTemplateStorage stored;
        ReadTemplateRoot(q.Fields(0).GetAsString(), header, stored);  // broken documents give kind 0
        if (header.Kind == 0 || !filter.Keeps(header)) continue;
        TTemplateStorageAttrs storage;
        storage.Location = Text(q.Fields(1));
        if (const std::string user = Text(q.Fields(2)); !user.empty()) storage.User = user;
        if (!q.Fields(3).GetIsNull()) storage.Attr = Text(q.Fields(3));
        writer.Write(header, storage);
    }
    q.Close();
    writer.Finish();
}

}  // namespace

bool TPlatform::GetTemplateHeaders(const std::string& params, std::ostream& out, const std::string& userName,
                                   std::string& errorText) {
    errorText.clear();
    bool ok = false;
    TOwnTransaction transaction(*this);
    try {
        // The document is complete or not sent at all.
        std::ostringstream document;
        if (Is4x()) {
            TTemplatesEngine4 engine;
            engine.SetContext(Database.get(), Transaction.get());
            engine.GetTemplateHeaders(params, document);
        } else {
            GetTemplateHeaders3(*this, params, document, userName);
        }
        out << document.str();
        ok = true;
    } catch (const std::exception& e) {
        errorText = OneLineError(e.what());
    }
    return transaction.FinishRead(ok, errorText);
}

}  // namespace kx
