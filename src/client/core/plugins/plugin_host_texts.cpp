#include "client/core/plugins/plugin_host_texts.h"

#include <algorithm>
#include <cstring>

#include "client/core/connections/connection_rec.h"
#include "client/core/plugins/plugin_host_callbacks.h"
#include "client/core/session/open_databases.h"
#include "common/logging/errors.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {
TAppMainRequestHost* gRequestHost = nullptr;
// The buffer a caller allocates for a request of this length.
constexpr size_t kMinRequestBuffer = 8192;
}  // namespace

void SetAppMainRequestHost(TAppMainRequestHost* host) { gRequestHost = host; }

extern "C" int32_t AppMainRequest(int32_t requestType, char* buffer) {
    if (!gRequestHost || !gRequestHost->Answer || !buffer) return 1;
    const std::string request(buffer);
    const size_t capacity = std::max(kMinRequestBuffer, request.size() + 1);
    try {
        const std::string answer = gRequestHost->Answer(requestType, request);
        if (answer.size() + 1 > capacity)
            throw EKxError(LangConst("ERR_BUFFER_OVERFLOW", "Výstupní buffer AppMainRequest je příliš malý"));
        std::memcpy(buffer, answer.c_str(), answer.size() + 1);
        return 0;
    } catch (const std::exception& e) {
        if (gRequestHost->ShowError) gRequestHost->ShowError(e);
        return 1;
    }
}

void AppendHostLine(std::string& text, std::string_view name, const std::string& value) {
    text.append(name).append("=").append(value).append("\r\n");
}

void AppendPlugInHostInterface(const std::string& langId, std::string& text) {
    if (!text.empty()) text += "\r\n";
    AppendHostLine(text, "APP_MainRequest", HostAddress(&AppMainRequest));
    AppendHostLine(text, "TCP_SendCommand", HostAddress(&TCP_SendCommand));
    AppendHostLine(text, "TCP_SendStream", HostAddress(&TCP_SendStream));
    AppendHostLine(text, "TCP_RegisterProcessCommandAndStream", HostAddress(&TCP_RegisterProcessCommandAndStream));
    AppendHostLine(text, "TCP_UnregisterProcessCommandAndStream", HostAddress(&TCP_UnregisterProcessCommandAndStream));
    AppendHostLine(text, "LangID", langId);
}

void AppendConnectionHeadLines(const TConnectionRec* c, std::string& text) {
    AppendHostLine(text, "TCP_Connection", HostAddress(c));
    if (!c) return;
    AppendHostLine(text, "TCP_Socket", HostAddress(c->Socket.get()));
    AppendHostLine(text, "TCP_Server", c->Server.str());
    AppendHostLine(text, "TCP_Database", c->DatabaseName.str());
    AppendHostLine(text, "TCP_DBAlias", c->Alias.str());
    AppendHostLine(text, "TCP_UserName", c->UserName.str());
}

void AppendSessionImageLines(TKartexOpenDatabase& session, std::string& text) {
    AppendHostLine(text, "TCP_ImgListSmall", HostAddress(&session.GetSmallImages()));
    AppendHostLine(text, "TCP_ImgListLarge", HostAddress(&session.GetLargeImages()));
    AppendHostLine(text, "TCP_ThemeImgListSmall", HostAddress(&session.Themes.Images16));
    AppendHostLine(text, "TCP_ThemeImgListLarge", HostAddress(&session.Themes.Images32));
}

void AppendUserIsAdminLine(const TKartexOpenDatabase& session, std::string& text) {
    AppendHostLine(text, "TCP_UserIsAdmin", session.GetSecurityLevel() == 3 ? "1" : "0");
}

void AppendPlugInConnectionInfo(const TConnectionRec* c, std::string& text) {
    if (!text.empty()) text += "\r\n";
    AppendConnectionHeadLines(c, text);
    if (!c) return;
    AppendHostLine(text, "TCP_Role", c->Role.str());
    AppendHostLine(text, "TCP_Password", {});  // the login password never leaves the client
    TKartexOpenDatabase* session = OpenDatabases() ? OpenDatabases()->FindByConnection(c, true) : nullptr;
    if (!session) return;
    AppendSessionImageLines(*session, text);
    AppendUserIsAdminLine(*session, text);
}

}  // namespace kx
