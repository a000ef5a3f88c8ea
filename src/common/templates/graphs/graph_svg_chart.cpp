/*
 * Draws a chart model as SVG text. ChartLayout reserves bands for titles, labels and legend, and
 * the rest is the plot. TChartPainter first measures the ranges of the visible series, then maps
 * data to pixels through X and Y while it paints axes, series and legend. Measuring has to come
 * first, because the ranges and the number of bar series set the scale and the bar widths.
 * PointColour is shared by shapes and legend, so that both show the same colours.
 */
#include "common/templates/graphs/graph_svg_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "common/templates/graphs/graph_svg_writer.h"
#include "common/text/time_utils.h"

namespace kx {

namespace {

// Sizes in pixels of the bands around the plot. ChartLayout subtracts them and the painter places
// text in them, so a change here moves both, and the automatic picture size as well.
constexpr double kMargin = 10;
constexpr double kTitleHeight = 24;
constexpr double kAxisLabelWidth = 50;
constexpr double kAxisLabelHeight = 24;
constexpr double kAxisTitleSize = 16;
constexpr double kLegendWidth = 120;
constexpr double kLegendRow = 16;
constexpr int kTicks = 8;  // about this many steps on a value axis
const std::string kAxisColour = "#808080";

bool Drawn(const TChartSeries& s) { return s.Visible; }

// Also decides in ChartLayout whether the legend band is reserved: with no visible series the plot
// takes over that width.
bool HasLegend(const TChartModel& chart) {
    return chart.LegendVisible && std::any_of(chart.Series.begin(), chart.Series.end(), Drawn);
}

// A range on one axis of the plot.
struct TRange {
    // Starts inverted, so the first value sets both ends and min > max marks a range without
    // values.
    double min = std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::lowest();

    void Add(double v) {
        // One NaN or infinity would otherwise spoil the scale for the whole axis.
        if (!std::isfinite(v)) return;
        min = std::min(min, v);
        max = std::max(max, v);
    }
    bool Empty() const { return min > max; }
    // Makes the range usable for division and has to run before X, Y or Span are relied on. No
    // values give 0 to 1 before padding; a lone 7 without padding becomes 6 to 8, while padding of
    // 0.5 gives 6.5 to 7.5.
    void Settle(double padding) {
        if (Empty()) {
            min = 0;
            max = 1;
        }
        min -= padding;
        max += padding;
        if (max - min < 1e-12) {
            min -= 1;
            max += 1;
        }
    }
    double Span() const { return max - min; }
};

// One point of a series on the plot plane: h along the horizontal axis, v
// along the vertical one (position and value swap for horizontal bars).
struct TPlane {
    double h;
    double v;
};

// About kTicks values at round steps (1, 2 or 5 times a power of ten; whole
// days on a date-time axis) inside the range.
std::vector<double> Ticks(const TRange& range, bool dateTime) {
    // For 0 to 100, rough is 12.5 and power 10; 10 is too small, so the step becomes 20 and the
    // ticks are 0, 20 ... 100. For 0 to 35, rough is 4.375 and the step climbs 1, 2, 5.
    const double rough = range.Span() / kTicks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double factor : {2.0, 5.0, 10.0})
        if (step < rough) step = power * factor;
    // Labels show dates without a time, so steps below a day would repeat them: over 3 days the
    // step of 0.5 becomes 1.
    if (dateTime) step = std::max(1.0, std::round(step));
    std::vector<double> ticks;
    // The slack of a billionth of a step keeps ticks at the range's ends despite rounding errors,
    // and a sum that lands next to zero is stored as exactly 0.
    for (double t = std::ceil(range.min / step - 1e-9) * step; t <= range.max + step * 1e-9; t += step)
        ticks.push_back(std::abs(t) < step * 1e-9 ? 0 : t);
    return ticks;
}

bool SwapsAxes(const TChartSeries& s) { return s.IsHorizBarOrGantt(); }

// The index stands in for a missing x, so a null point still takes up its place. For a horizontal
// bar of value 7 at index 2 the result is h 7, v 2. Gantt points already hold time in x and row in
// y and must not be swapped, although SwapsAxes is true for them.
TPlane PlaneOf(const TChartSeries& s, const TChartPoint& p, size_t index) {
    const double position = p.hasX ? p.x : static_cast<double>(index);
    if (s.Kind == TSeriesKind::Gantt) return {p.x, p.y};
    if (SwapsAxes(s)) return {p.y, position};
    return {position, p.y};
}

// Paints one chart once: Measure and PaintSeries count up fields that are not reset, so a second
// Paint on the same object would place bars wrongly.
class TChartPainter {
public:
    explicit TChartPainter(const TChartModel& chart)
        : chart_(chart), layout_(ChartLayout(chart)), svg_(chart.Width, chart.Height) {}

