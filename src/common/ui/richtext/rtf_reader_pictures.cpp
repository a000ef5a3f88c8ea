// Pictures and objects. PNG, JPEG and device-independent bitmaps are shown
// through Qt's image readers, within a size limit. Objects, metafiles and
// pictures that do not decode become items that keep their RTF group byte
// for byte; an object is never run, only its result picture is shown.
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTextImageFormat>

#include "common/ui/richtext/rtf_reader_impl.h"

namespace kx::rtf {

namespace {

// Checked against the size in the picture's header before any pixels are decoded; 8000 x 5000 is
// just allowed.
constexpr qint64 kMaxPicturePixels = 40'000'000;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The caller must make sure that at + size lies inside the data. Bytes 28 00 00 00 (hex) give 40;
// the unsigned cast keeps bytes from 80 hex up from spreading their sign bit.
uint32_t LittleEndian(const std::string& data, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= uint32_t(static_cast<unsigned char>(data[at + i])) << (8 * i);
    return value;
}

// A DIB is a BMP file without its file header.
QByteArray BmpOfDib(const std::string& dib) {
    // The reads below reach up to byte 35, so the 40 bytes of the basic header cover them.
    if (dib.size() < 40) return {};
    const uint32_t headerSize = LittleEndian(dib, 0, 4);
    const uint32_t bitCount = LittleEndian(dib, 14, 2);
    const uint32_t compression = LittleEndian(dib, 16, 4);
    const uint32_t coloursUsed = LittleEndian(dib, 32, 4);
    if (headerSize < 40 || headerSize > dib.size() || coloursUsed > 256) return {};
    // A count of zero means a full palette for up to 8 bits per pixel. With a 40-byte header, 8
    // bits give 14 + 40 + 256 * 4 = 1078 as the pixel offset, and 24 bits give 54. Compression 3
    // with that header adds three 4-byte colour masks in between.
    uint64_t palette = coloursUsed ? coloursUsed : (bitCount <= 8 ? 1u << bitCount : 0);
    uint64_t offset = 14 + uint64_t(headerSize) + palette * 4 + (compression == 3 && headerSize == 40 ? 12 : 0);
    const uint64_t fileSize = 14 + dib.size();
    // The pixels must begin inside the file, and its size must fit the header's 32-bit field.
    if (offset > fileSize || fileSize > 0xFFFFFFFFu) return {};
    QByteArray bmp("BM", 2);
    // Size, reserved zero and pixel offset, 4 bytes each, lowest byte first; with "BM" they make
    // the 14 bytes counted above.
    for (const uint64_t field : {fileSize, uint64_t(0), offset})
        for (int i = 0; i < 4; ++i) bmp.append(char((field >> (8 * i)) & 0xFF));
    bmp.append(dib.data(), qsizetype(dib.size()));
    return bmp;
}

// Returns a null image on failure, with the reason in why. Any kind but png and jpeg is taken as a
// DIB, so the caller must sort out the others first. A DIB that BmpOfDib refuses arrives here as
// empty bytes and fails in the read.
QImage DecodePicture(const TPictureBuild& picture, std::string& why) {
    QByteArray bytes;
    QByteArray format;
    if (picture.kind == "png" || picture.kind == "jpeg") {
        bytes = QByteArray(picture.data.data(), qsizetype(picture.data.size()));
        format = picture.kind == "png" ? "png" : "jpeg";
    } else {
        bytes = BmpOfDib(picture.data);
        format = "bmp";
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels) {
        why = "a picture larger than 40 megapixels is not shown";
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) why = "a picture that does not decode is kept as it was";
    return image;
}

// What an item that cannot be shown looks like: a framed grey square.
const QImage& Placeholder() {
    // Drawn on first use and shared by all items afterwards.
    static const QImage image = [] {
        QImage square(32, 32, QImage::Format_RGB32);
        square.fill(QColor(0xE0, 0xE0, 0xE0));
        QPainter painter(&square);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(0, 0, 31, 31);
        painter.drawLine(0, 0, 31, 31);
        painter.drawLine(0, 31, 31, 0);
        return square;
    }();
    return image;
}

// The product is taken in 64 bits, so large values do not overflow: 2880 twips at 50 percent give
// 1440. Negative results become 0, which the callers treat as no size given.
int Scaled(int twips, int percent) { return int(std::clamp<int64_t>(int64_t(twips) * percent / 100, 0, 31'680 * 20)); }

}  // namespace

void TRtfReader::PictureWord(const TToken& token) {
    static const std::pair<std::string_view, const char*> kinds[] = {
        {"pngblip", "png"}, {"jpegblip", "jpeg"}, {"dibitmap", "dib"},   {"wbitmap", "bitmap"},
        {"wmetafile", "wmf"}, {"emfblip", "emf"}, {"macpict", "pict"}, {"pmmetafile", "pmm"}};
    for (const auto& [word, kind] : kinds)
        if (token.word == word) picture_.kind = kind;
    // Sizes are taken as they come, while a scale of zero or less is ignored and leaves the value
    // set before.
    if (token.word == "picw") picture_.width = token.param;
    else if (token.word == "pich") picture_.height = token.param;
    else if (token.word == "picwgoal") picture_.goalWidth = token.param;
    else if (token.word == "pichgoal") picture_.goalHeight = token.param;
    else if (token.word == "picscalex" && token.param > 0) picture_.scaleX = token.param;
    else if (token.word == "picscaley" && token.param > 0) picture_.scaleY = token.param;
}

void TRtfReader::PictureText(std::string_view bytes) {
    if (picture_.tooLarge) return;
    // Anything but a hex digit is passed over. An odd digit waits in nibble for the next call, so
    // a byte split between two text tokens still comes out whole: "8" and then "9" give 89 hex.
    for (const char c : bytes) {
        const int digit = HexDigit(c);
        if (digit < 0) continue;
        if (picture_.nibble < 0) {
            picture_.nibble = digit;
            continue;
        }
        picture_.data += char(picture_.nibble * 16 + digit);
        picture_.nibble = -1;
    }
    if (picture_.data.size() > kMaxPictureBytes) picture_.tooLarge = true;
}

void TRtfReader::PictureBinary(std::string_view bytes) {
    if (picture_.tooLarge) return;
    picture_.data.append(bytes);
    // Checked after appending, so the data may pass the limit by one token before further bytes
    // are refused.
    if (picture_.data.size() > kMaxPictureBytes) picture_.tooLarge = true;
}

void TRtfReader::ObjectWord(const TToken& token) {
    // Words inside the result group are ignored here, so only the object's own group sets its
    // size.
    if (objects_.empty() || Top().dest != TDest::Object) return;
    if (token.word == "objw") objects_.back().width = token.param;
    else if (token.word == "objh") objects_.back().height = token.param;
}

void TRtfReader::FinishPicture(std::string_view group) {
    const int goalWidth = Scaled(picture_.goalWidth, picture_.scaleX);
    const int goalHeight = Scaled(picture_.goalHeight, picture_.scaleY);
    const bool shown = picture_.kind == "png" || picture_.kind == "jpeg" || picture_.kind == "dib";
    std::string why = picture_.tooLarge ? "a picture of more than 64 MB is not shown" : "";
    const QImage image = shown && !picture_.tooLarge ? DecodePicture(picture_, why) : QImage();
    // The picture goes to the innermost open object. One that decodes replaces an earlier one; one
    // that does not leaves it in place, without a warning.
    if (!objects_.empty()) {  // an object's result: the object keeps its own RTF
        if (!image.isNull()) objects_.back().image = image;
        return;
    }
    if (image.isNull()) {
        // Metafiles and other kinds that are never decoded have no reason set and are kept
        // silently; only an oversized or failed picture warns.
        if (!why.empty()) Warn(why);
        return AddKeptItem(group, Placeholder(), QString::fromStdString(picture_.kind), goalWidth, goalHeight);
    }
    QTextImageFormat format;
    // Twenty twips make a point, so a goal of 1440 gives 72. Without a goal, the image's own pixel
    // size is used.
    format.setWidth(goalWidth > 0 ? goalWidth / 20.0 : image.width());
    format.setHeight(goalHeight > 0 ? goalHeight / 20.0 : image.height());
    format.setProperty(richtext::kPictureKindProperty, QString::fromStdString(picture_.kind));
    format.setProperty(richtext::kPictureDataProperty,
                       QByteArray(picture_.data.data(), qsizetype(picture_.data.size())));
    builder_.AddItem(image, format);
    // Clears the kind, sizes and data so that they do not carry over into the next picture.
    picture_ = TPictureBuild();
}

void TRtfReader::FinishObject(std::string_view group, bool shown) {
    const TObjectBuild object = objects_.back();
    objects_.pop_back();
    // The object is already popped here, so a non-empty list means that it lies inside another
    // one. Only the outermost object becomes an item.
    if (!shown || !objects_.empty()) return;
    AddKeptItem(group, object.image.isNull() ? Placeholder() : object.image, QStringLiteral("object"), object.width,
                object.height);
}

void TRtfReader::AddKeptItem(std::string_view group, const QImage& shown, const QString& kind, int goalWidth,
                             int goalHeight) {
    QTextImageFormat format;
    format.setWidth(goalWidth > 0 ? goalWidth / 20.0 : shown.width());
    format.setHeight(goalHeight > 0 ? goalHeight / 20.0 : shown.height());
    // This constructor copies the bytes, so the item keeps its RTF after the input is gone.
    format.setProperty(richtext::kKeptRtfProperty, QByteArray(group.data(), qsizetype(group.size())));
    format.setProperty(richtext::kPictureKindProperty, kind);
    builder_.AddItem(shown, format);
    picture_ = TPictureBuild();
}

}  // namespace kx::rtf
