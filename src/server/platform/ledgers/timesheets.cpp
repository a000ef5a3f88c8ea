#include "server/platform/ledgers/timesheets.h"

#include <cctype>
#include <optional>
#include <ostream>
#include <vector>

#include "common/records/dataset_writer.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/xml/xml_document.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/ledgers/item_stamps.h"
#include "server/platform/schema/schema_defs_sql.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {
namespace {

constexpr std::string_view kStepSeparator = "///";
constexpr std::string_view kShowFormStep = "$SHOWFORM";
// Group values are named in statements as ":GROUPS$COLUMN".
constexpr size_t kGroupPrefixLength = 7;

std::optional<XmlDocument> LoadRequest(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    try {
        XmlDocument doc = XmlDocument::LoadMemory(bytes, "request");
        if (!doc.root()) return std::nullopt;
        return doc;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Where a statement parameter takes its value from.
struct TBindSources {
    XmlNode parameters;                   // PARAMETERS of the request
    XmlNode group;                        // the current GROUP, if any
    const StringList* results = nullptr;  // name=value results of earlier steps
    // The window writes every text value of a read request in CDATA, whatever
    // its type; an update's CDATA values are Base64 unless of type "text".
    TCDataBinding cdata = TCDataBinding::AsText;
};

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The child element of that name, letter case ignored (statement texts and
// documents need not agree on it).
XmlNode NamedChild(const XmlNode& parent, std::string_view name) {
    if (!parent) return {};
    for (const XmlNode& child : parent.children())
        if (SameName(child.name(), name)) return child;
    return {};
}

// Sets every parameter of a prepared statement: a name without "$" from
// PARAMETERS, else (and for "$" names) from the group by the name after its
// prefix, else from earlier results; nothing found leaves it null.
void BindStatement(TIBSQL& q, const TBindSources& from) {
    TIBXSQLDA& params = q.Params();
    for (int i = 0; i < params.GetCount(); ++i) {
        TIBXSQLVAR& param = params[i];
        const std::string name = param.GetName();
        XmlNode field;
        if (from.parameters && name.find('$') == std::string::npos) field = NamedChild(from.parameters, name);
        if (!field && from.group && name.size() > kGroupPrefixLength)
            field = NamedChild(from.group, name.substr(kGroupPrefixLength));
        if (field) {
            SetParamFromXML(field, param, from.cdata);
            continue;
        }
        if (from.results) {
            const std::optional<std::string> value = FindParamValue(*from.results, name);
            if (value && *value != "NULL") {
                param.SetAsString(*value);
                continue;
            }
        }
        param.SetNull();
    }
}

// Runs the request's statements with the caller's body inside the session's
// transaction (committed here when none was open, rolled back on failure;
// an update's failure rolls back an open transaction too, so that no step of
// it stays).
template <class Body>
bool RunRequest(TPlatform& platform, std::string& errorText, bool rollbackOpen, Body&& body) {
    errorText.clear();
    const bool own = platform.StartTransaction();
    bool ok = false;
    try {
        ok = body();
    } catch (const std::exception& e) {
        errorText = OneLineError(e.what());
    }
    if (!own && !(rollbackOpen && !ok)) return ok;
    if (!ok) {
        platform.Rollback();
        return false;
    }
    std::string commitError;
    if (platform.Commit(commitError)) return true;
    errorText = OneLineError(commitError);
    return false;
}

// Item rows carry their object's change stamp; group rows none.
enum class TRowStamps : bool { None, Items };

// Writes the rows of one query statement with the given row attributes.
void WriteStatementRows(TPlatform& platform, const std::string& text, const TBindSources& from,
                        TDataSetWriter& writer, const TXmlAttributes& attributes, TRowStamps stamps) {
    TPlatformSQL q(platform, text);
    BindStatement(q, from);
    q.ExecQuery();
    while (!q.Eof()) {
        TXmlAttributes row = attributes;
        if (stamps == TRowStamps::Items) AddItemStampAttribute(platform, q, row);
        WriteDataSetRowXML(writer, q, true, true, kDataSetRow, row);
        q.Next();
    }
    q.Close();
}

// Runs the query statements among the children of the container; sid is the
// position among all of them.
void WriteStatementsRows(TPlatform& platform, const XmlNode& container, std::string_view name,
                         const TBindSources& from, TDataSetWriter& writer, const TXmlAttributes& leading,
                         TRowStamps stamps) {
    if (!container) return;
    int sid = 0;
    for (const XmlNode& statement : container.children(name)) {
        const std::string text = TrimWhiteSpace(statement.text());
        if (GetSQLStatementKind(text) == sqkSelect) {
            TXmlAttributes attributes = leading;
            attributes.emplace_back("sid", std::to_string(sid));
            WriteStatementRows(platform, text, from, writer, attributes, stamps);
        }
        ++sid;
    }
}

std::vector<std::string> SplitSteps(const std::string& text) {
    std::vector<std::string> steps;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(kStepSeparator, start);
        std::string step =
            TrimWhiteSpace(std::string_view(text).substr(start, at == std::string::npos ? at : at - start));
        if (!step.empty()) steps.push_back(std::move(step));
        if (at == std::string::npos) return steps;
        start = at + kStepSeparator.size();
    }
}

void RunStep(TPlatform& platform, const std::string& text, const TBindSources& from, StringList& results) {
    TPlatformSQL q(platform, text);
    BindStatement(q, from);
    q.ExecQuery();
    if (GetSQLStatementKind(text) == sqkSelect) {
        if (!q.Eof())
            for (int i = 0; i < q.FieldCount(); ++i) {
                TIBXSQLVAR& field = q.Fields(i);
                SetParamValue(results, field.GetName(), field.GetIsNull() ? "NULL" : field.GetAsTrimString());
            }
    } else {
        SetParamValue(results, "ROWSAFFECTED", std::to_string(q.RowsAffected));
    }
    q.Close();
}

std::string KeyOf(const StringList& results, std::string_view dbName, std::string_view idName) {
    return ParamValue(results, dbName) + "," + ParamValue(results, idName);
}

// The new object's key and class key from the results of the earlier steps.
void AddShowFormKeys(const TPlatform& platform, StringList& results) {
    const bool v4 = platform.Is4x();
    const std::string key = v4 ? KeyOf(results, "SOL_ID", "OBJECT_ID") : KeyOf(results, "OBJECTS_DB", "OBJECTS_ID");
    const std::string ckey = v4 ? KeyOf(results, "CSOL_ID", "CLASS_ID") : KeyOf(results, "CLASSES_DB", "CLASSES_ID");
    SetParamValue(results, "key", key);
    SetParamValue(results, "ckey", ckey);
}

}  // namespace

bool TimeSheetGroups(TPlatform& platform, std::string_view request, std::ostream& out, std::string& errorText) {
    const std::optional<XmlDocument> doc = LoadRequest(request);
    if (!doc) {
        errorText = kInvalidParameterList;
        return false;
    }
    return RunRequest(platform, errorText, false, [&] {
        const XmlNode root = doc->root();
        TDataSetWriter writer(out);
        writer.BeginDocument();
        WriteStatementsRows(platform, root.child("GROUPS"), "GROUP", {root.child("PARAMETERS"), {}, nullptr},
                            writer, {}, TRowStamps::None);
        writer.EndDocument();
        return true;
    });
}

bool TimeSheetItems(TPlatform& platform, std::string_view request, std::ostream& out, std::string& errorText) {
    const std::optional<XmlDocument> doc = LoadRequest(request);
    if (!doc) {
        errorText = kInvalidParameterList;
        return false;
    }
    return RunRequest(platform, errorText, false, [&] {
        const XmlNode root = doc->root();
        const XmlNode parameters = root.child("PARAMETERS");
        const XmlNode items = root.child("ITEMS");
        const XmlNode groupsNode = root.child("GROUPS");
        std::vector<XmlNode> groups = groupsNode ? groupsNode.children("GROUP") : std::vector<XmlNode>{};
        if (groups.empty()) groups.emplace_back();
        TDataSetWriter writer(out);
        writer.BeginDocument();
        for (size_t g = 0; g < groups.size(); ++g)
            WriteStatementsRows(platform, items, "ITEM", {parameters, groups[g], nullptr}, writer,
                                {{"group", std::to_string(g)}}, TRowStamps::Items);
        writer.EndDocument();
        return true;
    });
}

bool TimeSheetItemUpdate(TPlatform& platform, std::string_view mode, std::string_view request,
                         std::string& results, std::string& errorText) {
    results.clear();
    const std::optional<XmlDocument> doc = LoadRequest(request);
    const XmlNode update = doc ? doc->root().child("UPDATE") : XmlNode();
    std::string text = update ? TrimWhiteSpace(update.text()) : std::string();
    if (text.empty()) {
        errorText = kInvalidParameterList;
        return false;
    }
    if (mode.find("showform") != std::string_view::npos) text += "\r\n///\r\n" + std::string(kShowFormStep);
    StringList pairs;
    const bool ok = RunRequest(platform, errorText, true, [&] {
        const XmlNode root = doc->root();
        const TBindSources from{root.child("PARAMETERS"), root.child("GROUP"), &pairs, TCDataBinding::ByType};
        CheckItemStamp(platform, root);
        for (const std::string& step : SplitSteps(text)) {
            if (step == kShowFormStep)
                AddShowFormKeys(platform, pairs);
            else
                RunStep(platform, step, from, pairs);
        }
        // The window's item is now what this change made of it.
        if (const int64_t object = StampedObject(root)) AddItemStampResults(platform, object, pairs);
        return true;
    });
    if (ok) results = JoinCommaQuoted(pairs);
    return ok;
}

}  // namespace kx
