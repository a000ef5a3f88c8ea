/*
 * Turns the bytes of a graph template into plain values in one pass, after which the XML document
 * is no longer needed. The chart text and size factors come from MAIN, and the root's children are
 * then scanned for VALUES elements. Series are later looked up by name in the list this scan
 * builds.
 */
#include "common/templates/graphs/graph_template_data.h"

#include <charconv>

#include "common/text/text_case.h"
#include "common/xml/xml_cdata.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

int IntAttr(const XmlNode& node, std::string_view name) {
    const std::string text = node.attr(name);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int: 12 gives 12, but 12px, an empty text or an
    // overflowing number gives 0.
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

TGraphValuesText ValuesOfElement(const XmlNode& element) {
    TGraphValuesText values;
    for (const auto& [name, value] : element.attributes()) {
        const std::string key = AsciiLowerCase(name);
        if (key == "y") values.y = value;
        else if (key == "x") values.x = value;
        else if (key == "labels") values.labels = value;
        else if (key == "colors") values.colors = value;
        else if (key == "y2") values.y2 = value;
        else if (key == "x2") values.x2 = value;
    }
    return values;
}

}  // namespace

const std::vector<TGraphValuesText>& TGraphTemplateData::ValuesOf(std::string_view seriesName) const {
    // The result is a reference, so an unknown series needs an empty list that outlives the call.
    // For a known series the reference points into this object, and the first entry with the name
    // wins.
    static const std::vector<TGraphValuesText> kNone;
    const std::string element = AsciiUpperCase(seriesName);
    for (const TSeriesValues& s : Series)
        if (s.ElementName == element) return s.Values;
    return kNone;
}

TGraphTemplateData ReadGraphTemplateData(std::string_view bytes) {
    const XmlDocument doc = XmlDocument::LoadMemory(bytes, "graph template");
    const XmlNode root = doc.root();
    TGraphTemplateData data;
    if (!root) return data;
    data.HeaderName = root.attr("name");
    if (const XmlNode main = root.child("MAIN")) {
        // Without a CDATA section the element's ordinary text is taken as the chart definition.
        if (!GetCDataText(main, data.ChartText)) data.ChartText = main.text();
        data.AutoWidthMult = IntAttr(main, "autowidthmult");
        data.AutoHeightMult = IntAttr(main, "autoheightmult");
    }
    for (const XmlNode& child : root.children()) {
        std::vector<XmlNode> values = child.children("VALUES");
        // Children without VALUES get no entry, so looking them up gives the same empty list as an
        // unknown name.
        if (values.empty()) continue;
        TGraphTemplateData::TSeriesValues series{child.name(), {}};
        for (const XmlNode& v : values) series.Values.push_back(ValuesOfElement(v));
        data.Series.push_back(std::move(series));
    }
    return data;
}

}  // namespace kx
