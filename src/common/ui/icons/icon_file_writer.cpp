/*
 * Builds icon files and GIF pictures from images. For an icon file, ToBytes turns each non-null
 * image into a block of header, colours and mask, and meanwhile fills a directory with the size
 * and offset of each block; SaveToFile writes the result. SaveGifFile reduces the colours through
 * Qt, then takes the transparency from the original alpha and hands the picture to giflib row by
 * row. Both treat a pixel with alpha below 128 as see-through.
 */
#include "common/ui/icons/icon_file_writer.h"

#include <gif_lib.h>

#include <cstdint>
#include <fstream>

#include "common/logging/errors.h"

namespace kx {

namespace {

// Lowest byte first: the value 40 in 4 bytes becomes 28 00 00 00 in hex.
void PutIcoLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The image's part of an icon file: bitmap header, bottom-up 24-bit rows
// and the AND mask (set bits are see-through).
std::string IcoImageData(const QImage& icon) {
    const QImage image = icon.convertToFormat(QImage::Format_ARGB32);
    const uint32_t w = static_cast<uint32_t>(image.width()), h = static_cast<uint32_t>(image.height());
    // Rows are padded to whole 4-byte units: a width of 17 needs 51 colour bytes, stored as 52,
    // and 17 mask bits, stored as 4 bytes.
    const uint32_t colourRow = (w * 3 + 3) / 4 * 4, maskRow = (w + 31) / 32 * 4;
    std::string colours(colourRow * h, '\0'), mask(maskRow * h, '\0');
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t row = h - 1 - y;
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(row)));
        for (uint32_t x = 0; x < w; ++x) {
            const QRgb p = line[x];
            if (qAlpha(p) < 128) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the second byte of
                // the row.
                mask[y * maskRow + x / 8] |= static_cast<char>(0x80 >> (x % 8));
                continue;  // see-through pixels stay black
            }
            char* pixel = &colours[y * colourRow + x * 3];
            pixel[0] = static_cast<char>(qBlue(p));
            pixel[1] = static_cast<char>(qGreen(p));
            pixel[2] = static_cast<char>(qRed(p));
        }
    }
    std::string out;
    PutIcoLE(out, 40, 4);
    PutIcoLE(out, w, 4);
    PutIcoLE(out, h * 2, 4);  // colour and mask
    PutIcoLE(out, 1, 2);
    PutIcoLE(out, 24, 2);
    PutIcoLE(out, 0, 4);  // uncompressed
    PutIcoLE(out, static_cast<uint32_t>(colours.size() + mask.size()), 4);
    out.append(16, '\0');  // resolution and palette counts
    return out + colours + mask;
}

}  // namespace

// Each image has its own allocation, so a reference given out earlier stays valid when the list
// grows.
QImage& TIcons::Add() { return *icons_.emplace_back(std::make_unique<QImage>()); }

std::string TIcons::ToBytes() const {
    std::vector<const QImage*> images;
    for (const auto& icon : icons_)
        if (!icon->isNull()) images.push_back(icon.get());
    std::string directory, data;
    PutIcoLE(directory, 0, 2);  // reserved, type 1 (icon), count
    PutIcoLE(directory, 1, 2);
    PutIcoLE(directory, static_cast<uint32_t>(images.size()), 2);
    // The image data starts behind the 6-byte header and the 16-byte entries: with two images the
    // first block is at 38.
    const uint32_t firstOffset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (const QImage* image : images) {
        const std::string bytes = IcoImageData(*image);
        const uint32_t w = static_cast<uint32_t>(image->width()), h = static_cast<uint32_t>(image->height());
        // The field is one byte, in which 0 stands for 256; the bitmap header carries the full
        // width.
        PutIcoLE(directory, w >= 256 ? 0 : w, 1);
        PutIcoLE(directory, h >= 256 ? 0 : h, 1);
        PutIcoLE(directory, 0, 2);  // no palette, reserved
        PutIcoLE(directory, 1, 2);  // planes
        PutIcoLE(directory, 24, 2);
        PutIcoLE(directory, static_cast<uint32_t>(bytes.size()), 4);
        PutIcoLE(directory, firstOffset + static_cast<uint32_t>(data.size()), 4);
        data += bytes;
    }
    return directory + data;
}

void TIcons::SaveToFile(const std::string& fileName) const {
    const std::string bytes = ToBytes();
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Failures to open, write or flush all stay in the stream's state, so one test after the close
    // covers them.
    if (!out) throw EKxError("Cannot write the file " + fileName);
}

void SaveGifFile(const QImage& source, const std::string& fileName) {
    if (source.isNull()) throw EKxError("Cannot write the file " + fileName + ": no picture");
    // Qt picks the palette; one entry is kept for the see-through pixels.
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    // Alpha is dropped so that the palette is chosen from plain colours; the see-through pixels
    // are found later from argb.
    QImage opaque = argb.convertToFormat(QImage::Format_RGB32);
    const QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QList<QRgb> table = indexed.colorTable();
    if (table.size() > 255) table.resize(255);
    // The see-through entry follows the last colour: 40 colours put it at index 40, a full table
    // of 255 at index 255, the highest a byte holds.
    const int transparent = static_cast<int>(table.size());
    // giflib accepts only powers of two as the map size; entries past the table are filled with
    // black.
    const int colours = 256;
    ColorMapObject* map = GifMakeMapObject(colours, nullptr);
    if (!map) throw EKxError("Cannot write the file " + fileName + ": out of memory");
    for (int i = 0; i < colours; ++i) {
        const QRgb c = i < table.size() ? table[i] : 0;
        map->Colors[i] = GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                                      static_cast<GifByteType>(qBlue(c))};
    }
    int error = 0;
    GifFileType* gif = EGifOpenFileName(fileName.c_str(), false, &error);
    if (!gif) {
        GifFreeMapObject(map);
        throw EKxError("Cannot write the file " + fileName + ": " + GifErrorString(error));
    }
    // The graphic control extension below belongs to the later GIF version, which has to be chosen
    // before the screen descriptor is written.
    EGifSetGifVersion(gif, true);
    const int w = indexed.width(), h = indexed.height();
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
    // Graphic control extension: the transparent colour.
    const GifByteType control[4] = {0x01, 0, 0, static_cast<GifByteType>(transparent)};
    // Once a step has failed, ok skips the later ones, and control still reaches the close and the
    // freeing below.
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<size_t>(w));
    for (int y = 0; ok && y < h; ++y) {
        const uchar* indices = indexed.constScanLine(y);
        const auto* pixels = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x)
            line[static_cast<size_t>(x)] = qAlpha(pixels[x]) < 128 || indices[x] >= transparent
                                               ? static_cast<GifPixelType>(transparent)
                                               : static_cast<GifPixelType>(indices[x]);
        ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
    }
    // Read before the close, because closing frees gif.
    const int putError = gif->Error;
    const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
    // The map belongs to this function, so it is freed before the error can be raised.
    GifFreeMapObject(map);
    if (!ok || !closed)
        throw EKxError("Cannot write the file " + fileName + ": " + GifErrorString(ok ? error : putError));
}

}  // namespace kx
