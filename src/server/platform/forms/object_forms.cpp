// Object forms: which user form template shows an object, and the list of
// the forms of a class. A form belongs to a class through its SPECIAL,
// "OBJFORM_" + language + "_" + the class key; the class's own forms come
// before those of the classes above it. 4.x: templates of the object's
// solution or the common one that the SECURITY_TEMPLATES rows of the user
// and of his group do not hide; 3.x: templates of the user, his groups or
// everybody.
#include <sstream>
#include <string>

#include "common/protocol/line_protocol.h"
#include "common/text/param_list.h"
#include "common/templates/template_parser.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/forms/object_form_rights.h"
#include "server/platform/templates/template_headers_doc.h"

namespace kx {

namespace {

// Key of a class: Sol holds CSOL_ID on 4.x and CLASSES_DB on 3.x, so the same struct serves both
// generations.
struct TFormClass {
    int64_t Sol = 0, Id = 0;
};

// Language "en" with class key 5, 12 gives "OBJFORM_en_5_12". The second halves of FormSql4 and
// FormSql3 build the same text in SQL from the parent's key, so the three must change together.
std::string FormSpecial(const std::string& langID, const TFormClass& c) {
    return "OBJFORM_" + langID + "_" + std::to_string(c.Sol) + "_" + std::to_string(c.Id);
}

// Rank 1: the class's own forms, rank 2: those of a class above it.
std::string FormSql4(const std::string& columns, const std::string& langID, const TFormClass& c, int64_t solID) {
    // This piece carries the join and the where clause, so it has to follow the table T and its
    // joins, and further conditions are added with "and". A template without a security row counts
    // as allowed through coalesce.
    const std::string security =
        " left join USER_SECURITY_TEMPLATES ST on ST.SOL_ID = T.SOL_ID and ST.TEMPLATE_ID = T.TEMPLATE_ID "
        "where T.EXTENSION = 'ifm' and coalesce(ST.R_ACCESS, 1) = 1 and "
        "(T.SOL_ID = 0 or T.SOL_ID = " + SqlInt(solID) + ")";
    // RANK_NO comes after the caller's columns, so its position in the caller's order by is the
    // number of columns plus one. The caller appends that order by, which then sorts both halves
    // of the union together.
    return "select " + columns + ", 1 RANK_NO from TEMPLATES T" + security +
           " and T.SPECIAL = " + SqlQuoted(FormSpecial(langID, c)) + " union all select " + columns +
           ", 2 RANK_NO from CLASS_PARENTS(" + SqlInt(c.Sol) + ", " + SqlInt(c.Id) +
           ") P join TEMPLATES T on T.SPECIAL = " + SqlQuoted("OBJFORM_" + langID + "_") +
           " || P.SOL_ID || '_' || P.CLASS_ID" + security;
}

// The owners text goes into the in list as it stands, so it must already be a list of SQL
// literals. A template with no USER_NAME is open to everybody.
std::string FormSql3(const std::string& columns, const std::string& langID, const TFormClass& c,
                     const std::string& owners) {
    const std::string owner = " and (T.USER_NAME is null or T.USER_NAME in (" + owners + "))";
    return "select " + columns + ", 1 RANK_NO from TEMPLATES T where T.EXTENSION = 'ifm' and T.SPECIAL = " +
           SqlQuoted(FormSpecial(langID, c)) + owner + " union all select " + columns +
           ", 2 RANK_NO from CLASS_PARENTS(" + SqlInt(c.Sol) + ", " + SqlInt(c.Id) +
           ") P join TEMPLATES T on T.SPECIAL = " + SqlQuoted("OBJFORM_" + langID + "_") +
           " || P.RPL_GUID_DB || '_' || P.RPL_GUID_ID where T.EXTENSION = 'ifm'" + owner;
}

// Gives false and leaves c untouched when either number doesn't parse, the object isn't returned,
// or it has no class. Both parts pass through TryStrToInt32 before they enter the statement, so
// request text never reaches the SQL as such.
bool ObjectFormClass(TPlatform& p, const std::string& solOrDb, const std::string& objectID, TFormClass& c) {
    const auto sol = TryStrToInt32(solOrDb), id = TryStrToInt32(objectID);
    if (!sol || !id) return false;
    TPlatformSQL q(p, p.Is4x() ? "select CSOL_ID, CLASS_ID from OBJECTS_BY_KEY(" + SqlInt(*sol) + ", " + SqlInt(*id) + ")"
                               : "select CLASSES_DB, CLASSES_ID from OBJECTS_BY_KEY(" + SqlInt(*sol) + ", " +
                                     SqlInt(*id) + ")");
    q.ExecQuery();
    const bool found = !q.Eof() && !q.Fields(1).GetIsNull();
    if (found) c = {q.Fields(0).GetAsInt64(), q.Fields(1).GetAsInt64()};
    q.Close();
    return found;
}

std::string FieldOrEmpty(TIBSQL& q, int i) { return q.Fields(i).GetIsNull() ? std::string() : q.Fields(i).GetAsTrimString(); }

// The class the listing asks about: the pairs of the class key, else the
// object's class.
bool ListedClass(TPlatform& p, const StringList& params, TFormClass& c) {
    const bool v4 = p.Is4x();
    const auto sol = TryStrToInt32(ParamValue(params, v4 ? "CSOL_ID" : "CLASSES_DB"));
    const auto id = TryStrToInt32(ParamValue(params, v4 ? "CLASS_ID" : "CLASSES_ID"));
    // A class id of 0 counts as not given and falls through to the object's class, while 0 as the
    // first part of the key is accepted. The key is taken as sent, without a lookup.
    if (sol && id && *id != 0) {
        c = {*sol, *id};
        return true;
    }
    return ObjectFormClass(p, ParamValue(params, v4 ? "SOL_ID" : "OBJECTS_DB"),
                           ParamValue(params, v4 ? "OBJECT_ID" : "OBJECTS_ID"), c);
}

}  // namespace

// Uses the same ObjectFormClass lookup as FindObjectFormTemplate, so an object without a class
// counts as not readable. If the lookup fails, readable stays false and the error text is dropped;
// the caller can't tell this from a missing object.
bool MayReadFormObject(TPlatform& p, const std::string& params) {
    const StringList list = ParseParamsText(params);
    const bool v4 = p.Is4x();
    bool readable = false;
    std::string errorText;
    RunInOwnTransaction(p, errorText, true, [&] {
        TFormClass c;
        readable = ObjectFormClass(p, ParamValue(list, v4 ? "SOL_ID" : "OBJECTS_DB"),
                                   ParamValue(list, v4 ? "OBJECT_ID" : "OBJECTS_ID"), c);
        return true;
    });
    return readable;
}

// The user argument goes both ways: in comes the name of the asking user, out goes the owner of
// the template found. An empty location means that no form was found.
void TPlatform::FindObjectFormTemplate(int64_t solID, const std::string& langID, const std::string& objectID,
                                       const std::string& solOrDb, std::string& user, std::string& location) {
    // Copied before user is cleared, since the 3.x branch still needs the name for the group list.
    const std::string userName = user;
    location.clear();
    user.clear();
    std::string errorText;
    RunInOwnTransaction(*this, errorText, true, [&] {
        TFormClass c;
        // No class means no form, which is not an error: the transaction ends normally and both
        // results stay empty.
        if (!ObjectFormClass(*this, solOrDb, objectID, c)) return true;
        std::string sql;
        if (Is4x()) {
            // Position 3 is RANK_NO after two columns, so the class's own forms win and the name
            // settles ties. Without a solution of 1 or more the object's own is used.
            sql = FormSql4("T.NAME, cast(null as varchar(31)) USER_NAME", langID, c,
                           solID >= 1 ? solID : TryStrToInt32(solOrDb).value_or(0)) + " order by 3, 1";
        } else {
            std::string owners;
            GetUserGroupsSQLList(userName, owners);
            // Within a rank, templates with an owner come before those for everybody. Rank still
            // goes first: a class's own form for everybody beats a personal form of a parent
            // class.
            sql = FormSql3("T.NAME, T.USER_NAME", langID, c, owners) + " order by 3, 2 nulls last, 1";
        }
        TPlatformSQL q(*this, sql);
        q.ExecQuery();
        if (!q.Eof()) {
            location = FieldOrEmpty(q, 0);
            user = FieldOrEmpty(q, 1);
        }
        q.Close();
        return true;
    });
}

// An unknown class or one without forms still gives a finished document with no headers and
// returns true.
bool TPlatform::GetAllObjectForms(const std::string& params, const std::string& userName, std::string& errorText,
                                  std::ostream& out) {
    const StringList list = ParseParamsText(params);
    const std::string langID = ParamValue(list, "langid");
    return RunInOwnTransaction(*this, errorText, true, [&] {
        // Collected apart from out, so an exception while rows are read leaves out untouched.
        std::ostringstream document;
        TTemplateHeadersWriter writer(document);
        TFormClass c;
        if (ListedClass(*this, list, c)) {
            std::string sql;
            if (Is4x()) {
                // Without a SOL_ID parameter the templates are looked up in the class's own
                // solution.
                const int64_t sol = TryStrToInt32(ParamValue(list, "SOL_ID")).value_or(c.Sol);
                // Eight columns precede RANK_NO, hence position 9; ties are sorted by caption. The
                // loop below reads these columns by index, so their order must stay in step with
                // it.
                sql = FormSql4("T.NAME, cast(null as varchar(31)) USER_NAME, T.CAPTION, T.DESCRIPTION, T.LANGID, "
                               "T.SPECIAL, T.SOL_ID, T.TEMPLATE_ID",
                               langID, c, sol) + " order by 9, 3";
            } else {
                std::string owners;
                GetUserGroupsSQLList(userName, owners);
                sql = FormSql3("T.NAME, T.USER_NAME, T.TEMPLATE", langID, c, owners) + " order by 4, 1";
            }
            TPlatformSQL q(*this, sql);
            for (q.ExecQuery(); !q.Eof(); q.Next()) {
                TTemplateHeader h;
                if (Is4x()) {
                    // On 4.x the header is put together from table columns; on 3.x it has to be
                    // read out of the template text itself.
                    h.Kind = TemplateKindFromExt("ifm");
                    h.Name = FieldOrEmpty(q, 2);
                    h.Description = FieldOrEmpty(q, 3);
                    h.LangID = FieldOrEmpty(q, 4);
                    h.Special = FieldOrEmpty(q, 5);
                } else {
                    h = ReadTemplateHeader(q.Fields(2).GetAsString());
                }
                TTemplateStorageAttrs storage;
                storage.Location = FieldOrEmpty(q, 0);
                if (!q.Fields(1).GetIsNull()) storage.User = FieldOrEmpty(q, 1);
                if (Is4x()) {
                    storage.Sol = FieldOrEmpty(q, 6);
                    storage.Id = FieldOrEmpty(q, 7);
                }
                // Rows whose kind stayed 0 or that have no name are left out of the listing.
                if (h.Kind != 0 && !storage.Location.empty()) writer.Write(h, storage);
            }
            q.Close();
        }
        writer.Finish();
        out << document.str();
        return true;
    });
}

}  // namespace kx
