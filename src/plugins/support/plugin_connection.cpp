#include "plugins/support/plugin_connection.h"

#include "plugins/support/host_entries.h"
#include "plugins/support/plugin_hooks.h"

namespace kx {
namespace {
std::unique_ptr<TPlugInTCPConnection>& DefaultRecord() {
    static std::unique_ptr<TPlugInTCPConnection> record;
    return record;
}

void UnregisterRecordHandlers(TPlugInTCPConnection& record) {
    const TUnregisterEntry unregister = HostEntries().TCP_UnregisterProcessCommandAndStream;
    if (!record.Connection || !unregister) return;
    unregister(reinterpret_cast<TConnectionData*>(static_cast<uintptr_t>(record.Socket)), record.CommandHandler,
               record.HandlerData, record.StreamHandler, record.HandlerData, record.RequesterId);
}
}  // namespace

TPlugInTCPConnection* DefaultPlugInConnection() { return DefaultRecord().get(); }

void ReleaseDefaultPlugInConnection() {
    auto& record = DefaultRecord();
    if (record) UnregisterRecordHandlers(*record);
    record.reset();
}

void ApplyDefaultConnection(bool unregister, int64_t owner, int64_t connection, int64_t socket,
                            const std::string& text) {
    auto& record = DefaultRecord();
    if (unregister || !connection || !socket) {
        ReleaseDefaultPlugInConnection();
    } else {
        if (record) UnregisterRecordHandlers(*record);
        if (!record) record = std::make_unique<TPlugInTCPConnection>();
        const std::vector<std::string> lines = SplitHostLines(text);
        record->Owner = owner;
        record->Connection = connection;
        record->Socket = socket;
        record->Server = HostLineValue(lines, "TCP_Server");
        record->Database = HostLineValue(lines, "TCP_Database");
        record->DBAlias = HostLineValue(lines, "TCP_DBAlias");
        record->UserName = HostLineValue(lines, "TCP_UserName");
        record->UserIsAdmin = HostLineValue(lines, "TCP_UserIsAdmin") == "1";
        ReadHostAddress(lines, "TCP_ImgListSmall", record->ImgListSmall);
        ReadHostAddress(lines, "TCP_ImgListLarge", record->ImgListLarge);
        ReadHostAddress(lines, "TCP_ThemeImgListSmall", record->ThemeImgListSmall);
        ReadHostAddress(lines, "TCP_ThemeImgListLarge", record->ThemeImgListLarge);
    }
    if (PlugInHooks().OnConnectionChanged) PlugInHooks().OnConnectionChanged();
}

}  // namespace kx
