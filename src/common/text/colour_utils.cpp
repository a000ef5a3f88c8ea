#include "common/text/colour_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common/text/text_case.h"

namespace kx {

namespace {

struct NamedColor {
    std::string_view name;
    TColor color;
};

// The colour identifiers of stored forms and settings: the sixteen basic
// colours, four extra ones, the two special values and the system colours.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clScrollBar", SystemColor(0)},
    {"clBackground", SystemColor(1)},
    {"clActiveCaption", SystemColor(2)},
    {"clInactiveCaption", SystemColor(3)},
    {"clMenu", SystemColor(4)},
    {"clWindow", SystemColor(5)},
    {"clWindowFrame", SystemColor(6)},
    {"clMenuText", SystemColor(7)},
    {"clWindowText", SystemColor(8)},
    {"clCaptionText", SystemColor(9)},
    {"clActiveBorder", SystemColor(10)},
    {"clInactiveBorder", SystemColor(11)},
    {"clAppWorkSpace", SystemColor(12)},
    {"clHighlight", SystemColor(13)},
    {"clHighlightText", SystemColor(14)},
    {"clBtnFace", SystemColor(15)},
    {"clBtnShadow", SystemColor(16)},
    {"clGrayText", SystemColor(17)},
    {"clBtnText", SystemColor(18)},
    {"clInactiveCaptionText", SystemColor(19)},
    {"clBtnHighlight", SystemColor(20)},
    {"cl3DDkShadow", SystemColor(21)},
    {"cl3DLight", SystemColor(22)},
    {"clInfoText", SystemColor(23)},
    {"clInfoBk", SystemColor(24)},
    {"clHotLight", SystemColor(26)},
    {"clGradientActiveCaption", SystemColor(27)},
    {"clGradientInactiveCaption", SystemColor(28)},
    {"clMenuHighlight", SystemColor(29)},
    {"clMenuBar", SystemColor(30)},
};

// Classic desktop defaults of the system colours, used until the GUI
// installs a resolver that reads the real palette.
constexpr TColor kDefaultSystemColors[] = {
    RGBColor(0xC8, 0xC8, 0xC8), RGBColor(0x00, 0x00, 0x00), RGBColor(0x99, 0xB4, 0xD1), RGBColor(0xBF, 0xCD, 0xDB),
    RGBColor(0xF0, 0xF0, 0xF0), RGBColor(0xFF, 0xFF, 0xFF), RGBColor(0x64, 0x64, 0x64), RGBColor(0x00, 0x00, 0x00),
    RGBColor(0x00, 0x00, 0x00), RGBColor(0x00, 0x00, 0x00), RGBColor(0xB4, 0xB4, 0xB4), RGBColor(0xF4, 0xF7, 0xFC),
    RGBColor(0xAB, 0xAB, 0xAB), RGBColor(0x00, 0x78, 0xD7), RGBColor(0xFF, 0xFF, 0xFF), RGBColor(0xF0, 0xF0, 0xF0),
    RGBColor(0xA0, 0xA0, 0xA0), RGBColor(0x6D, 0x6D, 0x6D), RGBColor(0x00, 0x00, 0x00), RGBColor(0x00, 0x00, 0x00),
    RGBColor(0xFF, 0xFF, 0xFF), RGBColor(0x69, 0x69, 0x69), RGBColor(0xE3, 0xE3, 0xE3), RGBColor(0x00, 0x00, 0x00),
    RGBColor(0xFF, 0xFF, 0xE1), RGBColor(0x00, 0x00, 0x00), RGBColor(0x00, 0x66, 0xCC), RGBColor(0xB9, 0xD1, 0xEA),
    RGBColor(0xD7, 0xE4, 0xF2), RGBColor(0x33, 0x99, 0xFF), RGBColor(0xF0, 0xF0, 0xF0),
};

SystemColorResolver& Resolver() {
    static SystemColorResolver resolver;
    return resolver;
}

// Rounded to the nearest integer, halves to the even one.
long RoundEven(double v) { return std::lrint(v); }

uint8_t ClampChannel(long v) { return static_cast<uint8_t>(std::clamp<long>(v, 0, 255)); }

// percent × 2.55 computed as percent × 255 / 100, so that whole percentages
// give exact halves (10 % is exactly 25.5) and round as the rule says.
uint8_t MoveChannel(uint8_t channel, double percent) {
    return ClampChannel(RoundEven(channel + percent * 255.0 / 100.0));
}

TColor MoveColor(TColor color, double percent) {
    const TColor c = ColorToRGB(color);
    const uint32_t top = static_cast<uint32_t>(c) & 0xFF000000u;
    const TColor rgb = RGBColor(MoveChannel(RedOf(c), percent), MoveChannel(GreenOf(c), percent),
                                MoveChannel(BlueOf(c), percent));
    return static_cast<TColor>(top | static_cast<uint32_t>(rgb));
}

int HexPair(std::string_view text, size_t pos) {
    if (pos + 2 > text.size()) return 0;
    int value = 0;
    for (size_t i = pos; i < pos + 2; ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return 0;
        value = value * 16 + d;
    }
    return value;
}

// Decimal with an optional sign, "$hex" or "0xhex", fitting 32 bits (hex
// texts may use all 32 bits, as stored system colours do).
std::optional<TColor> ParseColorInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int base = 10;
    size_t pos = 0;
    bool negative = false;
    if (text[0] == '$') {
        base = 16;
        pos = 1;
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        pos = 2;
    } else if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        pos = 1;
    }
    if (pos >= text.size()) return std::nullopt;
    uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (d < 0) return std::nullopt;
        value = value * base + d;
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    if (base == 16) return static_cast<TColor>(static_cast<uint32_t>(value));
    if (negative) {
        if (value > 0x80000000ull) return std::nullopt;
        return static_cast<TColor>(-static_cast<int64_t>(value));
    }
    if (value > 0x7FFFFFFFull) return std::nullopt;
    return static_cast<TColor>(value);
}

