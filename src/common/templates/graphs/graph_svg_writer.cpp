/*
 * Builds an SVG picture as text by appending each element to one body string, which gets its XML
 * declaration and svg root only when the document is finished. Each shape method calls Open, adds
 * its attributes and then ends the tag itself, so attributes may be added only between those
 * steps. An id and class set beforehand wait until the next Open uses them, whatever that element
 * is. Groups raise a depth counter that sets the indentation and tells how many end tags are still
 * owed.
 */
#include "common/templates/graphs/graph_svg_writer.h"
#include "common/xml/xml_markup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kx {

// Prints two decimals and then strips the tail: 12.50 becomes 12.5, while 100.00 loses its zeros
// and then the point, so 100 keeps its own zeros.
std::string SvgNumber(double value) {
    if (!std::isfinite(value)) value = 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A small negative such as -0.001 prints as -0.00, which the stripping leaves as -0.
    if (text == "-0") text = "0";
    return text;
}


TSvgWriter::TSvgWriter(double width, double height) : width_(width), height_(height) {}

TSvgWriter& TSvgWriter::Tag(std::string_view id, std::string_view className) {
    nextId_ = id;
    nextClass_ = className;
    return *this;
}

// Indents one level more than depth_ because the body sits inside the svg root. Clearing the
// stored id and class keeps them from being repeated on the following element.
void TSvgWriter::Open(std::string_view element) {
    body_.append(static_cast<size_t>(depth_ + 1) * 2, ' ');
    body_ += '<';
    body_ += element;
    if (!nextId_.empty()) Attr("id", nextId_);
    if (!nextClass_.empty()) Attr("class", nextClass_);
    nextId_.clear();
    nextClass_.clear();
}

void TSvgWriter::Attr(std::string_view name, std::string_view value) {
    body_ += ' ';
    body_ += name;
    body_ += "=\"";
    body_ += XmlEscapeText(value);
    body_ += '"';
}

void TSvgWriter::Attr(std::string_view name, double value) { Attr(name, SvgNumber(value)); }

void TSvgWriter::Style(const TSvgStyle& style) {
    // SVG fills a shape with black when fill is absent, so an empty colour must be written out as
    // none. An absent stroke draws nothing and can be left out.
    Attr("fill", style.fill.empty() ? "none" : style.fill);
    if (!style.stroke.empty()) {
        Attr("stroke", style.stroke);
        Attr("stroke-width", style.strokeWidth);
    }
}

void TSvgWriter::Rect(double x, double y, double width, double height, const TSvgStyle& style) {
    Open("rect");
    Attr("x", x);
    Attr("y", y);
    // Negative sizes are invalid in SVG. A width of -3 is written as 0 and x stays where it was.
    Attr("width", std::max(0.0, width));
    Attr("height", std::max(0.0, height));
    Style(style);
    body_ += "/>\n";
}

void TSvgWriter::Line(TSvgPoint from, TSvgPoint to, const TSvgStyle& style) {
    Open("line");
    Attr("x1", from.x);
    Attr("y1", from.y);
    Attr("x2", to.x);
    Attr("y2", to.y);
    Style(style);
    body_ += "/>\n";
}

namespace {
std::string PointList(const std::vector<TSvgPoint>& points) {
    std::string text;
    for (const TSvgPoint& p : points) {
        if (!text.empty()) text += ' ';
        text += SvgNumber(p.x) + "," + SvgNumber(p.y);
    }
    return text;
}
}  // namespace

void TSvgWriter::Polyline(const std::vector<TSvgPoint>& points, const TSvgStyle& style) {
    Open("polyline");
    Attr("points", PointList(points));
    Style(style);
    body_ += "/>\n";
}

void TSvgWriter::Polygon(const std::vector<TSvgPoint>& points, const TSvgStyle& style) {
    Open("polygon");
    Attr("points", PointList(points));
    Style(style);
    body_ += "/>\n";
}

void TSvgWriter::Circle(TSvgPoint centre, double radius, const TSvgStyle& style) {
    Open("circle");
    Attr("cx", centre.x);
    Attr("cy", centre.y);
    Attr("r", std::max(0.0, radius));
    Style(style);
    body_ += "/>\n";
}

void TSvgWriter::Path(std::string_view data, const TSvgStyle& style) {
    Open("path");
    Attr("d", data);
    Style(style);
    body_ += "/>\n";
}

void TSvgWriter::Text(TSvgPoint at, std::string_view text, const TSvgText& style) {
    Open("text");
    Attr("x", at.x);
    Attr("y", at.y);
    Attr("font-family", style.family);
    Attr("font-size", style.size);
    if (style.anchor != "start") Attr("text-anchor", style.anchor);
    Attr("fill", style.fill);
    // The rotation centre is given explicitly, since SVG would otherwise turn the text about the
    // origin and carry it away from its anchor.
    if (style.rotation != 0)
        Attr("transform", "rotate(" + SvgNumber(style.rotation) + " " + SvgNumber(at.x) + " " + SvgNumber(at.y) + ")");
    body_ += '>';
    body_ += XmlEscapeText(text);
    body_ += "</text>\n";
}

void TSvgWriter::BeginGroup(std::string_view transform) {
    Open("g");
    if (!transform.empty()) Attr("transform", transform);
    body_ += ">\n";
    ++depth_;
}

void TSvgWriter::EndGroup() {
    // An EndGroup without an open group is ignored, so the depth cannot go negative.
    if (depth_ == 0) return;
    --depth_;
    body_.append(static_cast<size_t>(depth_ + 1) * 2, ' ');
    body_ += "</g>\n";
}

// Groups left open are closed in the body itself, so calling this again without drawing more gives
// the same text.
std::string TSvgWriter::Finish() {
    while (depth_ > 0) EndGroup();
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    doc += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + SvgNumber(width_) + "\" height=\"" +
           SvgNumber(height_) + "\" viewBox=\"0 0 " + SvgNumber(width_) + " " + SvgNumber(height_) + "\">\n";
    doc += body_;
    doc += "</svg>\n";
    return doc;
}

}  // namespace kx
