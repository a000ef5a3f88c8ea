// Painting a week view with 2,000 items (lanes laid out, bars, bodies and
// texts) next to painting the same week empty: what the items cost.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <string>

#include "common/text/date_time.h"
#include "common/ui/planners/sp_day_planner.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "planner_week_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void PaintWeek(benchmark::State& state, int items) {
    App();
    const kx::TDateTime monday = kx::EncodeDate(2024, 3, 11);
    kx::TSPCustomSource source;
    source.BeginUpdate();
    for (int i = 0; i < items; ++i) {
        // Spread over the week's working hours, with overlaps in every column.
        const kx::TDateTime start = monday + i % 7 + (8 * 60 + (i * 37) % 540) / 1440.0;
        source.AddItem("", "Item " + std::to_string(i), start, start + (15 + i % 4 * 15) / 1440.0);
    }
    source.EndUpdate();
    kx::TSPDayPlanner planner;
    planner.resize(1200, 900);
    planner.SetDate(monday);
    planner.SetViewMode(kx::vmWeek);
    planner.SetSource(&source);
    planner.SetTopRow(16);
    QImage target(planner.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        planner.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}

void BM_PlannerWeekEmpty(benchmark::State& state) { PaintWeek(state, 0); }
BENCHMARK(BM_PlannerWeekEmpty);

void BM_PlannerWeek2000Items(benchmark::State& state) { PaintWeek(state, 2000); }
BENCHMARK(BM_PlannerWeek2000Items);

}  // namespace
