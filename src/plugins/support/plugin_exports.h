#pragma once
// The exports every plug-in library offers the client, with the signatures
// of client/core/plugins/plugin_interface.h. None lets an exception through:
// a failure goes to ReportPlugInError. Texts handed back are malloc'ed
// copies the client frees.
#include <cstdint>

namespace kx {
void SetHostApplication(void* app);
// A malloc'ed zero-terminated copy.
char* PlugInTextCopy(const char* text, unsigned long length);
}  // namespace kx

extern "C" {
void InitPlugIn(void* application, void* screen, void* mainWindow, const char* hostInterface);
void PlugInInfo(char** infoText);
uint16_t InitForm(void* window, const char* params, char** formText);
void AssignFormEvents(void* window);
void DeInitForm(void* window);
void SetupConnection(const char* connectionText);
void LanguageChanged(const char* langId);
}
