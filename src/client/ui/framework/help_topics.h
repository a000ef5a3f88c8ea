#pragma once
// Help pages are chosen by window class.
#include <string>
#include <string_view>

namespace kx {

// The page of a window class: the fixed table first, then a "Tfrm" class's
// name without the prefix and ".htm"; empty for any other class.
std::string HelpPageOfClass(std::string_view className);

}  // namespace kx
