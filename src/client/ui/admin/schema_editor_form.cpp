/*
 * Decides whether a schema editor may close: CancelEdit and DoClose both ask MayClose, which puts
 * the question about unsaved changes and sets Closing once closing is allowed, so that the DoClose
 * after it does not ask a second time.
 */
#include "client/ui/admin/schema_editor_form.h"

#include <QAction>

#include "client/ui/admin/schema_editor_rows.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

bool TSchemaEditorForm::MayClose() {
    if (Closing || !HoldsUnsavedChanges()) return Closing = true;
    switch (AskSaveChanges(GetCaption())) {
        case IDYES:
            UpdateActions();
            if (!acPost || !acPost->isEnabled()) return Closing = true;
            Post();
            return false;  // the answer closes the window
        case IDNO: return Closing = true;
        default: return false;
    }
}

void TSchemaEditorForm::CancelEdit() {
    if (!Saving && MayClose()) Close();
}

void TSchemaEditorForm::DoClose(TCloseAction& action) {
    // A form already being destroyed is not asked.
    if (!Destroying() && !MayClose()) {
        action = caNone;
        return;
    }
    action = caFree;
    TQVC_Form::DoClose(action);
}

}  // namespace kx
