/*
 * Drives the barcode value frame through its own widgets and checks the picture function on its
 * own. A value goes in through the constructor, is shared out between two edits and comes back
 * joined from GetValue, while a counting callback shows which edits are reported. The last test
 * leaves the frame out and calls BarcodeImage directly, where a null picture means that the value
 * does not suit the type.
 */
#include "client/ui/documents/values/doc_barcode.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "client/ui/documents/values/barcode_component.h"
#include "client/ui/documents/values/barcode_image.h"

namespace kx {
namespace {

TEST(DocBarcode, TheValueSplitsIntoTwoEditsAndComesBack) {
    const std::tuple<std::string, std::string, std::string, std::string> cases[] = {
        // value, first edit, add-on edit, type asked -> shown
        {"123456789012-12", "123456789012", "12", "EAN_13"},
        {"ABC123", "ABC123", "", "CODE39"},
        {"12-34-56", "12", "34-56", "CODE128B"},
    };
    for (const auto& [value, code, addOn, type] : cases) {
        int changes = 0;
        TfrmDocBarcode frame(nullptr, [&](TfrmDocBarcode&) { ++changes; }, type, value);
        // The split is at the first hyphen: 12-34-56 gives 12 and 34-56. A value without a hyphen
        // leaves the second edit empty, and GetValue must then add no trailing hyphen.
        EXPECT_EQ(frame.edValue1->text().toStdString(), code);
        EXPECT_EQ(frame.edValue2->text().toStdString(), addOn);
        EXPECT_EQ(frame.GetValue(), value);
        EXPECT_EQ(frame.GetCodeType(), type);
        EXPECT_EQ(changes, 0);  // the set-up reports nothing
    }
}

TEST(DocBarcode, AnUnknownTypeIsEan13AndEditsReportChanges) {
    int changes = 0;
    TfrmDocBarcode frame(nullptr, [&](TfrmDocBarcode&) { ++changes; }, "NO_SUCH", "123456789012");
    EXPECT_EQ(frame.GetCodeType(), "EAN_13");
    EXPECT_FALSE(frame.aBarcode->pixmap().isNull());
    frame.edValue2->setText("12");
    frame.cbCodeType->setCurrentText("CODE128B");
    frame.cbRotation->setCurrentText("90");  // a rotation changes no value
    // The add-on text and the code type report once each.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(frame.GetValue(), "123456789012-12");
}

TEST(DocBarcode, ThePreviewIsLaidOutAroundThePicture) {
    TfrmDocBarcode frame(nullptr, nullptr, "CODE39", "KARTEX");
    frame.LayoutPreview();
    EXPECT_EQ(frame.sLabel->width(), frame.aBarcode->width() + 12);
    EXPECT_EQ(frame.sLabel->height(), frame.aBarcode->height() + 12);
    // QRect::bottom() is the label's last row, y + height - 1, so the button starts after 7 free
    // rows, not 8.
    EXPECT_EQ(frame.sbPrint->y(), frame.sLabel->geometry().bottom() + 8);
    EXPECT_EQ(frame.pPreview->width(), std::max(frame.sbPrint->width() + 16, frame.sLabel->width() + 10));
}

TEST(DocBarcode, PicturesOfTheTypes) {
    // CODE128C encodes digits in pairs, so the three digits of 123 give no picture, just as
    // letters give none for EAN_13. The EAN values stand here without their check digit: 12 and 7
    // digits.
    const std::tuple<const char*, int, const char*, bool> cases[] = {
        {"EAN_13", 0, "123456789012", true}, {"EAN_8", 0, "1234567", true}, {"CODE39", 90, "ABC", true},
        {"EAN_13", 0, "letters", false},     {"CODE128C", 0, "123", false},
    };
    for (const auto& [type, rotation, value, drawn] : cases) {
        const QImage picture = BarcodeImage(type, rotation, value, 1);
        EXPECT_EQ(!picture.isNull(), drawn) << type << " " << value;
        if (drawn && rotation == 90) {
            EXPECT_GT(picture.height(), picture.width());
        }
    }
}

}  // namespace
}  // namespace kx
