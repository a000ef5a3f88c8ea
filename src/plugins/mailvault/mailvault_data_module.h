#pragma once
// TdmMailvault: the data box plug-in's one data module. It holds the
// plug-in's event list and the taken user-form windows and opens the data
// box window for its message and contact actions after checking the
// connection. Still to come: its menu, the settings action and the
// signing actions, which only note their call in the log.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugins/mailvault/mailvault_events.h"
#include "plugins/mailvault/mailvault_plugged_ufd.h"

namespace mailvault {
class TfrmMailvault;
}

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

    // The open data box window, only while it runs.
    ::mailvault::TfrmMailvault* MainWindow = nullptr;
    // A connection to a database; else a message and false.
    bool CheckConnect();

    void ShowMailvault();
    void ShowVXContact();
    void ShowVXMessage();
    void SignExternalDocs();
    void VerifyExternalDoc();
    void ShowSetting();

private:
    // Opens the data box window modally in mode (1 all, 2 contacts, 3 messages).
    void RunMainWindow(uint8_t mode, const std::string& hint);
};

// The library's data module; null before InitPlugIn and after unloading.
TdmMailvault*& MailvaultDataModule();

}  // namespace kx::mailvault
