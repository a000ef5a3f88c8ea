#pragma once
// TdmMailvault: the data box plug-in's one data module. It holds the
// plug-in's event list and the hooks of the taken user-form windows, merges
// its menu into the client's main window and carries out the plug-in's
// actions: the data box window in one of its modes after the connection
// (and for the settings the administrator right) was checked, and the
// signing and verifying of external documents.
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugins/mailvault/mailvault_events.h"
#include "plugins/mailvault/mailvault_plugged_ufd.h"

class QAction;

namespace mailvault {
class TfrmMailvault;
class TC32_options;
}

namespace kx::mailvault {

class TdmMailvault {
public:
    TdmMailvault();
    ~TdmMailvault();

    TPlugInEvents Events;
    std::vector<std::unique_ptr<TPluggedUFD>> PluggedForms;
    // The client's main window whose menu holds ours, or none (also once it was destroyed).
    QPointer<QWidget> HostMainForm;

    // The menu text for the client's main window (class TfrmMain); empty for others.
    std::string GetMenuText(void* form) const;
    void AddPluggedUFD(std::unique_ptr<TPluggedUFD> hook);
    TPluggedUFD* FindPluggedUFD(void* form) const;
    void AssignFormEvents(void* form);
    void DeInitForm(void* form);
    // The language changed: the merged menu's captions.
    void RefreshTexts();

    // The open data box window, only while it runs.
    ::mailvault::TfrmMailvault* MainWindow = nullptr;
    // A connection to a database; else a message and false.
    bool CheckConnect();
    // The user is an administrator of the database; else a message and false.
    bool CheckAdmin();

    void ShowMailvault();
    void ShowVXContact();
    void ShowVXMessage();
    void ShowSetting(const std::string& text = {});
    void SignExternalDocs();
    void VerifyExternalDoc();

private:
    // Opens the data box window modally in mode (0 settings, 1 all, 2 contacts, 3 messages).
    void RunMainWindow(uint8_t mode, const std::string& hint);
    void BindMainMenu(QWidget* form);
    void UnbindMainMenu();
    void RemoveMainMenu();
    QAction* MenuItem(const char* name) const;
};

// The user's name as the server knows it (the login name when it has none); empty without one.
std::string GetCurrentUserName();
// The signer of the current user in MAILVAULT.ini, store "MY".
bool LoadSigningOptions(::mailvault::TC32_options& options);
bool SaveSigningOptions(const ::mailvault::TC32_options& options);
// The trust store ROOT and an issuer store of the settings' trusted
// authorities; false without valid data box settings.
bool PrepareVerifyOptions(::mailvault::TC32_options& options);

// The library's data module; null before InitPlugIn and after unloading.
TdmMailvault*& MailvaultDataModule();

}  // namespace kx::mailvault
