/*
 * Turns an item or a new entry into the document the server executes. The statement is searched
 * for the names it mentions, the matching parameters and values are written as typed fields, and
 * the statement itself follows them unchanged. The change stamp is not part of that step: it is
 * inserted into the finished text just before sending, and the reply is read for the stamp that
 * replaces it.
 */
#include "client/ui/timesheet/items/timesheet_item_request.h"

#include <cctype>

#include "client/ui/timesheet/data/timesheet_records.h"
#include "client/ui/timesheet/data/timesheet_requests.h"
#include "common/records/dataset_writer.h"
#include "common/text/base64.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/ui/planners/sp_resources.h"

namespace kx {
namespace {

using F = TDataSetFieldType;

// The cast matters for letters beyond ASCII: isalnum is undefined for a negative char.
bool IdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// Whether the upper-cased statement names ":name" as a whole parameter name
// (":P" is no mention of P inside ":PARENT_ID"); a name ending in "$" is a
// prefix (":GROUPS$").
class TMentions {
public:
    explicit TMentions(const std::string& statement) : upper_(UpperCaseUser(statement)) {}
    bool Any() const { return upper_.find(':') != std::string::npos; }
    // The name must be in capitals, as only the statement is converted, and must have at least one
    // character.
    bool Of(std::string_view name) const {
        const std::string reference = ":" + std::string(name);
        // A longer name found first does not end the search. For P in ":PARENT_ID = :P" the first
        // hit is followed by "A" and is passed over, the second ends the text and counts.
        for (size_t at = upper_.find(reference); at != std::string::npos; at = upper_.find(reference, at + 1)) {
            const size_t end = at + reference.size();
            if (name.back() == '$' || end == upper_.size() || !IdentifierChar(upper_[end])) return true;
        }
        return false;
    }
    // A record picker parameter travels as NAME_DB and NAME_ID.
    bool OfParameter(const TQueryParam& p) const {
        return p.Special.empty() ? Of(p.Name) : Of(p.Name + "_DB") || Of(p.Name + "_ID");
    }

private:
    std::string upper_;
};

// Writes a value only if the statement mentions its name. An empty text becomes null, whereas a
// number is never null: a zero travels as 0.
struct TItemFields {
    TDataSetWriter& W;
    const TMentions& Mentions;
    void Value(std::string_view name, F type, const std::string& value, bool null) {
        if (Mentions.Of(name)) W.WriteField({name, type, value, null});
    }
    void Integer(std::string_view name, int64_t value) { Value(name, F::Integer, std::to_string(value), false); }
    void Text(std::string_view name, const std::string& value) { Value(name, F::String, value, value.empty()); }
};

void WriteItemFields(TItemFields& f, const TTSPlanItem& item, F timeType) {
    const std::pair<std::string_view, int64_t> numbers[] = {
        {"SOL_ID", item.Key.DbID},       {"OBJECT_ID", item.Key.ID},     {"CSOL_ID", item.ClassSolId},
        {"CLASS_ID", item.ClassId},      {"SOURCE_DB", item.SourceDb},   {"SOURCE_ID", item.SourceId},
        {"TARGET_DB", item.TargetDb},    {"TARGET_ID", item.TargetId},   {"STATE_FLAG", item.StateFlag},
        {"SYSTEM_FLAG", item.SystemFlag}};
    for (const auto& [name, value] : numbers) f.Integer(name, value);
    // Either name in the statement leads to one field, which is always called ICON_ID.
    if (f.Mentions.Of("ICON_ID") || f.Mentions.Of("ICONS_ID"))
        f.W.WriteField({"ICON_ID", F::Integer, std::to_string(item.IconKey.ID), false});
    f.Text("TITLE", item.Text());
    f.Text("NAME", item.Name);
    f.Text("CLASS_NAME", item.ClassName);
    f.Text("FULL_PATH", item.FullPath);
    // Base64 of the note's windows-1250 bytes, as the document carries a text.
    if (f.Mentions.Of("NOTE")) f.W.WriteField({"NOTE", F::Binary, EncodeCp1250Base64(item.Note), item.Note.empty()}, true, false);
    // Null is decided by the planner colour, not by the colour text being empty.
    f.Value("COLOR", F::String, item.ColorText, item.Color() == clNone);
    f.Integer("READ_ONLY", item.Locked() ? 1 : 0);
    f.Integer("MARK", MarkOfBarStyle(item.BarStyle()));
    f.Value("TIME_FROM", timeType, TimeSheetTimeText(item.StartTime()), false);
    // An end time of 0 counts as no end, just like the NoEnd mark. TIME_TO is then still written,
    // as null, so that the statement can clear a stored end.
    const bool noEnd = item.NoEnd || item.EndTime() == 0;
    f.Value("TIME_TO", timeType, noEnd ? std::string() : TimeSheetTimeText(item.EndTime()), noEnd);
    for (const std::string& entry : item.Extra) {
        // Split at the first equals sign, so "A=b=c" gives A the value "b=c". An entry without one
        // is a name with a null value.
        const size_t eq = entry.find('=');
        const std::string name = entry.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : entry.substr(eq + 1);
        if (!name.empty()) f.Text(name, value);
    }
}

void WriteInsertFields(TItemFields& f, const TItemRequest& r, F timeType) {
    f.Value("TIME_FROM", timeType, TimeSheetTimeText(r.Start), false);
    // A selection without length writes no TIME_TO field at all, unlike an update, which sends a
    // null.
    if (r.End != r.Start) f.Value("TIME_TO", timeType, TimeSheetTimeText(r.End), false);
    for (const std::string& entry : r.Values) {
        const size_t eq = entry.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        const std::string value = entry.substr(eq + 1);
        // The definition's pairs may ask for a null by an empty value or by the word NULL in
        // capitals. Entries without a name or an equals sign were skipped above.
        f.Value(entry.substr(0, eq), F::String, value, value.empty() || value == "NULL");
    }
}

// An existing item brings its own group, an insertion the selected one. Without resources in the
// timeline there is no group, even if the request names one.
const TSPPlannerResource* RequestGroup(const TItemRequest& r) {
    if (!r.Resources || r.Resources->Count() == 0) return nullptr;
    return r.Item ? r.Item->ResourceItem() : r.Group;
}

}  // namespace

std::string WriteItemRequest(const TItemRequest& r) {
    if (TrimWhiteSpace(r.Statement).empty()) return {};
    const TMentions mentions(r.Statement);
    // With RangeMode the times travel as date and time fields, otherwise as strings; the text
    // comes from the same function either way.
    const F timeType = r.RangeMode ? F::DateTime : F::String;
    std::string out;
    TDataSetWriter w(out, ClientDataSetOptions());
    w.BeginDocument(r.Item ? "TS_ITEM_UPDATE" : "TS_ITEM_INSERT");
    // A statement without any colon has no parameters, so the whole PARAMETERS element is left
    // out.
    if (mentions.Any()) {
        w.BeginElement("PARAMETERS");
        for (const TQueryParam& p : r.Params)
            if (mentions.OfParameter(p)) WriteTimeSheetParameter(w, p);
        TItemFields fields{w, mentions};
        if (r.Item)
            WriteItemFields(fields, *r.Item, timeType);
        else
            WriteInsertFields(fields, r, timeType);
        w.EndElement();
    }
    if (const TSPPlannerResource* group = RequestGroup(r); group && mentions.Of("GROUPS$"))
        WriteTimeSheetGroup(w, *group, ReferredGroupFields({r.Statement}, r.Resources));
    // The statement goes out as it was given; the capitals serve only the search for names.
    w.WriteField({"UPDATE", F::Text, r.Statement, false}, false);
    w.EndDocument();
    return out;
}

// Works on the finished text, so a waiting document can be stamped when its turn comes. An
// insertion has no item and a different closing tag and comes back unchanged, as does an item
// whose key is 0.
std::string StampedItemRequest(const std::string& document, const TTSPlanItem* item) {
    constexpr std::string_view kUpdateEnd = "</TS_ITEM_UPDATE>";
    // Searched from the end, where the document's own closing tag stands; the stamp element goes
    // in directly before it.
    const size_t end = document.rfind(kUpdateEnd);
    if (!item || item->Stamp == 0 || item->Key.ID == 0 || end == std::string::npos) return document;
    std::string stamped = document;
    stamped.insert(end, "<REC_VERSION oid=\"" + std::to_string(item->Key.ID) + "\" lump=\"" +
                            FloatToDotStr(item->Stamp) + "\"/>");
    return stamped;
}

double StampOfItemReply(const std::string& text) {
    return DotStrToFloat(ParamValue(SplitCommaQuoted(text), "lump"));
}

void AppendStatement(std::string& statement, const std::string& more) {
    if (!statement.empty()) statement += kItemStatementSeparator;
    statement += more;
}

int MarkOfBarStyle(uint8_t barStyle) {
    switch (barStyle) {
    case 0: return 0;
    case 4: return 1;
    case 1: return 2;
    case 5: return 3;
    case 3: return 5;
    // Reached by style 2 and by every number above 5.
    default: return 4;
    }
}

std::string FormParamText(std::string_view names, const std::function<std::string(const std::string&)>& expand) {
    StringList pairs;
    for (const std::string& part : SplitStr(names, ",", false)) {
        const std::string name = TrimWhiteSpace(part);
        // Blank names are skipped, so "A, ,B" gives two pairs, for A and B.
        if (!name.empty()) pairs.push_back(name + "=" + expand("$" + name));
    }
    return JoinCommaQuoted(pairs);
}

}  // namespace kx