std::optional<TColor> IdentToColor(std::string_view ident) {
    for (const NamedColor& n : kNamedColors)
        if (SameTextAscii(n.name, ident)) return n.color;
    return std::nullopt;
}

bool StartsWithTag(std::string_view text, size_t pos, std::string_view tag) {
    return pos + tag.size() <= text.size() && SameTextAscii(text.substr(pos, tag.size()), tag);
}

}  // namespace

void SetSystemColorResolver(SystemColorResolver resolver) { Resolver() = std::move(resolver); }

TColor ColorToRGB(TColor color) {
    if (!IsSystemColor(color)) return color;
    const int index = static_cast<int>(static_cast<uint32_t>(color) & 0xFF);
    if (Resolver()) return Resolver()(index) & 0x00FFFFFF;
    constexpr int count = sizeof(kDefaultSystemColors) / sizeof(kDefaultSystemColors[0]);
    return index < count ? kDefaultSystemColors[index] : 0;
}

TColor BlendColors(TColor color1, TColor color2) {
    const uint32_t a = static_cast<uint32_t>(ColorToRGB(color1));
    const uint32_t b = static_cast<uint32_t>(ColorToRGB(color2));
    return static_cast<TColor>(((a >> 1) & 0x7F7F7F7Fu) + ((b >> 1) & 0x7F7F7F7Fu));
}

TColor DarkenColor(TColor color, double percent) { return MoveColor(color, -percent); }

TColor LightenColor(TColor color, double percent) { return MoveColor(color, percent); }

std::vector<TGradientBand> GradientBands(int extent, int count, TColor colorFrom, TColor colorTo) {
    std::vector<TGradientBand> bands;
    if (count < 1) return bands;
    const TColor from = ColorToRGB(colorFrom);
    const TColor to = ColorToRGB(colorTo);
    const double stepR = (RedOf(to) - RedOf(from)) / static_cast<double>(count);
    const double stepG = (GreenOf(to) - GreenOf(from)) / static_cast<double>(count);
    const double stepB = (BlueOf(to) - BlueOf(from)) / static_cast<double>(count);
    const double size = extent / static_cast<double>(count);
    bands.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        TGradientBand band;
        band.from = static_cast<int>(RoundEven(i * size));
        band.to = static_cast<int>(RoundEven((i + 1) * size));
        band.color = RGBColor(ClampChannel(RedOf(from) + RoundEven(stepR * (i + 1))),
                              ClampChannel(GreenOf(from) + RoundEven(stepG * (i + 1))),
                              ClampChannel(BlueOf(from) + RoundEven(stepB * (i + 1))));
        bands.push_back(band);
    }
    return bands;
}

std::string ColorToHtml(TColor color) {
    const TColor c = ColorToRGB(color);
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
    return buf;
}

TColor HtmlToColor(std::string_view text) {
    if (text.size() < 2 || text[0] != '#') return clNone;
    return RGBColor(static_cast<uint8_t>(HexPair(text, 1)), static_cast<uint8_t>(HexPair(text, 3)),
                    static_cast<uint8_t>(HexPair(text, 5)));
}

TColor StrToColorEx(std::string_view text) {
    if (text.empty()) return clNone;
    if (text[0] == '#') return HtmlToColor(text);
    if (const auto v = ParseColorInteger(text); v && *v != -1) return *v;
    const std::string ident =
        text.size() >= 2 && SameTextAscii(text.substr(0, 2), "cl") ? std::string(text) : "cl" + std::string(text);
    return IdentToColor(ident).value_or(0);
}

std::optional<TColor> StringToColor(std::string_view text) {
    if (const auto c = IdentToColor(text)) return c;
    return ParseColorInteger(text);
}

std::string ColorToString(TColor color) {
    for (const NamedColor& n : kNamedColors)
        if (n.color == color) return std::string(n.name);
    char buf[12];
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<uint32_t>(color));
    return buf;
}

