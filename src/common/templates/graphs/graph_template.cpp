/*
 * Answers each question about the graph template by looking it up in the XML tree again, keeping
 * no copies. A missing root or element gives an empty text, an empty list or 0 instead of an
 * error.
 */
#include "common/templates/graphs/graph_template.h"

#include "common/text/text_case.h"
#include "common/text/whole_number.h"

namespace kx {

std::string TGraphTemplate::GetMainText() const {
    const XmlNode main = Root() ? Root().child("MAIN") : XmlNode();
    return main ? FindCDATASection(main).value_or(std::string()) : std::string();
}

std::vector<TGraphValues> TGraphTemplate::GetSeriesValues(std::string_view seriesName) const {
    std::vector<TGraphValues> list;
    // The name is put in upper case first, so Sales and SALES lead to the same element.
    const XmlNode series = Root() ? Root().child(AsciiUpperCase(seriesName)) : XmlNode();
    if (!series) return list;
    for (const XmlNode& e : series.children("VALUES")) {
        TGraphValues v;
        // Unknown attributes are skipped and absent ones leave their text empty. If two names
        // differ only in case, the later one wins.
        for (const auto& [name, value] : e.attributes()) {
            const std::string lower = AsciiLowerCase(name);
            if (lower == "y") v.y = value;
            else if (lower == "x") v.x = value;
            else if (lower == "labels") v.labels = value;
            else if (lower == "colors") v.colors = value;
            else if (lower == "y2") v.y2 = value;
            else if (lower == "x2") v.x2 = value;
        }
        list.push_back(std::move(v));
    }
    return list;
}

int TGraphTemplate::GetAutoWidthMult() const {
    const XmlNode main = Root() ? Root().child("MAIN") : XmlNode();
    return main ? WholeNumberOr(main.attr("autowidthmult"), 0) : 0;
}

int TGraphTemplate::GetAutoHeightMult() const {
    const XmlNode main = Root() ? Root().child("MAIN") : XmlNode();
    return main ? WholeNumberOr(main.attr("autoheightmult"), 0) : 0;
}

}  // namespace kx
