/*
 * Turns each declaring call of a binding unit into one TScriptHostDecl and hands it to the engine.
 * Decl stamps the kind and origin, then the calling method fills in the fields that its kind uses.
 * Declaration text is stored here without being parsed, so a mistake in it does not show at the
 * call. The free functions at the end serve the bound helpers at run time: they fail the current
 * run with a message in the user's language.
 */
#include "common/script/script_binding.h"

#include "common/language/language_manager.h"

namespace kx {

// CompileScript reads this origin: unit and line go into its refusal message, and generated
// decides whether a failed member may be left out. The parameter where has no default here, since
// a default would record a line of this file instead of the caller's.
TScriptHostDecl TScriptBinding::Decl(TScriptHostDecl::Kind kind, TWhere where) const {
    TScriptHostDecl d;
    d.kind = kind;
    d.origin.unit = unit_;
    d.origin.line = static_cast<int>(where.line());
    d.origin.generated = mode_ == TScriptBindingMode::Generated;
    return d;
}

void TScriptBinding::Type(std::string_view declaration, TWhere where) {
    TScriptHostDecl d = Decl(TScriptHostDecl::Kind::Type, where);
    // Copied into a string, because the declaration outlives the caller's view.
    d.text = std::string(declaration);
    engine_.AddDeclaration(std::move(d));
}

void TScriptBinding::Class(std::string_view name, std::string_view parent, TWhere where) {
    TScriptHostDecl d = Decl(TScriptHostDecl::Kind::Class, where);
    d.name = std::string(name);
    // An empty parent is passed on as it is; TObject is not filled in here.
    d.extra = std::string(parent);
    engine_.AddDeclaration(std::move(d));
}

void TScriptBinding::Method(std::string_view cls, std::string_view declaration, TScriptHostFunction fn,
                            TWhere where) {
    // The name stays empty, as it is part of the signature in text.
    TScriptHostDecl d = Decl(TScriptHostDecl::Kind::Method, where);
    d.owner = std::string(cls);
    d.text = std::string(declaration);
    d.function = std::move(fn);
    engine_.AddDeclaration(std::move(d));
}

void TScriptBinding::Property(std::string_view cls, std::string_view name, std::string_view typeText,
                              TScriptPropertyAccess access, TScriptHostFunction read, TScriptHostFunction write,
                              TWhere where) {
    TScriptHostDecl d = Decl(TScriptHostDecl::Kind::Property, where);
    d.owner = std::string(cls);
    d.name = std::string(name);
    // Holds types only, the value type first; the property's name travels apart from it, unlike a
    // method's.
    d.text = std::string(typeText);
    d.access = access;
    d.function = std::move(read);
    d.write = std::move(write);
    engine_.AddDeclaration(std::move(d));
}

void TScriptBinding::DefaultProperty(std::string_view cls, std::string_view name, TWhere where) {
    TScriptHostDecl d = Decl(TScriptHostDecl::Kind::DefaultProperty, where);
    d.owner = std::string(cls);
    d.name = std::string(name);
    engine_.AddDeclaration(std::move(d));
}

void TScriptBinding::Constant(std::string_view declaration, TWhere where) {
    TScriptHostDecl d = Decl(TScriptHostDecl::Kind::Constant, where);
    d.text = std::string(declaration);
    // "A = 1" is stored as "A = 1;", while "A = 1;" stays as it is. The empty test must come
    // first, because back() on an empty string is undefined.
    if (d.text.empty() || d.text.back() != ';') d.text += ';';  // the const section ends each one
    engine_.AddDeclaration(std::move(d));
}

void TScriptBinding::Routine(std::string_view declaration, TScriptHostFunction fn, TWhere where) {
    // Procedures get the kind Function too; the text tells them apart.
    TScriptHostDecl d = Decl(TScriptHostDecl::Kind::Function, where);
    d.text = std::string(declaration);
    d.function = std::move(fn);
    engine_.AddDeclaration(std::move(d));
}

void TScriptBinding::Interface(std::string_view name, std::string_view parent, std::string_view guid, TWhere where) {
    TScriptHostDecl d = Decl(TScriptHostDecl::Kind::Interface, where);
    d.name = std::string(name);
    d.extra = std::string(parent);
    d.guid = std::string(guid);
    engine_.AddDeclaration(std::move(d));
}

// Like the three below it, declared noreturn, so Fail must not come back: ScriptSelf dereferences
// its pointer right after the null check that calls this.
void ScriptNotA(TScriptCall& c, std::string_view cls) {
    c.Run().Fail(LangFormat("ERR_SCRIPT_NOTCLASS", {std::string(cls)}, "Neplatný objekt: není to %s."));
}

void ScriptListIndexError(TScriptCall& c, int64_t index) {
    c.Run().Fail(LangFormat("ERR_SCRIPT_LISTINDEX", {std::to_string(index)}, "Index seznamu je mimo rozsah (%s)."));
}

void ScriptGridIndexError(TScriptCall& c, int64_t col, int64_t row) {
    // The column goes before the row, both in the parameters and in the message.
    c.Run().Fail(LangFormat("ERR_SCRIPT_GRIDINDEX", {std::to_string(col), std::to_string(row)}, "Buňka mřížky (%s, %s) je mimo rozsah."));
}

void ScriptEnumRangeError(TScriptCall& c, int64_t value, std::string_view type) {
    c.Run().Fail(LangFormat("ERR_SCRIPT_ENUMRANGE", {std::to_string(value), std::string(type)}, "Hodnota %s je mimo rozsah typu %s."));
}

}  // namespace kx
