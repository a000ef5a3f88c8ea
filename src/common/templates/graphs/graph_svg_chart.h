#pragma once
// Draws a chart model as an SVG picture. The plot area is the chart's size
// less fixed margins (title, axis labels, legend), so that a wanted plot-area
// size gives the chart size (automatic sizing of graph templates).
#include <string>

#include "common/templates/graphs/graph_chart.h"

namespace kx {

struct TChartLayout {
    double plotLeft = 0;
    double plotTop = 0;
    double plotWidth = 0;
    double plotHeight = 0;
};

TChartLayout ChartLayout(const TChartModel& chart);

// The colour of a point as drawn: its own, else by the series' rules.
std::string PointColour(const TChartModel& chart, size_t seriesIndex, size_t pointIndex);

// The picture: the plot area is the rect with id "plot-area"; every series is
// a group with the series' name as id, its shapes carry the classes "bar",
// "gantt", "point", "bubble", "arrow", "slice", "line" or "area".
std::string ChartToSvg(const TChartModel& chart);

}  // namespace kx
