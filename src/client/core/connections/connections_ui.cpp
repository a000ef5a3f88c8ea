/*
 * Supplies the two parts of the window interface that need the full record and socket types:
 * LoginPartOf copies a record's login fields into a detached part that can be edited while the
 * record stays as it was, and ConnectionStatusText words a socket's transfer state.
 */
#include "client/core/connections/connections_ui.h"

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"

namespace kx {

TLoginPart LoginPartOf(const TConnectionRec& rec) {
    TLoginPart part;
    part.DatabaseName = rec.DatabaseName;
    part.Alias = rec.Alias;
    part.Platform = rec.Platform;
    part.UserName = rec.UserName;
    part.Password = rec.Password;
    part.Role = rec.Role;
    part.Charset = rec.Charset;
    part.IsCommon = rec.IsCommon;
    part.AskLogin = rec.AskLogin;
    return part;
}

std::string TConnectionsUi::ConnectionStatusText(const TConnectionData& socket) {
    switch (socket.TransferState) {
    case jsSendCommand: return "Sending " + socket.LastCommand;
    case jsPutStream: return "Sending data " + std::to_string(socket.SendDone) + "/" + std::to_string(socket.SendTotal);
    case jsGetStream:
        return "Receiving data " + std::to_string(socket.ReceivedBytes) + "/" + std::to_string(socket.AnnouncedBytes);
    case jsCommand: return "Reading answer";
    // States without a case of their own end here, so an idle socket reports just whether it is
    // connected.
    default: return IsConnected(&socket) ? "Connected" : "Not connected";
    }
}

}  // namespace kx
