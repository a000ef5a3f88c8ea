// Inline reports of links: the server runs a report or objects sheet and the
// page's owner (or the session) receives the answer and shows it.
#include <QApplication>

#include "client/core/connections/connection_rec.h"
#include "client/core/session/ex_info_list.h"
#include "client/core/session/open_databases.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/commands/main_form_links.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/framework/requester_link.h"
#include "client/ui/web_browser_ready.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/http_form_data.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

// The waiting page loads from memory; the limit only guards a hung engine.
constexpr int kWaitingPageMs = 30000;

// A record without an owner, or whose owner is not a TQVC_Form, gives a null cast and so matches
// no class name.
bool OwnerIs(const TNavigationRecord& record, std::string_view className) {
    const auto* form = qobject_cast<const TQVC_Form*>(record.Owner.data());
    return form && form->ClassName() == className;
}

// Builds the whole page as one about: address, so showing it needs no page file on disk. The info
// text goes into the HTML as it stands.
std::string WaitingPage(const std::string& info) {
    std::string root = ExcludeTrailingSlash(GetAppRootFolder());
    for (char& c : root)
        if (c == '\\') c = '/';
    const char q = '"';
    return std::string("about:<head><META http-equiv=Content-Type content=") + q + "text/html; charset=windows-1250" +
           q + " /></head><body style=" + q +
           "cursor:wait;border:none; font-family:Tahoma, Arial; font-size:0.66em;overflow:auto;margin:8px;" + q + ">" +
           info + "<br /><br /><img src=" + q + "file:///" + root + "/templates/images/activityanimation.gif" + q +
           "/></body>";
}

// An absent name leaves the list as it was; a found one loses the entry at the index that
// IndexOfParam gives.
void RemoveParam(StringList& lines, std::string_view name) {
    const int index = IndexOfParam(lines, name);
    if (index >= 0) lines.erase(lines.begin() + index);
}

}  // namespace

bool IsInlineReportCommand(std::string_view command) {
    return SameTextAscii(command, "inlineReport") || SameTextAscii(command, "inlineReportAsMHT") ||
           SameTextAscii(command, "inlineObjectsSheet");
}

void TfrmMain::ShowOfflinePage(const TNavigationRecord& record) {
    if (auto* browser = dynamic_cast<IBrowserNavigate*>(record.Browser.data()))
        browser->NavigateTo("about:" + LangConst("STR_OFFLINEREPORT", "Pro zobrazení je nutné přihlásit se k databázi."));
}

// Prepares the parameters of an inline report link, shows the waiting page and sends the command.
// It returns once the command is sent and does not wait for the report; the requester id sent
// along says whom the answer is for.
void TfrmMain::RunInlineReport(TLinkRun& run) {
    const std::string& command = run.Link.Command;
    // Objects sheets differ twice below: their default extension is flt, not rpt, and they go as a
    // plain command even when the record carries posted data.
    const bool objectsSheet = SameTextAscii(command, "inlineObjectsSheet");
    StringList lines = LinkParams(command, run.Link.Params);
    std::string info = ParamValue(lines, "info");
    const std::string location(TrimControlsView(ParamValue(lines, "location")));
    // The info given in the link wins. Without it the location names the report: the name of the
    // session's template when one is found, else a text such as "Šablona A1.rpt" for location A1
    // and extension rpt. The text is written back to the lines, so the server gets the same info
    // as the waiting page.
    if (info.empty() && !location.empty()) {
        const TKX_ExInfo* item =
            run.Target.Session && run.Target.Session->ExInfo ? run.Target.Session->ExInfo->FindTemplate(location) : nullptr;
        info = item ? item->Name
                    : LangFormat("STR_TEMPLATE", {location, ParamValue(lines, "extension")}, "Šablona %s.%s");
        SetParamValue(lines, "info", info);
    }
    // The page waits for the answer; a home page shows its own progress.
    QObject* browser = run.Record.Browser.data();
    const bool crossRoad = browser && browser->property("tag").toInt() == kCrossRoadBrowserTag;
    auto* navigate = dynamic_cast<IBrowserNavigate*>(browser);
    // The cross-road browser gets the waiting page just when there is an info text to show on it.
    if (navigate && !OwnerIs(run.Record, "TfrmHomePage") && !(crossRoad && info.empty())) {
        navigate->NavigateTo(WaitingPage(info));
        TWebBrowserReady(browser, kWaitingPageMs).WaitFor();
        // The program may have begun to close during the wait, and then nothing may be sent any
        // more.
        if (Stopping()) return;
    }
    if (TrimControlsView(ParamValue(lines, "extension")).empty()) SetParamValue(lines, "extension", objectsSheet ? "flt" : "rpt");
    // Generation 4 takes the object under other names: OBJECTS_DB=7 and OBJECTS_ID=1234 become
    // SOL_ID=7 and OBJECT_ID=1234, and the old pair is dropped.
    if (DbGenerationOf(run.Target.Connection) == 4) {
        if (HasParam(lines, "OBJECTS_ID")) {
            SetParamValue(lines, "SOL_ID", ParamValue(lines, "OBJECTS_DB"));
            SetParamValue(lines, "OBJECT_ID", ParamValue(lines, "OBJECTS_ID"));
            RemoveParam(lines, "OBJECTS_DB");
            RemoveParam(lines, "OBJECTS_ID");
        }
        // Comes after the renaming, so that a solution named in the link, under either name, is
        // kept and the session's own solution just fills the gap.
        if (!HasParam(lines, "SOL_ID")) SetParamValue(lines, "SOL_ID", std::to_string(SessionSolId(run.Target.Session)));
    }
    if (OwnerIs(run.Record, "TfrmHomePage") || OwnerIs(run.Record, "TfrmReportsUI"))
        UpdateWindowList(run.Record.Owner, 0, 0);
    // The lines are joined here once for all the ways of sending below, so any change to a
    // parameter has to come before this.
    const std::string params = JoinCommaQuoted(lines);
    TKartexOpenDatabase* session = run.Target.Session;
    // The session sends when the answer is meant for the session itself. Any other requester's
    // command goes straight over the connection with that requester's id; that way dereferences
    // Target.Connection, so it must be set.
    const bool ownRequester = session && run.Target.RequesterId == session->RequesterId;
    // A posted form goes with its data rewritten (the files the user chose
    // in the page embedded) as the stream of the command's "Ex" form.
    if (!run.Record.PostData.empty() && !objectsSheet) {
        const std::string stream = RewritePostData(run.Record.Headers, run.Record.PostData, run.Record.ChosenFiles);
        if (ownRequester) session->SendStream(stream, command + "Ex", params);
        else SendStreamOn(*run.Target.Connection, stream, command + "Ex", params, run.Target.RequesterId, {}, 0);
        return;
    }
    if (ownRequester)
        session->SendCommand(command, params);
    else
        SendCommandOn(*run.Target.Connection, command, params, run.Target.RequesterId, {});
}

}  // namespace kx
