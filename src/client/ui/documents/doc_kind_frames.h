#pragma once
// Makes the per-kind frame of a frame class for the document host.
#include "client/ui/documents/doc_frame_classes.h"

class QWidget;

namespace kx {

class TDocKindFrame;

struct TDocKindFrameParts {
    QWidget* Widget = nullptr;  // owns the frame
    TDocKindFrame* Frame = nullptr;
};

// Nothing for a class this build has no frame of.
TDocKindFrameParts CreateDocKindFrame(TDocFrameClass frameClass, QWidget* parent);

}  // namespace kx
