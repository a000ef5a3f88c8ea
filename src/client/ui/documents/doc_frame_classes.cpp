#include "client/ui/documents/doc_frame_classes.h"

#include <array>
#include <cstdint>

#include "common/files/file_formats.h"

namespace kx {
namespace {

TDocFrameClass ClassOfKind(uint32_t kindBit) {
    switch (kindBit) {
        case fk::Video:
        case fk::Audio: return TDocFrameClass::Media;
        case fk::Picture: return TDocFrameClass::Image;
        case fk::Pdf:
        case fk::Excel:
        case fk::Word: return TDocFrameClass::Ole;
        case fk::Rtf: return TDocFrameClass::Rtf;
        case fk::Html: return TDocFrameClass::Html;
        case fk::Text: return TDocFrameClass::Text;
        case fk::Document: return TDocFrameClass::Cmm;
        default: return TDocFrameClass::None;
    }
}

std::string_view ExtensionOf(std::string_view fileName) {
    const size_t slash = fileName.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    return dot == std::string_view::npos ? base : base.substr(dot + 1);
}

}  // namespace

TDocFrameClass GetDocumentFrameClass(std::string_view fileName, bool asPreview) {
    const uint32_t kinds = FileFormatInfo(FindFileFormat(ExtensionOf(fileName))).Kinds;
    TDocFrameClass found = TDocFrameClass::None;
    if (kinds & fk::OleSupp) {
        found = TDocFrameClass::Ole;
    } else {
        for (int bit = 0; bit < kFileKindCount && found == TDocFrameClass::None; ++bit)
            if (kinds & (1u << bit)) found = ClassOfKind(1u << bit);
    }
    if (asPreview && found == TDocFrameClass::Html) return TDocFrameClass::Cmm;
    return found;
}

bool IsDocFrameClassAvailable(TDocFrameClass frameClass) {
    switch (frameClass) {
        case TDocFrameClass::Image:
        case TDocFrameClass::Text:
        case TDocFrameClass::Rtf:
        case TDocFrameClass::Media:
        case TDocFrameClass::Cmm:
        case TDocFrameClass::Ole: return true;
        default: return false;
    }
}

}  // namespace kx
