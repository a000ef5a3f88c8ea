#pragma once
// The colour texts of a graph template's VALUES elements: a scheme word
// ("pastels", "gray"/"grey", "rgb", any case), a comma list of colours, one
// colour for every point, or "$" and an XPath whose nodes give the colours.
#include <string>
#include <string_view>
#include <vector>

namespace kx {

const std::vector<std::string>& PastelColours();  // 54 colours
const std::vector<std::string>& GrayColours();    // 9 colours
const std::vector<std::string>& RgbColours();     // 21 colours

// The colour after an XPath colour list ran out.
inline constexpr std::string_view kExhaustedColour = "#D64994";

// "#rrggbb" of a node text: a decimal colour number or an HTML colour.
std::string NodeColour(std::string_view text);

// Hands out the colours of one colour text in turn. Empty colours stand for
// the automatic colour.
class TGraphColourList {
public:
    TGraphColourList() = default;
    // The colours of a constant text (not an XPath).
    static TGraphColourList FromText(std::string_view text);
    // The colours of the nodes of an XPath colour text.
    static TGraphColourList FromNodes(const std::vector<std::string>& nodeTexts);

    std::string Next();

private:
    std::vector<std::string> colours_;
    bool cycle_ = false;  // else: kExhaustedColour once the list ran out
    size_t next_ = 0;
};

}  // namespace kx
