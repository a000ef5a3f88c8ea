#include "server/runtime/pool/read_only_commands.h"

#include <string_view>
#include <unordered_set>

#include "common/text/text_case.h"

namespace kx {
namespace {

// Each of these reads through the platform and writes nothing (no history,
// no counters, no log rows, no generator), checked against its handler and
// the operations and selectable procedures it calls. Reads of other
// databases (history, solution library) run on connections of their own and
// are not affected.
//
// Client selects (and the time sheet's, which run only statements of the
// select kind) are listed: one that writes after all is refused as a whole
// and runs again in a read-write transaction. Not listed, on purpose: every
// write, every command that reads and writes, and the commands that run SQL
// a stored template, query, filter, form or script supplies (reports,
// previews, home pages, object sheets and forms, query and view runs,
// sqlTxt): its kind is known only when it runs, and some of them answer a
// failing statement as a warning of a success, which would hide the refusal.
constexpr std::string_view kReadOnly[] = {
    // client selects
    "sqlSelect", "sqlSelectAsTXT", "sqlSelectParams",
    // objects and their values
    "getObject", "getObjectFullName", "getObjectSysEdit", "getObjectPropertiesByThemes",
    "getObjectRelationsByThemes", "getObjectChildrenByThemes", "getObjectProperty", "getObjectPropertyHist",
    "getRelationProperty", "getRelationPropertyHist", "getObjPropBinary", "getObjPropBinaryHist", "getRelPropBinary",
    "getRelPropBinaryHist", "getDataBinaryCrc",
    // object records, their definitions, history, recycle bin and undo list
    "getObjectPath", "getRecVer", "getPropertyDefForObject", "getPropertyDefForRelation", "getRelationDefForObject",
    "getHistoryForObject", "getObjectsDetails", "getRecycleBin", "getUndoList", "GetObjectsPropList",
    "GetObjectsRelationList",
    // classes
    "getClass", "getClassProperties", "getClassThemes", "getClassRelations", "getClassChildrenByThemes",
    "getClassPath", "getClassFullName", "getClassSelect",
    // property and relation definitions
    "getProperties", "getPropertiesByThemes", "getPropertyValues", "getPropertyThemes", "getRegListTypes",
    "getRegList", "getRelations", "getRelationsByThemes", "getRelationProperties", "getRelationThemes",
    // catalogues and what a session reads when it starts
    "getThemes", "getIcons", "getIconsLargeKeys", "getSolutionList", "getDBInfo", "getReminders",
    "getExtendedInfo", "getWWWVersionInfo",
    // stored templates, selections, forms and configuration
    "getTemplate", "getTemplateHeaders", "getTemplatesInfo", "getHomePageTemplates", "getSelectionItem",
    "getSelectionList", "getAllObjectPreviews", "getAllObjectForms", "getConf", "getSecurity",
    // searches and lists built from fixed statements
    "search", "searchClass", "getFilterAvailableColumns", "tsGroupsRequest", "tsItemsRequest",
    // answered without the database
    "getLockOpt", "getLockList",
};

}  // namespace

std::span<const std::string_view> ReadOnlyCommands() { return kReadOnly; }

bool IsReadOnlyCommand(std::string_view command) {
    static const std::unordered_set<std::string_view> names(std::begin(kReadOnly), std::end(kReadOnly));
    return names.contains(command);
}

bool IsReadOnlyRefusal(std::string_view errorText) {
    return errorText.find("read-only transaction") != std::string_view::npos;
}

bool ReadsMonitoringTables(std::string_view sql) {
    // Every "$" with "mon" before it; no copy, as it also reads request data.
    for (size_t at = sql.find('$', 3); at != std::string_view::npos; at = sql.find('$', at + 1))
        if (SameTextAscii(sql.substr(at - 3, 3), "mon")) return true;
    return false;
}

}  // namespace kx
