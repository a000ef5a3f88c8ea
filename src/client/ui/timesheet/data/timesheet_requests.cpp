/*
 * Builds the XML documents that ask for groups and items, as strings in memory. Document opens and
 * closes the root around a body that writes parameters and statements. An items request also
 * carries the time range and, when a statement mentions a group field as :GROUPS$ and its name,
 * the groups themselves. ReferredGroupFields picks those fields once and WriteGroup writes the
 * same list for each resource, so the GROUP elements share one set of columns.
 */
#include "client/ui/timesheet/data/timesheet_requests.h"

#include <algorithm>
#include <functional>

#include "client/ui/timesheet/data/timesheet_records.h"
#include "common/records/dataset_writer.h"
#include "common/templates/schedules/timesheet_template.h"
#include "common/text/colour_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/ui/planners/sp_resources.h"

namespace kx {
namespace {

using F = TDataSetFieldType;

constexpr std::string_view kGroupReference = ":GROUPS$";

F ParamFieldType(uint8_t type) {
    switch (type) {
    case qptText: return F::Text;
    case qptInteger: return F::Integer;
    case qptFloat: return F::Float;
    case qptDate: return F::Date;
    case qptTime: return F::Time;
    case qptDateTime: return F::DateTime;
    default: return F::String;
    }
}

void WriteValue(TDataSetWriter& w, std::string_view name, F type, std::string_view value) {
    // An empty value is sent as null, so the two cannot be told apart in the request.
    w.WriteField({name, type, value, value.empty()});
}

// A number 0 of a key travels as null.
void WriteKeyHalf(TDataSetWriter& w, const std::string& name, int64_t value) {
    WriteValue(w, name, F::Integer, value == 0 ? std::string() : std::to_string(value));
}

// One field per parameter; a special one (an object key) as two integers.
void WriteParameters(TDataSetWriter& w, const TQueryParamList& params) {
    for (const TQueryParam& p : params) WriteTimeSheetParameter(w, p);
}

void WriteStatements(TDataSetWriter& w, std::string_view container, std::string_view element,
                     const std::vector<std::string>& statements) {
    // The container is written even for an empty statement list.
    w.BeginElement(container);
    for (const std::string& text : statements) {
        w.BeginElement(element);
        // CDATA lets a statement keep its less-than signs and ampersands unescaped.
        w.WriteCData(text);
        w.EndElement();
    }
    w.EndElement();
}

// The fixed group fields by name, type and value.
struct TGroupField {
    std::string_view Name;
    F Type;
    // Gets the resource as well as the record, because the colour comes from the resource.
    std::function<std::string(const TTimeSheetGroup&, const TSPPlannerResource&)> Value;
};

std::string Number(int64_t value) { return std::to_string(value); }

// The resource's colour as "#RRGGBB" (red, green, blue).
std::string ResourceColorText(const TSPPlannerResource& r) {
    // Taken from the resource, so the text has one form however the COLOR column of the reply
    // spelled the colour.
    const TColor rgb = ColorToRGB(r.Color());
    return ColorToHtml(RGBColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb)));
}

const std::vector<TGroupField>& FixedGroupFields() {
    using G = const TTimeSheetGroup&;
    using R = const TSPPlannerResource&;
    // Built once and never changed, which lets FixedGroupField hand out pointers into it. Its
    // order is the order in which referred fixed fields are written. Numbers go through Number, so
    // a 0 travels as 0, not as null like a key half.
    static const std::vector<TGroupField> fields = {
        {"NAME", F::String, [](G g, R) { return g.Name; }},
        {"CLASS_NAME", F::String, [](G g, R) { return g.ClassName; }},
        {"COLOR", F::String, [](G, R r) { return ResourceColorText(r); }},
        {"STATE_FLAG", F::Integer, [](G g, R) { return Number(g.StateFlag); }},
        {"SYSTEM_FLAG", F::Integer, [](G g, R) { return Number(g.SystemFlag); }},
        {"FULL_PATH", F::String, [](G g, R) { return g.FullPath; }},
        {"READ_ONLY", F::Integer, [](G g, R) { return Number(g.ReadOnly); }},
        {"SOL_ID", F::Integer, [](G g, R) { return Number(g.SolId); }},
        {"OBJECT_ID", F::Integer, [](G g, R) { return Number(g.ObjectId); }},
        {"PARENT_ID", F::Integer, [](G g, R) { return Number(g.ObjectId); }},
        {"CSOL_ID", F::Integer, [](G g, R) { return Number(g.ClassSolId); }},
        {"CLASS_ID", F::Integer, [](G g, R) { return Number(g.ClassId); }},
        {"ICON_ID", F::Integer, [](G g, R) { return Number(g.IconKey.ID); }},
    };
    return fields;
}

const TGroupField* FixedGroupField(std::string_view name) {
    for (const TGroupField& f : FixedGroupFields())
        if (f.Name == name) return &f;
    return nullptr;
}

// Cuts at the first equals sign: "ROOM=a=b" gives "ROOM". An entry without one is taken whole as
// the name.
std::string ExtraName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

