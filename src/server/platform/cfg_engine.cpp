/*
 * Reads and writes configuration settings kept in one of three tables, picked by the request's cfg
 * parameter. Both public entries first run ParseParams, which fills the members that the rest
 * relies on, then check the user's rights and work inside one transaction. Where and Bind form a
 * pair: the first writes the conditions with named parameters, the second fills whichever of them
 * the statement holds. Store serves both ways of writing, the single value and the replaced
 * section.
 */
#include "server/platform/cfg_engine.h"

#include <ostream>

#include "common/records/dataset_fields.h"
#include "common/records/security_items.h"
#include "common/text/code_pages.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/utf8_iter.h"
#include "common/xml/xml_utils.h"
#include "server/platform/objects/object_rights.h"
#include "server/platform/schema/schema_defs_sql.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {
namespace {

constexpr size_t kTextValueLength = 255;  // characters of a text setting read back

// The default branch stands for the user-within-solution table. The name goes into the SQL text as
// it is, so it must come from these constants and not from the request.
const char* TableName(TCFGEngine::TTable table) {
    switch (table) {
    case TCFGEngine::TTable::Solution: return "CONF_SOLUTION";
    case TCFGEngine::TTable::User: return "CONF_USER";
    default: return "CONF_USERSOL";
    }
}

bool HasPattern(const std::string& text) { return text.find('%') != std::string::npos; }


std::string QueryException(const std::exception& e) { return "CFG: query exception " + OneLineError(e.what()); }

}  // namespace

// The engine keeps references to the platform and the parameters, so both must outlive it.
// ReadConf writes through result without testing it, so a null stream will do for writing settings
// but not for reading them.
TCFGEngine::TCFGEngine(TPlatform& platform, int32_t solId, StringList& params, std::ostream* result)
    : platform_(platform), params_(params), result_(result), SolId(solId) {}

// Problems are collected rather than ending the parse at the first one: a request with a bad cfg
// and no section gets both messages, joined by the two characters of an escaped line break.
bool TCFGEngine::ParseParams(std::string& errorText) {
    errorText.clear();
    const std::string cfg = ParamValue(params_, "cfg");
    if (cfg == "sol") Table = TTable::Solution;
    else if (cfg == "user") Table = TTable::User;
    else if (cfg == "user_sol") Table = TTable::UserSolution;
    else errorText += "CFG: Invalid cfg " + cfg + "\\n";
    Section = ParamValue(params_, "section");
    if (Section.empty()) errorText += "CFG: Undefined section\\n";
    // The location parameter wins over name. Both may be missing: an empty name is no error here
    // and later means every name of the section.
    Name = ParamValue(params_, "location");
    if (Name.empty()) Name = ParamValue(params_, "name");
    if (SolId < 0) {
        const std::string text = ParamValue(params_, "SOL_ID");
        try {
            size_t used = 0;
            // The whole text must be a number: for "12x" stoi reads two of three characters, so
            // the id falls back to -1 and is reported. Text with no number, or one out of range,
            // raises and ends the same way.
            SolId = text.empty() ? -1 : std::stoi(text, &used);
            if (used != text.size()) SolId = -1;
        } catch (const std::exception&) {
            SolId = -1;
        }
        if (SolId < 0) errorText += "CFG: Undefined SOL_ID\\n";
    }
    AsBinary = ParamValue(params_, "bin") == "1";
    AsDataset = ParamValue(params_, "dataset") == "1";
    UserName = ParamValue(params_, "username");
    return errorText.empty();
}

// Builds the condition for the chosen table. For a user's setting within a solution, with no user
// given, section "grid" and name "col%", it asks for the solution, the acting user, SECTION = and
// NAME like. Text without "%" is compared by "=", so an underscore in it stands for itself. An
// empty name adds no condition at all.
std::string TCFGEngine::Where(const TKey& key) const {
    std::string where;
    const auto add = [&](const std::string& condition) { where += (where.empty() ? "" : " and ") + condition; };
    if (Table != TTable::User) add("SOL_ID = :SOL_ID");
    if (Table != TTable::Solution)
        add(key.User.empty() ? "USER_NAME = " + platform_.ActingUserSql() : std::string("USER_NAME = :USER_NAME"));
    add(key.Patterns && HasPattern(key.Section) ? "SECTION like :SECTION" : "SECTION = :SECTION");
    if (key.Patterns && HasPattern(key.Name)) add("NAME like :NAME");
    else if (!key.Name.empty()) add("NAME = :NAME");
    return where;
}

