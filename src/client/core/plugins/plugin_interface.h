#pragma once
// The C interface between the client and its plug-in libraries: the record of
// a plug-in event, the prototypes of plug-in methods and the signatures of the
// exports the client binds by name with dlsym. Plug-ins include this header.
//
// Texts are zero-terminated UTF-8. A text a plug-in hands back through a
// "char**" argument is allocated with malloc; the client copies it at once
// and releases it with free. Host objects (application, screen, windows,
// event objects) cross as plain pointers: host and plug-ins are built with
// the same compiler ABI and Qt (the MM_VER key of the version section).
#include <cstdint>

namespace kx {

// One event a plug-in offers (GetPlugInEvents2). 772 bytes, packed; each
// text is a length byte followed by up to 255 characters.
#pragma pack(push, 1)
struct TPlugInEventInfo {
    unsigned char Name[256];  // the name of the export that runs the event
    unsigned char Hint[256];
    unsigned char Caption[256];
    int32_t Reserved;  // not used by the client
};
#pragma pack(pop)
static_assert(sizeof(TPlugInEventInfo) == 772);

// How a plug-in method is called.
enum TPlugInPrototype : int {
    tpeProc = 0,              // void()
    tpeProcSender = 1,        // void(int32_t sender)
    tpeProcResult = 2,        // void(char** result): result lines replace the caller's list
    tpeProcParams = 3,        // void(const char* params): the caller's list as one comma text
    tpeProcParamsResult = 4,  // void(const char* params, char** result)
    tpeFuncParamsInteger = 5, // int32_t(const char* params): the call's result
};

extern "C" {
using TInitPlugInProc = void (*)(void* application, void* screen, void* mainWindow, const char* hostInterface);
using TPlugInInfoProc = void (*)(char** infoText);
using TGetPlugInEvents2Proc = void (*)(TPlugInEventInfo** events, int32_t* count);
using TSetupConnectionProc = void (*)(const char* connectionText);
// 0: the plug-in takes the window; any other value: it does not.
using TInitFormProc = uint16_t (*)(void* window, const char* params, char** formText);
using TFormProc = void (*)(void* window);  // AssignFormEvents, DeInitForm
using TLanguageChangedProc = void (*)(const char* langId);
using TPlugInConfigProc = void (*)();
using TPassProc = bool (*)(void* engine);  // the four PASS_ exports
using TPlugInEventProc = void (*)(void* event);

using TMethodProc = void (*)();
using TMethodSenderProc = void (*)(int32_t sender);
using TMethodResultProc = void (*)(char** result);
using TMethodParamsProc = void (*)(const char* params);
using TMethodParamsResultProc = void (*)(const char* params, char** result);
using TMethodIntegerProc = int32_t (*)(const char* params);
}

}  // namespace kx
