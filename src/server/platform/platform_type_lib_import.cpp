// The import of selected solution library components into the session's
// database, directly or as a database setup script that does the same.
#include <ostream>
#include <string>

#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/text/param_list.h"
#include "common/xml/xml_document.h"
#include "common/xml/xml_markup.h"
#include "server/db/ib_sql.h"
#include "server/platform/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/platform_type_lib.h"

namespace kx {
namespace {

const TTypeLibValue* FindValue(const TTypeLibRow& row, std::string_view column) {
    for (const TTypeLibValue& v : row)
        if (v.column == column) return &v;
    return nullptr;
}

void RunStep(TPlatform& p, const TTypeLibStep& step) {
    TPlatformSQL q(p, TypeLibWriteSQL(step.table, step.row, step.how));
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
    xml += CDataSection(TypeLibWriteSQL(step.table, step.row, step.how));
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

bool TPlatform::ImportFromTypeLib(std::string_view selection, const std::string& params, std::ostream* scriptOut,
                                  std::string& text) {
    text.clear();
    const std::string langID = TypeLibLangID(params, text);
    if (langID.empty()) return false;
    if (Is4x()) {
        text = kTypeLibNeeds3x;
        return false;
    }
    if (scriptOut) {
        return RunInOwnTransaction(*this, text, true, [&] {
            TTypeLibConnection library(*this, langID);
            *scriptOut << TypeLibScript(CollectTypeLibSteps(library.Query(), selection), params);
            return true;
        });
    }
    if (!IsUserAdmin()) {
        text = kTypeLibAccessDenied;
        return false;
    }
    const bool ok = RunInOwnTransaction(*this, text, false, [&] {
        TTypeLibConnection library(*this, langID);
        for (const TTypeLibStep& step : CollectTypeLibSteps(library.Query(), selection)) RunStep(*this, step);
        return true;
    });
    if (ok) text = AddOnWarning(selection);
    return ok;
}

}  // namespace kx