// Statements differ in the parameters they hold: one on CONF_USER has no SOL_ID, and one for the
// acting user has no USER_NAME. Hence the test before each binding. A parameter added to Where has
// to be added here as well.
void TCFGEngine::Bind(TIBSQL& q, const TKey& key) const {
    if (q.FindParam("SOL_ID")) q.ParamByName("SOL_ID").SetAsInteger(SolId);
    if (q.FindParam("USER_NAME")) q.ParamByName("USER_NAME").SetAsString(key.User);
    if (q.FindParam("SECTION")) q.ParamByName("SECTION").SetAsString(key.Section);
    if (q.FindParam("NAME")) q.ParamByName("NAME").SetAsString(key.Name);
}

bool TCFGEngine::ReadConf(std::string& errorText) {
    if (!ParseParams(errorText)) return false;
    // With both dataset and bin set, dataset wins.
    const std::string columns = AsDataset ? "*" : AsBinary ? "DATA_BINARY" : "DATA";
    TOwnTransaction tr(platform_);
    bool ok = false;
    try {
        // The check may itself query the database, so it comes after the transaction has been
        // opened.
        if (!MayReadFor(UserName)) {
            errorText = kAccessDenied;
            return tr.FinishRead(false, errorText);
        }
        const TKey key = RequestKey();
        TPlatformSQL q(platform_, "select " + columns + " from " + TableName(Table) + " where " + Where(key));
        Bind(q, key);
        q.ExecQuery();
        // A dataset may hold any number of rows, none included, and still succeeds. The
        // single-value branch below needs exactly one row; with no row it returns false and sets
        // no error text.
        if (AsDataset) {
            WriteDataSetXML(q, *result_, 0, 0, true);
            ok = true;
        } else if (!q.Eof()) {
            TIBXSQLVAR& field = q.Fields(0);
            std::string value = field.GetIsNull() ? std::string() : field.GetAsString();
            q.Next();
            // The second row is looked for before anything is written, so a request matching
            // several settings leaves the output empty.
            if (!q.Eof()) {
                errorText = "CFG: query RowsAffected > 1";
            } else if (AsBinary) {
                *result_ << value;
                ok = true;
            } else {
                // The text is trimmed before it is cut, and the limit counts characters, not
                // bytes: 255 two-byte letters keep 510 bytes. A cut by bytes could split a letter
                // and spoil the conversion that follows.
                value = TrimRightWhiteSpace(value);
                value.resize(Utf8PrefixBytes(value, kTextValueLength));
                *result_ << "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATA>"
                         << Utf8ToCp1250Lenient(CDataSection(value)) << "</DATA>";
                ok = true;
            }
        }
        q.Close();
    } catch (const std::exception& e) {
        errorText = QueryException(e);
        tr.FinishRead(false, errorText);
        return false;
    }
    ok = tr.FinishRead(ok, errorText);
    // The name is filled in when the caller gave none: location "menu" without ext gives
    // "menu.cfg". A denied or raising read returns earlier and leaves the parameters alone.
    if (ParamValue(params_, "filename").empty()) {
        const std::string location = ParamValue(params_, "location");
        const std::string ext = ParamValue(params_, "ext");
        SetParamValue(params_, "filename", location + "." + (ext.empty() ? std::string("cfg") : ext));
    }
    return ok;
}

bool TCFGEngine::MayWriteFor(const std::string& user) {
    // A solution's settings hold for every user: an administrator's, as
    // those of another user are.
    if (Table == TTable::Solution) return platform_.IsUserAdmin();
    return MayReadFor(user);
}

// The tests that need no query come first. The acting user is known here as an SQL expression, not
// as a name, so the database is asked to evaluate it before the comparison, which ignores ASCII
// case.
bool TCFGEngine::MayReadFor(const std::string& user) {
    if (Table == TTable::Solution || user.empty()) return true;
    if (SameTextAscii(user, SelectText(platform_, "select " + platform_.ActingUserSql() + " from RDB$DATABASE")))
        return true;
    return platform_.IsUserAdmin();
}