    std::string Paint() {
        // SVG paints in document order, later shapes over earlier ones, so the background comes
        // first and the series lie on top of the grid lines.
        svg_.Tag("background").Rect(0, 0, chart_.Width, chart_.Height, Filled(chart_.BackColour));
        PaintTitle();
        svg_.Tag("plot-area").Rect(layout_.plotLeft, layout_.plotTop, layout_.plotWidth, layout_.plotHeight,
                                   Filled("#FFFFFF", kAxisColour));
        // Fills h_, v_, categories_ and the bar counts that the painting below reads.
        Measure();
        if (HasAxes()) PaintAxes();
        for (size_t i = 0; i < chart_.Series.size(); ++i)
            if (Drawn(chart_.Series[i])) PaintSeries(i);
        if (HasLegend(chart_)) PaintLegend();
        return svg_.Finish();
    }

private:
    // A chart of pies alone gets no axes; one visible series of another kind is enough to bring
    // them back.
    bool HasAxes() const {
        return std::any_of(chart_.Series.begin(), chart_.Series.end(),
                           [](const TChartSeries& s) { return Drawn(s) && s.Kind != TSeriesKind::Pie; });
    }

    void PaintTitle() {
        if (chart_.Title.empty()) return;
        TSvgText style;
        style.size = 13;
        style.anchor = "middle";
        svg_.Tag("title").Text({chart_.Width / 2.0, kMargin + 14}, chart_.Title, style);
    }

    // The ranges of both axes and the count of bar series side by side.
    void Measure() {
        bool vBars = false;
        bool hBars = false;
        for (const TChartSeries& s : chart_.Series) {
            if (!Drawn(s) || s.Kind == TSeriesKind::Pie) continue;
            // Counts visible series, not points, to split the width at one position between them.
            if (s.Kind == TSeriesKind::Bar) vBars = true, ++barSeries_;
            if (s.Kind == TSeriesKind::HorizBar) hBars = true, ++hBarSeries_;
            // Bars and areas are drawn from a baseline at 0, so 0 has to lie within the range:
            // values 40 to 50 give an axis from 0 to 50.
            const bool fromZero = s.Kind == TSeriesKind::Bar || s.Kind == TSeriesKind::HorizBar || s.Kind == TSeriesKind::Area;
            for (size_t i = 0; i < s.Points.size(); ++i) {
                const TChartPoint& p = s.Points[i];
                if (p.isNull) continue;
                const TPlane at = PlaneOf(s, p, i);
                h_.Add(at.h);
                v_.Add(at.v);
                // The far end of arrows and Gantt bars and the vertical extent of bubbles count
                // too, or they would reach outside the plot.
                if (s.Kind == TSeriesKind::Arrow) h_.Add(p.x2), v_.Add(p.y2);
                if (s.Kind == TSeriesKind::Gantt) h_.Add(p.x2);
                if (s.Kind == TSeriesKind::Bubble) v_.Add(p.y + p.y2), v_.Add(p.y - p.y2);
                if (fromZero) (SwapsAxes(s) ? h_ : v_).Add(0);
            }
        }
        // True with vertical bars, or when some visible unswapped series has no point with its own
        // x; the horizontal axis then shows labels instead of numbers.
        categories_ = vBars || std::any_of(chart_.Series.begin(), chart_.Series.end(), [](const TChartSeries& s) {
                          return Drawn(s) && !SwapsAxes(s) && s.Kind != TSeriesKind::Pie &&
                                 std::none_of(s.Points.begin(), s.Points.end(), [](const TChartPoint& p) { return p.hasX; });
                      });
        // Half a unit at both ends gives the outermost bars room: three bars at 0, 1, 2 get the
        // range -0.5 to 2.5. The vertical axis needs the same for rows of bars.
        h_.Settle(vBars ? 0.5 : 0);
        v_.Settle(hBars || HasGantt() ? 0.5 : 0);
    }

