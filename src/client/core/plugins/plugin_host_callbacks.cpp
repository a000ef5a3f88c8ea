#include "client/core/plugins/plugin_host_callbacks.h"

#include "client/core/connections/connections_manager.h"
#include "common/text/date_time.h"
#include "common/text/time_utils.h"

namespace kx {
namespace {
TConnectionsManager* gManager = nullptr;
}

TConnectionsManager* ConnectionsManager() { return gManager; }
void SetConnectionsManager(TConnectionsManager* manager) { gManager = manager; }

void TCP_SendCommand(TConnectionData* socket, const std::string& command, const std::string& params,
                     const std::string& requesterId) {
    if (gManager) gManager->SendCommand(socket, command, params, requesterId);
}

void TCP_SendStream(TConnectionData* socket, std::string_view stream, const std::string& command,
                    const std::string& params, const std::string& requesterId, int compression) {
    if (gManager) gManager->SendStream(socket, stream, command, params, requesterId, compression);
}

void TCP_RegisterProcessCommandAndStream(std::string& requesterId, TConnectionData* socket,
                                         TPluginCommandProc handler, void* handlerData,
                                         TPluginStreamProc streamHandler, void* streamHandlerData) {
    if (!gManager || !socket) return;
    requesterId = socket->RegisterCommandAndStreamHandlers(handler, handlerData, streamHandler, streamHandlerData);
}

void TCP_UnregisterProcessCommandAndStream(TConnectionData* socket, TPluginCommandProc handler, void* handlerData,
                                           TPluginStreamProc streamHandler, void* streamHandlerData,
                                           const std::string& requesterId) {
    if (!gManager || !socket) return;
    socket->UnregisterCommandAndStreamHandlers(requesterId, handler, handlerData, streamHandler, streamHandlerData);
}

void LogIFMActivity(const std::string& name, const std::string& text, const std::string& detail) {
    if (!gManager) return;
    gManager->Ui().AddConsoleLine("[" + DateTimeToDEF_DateTimeFormat(Now()) + "] " + name + " " + text + "> " + detail);
}

}  // namespace kx
