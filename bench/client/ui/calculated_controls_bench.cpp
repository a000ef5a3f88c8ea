// A user form of 200 chained calculated edits (each the one before plus 1):
// one typed value recomputes all of them, next to the number evaluator
// evaluating the same 200 expressions alone (what the form adds is reading
// and writing the controls and the cascade).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <string>

#include "client/ui/userforms/ufd_form.h"
#include "common/expr/expr_evaluator.h"
#include "common/expr/expression_check.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"

namespace {

using namespace kx;

// Counts the calculated edits. The form has 201, ED0 to ED200, because ED0 takes the typed value.
constexpr int kChain = 200;

QApplication& App() {
    // QApplication refers to argc and argv for as long as it lives, hence the statics.
    static int argc = 1;
    static char name[] = "calculated_controls_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

std::string Name(int i) { return "ED" + std::to_string(i); }

// Builds the form definition and its scripts side by side. ED1 gets the expression $ED0+1 and
// names ED0 as its dependency, ED2 does the same with ED1, and so on. ED0 has no script, so it
// starts the chain.
std::string Form() {
    std::string definition = "object frmChain: TForm\n  Caption = 'Chain'\n";
    std::string scripts;
    for (int i = 0; i <= kChain; ++i) {
        definition += "  object " + Name(i) + ": TEdit\n    Left = 8\n    Top = " + std::to_string(8 + i * 2) +
                      "\n    Width = 100\n    Height = 21\n  end\n";
        if (i > 0)
            scripts += "<SIMPLE name=\"" + Name(i) + "\" kind=\"num\"><![CDATA[$" + Name(i - 1) +
                       "+1]]><DEPENCY><DEPEND>" + Name(i - 1) + "</DEPEND></DEPENCY></SIMPLE>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Chain\" langid=\"CZ\"><MAIN kind=\"dfm\" "
           "encoded=\"0\"><![CDATA[" + definition + "end\n]]></MAIN><MAPPING/><SCRIPTS>" + scripts +
           "</SCRIPTS></FORM>";
}

// The members are constructed before the constructor body runs, so the test folder roots are in
// place when InitClientFolders is called.
struct Setup {
    test::TestFolderRoots roots;
    std::string form = Form();
    Setup() {
        // Qt needs the application object before the first widget is created.
        App();
        InitClientFolders();
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void BM_ChainedCalculatedEditsFollowATypedValue(benchmark::State& state) {
    Setup& s = Shared();
    TfrmUFDForm form;
    // Error lines are dropped here; a chain that fails is caught by the check after the loop.
    form.OnErrorLine = [](const std::string&) {};
    form.OpenForm(nullptr, {1, 42}, {}, "Chain", true, "U", "Chain", "CZ");
    form.LoadFormFromStream({}, s.form);
    auto* first = qobject_cast<QLineEdit*>(form.FindControl(Name(0)));
    int value = 0;
    for (auto _ : state) {
        // The value differs in each iteration, so no edit in the chain can keep its old result.
        // The text is set from code, and the next call makes the form look at the changed edit.
        first->setText(QString::number(++value));
        form.ExtraCheckModified(first);
        benchmark::DoNotOptimize(form.FindControl(Name(kChain)));
    }
    // Each link adds 1, so after 5 iterations ED0 shows 5 and ED200 must show 205. Only the last
    // edit is compared, as it is right only if the links before it followed.
    if (qobject_cast<QLineEdit*>(form.FindControl(Name(kChain)))->text() != QString::number(value + kChain))
        state.SkipWithError("the chain did not follow");
}
BENCHMARK(BM_ChainedCalculatedEditsFollowATypedValue)->Unit(benchmark::kMillisecond);

void BM_EvaluatorAlone200Expressions(benchmark::State& state) {
    TExprEvaluator number = TExprEvaluator::Number(",");
    int value = 0;
    for (auto _ : state) {
        int current = ++value;
        for (int i = 0; i < kChain; ++i) {
            // Each result is put into the text of the next expression, as in the form: the first
            // iteration evaluates "1+1", then "2+1", and ends at 201.
            const TExprNumberRead read = ReadNumberValue(number, std::to_string(current) + "+1");
            current = static_cast<int>(read.number);
        }
        benchmark::DoNotOptimize(current);
    }
}
BENCHMARK(BM_EvaluatorAlone200Expressions)->Unit(benchmark::kMillisecond);

}  // namespace
