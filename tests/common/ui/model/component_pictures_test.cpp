/*
 * Checks how stored picture, glyph and icon data is read into images and how picture files are
 * turned into such data. The inputs are built in memory, by hand from bytes or by Qt's image
 * writers, so no picture files are needed on disk. Reading reports unusable data through an empty
 * image and a note and keeps the bytes, while converting an unsuitable file throws. The last test
 * covers cutting one glyph out of a strip and making its background transparent.
 */
#include "common/ui/model/component_pictures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>

#include <string>

#include "common/logging/errors.h"

namespace kx {
namespace {

// Takes ints so that values above 127, such as 0xFF, can be listed without a narrowing error.
// Bytes are appended one at a time, so zeros stay in the string instead of ending it.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// A 2 by 2 bitmap of 24 bits, rows bottom-up: red, green / blue, white.
const std::string kBmp = Bytes({
    'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,                      // file header
    0x28, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,          // info header
    0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,                                // bottom row
    0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0});                              // top row
// The length of kBmp as four bytes, low byte first: 14 + 40 bytes of headers and two rows of 8
// make 70, or 0x46. Each row holds 6 bytes of pixels and 2 of padding. A change to kBmp must be
// repeated here and in its own header.
const std::string kBmpSize = Bytes({0x46, 0, 0, 0});

// One length byte followed by the characters, so "TBitmap" is stored as 7 and then the name. The
// text must not exceed 255 characters.
std::string ShortString(const std::string& text) {
    return std::string(1, static_cast<char>(text.size())) + text;
}

// A picture file of the given format, written by Qt.
std::string FileOf(const char* format, QSize size = {5, 3}) {
    // The default size has unequal sides, so a reader that swapped width and height would be
    // noticed.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes.toStdString();
}

TEST(ComponentWidgetsPictures, GlyphDataIsASizedBitmap) {
    TStoredPicture glyph = ReadGlyphData(kBmpSize + kBmp);
    EXPECT_EQ(glyph.Kind, TPictureKind::Bitmap);
    // Data keeps the size prefix as well, so it can be stored again unchanged.
    EXPECT_EQ(glyph.Data, kBmpSize + kBmp);
    EXPECT_TRUE(glyph.Note.empty()) << glyph.Note;
    ASSERT_EQ(glyph.Image.size(), QSize(2, 2));
    // Image rows count from the top while the file stores the bottom row first, so the file's
    // first row, red and green, is expected at y = 1.
    EXPECT_EQ(glyph.Image.pixelColor(0, 1), QColor(Qt::red));
    EXPECT_EQ(glyph.Image.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(glyph.Image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(glyph.Image.pixelColor(1, 0), QColor(Qt::white));
    EXPECT_EQ(GlyphDataOfFile(kBmp), kBmpSize + kBmp);
}

TEST(ComponentWidgetsPictures, PictureDataOfEveryShownKind) {
    struct Case {
        const char* format;
        TPictureKind kind;
        const char* graphicClass;
        // Whether a four-byte length stands between the class name and the file.
        bool sized;
    };
    const Case cases[] = {
        {"bmp", TPictureKind::Bitmap, "TBitmap", true},
        {"jpeg", TPictureKind::Jpeg, "TJPEGImage", true},
        {"png", TPictureKind::Png, "TPngImage", false},
        {"ico", TPictureKind::Icon, "TIcon", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        std::string file = FileOf(c.format);
        std::string stored = PictureDataOfFile(file);
        std::string expected = ShortString(c.graphicClass);
        if (c.sized) {
            uint32_t n = static_cast<uint32_t>(file.size());
            // The length goes low byte first: a file of 300 bytes, 0x012C, gets 2C 01 00 00.
            expected += Bytes({int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF), int(n >> 24)});
        }
        EXPECT_EQ(stored, expected + file);

        TStoredPicture picture = ReadPictureData(stored);
        EXPECT_EQ(picture.Kind, c.kind);
        EXPECT_EQ(picture.GraphicClass, c.graphicClass);
        EXPECT_EQ(picture.Data, stored);
        EXPECT_TRUE(picture.Note.empty()) << picture.Note;
        EXPECT_EQ(picture.Image.size(), QSize(5, 3));
    }
}

TEST(ComponentWidgetsPictures, OtherWritersAndOlderClassNamesStillShow) {
    std::string png = FileOf("png");
    // The sized PNG case puts the whole length into its lowest byte, which holds only while the
    // written PNG is shorter than 256 bytes. A larger test image would need all four bytes filled.
    const std::string cases[] = {
        ShortString("TPNGObject") + png,               // the older PNG class
        ShortString("TPngImage") + Bytes({int(png.size()), 0, 0, 0}) + png,  // a sized PNG
        ShortString("tbitmap") + kBmp,                 // a bitmap without its size
    };
    for (const auto& stored : cases) {
        TStoredPicture picture = ReadPictureData(stored);
        EXPECT_FALSE(picture.Image.isNull()) << picture.Note;
        EXPECT_EQ(picture.Data, stored);
    }
}

TEST(ComponentWidgetsPictures, NothingToShowKeepsTheDataWithANote) {
    struct Case {
        const char* what;
        std::string data;
        // The reader to call, so that one table covers picture, glyph and icon data.
        TStoredPicture (*read)(std::string_view);
        // False where the data holds no picture at all, which is a normal state and gets no note.
        // True where something is stored but cannot be shown.
        bool noted;
    };
    const Case cases[] = {
        {"no data", "", ReadPictureData, false},
        {"no graphic", Bytes({0}), ReadPictureData, false},
        {"empty bitmap", ShortString("TBitmap") + Bytes({0, 0, 0, 0}), ReadPictureData, false},
        {"metafile", ShortString("TMetafile") + Bytes({4, 0, 0, 0, 1, 0, 9, 0}), ReadPictureData, true},
        {"unknown class", ShortString("TGIFImage") + "GIF89a", ReadPictureData, true},
        {"class name cut", Bytes({40}) + "TBit", ReadPictureData, true},
        {"no size", ShortString("TBitmap") + Bytes({0x46, 0}), ReadPictureData, true},
        {"size beyond data", ShortString("TJPEGImage") + Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xD8}), ReadPictureData,
         true},
        {"size of -1", Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + kBmp, ReadGlyphData, true},
        {"broken bitmap", kBmpSize + kBmp.substr(0, 30) + std::string(40, '\x7F'), ReadGlyphData, true},
        {"broken JPEG", ShortString("TJPEGImage") + Bytes({4, 0, 0, 0, 0xFF, 0xD8, 0xFF, 0xE0}), ReadPictureData,
         true},
        {"broken icon", Bytes({0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0xFF, 0xFF, 0, 0, 22, 0, 0, 0}),
         ReadIconData, true},
        {"text as icon", "not an icon at all", ReadIconData, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TStoredPicture picture = c.read(c.data);
        EXPECT_TRUE(picture.Image.isNull());
        // Data that cannot be shown must still come back byte for byte, or saving the component
        // again would lose it.
        EXPECT_EQ(picture.Data, c.data);
        EXPECT_EQ(!picture.Note.empty(), c.noted) << picture.Note;
    }
}

TEST(ComponentWidgetsPictures, IconDataIsTheIconFile) {
    std::string ico = FileOf("ico", {16, 16});
    // Icon data has neither class name nor length in front, unlike picture data.
    EXPECT_EQ(IconDataOfFile(ico), ico);
    TStoredPicture icon = ReadIconData(ico);
    EXPECT_EQ(icon.Kind, TPictureKind::Icon);
    EXPECT_EQ(icon.Image.size(), QSize(16, 16));
    QIcon windowIcon = IconOfData(ico);
    ASSERT_FALSE(windowIcon.isNull());
    EXPECT_EQ(windowIcon.availableSizes().value(0), QSize(16, 16));
    EXPECT_TRUE(IconOfData("broken").isNull());
}

// PNG is a valid picture file but is refused as a glyph, and a bitmap is refused as an icon. Here
// the failure is an exception and not a note, so there is no result to store by mistake.
TEST(ComponentWidgetsPictures, FilesOfOtherKindsAreRefused) {
    EXPECT_THROW(PictureDataOfFile("GIF89a...."), EConvertError);
    EXPECT_THROW(GlyphDataOfFile(FileOf("png")), EConvertError);
    EXPECT_THROW(IconDataOfFile(kBmp), EConvertError);
}

TEST(ComponentWidgetsPictures, GlyphImageHidesTheBottomLeftColourOfTheFirstGlyph) {
    QImage strip(6, 2, QImage::Format_RGB32);
    strip.fill(Qt::magenta);
    strip.setPixelColor(1, 0, Qt::black);  // first glyph
    strip.setPixelColor(4, 0, Qt::white);  // second glyph
    // Two glyphs in a strip 6 pixels wide are 3 pixels each, so the first covers x = 0 to 2 and
    // the white pixel at x = 4 belongs to the second.
    QImage first = GlyphImage(strip, 2);
    ASSERT_EQ(first.size(), QSize(3, 2));
    EXPECT_EQ(first.pixelColor(1, 0), QColor(Qt::black));
    // The transparent colour is taken from the bottom left pixel, here magenta, and must vanish
    // wherever it occurs in the glyph, not only in that corner.
    EXPECT_EQ(first.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(first.pixelColor(2, 1).alpha(), 0);
    // A count of 0, or of 9 for a strip only 6 pixels wide, leaves the strip at its full width.
    EXPECT_EQ(GlyphImage(strip, 0).width(), 6);
    EXPECT_EQ(GlyphImage(strip, 9).width(), 6);
    EXPECT_TRUE(GlyphImage(QImage()).isNull());
}

}  // namespace
}  // namespace kx
