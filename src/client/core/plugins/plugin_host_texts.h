#pragma once
// The texts the client hands its plug-ins: the host interface (addresses of
// the host entry points, the language) given to InitPlugIn, and the lines of
// a window's connection given to SetupConnection. Addresses are 64-bit
// decimal numbers. The logged user's password is never part of either.
#include <cstdint>
#include <string>

namespace kx {

struct TConnectionRec;

// The host's main request entry. Without a main window that answers it,
// every request is "not answered" (1).
extern "C" int32_t AppMainRequest(uint32_t requestType, char* buffer);

// Appends (after CR LF when text is not empty) APP_MainRequest,
// TCP_SendCommand, TCP_SendStream, TCP_RegisterProcessCommandAndStream,
// TCP_UnregisterProcessCommandAndStream and LangID, each line ending CR LF.
void AppendPlugInHostInterface(const std::string& langId, std::string& text);
// Appends the connection lines of a window's connection: TCP_Connection
// (0 and nothing more without one), TCP_Socket, TCP_Server, TCP_Database,
// TCP_DBAlias, TCP_UserName, TCP_Role; for a logged-in database session
// also its image lists and TCP_UserIsAdmin.
void AppendPlugInConnectionInfo(const TConnectionRec* connection, std::string& text);

}  // namespace kx
