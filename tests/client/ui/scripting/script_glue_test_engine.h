/*
 * Lets tests run script texts in two ways: in an engine inside the test process, or through the
 * kxclientscript program. For the first, the constructor hooks the glue's declarations into the
 * engine's import and compile events, so they are registered when Run compiles a text. Run then
 * returns output and errors as one string. Output goes through the shared StdOut(), so the runs of
 * two engines must not overlap.
 */
#pragma once
// An engine with a user form engine's declarations (the common steps, the
// data bindings and the table functions), owned by a form of the test, and
// kxclientscript run as a program.
#include <QProcess>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "client/ui/scripting/bindings/script_bindings.h"
#include "client/ui/scripting/glue/script_host_glue.h"
#include "client/ui/scripting/glue/script_table_files.h"
#include "common/script/script_engine.h"
#include "common/script_ui/script_widgets.h"

namespace kx::script_glue_test {

class TGlueEngine {
public:
    // A null owner is allowed; the glue is then told so by its last field. The glue is captured by
    // value but holds plain pointers, so the owner has to outlive the engine's use.
    explicit TGlueEngine(QWidget* owner = nullptr) : widgets_(std::make_unique<TScriptWidgets>(engine_)) {
        const TScriptGlueOwner glue{owner, widgets_.get(), owner != nullptr};
        engine_.OnCompImport = [](TScriptEngine& e) {
            ScriptCompImport(e);
            DataMappingCompImport(e);
            ObjectSelectEditCompImport(e);
        };
        engine_.OnCompile = [glue](TScriptEngine& e) {
            ScriptCompile(e, glue);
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
            std::vector<TScriptHostFunction> calls = ScriptTableFunctions();
            // Declaration and function are paired by position alone: ScriptTableFunctions() has to
            // return them in the order above, and no more than four.
            for (size_t i = 0; i < calls.size(); ++i) e.AddFunction(declarations[i], calls[i]);
        };
        engine_.Options().allowNoMainBegin = true;
        engine_.Options().allowNoMainEnd = true;
        engine_.Options().shortCircuit = true;
    }
    // The widgets were built on the engine, so they are released while it still exists.
    ~TGlueEngine() { widgets_.reset(); }

    TScriptEngine& Engine() { return engine_; }

    // What Writeln wrote (lines ended by "\n"), "compile: " and the messages,
    // or "error: " and the run-time error.
    std::string Run(const std::string& text) {
        StdOut().Text.clear();
        if (!engine_.Compile(text)) return "compile: " + engine_.MessagesText();
        // Output written before a run-time error is kept, with the error appended after it.
        const bool ok = engine_.Execute();
        std::string out;
        for (char ch : StdOut().Text)
            if (ch != '\r') out += ch;
        return ok ? out : out + "error: " + engine_.Error().message;
    }

private:
    TScriptEngine engine_;
    std::unique_ptr<TScriptWidgets> widgets_;
};

struct TProgramRun {
    int exitCode = -1;
    std::string output;
};

inline TProgramRun RunKxClientScript(const std::vector<std::string>& args) {
    QProcess p;
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    p.start(KX_KXCLIENTSCRIPT, list);
    // Waits 60 seconds at most. Only standard output is returned; standard error is left out.
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput().toStdString()};
}

}  // namespace kx::script_glue_test
