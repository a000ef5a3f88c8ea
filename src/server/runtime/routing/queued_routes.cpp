/*
 * Registers the commands that are answered through a queue callback instead of in place. Two
 * constant tables are turned into one route per row, while the configuration writes and the lock
 * update get handlers of their own. A line route passes its request id and parameter text with a
 * null data pointer; a stream route passes the data block with the request id and parameters that
 * the session kept for the stream. Several client names can lead to one worker command, so the
 * callback sees the worker's name, not the client's.
 */
#include "server/runtime/routing/queued_routes.h"

#include <string_view>

#include "common/text/param_list.h"
#include "server/runtime/daemon/client_session.h"

namespace kx {
namespace {

// Line commands: client name, and the worker's name when it differs.
struct TQueuedLine {
    std::string_view name;
    // Empty means the client name is used unchanged: getClass is queued as getClass, while undo is
    // queued as Undo.
    std::string_view workerName;
};

// A name in the second column decides what the worker is asked for. The line command
// getClassChildren and the stream command getClassChildrenByThemes therefore reach it under one
// name, the first without a data block and the second with one.
constexpr TQueuedLine kQueuedLines[] = {
    {"changeObjectClass", ""}, {"changeObjectIndex", ""}, {"copyClass", ""}, {"deleteClass", ""},
    {"deleteIcon", ""}, {"deleteObject", ""}, {"deleteProperty", ""}, {"deleteRelation", ""},
    {"duplicateObject", ""}, {"duplicateSelection", "DuplicateSelection"}, {"duplicateTemplate", ""},
    {"emptyRecycleBin", ""}, {"getAllObjectForms", ""}, {"getAllObjectPreviews", ""}, {"getClass", ""},
    {"getClassChildren", "getClassChildrenByThemes"}, {"getClassFullName", ""}, {"getClassPath", ""},
    {"getClassPreview", ""}, {"getClassProperties", ""}, {"getClassRelations", ""}, {"getClassSelect", ""},
    {"getClassThemes", ""}, {"getConf", ""}, {"getDataBinaryCrc", ""}, {"getDBInfo", ""}, {"getExtendedInfo", ""},
    {"getFilterAvailableColumns", ""}, {"getHistoryForObject", ""}, {"getHomePage", ""},
    {"getHomePageTemplates", ""}, {"getIcons", ""}, {"getLockList", ""}, {"getLockOpt", ""}, {"getObject", ""},
    {"getObjectChildren", "getObjectChildrenByThemes"}, {"getObjectForm", ""}, {"getObjectFullName", ""},
    {"getObjectPath", ""}, {"getObjectPreview", ""}, {"getObjectProperties", "getObjectPropertiesByThemes"},
    {"getObjectProperty", ""}, {"getObjectPropertyHist", ""}, {"getObjectRelations", "getObjectRelationsByThemes"},
    {"getObjectSysEdit", ""}, {"getObjPropBinary", ""}, {"getObjPropBinaryHist", ""}, {"getProperties", ""},
    {"getPropertyDefForObject", ""}, {"getPropertyDefForRelation", ""}, {"getPropertyThemes", ""},
    {"getPropertyValues", ""}, {"getRecVer", ""}, {"getRecycleBin", ""}, {"getRegList", ""},
    {"getRegListTypes", ""}, {"getRelationDefForObject", ""}, {"getRelationProperties", ""},
    {"getRelationProperty", ""}, {"getRelationPropertyHist", ""}, {"getRelations", ""}, {"getRelationThemes", ""},
    {"getRelPropBinary", ""}, {"getRelPropBinaryHist", ""}, {"getReminders", ""}, {"getSecurity", ""},
    {"getSelectionItem", ""}, {"getSelectionList", ""}, {"getServerLog", ""}, {"getSolutionList", ""},
    {"getTemplate", ""}, {"getTemplateHeaders", ""}, {"getThemes", ""}, {"getUndoList", ""},
    {"inlineObjectsSheet", ""}, {"inlineReport", "InlineReport"}, {"inlineReportAsMHT", "InlineReportAsMHT"},
    {"linkObjectsRelation", ""}, {"LockObject", ""}, {"moveClass", ""}, {"moveObject", ""}, {"newObject", ""},
    {"removeClass", ""}, {"removeObject", ""}, {"removeProperty", ""}, {"removeRelation", ""}, {"search", ""},
    {"searchClass", ""}, {"setDBInfo", ""}, {"setLockOpt", ""}, {"synchroClassChildren", ""},
    {"synchroClassObjects", ""}, {"synchroDefs", ""}, {"undo", "Undo"}, {"unlinkObjectsRelation", ""},
    {"UnLockObject", ""},
    // The update service's commands, answered by the pool.
    {"getWWWVersionInfo", ""}, {"WWWCheck", ""}, {"WWWDownload", ""},
};

// Data-stream commands: name, worker name, whether the stream parameters go along.
struct TQueuedStream {
    std::string_view name;
    std::string_view workerName;
    // When false, the worker gets an empty parameter text, whatever the client sent with the
    // stream. A command whose worker begins to read a parameter needs this flag turned on.
    bool withParams;
};

// The Ex rows share their worker name with a line command: inlineReportEx and the line command
// inlineReport are both queued as InlineReport. What differs for the worker is the data pointer,
// which is null for the line form.
constexpr TQueuedStream kQueuedStreams[] = {
    {"AddObjectsProperty", "", true}, {"ChangeObjectsClass", "", true}, {"changeObjectsIndex", "", false},
    {"ChangeObjectsProperty", "", true}, {"ChangeObjectsRelation", "", true}, {"deleteClasses", "", false},
    {"deleteIcons", "", false}, {"deleteObjectHistory", "", true}, {"deleteObjects", "", false},
    {"DeleteObjectsProperty", "", true}, {"DeleteObjectsRelation", "", true}, {"deleteProperties", "", false},
    {"deleteRelations", "", false}, {"duplicateObjects", "", true}, {"getClassChildrenByThemes", "", true},
    {"getIconsLargeKeys", "", false}, {"getObjectChildrenByThemes", "", true}, {"getObjectsDetails", "", true},
    {"GetObjectsPropList", "", true}, {"GetObjectsRelationList", "", true}, {"getObjectsSheet", "", true},
    {"getObjectSysEditByThemes", "getObjectSysEdit", true}, {"getPropertiesByThemes", "", false},
    {"getRelationsByThemes", "", false}, {"getTemplatesInfo", "", false},
    {"inlineObjectsSheetEx", "inlineObjectsSheet", true}, {"inlineReportAsMHTEx", "InlineReportAsMHT", true},
    {"inlineReportEx", "InlineReport", true}, {"insertClasses", "", false}, {"insertIcons", "", false},
    {"insertProperties", "", false}, {"insertRelations", "", false}, {"linkObjectsRelations", "", false},
    {"moveClasses", "", false}, {"moveObjects", "", false}, {"postObjectForm2", "", true},
    {"removeClasses", "", false}, {"removeObjects", "", false}, {"removeProperties", "", false},
    {"removeRelations", "", false}, {"removeRecords", "", true}, {"restoreRecords", "", true},
    {"RenameObjects", "", true}, {"tsGroupsRequest", "", true}, {"tsItemsRequest", "", true},
    {"tsItemUpdate", "", true}, {"unlinkObjectsRelations", "", false}, {"updateClasses", "", true},
    {"updateIcons", "", false}, {"updateObjDataBinary", "", true},
    {"updateRelDataBinary", "", true}, {"updateObjects", "", false}, {"updateObjProperty", "", false},
    {"updateProperties", "", false}, {"updateRelations", "", false}, {"updateRelProperty", "", false},
    {"updateSecurity", "", true}, {"uploadSelection", "", true}, {"uploadTemplate", "", true},
    {"setClientLogs", "", true}, {"sqlSelectParams", "", true},
    {"uniViewRequest", "", true},
};

// Returns an owned string because the route handlers capture the result and keep it after the
// registration loop has moved on.
std::string WorkerName(std::string_view name, std::string_view workerName) {
    return std::string(workerName.empty() ? name : workerName);
}

}  // namespace

// Parses the text into pairs, edits the list and joins it again. Given section=a, name=b and
// bin=0, a call with dataset 1 and an empty bin leaves section=a and dataset=1. With dataset 0 and
// bin 1 the same pairs keep name=b and end up with bin=1 and dataset=0.
std::string SetConfParams(std::string_view params, std::string_view dataset, std::string_view bin) {
    StringList list = ParseParamsText(params);
    // An empty bin asks for no bin pair at all, not for a pair with an empty value.
    if (bin.empty()) {
        // The search starts again after each erase, because the indexes have shifted and the same
        // name may occur more than once. It ends when IndexOfParam returns a negative index; a
        // single erase per name would let a duplicate through.
        for (std::string_view gone : {"bin", "location", "name"})
            for (int i = IndexOfParam(list, gone); i >= 0; i = IndexOfParam(list, gone)) list.erase(list.begin() + i);
    }
    // The route's fixed value is written into the list after parsing, so it is the route and not
    // the client's text that settles dataset.
    SetParamValue(list, "dataset", dataset);
    if (!bin.empty()) SetParamValue(list, "bin", bin);
    return JoinCommaQuoted(list);
}

// The tables are read only while the routes are being added. Each handler holds its own copy of
// the callback and of the worker name, so the function object passed in may go away after this
// call.
void AddQueuedRoutes(TCommandRoutes& routes, const TQueueCommand& queue) {
    for (const TQueuedLine& line : kQueuedLines) {
        const std::string worker = WorkerName(line.name, line.workerName);
        routes.Add(TCommandRoute{.Name = std::string(line.name),
                                 .BeforeLogin = false,
                                 .OnLine = [queue, worker](TWSClientInstance& s, const TRequestLine& l) {
                                     // Null says that there is no data block. A stream command
                                     // with an empty block still passes a pointer, so the two
                                     // cases can be told apart.
                                     queue(s, worker, l.RequestId, nullptr, l.Params);
                                 },
                                 .OnStream = {}});
    }
    // The three forms of a configuration write reach the worker as one command.
    routes.Add(LineRoute("setConfValue", [queue](TWSClientInstance& s, const TRequestLine& l) {
        // Without a data block the write is fully described by its parameters. The pair bin=0
        // tells it apart from setConfBin, which uses the same worker name and the same dataset=0.
        queue(s, "setConf", l.RequestId, nullptr, SetConfParams(l.Params, "0", "0"));
    }));
    // Here the content travels in the data block, and bin=1 marks it as such.
    routes.Add(StreamRoute("setConfBin", [queue](TWSClientInstance& s, std::string& data) {
        queue(s, "setConf", s.Data().StreamRequestId, &data, SetConfParams(s.Data().StreamParams, "0", "1"));
    }));
    // The empty last argument makes SetConfParams drop bin, location and name, leaving a request
    // for the section as a whole with dataset=1.
    routes.Add(StreamRoute("setConfSection", [queue](TWSClientInstance& s, std::string& data) {
        queue(s, "setConf", s.Data().StreamRequestId, &data, SetConfParams(s.Data().StreamParams, "1", ""));
    }));
    // A lock update carries data only when its parameter text is nothing
    // but the size; otherwise it is a plain command with its parameters.
    routes.Add(TCommandRoute{.Name = "updateLocks",
                             .BeforeLogin = false,
                             .OnLine =
                                 [queue](TWSClientInstance& s, const TRequestLine& l) {
                                     // With a bare size nothing is queued yet: the session starts
                                     // the data stream and the OnStream handler queues the command
                                     // when the data is handed over. Queueing here as well would
                                     // run it twice. The request id goes along because the stream
                                     // handler receives no request line and reads the id back from
                                     // the session.
                                     if (BareStreamSize(l.Params)) s.StartDataStream(l.Params, l.RequestId);
                                     else queue(s, "updateLocks", l.RequestId, nullptr, l.Params);
                                 },
                             .OnStream =
                                 [queue](TWSClientInstance& s, std::string& data) {
                                     queue(s, "updateLocks", s.Data().StreamRequestId, &data, s.Data().StreamParams);
                                 }});
    for (const TQueuedStream& stream : kQueuedStreams) {
        const std::string worker = WorkerName(stream.name, stream.workerName);
        // Copied out of the row so that the handler captures a plain value instead of a reference
        // to the loop variable.
        const bool withParams = stream.withParams;
        routes.Add(TCommandRoute{.Name = std::string(stream.name),
                                 .BeforeLogin = false,
                                 .OnLine = {},
                                 .OnStream = [queue, worker, withParams](TWSClientInstance& s, std::string& data) {
                                     // The handler is given only the data block, so the request id
                                     // and the parameters have to come from the session's stream
                                     // fields.
                                     const auto& d = s.Data();
                                     // The parameter argument is a temporary that lives until
                                     // queue returns; a callee that needs it longer has to copy
                                     // it.
                                     queue(s, worker, d.StreamRequestId, &data,
                                           withParams ? d.StreamParams : std::string());
                                 }});
    }
}

}  // namespace kx
