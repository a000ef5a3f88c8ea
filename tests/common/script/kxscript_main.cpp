// kxscript: compiles and runs one script file the way the client's script
// host does, for tests and for trying scripts out.
//   kxscript run [--max-steps N] FILE   prints what Writeln wrote; exit 0
//   kxscript check FILE                 prints the compiler's messages; exit 0 or 1
// A failed compile prints its messages and exits 1; a run-time error prints
// "error: " and the message, then the procedure and position, and exits 2.
// Numbers are written with "." and dates as "yyyy-mm-dd".
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "common/script/script_engine.h"

namespace {

constexpr const char* kUsage = "usage: kxscript run [--max-steps N] FILE | kxscript check FILE";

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

int Main(int argc, char** argv) {
    if (argc < 3) throw std::invalid_argument(kUsage);
    const std::string mode = argv[1];
    kx::TScriptEngine engine;
    engine.Settings().decimalSeparator = ".";
    engine.Settings().shortDateFormat = "yyyy-mm-dd";
    int next = 2;
    if (mode == "run" && std::string_view(argv[2]) == "--max-steps") {
        if (argc < 5) throw std::invalid_argument(kUsage);
        const std::string steps = argv[3];
        if (steps.empty() || steps.find_first_not_of("0123456789") != std::string::npos || steps.size() > 18)
            throw std::invalid_argument(kUsage);
        engine.Limits().maxSteps = std::stoull(steps);
        next = 4;
    }
    if ((mode != "run" && mode != "check") || argc != next + 1) throw std::invalid_argument(kUsage);
    DeclareStdOut(engine);
    const bool compiled = engine.Compile(ReadFile(argv[next]));
    if (mode == "check" || !compiled) {
        PrintMessages(engine);
        return compiled ? 0 : 1;
    }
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
