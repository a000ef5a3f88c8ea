/*
 * Takes the text requests of plug-ins, picks the action by the request's type number and gives the
 * answer back as text. The constructor registers the host with two callbacks, and a request then
 * runs through Answer, which parses the text and passes it to a private method or to one of the
 * helpers built in the neighbouring files. Addresses in a request are compared with those of live
 * records and objects before anything is done with them. A report needs an order of calls: type 9
 * stores the template and type 10 the data that type 11 then uses.
 */
#include "client/ui/main/plughost/plugin_host_requests.h"

#include <QApplication>

#include <algorithm>

#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/main/main_form.h"
#include "client/ui/userforms/ufd_form.h"
#include "client/ui/framework/requester_link.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

constexpr std::string_view kNavigationFailure = "about:NavigationFailure";

// The live pointer is turned into a number for the comparison; the number from the request is not
// turned into a pointer.
bool IsAddressOf(const QObject* object, uint64_t address) {
    return reinterpret_cast<uintptr_t>(object) == address;
}

// The object itself or one of its components at that address.
QObject* FindInTree(QObject* root, uint64_t address) {
    if (!root) return nullptr;
    if (IsAddressOf(root, address)) return root;
    // findChildren searches recursively, so a control deep inside a window is found as well as a
    // direct child.
    const QList<QObject*> children = root->findChildren<QObject*>();
    const auto it = std::find_if(children.begin(), children.end(),
                                 [address](const QObject* o) { return IsAddressOf(o, address); });
    return it == children.end() ? nullptr : *it;
}

}  // namespace

// ------------------------------------------------------------ request text

TPlugInRequest::TPlugInRequest(std::string_view text) {
    for (const std::string& line : TextLines(text)) {
        // The first equals sign divides the line, so "VCL_VALUE=a=b" has the value "a=b". Lines
        // without one are dropped.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        values_.emplace_back(TrimWhiteSpace(std::string_view(line).substr(0, eq)),
                             TrimWhiteSpace(std::string_view(line).substr(eq + 1)));
    }
}

std::string TPlugInRequest::Text(std::string_view name) const {
    // If a name occurs twice, the first line wins.
    const auto it = std::find_if(values_.begin(), values_.end(),
                                 [name](const auto& pair) { return SameTextAscii(pair.first, name); });
    return it == values_.end() ? std::string() : it->second;
}

