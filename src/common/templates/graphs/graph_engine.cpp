/*
 * Fills a stored chart definition with points selected from an XML document, resizes it to the
 * amount of data and writes it out as SVG. Render guards RenderOrThrow, which loads the document,
 * has BuildGraphChart fill the chart and then picks one target for the picture. FillSeries chooses
 * by the form of the y text and the series kind how points are made. The fill functions share one
 * TFillCounters, from which the automatic width and height are worked out once the series are
 * filled.
 */
#include "common/templates/graphs/graph_engine.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "common/files/atomic_file.h"
#include "common/templates/graphs/graph_colours.h"
#include "common/templates/graphs/graph_svg_chart.h"
#include "common/templates/graphs/graph_values.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// Largest counts met while filling, not sums: series of 5 and 12 points leave maxPoints at 12.
// maxRows grows just for horizontal bar and Gantt series whose y is a node list.
struct TFillCounters {
    int maxPoints = 0;
    int maxRows = 0;
};

void Raise(int& counter, size_t value) { counter = std::max(counter, static_cast<int>(value)); }

// The two forms end differently: node colours run out into kExhaustedColour, while a constant list
// starts over.
TGraphColourList ResolveColours(std::string_view text, const TGraphSelector& select) {
    if (IsGraphXPath(text)) return TGraphColourList::FromNodes(NodeTexts(select(text.substr(1))));
    return TGraphColourList::FromText(text);
}

TGraphSelector RowSelector(const XmlNode& row) {
    // The row is captured by value, so the selector does not depend on the caller's reference; its
    // paths are evaluated from that row, not from the document.
    return [row](std::string_view xpath) { return row.select(xpath); };
}

void AddNullPoints(TChartSeries& series, const TGraphValuesText& v, const TGraphSelector& select, TFillCounters& counters) {
    if (!IsGraphXPath(v.labels)) {
        series.AddNull(v.labels);
        return;
    }
    TGraphLabelList labels = TGraphLabelList::Resolve(v.labels, select);
    // Labels that match no node still leave one unlabelled null point, and maxPoints is not
    // raised.
    if (labels.count() == 0) {
        series.AddNull({});
        return;
    }
    for (size_t i = 0; i < labels.count(); ++i) series.AddNull(labels.Next());
    Raise(counters.maxPoints, labels.count());
}

// Every y node is a row of bars; rows get the y positions n-1 ... 0.
void AddGanttRows(TChartSeries& series, const TGraphValuesText& v, const TGraphValueList& y, TFillCounters& counters) {
    const size_t rows = y.count();
    for (size_t r = 0; r < rows; ++r) {
        const TGraphSelector select = RowSelector(y.nodes()[r]);
        TGraphValueList start = TGraphValueList::Resolve(v.x, select);
        TGraphValueList end = TGraphValueList::Resolve(v.x2, select);
        // A row without a start or an end adds no bars but keeps its place, because the position
        // comes from r and not from the rows drawn.
        if (!start.given() || !end.given()) continue;
        TGraphLabelList labels = TGraphLabelList::Resolve(v.labels, select);
        TGraphColourList colours = ResolveColours(v.colors, select);
        // Two node lists pair up to the shorter one: 4 starts and 3 ends give 3 bars. If one side
        // is constant, the other's count decides; two constants give one bar.
        size_t bars = 1;
        if (start.isNodes() && end.isNodes()) bars = std::min(start.count(), end.count());
        else if (start.isNodes()) bars = start.count();
        else if (end.isNodes()) bars = end.count();
        Raise(counters.maxPoints, bars);
        // Vertical values grow upwards, so with 3 rows the first gets 2 and lands on top.
        const double position = static_cast<double>(rows - 1 - r);
        for (size_t b = 0; b < bars; ++b) {
            const double from = start.Next(true);
            const double to = end.Next(true);
            // Label and colour are taken even for a bar that is then dropped, which keeps the
            // lists in step with the bars. A date of 0 counts as missing.
            std::string label = labels.Next();
            std::string colour = colours.Next();
            if (from != 0 && to != 0) series.AddGantt(from, to, position, std::move(label), std::move(colour));
        }
    }
}

void AddPoints(TChartSeries& series, const TGraphValuesText& v, TGraphValueList& y, const TGraphSelector& select,
               TFillCounters& counters) {
    TGraphLabelList labels = TGraphLabelList::Resolve(v.labels, select);
    TGraphValueList x = TGraphValueList::Resolve(v.x, select);
    TGraphColourList colours = ResolveColours(v.colors, select);
    TGraphValueList y2 = TGraphValueList::Resolve(v.y2, select);
    TGraphValueList x2 = TGraphValueList::Resolve(v.x2, select);
    // The longest of y, labels and x decides, with at least one point: 3 y values and 5 labels
    // give 5 points. Colours, x2 and y2 do not add points.
    const size_t points = std::max({size_t{1}, y.count(), labels.count(), x.count()});
    Raise(counters.maxPoints, points);
    const bool hDate = series.HorizontalAxisIsDateTime();
    const bool vDate = series.VerticalAxisIsDateTime();
    for (size_t i = 0; i < points; ++i) {
        const double value = y.Next(vDate);
        std::string label = labels.Next();
        std::string colour = colours.Next();
        // Without x the value goes in alone, whatever the series kind. With x, an arrow lacking x2
        // or y2, a Gantt lacking x2 or a bubble lacking y2 falls through to a plain x/y point.
        if (!x.given()) {
            series.AddValue(value, std::move(label), std::move(colour));
        } else if (x2.given() && y2.given() && series.Kind == TSeriesKind::Arrow) {
            const double x0 = x.Next(hDate);
            const double x1 = x2.Next(hDate);
            series.AddArrow(x0, value, x1, y2.Next(vDate), std::move(label), std::move(colour));
        } else if (x2.given() && series.Kind == TSeriesKind::Gantt) {
            const double from = x.Next(true);
            const double to = x2.Next(true);
            if (from != 0 && to != 0) series.AddGantt(from, to, value, std::move(label), std::move(colour));
        } else if (y2.given() && series.Kind == TSeriesKind::Bubble) {
            const double at = x.Next(hDate);
            series.AddBubble(at, value, y2.Next(vDate), std::move(label));
        } else {
            series.AddXY(x.Next(hDate), value, std::move(label), std::move(colour));
        }
    }
}

