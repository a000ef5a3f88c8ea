/*
 * Checks colour arithmetic, the text and HSL forms of colours, gradient bands, and two small text
 * readers for delimited fields and tagged text. Colours travel as a TColor number with red in the
 * lowest byte, so RGBColor(1, 2, 3) is 0x030201, while the HTML form puts red first. System
 * colours go through a replaceable resolver shared by the functions, so a test that sets one has
 * to put it back.
 */
#include "common/text/colour_utils.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(ColourArithmetic, BlendDarkenLighten) {
    // The percentage is taken of 255, not of the channel: 10 moves grey by 25.5, giving 102.5 and
    // 153.5, which round to even as 102 and 154. Lightening by 50 adds 127.5, so 250 is cut to 255
    // and 0 becomes 128. Blending instead drops the half: 127.5 gives 127.
    const TColor grey = RGBColor(128, 128, 128);
    const struct {
        const char* what;
        TColor got;
        TColor want;
    } cases[] = {
        {"white blended with black", BlendColors(RGBColor(255, 255, 255), 0), RGBColor(127, 127, 127)},
        {"darken grey by 10 (102.5 rounds to even)", DarkenColor(grey, 10), RGBColor(102, 102, 102)},
        {"darken by -10 lightens", DarkenColor(grey, -10), RGBColor(154, 154, 154)},
        {"darken by 200 gives black", DarkenColor(grey, 200), RGBColor(0, 0, 0)},
        {"lighten grey by 10", LightenColor(grey, 10), RGBColor(154, 154, 154)},
        {"lighten by -10 darkens", LightenColor(grey, -10), RGBColor(102, 102, 102)},
        {"lighten clamps at 255", LightenColor(RGBColor(250, 0, 10), 50), RGBColor(255, 128, 138)},
        {"darken by 0 keeps the colour", DarkenColor(RGBColor(1, 2, 3), 0), RGBColor(1, 2, 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(ColourArithmetic, SystemColoursAreResolvedFirst) {
    // The resolver stays in force for later calls, also in other tests, until it is replaced.
    SetSystemColorResolver([](int index) { return index == 15 ? RGBColor(200, 100, 50) : TColor(0); });
    EXPECT_EQ(ColorToRGB(clBtnFace), RGBColor(200, 100, 50));
    EXPECT_EQ(DarkenColor(clBtnFace, 0), RGBColor(200, 100, 50));
    EXPECT_EQ(ColorToHtml(clBtnFace), "#C86432");
    // nullptr brings back the built-in system colours, which the clWindow check relies on.
    SetSystemColorResolver(nullptr);
    EXPECT_EQ(ColorToRGB(clWindow), RGBColor(255, 255, 255));
    // clNone and clDefault map to special image list values and must not be resolved like ordinary
    // colours.
    EXPECT_EQ(GetImageListColor(clNone), 0xFFFFFFFFu);
    EXPECT_EQ(GetImageListColor(clDefault), 0xFF000000u);
    EXPECT_EQ(GetImageListColor(RGBColor(1, 2, 3)), 0x030201u);
}

TEST(ColourTexts, HtmlForms) {
    EXPECT_EQ(ColorToHtml(RGBColor(255, 128, 0)), "#FF8000");
    EXPECT_EQ(HtmlToColor("#FF8000"), RGBColor(255, 128, 0));
    EXPECT_EQ(HtmlToColor("#ff80"), RGBColor(255, 128, 0));   // missing pair counts as 0
    EXPECT_EQ(HtmlToColor("#zz8000"), RGBColor(0, 128, 0));   // invalid pair counts as 0
    // Without "#" a text isn't looked up as a name here; that is what StrToColorEx is for.
    EXPECT_EQ(HtmlToColor("red"), clNone);
    EXPECT_EQ(HtmlToColor("#"), clNone);
}

TEST(ColourTexts, StrToColorEx) {
    const struct {
        const char* text;
        TColor want;
    } cases[] = {
        {"Red", 0x0000FF},       {"clRed", 0x0000FF},  {"CLRED", 0x0000FF},  {"-1", 0},
        {"", clNone},            {"#00FF00", 0x00FF00}, {"255", 255},        {"$00FF0000", 0xFF0000},
        {"0x10", 16},            {"nonsense", 0},      {"BtnFace", clBtnFace}, {"clNone", clNone},
    };
    // The "cl" prefix is optional and case is ignored. An empty text gives clNone, but an
    // unreadable one gives 0, which is black. Numbers are in TColor order, so "$00FF0000" is blue,
    // not red.
    for (const auto& c : cases) EXPECT_EQ(StrToColorEx(c.text), c.want) << c.text;
    // A colour with a known name is written by that name; others become "$" and eight hex digits,
    // which StringToColor reads back.
    EXPECT_EQ(ColorToString(0x0000FF), "clRed");
    EXPECT_EQ(ColorToString(RGBColor(1, 2, 3)), "$00030201");
    EXPECT_EQ(StringToColor(ColorToString(RGBColor(1, 2, 3))), RGBColor(1, 2, 3));
}

TEST(ColourModels, RGBToHSL) {
    float h, l, s;
    // The results come in the order h, l, s, not h, s, l; all are floats, so a swap would compile
    // unnoticed.
    RGBToHSL(h, l, s, 0, 1, 0);
    // Hue is a fraction of the full circle: green at 120 of 360 degrees is 1/3.
    EXPECT_FLOAT_EQ(h, 1.0f / 3);
    EXPECT_FLOAT_EQ(s, 1);
    EXPECT_FLOAT_EQ(l, 0.5f);
    // For grey the largest and smallest channels are equal, so the usual hue formula would divide
    // by zero; hue and saturation are set to exactly 0.
    for (float grey : {0.0f, 0.25f, 1.0f}) {
        RGBToHSL(h, l, s, grey, grey, grey);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(s, 0);
        EXPECT_FLOAT_EQ(l, grey);
    }
    RGBToHSL(h, l, s, 1, 0, 0);
    EXPECT_FLOAT_EQ(h, 0);
    RGBToHSL(h, l, s, 0, 0, 1);
    EXPECT_FLOAT_EQ(h, 2.0f / 3);
}

TEST(ColourModels, HSLToRGB) {
    float r, g, b;
    // With saturation 0 the hue has no effect and each channel takes the lightness.
    HSLToRGB(r, g, b, 0.3f, 0.4f, 0);
    EXPECT_FLOAT_EQ(r, 0.4f);
    EXPECT_FLOAT_EQ(g, 0.4f);
    EXPECT_FLOAT_EQ(b, 0.4f);
    const struct {
        float h, l, s;
        TColor want;
    } cases[] = {
        {0, 0.5f, 1, RGBColor(255, 0, 0)},
        {1.0f / 3, 0.5f, 1, RGBColor(0, 255, 0)},
        {2.0f / 3, 0.5f, 1, RGBColor(0, 0, 255)},
        {1.0f / 6, 0.5f, 1, RGBColor(255, 255, 0)},
        {0, 0.25f, 1, RGBColor(128, 0, 0)},
        {0, 0.75f, 1, RGBColor(255, 128, 128)},
    };
    for (const auto& c : cases) {
        HSLToRGB(r, g, b, c.h, c.l, c.s);
        // The float channels are scaled by 255 and rounded: red at lightness 0.25 has the channel
        // 0.5, which is 127.5 and becomes 128.
        EXPECT_EQ(RGBFloatToColor(r, g, b), c.want) << c.h << " " << c.l;
    }
    ColorToRGBFloat(RGBColor(255, 0, 51), r, g, b);
    EXPECT_FLOAT_EQ(r, 1);
    EXPECT_FLOAT_EQ(g, 0);
    EXPECT_FLOAT_EQ(b, 0.2f);
}

TEST(ColourGradient, Bands) {
    EXPECT_TRUE(GradientBands(100, 0, 0, 0).empty());
    // A single band takes the end colour, not the start colour.
    const auto one = GradientBands(40, 1, RGBColor(0, 0, 0), RGBColor(200, 100, 50));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].from, 0);
    EXPECT_EQ(one[0].to, 40);
    EXPECT_EQ(one[0].color, RGBColor(200, 100, 50));
    const auto four = GradientBands(10, 4, RGBColor(0, 0, 0), RGBColor(100, 0, 0));
    ASSERT_EQ(four.size(), 4u);
    // 2.5-pixel bands: 0, 2 (2.5 rounds to even), 5, 8 (7.5 rounds to even), 10.
    const int edges[] = {0, 2, 5, 8, 10};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(four[i].from, edges[i]);
        EXPECT_EQ(four[i].to, edges[i + 1]);
        // Band i lies (i + 1) / 4 of the way to the end colour, so red runs 25, 50, 75, 100 and
        // the pure start colour isn't drawn.
        EXPECT_EQ(RedOf(four[i].color), 25 * (i + 1));
    }
}

