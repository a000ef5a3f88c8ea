// A user form of 200 controls: the window loading the filled form and
// binding every control to its data, next to the component factory reading
// the same form definition alone (what the window adds is the template,
// the mapping and the binding).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <string>

#include "client/ui/userforms/ufd_form.h"
#include "common/files/folders.h"
#include "common/ui/components/component_factory.h"
#include "support/folder_roots.h"

namespace {

using namespace kx;

// A form definition and a filled form document are generated from the same rule for kControls
// controls, and both are kept in one shared setup. The factory benchmark loads the bare definition
// into an empty widget; the window benchmark opens a form, loads the filled document that embeds
// the same definition, and looks up one control. Shared() must run before a widget is created,
// because it also creates the application.
constexpr int kControls = 200;

// QApplication keeps referring to argc and argv for as long as it lives, so they are static like
// the application itself.
QApplication& App() {
    static int argc = 1;
    static char name[] = "user_form_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

std::string Definition() {
    std::string text = "object frmBench: TForm\n  Caption = 'Bench'\n";
    for (int i = 0; i < kControls; ++i) {
        const std::string n = std::to_string(i);
        // Four controls to a row, the last of them a combo box. Control 7 is CB7 at Left 338 (8 +
        // 3 * 110) and Top 34 (8 + 1 * 26).
        text += i % 4 == 3 ? "  object CB" + n + ": TComboBox\n" : "  object ED" + n + ": TEdit\n";
        text += "    Left = " + std::to_string(8 + (i % 4) * 110) + "\n    Top = " + std::to_string(8 + (i / 4) * 26) +
                "\n    Width = 100\n    Height = 21\n  end\n";
    }
    return text + "end\n";
}

// The mapping's element names must match the control names from Definition(), so the i % 4 == 3
// test has to change in both places together.
std::string FilledForm() {
    std::string mapping;
    for (int i = 0; i < kControls; ++i) {
        const std::string n = std::to_string(i);
        if (i % 4 == 3)
            mapping += "<CB" + n + " source=\"PROPERTY.VALUE\" key_id=\"-" + n +
                       "\"><VALUE_KIND>6</VALUE_KIND><VALUE_DATA>1</VALUE_DATA></CB" + n + ">";
        else
            mapping += "<ED" + n + " source=\"PROPERTY.VALUE\" key_id=\"-" + n + "\"><OPROP_ID>" + n +
                       "</OPROP_ID><VALUE_DATA>value " + n + "</VALUE_DATA></ED" + n + ">";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Bench\" langid=\"CZ\"><MAIN kind=\"dfm\" "
           "encoded=\"0\"><![CDATA[" + Definition() + "]]></MAIN><MAPPING>" + mapping + "</MAPPING></FORM>";
}

// Members are constructed before the constructor body runs, so the folder roots already exist when
// InitClientFolders() is called.
struct Setup {
    test::TestFolderRoots roots;
    std::string definition = Definition(), filled = FilledForm();
    Setup() {
        App();
        InitClientFolders();
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void BM_FactoryReadsTheDefinition(benchmark::State& state) {
    Setup& s = Shared();
    for (auto _ : state) {
        // A new root for each pass keeps controls from piling up; destroying it with its children
        // is part of the measured time.
        QWidget root;
        benchmark::DoNotOptimize(LoadComponentText(&root, s.definition));
    }
}
BENCHMARK(BM_FactoryReadsTheDefinition)->Unit(benchmark::kMillisecond);

void BM_UserFormLoadsAndBinds(benchmark::State& state) {
    Setup& s = Shared();
    for (auto _ : state) {
        TfrmUFDForm form;
        form.OnErrorLine = [](const std::string&) {};
        // The form is opened before its content is loaded, in the same pass, so the time covers
        // both steps as well as the window's creation and destruction.
        form.OpenForm(nullptr, {1, 42}, {}, "Bench", true, "U", "Bench", "CZ");
        form.LoadFormFromStream({}, s.filled);
        // ED0 exists because index 0 falls on an edit box; a name such as ED3 would not, since
        // control 3 is CB3.
        benchmark::DoNotOptimize(form.FindControl("ED0"));
    }
}
BENCHMARK(BM_UserFormLoadsAndBinds)->Unit(benchmark::kMillisecond);

}  // namespace
