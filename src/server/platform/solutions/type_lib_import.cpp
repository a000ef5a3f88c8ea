// The import of selected solution library components into the session's
// database, directly or as a database setup script that does the same.
#include <charconv>
#include <ostream>
#include <set>
#include <string>

#include "common/logging/errors.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/text/param_list.h"
#include "common/xml/xml_document.h"
#include "common/xml/xml_markup.h"
#include "server/db/ib_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/solutions/type_lib.h"

namespace kx {
namespace {

const TTypeLibValue* FindValue(const TTypeLibRow& row, std::string_view column) {
    for (const TTypeLibValue& v : row)
        if (v.column == column) return &v;
    return nullptr;
}

void RunTypeLibStep(TPlatform& p, const TTypeLibStep& step) {
    TPlatformSQL q(p, TypeLibStepSQL(step));
    // A column named twice in the statement is two parameters of one name.
    for (int i = 0; i < q.Params().GetCount(); ++i) {
        TIBXSQLVAR& param = q.Params()[i];
        const TTypeLibValue* v = FindValue(step.row, param.GetName());
        if (!v || !v->value) param.SetNull();
        else if (v->binary) param.SetAsBinary(*v->value);
        else param.SetAsString(*v->value);
    }
    q.ExecQuery();
    q.Close();
}

// The names of the add-ons a selection holds: the server keeps no programs
// to install, so they are reported back.
std::string AddOnWarning(std::string_view selection) {
    std::string names;
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(selection, "selection");
        for (const XmlNode& section : doc.root().children("ADDONS"))
            for (const XmlNode& addOn : section.children())
                if (addOn.isElement()) names += (names.empty() ? "" : ", ") + addOn.attr("location");
    } catch (const std::exception&) {
    }
    return names.empty() ? std::string() : "Add-ons are not installed by the server: " + names;
}

// A value the script can carry as plain text: the XML reader would change
// line breaks and drop controls, and a CDATA section cannot hold "]]>".
bool PlainScriptValue(const std::string& value) {
    if (!IsValidUtf8(value) || value.find("]]>") != std::string::npos) return false;
    for (unsigned char c : value)
        if (c < 0x20) return false;
    return true;
}

std::string ScriptStep(const TTypeLibStep& step) {
    const std::string element = step.how == TTypeLibWrite::InsertMissing ? "INSERT" : "UPDATE";
    std::string xml = "  <" + element + " caption=\"" + XmlAttrValue(step.caption) + "\">";
    xml += CDataSection(TypeLibStepSQL(step));
    for (const TTypeLibValue& v : step.row) {
        if (!v.value) continue;
        const bool plain = !v.binary && PlainScriptValue(*v.value);
        xml += "<DATA name=\"" + XmlAttrValue(v.column) + "\"" + (plain ? "" : " encoded=\"1\"") + ">" +
               CDataSection(plain ? *v.value : EncodeBase64(*v.value)) + "</DATA>";
    }
    return xml + "</" + element + ">\n";
}

}  // namespace

std::string TypeLibScript(const std::vector<TTypeLibStep>& steps, const std::string& params) {
    const StringList list = ParseParamsText(params);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DBSETUP name=\"" +
                      XmlAttrValue(ParamValue(list, "dbsid")) + "\" description=\"" +
                      XmlAttrValue(ParamValue(list, "note")) + "\" langid=\"" +
                      XmlAttrValue(ParamValue(list, "langid")) + "\">\n";
    for (const TTypeLibStep& step : steps) xml += ScriptStep(step);
    return xml + "</DBSETUP>\n";
}

namespace {

// The solution of a version 4 import: SOL_ID of the parameters (the common
// solution 0 without it), which the database must hold.
int64_t TypeLibSolution(TPlatform& p, const std::string& params) {
    const std::string text = ParamValue(ParseParamsText(params), "SOL_ID");
    int64_t solID = 0;
    if (!text.empty()) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), solID);
        if (ec != std::errc() || end != text.data() + text.size())
            throw EKxError("Invalid solution id \"" + text + "\"");
    }
    TPlatformSQL q(p, "SELECT 1 FROM SOLUTIONS WHERE SOL_ID = :S");
    q.ParamByName("S").SetAsInt64(solID);
    q.ExecQuery();
    if (q.Eof()) throw EKxError("Solution " + std::to_string(solID) + " not found");
    q.Close();
    return solID;
}

// The rows the selection writes into the session's database; on version 4
// what has no place there is named in leftOut.
std::vector<TTypeLibStep> ImportSteps(TPlatform& p, TIBSQL& library, std::string_view selection,
                                      const std::string& params, std::string& leftOut) {
    if (!p.Is4x()) return CollectTypeLibSteps(library, selection);
    const int64_t solID = TypeLibSolution(p, params);
    std::set<std::string> sections;
    std::vector<TTypeLibStep> steps =
        TypeLibSteps4x(library, CollectTypeLibSteps(library, selection, TypeLibNot4x(), &sections), solID, sections);
    leftOut = TypeLibLeftOutText(sections);
    return steps;
}

std::string JoinTexts(const std::string& a, const std::string& b) {
    return a.empty() ? b : b.empty() ? a : a + ". " + b;
}

}  // namespace

bool TPlatform::ImportFromTypeLib(std::string_view selection, const std::string& params, std::ostream* scriptOut,
                                  std::string& text) {
    text.clear();
    const std::string langID = TypeLibLangID(params, text);
    if (langID.empty()) return false;
    std::string leftOut;
    if (scriptOut) {
        return RunInOwnTransaction(*this, text, true, [&] {
            TTypeLibConnection library(*this, langID);
            *scriptOut << TypeLibScript(ImportSteps(*this, library.Query(), selection, params, leftOut), params);
            return true;
        });
    }
    if (!IsUserAdmin()) {
        text = kTypeLibAccessDenied;
        return false;
    }
    const bool ok = RunInOwnTransaction(*this, text, false, [&] {
        TTypeLibConnection library(*this, langID);
        for (const TTypeLibStep& step : ImportSteps(*this, library.Query(), selection, params, leftOut))
            RunTypeLibStep(*this, step);
        return true;
    });
    if (ok) text = JoinTexts(leftOut, AddOnWarning(selection));
    return ok;
}

}  // namespace kx