TEST(DelimitedFields, Table) {
    const struct {
        const char* text;
        int index;
        const char* field;
    } cases[] = {
        {"a;b;c", 0, "a"}, {"a;b;c", 1, "b"}, {"a;b;c", 2, "c"}, {"a;b;c", 3, ""},
        {";a", 0, ""},     {"a;;c", 1, ""},   {"a;b", -1, ""},   {"", 0, ""},
        {"red>rest", 0, "red"},
    };
    for (const auto& c : cases) {
        // The stale text shows that an index out of range, negative or too high, empties the field
        // instead of leaving it.
        std::string field = "stale";
        // Only the row starting with "r" uses ">" as its separator.
        GetDelimitedField(c.text, c.index, c.text[0] == 'r' ? ">" : ";", field);
        EXPECT_EQ(field, c.field) << c.text << " " << c.index;
    }
}

TEST(TaggedText, Tokens) {
    // Tags match in either case, CR LF makes one line break, and the unknown <x> remains text
    // within the same token as its neighbours.
    const auto tokens = ParseTaggedText("<b>A</B>B<x>y<c:Red>z\r\n<I>w</i><u>v</u>");
    std::vector<TTaggedToken::Kind> kinds;
    std::string plain;
    for (const auto& t : tokens) {
        kinds.push_back(t.kind);
        if (t.kind == TTaggedToken::Text) plain += t.text;
    }
    using K = TTaggedToken::Kind;
    EXPECT_EQ(kinds, (std::vector<K>{K::BoldOn, K::Text, K::BoldOff, K::Text, K::Colour, K::Text, K::LineBreak,
                                      K::ItalicOn, K::Text, K::ItalicOff, K::UnderlineOn, K::Text, K::UnderlineOff}));
    EXPECT_EQ(plain, "AB<x>yzwv");
    // Token 4 is the colour tag; its text holds the name after "c:", which TaggedTextColor
    // resolves separately.
    EXPECT_EQ(tokens[4].text, "Red");
    EXPECT_EQ(TaggedTextColor("Red"), RGBColor(255, 0, 0));
    EXPECT_EQ(TaggedTextColor("$00FF00"), RGBColor(0, 255, 0));
    EXPECT_EQ(TaggedTextColor(""), std::nullopt);
    // An unknown name gives no colour here, unlike StrToColorEx, which would give black.
    EXPECT_EQ(TaggedTextColor("Nothing"), std::nullopt);
}

}  // namespace
}  // namespace kx
