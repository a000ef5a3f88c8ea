#pragma once
// A name=value pair always inside double quotes, whatever it holds, with its
// inner quotes doubled: no value can end the pair early and add pairs of its
// own (the form the server's readers of location, user and stamp pairs take).
#include <string>
#include <string_view>

namespace kx {

std::string QuotedPair(std::string_view pair);

}  // namespace kx
