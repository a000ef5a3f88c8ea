/*
 * Turns the colour text of a graph template into "#rrggbb" strings and deals them out point by
 * point. A constant text becomes a scheme's list or a split comma list that starts over at its
 * end; node texts become a list that ends in one fixed colour. An item that gives no colour stays
 * as an empty string, so those after it keep their places.
 */
#include "common/templates/graphs/graph_colours.h"

#include <charconv>

#include "common/text/colour_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// Cuts at commas and trims spaces but keeps empty items: "a, b,,c" gives "a", "b", "", "c", and an
// empty text gives one empty item.
std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        std::string_view item = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        items.emplace_back(item);
        if (comma == std::string_view::npos) return items;
        start = comma + 1;
    }
}

std::string HtmlColour(std::string_view text) {
    const TColor colour = HtmlToColor(text);
    return colour == clNone ? std::string() : ColorToHtml(colour);
}

}  // namespace

const std::vector<std::string>& PastelColours() {
    // Split once, on the first call; callers share this list by reference, and FromText copies it.
    static const std::vector<std::string> kColours = SplitList(
        "#FF5500,#FFCF00,#399ADE,#D64994,#63CF31,#9C6500,#009AFF,#D68EFF,#FFBA4A,#6365CE,#009A00,#9C9ACE,#9C0000,"
        "#0065CE,#FF714A,#FFFF00,#BDBEBD,#9CCFFF,#FFC76B,#CECBFF,#7B7D7B,#00DFDE,#FFDB9C,#BD49FF,#FF794A,#009694,"
        "#CE9A00,#AD00FF,#DE4900,#DEDFDE,#0082D6,#9C9E9C,#00BABD,#EF6910,#FFCFFF,#FFD78C,#C669FF,#9C9AFF,#FF9A31,"
        "#313063,#FFFF9C,#008284,#BD3C00,#FF3000,#E7B2FF,#63659C,#00309C,#CEFFCE,#FFF3D6,#FFE3B5,#9CFF63,#B5E3FF,"
        "#FF8E6B,#006500");
    return kColours;
}

const std::vector<std::string>& GrayColours() {
    static const std::vector<std::string> kColours =
        SplitList("#212021,#BDBEBD,#636163,#DEDFDE,#9C9E9C,#EFF3F7,#7B7D7B,#FEFEFE,#424142");
    return kColours;
}

const std::vector<std::string>& RgbColours() {
    static const std::vector<std::string> kColours = SplitList(
        "#C00000,#00C000,#0000C0,#C000C0,#C0C000,#00C0C0,#808080,#FF0000,#00FF00,#0000FF,#FF00FF,#FFFF00,#00FFFF,"
        "#202020,#FF8080,#80FF80,#8080FF,#FF80FF,#FFFF80,#80FFFF,#C0C0C0");
    return kColours;
}

std::string NodeColour(std::string_view text) {
    if (!text.empty() && text.front() == '#') return HtmlColour(text);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number has to use up the whole text, so "12px" gives an empty string, as does a value
    // above 0xFFFFFF.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 0xFFFFFF) return {};
    return ColorToHtml(static_cast<TColor>(value));
}

TGraphColourList TGraphColourList::FromText(std::string_view text) {
    TGraphColourList list;
    list.cycle_ = true;
    const std::string word = AsciiLowerCase(text);
    if (word.empty()) return list;
    if (word == "pastels") {
        list.colours_ = PastelColours();
    } else if (word == "gray" || word == "grey") {
        list.colours_ = GrayColours();
    } else if (word == "rgb") {
        list.colours_ = RgbColours();
    } else {
        // A single colour becomes a list of one, which cycling then repeats for every point.
        for (const std::string& item : SplitList(text)) list.colours_.push_back(HtmlColour(item));
    }
    return list;
}

TGraphColourList TGraphColourList::FromNodes(const std::vector<std::string>& nodeTexts) {
    TGraphColourList list;
    for (const std::string& text : nodeTexts) list.colours_.push_back(NodeColour(text));
    return list;
}

std::string TGraphColourList::Next() {
    // Has to come before the wrap below: in an empty list, index 0 is already past the end.
    if (colours_.empty() && cycle_) return {};
    if (next_ >= colours_.size()) {
        // next_ stays at the end, so later calls get this colour too; a list made from no nodes
        // gives it from the first call.
        if (!cycle_) return std::string(kExhaustedColour);
        next_ = 0;
    }
    return colours_[next_++];
}

}  // namespace kx
