// Icon files of several images and GIF pictures written from icons, read
// back by the loader, by Qt and by an independent reading of the headers.
#include "common/ui/icons/icon_file_writer.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QPainter>

#include "common/logging/errors.h"
#include "common/ui/icons/icon_loading.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace kx {
namespace {

// A see-through ground with a blue square in the middle.
QImage IconPicture(int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(pixels / 4, pixels / 4, pixels / 2, pixels / 2, QColor(0, 0, 255));
    return image;
}

std::string IcoHeaders(const std::filesystem::path& file) {
    return test::RunProcess({"python3", std::string(KX_SOURCE_DIR) + "/tests/support/ico_headers.py", file.string()})
        .output;
}

TEST(IconFiles, TheWriterPutsEveryImageWithItsMaskInOneFile) {
    test::TempDir dir;
    TIcons icons;
    icons.Add() = IconPicture(16);
    icons.Add();  // a null image is left out
    icons.Add() = IconPicture(32);
    EXPECT_EQ(icons.Count(), 3);
    const auto file = dir / "two.ico";
    icons.SaveToFile(file.string());
    EXPECT_EQ(IcoHeaders(file), "images=2 type=1\n16x16 bpp=24 mask=1\n32x32 bpp=24 mask=1\n");
    QImage small, large;
    ASSERT_TRUE(LoadSmallIconFromFile(file.string(), small));
    ASSERT_TRUE(LoadLargeIconFromFile(file.string(), large));
    EXPECT_EQ(qAlpha(small.pixel(0, 0)), 0);
    EXPECT_EQ(large.pixel(16, 16), QColor(0, 0, 255).rgba());
    // The one-image form the icon library sends is the same writer's.
    const std::string one = IconToIcoFile(IconPicture(32));
    test::WriteFile(dir / "one.ico", one);
    EXPECT_EQ(IcoHeaders(dir / "one.ico"), "images=1 type=1\n32x32 bpp=24 mask=1\n");
}

TEST(IconFiles, AGifKeepsThePictureAndItsSeeThroughGround) {
    test::TempDir dir;
    const auto file = (dir / "icon.gif").string();
    SaveGifFile(IconPicture(32), file);
    QImageReader reader(QString::fromStdString(file));
    EXPECT_EQ(reader.format(), "gif");
    const QImage read = reader.read();
    ASSERT_EQ(read.size(), QSize(32, 32)) << reader.errorString().toStdString();
    EXPECT_EQ(qAlpha(read.pixel(0, 0)), 0);
    EXPECT_EQ(read.pixel(16, 16), QColor(0, 0, 255).rgba());
}

TEST(IconFiles, UnwritableFilesRaise) {
    test::TempDir dir;
    const std::string missing = (dir / "no" / "such" / "icon").string();
    TIcons icons;
    icons.Add() = IconPicture(16);
    EXPECT_THROW(icons.SaveToFile(missing + ".ico"), EKxError);
    EXPECT_THROW(SaveGifFile(IconPicture(16), missing + ".gif"), EKxError);
    EXPECT_THROW(SaveGifFile(QImage(), (dir / "null.gif").string()), EKxError);
}

}  // namespace
}  // namespace kx
