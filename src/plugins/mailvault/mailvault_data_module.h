#pragma once
// TdmMailvault: the data box plug-in's one data module. Stand-in until the
// data box windows exist: it holds the plug-in's event list and the taken
// user-form windows, gives no menu, and its actions note their call in the
// log and open nothing.
#include <memory>
#include <string>
#include <vector>

#include "plugins/mailvault/mailvault_events.h"
#include "plugins/mailvault/mailvault_plugged_ufd.h"

namespace kx::mailvault {

class TdmMailvault {
public:
    TdmMailvault();
    ~TdmMailvault();

    TPlugInEvents Events;
    std::vector<std::unique_ptr<TPluggedUFD>> PluggedUFDs;

    // The menu text for a taken window: empty (no menu yet).
    std::string GetMenuText(void* form) const;
    void AddPluggedUFD(std::unique_ptr<TPluggedUFD> hook);
    void AssignFormEvents(void* form);
    // The window goes: its user-form hooks go with it.
    void DeInitForm(void* form);
    // The language changed: nothing holds texts yet.
    void RefreshTexts() {}

    void ShowMailvault();
    void ShowVXContact();
    void ShowVXMessage();
    void SignExternalDocs();
    void VerifyExternalDoc();
    void ShowSetting();
};

// The library's data module; null before InitPlugIn and after unloading.
TdmMailvault*& MailvaultDataModule();

}  // namespace kx::mailvault
