// The time sheet window with 10,000 items of one month in its planner
// source: filling the items list from them (rows, texts, sorting, the
// summary), as every load and view change does, and filling the sheet.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "client/ui/connections/search_text_tree.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/files/folders.h"
#include "common/text/date_time.h"
#include "common/ui/planners/month/sp_month_planner.h"
#include "qt_bench_app.h"
#include "support/folder_roots.h"

namespace {

using namespace kx;

constexpr int kItems = 10'000;

QApplication& App() { return bench::BenchApplication("timesheet_window_bench"); }

// A window showing March 2024 in its month view with the items spread over it.
std::unique_ptr<TfrmTimeSheet> MonthWithItems() {
    App();
    InitClientFolders();
    auto window = std::make_unique<TfrmTimeSheet>();
    window->SelectView(-tpMonth);
    window->plMonth->ShowDate(EncodeDate(2024, 3, 1));
    const TDateTime first = EncodeDate(2024, 3, 1);
    window->plSource.BeginUpdate();
    for (int i = 0; i < kItems; ++i) {
        const TDateTime start = first + (i % 31) + (i % 96) / 96.0;
        window->plSource.AddItem({}, "Položka " + std::to_string(i), start, start + 1 / 24.0);
    }
    window->plSource.EndUpdate();
    return window;
}

void BM_FillItemsList(benchmark::State& state) {
    test::TestFolderRoots roots;
    const auto window = MonthWithItems();
    for (auto _ : state) window->FillItemsList(true);
    state.counters["rows"] = window->vstItems->TotalCount();
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_FillItemsList)->Unit(benchmark::kMillisecond);

// The same items put into the cells of the sheet of March: a row per day,
// the day's further items in its child rows, both trees built anew.
void BM_FillSheet(benchmark::State& state) {
    test::TestFolderRoots roots;
    const auto window = MonthWithItems();
    window->SelectView(-tpSheet);
    window->Sheet->SheetDate = EncodeDate(2024, 3, 1);
    window->BuildSheetRows();
    for (auto _ : state) window->FillSheet(true);
    state.counters["rows"] = window->Sheet->vstSheet->TotalCount();
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_FillSheet)->Unit(benchmark::kMillisecond);

}  // namespace
