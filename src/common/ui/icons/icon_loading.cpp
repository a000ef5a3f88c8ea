/*
 * Reads picture files into icons and turns icons into icon file bytes or Base64. LoadIconFromFile
 * chooses by the file's suffix: bitmaps and GIFs are keyed and stretched, while an icon file is
 * decoded image by image, its 24-bit masks are applied, and the best width is picked. Files that
 * cannot be read give a null image, which the callers see as false. In the other direction an icon
 * goes through TIcons.
 */
#include "common/ui/icons/icon_loading.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstdint>
#include <vector>

#include "common/text/base64.h"
#include "common/ui/icons/icon_file_writer.h"

namespace kx {
namespace {

// A picture stretched to the size, the colour of its bottom-left pixel see-through.
QImage StretchedPicture(const QString& fileName, int pixels) {
    QImage picture(fileName);
    if (picture.isNull()) return {};
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = picture.pixel(0, picture.height() - 1);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (line[x] == transparent) line[x] = 0;
    }
    // Scaled only after the colour was cleared: smooth scaling blends neighbouring pixels, and the
    // exact comparison above would then miss those at the edges.
    return picture.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

uint32_t GetLE(const QByteArray& bytes, qsizetype at, int size) {
    uint32_t value = 0;
    // Goes from the last byte to the first, so the bytes 18 00 in hex give 24.
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// Qt's icon reader keeps 24-bit images opaque: their AND mask (set bit =
// see-through, rows bottom-up in whole 32-bit words) is applied here.
void ApplyMask24(const QByteArray& bytes, int index, QImage& image) {
    // Directory entries of 16 bytes follow a 6-byte header: index 2 starts at 38. The offset of
    // the image data is at byte 12 of the entry.
    const qsizetype entry = 6 + 16 * static_cast<qsizetype>(index);
    if (entry + 16 > bytes.size()) return;
    const qsizetype offset = GetLE(bytes, entry + 12, 4);
    // Images of another depth keep the transparency that Qt gave them.
    if (offset + 40 > bytes.size() || GetLE(bytes, offset + 14, 2) != 24) return;
    const qsizetype w = image.width(), h = image.height();
    const qsizetype colourRow = (w * 3 + 3) / 4 * 4, maskRow = (w + 31) / 32 * 4;
    // The mask lies behind the header and the colour rows: a 16 x 16 image with a 40-byte header
    // has 48 * 16 = 768 colour bytes, so its mask starts 808 bytes into the data.
    const qsizetype mask = offset + GetLE(bytes, offset, 4) + colourRow * h;
    // In a file cut short the image is left as it was read.
    if (mask + maskRow * h > bytes.size()) return;
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (qsizetype y = 0; y < h; ++y)
        for (qsizetype x = 0; x < w; ++x)
            if (static_cast<uint8_t>(bytes[mask + y * maskRow + x / 8]) & (0x80 >> (x % 8)))
                image.setPixel(static_cast<int>(x), static_cast<int>(h - 1 - y), 0);
}

// The images of an icon file, each with its transparency.
std::vector<QImage> IconFileImages(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    std::vector<QImage> images;
    // At least one read is tried, also when the reader reports no image count.
    for (int i = 0; i < std::max(reader.imageCount(), 1); ++i) {
        if (i > 0 && !reader.jumpToImage(i)) break;
        QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) continue;
        // Takes the index in the file, not the place in the list, so a skipped image does not
        // shift the masks of later ones.
        ApplyMask24(bytes, i, image);
        images.push_back(image);
    }
    return images;
}

// The first image of an icon file with one of the widths, tried in order;
// else the largest image redrawn to the first width.
QImage IconFileImage(const QString& fileName, std::initializer_list<int> widths) {
    const std::vector<QImage> images = IconFileImages(fileName);
    // The order of widths goes before the order in the file: with 32, 16 a 32-pixel image wins
    // even when a 16-pixel one comes first.
    for (const int width : widths)
        for (const QImage& image : images)
            if (image.width() == width && image.height() == width) return image;
    const QImage* largest = nullptr;
    for (const QImage& image : images)
        if (!largest || image.width() > largest->width()) largest = &image;
    const int pixels = *widths.begin();
    return largest ? largest->scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : QImage();
}

// The icon is assigned on every path, so after a failure it is null and does not keep its former
// picture.
bool LoadIconFromFile(const std::string& fileName, int pixels, std::initializer_list<int> widths, QImage& icon) {
    const QString name = QString::fromStdString(fileName);
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == "bmp" || suffix == "gif")
        icon = StretchedPicture(name, pixels);
    else if (suffix == "ico")
        icon = IconFileImage(name, widths);
    else
        icon = QImage();  // program files: their resources are not read here
    return !icon.isNull();
}


}  // namespace

bool LoadLargeIconFromFile(const std::string& fileName, QImage& icon) {
    return LoadIconFromFile(fileName, 32, {32, 16}, icon);
}

bool LoadSmallIconFromFile(const std::string& fileName, QImage& icon) {
    return LoadIconFromFile(fileName, 16, {16}, icon);
}

std::string IconToIcoFile(const QImage& icon) {
    // Without this a null picture would give the 6-byte header of an icon file with no images.
    if (icon.isNull()) return {};
    TIcons file;
    file.Add() = icon;
    return file.ToBytes();
}

std::string IconToBase64(const QImage& icon) { return EncodeBase64Lines(IconToIcoFile(icon)); }

}  // namespace kx
