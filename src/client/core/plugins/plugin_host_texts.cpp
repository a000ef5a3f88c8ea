#include "client/core/plugins/plugin_host_texts.h"

#include <cstdint>

#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/core/plugins/plugin_host_callbacks.h"

namespace kx {

namespace {

template <class T>
std::string Address(T* p) {
    return std::to_string(reinterpret_cast<uintptr_t>(p));
}

void Line(std::string& text, std::string_view name, const std::string& value) {
    text.append(name).append("=").append(value).append("\r\n");
}

}  // namespace

extern "C" int32_t AppMainRequest(uint32_t, char*) { return 1; }

void AppendPlugInHostInterface(const std::string& langId, std::string& text) {
    if (!text.empty()) text += "\r\n";
    Line(text, "APP_MainRequest", Address(&AppMainRequest));
    Line(text, "TCP_SendCommand", Address(&TCP_SendCommand));
    Line(text, "TCP_SendStream", Address(&TCP_SendStream));
    Line(text, "TCP_RegisterProcessCommandAndStream", Address(&TCP_RegisterProcessCommandAndStream));
    Line(text, "TCP_UnregisterProcessCommandAndStream", Address(&TCP_UnregisterProcessCommandAndStream));
    Line(text, "LangID", langId);
}

void AppendPlugInConnectionInfo(const TConnectionRec* c, std::string& text) {
    if (!text.empty()) text += "\r\n";
    Line(text, "TCP_Connection", Address(c));
    if (!c) return;
    Line(text, "TCP_Socket", Address(c->Socket.get()));
    Line(text, "TCP_Server", c->Server.str());
    Line(text, "TCP_Database", c->DatabaseName.str());
    Line(text, "TCP_DBAlias", c->Alias.str());
    Line(text, "TCP_UserName", c->UserName.str());
    Line(text, "TCP_Role", c->Role.str());
    TKartexOpenDatabase* session = OpenDatabases() ? OpenDatabases()->FindByConnection(c, true) : nullptr;
    if (!session) return;
    Line(text, "TCP_ImgListSmall", Address(&session->GetSmallImages()));
    Line(text, "TCP_ImgListLarge", Address(&session->GetLargeImages()));
    // The themes keep no image lists of their own here: the session's serve.
    Line(text, "TCP_ThemeImgListSmall", Address(&session->GetSmallImages()));
    Line(text, "TCP_ThemeImgListLarge", Address(&session->GetLargeImages()));
    Line(text, "TCP_UserIsAdmin", c->IsAdmin ? "1" : "0");
}

}  // namespace kx
