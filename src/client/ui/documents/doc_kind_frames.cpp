#include "client/ui/documents/doc_kind_frames.h"

#include "client/ui/documents/doc_cmm.h"
#include "client/ui/documents/doc_image.h"
#include "client/ui/documents/doc_text.h"
#include "client/ui/documents/media/doc_media.h"
#include "client/ui/documents/ole/doc_ole.h"
#include "client/ui/documents/rtf/doc_rtf.h"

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
        case TDocFrameClass::Rtf: return Make<TfrmDocRtf>(parent);
        case TDocFrameClass::Media: return Make<TfrmDocMedia>(parent);
        case TDocFrameClass::Cmm: return Make<TfrmDocCmm>(parent);
        case TDocFrameClass::Ole: return Make<TfrmDocOle>(parent);
        default: return {};
    }
}

}  // namespace kx