    bool HasGantt() const {
        return std::any_of(chart_.Series.begin(), chart_.Series.end(),
                           [](const TChartSeries& s) { return Drawn(s) && s.Kind == TSeriesKind::Gantt; });
    }

    // With plotLeft 60, plotWidth 210 and a range of 0 to 10, the value 5 lands at 60 + 0.5 * 210
    // = 165.
    double X(double h) const { return layout_.plotLeft + (h - h_.min) / h_.Span() * layout_.plotWidth; }
    // Subtracted from the bottom edge because SVG's y grows downwards while values grow upwards.
    double Y(double v) const { return layout_.plotTop + layout_.plotHeight - (v - v_.min) / v_.Span() * layout_.plotHeight; }
    // Pixels per data unit. Bar widths build on it, taking neighbouring positions to be 1 apart.
    double UnitWidth() const { return layout_.plotWidth / h_.Span(); }
    double UnitHeight() const { return layout_.plotHeight / v_.Span(); }

    // The axis is shared, so one visible date-time series turns the labels into dates for the
    // others too.
    bool HorizontalDateTime() const {
        return std::any_of(chart_.Series.begin(), chart_.Series.end(), [](const TChartSeries& s) {
            return Drawn(s) && (s.Kind == TSeriesKind::Gantt || s.HorizontalAxisIsDateTime());
        });
    }
    bool VerticalDateTime() const {
        return std::any_of(chart_.Series.begin(), chart_.Series.end(),
                           [](const TChartSeries& s) { return Drawn(s) && s.VerticalAxisIsDateTime(); });
    }

    static std::string TickText(double value, bool dateTime) {
        if (dateTime) return DateTimeToIsoStr("yyyy-mm-dd", value);
        // At most two decimals: 1.236 is shown as 1.24.
        return FloatToDotStr(std::round(value * 100) / 100);
    }

    // The label of a category: the first series' label at that place.
    std::string CategoryLabel(size_t index, bool swapped) const {
        // Hidden series and empty labels are passed over, so a later series can name a place the
        // first leaves blank. swapped picks horizontal bars and Gantt or the other kinds, whose
        // indexes belong to different axes.
        for (const TChartSeries& s : chart_.Series)
            if (Drawn(s) && SwapsAxes(s) == swapped && index < s.Points.size() && !s.Points[index].label.empty())
                return s.Points[index].label;
        return {};
    }

    void PaintAxes() {
        svg_.Tag("axes").BeginGroup();
        const double bottom = layout_.plotTop + layout_.plotHeight;
        TSvgText style;
        style.size = 10;
        style.anchor = "middle";
        if (categories_ && !SwapsAxesOnly()) {
            // Rounding up skips the padding: from -0.5 to 2.5 the places are 0, 1 and 2, which
            // also keeps the cast to an index from going negative.
            for (double c = std::ceil(h_.min); c <= h_.max; c += 1)
                svg_.Text({X(c), bottom + 14}, CategoryLabel(static_cast<size_t>(c), false), style);
        } else {
            for (const double value : Ticks(h_, HorizontalDateTime())) {
                svg_.Text({X(value), bottom + 14}, TickText(value, HorizontalDateTime()), style);
            }
        }
        style.anchor = "end";
        // Rows are named by their labels when every visible series other than pies is a horizontal
        // bar; a visible Gantt series brings back value ticks.
        const bool rowLabels = SwapsAxesOnly() && !HasGantt();
        if (rowLabels) {
            for (double c = std::ceil(v_.min); c <= v_.max; c += 1)
                svg_.Text({layout_.plotLeft - 4, Y(c) + 4}, CategoryLabel(static_cast<size_t>(c), true), style);
        } else {
            for (const double value : Ticks(v_, VerticalDateTime())) {
                svg_.Line({layout_.plotLeft, Y(value)}, {layout_.plotLeft + layout_.plotWidth, Y(value)},
                          Stroked("#E0E0E0"));
                svg_.Text({layout_.plotLeft - 4, Y(value) + 4}, TickText(value, VerticalDateTime()), style);
            }
        }
        PaintAxisTitles();
        svg_.EndGroup();
    }

