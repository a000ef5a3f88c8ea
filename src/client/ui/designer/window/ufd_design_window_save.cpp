// Saving and closing in the user form designer window: uploads through the
// template tree, the question about changed buffers, and what closing the
// window or changing its connection does with them.
#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/window/ufd_design_window.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

std::string FormChangeQuestion() {
    return LangConst("MT_FORMCHANGE", "Formulář byl změněn. Chcete změny uložit?");
}

}  // namespace

// True means that the caller closes the buffer itself. Yes gives false just as Cancel does,
// because the buffer has to live until its upload is answered.
bool TfrmUFDesign4::AskSaveBuffer(TfrmBuffer* buffer) {
    if (!buffer->IsModified()) return true;
    switch (AskSave(FormChangeQuestion())) {
    case IDYES: buffer->SaveAndClose(); return false;
    case IDNO: return true;
    default: return false;
    }
}

// A free name is kept. Counting starts at 2 because the bare name is the first: with "Form" and
// "Form 2" in the tree, the result is "Form 3".
void TfrmUFDesign4::MakeUniqueLocation(TfrmBuffer&, std::string& name) const {
    if (name.empty()) name = "Form";
    if (!TemplateTree->FindTemplateNode(name, {})) return;
    for (int n = 2;; ++n) {
        const std::string candidate = name + " " + std::to_string(n);
        if (!TemplateTree->FindTemplateNode(candidate, {})) {
            name = candidate;
            return;
        }
    }
}

void TfrmUFDesign4::SaveBufferTemplate(TfrmBuffer& buffer, const std::string& stream) {
    if (!TemplateTree || !TemplateTree->GetConnection()) return;
    // The answer carries the storage and not the buffer, so OnTemplateSaved looks the buffer up
    // again; one closed in the meantime is simply not found.
    TemplateTree->UploadTemplate(buffer.Buffer()->Storage().Record(), stream,
                                 [this](TfrmTemplTree&, const TTemplateStorage& storage, const std::string& detail,
                                        bool success) { OnTemplateSaved(storage, detail, success); });
}

void TfrmUFDesign4::OnTemplateSaved(const TTemplateStorage& storage, const std::string& detail, bool success) {
    if (TfrmBuffer* buffer = FindBuffer(storage)) {
        if (success && buffer->FCloseAfterSave) {
            CloseBuffer(buffer);
        } else if (success) {
            buffer->SaveDone();
        } else {
            // One failed save calls off everything that waited for it, both the closing of the
            // window and the change of connection, so the unsaved form stays open.
            buffer->FCloseAfterSave = false;
            closePending_ = false;
            connectionPending_ = false;
            ShowError(LangFormat("UFD_SAVE_FAILED", {storage.Location},
                                 "Selhalo uložení \"%s\" formuláře do databáze."),
                      detail);
        }
    }
    // Waiting steps run only after the last buffer has gone: with two saves under way, the first
    // answer returns here and the second goes on.
    if (!buffers_.empty()) return;
    if (connectionPending_) ApplyConnection(pendingConnection_);
    if (closePending_) close();
}

void TfrmUFDesign4::DoClose(TCloseAction& action) {
    closePending_ = false;
    // Pages are taken from the last to the first, since closing one shifts the indexes of those
    // behind it.
    for (int index = BufferPager->count() - 1; index >= 0; --index) {
        QWidget* page = BufferPager->widget(index);
        auto* buffer = page->findChild<TfrmBuffer*>(QString(), Qt::FindDirectChildrenOnly);
        if (buffer && !AskSaveBuffer(buffer)) {
            // closePending_ follows FCloseAfterSave, the flag on which OnTemplateSaved closes a
            // buffer; when it is false, the attempt to close is given up.
            closePending_ = buffer->FCloseAfterSave;
            action = caNone;
            return;
        }
        if (buffer) CloseBuffer(buffer);
    }
    closePending_ = true;
    TQVC_Form::DoClose(action);
    // Set after the base call, so it overrides whatever action the base chose.
    action = caFree;
}

// Changed buffers are asked about once: save them all (the connection
// changes after the last successful save), drop them, or stay.
void TfrmUFDesign4::SetConnection(TConnectionRec* connection) {
    if (connection == GetConnection()) return;
    bool modified = false;
    for (TfrmBuffer* buffer : buffers_) modified = modified || buffer->IsModified();
    if (modified) {
        const int answer = AskSave(FormChangeQuestion());
        // Any other answer keeps the old connection, so callers must compare GetConnection
        // afterwards, as DesignNewForm does.
        if (answer != IDYES && answer != IDNO) return;
        if (answer == IDYES) {
            // Both fields are set before the first save starts, because OnTemplateSaved reads them
            // when an answer comes.
            connectionPending_ = true;
            pendingConnection_ = connection;
            // The loop runs over a copy, since CloseBuffer erases from buffers_ and would
            // invalidate its iterators.
            for (TfrmBuffer* buffer : std::vector<TfrmBuffer*>(buffers_)) {
                if (buffer->IsModified()) buffer->SaveAndClose();
                else CloseBuffer(buffer);
            }
            return;
        }
    }
    ApplyConnection(connection);
}

void TfrmUFDesign4::ApplyConnection(TConnectionRec* connection) {
    connectionPending_ = false;
    pendingConnection_ = nullptr;
    // Buffers go while their old connection is still set; after a No, this is where their changes
    // are discarded.
    CloseAllBuffers();
    TQVC_Form::SetConnection(connection);
    // The base refuses a connection the user may not design on.
    if (!TemplateTree) return;
    // The tree gets GetConnection() and not the argument, so it follows the base when that has
    // refused the change.
    TemplateTree->SetConnection(GetConnection());
    if (GetConnection()) TemplateTree->RefreshTemplates();
}

}  // namespace kx
