/*
 * Installs three captureless handlers on a platform, so that a query run that finishes, asks for
 * parameters or fails reaches the client as a frame or a reply line; each does nothing when the
 * client is null.
 */
#include "server/runtime/routing/session_queries.h"

#include "common/protocol/line_protocol.h"
#include "common/streams/hk_streams.h"
#include "server/platform/platform.h"
#include "server/runtime/daemon/client_session.h"

namespace kx {

void BindSessionQueryCallbacks(TPlatform& platform) {
    platform.OnQueryDone = [](TWSClientInstance* client, THKStreams& result, const std::string& queryId) {
        if (client == nullptr) return;
        std::string packed;
        // The container is serialised first, because the frame takes its content as one string of
        // bytes.
        result.SaveToStream(packed);
        client->SendMfStream(packed, queryId, "");
    };
    platform.OnQueryParams = [](TWSClientInstance* client, const std::string& request, const std::string& queryId) {
        if (client != nullptr) client->SendStream(request, "", TStreamKind::PackWhenCompressed, queryId);
    };
    platform.OnQueryError = [](TWSClientInstance* client, const std::string& text, const std::string& queryId) {
        if (client != nullptr) client->SendReply("commandFail", text, queryId);
    };
}

}  // namespace kx
