// What many objects carry, for the batch edits' choosers: the properties
// with values on them (3.x) and their relation types and targets.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/records/dataset_writer.h"
#include "common/text/text_case.h"
#include "server/platform/objects/batch_objects.h"
#include "server/platform/objects/object_readable.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

// One entry of any of the lists: properties fill Kind, Objects and History, link targets fill Icon
// and Path, and relation types just the Name. The map key is the database id followed by the id.
struct TListed {
    std::string Name;
    int64_t Kind = 0, Objects = 0, History = 0;
    TRPL_KEY Icon;
    std::string Path;
};
using TListedByKey = std::map<std::pair<int64_t, int64_t>, TListed>;

// Calls read on each object of the input inside one read transaction; false
// with the error of the first object that failed.
bool ReadEachObject(TPlatform& p, std::string_view input, const std::function<void(const TBatchObject&)>& read,
                    std::string& errorText) {
    // Needed by the call but dropped, since a read either succeeds whole or fails.
    std::string warning;
    XmlDocument document;
    if (!StartBatchEdit(input, document, errorText, warning)) return false;
    TBatchOutcome outcome;
    // An object the user may not read carries nothing he is shown.
    const auto readable = [&](const TBatchObject& object) {
        // A skipped object still counts as done, so it does not fail the whole read below.
        if (ObjectReadable(p, object.SolID, object.Key) == TObjectReadable::Readable) read(object);
    };
    if (!ApplyToBatchObjects(p, document, 0, readable, outcome, errorText)) return false;
    // A list missing some objects would look complete, so a single failure refuses the request.
    // Each failure overwrites LastError, so the error given is that of the last failing object.
    if (outcome.Done == outcome.Rows) return true;
    errorText = outcome.LastError;
    return false;
}

// The entries by name (letter case ignored, then by key).
std::vector<std::pair<TRPL_KEY, const TListed*>> ByName(const TListedByKey& entries) {
    // The result points into entries, which must therefore outlive it and stay unchanged. The map
    // yields its keys in order, and the stable sort keeps that order among equal names.
    std::vector<std::pair<TRPL_KEY, const TListed*>> sorted;
    for (const auto& [key, entry] : entries) sorted.push_back({{key.first, key.second}, &entry});
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return CompareTextUser(a.second->Name, b.second->Name) < 0; });
    return sorted;
}

void WriteKey(TDataSetWriter& writer, const TRPL_KEY& key) {
    writer.WriteIntegerField("RPL_GUID_DB", key.DbID);
    writer.WriteIntegerField("RPL_GUID_ID", key.ID);
}

// Gives one row per live value, so a property can come several times for one object. The fields
// are read by position in GetObjectsPropList.
constexpr const char* kValuesOf3 =
    "select P.RPL_GUID_DB, P.RPL_GUID_ID, P.NAME, P.KIND, (select count(*) from PROPS_HISTORY H where "
    "H.OBJECT_PROPS_DB=V.RPL_GUID_DB and H.OBJECT_PROPS_ID=V.RPL_GUID_ID) as HISTORY from OBJECT_PROPS V join "
    "PROPERTIES P on P.RPL_GUID_DB=V.PROPERTIES_DB and P.RPL_GUID_ID=V.PROPERTIES_ID where V.STATE_FLAG=0 and "
    "V.OBJECTS_DB=:DB and V.OBJECTS_ID=:ID";

// The constant zeros stand where kLinksOf3 has database ids, so fields 0 to 6 mean the same in
// both and one reader serves them. The left join keeps links without a target, which an inner join
// would drop.
constexpr const char* kLinksOf4 =
    "select cast(0 as integer) as REL_DB, L.RELATION_ID, R.NAME as REL_NAME, L.OBJECT_ID_TO, T.NAME as TARGET_NAME, "
    "cast(0 as integer) as ICON_DB, T.ICON_ID from "
    "OBJECT_RELS L join RELATIONS R on R.RELATION_ID=L.RELATION_ID left join OBJECTS T on T.OBJECT_ID=L.OBJECT_ID_TO "
    "where L.STATE_FLAG=0 and L.OBJECT_ID_FROM=:ID";
// The target's database id comes last, as field 7, because the 4.x text has no such column; the
// reader may ask for it on 3.x only.
constexpr const char* kLinksOf3 =
    "select L.RELATIONS_DB, L.RELATIONS_ID, R.NAME as REL_NAME, L.OBJECTS_ID_TO, T.NAME as TARGET_NAME, T.ICONS_DB, "
    "T.ICONS_ID, L.OBJECTS_DB_TO "
    "from OBJECT_RELS L join RELATIONS R on R.RPL_GUID_DB=L.RELATIONS_DB and R.RPL_GUID_ID=L.RELATIONS_ID left join "
    "OBJECTS T on T.RPL_GUID_DB=L.OBJECTS_DB_TO and T.RPL_GUID_ID=L.OBJECTS_ID_TO where L.STATE_FLAG=0 and "
    "L.OBJECTS_DB_FROM=:DB and L.OBJECTS_ID_FROM=:ID";

