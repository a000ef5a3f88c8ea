/*
 * Gives the client plain C entry points and forwards them to the data module. The action exports
 * go through RunAction, which looks the module up at the moment of the call and hands it to a
 * member function. Because no exception may cross the C boundary, RunAction catches everything and
 * reports it, while GetPlugInEvents2 and ViewVX, which do not use RunAction, have a catch of their
 * own.
 */
#include "plugins/mailvault/mailvault_exports.h"

#include <QMessageBox>

#include <exception>
#include <functional>
#include <type_traits>

#include "plugins/mailvault/mailvault_data_module.h"
#include "plugins/support/plugin_events.h"
#include "plugins/support/plugin_hooks.h"

namespace kx::mailvault {
namespace {

// Runs the data module's action; nothing without the module, and nothing
// the action raises reaches the client.
template <typename Action>
void RunAction(const char* where, Action action) {
    try {
        if (TdmMailvault* module = MailvaultDataModule()) action(*module);
    } catch (...) {
        ReportPlugInError(where, std::current_exception());
    }
}

// A signature that drifts from the declared procedure type stops the build here instead of
// breaking a call at run time. ShowContact stands for the other actions, which share its
// signature.
static_assert(std::is_same_v<decltype(&::GetPlugInEvents2), TGetPlugInEvents2Proc>);
static_assert(std::is_same_v<decltype(&::ShowContact), TPlugInEventProc>);

}  // namespace
}  // namespace kx::mailvault

extern "C" {

void GetPlugInEvents2(kx::TPlugInEventInfo** events, int32_t* count) {
    try {
        kx::FillPlugInEvents(events, count);
    } catch (...) {
        kx::ReportPlugInError("GetPlugInEvents2", std::current_exception());
    }
}

void ShowMailvault(void*) { kx::mailvault::RunAction("ShowMailvault", std::mem_fn(&kx::mailvault::TdmMailvault::ShowMailvault)); }
void ShowContact(void*) { kx::mailvault::RunAction("ShowContact", std::mem_fn(&kx::mailvault::TdmMailvault::ShowVXContact)); }
void ShowMessage(void*) { kx::mailvault::RunAction("ShowMessage", std::mem_fn(&kx::mailvault::TdmMailvault::ShowVXMessage)); }
void MailvaultSignExt(void*) {
    kx::mailvault::RunAction("MailvaultSignExt", std::mem_fn(&kx::mailvault::TdmMailvault::SignExternalDocs));
}
void MailvaultVerifyExt(void*) {
    kx::mailvault::RunAction("MailvaultVerifyExt", std::mem_fn(&kx::mailvault::TdmMailvault::VerifyExternalDoc));
}
void MailvaultSetting(void*) { kx::mailvault::RunAction("MailvaultSetting", [](kx::mailvault::TdmMailvault& m) { m.ShowSetting(); }); }

int32_t ViewVX(void*) {
    try {
        QMessageBox box(QMessageBox::Critical, QString(), QStringLiteral("Zruseno"), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    } catch (...) {
        kx::ReportPlugInError("ViewVX", std::current_exception());
    }
    // Reached after a caught exception as well, so the caller gets the same refusal whether or not
    // the box could be shown.
    return -1;
}
}
