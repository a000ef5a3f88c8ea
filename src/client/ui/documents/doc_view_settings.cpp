#include "client/ui/documents/doc_view_settings.h"
#include "client/ui/documents/doc_image.h"
#include "client/ui/documents/doc_kind_frame.h"
#include "client/ui/documents/doc_text.h"

namespace kx {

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
}

bool PreviewDocumentFile(TDocKindFrame& frame, const std::string& fileName) {
    frame.SetReadOnly(true);
    ApplyDocViewSettings(frame);
    return frame.LoadFromFile(fileName);
}

void ClearDocumentFrame(TDocKindFrame& frame) { frame.ClearDocument(); }

}  // namespace kx
