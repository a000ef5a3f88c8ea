#pragma once
// The texts the client hands its plug-ins: the host interface (addresses of
// the host entry points, the language) given to InitPlugIn, and the lines of
// a window's connection given to SetupConnection; and APP_MainRequest, the
// entry through which a plug-in asks the main window for everything else.
// Addresses are 64-bit decimal numbers. The logged user's password is never
// part of any text.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace kx {

struct TConnectionRec;
class TKartexOpenDatabase;

// What answers APP_MainRequest: the main window while it exists.
struct TAppMainRequestHost {
    // The answer of one request (name=value lines in, the answer out); raises on failure.
    std::function<std::string(int32_t requestType, const std::string& request)> Answer;
    // Shows a failure of a request under ERR_APPMAINREQUEST.
    std::function<void(const std::exception& e)> ShowError;
};
// nullptr: every request is "not answered".
void SetAppMainRequestHost(TAppMainRequestHost* host);

// The host's main request entry. The caller's buffer holds
// max(8192, L + 1) bytes, L the length of the request text in it. 0: the
// answer replaced the request; 1: nothing was written (no main window, an
// answer too long for the buffer, or a failure, which is shown).
extern "C" int32_t AppMainRequest(int32_t requestType, char* buffer);

// Appends (after CR LF when text is not empty) APP_MainRequest,
// TCP_SendCommand, TCP_SendStream, TCP_RegisterProcessCommandAndStream,
// TCP_UnregisterProcessCommandAndStream and LangID, each line ending CR LF.
void AppendPlugInHostInterface(const std::string& langId, std::string& text);
// Appends the connection lines of a window's connection: TCP_Connection
// (0 and nothing more without one), TCP_Socket, TCP_Server, TCP_Database,
// TCP_DBAlias, TCP_UserName, TCP_Role, an empty TCP_Password; for a
// logged-in database session also its image lists and TCP_UserIsAdmin.
void AppendPlugInConnectionInfo(const TConnectionRec* connection, std::string& text);

// The pieces both texts above and the connection answer of APP_MainRequest
// share. "name=value" CR LF.
void AppendHostLine(std::string& text, std::string_view name, const std::string& value);
template <class T>
std::string HostAddress(T* p) {
    return std::to_string(reinterpret_cast<uintptr_t>(p));
}
// TCP_Connection (0 alone without one), TCP_Socket, TCP_Server,
// TCP_Database, TCP_DBAlias and TCP_UserName.
void AppendConnectionHeadLines(const TConnectionRec* connection, std::string& text);
// TCP_ImgListSmall, TCP_ImgListLarge, TCP_ThemeImgListSmall and TCP_ThemeImgListLarge.
void AppendSessionImageLines(TKartexOpenDatabase& session, std::string& text);
// TCP_UserIsAdmin: 1 for the administrators' level (3).
void AppendUserIsAdminLine(const TKartexOpenDatabase& session, std::string& text);

}  // namespace kx
