#pragma once
// The design buffer frame of a form generated for a class: what the
// designer window's CreateForClass hook takes. The generated template opens
// in a frame as a stored one would, marked new and modified.
#include <string>

class QWidget;

namespace kx {

class TfrmBuffer;
struct TConnectionRec;

// Null for a description without root or a cancelled style dialog.
TfrmBuffer* BufferFrameForClass(TConnectionRec* connection, QWidget* page, const std::string& description);

}  // namespace kx
