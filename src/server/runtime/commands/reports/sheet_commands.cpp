#include "server/runtime/commands/reports/sheet_commands.h"

#include <filesystem>
#include <sstream>
#include <string>

#include "common/files/folders.h"
#include "common/text/quoted_pair.h"
#include "server/platform/platform.h"
#include "server/runtime/commands/reports/inline_sheet.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"
#include "common/text/param_list.h"

namespace kx {

namespace {

bool GetObjectsSheet(TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
    std::ostringstream out;
    std::string name, fields, warning;
    if (!worker.Platform()->GetObjectsSheet(RequestInput(worker), worker.ParamText(), name, fields, out, error,
                                            warning))
        return false;
    result.Stream = out.str();
    result.ReplyText = QuotedPair("template_name=" + name);
    // The rows written before a failing row are answered; the failure follows.
    result.Warning = warning;
    return true;
}

bool InlineObjectsSheet(TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
    StringList list = ParseParamsText(worker.ParamText());
    std::string condition;
    const int at = IndexOfParam(list, "condition");
    if (at >= 0) {
        condition = ParamValue(list, "condition");
        list.erase(list.begin() + at);
    }
    std::string anchor = ParamValue(list, "anchor");
    anchor.erase(0, anchor.find_first_not_of(' '));
    anchor.erase(anchor.find_last_not_of(' ') + 1);
    TPlatform& p = *worker.Platform();
    std::ostringstream tpl, sheet;
    std::string lastUpdate, name, fields, warning;
    if (!p.GetTemplate(JoinCommaQuoted(list), tpl, error, lastUpdate)) return false;
    if (!p.GetInlineObjectsSheet(tpl.str(), worker.ParamText(), anchor, worker.Param("Database"), name, fields, sheet,
                                 error, warning))
        return false;
    // As for the objects sheet: the page of the rows written, then why it ended.
    result.Warning = warning;
    if (at >= 0)
        result.ReplyText =
            p.EvaluateCondition(SubstituteSheetValues(condition, ParseParamsText(fields))) ? " 1" : " 0";
    const std::string xsl = (std::filesystem::path(GetAppRootFolder()) / "Templates" / "TreeGrid.xsl").string();
    return TreeGridPage(sheet.str(), xsl, result.Stream, error);
}

}  // namespace

void AddSheetCommands(TWorkerCommandTable& t) {
    t.Add("getObjectsSheet", [](TThrDMWorker& w) { return RunWorkerCommand(w, "objectsSheet", GetObjectsSheet); });
    t.Add("inlineObjectsSheet",
          [](TThrDMWorker& w) { return RunWorkerCommand(w, "inlineObjectsSheet", InlineObjectsSheet); });
    t.Add("getFilterAvailableColumns", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "filterAvailableColumns",
            [](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
                std::ostringstream out;
                if (!worker.Platform()->GetFilterAvailableColumns(out, error)) return false;
                result.Stream = out.str();
                return true;
            },
            "filterAvailableColumnsFailed");
    });
}

}  // namespace kx
