/*
 * Draws barcodes with BarcodeToSvg and compares the result with zint's own picture, bar by bar and
 * by the number of text elements. The SVG is parsed back into rectangles, so the tests judge
 * geometry and not the exact text of the file. Further tests cover the format string, whose
 * positions steer the drawing, the split of a value into code and add-on, and the numbering of
 * pictures drawn as a batch. ParseBarcodeFormat falls back to defaults for words it does not take,
 * while a value the type cannot hold gives an empty optional.
 */
#include "common/templates/barcodes/barcode_svg.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <cmath>

#include "common/templates/barcodes/barcode_pictures.h"
#include "common/xml/xml_document.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

struct TBar {
    double x, y, width, height;
    // Coordinates were printed as decimal text by two programs, so values closer than 0.01 count
    // as equal. EXPECT_EQ on two vectors uses this operator pair by pair, so the order of the bars
    // matters as well.
    bool operator==(const TBar& o) const {
        auto same = [](double a, double b) { return std::abs(a - b) < 0.01; };
        return same(x, o.x) && same(y, o.y) && same(width, o.width) && same(height, o.height);
    }
};

// Walks depth first and appends in document order, which is what lets Bars take the first entry
// for the background. std::stod throws when an attribute is not a number, so a malformed rect
// fails the test instead of counting as zero.
void CollectRects(const XmlNode& node, std::vector<TBar>& bars) {
    for (const XmlNode& child : node.children()) {
        if (child.name() == "rect")
            bars.push_back({std::stod(child.attr("x")), std::stod(child.attr("y")), std::stod(child.attr("width")),
                            std::stod(child.attr("height"))});
        CollectRects(child, bars);
    }
}

// The black bars of an SVG barcode: every rect but the first (the white
// background).
std::vector<TBar> Bars(const std::string& svg) {
    const XmlDocument doc = XmlDocument::LoadMemory(svg, "svg");
    std::vector<TBar> bars;
    CollectRects(doc.root(), bars);
    // Erasing begin() of an empty vector is undefined, so a picture without any rect is returned
    // as it is.
    if (!bars.empty()) bars.erase(bars.begin());
    return bars;
}

size_t TextCount(const std::string& svg) {
    size_t count = 0;
    // The search restarts one character after the last hit, otherwise it would find the same tag
    // for ever. Closing tags do not count, since they start with "</".
    for (size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) ++count;
    return count;
}

// The picture zint itself draws: its command-line tool when installed, else
// the library's own SVG output.
std::string ZintReference(int symbology, const std::string& data) {
    test::TempDir temp;
    const std::filesystem::path file = temp / "reference.svg";
    const test::ProcessResult run =
        test::RunProcess({"zint", "-b", std::to_string(symbology), "--filetype=svg", "-o", file.string(), "-d", data});
    // Any nonzero exit code leads to the library, so a missing tool and a tool that failed are
    // treated alike.
    if (run.exitCode != 0) {
        zint_symbol* symbol = ZBarcode_Create();
        symbol->symbology = symbology;
        // The library picks the output format from the extension of outfile, here .svg. snprintf
        // keeps the path within the fixed array and ends it with a zero.
        std::snprintf(symbol->outfile, sizeof symbol->outfile, "%s", file.string().c_str());
        const int rc = ZBarcode_Encode_and_Print(symbol, reinterpret_cast<const unsigned char*>(data.data()),
                                                 static_cast<int>(data.size()), 0);
        ZBarcode_Delete(symbol);
        // Codes below ZINT_ERROR are success or warnings, with which the picture is still written.
        EXPECT_LT(rc, ZINT_ERROR);
    }
    return test::ReadFile(file);
}

