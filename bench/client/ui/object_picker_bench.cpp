// The object picker's second list: a search answer of 1000 rows shown as
// search results (the previous ones removed, the list sorted), and
// switching between two places over 5000 rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidgetItem>

#include "client/ui/pickers/object_popup.h"

namespace {

using namespace kx;

QApplication& App() {
    static int argc = 1;
    static char name[] = "object_picker_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void BM_SearchResultsShown(benchmark::State& state) {
    App();
    TfrmObjectPopup2 picker;
    for (int i = 0; i < 1000; ++i) {
        TSearchObjData row;
        row.ID = i + 1;
        row.Name = "Object " + std::to_string((i * 7919) % 1000);
        picker.Search.Rows.push_back(row);
    }
    for (auto _ : state) {
        picker.SearchesRunning = 1;
        picker.SearchFinished();
    }
}
BENCHMARK(BM_SearchResultsShown)->Unit(benchmark::kMillisecond);

void BM_SecondListFilter(benchmark::State& state) {
    App();
    TfrmObjectPopup2 picker;
    for (int i = 0; i < 5000; ++i) {
        TObjectData row;
        row.Key = {17, i + 1};
        row.Name = "Row " + std::to_string((i * 7919) % 5000);
        picker.AddSecondRow(i % 2 ? 4 : 12, row);
    }
    QListWidgetItem* favourites = picker.internalPlaces->AddItem(0, "Favourites", {}, 4);
    QListWidgetItem* recent = picker.internalPlaces->AddItem(0, "Recent", {}, 12);
    bool toggle = false;
    // Every round shows the other half of the rows.
    for (auto _ : state) picker.SelectPlace((toggle = !toggle) ? favourites : recent);
}
BENCHMARK(BM_SecondListFilter)->Unit(benchmark::kMillisecond);

}  // namespace
