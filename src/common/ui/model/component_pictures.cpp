/*
 * Decodes the pictures that component texts store and builds those stored bytes from picture
 * files. Each reader copies the incoming bytes into Data before looking at them, takes the kind
 * from the class name or from the property it serves, and passes the graphic to ShowGraphic, which
 * cuts out the file with GraphicFile and decodes it with DecodeImage. Failures on that path end as
 * text in Note. The writers start from the file's first bytes and throw EConvertError for a kind
 * they do not take. GlyphImage and IconOfData prepare images for display.
 */
#include "common/ui/model/component_pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPixmap>

#include <array>
#include <cstdint>
#include <optional>

#include "common/logging/errors.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

struct TGraphicClass {
    const char* Name;
    TPictureKind Kind;
};

// The graphic classes stored pictures name; the first of a kind is written.
constexpr std::array<TGraphicClass, 7> kGraphicClasses{{
    {"TBitmap", TPictureKind::Bitmap},
    {"TJPEGImage", TPictureKind::Jpeg},
    {"TPngImage", TPictureKind::Png},
    {"TIcon", TPictureKind::Icon},
    {"TMetafile", TPictureKind::Metafile},
    {"TPNGObject", TPictureKind::Png},
    {"TPngGraphic", TPictureKind::Png},
}};

// A name missing from the table gives Other, which ReadPictureData keeps without decoding.
TPictureKind KindOfClass(std::string_view name) {
    for (const auto& graphic : kGraphicClasses)
        if (SameTextAscii(graphic.Name, name)) return graphic.Kind;
    return TPictureKind::Other;
}

// The first row of a kind wins, so Png gives TPngImage and not TPNGObject: the order of the table
// decides what is written.
const char* ClassOfKind(TPictureKind kind) {
    for (const auto& graphic : kGraphicClasses)
        if (graphic.Kind == kind) return graphic.Name;
    return "";
}

const char* KindName(TPictureKind kind) {
    switch (kind) {
    case TPictureKind::Bitmap: return "bitmap";
    case TPictureKind::Jpeg: return "JPEG";
    case TPictureKind::Icon: return "icon";
    case TPictureKind::Png: return "PNG";
    case TPictureKind::Metafile: return "metafile";
    default: return "picture";
    }
}

const char* ReaderFormat(TPictureKind kind) {
    switch (kind) {
    case TPictureKind::Bitmap: return "bmp";
    case TPictureKind::Jpeg: return "jpeg";
    case TPictureKind::Icon: return "ico";
    case TPictureKind::Png: return "png";
    default: return "";
    }
}

// The kind of a picture file by its first bytes; None when not one we show.
TPictureKind KindOfFile(std::string_view file) {
    // substr stops at the end of the data, so a file shorter than a signature just fails to match,
    // and an empty one falls through to None.
    if (file.substr(0, 2) == "BM") return TPictureKind::Bitmap;
    if (file.substr(0, 3) == "\xFF\xD8\xFF") return TPictureKind::Jpeg;
    if (file.substr(0, 8) == "\x89PNG\r\n\x1A\n") return TPictureKind::Png;
    // The length is given because the signature begins with a zero byte, where a plain C string
    // would end.
    if (file.substr(0, 4) == std::string_view("\0\0\1\0", 4)) return TPictureKind::Icon;
    return TPictureKind::None;
}

bool SizePrefixed(TPictureKind kind) {
    return kind == TPictureKind::Bitmap || kind == TPictureKind::Jpeg;
}

