// Painting the month view and the timeline with 2,000 items next to
// painting them empty, and printing a month with them to a PDF page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <functional>
#include <string>

#include "common/text/date_time.h"
#include "common/ui/planners/month/sp_month_planner.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"

namespace {

// A planner source is filled with generated items and attached to a view, which is then painted
// into an image or printed to a PDF in memory. Paint() serves both kinds of view, and the empty
// runs give the base cost to subtract from the runs with items. Setup is done before the timed
// loop, and ViewsApp() comes first because the views are widgets.
QApplication& ViewsApp() {
    static int argc = 1;
    static char name[] = "planner_views_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

const kx::TDateTime kFirst = kx::EncodeDate(2024, 3, 1);

// Items over the month's days and hours, some of them several days long.
void Fill(kx::TSPCustomSource& source, int items) {
    source.BeginUpdate();
    for (int i = 0; i < items; ++i) {
        // Dates count in days, so minutes are divided by 1440. Item 11 starts on 12 March at 14:47
        // (480 + 407 minutes) and lasts 60 minutes; starts stay between 8:00 and 16:59.
        const kx::TDateTime start = kFirst + i % 31 + (8 * 60 + (i * 37) % 540) / 1440.0;
        // Every tenth item lasts two days. Item 30 starts on 31 March at 8:30 and so runs over the
        // end of the month.
        const kx::TDateTime length = i % 10 == 0 ? 2.0 : (15 + i % 4 * 15) / 1440.0;
        source.AddItem("", "Item " + std::to_string(i), start, start + length, i % 10 == 0);
    }
    source.EndUpdate();
}

// The view type must be named in the call, because it cannot be deduced from a plain function
// passed as a std::function.
template <class TView>
void Paint(benchmark::State& state, int items, const std::function<void(TView&)>& show) {
    ViewsApp();
    kx::TSPCustomSource source;
    Fill(source, items);
    TView planner;
    planner.resize(1200, 900);
    show(planner);
    planner.SetSource(&source);
    QImage target(planner.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // render() draws the widget into the image without its being shown, and the same image is
        // painted over in each pass.
        planner.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}

void ShowMonth(kx::TSPMonthPlanner& p) { p.ShowDate(kFirst); }
// The timeline starts at 8:00 on 11 March, among the items and not at their edge.
void ShowTimeline(kx::TSPTimelinePlanner& p) { p.SetStartTime(kFirst + 10 + 8 / 24.0); }

void BM_PlannerMonthEmpty(benchmark::State& state) { Paint<kx::TSPMonthPlanner>(state, 0, ShowMonth); }
BENCHMARK(BM_PlannerMonthEmpty);
void BM_PlannerMonth2000Items(benchmark::State& state) { Paint<kx::TSPMonthPlanner>(state, 2000, ShowMonth); }
BENCHMARK(BM_PlannerMonth2000Items);
void BM_PlannerTimelineEmpty(benchmark::State& state) { Paint<kx::TSPTimelinePlanner>(state, 0, ShowTimeline); }
BENCHMARK(BM_PlannerTimelineEmpty);
void BM_PlannerTimeline2000Items(benchmark::State& state) {
    Paint<kx::TSPTimelinePlanner>(state, 2000, ShowTimeline);
}
BENCHMARK(BM_PlannerTimeline2000Items);

void BM_PlannerMonthPrint2000Items(benchmark::State& state) {
    ViewsApp();
    kx::TSPCustomSource source;
    Fill(source, 2000);
    kx::TSPMonthPlanner planner;
    planner.ShowDate(kFirst);
    planner.SetSource(&source);
    for (auto _ : state) {
        // A new buffer and writer for each pass, so each pass makes a complete document. The
        // buffer is declared first and therefore outlives the writer that uses it.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        // The resolution is set before width() and height() are read below, since they are given
        // in pixels at that resolution.
        pdf.setResolution(300);
        QPainter p(&pdf);
        planner.Print(&p, QRect(0, 0, pdf.width(), pdf.height()), 0xFFFFFF, 0xE0E0E0, 0, 0x808080, 1, false, true);
        // Ending the painter completes the PDF, so the buffer holds the finished document when its
        // size is read.
        p.end();
        benchmark::DoNotOptimize(buffer.size());
    }
}
BENCHMARK(BM_PlannerMonthPrint2000Items);

}  // namespace
