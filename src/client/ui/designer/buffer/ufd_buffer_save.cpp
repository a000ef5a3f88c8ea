// Saving a design buffer: the whole template handed to the designer window.
#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "common/text/str_utils.h"

namespace kx {

void TfrmBuffer::SaveForm() {
    if (!FOnSaveForm || !FOnMakeUniqueName || !FBuffer) return;
    // The entry being edited is committed first, without a save of its own.
    if (CurrentEntryModified()) CommitCode(false);
    if (FBuffer->Storage().GetLocation().empty()) {
        std::string name = FBuffer->Header().Record().Name;
        RemoveDiacritics(name);
        FOnMakeUniqueName(*this, name);
        FBuffer->Storage().SetLocation(name);
    }
    RestoreBorderIcons();
    const std::string stream = SaveTemplate();
    FOnSaveForm(*this, stream);
}

void TfrmBuffer::SaveAndClose() {
    FCloseAfterSave = true;
    SaveForm();
}

}  // namespace kx
