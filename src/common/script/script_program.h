#pragma once
// A compiled script: its types, routines, global variables and main block,
// and the compile pass that makes it from a script text and the host's
// declarations.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/script/script_expr_nodes.h"

namespace kx {

struct TScriptSymbol {
    enum class Kind : uint8_t { Const, Type, Var, Live, Routine, Builtin };
    Kind kind = Kind::Const;
    std::string name;  // as declared
    TScriptPos pos;
    const TScriptType* type = nullptr;
    TScriptValue value;                        // Const
    TScriptSlotKind slotKind = TScriptSlotKind::Global;  // Var
    int slot = 0;
    int level = 0;                             // Var: the level of the routine it belongs to (0 global)
    int live = -1;                             // Live: index into the program's live variables
    TScriptRoutine* routine = nullptr;         // Routine
    int builtin = -1;                          // Builtin
    int uses = 0;
};

using TScriptSymbols = std::unordered_map<std::string, TScriptSymbol>;

// A host variable bound to the host's own storage.
struct TScriptLiveVariable {
    std::function<TScriptValue()> get;
    std::function<void(const TScriptValue&)> set;
};

enum class TScriptPropertyAccess : uint8_t { ReadOnly, ReadWrite, WriteOnly };

// A member of a host class. Methods get Self as their first argument
// (constructors none; they give the new object); a property's read helper
// gets Self and the index values, its write helper Self, the value and the
// index values.
struct TScriptMember {
    enum class Kind : uint8_t { Method, Constructor, Property };
    Kind kind = Kind::Method;
    std::string name;  // as declared
    std::string key;   // lower-cased
    const TScriptRoutine* method = nullptr;  // Method, Constructor
    bool classMethod = false;  // "class function": called on the class, no object
    bool isVirtual = false;    // "virtual"/"override": runs the object's class's own
    const TScriptRoutine* read = nullptr;    // Property
    const TScriptRoutine* write = nullptr;
    const TScriptType* valueType = nullptr;  // Property
    std::vector<const TScriptType*> indexTypes;
};

// Where a declaration comes from: a binding unit and its source line. A
// checked unit's refused declaration stops the compile naming the unit and
// line; a generated unit's member that fails (a type it names is unknown)
// is left out.
struct TScriptDeclOrigin {
    std::string unit;
    int line = 0;
    bool generated = false;
};

// What the host declares by declaration text before a script compiles.
struct TScriptHostDecl {
    enum class Kind : uint8_t {
        Function, Variable, LiveVariable, Type,
        Class, Method, Property, DefaultProperty, Constant, Interface,
    };
    Kind kind = Kind::Function;
    // "function F(a: Integer): string;", "x: Integer", "TKind = (kA, kB)";
    // a method's heading; a property's type text ("string Integer Integer":
    // the value type, then the index types); "N: Integer = 5" of a constant.
    std::string text;
    TScriptHostFunction function;  // a routine, a method, a property's read helper
    TScriptLiveVariable live;
    std::string owner;  // the class of a member
    std::string name;   // a class, property or interface name
    std::string extra;  // a parent class or interface; an interface's GUID in guid
    std::string guid;
    TScriptPropertyAccess access = TScriptPropertyAccess::ReadWrite;
    TScriptHostFunction write;  // a property's write helper
    TScriptDeclOrigin origin;
};

struct TScriptOptions {
    bool allowNoMainBegin = true;   // the main block may lack its begin
    bool allowNoMainEnd = true;     // ... and its end
    bool shortCircuit = true;       // and/or stop as soon as the result is known
};

struct TScriptProgram {
    TScriptTypeTable types;
    std::vector<std::unique_ptr<TScriptRoutine>> routines;  // every routine, script and host
    std::vector<const TScriptRoutine*> scriptRoutines;      // number n at n - 1
    TScriptRoutine main;
    TScriptSymbols globals;
    std::vector<const TScriptType*> globalTypes;
    std::vector<TScriptLiveVariable> live;
    std::vector<std::unique_ptr<TScriptMember>> members;
};

// The deepest nesting of statements and expressions the compiler takes.
inline constexpr int kMaxScriptNesting = 500;
// The most cells (elements of static arrays, fields of records) one
// variable of a static type may hold.
inline constexpr int64_t kMaxScriptStaticCells = 1 << 20;
// The most cells the global variables together, and the variables of one
// routine together, may hold.
inline constexpr int64_t kMaxScriptBlockCells = 4 << 20;

// Compiles the text with the standard routines, then the host's
// declarations. Returns nullptr when it failed; the messages say why
// (warnings and hints come with a success too).
std::unique_ptr<TScriptProgram> CompileScript(std::string_view text, const std::vector<TScriptHostDecl>& host,
                                              const TScriptOptions& options, TScriptMessages& messages);

// The standard routines with a fixed declaration (strings, math, dates,
// variants), declared like host functions.
const std::vector<TScriptHostDecl>& ScriptStandardRoutines();

}  // namespace kx
