#pragma once
// The host procedures through which plug-ins send commands and streams and
// register their answer handlers: they reach the connections manager of the
// program (set by the connections window that owns it) and do nothing while
// there is none. Plug-ins get no result back.
#include <string>
#include <string_view>

#include "client/core/net/response_handler.h"

namespace kx {

class TConnectionData;
class TConnectionsManager;

// The program's connections manager; nullptr while the connections window
// does not exist.
TConnectionsManager* ConnectionsManager();
void SetConnectionsManager(TConnectionsManager* manager);

void TCP_SendCommand(TConnectionData* socket, const std::string& command, const std::string& params,
                     const std::string& requesterId);
void TCP_SendStream(TConnectionData* socket, std::string_view stream, const std::string& command,
                    const std::string& params, const std::string& requesterId, int compression);
// The new requester id comes back in requesterId (unchanged without a socket).
void TCP_RegisterProcessCommandAndStream(std::string& requesterId, TConnectionData* socket,
                                         TPluginCommandProc handler, void* handlerData,
                                         TPluginStreamProc streamHandler, void* streamHandlerData);
void TCP_UnregisterProcessCommandAndStream(TConnectionData* socket, TPluginCommandProc handler, void* handlerData,
                                           TPluginStreamProc streamHandler, void* streamHandlerData,
                                           const std::string& requesterId);

// A console line of a user-form window's server activity:
// "[" date and time "] " name " " text "> " detail.
void LogIFMActivity(const std::string& name, const std::string& text, const std::string& detail);

}  // namespace kx