bool Referred(const std::vector<std::string>& upperStatements, std::string_view field) {
    // Upper-cased like the statements the caller passes, so :groups$name in a statement finds
    // NAME.
    const std::string reference = std::string(kGroupReference) + UpperCaseUser(field);
    return std::any_of(upperStatements.begin(), upperStatements.end(),
                       [&](const std::string& s) { return s.find(reference) != std::string::npos; });
}

void WriteGroup(TDataSetWriter& w, const TSPPlannerResource& r, const std::vector<std::string>& fields) {
    // Used for a resource that has no record: its GROUP element is still written, with null for
    // the fixed texts, 0 for the numbers and the resource's own colour.
    static const TTimeSheetGroup kNoGroup;
    const TTimeSheetGroup* group = GroupOfResource(&r);
    const TTimeSheetGroup& g = group ? *group : kNoGroup;
    w.BeginElement("GROUP");
    for (const std::string& name : fields) {
        if (const TGroupField* fixed = FixedGroupField(name)) {
            WriteValue(w, name, fixed->Type, fixed->Value(g, r));
            continue;
        }
        WriteValue(w, name, F::String, ParamValue(g.Extra, name));
    }
    w.EndElement();
}

template <class Body>
std::string Document(std::string_view root, Body&& body) {
    std::string out;
    TDataSetWriter w(out, ClientDataSetOptions());
    w.BeginDocument(root);
    body(w);
    w.EndDocument();
    return out;
}

}  // namespace

void WriteTimeSheetParameter(TDataSetWriter& w, const TQueryParam& p) {
    if (p.Special.empty()) {
        WriteValue(w, p.Name, ParamFieldType(p.Type), p.Value);
        return;
    }
    // A special parameter is one key split over two fields: key (0, 57) of OBJ gives a null OBJ_DB
    // and 57 in OBJ_ID.
    const TRPL_KEY key = ParseKeyPair(p.Value);
    WriteKeyHalf(w, p.Name + "_DB", key.DbID);
    WriteKeyHalf(w, p.Name + "_ID", key.ID);
}

void WriteTimeSheetGroup(TDataSetWriter& w, const TSPPlannerResource& resource, const std::vector<std::string>& fields) {
    WriteGroup(w, resource, fields);
}

std::string TimeSheetTimeText(TDateTime value) { return DateTimeToIsoStr(kDefDateTimeFormat, value); }

std::vector<std::string> ReferredGroupFields(const std::vector<std::string>& statements,
                                             const TSPPlannerResources* resources) {
    std::vector<std::string> upper;
    for (const std::string& s : statements) upper.push_back(UpperCaseUser(s));
    std::vector<std::string> fields;
    // The fixed fields come first in their table order, then the extra columns in the order the
    // groups first show them.
    for (const TGroupField& f : FixedGroupFields())
        if (Referred(upper, f.Name)) fields.emplace_back(f.Name);
    if (!resources) return fields;
    for (int i = 0; i < resources->Count(); ++i) {
        const TTimeSheetGroup* g = GroupOfResource(&resources->Items(i));
        if (!g) continue;
        // Groups may differ in their extra columns, so each one is searched, and a name is taken
        // once. With ROOM in two groups and :GROUPS$ROOM in a statement, the first group adds ROOM
        // and the second finds it present.
        for (const std::string& entry : g->Extra) {
            const std::string name = ExtraName(entry);
            if (!name.empty() && std::find(fields.begin(), fields.end(), name) == fields.end() &&
                Referred(upper, name))
                fields.push_back(name);
        }
    }
    return fields;
}

std::string BuildGroupsRequest(const TQueryParamList& params, const std::vector<std::string>& statements) {
    return Document("TS_GROUPS_REQUEST", [&](TDataSetWriter& w) {
        // Without parameters the element is left out; the items request always has it, because the
        // time range goes in it.
        if (!params.empty()) {
            w.BeginElement("PARAMETERS");
            WriteParameters(w, params);
            w.EndElement();
        }
        WriteStatements(w, "GROUPS", "GROUP", statements);
    });
}

std::string BuildItemsRequest(const TItemsRequest& request) {
    return Document("TS_ITEMS_REQUEST", [&](TDataSetWriter& w) {
        w.BeginElement("PARAMETERS");
        WriteParameters(w, request.Params);
        // The text is the same either way; only the declared type differs.
        const F rangeType = request.RangeMode ? F::DateTime : F::String;
        w.WriteField({"TIME_FROM", rangeType, TimeSheetTimeText(request.From), false});
        w.WriteField({"TIME_TO", rangeType, TimeSheetTimeText(request.To), false});
        w.EndElement();
        const std::vector<std::string> fields = ReferredGroupFields(request.Statements, request.Resources);
        // Without a reference there is no GROUPS element; with one but no resources, the element
        // is written empty.
        if (!fields.empty()) {
            w.BeginElement("GROUPS");
            if (request.Resources)
                for (int i = 0; i < request.Resources->Count(); ++i)
                    WriteGroup(w, request.Resources->Items(i), fields);
            w.EndElement();
        }
        WriteStatements(w, "ITEMS", "ITEM", request.Statements);
    });
}

}  // namespace kx
