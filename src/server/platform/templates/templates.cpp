// Stored templates: the header listing, the exists check and the read. On
// 4.x databases the platform's template engine answers; on 3.x databases
// the platform reads the TEMPLATES table and the header on each stored
// document's root.
#include <charconv>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/text/param_list.h"
#include "common/templates/template_parser.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/templates/stored_item_owners.h"
#include "server/platform/templates/stored_templates3.h"
#include "server/platform/templates/template_headers_doc.h"
#include "common/protocol/line_protocol.h"
#include "server/platform/templates/template_sql_conditions.h"
#include "server/platform/templates/templates_engine4.h"

namespace kx {

namespace {

// The whole text must be one signed 64-bit number other than zero. The end pointer check rejects
// trailing characters, so "1" and "-5" give true, while "0", "1x", an empty text and a number too
// large for 64 bits give false.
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
    // An explicit list of users wins over userName: when it holds at least one item, the method
    // returns before userName is looked at.
    const std::vector<std::string> users = ParamListItems(params, "users");
    if (!users.empty()) {
        std::vector<std::string> named;
        // Empty items are left out of the IN list but still count in users, and the difference in
        // size is the only trace of them. With the items ann, empty and bob, named holds 2 and
        // users 3, so rows without a USER_NAME are let in as well.
        for (const std::string& u : users)
            if (!u.empty()) named.push_back(u);
        // Only empty items were given. An IN list would have nothing to hold here, so the
        // condition is the null test alone.
        if (named.empty()) {
            where.Add("USER_NAME IS NULL");
            return;
        }
        // An empty item among them asks for the common templates too.
        where.Add("(USER_NAME COLLATE PXW_CSY IN (" + where.InList(named) + ")" +
                  (named.size() < users.size() ? " OR USER_NAME IS NULL)" : ")"));
        return;
    }
    // Adding no condition leaves the listing open to every owner, so an empty userName widens the
    // result rather than emptying it.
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
    // The text is taken only after the owner filter has added its conditions, and the values are
    // bound after Prepare. A condition added later than this line would not reach the statement.
    q.SetSQL("SELECT TEMPLATE,NAME,USER_NAME,ATTRIBUTES FROM TEMPLATES" + where.WhereText());
    q.Prepare();
    where.Bind(q);
    q.ExecQuery();
    // The same parameters filter a second time, in memory, because on 3.x the header fields are
    // inside the stored document and can be compared only once it is parsed.
    const TTemplateHeaderFilter filter(list);
    TTemplateHeadersWriter writer(out);
    for (; !q.Eof(); q.Next()) {
        const TTemplateHeader header = ReadTemplateHeader(q.Fields(0).GetAsString());
        // Kind 0 marks a document that was not recognised as a template. Such a row is skipped and
        // the listing goes on.
        if (header.Kind == 0 || !filter.Keeps(header)) continue;
        TTemplateStorageAttrs storage;
        storage.Location = FieldText(q.Fields(1));
        // User and Attr are assigned only when the row has a value, so a common template keeps the
        // unset state of both fields instead of an empty text.
        if (const std::string user = FieldText(q.Fields(2)); !user.empty()) storage.User = user;
        if (!q.Fields(3).GetIsNull()) storage.Attr = FieldText(q.Fields(3));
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
    // The transaction object is created outside the try block, so it is still alive after a caught
    // exception and FinishRead can end it with the outcome in ok.
    TOwnTransaction transaction(*this);
    try {
        // The document is complete or not sent at all.
        std::ostringstream document;
        if (Is4x()) {
            // The user name is not passed on: the 4.x engine takes the access rights from the
            // security rows it joins in its SQL.
            TemplatesEngine().GetTemplateHeaders(params, document);
        } else {
            GetTemplateHeaders3(*this, params, document, userName);
        }
        // Copying happens only after the listing has returned normally. An exception on the tenth
        // row, for example, leaves out untouched and goes to errorText.
        out << document.str();
        ok = true;
    } catch (const std::exception& e) {
        errorText = OneLineError(e.what());
    }
    return transaction.FinishRead(ok, errorText);
}

std::string TemplateOwnerCondition3(const std::string& user) {
    // The returned text has a :USER_NAME parameter only for a non-empty user, so code that appends
    // it must bind USER_NAME under the same test. Common templates need IS NULL because an SQL
    // comparison with = never matches null.
    return user.empty() ? " AND USER_NAME IS NULL" : " AND USER_NAME=:USER_NAME";
}

std::string TrimmedParam(const StringList& params, std::string_view name) {
    return std::string(TrimRequestLine(ParamValue(params, name)));
}

int64_t SolutionParam(const StringList& params, std::string_view name, int64_t fallback) {
    // A missing, empty or non-numeric value gives the fallback. With a fallback of 0, "12" selects
    // solution 12 and "abc" the common solution.
    return TryStrToInt32(TrimmedParam(params, name)).value_or(fallback);
}

bool TemplateRowExists3(TPlatform& p, const std::string& location, const std::string& extension,
                        const std::string& user) {
    // The row is named by location, extension and owner together, so a user's template and a
    // common one with the same name are told apart.
    TPlatformSQL q(p, "SELECT 1 FROM TEMPLATES WHERE NAME=:NAME AND EXTENSION=:EXTENSION" +
                          TemplateOwnerCondition3(user));
    BindTexts(q, {{"NAME", location}, {"EXTENSION", extension}});
    if (!user.empty()) BindTexts(q, {{"USER_NAME", user}});
    q.ExecQuery();
    const bool found = FirstValueFound(q) && q.Fields(0).GetAsInteger() == 1;
    q.Close();
    return found;
}

bool TPlatform::TemplateExists(const std::string& params) {
    const StringList list = ParseParamsText(params);
    const std::string location = TrimmedParam(list, "location"), extension = TrimmedParam(list, "extension");
    std::string errorText;
    bool found = false;
    // The lambda returns true even when nothing was found: a missing template is a valid answer,
    // carried by found, and not a failed operation. The error text stays local, so the caller
    // learns only the bool.
    RunInOwnTransaction(*this, errorText, true, [&] {
        found = Is4x() ? TemplatesEngine().TemplateExists(SolutionParam(list, "SOL_ID", 0), location, extension)
                       : TemplateRowExists3(*this, location, extension, TrimmedParam(list, "user"));
        return true;
    });
    return found;
}

bool TPlatform::GetTemplate(const std::string& params, std::ostream& out, std::string& errorText,
                            std::string& lastUpdate) {
    const StringList list = ParseParamsText(params);
    const std::string location = TrimmedParam(list, "location"), extension = TrimmedParam(list, "extension");
    const std::string user = TrimmedParam(list, "user");
    return RunInOwnTransaction(*this, errorText, true, [&] {
        // The 4.x branch returns here, so the owner check and the TEMPLATES query below apply to
        // 3.x only. The user parameter has no effect on 4.x.
        if (Is4x())
            return TemplatesEngine().GetTemplate(SolutionParam(list, "SOL_ID", 0), location, errorText, lastUpdate,
                                                 out, extension);
        // This must come before the query: user comes from the request, and the statement itself
        // selects by that name without checking who asks.
        RequireOwnerReachable(*this, user);
        TPlatformSQL q(*this, "SELECT TEMPLATE, RPL_LAST_UPDATE FROM TEMPLATES WHERE NAME=:NAME AND "
                              "EXTENSION=:EXTENSION" + TemplateOwnerCondition3(user));
        BindTexts(q, {{"NAME", location}, {"EXTENSION", extension}});
        if (!user.empty()) BindTexts(q, {{"USER_NAME", user}});
        q.ExecQuery();
        // The not-found exit comes before any output, so out and lastUpdate keep what the caller
        // had in them.
        if (q.Eof()) {
            q.Close();
            errorText = "Template not found.";
            return false;
        }
        out << q.Fields(0).GetAsString();
        // A null time of update becomes an empty text, which also replaces a value left from an
        // earlier call.
        lastUpdate = q.Fields(1).GetIsNull() ? std::string() : q.Fields(1).GetAsString();
        q.Close();
        return true;
    });
}

}  // namespace kx
