#pragma once
// Tab captions: lines and accelerators.
#include <string>
#include <vector>

namespace kx::pwtab {

// The caption's lines split at CR LF, each cut to 254 characters.
std::vector<std::string> CaptionLines(const std::string& caption);

// A line in up to three parts split at its first "&": the text before it,
// the accelerator character (underlined unless it came from "&&") and the
// rest. An "&" at the line's end stays as it is.
struct TCaptionParts {
    std::string Before, Accelerator, After;
    bool Underlined = false;
};
TCaptionParts SplitAccelerator(const std::string& line);
// The text the line shows, as it is measured.
std::string MeasuredLineText(const std::string& line);
// The accelerator character of a caption (first line with one), 0 when none.
char32_t CaptionAccelerator(const std::string& caption);

}  // namespace kx::pwtab