// Both data columns are written every time: a setting that held binary data and now gets a text
// has DATA_BINARY set to NULL. A null pointer gives NULL, and so does empty binary data, while an
// empty text is stored as an empty string. The count returned is how WriteConfValue notices that a
// key matched several rows.
int64_t TCFGEngine::Store(const TKey& key, const std::string* text, const std::string* binary) {
    const char* table = TableName(Table);
    const auto bindValues = [&](TIBSQL& q) {
        Bind(q, key);
        if (text) q.ParamByName("DATA").SetAsString(*text);
        else q.ParamByName("DATA").SetNull();
        if (binary && !binary->empty()) q.ParamByName("DATA_BINARY").SetAsString(*binary);
        else q.ParamByName("DATA_BINARY").SetNull();
    };
    {
        TPlatformSQL q(platform_, std::string("update ") + table +
                                      " set DATA = :DATA, DATA_BINARY = :DATA_BINARY where " + Where(key));
        bindValues(q);
        q.ExecQuery();
        const int64_t rows = q.RowsAffected;
        q.Close();
        if (rows != 0) return rows;
    }
    // The column list and the value list grow together and must keep the same order. An acting
    // user goes in as an SQL expression instead of a bound value, as in Where.
    std::string columns, values;
    if (Table != TTable::User) columns += "SOL_ID, ", values += ":SOL_ID, ";
    if (Table != TTable::Solution)
        columns += "USER_NAME, ", values += key.User.empty() ? platform_.ActingUserSql() + ", " : ":USER_NAME, ";
    TPlatformSQL q(platform_, std::string("insert into ") + table + " (" + columns +
                                  "SECTION, NAME, DATA, DATA_BINARY) values (" + values +
                                  ":SECTION, :NAME, :DATA, :DATA_BINARY)");
    bindValues(q);
    q.ExecQuery();
    const int64_t rows = q.RowsAffected;
    q.Close();
    return rows;
}

bool TCFGEngine::WriteConf(const std::string* data, std::string& errorText) {
    if (!ParseParams(errorText)) return false;
    return AsDataset ? WriteConfRows(data, errorText) : WriteConfValue(data, errorText);
}

bool TCFGEngine::WriteConfValue(const std::string* data, std::string& errorText) {
    TOwnTransaction tr(platform_);
    bool ok = false;
    try {
        if (!MayWriteFor(UserName)) {
            errorText = kAccessDenied;
            return tr.Finish(false, errorText);
        }
        const std::string value = ParamValue(params_, "value");
        // Missing data counts as empty, which Store turns into NULL, so bin=1 without data clears
        // the setting.
        const std::string binary = data ? *data : std::string();
        // More than one row touched (a pattern or no name) is refused.
        ok = (AsBinary ? Store(RequestKey(), nullptr, &binary) : Store(RequestKey(), &value, nullptr)) == 1;
    } catch (const std::exception& e) {
        errorText = QueryException(e);
        ok = false;
    }
    return tr.Finish(ok, errorText);
}

bool TCFGEngine::WriteConfRows(const std::string* data, std::string& errorText) {
    const XmlDocument doc = LoadXMLDocumentFromStream(data ? *data : std::string());
    if (!HasDocumentElement(doc)) return false;
    const std::vector<XmlNode> rows = doc.root().children();
    TOwnTransaction tr(platform_);
    bool ok = true;
    try {
        // Every user named is checked before anything changes.
        if (!MayWriteFor(UserName)) ok = false;
        for (const XmlNode& row : rows)
            if (ok && !MayWriteFor(ChildText(row, "USER_NAME"))) ok = false;
        if (!ok) {
            errorText = kAccessDenied;
            return tr.Finish(false, errorText);
        }
        // Without its name the key covers the whole section, and a section holding "%" covers
        // every section it matches. The user stays the one of the request: rows in the data that
        // name another user are stored below without that user's old rows being deleted.
        TKey section = RequestKey();
        section.Name.clear();
        {
            TPlatformSQL q(platform_, std::string("delete from ") + TableName(Table) + " where " + Where(section));
            Bind(q, section);
            q.ExecQuery();
            q.Close();
        }
        for (const XmlNode& row : rows) {
            // A row's own key is never a pattern.
            TKey key{ChildText(row, "USER_NAME"), ChildText(row, "SECTION"), ChildText(row, "NAME"), false};
            // A row without a full key fails the whole request, since the delete and the rows
            // already stored share its transaction.
            if (key.Section.empty() || key.Name.empty()) {
                errorText = "CFG: no key specified";
                ok = false;
                break;
            }
            std::string binary;
            if (const XmlNode field = row.child("DATA_BINARY")) GetFieldAsStream(field, binary);
            const std::string text = ChildText(row, "DATA");
            // Binary data wins over a text in the same row, and a text of blanks alone counts as
            // none. A row with neither is still stored, with both columns NULL.
            const bool textValue = binary.empty() && !TrimWhiteSpace(text).empty();
            // After the delete this mostly inserts. When two rows carry the same key, the second
            // updates the first, so the last one wins.
            Store(key, textValue ? &text : nullptr, binary.empty() ? nullptr : &binary);
        }
    } catch (const std::exception& e) {
        errorText = QueryException(e);
        ok = false;
    }
    return tr.Finish(ok, errorText);
}

}  // namespace kx
