#pragma once
// The data box plug-in's exports beyond the shared ones: its event list and
// the actions the client runs by name. Each action does nothing before
// InitPlugIn (no data module).
#include <cstdint>

#include "client/core/plugins/plugin_interface.h"

extern "C" {
void GetPlugInEvents2(kx::TPlugInEventInfo** events, int32_t* count);
void ShowMailvault(void* hostEvent);
void ShowContact(void* hostEvent);
void ShowMessage(void* hostEvent);
void MailvaultSignExt(void* hostEvent);
void MailvaultVerifyExt(void* hostEvent);
// Exported as well, so that the event of its name reaches its handler.
void MailvaultSetting(void* hostEvent);
// Always refused: shows "Zruseno" and gives -1.
int32_t ViewVX(void* ignored);
}
