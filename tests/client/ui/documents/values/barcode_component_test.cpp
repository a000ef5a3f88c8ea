// The barcode control of user forms: its type by name, its text, a whole
// format, and a text the symbology cannot write.
#include "client/ui/documents/values/barcode_component.h"

#include <gtest/gtest.h>

#include "client/ui/documents/values/barcode_image.h"
#include "common/templates/barcodes/barcode_format.h"

namespace kx {
namespace {

TEST(DocBarcode, TheControlTakesItsTypeByAnyOfItsNames) {
    const std::pair<const char*, TBarcodeType> names[] = {
        {"EAN_8", TBarcodeType::Ean8},          {"code128_a", TBarcodeType::Code128A},
        {"CODE128B", TBarcodeType::Code128B},   {"MSI_PLESSEY", TBarcodeType::MsiPlessey},
        {"POSTNET_FIM", TBarcodeType::PostnetFim}, {"EAN_13", TBarcodeType::Ean13},
        {"NO SUCH", TBarcodeType::Ean13},       {"", TBarcodeType::Ean13},
    };
    for (const auto& [name, type] : names) {
        SCOPED_TRACE(name);
        TBarcode barcode;
        barcode.SetTypeByName(name);
        EXPECT_EQ(ParseBarcodeFormat(barcode.FormatText()).Type, type);
    }
}

TEST(DocBarcode, TheControlDrawsItsTextAndTakesAWholeFormat) {
    TBarcode barcode;
    barcode.setProperty("Typ", "CODE39");
    barcode.setProperty("Text", "KARTEX");
    EXPECT_EQ(barcode.Text(), "KARTEX");
    ASSERT_FALSE(barcode.pixmap().isNull());
    EXPECT_EQ(barcode.size(), barcode.pixmap().size());  // sized to the picture

    barcode.SetFormattedText("KARTEX", "CODE39 90 PLAIN");
    EXPECT_EQ(barcode.Angle(), 90);
    EXPECT_EQ(barcode.FormatText(), "CODE39 90 PLAIN");
    EXPECT_EQ(barcode.pixmap().toImage(), BarcodeImage("CODE39 90 PLAIN", 90, "KARTEX"));

    // EAN-13 writes digits only: no picture, no failure.
    barcode.SetFormattedText("ABC", "EAN_13");
    EXPECT_TRUE(barcode.pixmap().isNull());
}

}  // namespace
}  // namespace kx
