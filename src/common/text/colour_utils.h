#pragma once
// Colour arithmetic used to shade lists, headers, bars and tabs, and the
// text forms of colours. Colours keep the stored form of the forms and
// settings: red in the low byte, then green, then blue. A value whose top byte
// is 0xFF is a system colour (index in the low byte) and is resolved to its
// current value before any arithmetic. The drawing routines live with the
// widgets (common/ui/colour_drawing.h); this unit has no GUI dependency.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

using TColor = int32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}
constexpr uint8_t RedOf(TColor c) { return static_cast<uint8_t>(static_cast<uint32_t>(c) & 0xFF); }
constexpr uint8_t GreenOf(TColor c) { return static_cast<uint8_t>((static_cast<uint32_t>(c) >> 8) & 0xFF); }
constexpr uint8_t BlueOf(TColor c) { return static_cast<uint8_t>((static_cast<uint32_t>(c) >> 16) & 0xFF); }
constexpr TColor SystemColor(int index) { return static_cast<TColor>(0xFF000000u | (index & 0xFF)); }
constexpr bool IsSystemColor(TColor c) { return (static_cast<uint32_t>(c) & 0xFF000000u) == 0xFF000000u; }

// The system colours by their stored identifiers (clBtnFace = index 15 ...).
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);

// Resolves system colours (index 0..30). The GUI installs one that reads the
// application palette; without one, the classic desktop defaults are used.
using SystemColorResolver = std::function<TColor(int index)>;
void SetSystemColorResolver(SystemColorResolver resolver);
// A system colour becomes its current red-green-blue value; others stay.
TColor ColorToRGB(TColor color);

// Per-byte average rounded down.
TColor BlendColors(TColor color1, TColor color2);
// Each channel moves by percent × 2.55 (rounded, halves to even) and is
// clamped to 0..255; a negative percent moves the other way. The top byte of
// the resolved colour stays.
TColor DarkenColor(TColor color, double percent);
TColor LightenColor(TColor color, double percent);

// One band of a gradient fill: offsets [from, to) along the fill direction.
struct TGradientBand {
    int from = 0;
    int to = 0;
    TColor color = 0;
};
// Count bands over extent pixels; band i has start + rounded(step × (i + 1))
// per channel, so the last band is colorTo. Empty when count < 1.
std::vector<TGradientBand> GradientBands(int extent, int count, TColor colorFrom, TColor colorTo);

// "#RRGGBB" with upper-case digits.
std::string ColorToHtml(TColor color);
// "#RRGGBB" (an invalid pair counts as 0); clNone for text shorter than 2
// characters or not starting with "#".
TColor HtmlToColor(std::string_view text);
// Empty: clNone; "#...": HtmlToColor; an integer (decimal, $hex or 0xhex;
// -1 does not count): that value; else a colour identifier with or without
// "cl" ("Red", "clRed"); an unknown identifier gives 0.
TColor StrToColorEx(std::string_view text);
// A colour identifier ("clRed", any case) or an integer text; nullopt else.
std::optional<TColor> StringToColor(std::string_view text);
// The identifier of a colour that has one ("clRed"), else "$00BBGGRR".
std::string ColorToString(TColor color);

// Channels, hue, saturation and lightness are 0..1 (hue 1 = 360 degrees).
void RGBToHSL(float& h, float& l, float& s, float r, float g, float b);
void HSLToRGB(float& r, float& g, float& b, float h, float l, float s);
TColor RGBFloatToColor(float r, float g, float b);
void ColorToRGBFloat(TColor color, float& r, float& g, float& b);
// The resolved colour; clNone gives 0xFFFFFFFF and clDefault 0xFF000000.
uint32_t GetImageListColor(TColor color);

// The field at index of a delimited text; empty when there is none or when
// it would begin with the delimiter (an empty field).
void GetDelimitedField(std::string_view text, int index, std::string_view delimiter, std::string& field);

// Names of the components of the two colour models, in this order.
inline constexpr std::array<std::string_view, 3> kHueModelNames = {"Hue", "Luminance", "Saturation"};
inline constexpr std::array<std::string_view, 3> kRGBModelNames = {"Red", "Green", "Blue"};

// Text with inline tags: <b> </b> <i> </i> <u> </u> (any case), <c:name>
// (font colour) and CR LF line breaks. Anything else, an unknown "<"
// included, is text.
struct TTaggedToken {
    enum Kind { Text, BoldOn, BoldOff, ItalicOn, ItalicOff, UnderlineOn, UnderlineOff, Colour, LineBreak };
    Kind kind = Text;
    std::string text;  // the text, or the colour name
};
std::vector<TTaggedToken> ParseTaggedText(std::string_view text);
// The colour of a <c:name> tag: a name that is empty or starts with "$" as it
// stands, any other with "cl" in front; nullopt when that is no colour.
std::optional<TColor> TaggedTextColor(std::string_view name);

}  // namespace kx
