// A million reads of Edit1.Text by a script next to a million
// QLineEdit::text() calls: what the binding (entry check, property map,
// conversions, the interpreter's loop) costs over the widget call itself.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include "common/script_ui/script_widgets.h"
#include "common/ui/components/component_factory.h"

namespace {

// A script and a plain C++ loop each read the text of an edit box holding 'abc' kReads times per
// pass, and both report reads as items. The script side builds a form from text, declares its
// controls to the engine, compiles once and then times execution alone. App() has to be called
// before the first widget is created, and it picks the offscreen platform unless the environment
// names another.
QApplication& App() {
    static int argc = 1;
    static char name[] = "script_widgets_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The script text below spells this number out as 1000000, so the two must be changed together or
// the item rate will be wrong.
constexpr int kReads = 1000000;

void BM_ScriptReadsEditText(benchmark::State& state) {
    App();
    QWidget form;
    kx::LoadComponentText(&form, "object frmBench: TForm\n  object Edit1: TEdit\n    Text = 'abc'\n  end\nend\n");
    kx::TScriptEngine engine;
    kx::TScriptWidgets widgets(engine);
    // The form's controls must be loaded before this call and declared before Compile, which has
    // to know the name Edit1.
    widgets.DeclareForm(&form);
    if (!engine.Compile("var i, n: Integer; begin n := 0; for i := 1 to 1000000 do n := n + Length(Edit1.Text); end."))
        state.SkipWithError(engine.MessagesText().c_str());
    for (auto _ : state) {
        if (!engine.Execute()) state.SkipWithError(engine.Error().message.c_str());
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_ScriptReadsEditText)->Unit(benchmark::kMillisecond);

void BM_QLineEditText(benchmark::State& state) {
    App();
    QLineEdit edit;
    edit.setText("abc");
    for (auto _ : state) {
        qsizetype n = 0;
        // Summing the lengths mirrors the script's own loop; n ends at 3,000,000 in both.
        for (int i = 0; i < kReads; ++i) n += edit.text().size();
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_QLineEditText)->Unit(benchmark::kMillisecond);

}  // namespace
