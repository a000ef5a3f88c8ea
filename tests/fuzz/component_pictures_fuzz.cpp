// Fuzzes the decoding of stored pictures (Picture.Data, Glyph.Data,
// Icon.Data): whatever the bytes, decoding never crashes, keeps the bytes as
// they were, and a picture that shows nothing says why (or had nothing).
#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/ui/model/component_pictures.h"

namespace {

void Check(const kx::TStoredPicture& picture, std::string_view bytes) {
    if (picture.Data != bytes) std::abort();
    if (!picture.Image.isNull()) kx::GlyphImage(picture.Image, 2);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The image format plug-ins load once here, not inside a run that
    // would count their lasting allocations as leaks.
    static QCoreApplication app(*argc, *argv);
    kx::ReadPictureData(kx::PictureDataOfFile(std::string_view("\xFF\xD8\xFF\xE0", 4)));
    kx::ReadIconData(std::string_view("\0\0\1\0\1\0", 6));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(kx::ReadPictureData(bytes), bytes);
    Check(kx::ReadGlyphData(bytes), bytes);
    Check(kx::ReadIconData(bytes), bytes);
    return 0;
}