    void PaintAxisTitles() {
        TSvgText style;
        style.anchor = "middle";
        if (!chart_.BottomAxisTitle.empty())
            svg_.Tag("bottom-axis-title")
                .Text({layout_.plotLeft + layout_.plotWidth / 2, layout_.plotTop + layout_.plotHeight + kAxisLabelHeight + 10},
                      chart_.BottomAxisTitle, style);
        // Both titles share this style, so the rotation may be set only after the bottom title is
        // drawn.
        style.rotation = -90;
        if (!chart_.LeftAxisTitle.empty())
            svg_.Tag("left-axis-title")
                .Text({kMargin + 10, layout_.plotTop + layout_.plotHeight / 2}, chart_.LeftAxisTitle, style);
    }

    // False as soon as one visible series keeps the normal axes, and also when there is nothing
    // but pies: a horizontal bar beside a line gives false.
    bool SwapsAxesOnly() const {
        bool any = false;
        for (const TChartSeries& s : chart_.Series) {
            if (!Drawn(s) || s.Kind == TSeriesKind::Pie) continue;
            if (!SwapsAxes(s)) return false;
            any = true;
        }
        return any;
    }

    // Each series gets a group under its own name. The bar counters advance here, in series order
    // and past hidden series, which gives each bar series its place within the slots counted by
    // Measure.
    void PaintSeries(size_t index) {
        const TChartSeries& s = chart_.Series[index];
        svg_.Tag(s.Name, "series").BeginGroup();
        switch (s.Kind) {
            case TSeriesKind::Bar: PaintBars(index, barIndex_++); break;
            case TSeriesKind::HorizBar: PaintHorizBars(index, hBarIndex_++); break;
            case TSeriesKind::Line:
            case TSeriesKind::FastLine: PaintLine(index, false); break;
            case TSeriesKind::Area: PaintLine(index, true); break;
            case TSeriesKind::Point: PaintMarks(index, "point"); break;
            case TSeriesKind::Bubble: PaintBubbles(index); break;
            case TSeriesKind::Arrow: PaintArrows(index); break;
            case TSeriesKind::Gantt: PaintGantt(index); break;
            case TSeriesKind::Shape: PaintShape(index); break;
            case TSeriesKind::Pie: PaintPie(index); break;
        }
        svg_.EndGroup();
    }

    // TeeChart's marks: the point's label, else its value.
    void PaintMark(const TChartPoint& p, TSvgPoint at, std::string_view anchor = "middle") {
        TSvgText style;
        style.size = 9;
        style.anchor = anchor;
        // The value is p.y even for horizontal bars, since the axes are swapped in PlaneOf and not
        // in the point.
        svg_.Tag({}, "mark").Text(at, p.label.empty() ? TickText(p.y, false) : p.label, style);
    }

    void PaintBars(size_t index, int place) {
        const TChartSeries& s = chart_.Series[index];
        // Bars fill 70% of a unit and the rest is the gap. With 210 pixels for three positions a
        // unit is 70, so two series get 24.5 each: the first starts 24.5 left of the centre, the
        // second at the centre.
        const double slot = UnitWidth() * 0.7 / std::max(1, barSeries_);
        for (size_t i = 0; i < s.Points.size(); ++i) {
            const TChartPoint& p = s.Points[i];
            if (p.isNull) continue;
            const TPlane at = PlaneOf(s, p, i);
            const double left = X(at.h) - UnitWidth() * 0.35 + slot * place;
            // A negative bar hangs from the baseline, so the upper of the two edges is the top; an
            // SVG rectangle takes no negative height.
            const double top = std::min(Y(at.v), Y(0));
            svg_.Tag({}, "bar").Rect(left, top, slot, std::abs(Y(at.v) - Y(0)),
                                     Filled(PointColour(chart_, index, i), "#000000", 0.5));
            // The label stands above a positive bar and below a negative one, 11 pixels down to
            // leave room for its text height.
            if (s.MarksVisible) PaintMark(p, {left + slot / 2, at.v < 0 ? Y(at.v) + 11 : Y(at.v) - 3});
        }
    }

