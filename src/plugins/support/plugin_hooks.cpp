#include "plugins/support/plugin_hooks.h"

#include <QtGlobal>

#include "plugins/support/host_entries.h"
#include "plugins/support/plugin_connection.h"
#include "plugins/support/plugin_exports.h"
#include "plugins/support/server_commander.h"

namespace kx {
namespace {
TPlugInErrorHandler& ErrorHandler() {
    static TPlugInErrorHandler handler;
    return handler;
}
void*& HostApp() {
    static void* app = nullptr;
    return app;
}
bool& Initialised() {
    static bool initialised = false;
    return initialised;
}

// Unloading the library (dlclose) destroys this object: the library detaches
// from the host before its code goes away.
struct TPlugInDetach {
    ~TPlugInDetach() { PlugInDllProc(); }
};
}  // namespace

TPlugInHooks& PlugInHooks() {
    static TPlugInHooks hooks;
    return hooks;
}

void SetPlugInErrorHandler(TPlugInErrorHandler handler) { ErrorHandler() = std::move(handler); }

void ReportPlugInError(const std::string& where, std::exception_ptr error) {
    std::string message = "an exception that is no std::exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    try {
        if (ErrorHandler()) ErrorHandler()(where, message);
        else qWarning("%s: %s", where.c_str(), message.c_str());
    } catch (...) {
        // the report itself failed; nothing may reach the host
    }
}

void* HostApplication() { return HostApp(); }
void SetHostApplication(void* app) { HostApp() = app; }

void InitPlugInSupport() {
    HostEntries() = {};
    PlugInHooks() = {};
    ReleaseDefaultPlugInConnection();
    HostApp() = nullptr;
    Initialised() = true;
    // Made after everything the detach uses (the commander included), so it
    // is destroyed before them.
    ErrorHandler();
    ServerCommander();
    static TPlugInDetach detach;
}

void PlugInDllProc() {
    if (!Initialised()) return;
    Initialised() = false;
    SetupConnection("");
    try {
        if (PlugInHooks().OnPlugInCleanup) PlugInHooks().OnPlugInCleanup();
    } catch (...) {
        ReportPlugInError("PlugInCleanup", std::current_exception());
    }
    HostApp() = nullptr;
}

}  // namespace kx
