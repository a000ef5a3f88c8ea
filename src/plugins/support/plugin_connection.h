#pragma once
// The default connection record of a plug-in that installs no
// OnSetupConnection hook: the connection of the last SetupConnection text.
#include <cstdint>
#include <memory>
#include <string>

#include "client/core/net/response_handler.h"

namespace kx {

struct TPlugInTCPConnection {
    virtual ~TPlugInTCPConnection() = default;
    int64_t Owner = 0;
    int64_t Connection = 0;
    int64_t Socket = 0;
    std::string RequesterId;
    TPluginCommandProc CommandHandler = nullptr;
    TPluginStreamProc StreamHandler = nullptr;
    void* HandlerData = nullptr;
    std::string Server, Database, DBAlias, UserName;
    bool UserIsAdmin = false;
    void* ImgListSmall = nullptr;
    void* ImgListLarge = nullptr;
    void* ThemeImgListSmall = nullptr;
    void* ThemeImgListLarge = nullptr;
};

// nullptr while there is none.
TPlugInTCPConnection* DefaultPlugInConnection();
void ReleaseDefaultPlugInConnection();
// Applies a SetupConnection text on the default path.
void ApplyDefaultConnection(bool unregister, int64_t owner, int64_t connection, int64_t socket,
                            const std::string& text);

}  // namespace kx
