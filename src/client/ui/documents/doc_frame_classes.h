#pragma once
// Which per-kind frame shows a file, by the kinds of its extension.
#include <string_view>

namespace kx {

enum class TDocFrameClass { None, Media, Image, Ole, Rtf, Html, Text, Cmm };

// The per-kind frame of a file name (or a bare extension): OLE-supported
// kinds first, then the first kind bit with a frame. asPreview shows HTML in
// the read-only common frame.
TDocFrameClass GetDocumentFrameClass(std::string_view fileName, bool asPreview);
// Whether this build has the frame; a kind whose frame it lacks shows as an
// unknown format.
bool IsDocFrameClassAvailable(TDocFrameClass frameClass);

}  // namespace kx
