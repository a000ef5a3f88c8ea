/*
 * Turns a class description into an open design frame: CreateFormForClass reads it, asks for the
 * style and builds a TBuffer, whose saved text CreateForTemplate then takes to make the frame. The
 * generated buffer itself ends with this call; only its text goes on.
 */
#include "client/ui/designer/generation/ufd_buffer_for_class.h"

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/generation/ufd_form_generation.h"
#include "client/ui/framework/requester_link.h"

namespace kx {

TfrmBuffer* BufferFrameForClass(TConnectionRec* connection, QWidget* page, const std::string& description) {
    TComponentText form;
    // Without a connection the description is read as a 4.x database writes it.
    const int gen = connection ? DbGenerationOf(connection) : 4;
    const auto generated = CreateFormForClass(gen, description, form);
    if (!generated) return nullptr;
    TTemplateStorage storage;
    storage.AsNew = true;
    TfrmBuffer* frame = TfrmBuffer::CreateForTemplate(connection, page, storage, generated->SaveToStream());
    if (frame) frame->SetModified(true);
    return frame;
}

}  // namespace kx
