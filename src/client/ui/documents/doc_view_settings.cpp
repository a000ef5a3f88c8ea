/*
 * Keeps one set of view settings for the whole program and hands it to a document frame according
 * to the frame's actual class. A preview makes the frame read-only and applies the settings before
 * it loads the file.
 */
#include "client/ui/documents/doc_view_settings.h"
#include "client/ui/documents/doc_image.h"
#include "client/ui/documents/doc_kind_frame.h"
#include "client/ui/documents/doc_text.h"
#include "client/ui/documents/media/doc_media.h"
#include "client/ui/documents/rtf/doc_rtf.h"

namespace kx {

// Built on the first call and shared by reference, so a change shows in the next frame that is set
// up.
TDocViewSettings& DocViewSettings() {
    static TDocViewSettings settings;
    return settings;
}

std::string NewDocumentExtension(int docNewAs) {
    switch (docNewAs) {
        case 0: return "htm";
        case 1: return "rtf";
        default: return "txt";
    }
}

void ApplyDocViewSettings(TDocKindFrame& frame) {
    const TDocViewSettings& s = DocViewSettings();
    if (auto* image = dynamic_cast<TfrmDocImage*>(&frame); image && !s.ZoomFit) image->SetZoomMode();
    if (auto* text = dynamic_cast<TfrmDocText*>(&frame))
        text->SetViewOptions(s.DocTxtFont, s.DocTxtFontSize, s.DocTxtFontCharset);
    // Without fitting, a video starts at its own size.
    if (auto* media = dynamic_cast<TfrmDocMedia*>(&frame); media && !s.ZoomFitAV) media->tbZoomFit->setChecked(false);
    if (auto* rtf = dynamic_cast<TfrmDocRtf*>(&frame)) {
        // The action toggles: checked the opposite way first, wrapping ends as the option says.
        rtf->acWordWrap->setChecked(!s.DocRtfWrap);
        // With DocRtfWrap true the action stands unchecked here, and triggering it checks it and
        // runs its handler, which setChecked alone would not do through triggered.
        rtf->acWordWrap->trigger();
        rtf->SetViewOptions(s.DocRtfFont, s.DocRtfFontSize, s.DocRtfFontCharset);
    }
}

bool PreviewDocumentFile(TDocKindFrame& frame, const std::string& fileName) {
    frame.SetReadOnly(true);
    ApplyDocViewSettings(frame);
    return frame.LoadFromFile(fileName);
}

void ClearDocumentFrame(TDocKindFrame& frame) { frame.ClearDocument(); }

}  // namespace kx