    void PaintHorizBars(size_t index, int place) {
        const TChartSeries& s = chart_.Series[index];
        const double slot = UnitHeight() * 0.7 / std::max(1, hBarSeries_);
        for (size_t i = 0; i < s.Points.size(); ++i) {
            const TChartPoint& p = s.Points[i];
            if (p.isNull) continue;
            const TPlane at = PlaneOf(s, p, i);
            // Pixels grow downwards, so the first series gets the topmost slot of its row.
            const double top = Y(at.v) - UnitHeight() * 0.35 + slot * place;
            const double left = std::min(X(at.h), X(0));
            svg_.Tag({}, "bar").Rect(left, top, std::abs(X(at.h) - X(0)), slot,
                                     Filled(PointColour(chart_, index, i), "#000000", 0.5));
            if (s.MarksVisible)
                PaintMark(p, {at.h < 0 ? X(at.h) - 3 : X(at.h) + 3, top + slot / 2 + 3}, at.h < 0 ? "end" : "start");
        }
    }

    void PaintLine(size_t index, bool area) {
        const TChartSeries& s = chart_.Series[index];
        // An index past the last point makes PointColour skip point colours and give the colour of
        // the series.
        const std::string colour = PointColour(chart_, index, std::numeric_limits<size_t>::max());
        std::vector<TSvgPoint> run;
        // Draws the points gathered since the last gap and starts anew. A run of one point has no
        // line or area.
        auto flush = [&] {
            if (run.size() > 1 && area) {
                std::vector<TSvgPoint> shape = run;
                // Two corners on the baseline, below the last and then the first point, close the
                // outline in drawing order.
                shape.push_back({run.back().x, Y(0)});
                shape.push_back({run.front().x, Y(0)});
                svg_.Tag({}, "area").Polygon(shape, Filled(colour, "#000000", 0.5));
            } else if (run.size() > 1) {
                svg_.Tag({}, "line").Polyline(run, Stroked(colour, 2));
            }
            run.clear();
        };
        for (size_t i = 0; i < s.Points.size(); ++i) {
            const TChartPoint& p = s.Points[i];
            if (p.isNull) {
                // A null point breaks the line instead of being bridged: values 1, 2, null, 4, 5
                // give two separate lines.
                flush();
                continue;
            }
            const TPlane at = PlaneOf(s, p, i);
            run.push_back({X(at.h), Y(at.v)});
        }
        // The last run has no null point after it to end it.
        flush();
        // Drawn after the line so that the dots lie on top; a lone point between two gaps shows up
        // just as its dot.
        if (!area) PaintMarks(index, "point", 2.5);
    }

    void PaintMarks(size_t index, std::string_view className, double radius = 4) {
        const TChartSeries& s = chart_.Series[index];
        for (size_t i = 0; i < s.Points.size(); ++i) {
            const TChartPoint& p = s.Points[i];
            if (p.isNull) continue;
            const TPlane at = PlaneOf(s, p, i);
            svg_.Tag({}, className).Circle({X(at.h), Y(at.v)}, radius, Filled(PointColour(chart_, index, i)));
            if (s.MarksVisible) PaintMark(p, {X(at.h), Y(at.v) - radius - 3});
        }
    }

    void PaintBubbles(size_t index) {
        const TChartSeries& s = chart_.Series[index];
        for (size_t i = 0; i < s.Points.size(); ++i) {
            const TChartPoint& p = s.Points[i];
            if (p.isNull) continue;
            // The radius is in units of the vertical axis, matching the y plus and minus y2 that
            // Measure adds to the range. At 2 pixels a unit, a radius of 10 is drawn as 20.
            svg_.Tag({}, "bubble").Circle({X(p.x), Y(p.y)}, std::abs(p.y2) * UnitHeight(),
                                          Filled(PointColour(chart_, index, i), "#000000", 0.5));
        }
    }

    void PaintArrows(size_t index) {
        const TChartSeries& s = chart_.Series[index];
        for (size_t i = 0; i < s.Points.size(); ++i) {
            const TChartPoint& p = s.Points[i];
            const std::string colour = PointColour(chart_, index, i);
            const TSvgPoint from{X(p.x), Y(p.y)};
            const TSvgPoint to{X(p.x2), Y(p.y2)};
            // The head is a triangle with its tip on the end point. Its two sides run 8 pixels
            // back, 0.4 radians (about 23 degrees) either side of the shaft, at the same size
            // however long the arrow is.
            const double angle = std::atan2(to.y - from.y, to.x - from.x);
            const double head = 8;
            const TSvgPoint left{to.x - head * std::cos(angle - 0.4), to.y - head * std::sin(angle - 0.4)};
            const TSvgPoint right{to.x - head * std::cos(angle + 0.4), to.y - head * std::sin(angle + 0.4)};
            svg_.BeginGroup();
            svg_.Tag({}, "arrow").Line(from, to, Stroked(colour, 1.5));
            svg_.Polygon({to, left, right}, Filled(colour));
            svg_.EndGroup();
        }
    }

