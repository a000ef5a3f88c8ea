/*
 * Loads plug-in libraries and passes commands to them through their C exports. TSrvPlugin holds
 * one library, its entry points and its context; TSrvPluginList owns the plug-ins and maps
 * upper-case command names to them. A command is looked up with IndexOf and run with
 * ProcessCommand, which needs a context set by an earlier setOptions or setConnection call. Texts
 * come back through the two callbacks below, into strings and lists of this side.
 */
#include "server/runtime/plugins/srv_plugin.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

#include "common/files/folders.h"
#include "common/files/trusted_files.h"
#include "common/files/version_info.h"
#include "common/text/date_format.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace srv_plugin {

// The target must be a std::string. With "abc" in it, the text "de" gives "de" for replace 1 and
// "abcde" for replace 0; a null text with replace 1 just empties it.
void SetText(void* target, const char* text, size_t length, int replace) {
    if (!target) return;
    auto& s = *static_cast<std::string*>(target);
    if (replace) s.clear();
    if (text) s.append(text, length);
}

// Has the callback's signature, but the target is the vector of names and the replace flag has no
// meaning here.
void AddName(void* target, const char* text, size_t length, int) {
    if (target && text) static_cast<std::vector<std::string>*>(target)->emplace_back(text, length);
}

}  // namespace srv_plugin

// Every entry ends with LF, the last one too: A=1 and B=2 give "A=1\nB=2\n". An empty list gives
// an empty text.
std::string PluginParamsText(const StringList& params) {
    std::string text;
    for (const std::string& p : params) text += p + "\n";
    return text;
}

std::string ServerPluginFolder() { return GetUserDataFolder(TSpecialFolder::CommonAppData) + "PlugIns/"; }

TSrvPlugin::TSrvPlugin(std::string path, std::string& error) : path_(std::move(path)) {
    try {
        SetLoaded(true);
    } catch (const std::exception& e) {
        error = e.what();
    }
}

TSrvPlugin::~TSrvPlugin() { SetLoaded(false); }

