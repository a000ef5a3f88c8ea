// kxscript: compiles and runs one script file the way the client's script
// host does, for tests and for trying scripts out.
//   kxscript run [--max-steps N] [--form FORM]... FILE
//                                       prints what Writeln wrote; exit 0. Each
//                                       FORM (component text) is read offscreen;
//                                       the first one's components are variables
//                                       under their names and Self is that form
//   kxscript check FILE                 prints the compiler's messages; exit 0 or 1
//   kxscript call FILE NAME [ARG...]    calls the script's routine NAME with the
//                                       texts as its arguments and prints its result
// A failed compile prints its messages and exits 1; a run-time error prints
// "error: " and the message, then the procedure and position, and exits 2.
// Numbers are written with "." and dates as "yyyy-mm-dd".
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include <QApplication>
#include <QWidget>

#include <memory>
#include <vector>

#include "common/script/script_engine.h"
#include "common/script_ui/script_widgets.h"
#include "common/ui/components/component_factory.h"

namespace {

constexpr const char* kUsage =
    "usage: kxscript run [--max-steps N] [--form FORM]... FILE | kxscript check FILE | "
    "kxscript call FILE NAME [ARG...]";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void DeclareStdOut(kx::TScriptEngine& engine) {
    engine.AddFunction("procedure Cls;", [](kx::TScriptCall&) {});
    engine.AddFunction("procedure Writeln(s: string);", [](kx::TScriptCall& c) { std::cout << c.Arg(0).s << '\n'; });
}

void PrintMessages(const kx::TScriptEngine& engine) {
    if (engine.Messages().empty() && !engine.Compiled()) std::cout << "compile failed\n";
    for (const kx::TScriptMessage& m : engine.Messages()) std::cout << m.Full() << '\n';
}

std::string ResultText(const kx::TScriptValue& v) {
    switch (v.kind) {
        case kx::TScriptValueKind::Integer: return std::to_string(v.i);
        case kx::TScriptValueKind::Boolean: return v.i ? "True" : "False";
        case kx::TScriptValueKind::String: return v.s;
        case kx::TScriptValueKind::Float: {
            std::ostringstream out;
            out << v.f;
            return out.str();
        }
        default: return {};
    }
}

// A call by name: the arguments go in as texts and the routine's
// parameters convert them, as a host's variant array would.
int Call(kx::TScriptEngine& engine, int argc, char** argv) {
    if (engine.FindProcedure(argv[3]) < 0) {
        std::cout << "error: Unknown procedure '" << argv[3] << "'\n";
        return 1;
    }
    kx::TScriptValues args;
    for (int n = 4; n < argc; ++n) args.push_back(kx::TScriptValue::Str(argv[n]));
    kx::TScriptValue result;
    if (!engine.CallFunction(argv[3], args, &result)) {
        std::cout << "error: " << engine.Error().message << '\n';
        // Arguments the routine refused before it ran have no place.
        if (engine.Error().procedureNo >= 0) std::cout << engine.Error().HandlerInfo() << '\n';
        return 2;
    }
    const std::string text = ResultText(result);
    if (!text.empty()) std::cout << text << '\n';
    return 0;
}

// The forms of --form, read offscreen, and the script's view of the first.
struct TForms {
    std::unique_ptr<QApplication> app;
    std::vector<std::unique_ptr<QWidget>> forms;
    std::unique_ptr<kx::TScriptWidgets> widgets;

    void Load(kx::TScriptEngine& engine, const std::vector<std::string>& paths, int& argc, char** argv) {
        if (paths.empty()) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // The platform's notes (no runtime folder and the like) are not the
        // script's output; only Qt's errors are shown.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << '\n';
        });
        app = std::make_unique<QApplication>(argc, argv);
        for (const std::string& path : paths) {
            forms.push_back(std::make_unique<QWidget>());
            kx::LoadComponentText(forms.back().get(), ReadFile(path));
        }
        widgets = std::make_unique<kx::TScriptWidgets>(engine);
        widgets->DeclareForm(forms.front().get());
    }
    ~TForms() {
        widgets.reset();  // before the widgets it reaches
        forms.clear();
    }
};

int Main(int argc, char** argv) {
    if (argc < 3) throw std::invalid_argument(kUsage);
    const std::string mode = argv[1];
    kx::TScriptEngine engine;
    engine.Settings().decimalSeparator = ".";
    engine.Settings().shortDateFormat = "yyyy-mm-dd";
    int next = 2;
    std::vector<std::string> formPaths;
    while (mode == "run" && next < argc && std::string_view(argv[next]).rfind("--", 0) == 0) {
        const std::string_view option = argv[next];
        if (next + 2 >= argc) throw std::invalid_argument(kUsage);
        const std::string value = argv[next + 1];
        if (option == "--max-steps") {
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 18)
                throw std::invalid_argument(kUsage);
            engine.Limits().maxSteps = std::stoull(value);
        } else if (option == "--form") {
            formPaths.push_back(value);
        } else {
            throw std::invalid_argument(kUsage);
        }
        next += 2;
    }
    const bool call = mode == "call";
    if (call ? argc < 4 : ((mode != "run" && mode != "check") || argc != next + 1))
        throw std::invalid_argument(kUsage);
    DeclareStdOut(engine);
    TForms forms;
    forms.Load(engine, formPaths, argc, argv);
    const bool compiled = engine.Compile(ReadFile(argv[next]));
    if (mode == "check" || !compiled) {
        PrintMessages(engine);
        return compiled ? 0 : 1;
    }
    if (call) return Call(engine, argc, argv);
    if (engine.Execute()) return 0;
    std::cout << "error: " << engine.Error().message << '\n' << engine.Error().Info() << '\n';
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
}
