#pragma once
// The system colours the drawn controls use beyond those of colour_utils.h;
// they resolve through the application palette (gui_hooks).
#include "common/text/colour_utils.h"

namespace kx {

inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);

}  // namespace kx
