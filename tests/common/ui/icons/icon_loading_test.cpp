// Icons made from picture files and written as 24-bit icon files.
#include "common/ui/icons/icon_loading.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "common/text/base64.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::TempDir;
using test::WriteFile;

// A picture of the size: a blue square on a magenta ground.
QImage SquarePicture(int pixels) {
    // This format carries no transparency, so a see-through ground after loading must come from
    // the loader's treatment of magenta.
    QImage image(pixels, pixels, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    // For 40 pixels the square covers 10 to 29 both ways. The temporary painter ends with this
    // statement, before the image is returned.
    QPainter(&image).fillRect(pixels / 4, pixels / 4, pixels / 2, pixels / 2, QColor(0, 0, 255));
    return image;
}

// A GIF of a picture in magenta and blue: LZW codes of 3 bits, a clear
// code before every second pixel so that the code size never grows.
std::string GifOf(const QImage& picture) {
    const int w = picture.width(), h = picture.height();
    std::string gif = "GIF89a";
    // Writes 16 bits with the low byte first, so 20 becomes the bytes 20 and 0.
    auto word = [&](int v) { gif += static_cast<char>(v & 0xFF), gif += static_cast<char>(v >> 8); };
    word(w), word(h);
    gif += "\xF1";  // global palette of 4 colours
    gif += std::string("\0\0", 2);
    // The explicit length is needed because the text contains zero bytes. Index 0 is magenta and
    // index 1 blue, the codes chosen for the pixels below.
    gif += std::string("\xFF\0\xFF" "\0\0\xFF" "\0\0\0" "\xFF\xFF\xFF", 12);
    gif += ',';
    word(0), word(0), word(w), word(h);
    gif += std::string("\0\x02", 2);  // no local palette, minimum code size 2
    std::string data;
    uint32_t bits = 0;
    int count = 0;
    auto put = [&](int code) {
        // Codes are packed from the lowest bit up. A clear code and two blue pixels, 4, 1 and 1,
        // give 4 + 8 + 64 = 76 as the first byte, with one bit left over for the next.
        bits |= static_cast<uint32_t>(code) << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8) data += static_cast<char>(bits & 0xFF);
    };
    for (int i = 0; i < w * h; ++i) {
        if (i % 2 == 0) put(4);
        put(picture.pixel(i % w, i / w) == QColor(255, 0, 255).rgb() ? 0 : 1);
    }
    // With a minimum code size of 2, code 4 clears the table and 5 ends the data; the unfinished
    // byte is then written out.
    put(5);
    if (count > 0) data += static_cast<char>(bits & 0xFF);
    // The length of a data block is a single byte, so a block holds at most 255. A 20 by 20
    // picture makes 601 codes, or 1803 bits, which fit in one block of 226 bytes.
    for (size_t at = 0; at < data.size(); at += 255) {
        const std::string block = data.substr(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    // An empty block closes the image data and the semicolon closes the file.
    gif += std::string("\0;", 2);
    return gif;
}

// An icon file read back through the loader, as a file of its own.
QImage ReadIco(const std::string& bytes) {
    test::TempDir dir;
    test::WriteFile(dir / "read.ico", bytes);
    QImage icon;
    // Byte 6 is the width in the first directory entry and decides which loader reads the file
    // back.
    const int pixels = static_cast<uint8_t>(bytes.at(6));
    if (pixels == 16 ? !LoadSmallIconFromFile((dir / "read.ico").string(), icon)
                     : !LoadLargeIconFromFile((dir / "read.ico").string(), icon))
        return {};
    return icon;
}

void CheckSquare(const QImage& icon, int pixels) {
    // A failed ReadIco gives a null image, which stops here before any pixel is read.
    ASSERT_EQ(icon.size(), QSize(pixels, pixels));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);  // the ground is see-through
    const QRgb middle = icon.pixel(pixels / 2, pixels / 2);
    EXPECT_EQ(qAlpha(middle), 255);
    // The limits are loose because scaling may blend the colours slightly.
    EXPECT_GT(qBlue(middle), 200);
    EXPECT_LT(qRed(middle), 50);
}

TEST(ShortcutGroupFrameIcons, PicturesAndIconFilesGiveIconsOfBothSizes) {
    TempDir dir;
    SquarePicture(40).save(QString::fromStdString((dir / "a.bmp").string()), "BMP");
    WriteFile(dir / "b.gif", GifOf(SquarePicture(20)));
    QImage transparent = SquarePicture(32).convertToFormat(QImage::Format_ARGB32);
    // Clears the magenta pixels to zero alpha, so the icon file carries its transparency in the
    // mask and not in a ground colour.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (transparent.pixel(x, y) == QColor(255, 0, 255).rgb()) transparent.setPixel(x, y, 0);
    WriteFile(dir / "c.ico", IconToIcoFile(transparent));
    for (const char* name : {"a.bmp", "b.gif", "c.ico"}) {
        SCOPED_TRACE(name);
        const std::string file = (dir / name).string();
        QImage large, small;
        ASSERT_TRUE(LoadLargeIconFromFile(file, large));
        ASSERT_TRUE(LoadSmallIconFromFile(file, small));
        CheckSquare(ReadIco(IconToIcoFile(large)), 32);
        CheckSquare(ReadIco(IconToIcoFile(small)), 16);
    }
}

TEST(ShortcutGroupFrameIcons, ProgramsAndBrokenFilesGiveNoIcon) {
    TempDir dir;
    WriteFile(dir / "prog.exe", "MZ\x90\0");
    WriteFile(dir / "panel.cpl", "MZ");
    WriteFile(dir / "broken.ico", "not an icon");
    for (const char* name : {"prog.exe", "panel.cpl", "broken.ico", "missing.bmp"}) {
        QImage icon;
        EXPECT_FALSE(LoadLargeIconFromFile((dir / name).string(), icon)) << name;
        EXPECT_FALSE(LoadSmallIconFromFile((dir / name).string(), icon)) << name;
    }
}

TEST(ShortcutGroupFrameIcons, IconToBase64WritesOne24BitImageWithItsMask) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(10, 20, 30));
    // One see-through pixel away from the corner and off the diagonal shows up a mask written with
    // rows or columns swapped.
    icon.setPixel(3, 5, 0);
    const std::string bytes = DecodeBase64(IconToBase64(icon));
    ASSERT_GE(bytes.size(), 22u + 40u);
    EXPECT_EQ(bytes.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
    EXPECT_EQ(static_cast<uint8_t>(bytes[12]), 24);  // bits per pixel of the entry
    // The parts are 22 bytes of directory, a 40-byte bitmap header, 16 rows of 16 pixels at 3
    // bytes, and 16 mask rows padded to 4 bytes: 894 in all.
    EXPECT_EQ(bytes.size(), 22u + 40u + 16u * 48u + 16u * 4u);
    const QImage read = ReadIco(bytes);
    EXPECT_EQ(read.pixel(0, 0), QColor(10, 20, 30).rgb());
    EXPECT_EQ(qAlpha(read.pixel(3, 5)), 0);
    EXPECT_TRUE(IconToBase64(QImage()).empty());
}

}  // namespace
}  // namespace kx
