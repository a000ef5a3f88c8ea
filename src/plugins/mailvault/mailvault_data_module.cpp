#include "plugins/mailvault/mailvault_data_module.h"

#include <QObject>
#include <QtGlobal>

#include <cstdlib>
#include <memory>

#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "plugins/mailvault/ui/mailvault_window.h"
#include "plugins/support/server_commander.h"

namespace kx::mailvault {

namespace {
void NoteCall(const char* what) { qInfo("Mailvault %s", what); }

std::string FormName(void* form) {
    return form ? static_cast<QObject*>(form)->objectName().toStdString() : std::string();
}
}  // namespace

TdmMailvault*& MailvaultDataModule() {
    static TdmMailvault* module = nullptr;
    return module;
}

TdmMailvault::TdmMailvault() = default;
TdmMailvault::~TdmMailvault() = default;

std::string TdmMailvault::GetMenuText(void*) const { return {}; }

void TdmMailvault::AddPluggedUFD(std::unique_ptr<TPluggedUFD> hook) { PluggedUFDs.push_back(std::move(hook)); }

void TdmMailvault::AssignFormEvents(void* form) { qInfo("Mailvault AssignFormEvents %s", FormName(form).c_str()); }

void TdmMailvault::DeInitForm(void* form) {
    qInfo("Mailvault DeInitForm %s", FormName(form).c_str());
    std::erase_if(PluggedUFDs, [form](const auto& hook) { return hook->Form == form; });
}

bool TdmMailvault::CheckConnect() {
    // The connection's id is a number; none or 0 is no connection.
    const std::string id = ServerCommander().GetConnectionID();
    if (!id.empty() && std::strtoll(id.c_str(), nullptr, 0) != 0) return true;
    MsgBox(LangConst("STR_DB_IS_NOT_CONNECTED", "Není připojena žádná databáze."), {}, MB_OK);
    return false;
}

void TdmMailvault::RunMainWindow(uint8_t mode, const std::string& hint) {
    NoteCall(mode == 2 ? "ShowVXContact" : mode == 3 ? "ShowVXMessage" : "ShowMailvault");
    if (!CheckConnect()) return;
    auto window = std::make_unique<::mailvault::TfrmMailvault>();
    MainWindow = window.get();
    try {
        window->Execute(mode, hint);
    } catch (...) {
        MainWindow = nullptr;
        throw;
    }
    MainWindow = nullptr;
}

void TdmMailvault::ShowMailvault() { RunMainWindow(1, {}); }
void TdmMailvault::ShowVXContact() { RunMainWindow(2, {}); }
void TdmMailvault::ShowVXMessage() { RunMainWindow(3, {}); }
void TdmMailvault::SignExternalDocs() { NoteCall("SignExternalDocs"); }
void TdmMailvault::VerifyExternalDoc() { NoteCall("VerifyExternalDoc"); }
void TdmMailvault::ShowSetting() { NoteCall("ShowSetting"); }

}  // namespace kx::mailvault
