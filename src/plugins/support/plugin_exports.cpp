#include "plugins/support/plugin_exports.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <type_traits>

#include <QByteArray>

#include "client/core/plugins/plugin_interface.h"
#include "plugins/support/host_entries.h"
#include "plugins/support/plugin_connection.h"
#include "plugins/support/plugin_hooks.h"

namespace kx {

char* PlugInTextCopy(const char* text, unsigned long length) {
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

namespace {
// Runs body; whatever it throws goes to the error report under where.
template <class F>
bool GuardExport(const char* where, F&& body) {
    try {
        body();
        return true;
    } catch (...) {
        ReportPlugInError(where, std::current_exception());
        return false;
    }
}

int64_t HostInteger(const std::vector<std::string>& lines, const char* name) {
    return static_cast<int64_t>(HostAddressValue(HostLineValue(lines, name)));
}

// The export signatures must stay those the client binds.
static_assert(std::is_same_v<decltype(&::InitPlugIn), TInitPlugInProc>);
static_assert(std::is_same_v<decltype(&::PlugInInfo), TPlugInInfoProc>);
static_assert(std::is_same_v<decltype(&::InitForm), TInitFormProc>);
static_assert(std::is_same_v<decltype(&::AssignFormEvents), TFormProc>);
static_assert(std::is_same_v<decltype(&::DeInitForm), TFormProc>);
static_assert(std::is_same_v<decltype(&::SetupConnection), TSetupConnectionProc>);
static_assert(std::is_same_v<decltype(&::LanguageChanged), TLanguageChangedProc>);
}  // namespace

}  // namespace kx


extern "C" {

void InitPlugIn(void* application, void*, void*, const char* hostInterface) {
    const std::string text = hostInterface ? hostInterface : "";
    kx::GuardExport("InitPlugIn", [&] {
        kx::SetHostApplication(application);
        const std::vector<std::string> lines = kx::SplitHostLines(text);
        kx::ReadHostEntries(lines);
        bool hasLang = false;
        const std::string lang = kx::HostLineValue(lines, "LangID", &hasLang);
        if (hasLang) LanguageChanged(QByteArray::fromStdString(lang).trimmed().constData());
    });
    kx::GuardExport("InitPlugIn", [&] {
        if (kx::PlugInHooks().OnPlugInStart) kx::PlugInHooks().OnPlugInStart(text);
    });
}

void PlugInInfo(char** infoText) {
    kx::GuardExport("PlugInInfo", [&] {
        std::string text;
        if (kx::PlugInHooks().OnPlugInInfo) kx::PlugInHooks().OnPlugInInfo(text);
        if (!text.empty() && infoText) *infoText = kx::PlugInTextCopy(text.data(), text.size());
    });
}

uint16_t InitForm(void* window, const char* params, char** formText) {
    uint16_t result = 1;
    kx::GuardExport("InitForm", [&] {
        const kx::TPlugInHooks& hooks = kx::PlugInHooks();
        if (!hooks.OnInitFormCheck || !hooks.OnInitFormCheck(window, params ? params : "")) return;
        result = 0;
        std::string text;
        if (hooks.OnGetMenuText) hooks.OnGetMenuText(window, text);
        if (!text.empty() && formText) *formText = kx::PlugInTextCopy(text.data(), text.size());
    });
    return result;
}

void AssignFormEvents(void* window) {
    kx::GuardExport("AssignFormEvents", [&] {
        if (kx::PlugInHooks().OnAssignFormEvents) kx::PlugInHooks().OnAssignFormEvents(window);
    });
}

void DeInitForm(void* window) {
    kx::GuardExport("DeInitForm", [&] {
        if (kx::PlugInHooks().OnDeInitForm) kx::PlugInHooks().OnDeInitForm(window);
    });
}

void SetupConnection(const char* connectionText) {
    kx::GuardExport("SetupConnection", [&] {
        const std::string text = connectionText ? connectionText : "";
        const std::vector<std::string> lines = kx::SplitHostLines(text);
        const bool unregister = kx::HostLineValue(lines, "Unregister") == "1";
        const int64_t owner = kx::HostInteger(lines, "TCP_Owner");
        const int64_t connection = kx::HostInteger(lines, "TCP_Connection");
        const int64_t socket = kx::HostInteger(lines, "TCP_Socket");
        kx::ReadHostAddress(lines, "TCP_SendCommand", kx::HostEntries().TCP_SendCommand);
        kx::ReadHostAddress(lines, "TCP_SendStream", kx::HostEntries().TCP_SendStream);
        if (kx::PlugInHooks().OnSetupConnection)
            kx::PlugInHooks().OnSetupConnection(unregister, owner, connection, socket, text.c_str());
        else
            kx::ApplyDefaultConnection(unregister, owner, connection, socket, text);
    });
}

void LanguageChanged(const char* langId) {
    kx::GuardExport("LanguageChanged", [&] {
        if (kx::PlugInHooks().OnLanguageChanged) kx::PlugInHooks().OnLanguageChanged(langId ? langId : "");
    });
}
}
