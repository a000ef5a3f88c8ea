#include "plugins/mailvault/mailvault_data_module.h"

#include <QObject>
#include <QtGlobal>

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

void TdmMailvault::ShowMailvault() { NoteCall("ShowMailvault"); }
void TdmMailvault::ShowVXContact() { NoteCall("ShowVXContact"); }
void TdmMailvault::ShowVXMessage() { NoteCall("ShowVXMessage"); }
void TdmMailvault::SignExternalDocs() { NoteCall("SignExternalDocs"); }
void TdmMailvault::VerifyExternalDoc() { NoteCall("VerifyExternalDoc"); }
void TdmMailvault::ShowSetting() { NoteCall("ShowSetting"); }

}  // namespace kx::mailvault
