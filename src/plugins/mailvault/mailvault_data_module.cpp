/*
 * Carries out the plug-in's menu actions and keeps the hooks of user-form windows. The data box
 * window opens only once CheckConnect has passed, and for the settings CheckAdmin as well;
 * RunMainWindow then runs it and publishes it in MainWindow meanwhile. The signing and verifying
 * dialogs skip both checks and depend on their options being loaded.
 */
#include "plugins/mailvault/mailvault_data_module.h"

#include <QApplication>
#include <QObject>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_rows.h"
#include "plugins/mailvault/core/signing/crypt_functions.h"
#include "plugins/mailvault/ui/mailvault_window.h"
#include "plugins/mailvault/ui/signing/sign_external_docs_dialog.h"
#include "plugins/mailvault/ui/signing/verify_external_doc_dialog.h"
#include "plugins/mailvault/ui/signing/verify_result_dialog.h"
#include "plugins/support/server_commander.h"

namespace kx::mailvault {

namespace {
void PlainBox(const std::string& text) { MsgBox(text, {}, MB_OK); }
}  // namespace

// Returns the pointer by reference, so the module is set and cleared by assigning to the call's
// result. It is not deleted here.
TdmMailvault*& MailvaultDataModule() {
    static TdmMailvault* module = nullptr;
    return module;
}

TdmMailvault::TdmMailvault() {
    ::mailvault::InstallVerifyResultDialog();
}

TdmMailvault::~TdmMailvault() {
    ::mailvault::SetVerifyResultHandler(nullptr);
    delete MainWindow;
    MainWindow = nullptr;
    RemoveMainMenu();
}

void TdmMailvault::AddPluggedUFD(std::unique_ptr<TPluggedUFD> hook) { PluggedForms.push_back(std::move(hook)); }

// Compares window addresses only. The hook stays owned by PluggedForms, so the result is valid
// only while its entry is there; an unknown form gives null.
TPluggedUFD* TdmMailvault::FindPluggedUFD(void* form) const {
    for (const auto& hook : PluggedForms)
        if (hook->Form == form) return hook.get();
    return nullptr;
}

bool TdmMailvault::CheckConnect() {
    // The connection's id is a number; none or 0 is no connection.
    const std::string id = ServerCommander().GetConnectionID();
    // Base 0 accepts decimal as well as 0x notation, so 0x1F counts as 31. A text that does not
    // start with a number gives 0 and thus no connection.
    if (!id.empty() && std::strtoll(id.c_str(), nullptr, 0) != 0) return true;
    PlainBox(LangConst("STR_DB_IS_NOT_CONNECTED", "Není připojena žádná databáze."));
    return false;
}

bool TdmMailvault::CheckAdmin() {
    // The row must say so: a failure, no row and 0 are no right.
    TTCPCommand reply;
    ServerCommander().ExecCommand("sqlSelect", "select res as is_admin from srv_dbadmin", "", reply);
    bool admin = false;
    if (reply.ReplyName != "commandFail") {
        const TXmlRows rows = XmlStreamFirstNode(reply.ReplyStream);
        if (rows.First) admin = GetChildNodeInt(rows.First, "IS_ADMIN", 0) != 0;
    }
    // A failed query shows the same message as a missing right.
    if (!admin) PlainBox(LangConst("ERR_NOT_ADMIN", "Nastavení datové schránky může měnit jen správce databáze."));
    return admin;
}

void TdmMailvault::RunMainWindow(uint8_t mode, const std::string& hint) {
    auto window = std::make_unique<::mailvault::TfrmMailvault>();
    MainWindow = window.get();
    try {
        window->Execute(mode, hint);
    } catch (...) {
        // Cleared before the unwinding destroys the window, so MainWindow never points to a
        // deleted one; the normal path does the same before the function ends.
        MainWindow = nullptr;
        throw;
    }
    MainWindow = nullptr;
}

void TdmMailvault::ShowMailvault() {
    if (CheckConnect()) RunMainWindow(1, {});
}
void TdmMailvault::ShowVXContact() {
    if (CheckConnect()) RunMainWindow(2, {});
}
void TdmMailvault::ShowVXMessage() {
    if (CheckConnect()) RunMainWindow(3, {});
}
void TdmMailvault::ShowSetting(const std::string& text) {
    // The order matters: the administrator query needs the connection, and a failed first check
    // stops the second, so the user sees one message at most.
    if (CheckConnect() && CheckAdmin()) RunMainWindow(0, text);
}

void TdmMailvault::SignExternalDocs() {
    ::mailvault::TC32_options options;
    if (!LoadSigningOptions(options)) {
        MsgBox("Nastavení pro podepsání není správné!", LangConst("MT_ERROR", "Chyba"), MB_OK | MB_ICONERROR);
        return;
    }
    ::mailvault::TfrmSignExternalDocs dialog(QApplication::activeWindow());
    // The options are written back only when the dialog answers true; otherwise the stored ones
    // stay as they were.
    if (dialog.Execute(options)) SaveSigningOptions(options);
}

void TdmMailvault::VerifyExternalDoc() {
    ::mailvault::TC32_options options;
    if (!PrepareVerifyOptions(options)) {
        MsgBox("Nepodařilo se načíst nastavení pro ověření podpisu. ", LangConst("MT_ERROR", "Chyba"),
               MB_OK | MB_ICONERROR);
        return;
    }
    ::mailvault::TfrmVerifyExternalDoc dialog(QApplication::activeWindow());
    // Unlike the signing options, these are not saved after the dialog.
    dialog.Execute(options);
}

}  // namespace kx::mailvault
