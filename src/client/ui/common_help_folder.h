#pragma once
// The all-users Help folder: the help file, the crossroad's sources and the
// pages generated from them.
#include <string>

namespace kx {

// The all-users product data folder + "Help/", as a full path.
std::string CommonHelpFolder();

}  // namespace kx