std::optional<uint32_t> ReadLE32(std::string_view bytes) {
    if (bytes.size() < 4) return std::nullopt;
    uint32_t value = 0;
    // Goes from the highest byte, bytes[3], down: 10 01 00 00 gives 0x110, that is 272. Without
    // the cast a byte of 0x80 or more could be sign-extended and set all the upper bits.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

std::string LE32(uint32_t value) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// The file inside a graphic's stream. Bitmaps and JPEG images put their
// size in front; the others are the file as it is. Either form is taken for
// any kind, told by the file's first bytes, so that streams of other
// writers still show.
std::optional<std::string_view> GraphicFile(TPictureKind kind, std::string_view stream, std::string& note) {
    if (KindOfFile(stream) == kind) return stream;
    auto size = ReadLE32(stream);
    if (!size) {
        note = std::string(KindName(kind)) + " data is cut short";
        return std::nullopt;
    }
    // ReadLE32 has shown that four bytes are there, so size() - 4 cannot wrap. A stream of 74
    // bytes can announce at most 70.
    if (*size > stream.size() - 4) {
        note = std::string(KindName(kind)) + " data is cut short: " + std::to_string(*size) + " bytes announced, " +
               std::to_string(stream.size() - 4) + " there";
        return std::nullopt;
    }
    // Bytes after the announced size are left out. A size of 0 gives an empty view, not nullopt,
    // and ShowGraphic then leaves both image and note empty.
    return stream.substr(4, *size);
}

QImage DecodeImage(TPictureKind kind, std::string_view file, std::string& note) {
    // fromRawData does not copy, so the bytes behind file must stay alive until read() is done;
    // the image returned has its own pixels.
    QByteArray bytes = QByteArray::fromRawData(file.data(), static_cast<qsizetype>(file.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, ReaderFormat(kind));
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        note = std::string("broken ") + KindName(kind) + " data: " + reader.errorString().toStdString();
    return image;
}

// Fills the image of a picture of known kind from its graphic stream.
void ShowGraphic(TStoredPicture& picture, std::string_view stream) {
    // Must come first: KindOfFile and ReaderFormat know no metafiles, so GraphicFile would look
    // for a size in front.
    if (picture.Kind == TPictureKind::Metafile) {
        picture.Note = "metafile kept, not shown";
        return;
    }
    auto file = GraphicFile(picture.Kind, stream, picture.Note);
    if (!file || file->empty()) return;  // an empty bitmap is no picture, and no fault
    picture.Image = DecodeImage(picture.Kind, *file, picture.Note);
}

std::string OneKindOfFile(std::string_view file, TPictureKind kind) {
    if (KindOfFile(file) != kind)
        throw EConvertError(std::string("not a ") + KindName(kind) + " file");
    return std::string(file);
}

}  // namespace

TStoredPicture ReadPictureData(std::string_view data) {
    TStoredPicture picture;
    picture.Data = std::string(data);
    if (data.empty()) return picture;
    size_t nameLength = static_cast<unsigned char>(data[0]);
    if (nameLength == 0) return picture;  // a picture without a graphic
    // The length byte counts too: 7 for TBitmap needs at least 8 bytes of data. With 8 the test
    // passes and the graphic's stream is empty, which GraphicFile notes as cut short.
    if (nameLength >= data.size()) {
        picture.Kind = TPictureKind::Other;
        picture.Note = "picture data is cut short in its graphic class name";
        return picture;
    }
    picture.GraphicClass = std::string(data.substr(1, nameLength));
    picture.Kind = KindOfClass(picture.GraphicClass);
    if (picture.Kind == TPictureKind::Other) {
        picture.Note = "graphic class " + picture.GraphicClass + " kept, not shown";
        return picture;
    }
    ShowGraphic(picture, data.substr(1 + nameLength));
    return picture;
}

// The data names no class, so the kind is set here and GraphicClass stays empty. Empty data keeps
// the kind None.
TStoredPicture ReadGlyphData(std::string_view data) {
    TStoredPicture picture;
    picture.Data = std::string(data);
    if (data.empty()) return picture;
    picture.Kind = TPictureKind::Bitmap;
    ShowGraphic(picture, data);
    return picture;
}

TStoredPicture ReadIconData(std::string_view data) {
    TStoredPicture picture;
    picture.Data = std::string(data);
    if (data.empty()) return picture;
    picture.Kind = TPictureKind::Icon;
    ShowGraphic(picture, data);
    return picture;
}

std::string PictureDataOfFile(std::string_view file) {
    TPictureKind kind = KindOfFile(file);
    if (kind == TPictureKind::None) throw EConvertError("not a BMP, JPEG, PNG or ICO file");
    std::string name = ClassOfKind(kind);
    // One byte holds the length, as the names written here have at most 10 characters. A BMP of 70
    // bytes gives 1 + 7 + 4 + 70 = 82 bytes.
    std::string out(1, static_cast<char>(name.size()));
    out += name;
    if (SizePrefixed(kind)) out += LE32(static_cast<uint32_t>(file.size()));
    out += file;
    return out;
}

std::string GlyphDataOfFile(std::string_view file) {
    return LE32(static_cast<uint32_t>(file.size())) + OneKindOfFile(file, TPictureKind::Bitmap);
}

std::string IconDataOfFile(std::string_view file) {
    return OneKindOfFile(file, TPictureKind::Icon);
}

QImage GlyphImage(const QImage& glyph, int numGlyphs) {
    if (glyph.isNull()) return {};
    int width = glyph.width();
    // A strip 32 pixels wide with 2 glyphs gives 16. A strip narrower than the number of glyphs is
    // kept whole, as the division would give 0.
    if (numGlyphs > 1 && width >= numGlyphs) width /= numGlyphs;
    QImage image = glyph.copy(0, 0, width, glyph.height()).convertToFormat(QImage::Format_ARGB32);
    // Read before the loop, which clears this very pixel. The comparison covers alpha as well as
    // colour.
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == transparent) line[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

QIcon IconOfData(std::string_view iconData) {
    QByteArray bytes = QByteArray::fromRawData(iconData.data(), static_cast<qsizetype>(iconData.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    reader.setDecideFormatFromContent(false);
    QIcon icon;
    // The reader starts on the first image, so it reads before it moves. An image that fails is
    // left out and the later ones are still tried.
    do {
        QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
    return icon;
}

}  // namespace kx
