#pragma once
// Server plug-ins: libraries of others that add worker commands. Every
// pooled connection loads those of PlugIns/ (all-users data folder) after
// its login, attaches them to its transaction and offers them each command
// before the built-in ones; user forms get data from them (data_cmd).
// Every call into a plug-in is guarded: an exception stays on our side.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/logging/errors.h"
#include "common/text/param_list.h"
#include "server/runtime/plugins/server_plugin_abi.h"

namespace kx {

class ESetPluginConnection : public EKxError {
public:
    using EKxError::EKxError;
};

class TSrvPlugin {
public:
    // Loads the library when it is a server plug-in; never raises (a failure
    // leaves it unloaded, its reason in error).
    TSrvPlugin(std::string path, std::string& error);
    ~TSrvPlugin();
    TSrvPlugin(const TSrvPlugin&) = delete;
    TSrvPlugin& operator=(const TSrvPlugin&) = delete;

    bool IsLoaded() const { return module_ != nullptr; }
    // SRV_PLUGIN=yes in the library's version section.
    bool IsServerPlugin();
    void SetLoaded(bool loaded);

    // Each raises EKxAssert-style EKxError "SrvPlugin(<file>).<export>" when
    // the library lacks the export (or, for ProcessCommand, set no context).
    void GetCommandList(std::vector<std::string>& list);
    bool SetOptions(const std::string& params);
    bool SetConnection(void* transaction, const std::string* params, std::string& error);
    bool ProcessCommand(const std::string& command, const std::string& params, const std::string* data,
                        std::string& replyName, std::string& replyText, std::string& result);

    const std::string& Path() const { return path_; }
    const std::string& ProductName() const { return productName_; }
    const std::string& FileVersion() const { return fileVersion_; }
    const std::string& FileDate() const { return fileDate_; }

private:
    void Require(const void* entry, const char* name) const;
    template <class Call> bool Guarded(const char* name, std::string* error, Call&& call);

    std::string path_, productName_, fileVersion_, fileDate_;
    void* module_ = nullptr;
    intptr_t context_ = 0;
    kx_srv_getCommandList getCommandList_ = nullptr;
    kx_srv_setConnection setConnection_ = nullptr;
    kx_srv_setOptions setOptions_ = nullptr;
    kx_srv_processCommand processCommand_ = nullptr;
};

class TSrvPluginList {
public:
    TSrvPluginList() = default;
    ~TSrvPluginList();
    TSrvPluginList(const TSrvPluginList&) = delete;
    TSrvPluginList& operator=(const TSrvPluginList&) = delete;

    // The *.so files of the folder that may be loaded (ours or root's, and
    // the folder too, writable by no one else), in name order.
    void LoadFromFolder(const std::string& folder);
    TSrvPlugin* AddPlugin(const std::string& path);
    // ESetPluginConnection at the first refusal.
    void SetConnection(void* transaction, const StringList* params);
    void SetOptions(const StringList& params);
    void UnloadAll();

    int IndexOf(const std::string& command) const;
    bool ProcessCommand(int index, const std::string& params, const std::string* data, std::string& replyName,
                        std::string& replyText, std::string& result);
    size_t Count() const { return plugins_.size(); }
    const std::vector<std::string>& Refused() const { return refused_; }

private:
    struct TCommand {
        std::string name;  // as declared
        TSrvPlugin* plugin;
    };
    std::map<std::string, TCommand> commands_;  // by upper-case name
    std::vector<std::unique_ptr<TSrvPlugin>> plugins_;
    std::vector<std::string> refused_;
};

// The connection parameters as the plug-ins get them: "Name=Value" lines.
std::string PluginParamsText(const StringList& params);
// PlugIns/ of the all-users data folder.
std::string ServerPluginFolder();

}  // namespace kx
