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

THtmlDocFrameMaker& HtmlMaker() {
    static THtmlDocFrameMaker maker;
    return maker;
}

}  // namespace

void SetHtmlDocFrameMaker(THtmlDocFrameMaker maker) { HtmlMaker() = std::move(maker); }

bool HasHtmlDocFrameMaker() { return static_cast<bool>(HtmlMaker()); }

TDocKindFrameParts CreateDocKindFrame(TDocFrameClass frameClass, QWidget* parent) {
    switch (frameClass) {
        case TDocFrameClass::Image: return Make<TfrmDocImage>(parent);
        case TDocFrameClass::Text: return Make<TfrmDocText>(parent);
        case TDocFrameClass::Rtf: return Make<TfrmDocRtf>(parent);
        case TDocFrameClass::Media: return Make<TfrmDocMedia>(parent);
        case TDocFrameClass::Cmm: return Make<TfrmDocCmm>(parent);
        case TDocFrameClass::Html: return HtmlMaker() ? HtmlMaker()(parent) : TDocKindFrameParts{};
        case TDocFrameClass::Ole: return Make<TfrmDocOle>(parent);
        default: return {};
    }
}

}  // namespace kx