void FillSeries(TChartSeries& series, const TGraphValuesText& v, const TGraphSelector& select, TFillCounters& counters) {
    TGraphValueList y = TGraphValueList::Resolve(v.y, select);
    if (!y.given()) return;
    if (y.kind() == TGraphValueList::Null) return AddNullPoints(series, v, select, counters);
    // Has to precede the Gantt branch, which returns without counting rows for the automatic
    // height.
    if (y.isNodes() && series.IsHorizBarOrGantt()) Raise(counters.maxRows, y.count());
    if (y.isNodes() && series.Kind == TSeriesKind::Gantt) return AddGanttRows(series, v, y, counters);
    AddPoints(series, v, y, select, counters);
}

// A picture side in pixels, bounded so that large factors cannot overflow.
int PictureSide(double pixels) { return static_cast<int>(std::clamp(pixels, 1.0, 1e6)); }

// Looks at the text alone: refuses an empty name, a leading slash or backslash, a colon in second
// place and any ".." component. "a/../b" is refused, "a..b" passes. Both separators count on every
// platform.
bool SafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.size() > 1 && name[1] == ':') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::filesystem::path PictureFile(const std::string& folder, const std::string& name) {
    if (!SafeRelativeName(name)) throw EGraphError("Bad picture name: " + name);
    std::filesystem::path dir(folder);
    // An empty folder skips this check, and the name is then relative to the current directory.
    if (!folder.empty() && !std::filesystem::is_directory(dir)) throw EGraphError("Folder not found: " + folder);
    return dir / name;
}

}  // namespace

TChartModel BuildGraphChart(const TGraphTemplateData& data, const XmlDocument* document) {
    TChartModel chart = ChartFromComponentText(data.ChartText);
    const TGraphSelector select = [document](std::string_view xpath) -> std::vector<XmlNode> {
        // Raised when a path is evaluated, not up front, so a template of constants works without
        // a document.
        if (!document) throw EGraphError("The graph has no data document.");
        return document->select(xpath);
    };
    TFillCounters counters;
    for (TChartSeries& series : chart.Series)
        for (const TGraphValuesText& values : data.ValuesOf(series.Name)) FillSeries(series, values, select, counters);
    // Runs after the loop, since a function may read a series that stands later in the chart.
    ComputeChartFunctions(chart);
    const TChartLayout layout = ChartLayout(chart);
    // Width minus plotWidth is what the margins, labels and legend take. With width 400, plot 210,
    // a factor of 20 and 12 points, the picture becomes 400 - 210 + 240 = 430, leaving 20 pixels a
    // point.
    if (data.AutoWidthMult > 0)
        chart.Width = PictureSide(chart.Width - layout.plotWidth + double(data.AutoWidthMult) * counters.maxPoints);
    if (data.AutoHeightMult > 0)
        chart.Height = PictureSide(chart.Height - layout.plotHeight + double(data.AutoHeightMult) * counters.maxRows);
    return chart;
}

void TGraphEngine::Render() {
    resultName_.clear();
    try {
        RenderOrThrow();
    } catch (...) {
        // Drawing ends silently: no picture, no result name.
        resultName_.clear();
    }
}

void TGraphEngine::RenderOrThrow() {
    std::optional<XmlDocument> document;
    if (SourceXMLStream) document = XmlDocument::LoadMemory(*SourceXMLStream, "graph data");
    else if (!SourceXMLFile.empty()) document = XmlDocument::LoadFile(SourceXMLFile);
    const TGraphTemplateData data = ReadGraphTemplateData(SourceTemplateStream);
    const TChartModel chart = BuildGraphChart(data, document ? &*document : nullptr);
    // The picture is complete before a target is touched, so an error in reading or drawing leaves
    // an earlier file as it was.
    const std::string picture = ChartToSvg(chart);
    // A file name wins over the stream. Without one, the stream wins over the folder, and a folder
    // alone gets a file named after the template header.
    if (!ResultEMFFile.empty()) {
        WriteFileAtomic(PictureFile(ResultEMFFolder, ResultEMFFile), picture);
    } else if (!ResultEMFFolder.empty() && !ResultEMFStream) {
        WriteFileAtomic(PictureFile(ResultEMFFolder, data.HeaderName + kGraphPictureExt), picture);
    } else if (ResultEMFStream) {
        *ResultEMFStream = picture;
    }
    // Set last, so a name in ResultName means that the write above did not raise.
    resultName_ = data.HeaderName;
}

}  // namespace kx