void RGBToHSL(float& h, float& l, float& s, float r, float g, float b) {
    const float mn = std::min({r, g, b});
    const float mx = std::max({r, g, b});
    l = (mn + mx) / 2;
    if (mn == mx) {
        h = 0;
        s = 0;
        return;
    }
    s = (1 - mn) / (1 - l) - 1;
    auto shade = [&](float c) { return l > 0.5f ? (c - 1) / (2 - 2 * l) + 1 : c; };
    const float r1 = shade(r), g1 = shade(g), b1 = shade(b);
    h = 0;
    if (r >= g && r >= b) h = g1 >= b1 ? g1 / r1 : 6 - b1 / r1;
    if (g >= r && g >= b) h = r1 >= b1 ? 2 - r1 / g1 : 2 + b1 / g1;
    if (b >= r && b >= g) h = g1 >= r1 ? 4 - g1 / b1 : 4 + r1 / b1;
    while (h < 0) h += 6;
    while (h > 6) h -= 6;
    h /= 6;
}

void HSLToRGB(float& r, float& g, float& b, float h, float l, float s) {
    if (s == 0) {
        r = g = b = l;
        return;
    }
    const long d = ((RoundEven(h * 360.0) % 360) + 360) % 360;
    const float f = static_cast<float>(d % 60) / 60.0f;
    switch (d / 60) {
        case 0: r = 1, g = f, b = 0; break;
        case 1: r = 1 - f, g = 1, b = 0; break;
        case 2: r = 0, g = 1, b = f; break;
        case 3: r = 0, g = 1 - f, b = 1; break;
        case 4: r = f, g = 0, b = 1; break;
        default: r = 1, g = 0, b = 1 - f; break;
    }
    for (float* c : {&r, &g, &b}) {
        *c = s * (*c - 0.5f) + 0.5f;
        if (l < 0.5f)
            *c = 2 * l * *c;
        else if (l > 0.5f)
            *c = *c * (2 - 2 * l) + (2 * l - 1);
    }
}

TColor RGBFloatToColor(float r, float g, float b) {
    auto channel = [](float v) { return ClampChannel(RoundEven(v * 255.0)); };
    return RGBColor(channel(r), channel(g), channel(b));
}

void ColorToRGBFloat(TColor color, float& r, float& g, float& b) {
    const TColor c = ColorToRGB(color);
    r = RedOf(c) / 255.0f;
    g = GreenOf(c) / 255.0f;
    b = BlueOf(c) / 255.0f;
}

uint32_t GetImageListColor(TColor color) {
    if (color == clNone) return 0xFFFFFFFFu;
    if (color == clDefault) return 0xFF000000u;
    return static_cast<uint32_t>(ColorToRGB(color));
}

void GetDelimitedField(std::string_view text, int index, std::string_view delimiter, std::string& field) {
    field.clear();
    if (index < 0 || text.empty() || delimiter.empty()) return;
    if (index == 0 && text.substr(0, delimiter.size()) == delimiter) return;
    size_t pos = 0;
    for (int i = 0; i < index; ++i) {
        const size_t found = text.find(delimiter, pos);
        if (found == std::string_view::npos) return;
        pos = found + delimiter.size();
    }
    if (pos >= text.size()) return;
    const size_t next = text.find(delimiter, pos + 1);
    const std::string_view candidate = text.substr(pos, next == std::string_view::npos ? next : next - pos);
    if (candidate.size() >= delimiter.size() && SameTextAscii(candidate.substr(0, delimiter.size()), delimiter))
        return;
    field = std::string(candidate);
}

std::vector<TTaggedToken> ParseTaggedText(std::string_view text) {
    static constexpr struct {
        std::string_view tag;
        TTaggedToken::Kind kind;
    } kTags[] = {
        {"b>", TTaggedToken::BoldOn},       {"/b>", TTaggedToken::BoldOff},
        {"i>", TTaggedToken::ItalicOn},     {"/i>", TTaggedToken::ItalicOff},
        {"u>", TTaggedToken::UnderlineOn},  {"/u>", TTaggedToken::UnderlineOff},
    };
    std::vector<TTaggedToken> out;
    std::string pending;
    auto flush = [&] {
        if (!pending.empty()) out.push_back({TTaggedToken::Text, std::move(pending)});
        pending.clear();
    };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '<') {
            bool matched = false;
            for (const auto& t : kTags) {
                if (StartsWithTag(text, i + 1, t.tag)) {
                    flush();
                    out.push_back({t.kind, {}});
                    i += 1 + t.tag.size();
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
            if (StartsWithTag(text, i + 1, "c:")) {
                flush();
                std::string name;
                GetDelimitedField(text.substr(i + 3), 0, ">", name);
                out.push_back({TTaggedToken::Colour, name});
                const size_t close = text.find('>', i + 3);
                i = close == std::string_view::npos ? text.size() : close + 1;
                continue;
            }
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            flush();
            out.push_back({TTaggedToken::LineBreak, {}});
            i += 2;
            continue;
        }
        pending += c;
        ++i;
    }
    flush();
    return out;
}

std::optional<TColor> TaggedTextColor(std::string_view name) {
    if (name.empty() || name[0] == '$') return StringToColor(name);
    return StringToColor("cl" + std::string(name));
}

}  // namespace kx
