// The solutions button's colours by database type.
#include "client/ui/controls/glow_button.h"
#include "client/ui/menus/solutions_menu.h"
#include "common/text/colour_hsl240.h"

namespace kx {

// The result tells only whether the border colour changed; a call that alters just the fill or the
// gradient returns false.
bool ApplyDbTypeButtonAppearance(const std::string& dbType, TGlowButtonAppearance& appearance, bool gradient) {
    TGlowColorSet& set = appearance.Normal;
    const TColor border = set.BorderColor;
    set.Gradient = set.GradientMirror = gradient ? ggVertical : ggRadial;
    struct TTypeColours {
        std::string_view Type;
        TColor BorderBase;
        int Darken;
        TColor FillBase;
        int Lighten;
    };
    // Per type, the border base with its darkening and the fill base with its lightening. DATA,
    // for example, darkens its border by 30 and lightens its fill by 90. ColorTo and ColorMirrorTo
    // are not touched for these types.
    static constexpr TTypeColours kTypes[] = {
        {"DATA", 0x0000FF, 30, 0x0000FF, 90},
        {"SMP", 0x00FF00, 30, 0x008000, 140},
        {"TEST", 0x800000, 0, 0x800000, 140},
    };
    bool known = false;
    for (const TTypeColours& t : kTypes) {
        if (t.Type != dbType) continue;
        set.BorderColor = DarkenColor240(t.BorderBase, t.Darken);
        set.Color = set.ColorMirror = LightenColor240(t.FillBase, t.Lighten);
        known = true;
    }
    // Any other type gets fixed colours and a vertical gradient, whatever the gradient argument
    // says.
    if (!known) {
        set.BorderColor = 0xCCCAC9;
        set.Color = 0xF3F3F1;
        set.ColorTo = 0xF5F5F3;
        set.ColorMirror = 0xEEEAE7;
        set.ColorMirrorTo = 0xF8F7F6;
        set.Gradient = set.GradientMirror = ggVertical;
    }
    return set.BorderColor != border;
}

}  // namespace kx
