// Loading a stored form of 300 controls into live widgets (parse, create,
// set properties, lay out) next to parsing its text alone: what building the
// widgets costs over reading the notation.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <string>

#include "common/files/component_text.h"
#include "common/ui/components/component_factory.h"

namespace {

// Both benchmarks use the same generated form text, made before timing starts. One parses it into
// its component description; the other loads it under a new widget in each pass, so that the
// difference shows the cost of real controls. The loading benchmark calls App() first, since a
// QWidget cannot exist without an application.
QApplication& App() {
    static int argc = 1;
    static char name[] = "component_factory_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Ten panels of 29 controls each, plus the panels: about 300 controls.
std::string Form300() {
    static const char* const kinds[] = {"TLabel", "TEdit", "TButton", "TCheckBox", "TComboBox", "TMemo"};
    std::string text = "object frmBig: TForm\n  ClientWidth = 800\n  ClientHeight = 600\n  Font.Height = -11\n"
                       "  Font.Name = 'Tahoma'\n  PixelsPerInch = 96\n";
    // The form has exactly 300 controls: 10 panels and 10 * 29 children. The panels are 60 high
    // and stacked without gaps.
    for (int p = 0; p < 10; ++p) {
        text += "  object pnl" + std::to_string(p) + ": TPanel\n    Left = 0\n    Top = " + std::to_string(p * 60) +
                "\n    Width = 800\n    Height = 60\n    Align = alTop\n    Caption = 'Panel'\n";
        for (int c = 0; c < 29; ++c) {
            const std::string kind = kinds[c % 6];
            // Child 13 of panel 0 is the TEdit c0_13 at Left 242 (8 + 3 * 78) and Top 22 (4 + 1 *
            // 18). The last row ends at 57 and the last column at 784, inside the panel's 800 by
            // 60.
            text += "    object c" + std::to_string(p) + "_" + std::to_string(c) + ": " + kind + "\n      Left = " +
                    std::to_string(8 + (c % 10) * 78) + "\n      Top = " + std::to_string(4 + (c / 10) * 18) +
                    "\n      Width = 74\n      Height = 17\n";
            // Six children per panel get anchors. As 5 and 6 share no factor, children 0, 5, 10,
            // 15, 20 and 25 are of six different kinds.
            if (c % 5 == 0) text += "      Anchors = [akTop, akRight]\n";
            // The caption joins quoted text with a character given by its code, so the parser's
            // handling of both forms is exercised.
            if (kind == "TLabel" || kind == "TButton" || kind == "TCheckBox")
                text += "      Caption = 'Popisek '#269'" + std::to_string(c) + "'\n";
            if (kind == "TComboBox") text += "      Items.Strings = (\n        'A'\n        'B')\n      ItemIndex = 0\n";
            if (kind == "TEdit") text += "      Text = 'hodnota'\n      TabOrder = " + std::to_string(c) + "\n";
            text += "    end\n";
        }
        text += "  end\n";
    }
    return text + "end\n";
}

void BM_ParseOnly(benchmark::State& state) {
    const std::string text = Form300();
    for (auto _ : state) benchmark::DoNotOptimize(kx::ParseComponentText(text));
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_LoadForm(benchmark::State& state) {
    App();
    const std::string text = Form300();
    for (auto _ : state) {
        // A new root for each pass; deleting it and its children is timed along with the loading.
        QWidget root;
        benchmark::DoNotOptimize(kx::LoadComponentText(&root, text));
    }
}
BENCHMARK(BM_LoadForm)->Unit(benchmark::kMillisecond);

}  // namespace
