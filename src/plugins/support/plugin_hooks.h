#pragma once
// What a plug-in library adds to the shared exports: hooks its start-up code
// fills. An unset hook means no behaviour.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace kx {

struct TPlugInHooks {
    // InitPlugIn, after the host entry points are bound (the plug-in's own start).
    std::function<void(const std::string& hostText)> OnPlugInStart;
    std::function<void()> OnPlugInCleanup;
    std::function<void(std::string& text)> OnPlugInInfo;
    // True: the plug-in hooks the window.
    std::function<bool(void* form, const char* param)> OnInitFormCheck;
    std::function<void(void* form, std::string& text)> OnGetMenuText;
    std::function<void(void* form)> OnAssignFormEvents;
    std::function<void(void* form)> OnDeInitForm;
    std::function<void(bool unregister, int64_t owner, int64_t connection, int64_t socket, const char* text)>
        OnSetupConnection;
    std::function<void()> OnConnectionChanged;
    std::function<void(const std::string& langId)> OnLanguageChanged;
    // The events the plug-in offers the client (GetPlugInEvents2): event
    // index's name, hint, integer and caption; and how many there are.
    std::function<void(int index, std::string& name, std::string& hint, int32_t& value, std::string& caption)>
        OnGetPlugInEvent;
    std::function<int()> OnGetPlugInEventCount;
};

TPlugInHooks& PlugInHooks();

// Where a failure inside an export goes instead of crossing into the host:
// the plug-in's handler when it set one, else the program's warning log.
using TPlugInErrorHandler = std::function<void(const std::string& where, const std::string& message)>;
void SetPlugInErrorHandler(TPlugInErrorHandler handler);
void ReportPlugInError(const std::string& where, std::exception_ptr error);

// The host's application object given to InitPlugIn; nullptr before and after.
void* HostApplication();

// Clears the entry points, hooks and the default connection record (a
// plug-in's start-up code calls it before setting its hooks).
void InitPlugInSupport();
// What the library does when it is unloaded: an empty SetupConnection, the
// cleanup hook, the host's application forgotten. Runs at most once per
// InitPlugInSupport; the library runs it itself when it is unloaded.
void PlugInDllProc();

}  // namespace kx
