#pragma once
// The user's view settings of the document frames. The main window loads
// them from the per-user settings; until then they keep these defaults.
#include <string>

namespace kx {

class TDocKindFrame;

struct TDocViewSettings {
    bool ZoomFit = true;
    bool ZoomFitAV = true;
    std::string DocTxtFont = "Courier New";
    int DocTxtFontSize = 8;
    int DocTxtFontCharset = 1;
    std::string DocRtfFont = "Tahoma";
    int DocRtfFontSize = 8;
    int DocRtfFontCharset = 1;
    bool DocRtfWrap = true;
    int DocNewAs = 2;  // a new document: 0 HTML, 1 RTF, other text
    bool AutoConvertToMHT = false;
};

TDocViewSettings& DocViewSettings();

// The extension a new, empty document value gets by DocNewAs.
std::string NewDocumentExtension(int docNewAs);
// Hands the view settings to a per-kind frame just created.
void ApplyDocViewSettings(TDocKindFrame& frame);

// Shows a local file read-only in a per-kind frame the caller created;
// false when the frame cannot read it.
bool PreviewDocumentFile(TDocKindFrame& frame, const std::string& fileName);
// Empties whichever per-kind frame it is.
void ClearDocumentFrame(TDocKindFrame& frame);

}  // namespace kx
