#include "server/runtime/commands/form_commands.h"

#include <sstream>
#include <string>

#include "common/text/param_list.h"
#include "server/platform/platform.h"
#include "server/platform/forms/object_form_rights.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_params.h"

namespace kx {

namespace {

using TResult = TWorkerResult;

// The request completed with the form's location and owner when it named none.
std::string FormRequest(TThrDMWorker& w) {
    TPlatform& p = *w.Platform();
    StringList params = WorkerParams(w);
    if (ParamValue(params, "extension").empty()) SetParamValue(params, "extension", "ifm");
    if (ParamValue(params, "location").empty()) {
        const bool v4 = p.Is4x();
        std::string location, user = w.Param("UserName");
        p.FindObjectFormTemplate(v4 ? IntParam(params, "SOL_ID", -1) : -1, ParamValue(params, "langid"),
                                 ParamValue(params, v4 ? "OBJECT_ID" : "OBJECTS_ID"),
                                 ParamValue(params, v4 ? "SOL_ID" : "OBJECTS_DB"), user, location);
        SetParamValue(params, "location", location);
        SetParamValue(params, "user", user);
    }
    return JoinCommaQuoted(params);
}

// A form that exists and could not be filled says why; a missing one is
// simply not there, nor is the form of an object the user may not read,
// whether the request names the form's location or not.
bool ObjectForm(TThrDMWorker& w) {
    TPlatform& p = *w.Platform();
    const std::string text = FormRequest(w);
    std::ostringstream form;
    std::string error;
    const bool ok = p.GetObjectForm(form, text, error);
    const bool exists = ok || (MayReadFormObject(p, text) && p.TemplateExists(text));
    return RunWorkerCommand(
        w, "objectForm",
        [&](TThrDMWorker&, TResult& r, std::string& e) {
            if (ok) {
                r.ReplyText = text;
                r.Stream = form.str();
            } else if (exists) {
                e = error;
            }
            return ok;
        },
        exists ? std::string_view("objectFormFailed") : std::string_view("objectFormNotFound"));
}

// The pair err travels in double quotes whatever it holds.
std::string WithErrorPair(const std::string& params, const std::string& error) {
    std::string quoted = "\"";
    for (char c : "err=" + error) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return params + "," + quoted + "\"";
}

}  // namespace

void AddFormCommands(TWorkerCommandTable& t) {
    t.Add("getObjectForm", ObjectForm);
    AddStreamCommand(t, "getAllObjectForms", "objectForms",
                     [](TThrDMWorker& w, std::ostream& out, std::string& text, std::string& e) {
                         std::string warning;
                         if (!w.Platform()->GetAllObjectForms(w.ParamText(), w.Param("UserName"), warning, out)) {
                             e = warning;
                             return false;
                         }
                         text = warning.empty() ? w.ParamText() : WithErrorPair(w.ParamText(), warning);
                         return true;
                     });
}

}  // namespace kx
