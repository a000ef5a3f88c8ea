// After a session's theme list changed, the open schema editors of that
// session rebuild their theme lists (the checks made so far stay).
#include <QApplication>

#include "client/ui/admin/schema/class_editor.h"
#include "client/ui/admin/schema/property_editor.h"
#include "client/ui/admin/schema/relation_editor.h"

namespace kx {

void ReloadSchemaEditorThemes(TKartexOpenDatabase& session) {
    for (QWidget* w : QApplication::allWidgets()) {
        auto* form = qobject_cast<TSchemaEditorForm*>(w);
        if (!form || form->Destroying() || form->OpenDatabase != &session) continue;
        if (auto* property = qobject_cast<TfrmProperty*>(form))
            property->ShowThemesPage();
        else if (auto* relation = qobject_cast<TfrmRelation*>(form))
            relation->LoadThemes();
        else if (auto* cls = qobject_cast<TfrmClass*>(form))
            cls->LoadThemes();
    }
}

}  // namespace kx
