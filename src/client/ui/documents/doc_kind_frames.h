#pragma once
// Makes the per-kind frame of a frame class for the document host.
#include <functional>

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

// The HTML editor lives in the web engine's library, so the program hands
// its maker over at start-up; until then HTML has no frame.
using THtmlDocFrameMaker = std::function<TDocKindFrameParts(QWidget* parent)>;
void SetHtmlDocFrameMaker(THtmlDocFrameMaker maker);
bool HasHtmlDocFrameMaker();

}  // namespace kx
