#include "common/templates/graphs/graph_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "common/text/colour_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

struct TClassEntry {
    std::string_view name;
    std::optional<TSeriesKind> series;
    TChartFunction function = TChartFunction::None;
};

// The chart classes a graph definition may hold besides TChart itself.
constexpr std::array<TClassEntry, 18> kClasses = {{
    {"TLineSeries", TSeriesKind::Line},
    {"TBarSeries", TSeriesKind::Bar},
    {"THorizBarSeries", TSeriesKind::HorizBar},
    {"TAreaSeries", TSeriesKind::Area},
    {"TPointSeries", TSeriesKind::Point},
    {"TPieSeries", TSeriesKind::Pie},
    {"TFastLineSeries", TSeriesKind::FastLine},
    {"TChartShape", TSeriesKind::Shape},
    {"TGanttSeries", TSeriesKind::Gantt},
    {"TArrowSeries", TSeriesKind::Arrow},
    {"TBubbleSeries", TSeriesKind::Bubble},
    {"TAddTeeFunction", std::nullopt, TChartFunction::Add},
    {"TSubtractTeeFunction", std::nullopt, TChartFunction::Subtract},
    {"TMultiplyTeeFunction", std::nullopt, TChartFunction::Multiply},
    {"TDivideTeeFunction", std::nullopt, TChartFunction::Divide},
    {"THighTeeFunction", std::nullopt, TChartFunction::High},
    {"TLowTeeFunction", std::nullopt, TChartFunction::Low},
    {"TAverageTeeFunction", std::nullopt, TChartFunction::Average},
}};

const TClassEntry& ClassEntry(const TComponentText& component) {
    for (const TClassEntry& entry : kClasses)
        if (SameTextAscii(entry.name, component.ClassName)) return entry;
    throw EGraphError("Class " + component.ClassName + " not found");
}

const TComponentValue* Value(const TComponentText& component, std::string_view name) {
    const TComponentProperty* property = component.FindProperty(name);
    return property ? &property->Value : nullptr;
}

int IntValue(const TComponentText& component, std::string_view name, int fallback) {
    const TComponentValue* v = Value(component, name);
    if (!v) return fallback;
    // Bounded: a picture side, not an overflow.
    constexpr double kLargest = 1e6;
    if (v->kind == TComponentValue::Integer) return static_cast<int>(std::clamp<double>(v->integer, -kLargest, kLargest));
    if (v->kind == TComponentValue::Float && std::isfinite(v->number))
        return static_cast<int>(std::clamp(v->number, -kLargest, kLargest));
    return fallback;
}

std::optional<double> NumberValue(const TComponentText& component, std::string_view name) {
    const TComponentValue* v = Value(component, name);
    if (v && v->kind == TComponentValue::Integer) return static_cast<double>(v->integer);
    if (v && v->kind == TComponentValue::Float) return v->number;
    return std::nullopt;
}

bool BoolValue(const TComponentText& component, std::string_view name, bool fallback) {
    const TComponentValue* v = Value(component, name);
    if (!v || v->kind != TComponentValue::Ident) return fallback;
    return SameTextAscii(v->text, "True");
}

std::string TextValue(const TComponentText& component, std::string_view name) {
    const TComponentValue* v = Value(component, name);
    return v ? v->AsText() : std::string();
}

// "#rrggbb" of a stored colour; empty for the automatic colour.
std::string ColourValue(const TComponentText& component, std::string_view name) {
    const TComponentValue* v = Value(component, name);
    if (!v) return {};
    std::optional<TColor> colour;
    if (v->kind == TComponentValue::Integer) colour = static_cast<TColor>(v->integer);
    if (v->kind == TComponentValue::Ident) colour = StringToColor(v->text);
    if (!colour || *colour == clNone || *colour == clDefault) return {};
    return ColorToHtml(ColorToRGB(*colour));
}

std::vector<std::string> SourceNames(const TComponentText& series) {
    const TComponentValue* v = Value(series, "DataSource");
    if (!v) v = Value(series, "DataSources");
    if (!v) return {};
    if (v->kind == TComponentValue::List) {
        std::vector<std::string> names;
        for (const TComponentValue& item : v->list) names.push_back(item.AsText());
        return names;
    }
    if (v->kind == TComponentValue::Set) return v->setItems;
    return {v->AsText()};
}

// A shape stores its rectangle as the corners X0, Y0, X1, Y1.
void AddShapeCorners(const TComponentText& component, TChartSeries& series) {
    const auto x0 = NumberValue(component, "X0");
    const auto y0 = NumberValue(component, "Y0");
    const auto x1 = NumberValue(component, "X1");
    const auto y1 = NumberValue(component, "Y1");
    if (!x0 || !y0 || !x1 || !y1) return;
    series.AddXY(*x0, *y0, {}, {});
    series.AddXY(*x1, *y1, {}, {});
}

TChartSeries SeriesFromComponent(const TComponentText& component, TSeriesKind kind) {
    TChartSeries series;
    series.Name = component.Name;
    series.Kind = kind;
    series.Title = TextValue(component, "Title");
    series.Colour = ColourValue(component, "SeriesColor");
    series.ColorEachPoint = BoolValue(component, "ColorEachPoint", kind == TSeriesKind::Pie);
    series.Visible = BoolValue(component, "Active", true) && BoolValue(component, "Visible", true);
    const bool marksByDefault = kind == TSeriesKind::Bar || kind == TSeriesKind::HorizBar || kind == TSeriesKind::Pie;
    series.MarksVisible = BoolValue(component, "Marks.Visible", marksByDefault);
    series.XDateTime = BoolValue(component, "XValues.DateTime", false);
    series.YDateTime = BoolValue(component, "YValues.DateTime", false);
    for (const TComponentText& child : component.Children) {
        const TClassEntry& entry = ClassEntry(child);
        if (entry.function == TChartFunction::None) throw EGraphError("Series " + series.Name + " holds a series");
        series.Function = entry.function;
    }
    if (series.Function != TChartFunction::None) series.DataSources = SourceNames(component);
    if (kind == TSeriesKind::Shape) AddShapeCorners(component, series);
    return series;
}

