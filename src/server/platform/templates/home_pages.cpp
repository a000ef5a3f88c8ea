// Home pages: which template is the user's home page, the list of home page
// reports, and what the server holds of the templates a client caches.
// Names and texts from the request reach the SQL as bound parameters.
#include <sstream>
#include <string>

#include "common/protocol/line_protocol.h"
#include "common/text/param_list.h"
#include "common/xml/xml_document.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

// The kinds GetHomePage returns. kHomeNone also stands for no location found, or no stored
// template at the location.
constexpr int kHomeNone = 0, kHomeReport = 1, kHomeTSP = 10;

// The solutions a 4.x template may belong to: the given one and the common one.
std::string SolutionFilter(int64_t solID) { return "T.SOL_ID in (0, " + SqlInt(solID < 0 ? 0 : solID) + ")"; }

// Compares exactly, in lower case; the select in StoredKind lets only these two extensions
// through.
int KindOfExtension(const std::string& extension) {
    if (extension == "rpt") return kHomeReport;
    if (extension == "tsp") return kHomeTSP;
    return kHomeNone;
}

// The kind of the stored template at a location (report first).
int StoredKind(TPlatform& p, int64_t solID, const std::string& location, std::string& user) {
    // Sorting by the extension puts rpt before tsp. Among equal extensions the given solution
    // beats the common solution 0 on 4.x, and a row with a user beats one without on 3.x. The 4.x
    // select fills the second column with null, so both forms have the same two columns to read
    // below.
    TPlatformSQL q(p, p.Is4x() ? "select first 1 T.EXTENSION, cast(null as varchar(31)) from TEMPLATES T where " +
                                     SolutionFilter(solID) +
                                     " and T.NAME = :NAME and T.EXTENSION in ('rpt', 'tsp') order by 1, T.SOL_ID desc"
                               : std::string("select first 1 T.EXTENSION, T.USER_NAME from TEMPLATES T where T.NAME = "
                                             ":NAME and T.EXTENSION in ('rpt', 'tsp') order by 1, 2 nulls last"));
    q.ParamByName("NAME").SetAsString(location);
    q.ExecQuery();
    int kind = kHomeNone;
    // Without a matching row user keeps the value the caller passed in.
    if (!q.Eof()) {
        kind = KindOfExtension(FieldText(q, 0));
        user = FieldText(q, 1);
    }
    q.Close();
    return kind;
}

// The location the user chose for the solution (4.x), or empty.
std::string UserChoice(TPlatform& p, int64_t solID, const std::string& user) {
    // An empty answer is normal: GetHomePage then goes on to the solution's own home page.
    if (!p.Is4x() || user.empty()) return {};
    // The user name matches in any case. The solution must match exactly, so a choice stored for
    // solution 0 does not count for another one.
    TPlatformSQL q(p, "select DATA from CONF_USERSOL where upper(USER_NAME) = upper(cast(:USER_NAME as varchar(31))) and SOL_ID = " + SqlInt(solID) +
                          " and SECTION = 'HOMEPAGE' and NAME = 'LOCATION'");
    q.ParamByName("USER_NAME").SetAsString(user);
    q.ExecQuery();
    const std::string location = q.Eof() ? std::string() : FieldText(q, 0);
    q.Close();
    return location;
}

// The solution's home page report: the extended one first.
std::string SolutionHomePage(TPlatform& p, int64_t solID, const std::string& langID, std::string& user) {
    // Among rows with the same SPECIAL, the given solution comes before the common one on 4.x and
    // a row with a user before one without on 3.x; the name decides the rest.
    TPlatformSQL q(p, p.Is4x() ? "select first 1 T.NAME, cast(null as varchar(31)) from TEMPLATES T where " +
                                     SolutionFilter(solID) +
                                     " and T.EXTENSION = 'rpt' and T.SPECIAL in (:HOMEX, :HOME) order by "
                                     "T.SPECIAL desc, T.SOL_ID desc, T.NAME"
                               : std::string("select first 1 T.NAME, T.USER_NAME from TEMPLATES T where T.EXTENSION = "
                                             "'rpt' and T.SPECIAL in (:HOMEX, :HOME) order by T.SPECIAL desc, 2 nulls "
                                             "last, 1"));
    q.ParamByName("HOMEX").SetAsString("HOMEX_" + langID);
    q.ParamByName("HOME").SetAsString("HOME_" + langID);
    q.ExecQuery();
    std::string location;
    if (!q.Eof()) {
        location = FieldText(q, 0);
        user = FieldText(q, 1);
    }
    q.Close();
    return location;
}

}  // namespace