TEST(BarcodeSvg, Ean13BarsEqualZintsOwnPicture) {
    // An empty format means EAN-13 with text. The value has 12 digits, so the check digit has to
    // be worked out on both sides.
    const std::optional<std::string> svg = BarcodeToSvg(ParseBarcodeFormat(""), "501234567890");
    ASSERT_TRUE(svg);
    const std::vector<TBar> ours = Bars(*svg);
    const std::string reference = ZintReference(BARCODE_EANX, "501234567890");
    const std::vector<TBar> zints = Bars(reference);
    // Without a lower bound two empty lists would compare equal and the test would pass with
    // nothing drawn.
    ASSERT_GT(zints.size(), 20u);
    EXPECT_EQ(ours, zints);
    EXPECT_EQ(TextCount(*svg), TextCount(reference));
    EXPECT_GT(TextCount(*svg), 0u);
}

TEST(BarcodeSvg, PictureIsWellFormedXml) {
    const std::optional<std::string> svg = BarcodeToSvg(ParseBarcodeFormat("CODE128_B 0 TEXT NOREDUCE 100 100 Arial"), "A&<B>");
    ASSERT_TRUE(svg);
    test::TempDir temp;
    test::WriteFile(temp / "b.svg", *svg);
    // xmllint is an independent parser and has no fallback here: the test needs it to exit with 0.
    const test::ProcessResult lint = test::RunProcess({"xmllint", "--noout", (temp / "b.svg").string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
    EXPECT_NE(svg->find("A&amp;&lt;B&gt;"), std::string::npos);
}

TEST(BarcodeSvg, ValuesTheTypeCannotTakeGiveNoPicture) {
    // For 501234567890 the digits weighted 1 and 3 in turn add up to 90, so the check digit is 0.
    // That is why 5012345678900 is drawn and 5012345678901 is refused.
    const struct {
        const char* format;
        const char* value;
        bool drawn;
    } cases[] = {
        {"", "501234567890", true},
        {"", "ABC", false},
        {"", "5012345678900", true},   // with its check digit
        {"", "5012345678901", false},  // a wrong check digit
        {"", "12345", false},          // too short for EAN-13
        {"EAN_8", "1234567", true},
        {"EAN_8", "501234567890", false},
        {"CODE128_C", "123456", true},
        {"CODE128_C", "12345A", false},
        {"CODE39", "ABC-123", true},  // code "ABC", the add-on is not drawn
        {"CODE39", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BarcodeToSvg(ParseBarcodeFormat(c.format), c.value).has_value(), c.drawn) << c.format << " " << c.value;
}

TEST(BarcodeSvg, FormatPositionsChangeThePicture) {
    const std::string plain = *BarcodeToSvg(ParseBarcodeFormat("EAN_13 0 PLAIN"), "501234567890");
    EXPECT_EQ(TextCount(plain), 0u);
    const std::string withAddOn = *BarcodeToSvg(ParseBarcodeFormat(""), "501234567890-12");
    // The part after the dash is drawn as further bars for EAN-13, whereas CODE39 drops it.
    EXPECT_GT(Bars(withAddOn).size(), Bars(plain).size());
    const XmlDocument upright = XmlDocument::LoadMemory(plain, "svg");
    const XmlDocument turned =
        XmlDocument::LoadMemory(*BarcodeToSvg(ParseBarcodeFormat("EAN_13 90 PLAIN"), "501234567890"), "svg");
    // A quarter turn exchanges the sides. The attributes are compared as text, so both pictures
    // must print the number in the same way.
    EXPECT_EQ(upright.root().attr("width"), turned.root().attr("height"));
    // "X" is no known type and falls back to EAN-13, yet it still fills the first position, so 50
    // lands in the fifth, the height in percent.
    const std::string half = *BarcodeToSvg(ParseBarcodeFormat("X 0 PLAIN NOREDUCE 50"), "501234567890");
    EXPECT_LT(std::stod(XmlDocument::LoadMemory(half, "svg").root().attr("height")),
              std::stod(upright.root().attr("height")));
}

TEST(BarcodeFormat, PositionsAreOptionalFromTheEnd) {
    // Words are matched without regard to case. The font name takes all that is left, so it may
    // contain a space, and it comes back in capitals.
    const TBarcodeFormat full = ParseBarcodeFormat("code128_b 270 plain reduce 80 120 Courier New");
    EXPECT_EQ(full.Type, TBarcodeType::Code128B);
    EXPECT_EQ(full.Rotation, 270);
    EXPECT_FALSE(full.ShowText);
    EXPECT_TRUE(full.Reduce);
    EXPECT_EQ(full.HeightPercent, 80);
    EXPECT_EQ(full.FontPercent, 120);
    EXPECT_EQ(full.FontName, "COURIER NEW");

    const TBarcodeFormat none = ParseBarcodeFormat("");
    EXPECT_EQ(none.Type, TBarcodeType::Ean13);
    EXPECT_EQ(none.Rotation, 0);
    EXPECT_TRUE(none.ShowText);
    EXPECT_FALSE(none.Reduce);
    EXPECT_EQ(none.HeightPercent, 100);
    EXPECT_EQ(none.FontPercent, 100);

    // Spellings with and without the underscore are both used, as in CODE128A and CODE128_C. The
    // last row shows that an unknown word gives EAN-13 and not an error.
    const struct {
        const char* word;
        TBarcodeType type;
    } types[] = {
        {"EAN_8", TBarcodeType::Ean8},          {"UPC_A", TBarcodeType::UpcA},
        {"UPC_E", TBarcodeType::UpcE},          {"CODE39", TBarcodeType::Code39},
        {"CODE25I", TBarcodeType::Code25Interleaved}, {"CODE25IP", TBarcodeType::Code25InterleavedCheck},
        {"CODE128A", TBarcodeType::Code128A},   {"CODE128_C", TBarcodeType::Code128C},
        {"MSI_PLY", TBarcodeType::MsiPlessey},  {"CODABAR", TBarcodeType::Codabar},
        {"POSTNET", TBarcodeType::Postnet},     {"POSTNETF", TBarcodeType::PostnetFim},
        {"QR", TBarcodeType::Ean13},
    };
    for (const auto& t : types) EXPECT_EQ(ParseBarcodeFormat(t.word).Type, t.type) << t.word;
    // 45 is not taken as a rotation and becomes 0. In the next case the two X words and "big" hold
    // their positions, and the height that is no number becomes 100.
    EXPECT_EQ(ParseBarcodeFormat("EAN 45").Rotation, 0);
    EXPECT_EQ(ParseBarcodeFormat("EAN 0 X X big").HeightPercent, 100);
}

TEST(BarcodeFormat, ValueSplitsAtTheFirstDash) {
    EXPECT_EQ(SplitBarcodeValue("123-45-6").Code, "123");
    EXPECT_EQ(SplitBarcodeValue("123-45-6").AddOn, "45-6");
    EXPECT_EQ(SplitBarcodeValue("123").AddOn, "");
    EXPECT_EQ(BarcodeFileName(2), "barcode_2.svg");
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// Request is the index in the input, while the file number counts only the pictures drawn. Request
// 1 fails, so request 2 still gets barcode_2.svg and the names have no gap.
TEST(BarcodePictures, AFailedBarcodeUsesUpNoNumber) {
    const std::vector<TBarcodePicture> pictures =
        DrawBarcodePictures({{"", "501234567890"}, {"", "ABC"}, {"CODE39", "KX-1"}});
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].Request, 0u);
    EXPECT_EQ(pictures[0].FileName, "barcode_1.svg");
    EXPECT_EQ(pictures[1].Request, 2u);
    EXPECT_EQ(pictures[1].FileName, "barcode_2.svg");
    // "KX-1" is split at the dash and CODE39 draws the code alone, hence the comparison with "KX".
    EXPECT_EQ(pictures[1].Svg, *BarcodeToSvg(ParseBarcodeFormat("CODE39"), "KX"));
}

}  // namespace
}  // namespace kx