void ForEachRowOf(TPlatform& p, const char* sql, const TRPL_KEY& object, const std::function<void(TIBSQL&)>& row) {
    ForEachRow(p, sql, row, [&](TIBSQL& q) {
        // The 4.x text has no :DB to bind.
        if (q.FindParam("DB")) q.ParamByName("DB").SetAsInt64(object.DbID);
        q.ParamByName("ID").SetAsInt64(object.ID);
    });
}

}  // namespace

bool TPlatform::GetObjectsPropList(std::string_view input, std::ostream& out, bool history, std::string& errorText) {
    errorText.clear();
    if (Is4x()) {
        errorText = "NOT_SUPPORTED";
        return false;
    }
    TListedByKey properties;
    if (!ReadEachObject(
            *this, input,
            [&](const TBatchObject& object) {
                // Made anew for each object, so Objects counts objects and not values. If one
                // object has two values of a property with 2 and 1 history rows, and another has
                // one value with 4, the entry ends with Objects 2 and History 7.
                std::map<std::pair<int64_t, int64_t>, bool> seen;
                ForEachRowOf(*this, kValuesOf3, object.Key, [&](TIBSQL& q) {
                    const std::pair key{q.Fields(0).GetAsInt64(), q.Fields(1).GetAsInt64()};
                    TListed& entry = properties[key];
                    entry.Name = q.Fields(2).GetAsTrimString();
                    entry.Kind = q.Fields(3).GetAsInt64();
                    entry.History += q.Fields(4).GetAsInt64();
                    if (!seen[key]) ++entry.Objects, seen[key] = true;
                });
            },
            errorText))
        return false;
    // The writer starts after all reads have succeeded, so a failed request leaves out untouched.
    TDataSetWriter writer(out);
    writer.BeginDocument();
    for (const auto& [key, entry] : ByName(properties)) {
        writer.BeginRow();
        WriteKey(writer, key);
        writer.WriteStringField("NAME", entry->Name);
        writer.WriteIntegerField("KIND", entry->Kind);
        writer.WriteIntegerField("OBJECTS", entry->Objects);
        // The history is summed in any case; the flag decides just whether the column is written.
        if (history) writer.WriteIntegerField("HISTORY", entry->History);
        writer.EndRow();
    }
    writer.EndDocument();
    return true;
}

bool TPlatform::GetObjectsRelationList(std::string_view input, std::ostream& out, std::string& errorText) {
    errorText.clear();
    const bool v4 = Is4x();
    TListedByKey types, targets;
    if (!ReadEachObject(
            *this, input,
            [&](const TBatchObject& object) {
                ForEachRowOf(*this, v4 ? kLinksOf4 : kLinksOf3, object.Key, [&](TIBSQL& q) {
                    types[{q.Fields(0).GetAsInt64(), q.Fields(1).GetAsInt64()}].Name = q.Fields(2).GetAsTrimString();
                    // An empty link lists the keyless target.
                    TRPL_KEY target;
                    // On 4.x the target takes the solution id of the object that links to it, so
                    // the same OBJECT_ID reached from solutions 1 and 2 gives two entries.
                    if (!q.Fields(3).GetIsNull())
                        target = {v4 ? object.SolID : q.Fields(7).GetAsInt64(), q.Fields(3).GetAsInt64()};
                    TListed& entry = targets[{target.DbID, target.ID}];
                    // The lookup above has already created the entry, so an empty link is listed
                    // even though it returns here. A target that has its name is not resolved
                    // again for further links.
                    if (target.IsEmpty() || !entry.Name.empty()) return;
                    entry.Name = q.Fields(4).GetAsTrimString();
                    entry.Icon = {q.Fields(5).GetAsInt64(), q.Fields(6).GetAsInt64()};
                    std::string error;
                    // The error text is ignored; an empty path is the sign that the target is not
                    // to be shown by name.
                    GetObjectPath(object.SolID, target, error, entry.Path);
                    // A target the user may not read has no path: nor is it named.
                    if (entry.Path.empty()) entry.Name.clear();
                });
            },
            errorText))
        return false;
    TDataSetWriter writer(out);
    writer.BeginDocument("RELATIONS");
    writer.BeginElement("BY_TYPE");
    for (const auto& [key, entry] : ByName(types)) {
        writer.BeginRow();
        WriteKey(writer, key);
        writer.WriteStringField("NAME", entry->Name);
        writer.EndRow();
    }
    writer.EndElement();
    writer.BeginElement("BY_TARGET");
    // The entry for empty links is written like the others, with an empty name and path.
    for (const auto& [key, entry] : ByName(targets)) {
        writer.BeginRow();
        WriteKey(writer, key);
        writer.WriteStringField("TARGET_NAME", entry->Name);
        writer.WriteStringField("TARGET_PATH", entry->Path);
        writer.WriteIntegerField("ICON_DB", entry->Icon.DbID);
        writer.WriteIntegerField("ICON_ID", entry->Icon.ID);
        writer.EndRow();
    }
    writer.EndElement();
    writer.EndDocument();
    return true;
}

}  // namespace kx