// Looks for the location in three steps, each taken only while it is still empty: the one passed
// in, the user's choice, the solution's home page report. On entry user is the name whose choice
// is looked up; on return it is the user stored with the template, if there is one.
int TPlatform::GetHomePage(int64_t solID, const std::string& langID, bool main, std::string& user,
                           std::string& location) {
    (void)main;  // the main window and the others share the one home page
    int kind = kHomeNone;
    std::string errorText;
    RunInOwnTransaction(*this, errorText, true, [&] {
        // The name is saved and user cleared before any lookup, since otherwise the caller's name
        // would come back as the template's user when no row is found.
        const std::string userName = user;
        user.clear();
        if (location.empty()) location = UserChoice(*this, solID, userName);
        if (location.empty()) location = SolutionHomePage(*this, solID, langID, user);
        // Looks the location up again by name, whichever step gave it. A location with no stored
        // template keeps its text, but the kind stays kHomeNone.
        if (!location.empty()) kind = StoredKind(*this, solID, location, user);
        return true;
    });
    return kind;
}

bool TPlatform::GetHomePageTemplates(const std::string& params, std::ostream& out, std::string& errorText) {
    const StringList list = ParseParamsText(params);
    // A missing or non-numeric SOL_ID becomes 0, which on 4.x leaves only the templates of the
    // common solution.
    const int64_t solID = TryStrToInt32(ParamValue(list, "SOL_ID")).value_or(0);
    const std::string langID = ParamValue(list, "langid");
    return RunInOwnTransaction(*this, errorText, true, [&] {
        // The 3.x form gives the name again as CAPTION, so the reply has the same three columns on
        // both kinds of database.
        TPlatformSQL q(*this, Is4x() ? "select T.NAME, T.CAPTION, T.SPECIAL from TEMPLATES T where " +
                                           SolutionFilter(solID) +
                                           " and T.EXTENSION = 'rpt' and (T.SPECIAL = :HOMEX or T.SPECIAL = :HOME) "
                                           "order by T.NAME"
                                     : std::string("select T.NAME, T.NAME as CAPTION, T.SPECIAL from TEMPLATES T "
                                                   "where T.EXTENSION = 'rpt' and (T.SPECIAL = :HOMEX or T.SPECIAL = "
                                                   ":HOME) order by T.NAME"));
        q.ParamByName("HOMEX").SetAsString("HOMEX_" + langID);
        q.ParamByName("HOME").SetAsString("HOME_" + langID);
        q.ExecQuery();
        // Must run before the lambda returns, because the query and its open rows end with it.
        WriteDataSetXML(q, out, 0, 0, false);
        return true;
    });
}

// Answers with one TEMPLATE for each element under the input's root, in the same order and
// whatever the element is called. Each repeats the location and extension it was asked for, and
// adds last_update only when the template exists.
bool TPlatform::GetTemplatesInfo(std::string_view input, std::ostream& out, std::string& errorText) {
    XmlDocument held;
    // A parse error leaves held without a root, so broken input and input without a root element
    // get the same refusal below.
    try {
        held = XmlDocument::LoadMemory(input, "templates");
    } catch (const std::exception&) {
    }
    if (!held.root()) {
        errorText = "Invalid XML";
        return false;
    }
    XmlDocument info = XmlDocument::Create("TEMPLATES_INFO");
    const bool ok = RunInOwnTransaction(*this, errorText, true, [&] {
        for (const XmlNode& element : held.root().children()) {
            if (!element.isElement()) continue;
            const std::string location = element.attr("location"), extension = element.attr("extension");
            XmlNode item = info.root().appendChild("TEMPLATE");
            item.setAttr("location", location);
            item.setAttr("extension", extension);
            std::string sql = std::string("select first 1 ") + (Is4x() ? "T.LAST_UPDATE" : "T.RPL_LAST_UPDATE") +
                              " from TEMPLATES T where T.NAME = :NAME and T.EXTENSION = :EXT";
            if (Is4x()) {
                const int64_t sol = TryStrToInt32(element.attr("sol")).value_or(0);
                // Returns the number that was used, not the text received: a sol of "abc" comes
                // back as 0.
                item.setAttr("sol", std::to_string(sol));
                // With sol 7 the filter is T.SOL_ID in (0, 7), and the descending order lets the
                // row of 7 win over the common one.
                sql += " and " + SolutionFilter(sol) + " order by T.SOL_ID desc";
            }
            TPlatformSQL q(*this, sql);
            q.ParamByName("NAME").SetAsString(location);
            q.ParamByName("EXT").SetAsString(extension);
            q.ExecQuery();
            item.setAttr("exists", q.Eof() ? "0" : "1");
            if (!q.Eof()) item.setAttr("last_update", FieldText(q, 0));
            q.Close();
        }
        return true;
    });
    // Written only after the whole loop has succeeded, so a failure midway leaves out untouched.
    if (ok) out << info.saveMemory();
    return ok;
}

}  // namespace kx
