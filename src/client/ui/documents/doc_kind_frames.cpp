#include "client/ui/documents/doc_kind_frames.h"

#include "client/ui/documents/doc_image.h"
#include "client/ui/documents/doc_text.h"

namespace kx {

namespace {

template <class TFrame>
TDocKindFrameParts Make(QWidget* parent) {
    auto* frame = new TFrame(parent);
    return {frame, frame};
}

}  // namespace

TDocKindFrameParts CreateDocKindFrame(TDocFrameClass frameClass, QWidget* parent) {
    switch (frameClass) {
        case TDocFrameClass::Image: return Make<TfrmDocImage>(parent);
        case TDocFrameClass::Text: return Make<TfrmDocText>(parent);
        default: return {};
    }
}

}  // namespace kx
