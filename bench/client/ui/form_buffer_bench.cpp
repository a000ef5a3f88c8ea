// A stored user form of 300 controls opened for design (the code generation
// buffer reads every part, the design host gets the controls) next to the
// same form loaded into a plain window: what the designer adds to loading.
#include <benchmark/benchmark.h>

#include <string>

#include "qt_bench_app.h"
#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "common/ui/model/component_stream.h"

namespace {

using namespace kx;

// The count is even, so the last TEdit, number 298, still has a label after it for its Hint to
// name.
constexpr int kControls = 300;

// Text form of the window: one frmBig object with the controls nested in it, each closed by its
// own end line, and a last end for the form.
std::string Definition() {
    std::string text = "object frmBig: TForm\n  Caption = 'Big'\n";
    for (int i = 0; i < kControls; ++i) {
        const std::string n = std::to_string(i);
        // Odd numbers become labels and even ones edits. The Hint of ed0 is '$lb1', the label made
        // in the next round.
        text += i % 2 ? "  object lb" + n + ": TLabel\n    Caption = 'Label " + n + "'\n"
                      : "  object ed" + n + ": TEdit\n    Hint = '$lb" + std::to_string(i + 1) + "'\n";
        // Three columns 130 apart and rows 24 apart: control 299 gets Left 8 + 2 * 130 = 268 and
        // Top 8 + 99 * 24 = 2384, so no two controls overlap.
        text += "    Left = " + std::to_string(8 + (i % 3) * 130) + "\n    Top = " + std::to_string(8 + (i / 3) * 24) +
                "\n    Width = 121\n    Height = 21\n  end\n";
    }
    return text + "end\n";
}

std::string Stored() {
    std::string mapping;
    // The step of 2 visits the edits alone, giving 150 entries: ED0 with key_id 1 up to ED298 with
    // key_id 299.
    for (int i = 0; i < kControls; i += 2)
        mapping += "<ED" + std::to_string(i) + " kind=\"specific\" source=\"PROPERTY.VALUE\" key_id=\"" +
                   std::to_string(i + 1) + "\"/>";
    // CDATA lets the definition stand in the XML unescaped, which holds as long as it never
    // contains the closing mark ]]>.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Big\"><MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[" +
           Definition() + "]]></MAIN><MAPPING>" + mapping + "</MAPPING></FORM>";
}

void BM_OpenedInABuffer(benchmark::State& state) {
    bench::BenchApplication("form_buffer_bench");
    const std::string stored = Stored();
    for (auto _ : state) {
        // The buffer is handed a pointer to form, so form is declared first and outlives it.
        // CreateFromStream must run before ReadComponentFromText, which takes its controls from
        // form.
        TComponentText form;
        auto buffer = TBuffer::CreateFromStream({}, &form, stored);
        TfrmUFDFormD host;
        QObject* root = &host;
        ReadComponentFromText(root, form);
        benchmark::DoNotOptimize(buffer->MappingCount());
    }
}
BENCHMARK(BM_OpenedInABuffer)->Unit(benchmark::kMillisecond);

void BM_LoadedIntoAPlainWindow(benchmark::State& state) {
    bench::BenchApplication("form_buffer_bench");
    const std::string definition = Definition();
    // A new window each round keeps controls from piling up; its destruction with all its children
    // is part of the measured time.
    for (auto _ : state) {
        QWidget window;
        QObject* root = &window;
        StringToComponent(root, definition);
        benchmark::DoNotOptimize(root->children().size());
    }
}
BENCHMARK(BM_LoadedIntoAPlainWindow)->Unit(benchmark::kMillisecond);

}  // namespace

