// kxclientscript: runs one script file with the declarations a user form's
// engine gives its scripts (the common steps, the bindings and the table
// functions), offscreen, for tests and for trying scripts out.
//   kxclientscript run [--form FORM]... FILE
// Each FORM (component text) is read into a window of its own; the first is
// the engine's owner (Self, and its components under their names without
// {$REFER). Prints what Writeln wrote; exit 0. A failed compile prints the
// compiler's messages and exits 1; a run-time error prints "error: " and the
// message, then the procedure and position, and exits 2.
#include <QApplication>
#include <QWidget>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/ui/scripting/bindings/script_bindings.h"
#include "client/ui/scripting/glue/script_host_glue.h"
#include "client/ui/scripting/glue/script_table_files.h"
#include "common/script/script_engine.h"
#include "common/script_ui/script_widgets.h"
#include "common/ui/components/component_factory.h"

namespace {

constexpr const char* kUsage = "usage: kxclientscript run [--form FORM]... FILE";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The four table functions as the user form declares them.
void DeclareTableFunctions(kx::TScriptEngine& engine) {
    const char* declarations[] = {
        "function ReadDbfTableIntoArray(const TableName:string;var pArray:TArrayOfArrayOfString;var "
        "ErrMess:string;CodePage:string):Boolean;",
        "function WriteDbfTableFromArray(const TableName:string;var pArray:TArrayOfArrayOfString;var "
        "ErrMess:string;CodePage:string):Boolean;",
        "function ReadTxtFileIntoArray(const FileName:string;var pArray:TArrayOfArrayOfString;var "
        "ErrMess:string;IsFixed:Boolean;pQuote:string;pSeparator:string;CodePage:string):Boolean;",
        "function ReadXlsFileIntoArray(const FileName:string;var pArray:TArrayOfArrayOfString;var "
        "ErrMess:string;SheetIndex:integer;CodePage:string):Boolean;",
    };
    std::vector<kx::TScriptHostFunction> calls = kx::ScriptTableFunctions();
    for (size_t i = 0; i < calls.size(); ++i) engine.AddFunction(declarations[i], calls[i]);
}

void Print(const std::string& text) {
    // Writeln's CR LF ends a line here.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    std::cout << out;
}

int Main(int argc, char** argv) {
    std::vector<std::string> formPaths;
    int next = 2;
    if (argc < 3 || std::string(argv[1]) != "run") throw std::invalid_argument(kUsage);
    while (next + 1 < argc && std::string(argv[next]) == "--form") {
        formPaths.push_back(argv[next + 1]);
        next += 2;
    }
    if (next + 1 != argc) throw std::invalid_argument(kUsage);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << '\n';
    });
    QApplication app(argc, argv);
    kx::TScriptEngine engine;
    engine.Settings().decimalSeparator = ".";
    engine.Settings().shortDateFormat = "yyyy-mm-dd";
    std::vector<std::unique_ptr<QWidget>> forms;
    for (const std::string& path : formPaths) {
        forms.push_back(std::make_unique<QWidget>());
        kx::LoadComponentText(forms.back().get(), ReadFile(path));
    }
    auto widgets = std::make_unique<kx::TScriptWidgets>(engine);
    const kx::TScriptGlueOwner owner{forms.empty() ? nullptr : forms.front().get(), widgets.get(), true};
    engine.OnCompImport = [](kx::TScriptEngine& e) {
        kx::ScriptCompImport(e);
        kx::DataMappingCompImport(e);
        kx::ObjectSelectEditCompImport(e);
    };
    engine.OnCompile = [owner](kx::TScriptEngine& e) {
        kx::ScriptCompile(e, owner);
        DeclareTableFunctions(e);
    };
    engine.OnExecImport = [](kx::TScriptEngine& e) { kx::ScriptExecImport(e); };
    engine.OnExecute = [owner](kx::TScriptEngine& e) { kx::ScriptExecute(e, owner); };
    engine.Options().allowNoMainBegin = true;
    engine.Options().allowNoMainEnd = true;
    engine.Options().shortCircuit = true;
    if (!engine.Compile(ReadFile(argv[next]))) {
        std::cout << engine.MessagesText() << '\n';
        return 1;
    }
    const bool ok = engine.Execute();
    Print(kx::StdOut().Text);
    widgets.reset();
    if (!ok) {
        std::cout << "error: " << engine.Error().message << '\n' << engine.Error().Info() << '\n';
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 3;
    }
}
