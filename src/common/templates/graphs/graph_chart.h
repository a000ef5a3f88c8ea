#pragma once
// The chart model of graph templates: what the stored chart definition (the
// component text of a chart and its series) says, in a form of our own that
// the SVG drawing reads. Only the chart classes of graph templates are known;
// any other class makes the definition unusable.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/component_text.h"
#include "common/logging/errors.h"

namespace kx {

class EGraphError : public EKxError {
public:
    using EKxError::EKxError;
};

enum class TSeriesKind { Line, Bar, HorizBar, Area, Point, Pie, FastLine, Shape, Gantt, Arrow, Bubble };
enum class TChartFunction { None, Add, Subtract, Multiply, Divide, High, Low, Average };

struct TChartPoint {
    double x = 0;
    double y = 0;
    bool hasX = false;
    bool isNull = false;
    std::string label;
    std::string colour;  // "#rrggbb"; empty: the series' automatic colour
    // Arrow: the end point; Gantt: x2 is the bar's end; Bubble: y2 is the radius.
    double x2 = 0;
    double y2 = 0;
};

struct TChartSeries {
    std::string Name;  // component name
    TSeriesKind Kind = TSeriesKind::Line;
    std::string Title;
    std::string Colour;  // "#rrggbb"; empty: by the series' place
    bool ColorEachPoint = false;
    bool Visible = true;
    bool MarksVisible = false;  // the label (else the value) beside every point
    bool XDateTime = false;
    bool YDateTime = false;
    TChartFunction Function = TChartFunction::None;
    std::vector<std::string> DataSources;  // series names a function reads
    std::vector<TChartPoint> Points;

    void AddValue(double y, std::string label, std::string colour);
    void AddXY(double x, double y, std::string label, std::string colour);
    void AddNull(std::string label);
    void AddArrow(double x0, double y0, double x1, double y1, std::string label, std::string colour);
    void AddBubble(double x, double y, double radius, std::string label);
    void AddGantt(double start, double end, double y, std::string label, std::string colour);

    // The series' axes: for a horizontal bar series the values run along
    // the horizontal axis.
    bool HorizontalAxisIsDateTime() const;
    bool VerticalAxisIsDateTime() const;
    bool IsHorizBarOrGantt() const { return Kind == TSeriesKind::HorizBar || Kind == TSeriesKind::Gantt; }
};

struct TChartModel {
    int Width = 400;
    int Height = 250;
    std::string Title;
    std::string LeftAxisTitle;
    std::string BottomAxisTitle;
    bool LegendVisible = true;
    std::string BackColour = "#FFFFFF";
    std::vector<TChartSeries> Series;

    TChartSeries* FindSeries(std::string_view name);
};

// The chart of a stored definition; EGraphError for a text that is no chart
// (EComponentTextError for one that is no component text).
TChartModel ChartFromComponentText(std::string_view text);
TChartModel ChartFromComponent(const TComponentText& chart);

// Fills the points of the function series from their sources.
void ComputeChartFunctions(TChartModel& chart);

// The colour TeeChart gives the index-th series or point automatically.
std::string AutomaticColour(size_t index);

}  // namespace kx
