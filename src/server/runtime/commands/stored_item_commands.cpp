#include "server/runtime/commands/stored_item_commands.h"

#include <sstream>
#include <string>

#include "common/protocol/line_protocol.h"
#include "common/text/param_list.h"
#include "server/platform/platform.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"

namespace kx {

namespace {

using TResult = TWorkerResult;

void AddTemplateCommands(TWorkerCommandTable& t) {
    AddStreamCommand(t, "getTemplate", "template", [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
        std::string lastUpdate;
        return w.Platform()->GetTemplate(w.ParamText(), out, e, lastUpdate);
    });
    // The copy answers as a header list does: the headers that the parameters,
    // rewritten to name the copy, select.
    AddStreamCommand(t, "duplicateTemplate", "templateHeaders",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
                         std::string params = w.ParamText();
                         return w.Platform()->DuplicateTemplate(params, e) &&
                                w.Platform()->GetTemplateHeaders(params, out, w.Param("UserName"), e);
                     });
    t.Add("uploadTemplate", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "templateUploaded",
            [](TThrDMWorker& worker, TResult& result, std::string& error) {
                result.ReplyText = worker.ParamText();
                if (worker.Platform()->SaveTemplate(RequestInput(worker), worker.ParamText(), error)) return true;
                // The pair travels in double quotes whatever it holds.
                std::string item = "err=" + error, quoted = "\"";
                for (char c : item) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
                error = worker.ParamText() + "," + quoted + "\"";
                return false;
            },
            "templateUploadFail");
    });
}

void AddSelectionCommands(TWorkerCommandTable& t) {
    AddStreamCommand(t, "getSelectionItem", "SelectionItem",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
                         return w.Platform()->GetSelectionItem(w.ParamText(), out, e);
                     });
    AddStreamCommand(t, "getSelectionList", "SelectionList",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
                         return w.Platform()->GetSelectionList(w.ParamText(), out, w.Param("UserName"), e);
                     });
    AddStreamCommand(t, "DuplicateSelection", "duplicateSelection",
                     [](TThrDMWorker& w, std::ostream& out, std::string& text, std::string& e) {
                         std::string params = w.ParamText();
                         if (!w.Platform()->DuplicateSelection(params, e)) {
                             if (e.empty()) e = "Selection not copied.";
                             return false;
                         }
                         // The list is of the rewritten parameters; the reply names the request.
                         text = w.ParamText();
                         return w.Platform()->GetSelectionList(params, out, w.Param("UserName"), e);
                     });
    t.Add("uploadSelection", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "selectionUploaded",
            [](TThrDMWorker& worker, TResult& result, std::string& error) {
                std::string params = worker.ParamText();
                if (!worker.Platform()->SaveSelection(RequestInput(worker), params, error)) return false;
                result.ReplyText = params;
                return true;
            },
            "selectionUploadFail");
    });
}

}  // namespace

void AddStoredItemCommands(TWorkerCommandTable& t) {
    AddTemplateCommands(t);
    AddSelectionCommands(t);
    AddStreamCommand(t, "getAllObjectPreviews", "objectPreviews",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
                         const StringList list = ParseParamsText(w.ParamText());
                         const int64_t sol = TryStrToInt32(ParamValue(list, "SOL_ID")).value_or(0);
                         return w.Platform()->GetAllObjectPreviews(sol, ParamValue(list, "langid"), e, out,
                                                                  w.Param("UserName"), ParamValue(list, "OBJECTS_ID"),
                                                                  ParamValue(list, "OBJECTS_DB"));
                     });
}

}  // namespace kx
