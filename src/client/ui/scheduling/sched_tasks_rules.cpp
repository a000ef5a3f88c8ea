// The tasks editor's rules that need no window: which message goes with
// which action, the recipients as stored, the boxes of the scheduler's
// refusals, and which picker a dropped node opens.
#include "client/ui/scheduling/sched_tasks_window.h"

#include "common/text/param_list.h"
#include "common/text/str_utils.h"

namespace kx {

bool SchedMessageKindAllowed(int messageKind, int execKind) {
    switch (messageKind) {
    case smkNone: return execKind != sekMessageOnly;
    case smkFilter: return execKind == sekFilter;
    case smkUpdates: case smkForward: return execKind == sekMessageOnly;
    default: return true;
    }
}

std::string SchedRecipientsText(const std::string& typed) {
    StringList parts;
    std::string part;
    const auto flush = [&] {
        const std::string trimmed = TrimWhiteSpace(part);
        if (!trimmed.empty()) parts.push_back(trimmed);
        part.clear();
    };
    for (char ch : typed) {
        if (ch == ',' || ch == ';') flush();
        else part += ch;
    }
    flush();
    return JoinCommaQuoted(parts);
}

// The scheduler answers in English (not started) or, from its own checks,
// in Czech (busy, database not listed); both forms give the same boxes.
int SchedForceFailedBox(const std::string& reply, std::string& text) {
    const auto has = [&reply](std::string_view part) { return reply.find(part) != std::string::npos; };
    if (reply == "Scheduler is not started") {
        text = "Zpracování naplánovaných úloh není aktivní.";
        return 1;
    }
    if (reply == "Scheduler is currently processing tasks" || has("Plánovač zpracovává úlohy")) {
        text = "Zpracování naplánovaných úloh právě probíhá, vyčkejte.";
        return 3;
    }
    if (has("for Scheduler have to be defined in server connection list.") ||
        (has("Databáze \"") && has("musí být nastavena"))) {
        text = "Aktuální databáze není definována v serveru.";
        return 1;
    }
    text = reply;
    return 0;
}

int SchedPickerKindsOfTag(int tag) {
    switch (tag) {
    case 112: return TemplateKindBit(tkFilter);
    case 119: return TemplateKindBit(tkDBSetup);
    case 114: return TemplateKindBit(tkReport);
    default: return 0;
    }
}

}  // namespace kx
