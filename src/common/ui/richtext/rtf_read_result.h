#pragma once
// What reading an RTF document reports: an error that ended the read (what
// was read until then stays in the document) and warnings about what was
// left out or mended.
#include <string>
#include <vector>

namespace kx {

struct TRtfReadResult {
    bool ok = true;
    std::string error;
    std::vector<std::string> warnings;
};

}  // namespace kx
