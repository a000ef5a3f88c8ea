// The colour presets of the glow button (colours as $BBGGRR).
#include <array>

#include "client/ui/controls/glow_button.h"

namespace kx {
namespace {

TGlowColorSet VerticalSet(TColor color, TColor colorTo, TColor mirror, TColor mirrorTo, TColor border) {
    return {color, colorTo, mirror, mirrorTo, border, ggVertical, ggVertical};
}

// One row of the table: the number that SetComponentStyle is called with and the Normal colours it
// selects.
struct TGlowStylePreset {
    int Style;
    TGlowColorSet Normal;
};

constexpr TColor kWhite = 0xFFFFFF;

// Styles 3 and 6 have no row here, as SetComponentStyle builds them itself. The array size must
// match the rows: a spare row would be filled with Style 0 and, since the search does not stop at
// a match, would replace the Normal set of style 0.
const std::array<TGlowStylePreset, 7>& Presets() {
    static const std::array<TGlowStylePreset, 7> presets = {{
        {0, VerticalSet(0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0, 0xE0B99B)},
        {1, VerticalSet(0xE6D8D8, 0xE6D8D8, 0xEDD4C0, 0xC8B2B3, 0x927476)},
        {2, VerticalSet(0xCFF0EA, 0xCFF0EA, 0xCFF0EA, 0x8CC0B1, 0x8CC0B1)},
        {4, VerticalSet(0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0, 0xE0B99B)},
        {5, VerticalSet(0xDFDED6, 0xE4E2DB, 0xD7D5CE, 0xE7E5E0, 0xC0BCB2)},
        {7, VerticalSet(0xFFFFFF, 0xDFEDF0, 0xDFEDF0, 0xDFEDF0, 0x99A8AC)},
        {9, VerticalSet(0xF3F3F1, 0xF5F5F3, 0xEEEAE7, 0xF8F7F6, 0xCCCAC9)},
    }};
    return presets;
}

TGlowColorSet OfficeHot() { return VerticalSet(0xEBFDFF, 0xACECFF, 0x59DAFF, 0xA4E9FF, 0x99CEDB); }
TGlowColorSet OfficeDown() { return VerticalSet(0x76AFF1, 0x4190F3, 0x0E72F1, 0x4C9FFD, 0x45667B); }

}  // namespace

// A number with no preset, such as 8, leaves Appearance as it was and still repaints.
void TX2_GlowButton::SetComponentStyle(int style) {
    TGlowButtonAppearance& a = Appearance;
    for (const TGlowStylePreset& preset : Presets()) {
        if (preset.Style != style) continue;
        a.Normal = preset.Normal;
        a.Hot = OfficeHot();
        a.Down = OfficeDown();
        // Checked keeps its earlier colours here; just the gradient directions are set.
        a.Checked.Gradient = a.Checked.GradientMirror = ggVertical;
        // Styles 0 and 4 have equal Normal sets, so this border is what tells them apart. 0x45667B
        // reads as blue 0x45, green 0x66, red 0x7B.
        if (style == 4 || style == 5 || style == 9) a.Checked.BorderColor = 0x45667B;
    }
    if (style == 3) {
        a.Normal = VerticalSet(kWhite, 0xC9D1D5, kWhite, 0xC9D1D5, 0);
        a.Hot = OfficeHot();
        a.Down = OfficeDown();
    } else if (style == 6) {
        a.Normal = VerticalSet(kWhite, 0xB9D8DC, 0xB9D8DC, 0xB9D8DC, 0xB9D8DC);
        a.Hot = VerticalSet(0xEFD3C6, 0xEFD3C6, 0xEFD3C6, 0xEFD3C6, clHighlight);
        a.Down = VerticalSet(0xB59284, 0xB59284, 0xB59284, 0xB59284, clHighlight);
        a.Checked = VerticalSet(0xB9D8DC, 0xB9D8DC, 0xB9D8DC, 0xB9D8DC, 0);
    }
    update();
}

}  // namespace kx
