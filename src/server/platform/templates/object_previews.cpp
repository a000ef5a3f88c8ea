// Object previews: the report template that previews an object and the list
// of all that apply to it. 3.x databases: templates whose SPECIAL names the
// language and the object's class or a class above it, of the user, his
// groups or everybody; 4.x databases ask the template engine.
#include <sstream>
#include <string>

#include "common/protocol/line_protocol.h"
#include "common/templates/template_parser.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/templates/template_headers_doc.h"
#include "server/platform/templates/templates_engine4.h"

namespace kx {

namespace {

// The four selects of the class's and its parents' previews, for the
// user's owners and for everybody; with generic, also the language's generic
// previews of every owner. The language and the names enter quoted.
std::string PreviewUnion3(const std::string& columns, const std::string& langID, int64_t classDb, int64_t classId,
                          const std::string& owners, bool generic) {
    const std::string prefix = SqlQuoted("OBJPREVIEW_" + langID);
    // For language EN and class 1, 25 this is OBJPREVIEW_EN_1_25, the SPECIAL of a preview made
    // for exactly that class.
    const std::string own = SqlQuoted("OBJPREVIEW_" + langID + "_" + std::to_string(classDb) + "_" +
                                      std::to_string(classId));
    // The parents' keys are known only to the database, so their SPECIAL values are put together
    // inside the select, in the same form as the class's own.
    const std::string parents = " from TEMPLATES T, CLASS_PARENTS(" + SqlInt(classDb) + ", " + SqlInt(classId) +
                                ") P where T.EXTENSION='rpt' and T.SPECIAL = " + prefix +
                                " || '_' || P.RPL_GUID_DB || '_' || P.RPL_GUID_ID";
    const std::string classSelf = " from TEMPLATES T where T.EXTENSION='rpt' and T.SPECIAL = " + own;
    // owners goes between the brackets as finished SQL text, so it must be a non-empty list whose
    // names are already quoted.
    const std::string inList = " and T.USER_NAME in (" + owners + ")", common = " and T.USER_NAME is null";
    std::string sql = "select " + columns + classSelf + inList + " union all select " + columns + parents + inList +
                      " union all select " + columns + classSelf + common + " union all select " + columns + parents + common;
    // Generic previews carry the bare prefix without class keys, so an exact match keeps the class
    // previews out of this part.
    if (generic) sql += " union all select " + columns + " from TEMPLATES T where T.EXTENSION='rpt' and T.SPECIAL = " + prefix;
    return sql;
}

// False when either half of the key is not a number, when the object has no row or when its class
// id is null. classDb and classId then keep the caller's values, so callers set them first.
bool ObjectClass3(TPlatform& p, const std::string& objectDB, const std::string& objectID, int64_t& classDb,
                  int64_t& classId) {
    const auto db = TryStrToInt32(objectDB), id = TryStrToInt32(objectID);
    if (!db || !id) return false;
    TPlatformSQL q(p, "select CLASSES_DB,CLASSES_ID from OBJECTS_BY_KEY(" + SqlInt(*db) + "," + SqlInt(*id) + ")");
    q.ExecQuery();
    const bool found = !q.Eof() && !q.Fields(1).GetIsNull();
    if (found) {
        classDb = q.Fields(0).GetAsInt64();
        classId = q.Fields(1).GetAsInt64();
    }
    q.Close();
    return found;
}

}  // namespace

void TPlatform::GetObjectPreview(int64_t solID, const std::string& langID, std::string& location, std::string& user,
                                 const std::string& objectID, const std::string& objectDB) {
    // The generic name is the default answer: on 3.x it stays when the object, its class or a
    // matching preview is not found.
    location = "OBJPREVIEW_" + langID;
    std::string errorText;
    if (Is4x()) {
        user.clear();
        // A solution below 1 means none was given; the number in objectDB is then used, or 0 when
        // that is not a number.
        const int64_t sol = solID >= 1 ? solID : TryStrToInt32(objectDB).value_or(0);
        RunInOwnTransaction(*this, errorText, true, [&] {
            TemplatesEngine().GetObjectPreviewLocation(sol, langID, location, TryStrToInt32(objectID).value_or(0));
            return true;
        });
        return;
    }
    // user carries the caller's name in and the template's user out, so the name is saved before
    // the clearing.
    const std::string userName = user;
    user.clear();
    RunInOwnTransaction(*this, errorText, true, [&] {
        int64_t classDb = 0, classId = 0;
        // An unknown object is no failure: the lambda ends normally and the default location
        // stands.
        if (!ObjectClass3(*this, objectDB, objectID, classDb, classId)) return true;
        std::string owners;
        GetUserGroupsSQLList(userName, owners);
        // The order applies to the whole union, hence the column numbers. Only the first row is
        // used, so a preview of one of the owners beats one for everybody: of (B, OWNER1) and (A,
        // null) it takes B. The name decides among rows of the same user.
        TPlatformSQL q(*this, PreviewUnion3("T.NAME, T.USER_NAME", langID, classDb, classId, owners, false) +
                                  " order by 2 nulls last, 1");
        q.ExecQuery();
        if (!q.Eof() && !q.Fields(0).GetIsNull()) {
            location = q.Fields(0).GetAsTrimString();
            user = q.Fields(1).GetIsNull() ? std::string() : q.Fields(1).GetAsTrimString();
        }
        q.Close();
        return true;
    });
}

bool TPlatform::GetAllObjectPreviews(int64_t solID, const std::string& langID, std::string& errorText,
                                     std::ostream& out, const std::string& user, const std::string& objectID,
                                     const std::string& objectDB) {
    return RunInOwnTransaction(*this, errorText, true, [&] {
        // The list is gathered here and copied to out only at the end, so a failure on the way
        // leaves out as it was.
        std::ostringstream document;
        if (Is4x()) {
            const int64_t sol = solID >= 1 ? solID : TryStrToInt32(objectDB).value_or(0);
            if (!TemplatesEngine().GetObjectPreviewHeaders(sol, langID, errorText, document,
                                                           TryStrToInt32(objectID).value_or(0)))
                return false;
        } else {
            int64_t classDb = 0, classId = 0;
            // The result is not needed: for an object without a class the keys stay 0 and 0, and
            // the generic part of the union can still return rows.
            ObjectClass3(*this, objectDB, objectID, classDb, classId);
            std::string owners;
            GetUserGroupsSQLList(user, owners);
            // The template text comes first because the kind, name and description are read from
            // it; the other two columns say where it is stored.
            TPlatformSQL q(*this, PreviewUnion3("T.TEMPLATE, T.NAME, T.USER_NAME", langID, classDb, classId, owners,
                                                true));
            q.ExecQuery();
            // The escaping writer keeps quotes and angle brackets of a
            // description inside its attribute.
            TTemplateHeadersWriter writer(document);
            for (; !q.Eof(); q.Next()) {
                const TTemplateHeader stored = ReadTemplateHeader(q.Fields(0).GetAsString());
                // A stored text that yields no kind is left out of the list.
                if (stored.Kind == 0) continue;
                // Only these three values are copied, so whatever else the stored header holds
                // does not reach the reply.
                TTemplateHeader shown;
                shown.Kind = stored.Kind;
                shown.Name = stored.Name;
                shown.Description = stored.Description;
                TTemplateStorageAttrs storage;
                // The location comes from the row, not from the template's own header. User stays
                // unset for a template that belongs to everybody.
                storage.Location = q.Fields(1).GetIsNull() ? std::string() : q.Fields(1).GetAsTrimString();
                if (!q.Fields(2).GetIsNull()) storage.User = q.Fields(2).GetAsTrimString();
                writer.Write(shown, storage);
            }
            q.Close();
            // Has to come before the text of document is copied to out below.
            writer.Finish();
        }
        out << document.str();
        return true;
    });
}

}  // namespace kx
