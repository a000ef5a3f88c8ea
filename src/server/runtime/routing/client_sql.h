#pragma once
// SQL text sent by a client runs on the connection that holds the user's own
// rights (TPlatform::ClientSqlPlatform); when it cannot be opened the client
// gets the failure reply with the reason.
#include <string>

#include "server/platform/platform.h"
#include "server/runtime/daemon/client_session.h"

namespace kx {

inline TPlatform* ClientSqlOrReply(TWSClientInstance& session, TPlatform& platform, const std::string& failName,
                                   const std::string& requestId) {
    std::string error;
    TPlatform* sql = platform.ClientSqlPlatform(error);
    if (sql == nullptr) session.SendReply(failName, error, requestId);
    return sql;
}

}  // namespace kx
