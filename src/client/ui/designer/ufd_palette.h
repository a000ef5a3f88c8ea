#pragma once
// The design buffer's component palette: each button inserts a control of
// the class of its type code; the pointer button (not listed) inserts none.
#include <string_view>
#include <vector>

namespace kx {

struct TDesignPaletteButton {
    std::string_view Name;  // "tbTLabel"
    int TypeCode;
};

// In the order the palette shows them.
const std::vector<TDesignPaletteButton>& DesignPaletteButtons();

}  // namespace kx
