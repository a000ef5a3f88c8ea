// Moving 300 selected controls one grid step on the design surface (through
// the stored geometry properties, with the handles repainted and one
// modified notification) next to setting the widgets' geometry directly:
// what the designer costs over the bare move.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

#include "common/ui/components/component_factory.h"
#include "common/ui/designer/design_host.h"
#include "common/ui/designer/form_designer.h"

namespace {

QApplication& DesignApp() {
    static int argc = 1;
    static char name[] = "form_designer_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// 300 controls in rows of 15 on one form.
std::string Form300Controls() {
    static const char* const kinds[] = {"TLabel", "TEdit", "TButton", "TCheckBox", "TComboBox"};
    std::string text = "object frmBig: TForm\n  ClientWidth = 1280\n  ClientHeight = 800\n";
    for (int c = 0; c < 300; ++c)
        text += "  object c" + std::to_string(c) + ": " + kinds[c % 5] + "\n    Left = " + std::to_string(8 + (c % 15) * 80) +
                "\n    Top = " + std::to_string(8 + (c / 15) * 32) + "\n    Width = 76\n    Height = 24\n  end\n";
    return text + "end\n";
}

struct TBigForm {
    kx::TDesignHost Root;
    std::vector<QWidget*> Controls;
    TBigForm() {
        kx::LoadComponentText(&Root, Form300Controls());
        Root.show();
        for (QObject* c : kx::StoredChildren(&Root)) Controls.push_back(qobject_cast<QWidget*>(c));
    }
};

void BM_DesignerMoves300(benchmark::State& state) {
    DesignApp();
    TBigForm form;
    kx::TFormDesigner designer(&form.Root);
    designer.SelectAll();
    int step = 4;
    for (auto _ : state) {
        designer.MoveSelection(step, 0);
        step = -step;
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_DesignerMoves300)->Unit(benchmark::kMicrosecond);

void BM_DirectGeometry300(benchmark::State& state) {
    DesignApp();
    TBigForm form;
    int step = 4;
    for (auto _ : state) {
        for (QWidget* w : form.Controls) w->setGeometry(w->geometry().translated(step, 0));
        step = -step;
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_DirectGeometry300)->Unit(benchmark::kMicrosecond);

}  // namespace
