// The library's start: the plug-in word and the hooks through which the
// shared exports reach the data box plug-in.
#include <QObject>

#include <string>

#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/language_locale.h"
#include "common/text/text_case.h"
#include "plugins/mailvault/core/mailvault_settings.h"
#include "plugins/mailvault/mailvault_data_module.h"
#include "plugins/support/plugin_exports.h"
#include "plugins/support/plugin_hooks.h"
#include "plugins/support/plugin_language.h"
#include "plugins/support/server_commander.h"

namespace kx::mailvault {
namespace {

// Names the plug-in's language project, its sources and its settings file.
constexpr char kPlugInWord[] = "MAILVAULT";

std::string WindowClassName(const QObject* window) {
    QString name = QString::fromLatin1(window->metaObject()->className());
    return AsciiUpperCase(name.mid(name.lastIndexOf(':') + 1).toStdString());
}

// True when the plug-in takes the window: the main window, and the
// user-form windows of the two message locations.
bool DoInitForm(void* form, const char* initText) {
    if (!form) return false;
    auto* window = static_cast<QObject*>(form);
    const std::string className = WindowClassName(window);
    if (className == "TFRMMAIN") return true;
    TdmMailvault* module = MailvaultDataModule();
    if (className != "TFRMUFDFORM" || !module || !initText || !*initText) return false;
    std::unique_ptr<TPluggedUFD> hook = PluggedUfdFor(window, initText);
    if (!hook) return false;
    module->AddPluggedUFD(std::move(hook));
    return true;
}

void MailvaultLanguageChanged(const std::string& langId) {
    UseLanguageFormats(langId);  // the library's own copy of the settings
    if (SelectPlugInLanguage(kPlugInWord, kPlugInWord, langId) && MailvaultDataModule())
        MailvaultDataModule()->RefreshTexts();
}

void DoGetPlugInEvent(int index, std::string& name, std::string& hint, int32_t& value, std::string& caption) {
    TdmMailvault* module = MailvaultDataModule();
    if (!module || index < 0 || index >= static_cast<int>(module->Events.size())) return;
    const TPlugInEvent& event = *module->Events[static_cast<size_t>(index)];
    name = event.Name;
    hint = LangConst(event.MenuName + "_HINT");
    caption = LangConst(event.MenuName);
    value = 0;
}

void MailvaultLibraryMain() {
    InitPlugInSupport();
    // What fails in the plug-in's calls (a form that lacks a data box
    // control, ...) is the user's to read, not only the log's.
    SetPlugInErrorHandler([](const std::string& where, const std::string& message) {
        MsgBox(LangConst(message, message), LangConst("MT_ERROR", "Chyba"), MB_OK | MB_ICONERROR, where);
    });
    MailvaultDataModule() = nullptr;
    TPlugInHooks& hooks = PlugInHooks();
    hooks.OnPlugInStart = [](const std::string&) {
        InitPlugInLanguages(kPlugInWord);
        if (MailvaultDataModule()) return;
        MailvaultDataModule() = new TdmMailvault;
        MailvaultDataModule()->Events = MailvaultEvents();
    };
    hooks.OnPlugInCleanup = [] {
        delete MailvaultDataModule();
        MailvaultDataModule() = nullptr;
        ::mailvault::MailvaultSettings().reset();
    };
    hooks.OnLanguageChanged = MailvaultLanguageChanged;
    hooks.OnPlugInInfo = [](std::string& text) { text = LangConst("_PLUGININFO"); };
    hooks.OnInitFormCheck = DoInitForm;
    hooks.OnGetMenuText = [](void* form, std::string& text) {
        if (MailvaultDataModule()) text = MailvaultDataModule()->GetMenuText(form);
    };
    hooks.OnAssignFormEvents = [](void* form) {
        if (MailvaultDataModule()) MailvaultDataModule()->AssignFormEvents(form);
    };
    hooks.OnDeInitForm = [](void* form) {
        if (MailvaultDataModule()) MailvaultDataModule()->DeInitForm(form);
    };
    // No connection of its own: the channel asks the client again at its
    // next use, and the data box settings of the old database are emptied.
    hooks.OnSetupConnection = [](bool unregister, int64_t, int64_t, int64_t socket, const char*) {
        ServerCommander().ConnectionChanged(unregister, socket);
        ::mailvault::ResetMailvaultSettings();
    };
    hooks.OnGetPlugInEvent = DoGetPlugInEvent;
    hooks.OnGetPlugInEventCount = [] {
        return MailvaultDataModule() ? static_cast<int>(MailvaultDataModule()->Events.size()) : 0;
    };
}

const bool gMailvaultStarted = (MailvaultLibraryMain(), true);

}  // namespace
}  // namespace kx::mailvault
