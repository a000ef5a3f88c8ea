#pragma once
// A Qt text document as RTF in the Rich Edit form: windows-1250 with
// \uN for other characters, numbering as {\*\pn} with its {\pntext},
// links as HYPERLINK fields, kept items byte for byte.
#include <string>

class QTextDocument;

namespace kx {

// The font of text that names none (the client's DocRtfFont, DocRtfFontSize,
// DocRtfFontCharset; charset 1 is the default one).
struct TRtfDefaults {
    std::string fontName = "Tahoma";
    int fontSize = 8;
    int charset = 1;
};

std::string WriteRtf(const QTextDocument& document, const TRtfDefaults& defaults = {});

}  // namespace kx
