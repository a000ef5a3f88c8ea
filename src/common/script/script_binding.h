#pragma once
// A binding unit: the classes, members, types and constants that one unit
// of the host gives scripts, declared by text with their helpers.
//
//   TScriptBinding unit(engine, "UFDForm_DataPSS", TScriptBindingMode::Checked);
//   unit.Class("TCheckMsgs");
//   unit.Method("TCheckMsgs", "function AddError(aSource: TAbstractMapping; aSourceMsg: string): Integer;", fn);
//   unit.Property("TCheckMsgs", "Items", "TCheckMsg Integer", TScriptPropertyAccess::ReadOnly, read);
//
// A checked unit's refused declaration stops the compile with a message
// that names the unit and the line of the declaring call; a generated unit
// leaves out a member whose declaration fails (it names a type the script
// compiler was not given), and scripts cannot name that member.
#include <string>
#include <string_view>

#include "common/script/script_engine.h"
#include "common/script/script_objects.h"

namespace kx {

enum class TScriptBindingMode : uint8_t { Checked, Generated };

class TScriptBinding {
public:
    // The line of the declaring call. Our own, since the fuzz build's clang
    // has no std::source_location over this standard library.
    struct TWhere {
        int Line = 0;
        static TWhere current(int line = __builtin_LINE()) { return TWhere{line}; }
        int line() const { return Line; }
    };

    TScriptBinding(TScriptEngine& engine, std::string unit, TScriptBindingMode mode)
        : engine_(engine), unit_(std::move(unit)), mode_(mode) {}

    // "TName = type text": an enumeration, a set, a record, a dynamic array,
    // a procedural type or another type's name.
    void Type(std::string_view declaration, TWhere where = TWhere::current());
    // A class and its parent (empty: TObject). Declared again, a class that
    // was declared with TObject to break a cycle gets its real parent.
    void Class(std::string_view name, std::string_view parent = {}, TWhere where = TWhere::current());
    // "procedure P(...)", "function F(...): T" or "constructor Create(...)";
    // "class function F: T" is called on the class (no object reaches the
    // helper), "procedure P; virtual;" runs the helper of the object's own
    // class when a subclass declares P again.
    void Method(std::string_view cls, std::string_view declaration, TScriptHostFunction fn,
                TWhere where = TWhere::current());
    // typeText: the value type, then the index types ("string Integer Integer").
    void Property(std::string_view cls, std::string_view name, std::string_view typeText,
                  TScriptPropertyAccess access, TScriptHostFunction read, TScriptHostFunction write = {},
                  TWhere where = TWhere::current());
    void DefaultProperty(std::string_view cls, std::string_view name, TWhere where = TWhere::current());
    // "Name: Type = value" or "Name = value".
    void Constant(std::string_view declaration, TWhere where = TWhere::current());
    // "function Name(...): T;" or "procedure Name(...);".
    void Routine(std::string_view declaration, TScriptHostFunction fn, TWhere where = TWhere::current());
    void Interface(std::string_view name, std::string_view parent, std::string_view guid,
                   TWhere where = TWhere::current());

    const std::string& Unit() const { return unit_; }

private:
    TScriptHostDecl Decl(TScriptHostDecl::Kind kind, TWhere where) const;

    TScriptEngine& engine_;
    std::string unit_;
    TScriptBindingMode mode_;
};

// The script error of a helper called on an object that is no cls (the
// user's language names the class).
[[noreturn]] void ScriptNotA(TScriptCall& c, std::string_view cls);
// The script errors of an index outside a list and of a cell outside a grid.
[[noreturn]] void ScriptListIndexError(TScriptCall& c, int64_t index);
[[noreturn]] void ScriptGridIndexError(TScriptCall& c, int64_t col, int64_t row);
// The script error of a value outside its enumeration (a cast made it).
[[noreturn]] void ScriptEnumRangeError(TScriptCall& c, int64_t value, std::string_view type);

// The host object a bound method is called on (its first argument) as a T;
// a dead or missing one is a script error that names the class it should be.
template <class T>
T& ScriptSelf(TScriptCall& c, const char* cls) {
    auto* p = static_cast<T*>(ScriptHostPointer(c.Arg(0)));
    if (!p) ScriptNotA(c, cls);
    return *p;
}

}  // namespace kx