// Reads the version data from the file without loading it, as dlopen would already run the
// library's initialisers. Case and outer blanks do not matter: " Yes " passes. The product fields
// are filled only for a server plug-in.
bool TSrvPlugin::IsServerPlugin() {
    try {
        const TVersionInfo info(path_);
        if (AsciiLowerCase(TrimWhiteSpace(info.GetStringValue("SRV_PLUGIN"))) != "yes") return false;
        productName_ = info.GetProductName();
        fileVersion_ = info.GetFileVersion();
        fileDate_ = FormatDateTime("dd.mm.yyyy", info.GetFileDate(), FormatSettings{});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TSrvPlugin::SetLoaded(bool loaded) {
    if (loaded == IsLoaded()) return;
    if (loaded) {
        if (!IsServerPlugin()) return;
        // RTLD_NOW makes an unresolved function fail here and not in the middle of a command;
        // RTLD_LOCAL keeps the equally named exports of several plug-ins apart.
        module_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module_) return;
        // An export the library lacks leaves a null pointer, and loading still succeeds; Require
        // raises when that export is first called.
        getCommandList_ = reinterpret_cast<kx_srv_getCommandList>(dlsym(module_, "getCommandList"));
        setConnection_ = reinterpret_cast<kx_srv_setConnection>(dlsym(module_, "setConnection"));
        setOptions_ = reinterpret_cast<kx_srv_setOptions>(dlsym(module_, "setOptions"));
        processCommand_ = reinterpret_cast<kx_srv_processCommand>(dlsym(module_, "processCommand"));
        context_ = 0;
        return;
    }
    // Context and entry points mean nothing once the library is closed. The plug-in is not told
    // here; detaching it is the work of UnloadAll.
    context_ = 0;
    getCommandList_ = nullptr;
    setConnection_ = nullptr;
    setOptions_ = nullptr;
    processCommand_ = nullptr;
    if (module_) dlclose(module_);
    module_ = nullptr;
}

void TSrvPlugin::Require(const void* entry, const char* name) const {
    if (!IsLoaded() || !entry)
        throw EKxError("SrvPlugin(" + std::filesystem::path(path_).filename().string() + ")." + name);
}

// A plug-in that throws fails the call; nothing of it passes on.
template <class Call> bool TSrvPlugin::Guarded(const char* name, std::string* error, Call&& call) {
    try {
        // Catches everything, since a plug-in may throw types not derived from std::exception. The
        // caller sees false, the same as a refusal by the plug-in. Require stands outside this
        // guard, so its EKxError does reach the caller.
        return call();
    } catch (...) {
        if (error) *error = "SrvPlugin(" + std::filesystem::path(path_).filename().string() + ")." + name + " failed";
        return false;
    }
}

void TSrvPlugin::GetCommandList(std::vector<std::string>& list) {
    Require(reinterpret_cast<const void*>(getCommandList_), "getCommandList");
    Guarded("getCommandList", nullptr, [&] {
        getCommandList_(&list, srv_plugin::AddName);
        return true;
    });
}

bool TSrvPlugin::SetOptions(const std::string& params) {
    Require(reinterpret_cast<const void*>(setOptions_), "setOptions");
    return Guarded("setOptions", nullptr, [&] { return setOptions_(&context_, params.c_str()) != 0; });
}

bool TSrvPlugin::SetConnection(void* transaction, const std::string* params, std::string& error) {
    Require(reinterpret_cast<const void*>(setConnection_), "setConnection");
    return Guarded("setConnection", &error, [&] {
        // Null params reach the plug-in as NULL, which means detaching; an empty string is still a
        // connection without parameters.
        return setConnection_(&context_, transaction, params ? params->c_str() : nullptr, &error,
                              srv_plugin::SetText) != 0;
    });
}

bool TSrvPlugin::ProcessCommand(const std::string& command, const std::string& params, const std::string* data,
                                std::string& replyName, std::string& replyText, std::string& result) {
    Require(reinterpret_cast<const void*>(processCommand_), "processCommand");
    if (context_ == 0)
        throw EKxError("SrvPlugin(" + std::filesystem::path(path_).filename().string() + ").context");
    // If the plug-in throws, the failure text replaces whatever it had put into replyText.
    return Guarded("processCommand", &replyText, [&] {
        return processCommand_(&context_, command.c_str(), params.c_str(), data ? data->data() : nullptr,
                               data ? data->size() : 0, &replyName, &replyText, &result, srv_plugin::SetText) != 0;
    });
}

// UnloadAll raises when a plug-in refuses to detach, and an exception leaving a destructor would
// end the process; the lists are then cleared without detaching the rest.
TSrvPluginList::~TSrvPluginList() {
    try {
        UnloadAll();
    } catch (const std::exception&) {
        commands_.clear();
        plugins_.clear();
    }
}

void TSrvPluginList::LoadFromFolder(const std::string& folder) {
    for (const std::string& file : TrustedFolderFiles(folder, refused_)) {
        const std::string name = std::filesystem::path(file).filename().string();
        if (name.starts_with(".") || !name.ends_with(".so")) continue;
        AddPlugin(file);
    }
}

TSrvPlugin* TSrvPluginList::AddPlugin(const std::string& path) {
    std::string error;
    auto plugin = std::make_unique<TSrvPlugin>(path, error);
    if (!plugin->IsLoaded()) return nullptr;
    // The raw pointer stays valid when the vector grows, because only the unique_ptr moves.
    TSrvPlugin* added = plugin.get();
    plugins_.push_back(std::move(plugin));
    std::vector<std::string> names;
    added->GetCommandList(names);
    // The first plug-in to declare a name keeps it: after "getX" from one, "GETX" from a later one
    // is ignored.
    for (const std::string& name : names) commands_.try_emplace(AsciiUpperCase(name), TCommand{name, added});
    return added;
}

void TSrvPluginList::SetConnection(void* transaction, const StringList* params) {
    const std::string text = params ? PluginParamsText(*params) : std::string();
    for (const auto& plugin : plugins_) {
        std::string error;
        // Stops at the first refusal; plug-ins earlier in the list have already taken the new
        // connection.
        if (!plugin->SetConnection(transaction, params ? &text : nullptr, error))
            throw ESetPluginConnection(plugin->Path() + " " + error);
    }
}

void TSrvPluginList::SetOptions(const StringList& params) {
    const std::string text = PluginParamsText(params);
    for (const auto& plugin : plugins_)
        if (!plugin->SetOptions(text)) throw ESetPluginConnection(plugin->Path() + " ");
}

void TSrvPluginList::UnloadAll() {
    // Detaching comes first, while the libraries are still loaded. The commands go before the
    // plug-ins because they hold raw pointers to them.
    SetConnection(nullptr, nullptr);
    commands_.clear();
    plugins_.clear();
}

// The index is the place in the sorted map: with commands A and C, C is 1, and 2 once a B is
// added. Use it before the list changes.
int TSrvPluginList::IndexOf(const std::string& command) const {
    const auto it = commands_.find(AsciiUpperCase(command));
    return it == commands_.end() ? -1 : static_cast<int>(std::distance(commands_.begin(), it));
}

bool TSrvPluginList::ProcessCommand(int index, const std::string& params, const std::string* data,
                                    std::string& replyName, std::string& replyText, std::string& result) {
    auto it = commands_.begin();
    // The index must come from IndexOf and not be -1; it is not checked here. The plug-in gets the
    // name in the spelling it declared, not the caller's.
    std::advance(it, index);
    return it->second.plugin->ProcessCommand(it->second.name, params, data, replyName, replyText, result);
}

}  // namespace kx
