#include "client/ui/plugin_form_merge.h"

#include <QWidget>

#include "client/core/plugin_cache.h"
#include "client/core/plugin_host_texts.h"
#include "client/ui/qvc_form.h"
#include "common/language/language_manager.h"
#include "common/logging/class_name.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/component_factory.h"
#include "common/ui/message_dialog.h"

namespace kx {

namespace {

// The component name of a block: from after "object " up to the first ":".
std::string BlockName(const std::string& piece) {
    const size_t colon = piece.find(':');
    if (piece.rfind("object ", 0) != 0 || colon == std::string::npos)
        throw EPlugInError("Form text block without \"object <name>: <class>\"");
    return TrimWhiteSpace(piece.substr(7, colon - 7));
}

// Reads one block into the window: an existing component takes it in place;
// the window's own block sets the window; any other name is created as a
// new component under the window (the block wrapped in the window's own).
void ReadBlock(QWidget* window, const std::string& piece) {
    const std::string name = BlockName(piece);
    const TComponentText text = ParseComponentText(piece);
    const bool isWindow = SameTextAscii(name, window->objectName().toStdString());
    QObject* target = isWindow ? nullptr : window->findChild<QObject*>(QString::fromStdString(name));
    if (target) {
        ReadComponentInto(window, target, text);
        return;
    }
    const QString windowName = window->objectName();
    TComponentText wrapper;
    wrapper.Name = windowName.toStdString();
    wrapper.ClassName = window->metaObject()->className();
    if (isWindow)
        wrapper.Properties = text.Properties, wrapper.Children = text.Children;
    else
        wrapper.Children.push_back(text);
    ReadComponentInto(window, window, wrapper);
    window->setObjectName(windowName);  // the window keeps its name
}

}  // namespace

void MergePlugInFormPiece(TPlugInItem& item, QObject* object, const std::string& piece) {
    auto* window = qobject_cast<QWidget*>(object);
    if (!window) return;
    try {
        ReadBlock(window, piece);
    } catch (const std::exception& e) {
        MsgBox("Vyjímka při připojování pluginu \"" + item.DisplayName + "\" na formulář " +
                   window->objectName().toStdString() + ".\n\r" + ClassNameOf(typeid(e)) + "\n\r" + e.what(),
               "", MB_ICONERROR);
    }
}

void InstallPlugInFormMerger(TPlugInCache& cache) { cache.FormMerger = MergePlugInFormPiece; }

void InstallPlugInHostProviders(TPlugInCache& cache) {
    InstallPlugInFormMerger(cache);
    cache.HostInterfaceProvider = [](TPlugInItem*, std::string& text) {
        AppendPlugInHostInterface(LanguageManager().GetLangID(), text);
    };
    cache.ConnectionProvider = [](TPlugInItem*, QObject* window, std::string& text) {
        const auto* form = qobject_cast<const TQVC_Form*>(window);
        AppendPlugInConnectionInfo(form ? form->GetConnection() : nullptr, text);
    };
}

}  // namespace kx
