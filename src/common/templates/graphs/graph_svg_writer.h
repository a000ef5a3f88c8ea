#pragma once
// A small writer of SVG pictures (graphs and barcodes), so that pictures are
// drawn without any GUI toolkit, in any thread. Colours are "#rrggbb" texts;
// an empty colour means "none". Coordinates are pixels, y downwards.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx {

struct TSvgPoint {
    double x = 0;
    double y = 0;
};

struct TSvgStyle {
    std::string fill;
    std::string stroke;
    double strokeWidth = 1;
};

inline TSvgStyle Filled(std::string fill, std::string stroke = {}, double strokeWidth = 1) {
    return TSvgStyle{std::move(fill), std::move(stroke), strokeWidth};
}
inline TSvgStyle Stroked(std::string stroke, double strokeWidth = 1) {
    return TSvgStyle{{}, std::move(stroke), strokeWidth};
}

struct TSvgText {
    std::string family = "sans-serif";
    double size = 11;
    std::string anchor = "start";  // "start", "middle" or "end"
    std::string fill = "#000000";
    double rotation = 0;           // degrees, about the anchor point
};

class TSvgWriter {
public:
    TSvgWriter(double width, double height);

    // An element's id and class attributes: id_ and class_ of the next
    // element only (for readers of the picture and tests).
    TSvgWriter& Tag(std::string_view id, std::string_view className = {});

    void Rect(double x, double y, double width, double height, const TSvgStyle& style);
    void Line(TSvgPoint from, TSvgPoint to, const TSvgStyle& style);
    void Polyline(const std::vector<TSvgPoint>& points, const TSvgStyle& style);
    void Polygon(const std::vector<TSvgPoint>& points, const TSvgStyle& style);
    void Circle(TSvgPoint centre, double radius, const TSvgStyle& style);
    void Path(std::string_view data, const TSvgStyle& style);
    void Text(TSvgPoint at, std::string_view text, const TSvgText& style);
    void BeginGroup(std::string_view transform = {});
    void EndGroup();

    // The whole document, declaration included.
    std::string Finish();

private:
    void Open(std::string_view element);
    void Attr(std::string_view name, std::string_view value);
    void Attr(std::string_view name, double value);
    void Style(const TSvgStyle& style);

    double width_;
    double height_;
    std::string body_;
    std::string nextId_;
    std::string nextClass_;
    int depth_ = 0;
};

// A number as the SVG text takes it: at most two decimals, no trailing zeros.
std::string SvgNumber(double value);

}  // namespace kx
