// The document windows the main window opens for other windows, and the
// check of their working files when the program becomes active again.
#include <QGuiApplication>

#include "client/ui/documents/doc_form.h"
#include "client/ui/main/main_form.h"
#include "client/ui/userforms/ufd_form.h"

namespace kx {

TfrmDocForm* TfrmMain::OpenDocumentWindow(TConnectionRec* connection, const TRPL_KEY& key, const std::string& caption,
                                          const TObjPropData& propData, bool readOnly, bool isHistory,
                                          bool isRelation) {
    const TfrmDocFrame::TBinding binding{key, &propData, caption, readOnly, isHistory, isRelation};
    // A document window opens its linked documents through the main window again.
    return OpenDocumentForm(connection, binding,
                            [this](TConnectionRec* c, const TRPL_KEY& k, const std::string& t, const TObjPropData& p,
                                   bool r, bool h, bool l) { OpenDocumentWindow(c, k, t, p, r, h, l); });
}

int TfrmMain::TryOpenDocumentWindow(TConnectionRec* connection, const TRPL_KEY& key, const std::string& caption,
                                    const TObjPropData& propData, bool readOnly, bool isHistory, bool isRelation) {
    try {
        OpenDocumentWindow(connection, key, caption, propData, readOnly, isHistory, isRelation);
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

void TfrmMain::AppActivate() {
    if (Destroying()) return;
    // Documents edited outside the program while it was in the background are reloaded.
    for (TQVC_Form* form : ChildForms())
        if (auto* documentWindow = qobject_cast<TfrmDocForm*>(form); documentWindow && documentWindow->Host())
            documentWindow->Host()->CheckFileChanged();
        else if (auto* userForm = qobject_cast<TfrmUFDForm*>(form))
            CheckFormDocumentsChanged(*userForm);
}

void TfrmMain::WatchAppActivation() {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) AppActivate();
    });
}

}  // namespace kx
