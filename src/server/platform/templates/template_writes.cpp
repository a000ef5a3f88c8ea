// Stored templates: store, copy and delete. The server checks the owner
// itself: a non-administrator writes only common templates, his own and his
// groups', and never a system template (attribute bit 4).
#include <charconv>
#include <sstream>
#include <string>

#include "common/templates/template_parser.h"
#include "common/protocol/line_protocol.h"
#include "common/text/param_list.h"
#include "server/db/db_errors.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/templates/stored_item_names.h"
#include "server/platform/templates/stored_item_owners.h"
#include "server/platform/templates/stored_templates3.h"
#include "server/platform/templates/template_attributes.h"
#include "server/platform/templates/templates_engine4.h"

namespace kx {

namespace {

constexpr const char* kInsert3 =
    "INSERT INTO TEMPLATES (NAME, EXTENSION, TEMPLATE, ATTRIBUTES, SPECIAL, USER_NAME) VALUES (:NAME, :EXTENSION, "
    ":TEMPLATE, :ATTRIBUTES, :SPECIAL, :USER_NAME)";

// Adds one 3.x row. An empty user has to reach USER_NAME as NULL, since the lookups for a common
// template test USER_NAME IS NULL.
void Insert3(TPlatform& p, const std::string& location, const std::string& extension, const std::string& document,
             int32_t attributes, const std::string& special, const std::string& user) {
    TPlatformSQL q(p, kInsert3);
    BindTexts(q, {{"NAME", location}, {"EXTENSION", extension}, {"TEMPLATE", document}});
    q.ParamByName("ATTRIBUTES").SetAsInteger(attributes);
    SetParamTextOrNull(q, "SPECIAL", special);
    SetParamTextOrNull(q, "USER_NAME", user);
    q.ExecQuery();
    q.Close();
}

// The row a 3.x write replaces; refuses a system template to a non-administrator.
bool FindWritableRow3(TPlatform& p, const std::string& where, const std::string& location,
                      const std::string& extension, const std::string& user) {
    TPlatformSQL q(p, "SELECT ATTRIBUTES FROM TEMPLATES " + where);
    BindTexts(q, {{"NAME", location}, {"EXTENSION", extension}});
    // The where text holds :USER_NAME only when there is an owner, so the binding follows the same
    // test.
    if (!user.empty()) BindTexts(q, {{"USER_NAME", user}});
    q.ExecQuery();
    const bool found = !q.Eof();
    // A missing row and a NULL attribute both count as 0, which carries no system bit.
    const int32_t attributes = found && !q.Fields(0).GetIsNull() ? q.Fields(0).GetAsInteger() : 0;
    q.Close();
    // Bit test: attributes 6 (4 + 2) are refused to a non-administrator, 3 (2 + 1) pass.
    if (found && (attributes & kSystemTemplateBit) != 0 && !p.IsUserAdmin()) throw EDBError(kStoredItemAccessDenied);
    return found;
}

// Replaces the owner's template of that name and kind, or inserts it when there is none. The
// extension comes from the kind found in the document, not from a parameter, so the stored
// extension matches the content.
bool SaveTemplate3(TPlatform& p, std::string_view source, const StringList& list, std::string& errorText) {
    (void)errorText;
    const TTemplateHeader header = ReadTemplateHeader(source);
    // A source whose kind is not recognised ends here with false, before the database is touched.
    if (header.Kind == 0) return false;
    const std::string location = TrimmedParam(list, "location"), user = TrimmedParam(list, "user");
    const std::string extension(TemplateKindDescs(header.Kind).extension);
    RequireOwnerReachable(p, user);
    // One condition serves both the lookup and the update, so the row changed is the one whose
    // system bit was checked.
    const std::string where = "WHERE NAME COLLATE PXW_CSY=:NAME AND EXTENSION=:EXTENSION" +
                              std::string(user.empty() ? " AND USER_NAME IS NULL"
                                                       : " AND USER_NAME COLLATE PXW_CSY=:USER_NAME");
    const int32_t attributes = TemplateAttributes(TrimmedParam(list, "attr"));
    if (!FindWritableRow3(p, where, location, extension, user)) {
        Insert3(p, location, extension, std::string(source), attributes, header.Special, user);
        return true;
    }
    TPlatformSQL q(p, "UPDATE TEMPLATES SET TEMPLATE=:TEMPLATE, ATTRIBUTES=:ATTRIBUTES, SPECIAL=:SPECIAL " + where);
    BindTexts(q, {{"NAME", location}, {"EXTENSION", extension}, {"TEMPLATE", source}});
    if (!user.empty()) BindTexts(q, {{"USER_NAME", user}});
    q.ParamByName("ATTRIBUTES").SetAsInteger(attributes);
    SetParamTextOrNull(q, "SPECIAL", header.Special);
    q.ExecQuery();
    q.Close();
    return true;
}

// Copies a 3.x template under the next free location for the same extension and owner. A source
// row that does not exist gives false; a source that cannot be read raises.
bool DuplicateTemplate3(TPlatform& p, StringList& list, std::string& errorText) {
    const std::string location = TrimmedParam(list, "location"), extension = TrimmedParam(list, "extension");
    const std::string user = TrimmedParam(list, "user");
    if (!TemplateRowExists3(p, location, extension, user)) return false;
    // Names are tested within this extension and owner, so another user's "Sales 2" does not push
    // the copy on to "Sales 3".
    const std::string copy = FreeTemplateName(
        location, [&](const std::string& name) { return TemplateRowExists3(p, name, extension, user); });
    std::ostringstream source;
    std::string lastUpdate;
    // The read applies the owner rule to the source and so to the copy.
    if (!p.GetTemplate(JoinCommaQuoted(list), source, errorText, lastUpdate)) {
        // A message already set by the read is kept; the general one fills in when there is none.
        if (errorText.empty()) errorText = "Template not found.";
        throw EDBError(errorText);
    }
    const TTemplateHeader header = ReadTemplateHeader(source.str());
    // The name in the header takes the counter of the new location: a template at "Sales" named
    // "Monthly", copied to "Sales 3", becomes "Monthly 3". A document without a name is stored as
    // it was read.
    const std::string document = header.Name.empty()
                                     ? source.str()
                                     : RenameTemplateDocument(source.str(), CountedHeaderName(header.Name, copy));
    // Attributes start at 0, so the copy of a system template is an ordinary one that its owner
    // can replace or delete.
    Insert3(p, copy, extension, document, 0, header.Special, user);
    // Hands the chosen location back through list, from which TPlatform::DuplicateTemplate
    // rebuilds the caller's parameters.
    SetParamValue(list, "location", copy);
    return true;
}

// Scheduled tasks run their SQL with the credentials of the server's
// database list: only an administrator stores, copies or deletes one.
void RequireSchedTaskWriter(TPlatform& p, bool schedTask) {
    if (schedTask && !p.IsUserAdmin()) throw EDBError(kStoredItemAccessDenied);
}

bool IsSchedTaskExtension(const std::string& extension) {
    // Setting bit 0x20 lowers an ASCII capital ('S' 0x53 becomes 0x73), so "SHT" and "sht" both
    // match. The size test comes first and keeps the indexes in range.
    return extension.size() == 3 && (extension[0] | 0x20) == 's' && (extension[1] | 0x20) == 'h' &&
           (extension[2] | 0x20) == 't';
}

}  // namespace

bool TPlatform::SaveTemplate(std::string_view source, const std::string& params, std::string& errorText) {
    const StringList list = ParseParamsText(params);
    return RunInOwnTransaction(*this, errorText, false, [&] {
        // The kind is read from the document itself, so the parameters cannot present a scheduled
        // task as something else. The check stands before the version branch and covers both
        // generations.
        RequireSchedTaskWriter(*this, ReadTemplateHeader(source).Kind == tkSchedTask);
        if (!Is4x()) return SaveTemplate3(*this, source, list, errorText);
        return TemplatesEngine().SaveTemplate(TrimmedParam(list, "asNew") == "1", SolutionParam(list, "SOL_ID", -1),
                                              errorText, std::string(source), TrimmedParam(list, "attr"),
                                              TrimmedParam(list, "location"));
    });
}

// Deletes by location and extension, with the owner added for 3.x. There the order matters: the
// owner check, then the system bit check in FindWritableRow3, then the delete.
bool TPlatform::DeleteTemplate(const std::string& params, std::string& errorText) {
    const StringList list = ParseParamsText(params);
    const std::string location = TrimmedParam(list, "location"), extension = TrimmedParam(list, "extension");
    const std::string user = TrimmedParam(list, "user");
    return RunInOwnTransaction(*this, errorText, false, [&] {
        RequireSchedTaskWriter(*this, IsSchedTaskExtension(extension));
        if (Is4x())
            return TemplatesEngine().DeleteTemplate(SolutionParam(list, "SOL_ID", -1), location, errorText, extension);
        RequireOwnerReachable(*this, user);
        const std::string where = "WHERE NAME=:NAME AND EXTENSION=:EXTENSION" + TemplateOwnerCondition3(user);
        // A template that does not exist counts as deleted: the result is true and no DELETE runs.
        if (!FindWritableRow3(*this, where, location, extension, user)) return true;
        TPlatformSQL q(*this, "DELETE FROM TEMPLATES " + where);
        BindTexts(q, {{"NAME", location}, {"EXTENSION", extension}});
        if (!user.empty()) BindTexts(q, {{"USER_NAME", user}});
        q.ExecQuery();
        q.Close();
        return true;
    });
}

// Copies a template and, on success, rewrites params so that its location names the copy.
bool TPlatform::DuplicateTemplate(std::string& params, std::string& errorText) {
    StringList list = ParseParamsText(params);
    for (std::string& item : list) {
        const size_t eq = item.find('=');
        // Trims the value and leaves the part up to "=" alone; items without "=" stay as they are.
        // The 3.x copy passes the whole list on to GetTemplate, which thus gets the same trimmed
        // values as the row check.
        if (eq != std::string::npos) item = item.substr(0, eq + 1) + std::string(TrimRequestLine(item.substr(eq + 1)));
    }
    const bool ok = RunInOwnTransaction(*this, errorText, false, [&] {
        RequireSchedTaskWriter(*this, IsSchedTaskExtension(TrimmedParam(list, "extension")));
        if (!Is4x()) return DuplicateTemplate3(*this, list, errorText);
        const int64_t solID = SolutionParam(list, "SOL_ID", 0);
        std::string copy = TrimmedParam(list, "nlocation");
        // Without NSOL_ID the copy stays in the source's solution: SOL_ID=5 alone copies from 5 to
        // 5. The variable copy goes in as the requested nlocation and is read afterwards as the
        // location to report.
        if (!TemplatesEngine().DuplicateTemplate(solID, SolutionParam(list, "NSOL_ID", solID),
                                                 TrimmedParam(list, "location"), TrimmedParam(list, "extension"),
                                                 copy, errorText))
            return false;
        SetParamValue(list, "location", copy);
        return true;
    });
    // Done after the transaction call has returned true, so a failed copy leaves the caller's
    // params untouched.
    if (ok) params = JoinCommaQuoted(list);
    return ok;
}

}  // namespace kx
