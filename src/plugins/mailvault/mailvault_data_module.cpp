#include "plugins/mailvault/mailvault_data_module.h"

#include <QObject>
#include <QtGlobal>

namespace kx::mailvault {

namespace {
void NoteCall(const char* what) { qInfo("Mailvault %s", what); }

const char* FormName(void* form) {
    static std::string name;
    name = form ? static_cast<QObject*>(form)->objectName().toStdString() : std::string();
    return name.c_str();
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

void TdmMailvault::AssignFormEvents(void* form) { qInfo("Mailvault AssignFormEvents %s", FormName(form)); }

void TdmMailvault::DeInitForm(void* form) {
    qInfo("Mailvault DeInitForm %s", FormName(form));
    std::erase_if(PluggedUFDs, [form](const auto& hook) { return hook->Form == form; });
}

void TdmMailvault::ShowMailvault() { NoteCall("ShowMailvault"); }
void TdmMailvault::ShowVXContact() { NoteCall("ShowVXContact"); }
void TdmMailvault::ShowVXMessage() { NoteCall("ShowVXMessage"); }
void TdmMailvault::SignExternalDocs() { NoteCall("SignExternalDocs"); }
void TdmMailvault::VerifyExternalDoc() { NoteCall("VerifyExternalDoc"); }
void TdmMailvault::ShowSetting() { NoteCall("ShowSetting"); }

}  // namespace kx::mailvault
