/*
 * Exercises the picture frame with small single-colour images made on the spot: zoom steps,
 * fitting, status panels, pasting, saving and printing. Files pass through a temporary folder and
 * the paste goes through the real application clipboard. The saving tests form a pair: a pasted
 * picture turns a JPEG value into a bitmap, while an untouched JPEG stays a JPEG.
 */
#include "client/ui/documents/doc_image.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImageReader>
#include <QPrinter>
#include <map>

#include "client/ui/documents/doc_paste.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

QImage Sample(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(DocImage, ZoomSteps) {
    // Below 1 the scales are the fractions 1/n, so 0.5 = 1/2 goes in to 1/1 and out to 1/3. From 1
    // upwards the step is 0.5, but zooming out from 1.2 stops at 1.0 instead of reaching 0.7. At
    // the top, 19.8 stays put because 20.3 would pass the limit of 20; at the bottom 1/1000 stays
    // as it is.
    const std::tuple<double, double, double> cases[] = {
        // scale, zoom in, zoom out
        {0.5, 1.0, 1.0 / 3}, {0.25, 1.0 / 3, 0.2}, {1.0, 1.5, 0.5}, {2.0, 2.5, 1.5},
        {1.2, 1.7, 1.0},     {20.0, 20.0, 19.5},   {19.8, 19.8, 19.3}, {0.001, 1.0 / 999, 0.001},
    };
    for (const auto& [scale, in, out] : cases) {
        EXPECT_DOUBLE_EQ(ZoomInScale(scale), in) << scale;
        EXPECT_DOUBLE_EQ(ZoomOutScale(scale), out) << scale;
    }
}

TEST(DocImage, LoadsFitsAndZoomsAPicture) {
    test::TempDir dir;
    const auto png = (dir / "small.png").string();
    ASSERT_TRUE(Sample(40, 20, Qt::red).save(QString::fromStdString(png)));
    test::WriteFile(dir / "noise.png", "not a picture at all");

    TfrmDocImage frame;
    std::map<int, std::string> panels;
    frame.StatusText = [&](int panel, const std::string& text) { panels[panel] = text; };
    // The fitted scale depends on the window, so the size is set before loading. The width allows
    // about 400 / 40 = 10 and the height 300 / 20 = 15, both well above 1.
    frame.resize(400, 300);
    frame.show();
    ASSERT_TRUE(frame.LoadFromFile(png));
    EXPECT_GT(frame.Scale(), 1.0);  // fitted: a small picture fills the window
    EXPECT_EQ(panels[2], "40 x 20 px");
    EXPECT_EQ(panels[3], "32 bit");

    // Leaves the fitted state, so the scales set by hand below are the ones ZoomIn starts from.
    frame.SetZoomMode();
    frame.SetScale(0.5);
    frame.ZoomIn();
    EXPECT_DOUBLE_EQ(frame.Scale(), 1.0);
    EXPECT_EQ(panels[4], "100%");
    frame.SetScale(0.25);
    frame.ZoomIn();
    EXPECT_DOUBLE_EQ(frame.Scale(), 1.0 / 3);

    // A file that is no picture fails to load and also clears the previous one, including its size
    // panel.
    EXPECT_FALSE(frame.LoadFromFile((dir / "noise.png").string()));
    EXPECT_FALSE(frame.HasPicture());
    EXPECT_EQ(panels[2], "");
    // A missing file counts as an empty value: loading succeeds, but there is nothing to print or
    // save.
    EXPECT_TRUE(frame.LoadFromFile((dir / "missing.png").string()));
    EXPECT_FALSE(frame.CanPrint());
    EXPECT_FALSE(frame.SaveToFile((dir / "out.png").string()));
}

TEST(DocImage, PastingIntoAJpegValueSavesABitmap) {
    test::TempDir dir;
    const auto jpeg = dir / "objprop_0_7.jpg";
    ASSERT_TRUE(Sample(30, 30, Qt::blue).save(QString::fromStdString(jpeg.string()), "JPG"));

    TfrmDocImage frame;
    int modified = 0;
    frame.OnSelfModified = [&] { ++modified; };
    ASSERT_TRUE(frame.LoadFromFile(jpeg.string()));
    QApplication::clipboard()->setImage(Sample(12, 8, Qt::green));
    ASSERT_TRUE(frame.CanPaste());

    std::string extension = "jpg";
    std::vector<std::filesystem::path> deleteList;
    // The extension is passed by reference and comes back as that of the new file. The old JPEG
    // path is added to deleteList, so the caller learns which file has been replaced.
    const auto saved = PasteIntoWorkingFile(frame, jpeg, extension, deleteList);
    EXPECT_EQ(saved, dir / "objprop_0_7.bmp");
    EXPECT_EQ(extension, "bmp");
    ASSERT_EQ(deleteList.size(), 1u);
    EXPECT_EQ(deleteList[0], jpeg);
    EXPECT_EQ(QImageReader(QString::fromStdString(saved.string())).format(), "bmp");
    // The size tells the pasted 12 x 8 picture from the 30 x 30 one that was loaded.
    EXPECT_EQ(QImage(QString::fromStdString(saved.string())).size(), QSize(12, 8));
    // The paste has already been written to the working file, so no unsaved change is left.
    EXPECT_FALSE(frame.SelfModified());
}

TEST(DocImage, UnchangedPictureSavesItsOwnBytesAndPrints) {
    test::TempDir dir;
    const auto jpeg = dir / "photo.jpg";
    ASSERT_TRUE(Sample(50, 40, Qt::yellow).save(QString::fromStdString(jpeg.string()), "JPG"));
    TfrmDocImage frame;
    ASSERT_TRUE(frame.LoadFromFile(jpeg.string()));
    ASSERT_TRUE(frame.SaveToFile((dir / "copy.jpg").string()));
    EXPECT_EQ(QImageReader(QString::fromStdString((dir / "copy.jpg").string())).format(), "jpeg");

    QPrinter printer;
    // Printing to a PDF file needs no printer on the machine.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((dir / "print.pdf").string()));
    ASSERT_TRUE(frame.CanPrint());
    ASSERT_TRUE(frame.PrintTo(printer, "Photo"));
    EXPECT_GT(std::filesystem::file_size(dir / "print.pdf"), 100u);
}

}  // namespace
}  // namespace kx
