#include "server/runtime/commands/reports/report_commands.h"

#include <string>

#include "common/text/param_list.h"
#include "server/platform/platform.h"
#include "server/platform/forms/object_form_rights.h"
#include "server/platform/templates/report_runner.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/commands/posted_form_data.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_params.h"

namespace kx {

namespace {

using TResult = TWorkerResult;

bool CompressedReplies(TThrDMWorker& w) { return w.Param("CompressedStreams") == "1"; }

// The report the request names, or the one its data stream holds; a
// posted form's data gives further parameters.
bool InlineReport(TThrDMWorker& w, TResult& r, std::string& e) {
    const TReportRequest request = ReportRequestOf(w.ParamText(), w.Data());
    return RunReportTemplate(request.Params, request.Template, r.Stream, CompressedReplies(w),
                             PlatformReportLoaders(*w.Platform()), e);
}

// The object's preview report: the one the request names, else the one of
// the object's class, of a class above it or the language's generic one.
bool ObjectPreview(TThrDMWorker& w) {
    TPlatform& p = *w.Platform();
    StringList params = WorkerParams(w);
    if (ParamValue(params, "extension").empty()) SetParamValue(params, "extension", "rpt");
    if (ParamValue(params, "location").empty()) {
        const bool v4 = p.Is4x();
        std::string location, user = w.Param("UserName");
        p.GetObjectPreview(IntParam(params, "SOL_ID", -1), ParamValue(params, "langid"), location, user,
                           ParamValue(params, v4 ? "OBJECT_ID" : "OBJECTS_ID"),
                           ParamValue(params, v4 ? "SOL_ID" : "OBJECTS_DB"));
        SetParamValue(params, "location", location);
        SetParamValue(params, "user", user);
    }
    const std::string text = JoinCommaQuoted(params);
    // Nor is the preview of an object the user may not read.
    const bool readable =
        ParamValue(params, p.Is4x() ? "OBJECT_ID" : "OBJECTS_ID").empty() || MayReadFormObject(p, text);
    std::string container, error;
    const bool ok = readable &&
                    RunReportTemplate(text, nullptr, container, CompressedReplies(w), PlatformReportLoaders(p), error);
    // A preview that exists reports its run's failure; one that does not, or
    // that the user may not read, is simply not there.
    const bool exists = ok || (readable && StoredTemplateReadable(p, text));
    return RunWorkerCommand(
        w, "getObjectPreview",
        [&](TThrDMWorker&, TResult& r, std::string& e) {
            if (ok) r.Stream = std::move(container);
            else e = exists ? error : "Template not found.";
            return ok;
        },
        exists ? kCommandFail : std::string_view("objectPreviewFailed"));
}

}  // namespace

void AddReportCommands(TWorkerCommandTable& t) {
    t.Add("InlineReport", [](TThrDMWorker& w) { return RunWorkerCommand(w, "InlineReport", InlineReport); });
    t.Add("getObjectPreview", ObjectPreview);
}

}  // namespace kx
