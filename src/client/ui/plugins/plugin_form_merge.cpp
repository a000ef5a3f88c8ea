/*
 * Connects the plug-in cache to the user interface by setting its callbacks: one merges a returned
 * form text into a window, the others append host and connection details to a text.
 */
#include "client/ui/plugins/plugin_form_merge.h"

#include <QWidget>

#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/plugin_host_texts.h"
#include "client/ui/framework/qvc_form.h"
#include "common/language/language_manager.h"
#include "common/ui/components/component_merge.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

void MergePlugInFormText(TPlugInItem& item, QObject* object, const std::string& formText) {
    // An object that is no widget is passed over without a message.
    auto* window = qobject_cast<QWidget*>(object);
    if (!window) return;
    MergeFormText(window, formText, item.DisplayName,
                  [](const std::string& errorText) { MsgBox(errorText, "", MB_ICONERROR); });
}

void InstallPlugInFormMerger(TPlugInCache& cache) { cache.FormMerger = MergePlugInFormText; }

void InstallPlugInHostProviders(TPlugInCache& cache) {
    InstallPlugInFormMerger(cache);
    cache.HostInterfaceProvider = [](TPlugInItem*, std::string& text) {
        // The language is read on each call, so a later change of language is picked up.
        AppendPlugInHostInterface(LanguageManager().GetLangID(), text);
    };
    cache.ConnectionProvider = [](TPlugInItem*, QObject* window, std::string& text) {
        // The cast gives null for other windows, and null is then passed on as the connection.
        const auto* form = qobject_cast<const TQVC_Form*>(window);
        AppendPlugInConnectionInfo(form ? form->GetConnection() : nullptr, text);
    };
}

}  // namespace kx