int64_t TPlugInRequest::Number(std::string_view name) const {
    const std::string text = Text(name);
    try {
        size_t used = 0;
        const int64_t value = std::stoll(text, &used);
        // stoll stops at the first character that does not fit: "12abc" gives 12 with 2 of 5
        // characters used and so counts as 0. Empty and out-of-range texts throw and end as 0 too.
        return used == text.size() ? value : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

TRPL_KEY TPlugInRequest::Key(std::string_view dbName, std::string_view idName) const {
    return {Number(dbName), Number(idName)};
}

TConnectionRec* ConnectionAtAddress(const TfrmMain& main, uint64_t address) {
    TfrmConnections* frame = main.Connections();
    if (!frame || address == 0) return nullptr;
    // Walks the nodes the window has at this moment; nodes without a record are passed over.
    for (QTreeWidgetItem* node : frame->AllNodes())
        if (TConnectionRec* rec = frame->RecordOf(node); rec && reinterpret_cast<uintptr_t>(rec) == address)
            return rec;
    return nullptr;
}

std::string PlugInOptionLines() {
    std::string text;
    AppendHostLine(text, "LangID", LanguageManager().GetLangID());
    AppendHostLine(text, "OPT_FLOATFORMAT", KartexConf().FloatFormat);
    AppendHostLine(text, "OPT_DATEFORMAT", KartexConf().DateFormat);
    AppendHostLine(text, "OPT_TIMEFORMAT", KartexConf().TimeFormat);
    return text;
}

// ------------------------------------------------------------ the host

TPlugInHostRequests::TPlugInHostRequests(TfrmMain& main) : main_(main) {
    // Both callbacks hold this, and the registered pointer leads into this object. That is why the
    // class cannot be copied and why the destructor takes the registration back.
    host_.Answer = [this](int32_t type, const std::string& text) { return Answer(type, text); };
    host_.ShowError = [this](const std::exception& e) {
        main_.ExceptionBox(LangConst("ERR_APPMAINREQUEST", "Funkce AppMainRequest selhala."), e.what());
    };
    SetAppMainRequestHost(&host_);
}

TPlugInHostRequests::~TPlugInHostRequests() { SetAppMainRequestHost(nullptr); }

// Types that only start or store something answer with an empty text. A number without a case of
// its own gets the connection information.
std::string TPlugInHostRequests::Answer(int32_t type, const std::string& text) {
    const TPlugInRequest request(text);
    switch (type) {
        case 1:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8: return PlugInPickerAnswer(main_, type, request);
        case 2: ScheduleReload(ConnectionAtAddress(main_, request.Number("TCP_Connection"))); return {};
        // Types 9, 10 and 16 use the raw text, since a template, report data or a command is not a
        // list of name=value lines.
        case 9: reportTemplate_ = text; return {};
        case 10: reportData_ = text; return {};
        case 11: return ShowReport(request);
        case 12: return PlugInOptionLines();
        case 13:
        case 14: UserFormClosed(request, type == 13); return {};
        case 15: SetProperty(request); return {};
        case 16: ExecuteCommand(text); return {};
        case 17: return PlugInValueEditor(request);
        default: return ConnectionInfo();
    }
}

// The options, then the active logged-in connection with its session.
std::string TPlugInHostRequests::ConnectionInfo() const {
    std::string text = PlugInOptionLines();
    TConnectionRec* connection = main_.GetActiveConnection();
    // A connection that is not logged in is treated as none; the head lines are still asked for,
    // then with null.
    if (!connection || connection->LoginState != lsLoggedIn) connection = nullptr;
    AppendConnectionHeadLines(connection, text);
    TKartexOpenDatabase* session = ReadySessionOf(connection);
    // Without a ready session the answer ends after the head lines.
    if (!session) return text;
    AppendHostLine(text, "TCP_SolID", session->GetSolId());
    AppendSessionImageLines(*session, text);
    if (TfrmDM* dm = main_.DataModule()) AppendHostLine(text, "TCP_PropKindsImgList", HostAddress(&dm->ilPropKinds16));
    AppendUserIsAdminLine(*session, text);
    return text;
}

void TPlugInHostRequests::ScheduleReload(TConnectionRec* connection) {
    if (connection) main_.RefreshConnectionLater(connection);
}

// Uses what types 9 and 10 stored last and leaves it stored, so a further type 11 without new
// texts runs the same report again. The path is returned whether or not the report is opened here.
std::string TPlugInHostRequests::ShowReport(const TPlugInRequest& request) {
    std::string file = RunPlugInReport(reportTemplate_, reportData_, request.Text("location"));
    if (file.empty()) return std::string(kNavigationFailure);
    if (request.Text("showreport") == "1" && OpenReportsDocument)
        OpenReportsDocument(ConnectionAtAddress(main_, request.Number("TCP_Connection")), file);
    return file;
}

// A plug-in tells that a user form it drives was saved or closed: the main
// window refreshes as after the form's own save or close.
void TPlugInHostRequests::UserFormClosed(const TPlugInRequest& request, bool saved) {
    // The address may belong to some other live object; the cast lets only user forms through, and
    // the rest is ignored.
    auto* form = qobject_cast<TfrmUFDForm*>(LiveObjectAt(request.Number("UFD_Form")));
    if (!form) return;
    if (saved) main_.UserFormObjectSaved(form, form->ObjectKey);
    else main_.UserFormClosed(form, form->ObjectKey);
}

// Failures leave as exceptions, because the answer to type 15 is empty either way.
void TPlugInHostRequests::SetProperty(const TPlugInRequest& request) {
    QObject* object = LiveObjectAt(static_cast<uint64_t>(request.Number("VCL_COMPONENT")));
    if (!object)
        throw EKxError(LangFormat("ERR_APPREQ_NOOBJECT", {request.Text("VCL_COMPONENT")},
                                  "Adresa %s nepatří žádnému objektu programu."));
    const std::string name = request.Text("VCL_PROPERTY");
    if (SetPropertyFromText(object, name, request.Text("VCL_VALUE")) != kPropertySet)
        throw EKxError(LangFormat("ERR_APPREQ_PROPERTY", {name}, "Vlastnost %s nelze nastavit."));
}

// "<command id> <parameters>"; without a blank all of it is the command.
void TPlugInHostRequests::ExecuteCommand(const std::string& text) {
    const size_t blank = text.find(' ');
    std::string errMess;
    // "cmd a b" gives the command "cmd" and the parameters "a b": only the first blank divides.
    // Without a blank, substr up to npos takes the whole text.
    main_.ExecuteCommand(nullptr, text.substr(0, blank), blank == std::string::npos ? std::string() : text.substr(blank + 1),
                         {}, {}, errMess, true);
}

QObject* TPlugInHostRequests::LiveObjectAt(uint64_t address) const {
    if (address == 0) return nullptr;
    // Every window may be offered to the plug-ins; the windows are looked
    // up live, so a window that has gone is never touched.
    std::vector<QObject*> roots{QCoreApplication::instance()};
    // Asked for at each call; a stored list could hold windows that have since been deleted.
    for (QWidget* window : QApplication::topLevelWidgets()) roots.push_back(window);
    for (QObject* root : roots)
        if (QObject* found = FindInTree(root, address)) return found;
    return nullptr;
}

}  // namespace kx
