#pragma once
// The text extraction's own RTF reader: a tree of elements (control word
// with its text and children) read from the RTF source, written back depth
// first as 8-bit text: "\par" as CR LF, "\'xx" as the byte (lower-case hex
// digits; other characters count 0), control words dropped, font, colour
// and style table entries left out. Nesting is capped, so hostile input
// cannot exhaust the stack.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

struct TElementRTF {
    std::string Name;
    std::string Text;
    std::vector<std::unique_ptr<TElementRTF>> Children;
};

inline constexpr int kRtfMaxNesting = 400;

// Parses one element from input[pos] on; pos ends after what it consumed.
// Raises ERtfNesting past kRtfMaxNesting levels.
void ParseElementRTF(TElementRTF& element, std::string_view input, size_t& pos, int depth = 0);
void WriteElementText(const TElementRTF& element, std::string& output, bool lowerCase);

// Appends the text to output; false when the input could not be read whole
// (output then holds the text of what was read).
bool RtfToText(std::string_view input, std::string& output, bool lowerCase);

}  // namespace kx