    void PaintGantt(size_t index) {
        const TChartSeries& s = chart_.Series[index];
        // Rows are 1 apart, so 60% of a unit centred on the row leaves a gap between neighbours.
        const double height = UnitHeight() * 0.6;
        for (size_t i = 0; i < s.Points.size(); ++i) {
            const TChartPoint& p = s.Points[i];
            // Taking the smaller end and the absolute width lets a bar with its end before its
            // start still be drawn.
            const double left = std::min(X(p.x), X(p.x2));
            svg_.Tag({}, "gantt").Rect(left, Y(p.y) - height / 2, std::abs(X(p.x2) - X(p.x)), height,
                                       Filled(PointColour(chart_, index, i), "#000000", 0.5));
        }
    }

    void PaintShape(size_t index) {
        const TChartSeries& s = chart_.Series[index];
        // Local ranges collect the box around the points. They are not settled, as padding would
        // enlarge the shape.
        TRange h, v;
        for (size_t i = 0; i < s.Points.size(); ++i) {
            const TPlane at = PlaneOf(s, s.Points[i], i);
            h.Add(at.h);
            v.Add(at.v);
        }
        if (h.Empty()) return;
        // v.max gives the top edge, because Y turns the axis over.
        svg_.Tag({}, "shape").Rect(X(h.min), Y(v.max), X(h.max) - X(h.min), Y(v.min) - Y(v.max),
                                   Filled(PointColour(chart_, index, std::numeric_limits<size_t>::max()), "#000000"));
    }

