// Repainting a strip of 50 tabs with its layout marked dirty (measure, rows,
// placement, regions, painting into the back buffer) next to repainting a
// QTabBar with the same tabs: what the owner-drawn strip costs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTabBar>

#include <string>

#include "common/ui/tabs/pw_tab_control.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "pw_tab_control_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

std::string Caption(int i) { return "Okno " + std::to_string(i) + " - Zákazníci"; }

void BM_PwTabControlRepaintDirty(benchmark::State& state) {
    App();
    kx::TPwTabControl control;
    control.resize(1200, 60);
    control.Tabs().BeginUpdate();
    for (int i = 0; i < 50; ++i) control.Tabs().Add(Caption(i));
    control.Tabs().EndUpdate();
    control.SetTabIndex(10);
    QImage target(control.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        control.SetLayoutDirty(true);
        control.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_PwTabControlRepaintDirty);

void BM_QTabBarRepaint(benchmark::State& state) {
    App();
    QTabBar bar;
    bar.resize(1200, 60);
    for (int i = 0; i < 50; ++i) bar.addTab(QString::fromStdString(Caption(i)));
    bar.setCurrentIndex(10);
    QImage target(bar.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        bar.setTabText(0, bar.tabText(0));  // the bar lays its tabs out again
        bar.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_QTabBarRepaint);

}  // namespace
