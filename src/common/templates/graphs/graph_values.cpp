/*
 * Resolves the texts of a VALUES element into lists that hand out one value or label per call. A
 * leading $ passes the rest of the text to the selector, and other text is a constant. Each list
 * keeps its own read position, so lists read in step stay aligned point by point.
 */
#include "common/templates/graphs/graph_values.h"

#include "common/text/time_utils.h"

namespace kx {

double GraphDateTimeValue(std::string_view text) {
    // Zero counts as not read as ISO, so the text then gets a second try with the other parser.
    const double iso = IsoStrToDateTime(text);
    if (iso != 0) return iso;
    return StrToDateTimeDef(text, 0);
}

std::vector<std::string> NodeTexts(const std::vector<XmlNode>& nodes) {
    std::vector<std::string> texts;
    texts.reserve(nodes.size());
    for (const XmlNode& node : nodes) texts.push_back(node.text());
    return texts;
}

TGraphValueList TGraphValueList::Resolve(std::string_view text, const TGraphSelector& select) {
    TGraphValueList list;
    if (text.empty()) return list;
    // This must be tested before the general $ case, or NULL would be passed to the selector.
    if (text == "$NULL") {
        list.kind_ = Null;
    } else if (text.front() == '$') {
        list.kind_ = Nodes;
        list.nodes_ = select(text.substr(1));
    } else {
        list.kind_ = Constant;
        list.constant_ = DotStrToFloat(text);
    }
    return list;
}

double TGraphValueList::Next(bool dateTime) {
    // A constant has no nodes, so every call falls through to the same number.
    if (next_ < nodes_.size()) {
        const std::string text = nodes_[next_++].text();
        return dateTime ? GraphDateTimeValue(text) : DotStrToFloat(text);
    }
    return constant_;
}

TGraphLabelList TGraphLabelList::Resolve(std::string_view text, const TGraphSelector& select) {
    TGraphLabelList list;
    if (!text.empty() && text.front() == '$') {
        list.isNodes_ = true;
        list.texts_ = NodeTexts(select(text.substr(1)));
    } else {
        list.constant_ = text;
    }
    return list;
}

std::string TGraphLabelList::Next() {
    if (!isNodes_) return constant_;
    // Once the selected labels run out, further points get an empty label.
    return next_ < texts_.size() ? texts_[next_++] : std::string();
}

}  // namespace kx
