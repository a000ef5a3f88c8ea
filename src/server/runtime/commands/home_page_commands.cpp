#include "server/runtime/commands/home_page_commands.h"

#include <sstream>
#include <string>

#include "common/text/param_list.h"
#include "server/platform/platform.h"
#include "server/platform/templates/report_runner.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/commands/posted_form_data.h"
#include "server/runtime/commands/reports/report_mht.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/services/tsp_engine.h"
#include "server/runtime/pool/worker_params.h"

namespace kx {

namespace {

using TResult = TWorkerResult;

constexpr int kHomeReport = 1, kHomeTSP = 10;

// A TSP template run as the worker's result; the daemon frames it.
void RunTSP(TThrDMWorker& w, const std::string& data, TResult& r) {
    TTSPAnswer answer = kx::RunTSP(w.Platform()->GetDatabase(), data);
    r.Stream = std::move(answer.Stream);
    r.ReplyText.clear();
    r.ReplyName = answer.MfStream ? "mfStream_tsp" : answer.FrameName;
}

bool HomePage(TThrDMWorker& w, TResult& r, std::string& e) {
    TPlatform& p = *w.Platform();
    StringList params = WorkerParams(w);
    std::string user = w.Param("UserName"), location = ParamValue(params, "location");
    const int kind = p.GetHomePage(IntParam(params, "SOL_ID", 0), ParamValue(params, "langid"),
                                   ParamValue(params, "main") == "1", user, location);
    if (kind == 0) {
        e = "none";
        return false;
    }
    SetParamValue(params, "location", location);
    SetParamValue(params, "user", user);
    r.ReplyText = JoinCommaQuoted(params);
    if (kind == kHomeReport)
        return RunReportTemplate(r.ReplyText, nullptr, r.Stream, false, PlatformReportLoaders(p), e);
    if (kind == kHomeTSP) {
        std::string data = r.ReplyText;
        for (char& c : data)
            if (c == ',') c = '&';
        RunTSP(w, data, r);
        return true;
    }
    return false;
}

}  // namespace

void AddHomePageCommands(TWorkerCommandTable& t) {
    t.Add("getHomePage", [](TThrDMWorker& w) { return RunWorkerCommand(w, "homePage", HomePage, "homePage"); });
    t.Add("InlineReportAsMHT", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "inlineReportAsMHT", [](TThrDMWorker& worker, TResult& r, std::string& e) {
            const TReportRequest request = ReportRequestOf(worker.ParamText(), worker.Data());
            if (!InlineReportAsMHT(*worker.Platform(), request.Params, request.Template, r.Stream, e)) return false;
            if (r.Stream.empty()) r.Stream = " ";  // an empty page still answers with a stream
            return true;
        });
    });
    AddStreamCommand(
        t, "getHomePageTemplates", "homePageTemplates",
        [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
            return w.Platform()->GetHomePageTemplates(w.ParamText(), out, e);
        },
        "homePageTemplatesFail");
    AddStreamCommand(
        t, "getTemplatesInfo", "templatesInfo",
        [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
            return w.Platform()->GetTemplatesInfo(RequestInput(w), out, e);
        },
        "templatesInfoFail");
}

}  // namespace kx