    void PaintPie(size_t index) {
        const TChartSeries& s = chart_.Series[index];
        double total = 0;
        for (const TChartPoint& p : s.Points)
            if (!p.isNull) total += std::abs(p.y);
        // Guards the division below; a pie without values draws nothing.
        if (total <= 0) return;
        const TSvgPoint centre{layout_.plotLeft + layout_.plotWidth / 2, layout_.plotTop + layout_.plotHeight / 2};
        const double radius = std::max(0.0, std::min(layout_.plotWidth, layout_.plotHeight) / 2 - 4);
        // Starts at twelve o'clock; with y growing downwards, growing angles run clockwise.
        double angle = -std::numbers::pi / 2;
        for (size_t i = 0; i < s.Points.size(); ++i) {
            const TChartPoint& p = s.Points[i];
            // Skipped points still use up their index, so the other slices keep the colours the
            // legend shows.
            if (p.isNull || p.y == 0) continue;
            // Shares go by absolute value: 1 and 3 give a quarter turn and three quarters.
            const double sweep = std::abs(p.y) / total * 2 * std::numbers::pi;
            const TSvgStyle style = Filled(PointColour(chart_, index, i), "#000000", 0.5);
            // An SVG arc whose ends coincide draws nothing, so a slice that fills the pie becomes
            // a circle; no other slice can have a visible share.
            if (sweep >= 2 * std::numbers::pi - 1e-9) {
                svg_.Tag({}, "slice").Circle(centre, radius, style);
                break;
            }
            const TSvgPoint a{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
            const TSvgPoint b{centre.x + radius * std::cos(angle + sweep), centre.y + radius * std::sin(angle + sweep)};
            // Centre, line to the start, arc to the end, back to the centre. The large-arc flag is
            // 1 for more than half a turn, as for the three-quarter slice; otherwise the shorter
            // way round would be drawn.
            const std::string d = "M" + SvgNumber(centre.x) + "," + SvgNumber(centre.y) + " L" + SvgNumber(a.x) + "," +
                                  SvgNumber(a.y) + " A" + SvgNumber(radius) + "," + SvgNumber(radius) + " 0 " +
                                  (sweep > std::numbers::pi ? "1" : "0") + ",1 " + SvgNumber(b.x) + "," + SvgNumber(b.y) + " Z";
            svg_.Tag({}, "slice").Path(d, style);
            if (s.MarksVisible) {
                // The mark sits on the slice's middle line, at 70% of the radius.
                const double middle = angle + sweep / 2;
                PaintMark(p, {centre.x + radius * 0.7 * std::cos(middle), centre.y + radius * 0.7 * std::sin(middle) + 3});
            }
            angle += sweep;
        }
    }

    // One entry per series, or per point when the only series colours each
    // point (a pie).
    void PaintLegend() {
        std::vector<std::pair<std::string, std::string>> entries;
        std::vector<size_t> shown;
        for (size_t i = 0; i < chart_.Series.size(); ++i)
            if (Drawn(chart_.Series[i])) shown.push_back(i);
        if (shown.size() == 1 && chart_.Series[shown[0]].ColorEachPoint) {
            const TChartSeries& s = chart_.Series[shown[0]];
            // Null points get no entry, but the colour goes by the point's own index, as in the
            // drawing.
            for (size_t i = 0; i < s.Points.size(); ++i)
                if (!s.Points[i].isNull) entries.emplace_back(s.Points[i].label, PointColour(chart_, shown[0], i));
        } else {
            // i is the place in the whole chart, hidden series included, so hiding a series does
            // not shift the automatic colours of the others.
            for (size_t i : shown) {
                const TChartSeries& s = chart_.Series[i];
                entries.emplace_back(s.Title.empty() ? s.Name : s.Title,
                                     PointColour(chart_, i, std::numeric_limits<size_t>::max()));
            }
        }
        // Starts 8 pixels right of the plot: with width 400 the plot ends at 270 and the legend
        // begins at 278.
        const double left = chart_.Width - kMargin - kLegendWidth + 8;
        double top = layout_.plotTop;
        TSvgText style;
        style.size = 10;
        svg_.Tag("legend").BeginGroup();
        for (const auto& [text, colour] : entries) {
            // Entries that would run over the bottom of the picture are left out.
            if (top + kLegendRow > chart_.Height) break;
            svg_.Tag({}, "legend-mark").Rect(left, top + 3, 10, 10, Filled(colour, "#000000", 0.5));
            svg_.Text({left + 14, top + 12}, text, style);
            top += kLegendRow;
        }
        svg_.EndGroup();
    }

    // Held by reference, so the chart has to outlive the painter.
    const TChartModel& chart_;
    TChartLayout layout_;
    TSvgWriter svg_;
    TRange h_;
    TRange v_;
    bool categories_ = false;
    // Visible series of vertical and horizontal bars, counted by Measure; barIndex_ and hBarIndex_
    // are the places of the next one to paint.
    int barSeries_ = 0;
    int hBarSeries_ = 0;
    int barIndex_ = 0;
    int hBarIndex_ = 0;
};

}  // namespace

// BuildGraphChart uses the same figures to size the picture. A 400 by 250 chart with a legend and
// no titles gives plotLeft 60, plotTop 10, width 400 - 60 - 130 = 210 and height 250 - 10 - 10 -
// 24 = 206.
TChartLayout ChartLayout(const TChartModel& chart) {
    TChartLayout layout;
    layout.plotLeft = kMargin + kAxisLabelWidth + (chart.LeftAxisTitle.empty() ? 0 : kAxisTitleSize);
    layout.plotTop = kMargin + (chart.Title.empty() ? 0 : kTitleHeight);
    const double right = kMargin + (HasLegend(chart) ? kLegendWidth : 0);
    layout.plotWidth = chart.Width - layout.plotLeft - right;
    layout.plotHeight = chart.Height - layout.plotTop - kMargin - kAxisLabelHeight -
                        (chart.BottomAxisTitle.empty() ? 0 : kAxisTitleSize);
    return layout;
}

// The point's own colour wins, then the automatic colour by point if ColorEachPoint is set, then
// the series' colour, then the automatic one by series. seriesIndex has to be valid; pointIndex
// may lie past the end and then asks for the series' colour.
std::string PointColour(const TChartModel& chart, size_t seriesIndex, size_t pointIndex) {
    const TChartSeries& s = chart.Series[seriesIndex];
    if (pointIndex < s.Points.size()) {
        if (!s.Points[pointIndex].colour.empty()) return s.Points[pointIndex].colour;
        if (s.ColorEachPoint) return AutomaticColour(pointIndex);
    }
    return s.Colour.empty() ? AutomaticColour(seriesIndex) : s.Colour;
}

std::string ChartToSvg(const TChartModel& chart) { return TChartPainter(chart).Paint(); }

}  // namespace kx
