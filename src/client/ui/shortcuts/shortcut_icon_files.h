#pragma once
// One image of an icon file as an icon file of its own: the shortcut keeps
// a 16 and a 32 pixel icon, and a chosen file may hold several sizes.
#include <optional>
#include <string>
#include <string_view>

namespace kx {

// The first image of that width (any, when none has it) as a one-image
// icon file; nullopt when the bytes are no icon file.
std::optional<std::string> IcoImageOfSize(std::string_view ico, int pixels);

}  // namespace kx