double Combine(TChartFunction function, const std::vector<double>& values) {
    double result = values.front();
    for (size_t i = 1; i < values.size(); ++i) {
        const double v = values[i];
        switch (function) {
            case TChartFunction::Add:
            case TChartFunction::Average: result += v; break;
            case TChartFunction::Subtract: result -= v; break;
            case TChartFunction::Multiply: result *= v; break;
            case TChartFunction::Divide: result = v == 0 ? 0 : result / v; break;
            case TChartFunction::High: result = std::max(result, v); break;
            case TChartFunction::Low: result = std::min(result, v); break;
            case TChartFunction::None: break;
        }
    }
    if (function == TChartFunction::Average) result /= static_cast<double>(values.size());
    return result;
}

std::vector<double> YValues(const TChartSeries& series) {
    std::vector<double> values;
    for (const TChartPoint& p : series.Points)
        if (!p.isNull) values.push_back(p.y);
    return values;
}

}  // namespace

void TChartSeries::AddValue(double y, std::string label, std::string colour) {
    TChartPoint p;
    p.y = y;
    p.label = std::move(label);
    p.colour = std::move(colour);
    Points.push_back(std::move(p));
}

void TChartSeries::AddXY(double x, double y, std::string label, std::string colour) {
    AddValue(y, std::move(label), std::move(colour));
    Points.back().x = x;
    Points.back().hasX = true;
}

void TChartSeries::AddNull(std::string label) {
    AddValue(0, std::move(label), {});
    Points.back().isNull = true;
}

void TChartSeries::AddArrow(double x0, double y0, double x1, double y1, std::string label, std::string colour) {
    AddXY(x0, y0, std::move(label), std::move(colour));
    Points.back().x2 = x1;
    Points.back().y2 = y1;
}

void TChartSeries::AddBubble(double x, double y, double radius, std::string label) {
    AddXY(x, y, std::move(label), {});
    Points.back().y2 = radius;
}

void TChartSeries::AddGantt(double start, double end, double y, std::string label, std::string colour) {
    AddXY(start, y, std::move(label), std::move(colour));
    Points.back().x2 = end;
}

bool TChartSeries::HorizontalAxisIsDateTime() const { return XDateTime; }
bool TChartSeries::VerticalAxisIsDateTime() const { return YDateTime; }

TChartSeries* TChartModel::FindSeries(std::string_view name) {
    for (TChartSeries& s : Series)
        if (SameTextAscii(s.Name, name)) return &s;
    return nullptr;
}

TChartModel ChartFromComponent(const TComponentText& chart) {
    if (!SameTextAscii(chart.ClassName, "TChart")) throw EGraphError("Class " + chart.ClassName + " is no chart");
    TChartModel model;
    model.Width = std::max(1, IntValue(chart, "Width", model.Width));
    model.Height = std::max(1, IntValue(chart, "Height", model.Height));
    model.Title = TextValue(chart, "Title.Text.Strings");
    model.LeftAxisTitle = TextValue(chart, "LeftAxis.Title.Caption");
    model.BottomAxisTitle = TextValue(chart, "BottomAxis.Title.Caption");
    model.LegendVisible = BoolValue(chart, "Legend.Visible", true);
    if (std::string back = ColourValue(chart, "Color"); !back.empty()) model.BackColour = back;
    for (const TComponentText& child : chart.Children) {
        const TClassEntry& entry = ClassEntry(child);
        if (!entry.series) throw EGraphError("Function " + child.Name + " outside a series");
        model.Series.push_back(SeriesFromComponent(child, *entry.series));
    }
    return model;
}

TChartModel ChartFromComponentText(std::string_view text) { return ChartFromComponent(ParseComponentText(text)); }

void ComputeChartFunctions(TChartModel& chart) {
    for (TChartSeries& series : chart.Series) {
        if (series.Function == TChartFunction::None || series.DataSources.empty()) continue;
        std::vector<std::vector<double>> sources;
        for (const std::string& name : series.DataSources) {
            const TChartSeries* source = chart.FindSeries(name);
            if (source && source != &series) sources.push_back(YValues(*source));
        }
        if (sources.empty()) continue;
        series.Points.clear();
        if (sources.size() == 1) {
            // One source: the function of all its points.
            if (!sources.front().empty()) series.AddValue(Combine(series.Function, sources.front()), {}, {});
            continue;
        }
        size_t count = sources.front().size();
        for (const auto& s : sources) count = std::min(count, s.size());
        for (size_t i = 0; i < count; ++i) {
            std::vector<double> values;
            for (const auto& s : sources) values.push_back(s[i]);
            series.AddValue(Combine(series.Function, values), {}, {});
        }
    }
}

std::string AutomaticColour(size_t index) {
    static const std::array<std::string_view, 16> kPalette = {
        "#FF0000", "#008000", "#FFFF00", "#0000FF", "#FFFFFF", "#808080", "#FF00FF", "#008080",
        "#000080", "#800000", "#00FF00", "#808000", "#800080", "#C0C0C0", "#00FFFF", "#000000"};
    return std::string(kPalette[index % kPalette.size()]);
}

}  // namespace kx
