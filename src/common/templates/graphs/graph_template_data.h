#pragma once
// What the graph engine reads of a graph template (root GRAPH): the chart
// definition, the automatic size factors, the header name and, per series,
// the VALUES elements of the root child named after the series in upper
// case. Plain values, so that the engine does not depend on the template
// classes.
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// The six texts of one VALUES element (missing attributes are empty).
struct TGraphValuesText {
    std::string y;
    std::string x;
    std::string labels;
    std::string colors;
    std::string y2;
    std::string x2;
};

struct TGraphTemplateData {
    std::string HeaderName;
    std::string ChartText;  // the CDATA section of MAIN
    int AutoWidthMult = 0;
    int AutoHeightMult = 0;

    struct TSeriesValues {
        std::string ElementName;
        std::vector<TGraphValuesText> Values;
    };
    std::vector<TSeriesValues> Series;  // root children holding VALUES

    // The VALUES of a series by its component name (any case).
    const std::vector<TGraphValuesText>& ValuesOf(std::string_view seriesName) const;
};

// Reads a graph template; EXmlError for a document that is no XML.
TGraphTemplateData ReadGraphTemplateData(std::string_view bytes);

}  // namespace kx
