/*
 * Reads script text and host declarations and builds the program object as it goes: symbols,
 * routines, slots and statement trees. The constructor fills the system scope, Declare adds host
 * items, and ParseProgram reads the script itself. locals_, current_ and level_ say which scope,
 * routine and depth the parser is in; Define, NewTempVar and ParseVarSection place names and
 * storage by them, and ParseRoutine puts them back after each body. A stored variable is a slot
 * number whose type stands at the same index in a list beside it. Errors are thrown as
 * EScriptCompileError and end the parse.
 */
#include "common/script/script_parser.h"

#include <algorithm>
#include <iterator>

#include "common/script/script_convert.h"
#include "common/script/script_member_nodes.h"
#include "common/script/script_parser_impl.h"

namespace kx {
namespace {

using T = TScriptTok;
using TK = TScriptTypeKind;
using Sym = TScriptSymbol;

// Compared with the lower-cased key of a name token, so BEGIN and begin both match. Directive
// words such as forward, overload and out are not in the list, so a script may still use them as
// names.
constexpr const char* kKeywords[] = {
    "and", "array", "begin", "case", "const", "div", "do", "downto", "else", "end", "except", "finally",
    "for", "function", "goto", "if", "in", "mod", "nil", "not", "of", "or", "procedure", "program", "raise",
    "record", "repeat", "set", "shl", "shr", "then", "to", "try", "type", "until", "uses", "var", "while",
    "with", "xor", "class"};

}  // namespace

// ---- the public face ----

TScriptParser::TScriptParser(TScriptProgram& program, const TScriptOptions& options, TScriptMessages& messages)
    : impl_(std::make_unique<TImpl>(program, options, messages)) {}
TScriptParser::~TScriptParser() = default;
void TScriptParser::Declare(const TScriptHostDecl& decl, bool system) { impl_->Declare(decl, system); }
void TScriptParser::ParseProgram(std::string_view text) { impl_->ParseProgram(text); }

// ---- tokens ----

TScriptParser::TImpl::TImpl(TScriptProgram& program, const TScriptOptions& options, TScriptMessages& messages)
    : prog_(program), options_(options), messages_(messages), types_(program.types) {
    // System names live in a scope of their own that Find asks last. Define checks only the scope
    // it adds to, so a script may declare a global with a system name and hides it instead of
    // getting a duplicate error.
    for (const auto& [key, type] : types_.Named()) {
        Sym s;
        s.kind = Sym::Kind::Type;
        s.name = type->name;
        s.type = type;
        system_[key] = s;
    }
    auto constant = [&](const char* name, TScriptValue v, const TScriptType* t) {
        Sym s;
        s.kind = Sym::Kind::Const;
        s.name = name;
        s.value = std::move(v);
        s.type = t;
        std::string key = name;
        std::transform(key.begin(), key.end(), key.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
        system_[key] = s;
    };
    constant("True", TScriptValue::Bool(true), types_.boolean);
    constant("False", TScriptValue::Bool(false), types_.boolean);
    constant("Null", TScriptValue::NullValue(), types_.variant);
    constant("Unassigned", TScriptValue(), types_.variant);
    constant("nil", DefaultScriptValue(types_.nil), types_.nil);
    constant("MaxInt", TScriptValue::Int(2147483647), types_.integer);
    constant("Pi", TScriptValue::Float(3.14159265358979323846), types_.extended);
    const TScriptType* et = types_.exceptionType;
    for (size_t n = 0; n < et->names.size(); ++n)
        constant(et->names[n].c_str(), TScriptValue::Int(static_cast<int64_t>(n)), et);
    DeclareBuiltins();
    prog_.main.name = "(main)";
    prog_.main.key = "(main)";
    prog_.main.defined = true;
}

bool TScriptParser::TImpl::IsKeyword() const {
    if (Kind() != T::Name) return false;
    const std::string& k = Tok().key;
    return std::any_of(std::begin(kKeywords), std::end(kKeywords), [&](const char* w) { return k == w; });
}

bool TScriptParser::TImpl::Accept(TScriptTok kind) {
    if (Kind() != kind) return false;
    Next();
    return true;
}

bool TScriptParser::TImpl::AcceptWord(const char* word) {
    if (!IsWord(word)) return false;
    Next();
    return true;
}

void TScriptParser::TImpl::Fail(const std::string& message, TScriptPos at) const {
    throw EScriptCompileError(message, at);
}

// With Foo where a semicolon belongs, the message is: ';' expected but 'Foo' found. A name is
// quoted as written; other tokens are told by their class.
void TScriptParser::TImpl::Unexpected(const char* expected) const {
    std::string found;
    switch (Kind()) {
        case T::End: found = "end of text"; break;
        case T::Name: found = "'" + Tok().text + "'"; break;
        case T::Integer:
        case T::Real: found = "number"; break;
        case T::String: found = "string"; break;
        default: found = "symbol"; break;
    }
    Fail(std::string(expected) + " expected but " + found + " found");
}

void TScriptParser::TImpl::Expect(TScriptTok kind, const char* what) {
    if (!Accept(kind)) Unexpected(what);
}

void TScriptParser::TImpl::ExpectWord(const char* word) {
    if (!AcceptWord(word)) Unexpected((std::string("'") + word + "'").c_str());
}

std::string TScriptParser::TImpl::ExpectName() {
    if (Kind() != T::Name || IsKeyword()) Unexpected("Identifier");
    std::string name = Tok().text;
    Next();
    return name;
}

TScriptParser::TImpl::TNest::TNest(TImpl& p) : depth_(p.depth_) {
    // The count is taken back before the failure because a destructor does not run for an object
    // whose constructor throws. Exactly kMaxScriptNesting levels are allowed; the next one fails.
    if (++depth_ > kMaxScriptNesting) {
        --depth_;
        p.Fail("Nested deeper than " + std::to_string(kMaxScriptNesting) + " levels");
    }
}

// ---- symbols ----

TScriptSymbol* TScriptParser::TImpl::Find(const std::string& key) {
    // The innermost scope wins: own locals, then the routines around from the nearest outwards,
    // the globals, the system names. The pointer leads into the map itself, so a change made
    // through it, such as to uses, stays.
    if (locals_) {
        auto it = locals_->find(key);
        if (it != locals_->end()) return &it->second;
    }
    for (auto scope = outerScopes_.rbegin(); scope != outerScopes_.rend(); ++scope) {
        auto it = (*scope)->find(key);
        if (it != (*scope)->end()) return &it->second;
    }
    auto it = prog_.globals.find(key);
    if (it != prog_.globals.end()) return &it->second;
    it = system_.find(key);
    return it != system_.end() ? &it->second : nullptr;
}

void TScriptParser::TImpl::Define(TScriptSymbol symbol, const std::string& key) {
    // Without a routine around, names go to the globals. While Declare reads a system item,
    // locals_ is system_, so the item lands there. A name of an outer scope is hidden, not
    // refused.
    TScriptSymbols& scope = locals_ ? *locals_ : prog_.globals;
    if (scope.count(key)) Fail("Duplicate identifier '" + symbol.name + "'", symbol.pos);
    scope.emplace(key, std::move(symbol));
}

TScriptExprPtr TScriptParser::TImpl::NewTempVar(const TScriptType* type, TScriptPos pos) {
    Sym s;
    s.kind = Sym::Kind::Var;
    s.type = type;
    // The variable gets storage but no symbol, so no script name can reach it. The slot number and
    // the type are added together: slotTypes[slot] has to stay the type of that slot, and
    // globalTypes likewise.
    if (current_) {
        s.slotKind = TScriptSlotKind::Local;
        s.slot = current_->frameSize++;
        s.level = level_;
        current_->slotTypes.push_back(type);
    } else {
        s.slotKind = TScriptSlotKind::Global;
        s.slot = static_cast<int>(prog_.globalTypes.size());
        prog_.globalTypes.push_back(type);
    }
    return VarNode(s, pos);
}

TScriptExprPtr TScriptParser::TImpl::VarNode(const TScriptSymbol& s, TScriptPos pos) {
    if (s.kind == Sym::Kind::Live) {
        auto e = std::make_unique<TScriptLiveExpr>();
        e->get = prog_.live[static_cast<size_t>(s.live)].get;
        // e->get is a copy, so the entry in prog_.live stays as it was. The capture takes the
        // getter before the lambda is assigned over it; the wrapper therefore calls the host's
        // getter and not itself.
        if (s.type->kind == TK::Class) {
            // A host object the host hands over gets the variable's class.
            e->get = [get = std::move(e->get), cls = s.type] { return ScriptTypedObject(get(), cls); };
        }
        e->set = prog_.live[static_cast<size_t>(s.live)].set;
        e->type = s.type;
        e->pos = pos;
        return e;
    }
    // A variable of an enclosing routine, seen from a nested one.
    const int outer = s.slotKind != TScriptSlotKind::Global && s.level < level_ ? s.level : 0;
    // Levels of routines start at 1, so 0 is free to mean the frame now running or a global. In a
    // routine of level 2, a variable of level 1 gives outer 1 and one of its own gives 0.
    auto e = std::make_unique<TScriptVarExpr>(s.slotKind, s.slot, outer);
    e->type = s.type;
    e->pos = pos;
    return e;
}

// ---- host declarations ----

void TScriptParser::TImpl::Declare(const TScriptHostDecl& decl, bool system) {
    auto lexer = std::make_unique<TScriptLexer>(decl.text);
    // From here the local variable holds the lexer that was in use, and the swaps below put it
    // back, so a declaration is read without losing the place in another text.
    std::swap(lex_, lexer);
    Next();
    TScriptSymbols* saved = locals_;
    locals_ = system ? &system_ : nullptr;
    try {
        if (decl.kind == TScriptHostDecl::Kind::Function) {
            const bool isFunction = IsWord("function");
            if (!isFunction && !IsWord("procedure")) Unexpected("'procedure' or 'function'");
            Next();
            const TScriptPos at = Pos();
            const std::string name = ExpectName();
            auto r = std::make_unique<TScriptRoutine>();
            r->name = name;
            r->key = AsciiKey(name);
            r->signature = ParseParams(isFunction);
            Accept(T::Semicolon);
            r->host = decl.function;
            r->defined = true;
            r->declaredAt = at;
            TScriptType pt;
            pt.kind = TK::Procedural;
            pt.signature = r->signature;
            r->procType = NewType(std::move(pt));
            Sym s;
            s.kind = Sym::Kind::Routine;
            s.name = name;
            s.pos = at;
            // The symbol keeps a plain pointer. It stays valid when the unique_ptr moves into
            // prog_.routines, since the routine itself does not move.
            s.routine = r.get();
            prog_.routines.push_back(std::move(r));
            Define(s, s.routine->key);
        } else if (decl.kind == TScriptHostDecl::Kind::Type) {
            ParseTypeSection();
        } else if (decl.kind != TScriptHostDecl::Kind::Variable && decl.kind != TScriptHostDecl::Kind::LiveVariable) {
            DeclareHostItem(decl);
        } else {
            const TScriptPos at = Pos();
            const std::string name = ExpectName();
            Expect(T::Colon, "':'");
            const TScriptType* type = ParseType();
            Sym s;
            s.name = name;
            s.pos = at;
            s.type = type;
            s.uses = 1;
            if (decl.kind == TScriptHostDecl::Kind::LiveVariable) {
                s.kind = Sym::Kind::Live;
                s.live = static_cast<int>(prog_.live.size());
                prog_.live.push_back(decl.live);
            } else {
                s.kind = Sym::Kind::Var;
                s.slotKind = TScriptSlotKind::Global;
                s.slot = static_cast<int>(prog_.globalTypes.size());
                prog_.globalTypes.push_back(type);
            }
            Define(s, AsciiKey(name));
        }
        Accept(T::Semicolon);
        if (Kind() != T::End) Unexpected("End of declaration");
    } catch (...) {
        locals_ = saved;
        std::swap(lex_, lexer);
        throw;
    }
    locals_ = saved;
    std::swap(lex_, lexer);
}

// ---- the program ----

void TScriptParser::TImpl::ParseProgram(std::string_view text) {
    lex_ = std::make_unique<TScriptLexer>(text);
    Next();
    if (AcceptWord("program")) {
        ExpectName();
        Expect(T::Semicolon, "';'");
    }
    // The names are only checked for form and then dropped: uses A, B; brings nothing into scope.
    if (AcceptWord("uses")) {
        do {
            ExpectName();
        } while (Accept(T::Comma));
        Expect(T::Semicolon, "';'");
    }
    ParseTopLevel();
    // Only at the end of the text is it certain that no body follows. Routines nested in others
    // are checked with their own locals in ParseRoutineBody.
    for (const auto& [key, sym] : prog_.globals) {
        if (sym.kind == Sym::Kind::Routine && !sym.routine->host && !sym.routine->defined)
            Fail("Unsatisfied forward declaration '" + sym.name + "'", sym.pos);
    }
}

void TScriptParser::TImpl::ParseTopLevel() {
    std::vector<TScriptStmtPtr>& body = prog_.main.body;
    // Blocks and declarations may alternate, and all statements go to the one main body in text
    // order: begin A; end; begin B; end. runs A, then B. An initial value of a variable declared
    // between the two is set between them.
    for (;;) {
        if (Kind() == T::End) return;
        if (ParseDeclarationSection(true)) continue;
        if (IsWord("begin")) {
            Next();
            ParseStatementList(body, {"end"}, true);
            if (Kind() == T::End) {
                if (!options_.allowNoMainEnd) Unexpected("'end'");
                return;
            }
            ExpectWord("end");
            if (Accept(T::Dot)) return;  // the text after "end." is not read
            if (Kind() == T::End) {
                if (!options_.allowNoMainEnd) Unexpected("'.'");
                return;
            }
            Expect(T::Semicolon, "'.'");
            continue;
        }
        if (!options_.allowNoMainBegin) Unexpected("'begin'");
        body.push_back(ParseStatement());
        if (Kind() == T::End) return;
        // An end without a begin may close bare statements, as in x := 1 end. When neither a dot
        // nor the end of the text follows it, a semicolon has to, and reading goes on.
        if (IsWord("end")) {
            Next();
            if (Accept(T::Dot) || Kind() == T::End) return;
        }
        Expect(T::Semicolon, "';'");
    }
}

// False means that nothing was read, so callers loop until the first token that opens no
// declaration.
bool TScriptParser::TImpl::ParseDeclarationSection(bool global) {
    if (AcceptWord("const")) {
        ParseConstSection();
    } else if (AcceptWord("type")) {
        ParseTypeSection();
    } else if (AcceptWord("var")) {
        ParseVarSection(global);
    } else if (IsWord("procedure") || IsWord("function")) {
        const bool isFunction = IsWord("function");
        Next();
        ParseRoutine(isFunction);
    } else {
        return false;
    }
    return true;
}

void TScriptParser::TImpl::ParseConstSection() {
    do {
        const TScriptPos at = Pos();
        const std::string name = ExpectName();
        const TScriptType* type = nullptr;
        if (Accept(T::Colon)) type = ParseType();
        Expect(T::Equal, "'='");
        const TScriptType* valueType = type;
        // Without a declared type, as in N = 5, valueType goes in null and ParseConstValue sets it
        // from the value; with one, the value may also be a parenthesised array or record.
        TScriptValue v = type ? ParseTypedConst(type) : ParseConstValue(valueType);
        Sym s;
        s.kind = Sym::Kind::Const;
        s.name = name;
        s.pos = at;
        s.type = type ? type : valueType;
        s.value = std::move(v);
        Define(std::move(s), AsciiKey(name));
        Expect(T::Semicolon, "';'");
    } while (DeclarationGoesOn(T::Equal, T::Colon));
}

TScriptValue TScriptParser::TImpl::ParseTypedConst(const TScriptType* type) {
    TNest nest(*this);
    if (type->kind == TK::StaticArray) {
        Expect(T::LParen, "'('");
        auto box = std::make_shared<TScriptBox>();
        box->byValue = true;
        // Exactly Count() values are wanted: for three elements, (1, 2) fails at the missing comma
        // and (1, 2, 3, 4) at the missing closing parenthesis. An array of arrays nests the lists,
        // as in ((1, 2), (3, 4)), and TNest bounds that depth.
        for (int64_t k = 0; k < type->Count(); ++k) {
            if (k > 0) Expect(T::Comma, "','");
            box->items.push_back(ParseTypedConst(type->element));
        }
        Expect(T::RParen, "')'");
        return TScriptValue::Boxed(TScriptValueKind::Array, std::move(box));
    }
    if (type->kind == TK::Record) {
        Expect(T::LParen, "'('");
        // Starting from the defaults lets a constant leave fields out: with fields X and Y, (Y: 2)
        // keeps X at its default. Fields may come in any order, and a field named twice keeps the
        // last value.
        TScriptValue r = DefaultScriptValue(type);
        while (Kind() != T::RParen) {
            const TScriptPos at = Pos();
            const int index = type->FieldIndex(AsciiKey(ExpectName()));
            if (index < 0) Fail("Unknown field", at);
            Expect(T::Colon, "':'");
            r.box->items[static_cast<size_t>(index)] = ParseTypedConst(type->fields[static_cast<size_t>(index)].type);
            if (!Accept(T::Semicolon)) break;
        }
        Expect(T::RParen, "')'");
        return r;
    }
    const TScriptType* t = type;
    return ParseConstValue(t);
}

void TScriptParser::TImpl::ParseTypeSection() {
    do {
        const TScriptPos at = Pos();
        const std::string name = ExpectName();
        Expect(T::Equal, "'='");
        AcceptWord("type");
        const TScriptType* t = ParseType();
        // A type that has a name already, as in an alias, keeps it; otherwise TAge = Integer would
        // rename Integer for the whole program.
        if (t->name.empty()) {
            // The type takes the name it is declared with.
            const_cast<TScriptType*>(t)->name = name;
        }
        Sym s;
        s.kind = Sym::Kind::Type;
        s.name = name;
        s.pos = at;
        s.type = t;
        Define(std::move(s), AsciiKey(name));
        if (!Accept(T::Semicolon) && Kind() != T::End) Unexpected("';'");
    } while (DeclarationGoesOn(T::Equal, T::Equal));
}

void TScriptParser::TImpl::ParseVarSection(bool global) {
    do {
        std::vector<std::pair<std::string, TScriptPos>> names;
        do {
            const TScriptPos at = Pos();
            names.emplace_back(ExpectName(), at);
        } while (Accept(T::Comma));
        Expect(T::Colon, "':'");
        const TScriptType* type = ParseType();
        TScriptExprPtr init;
        if (Accept(T::Equal)) {
            // One value serves all names of the list: a, b: Integer = 3 sets both. It is read
            // before the names are defined, so they are not yet visible in it.
            init = Coerce(ParseExpr(type), type, "initial value");
        }
        for (const auto& [name, at] : names) {
            Sym s;
            s.kind = Sym::Kind::Var;
            s.name = name;
            s.pos = at;
            s.type = type;
            if (current_) {
                s.slotKind = TScriptSlotKind::Local;
                s.slot = current_->frameSize++;
                s.level = level_;
                current_->slotTypes.push_back(type);
            } else {
                s.slotKind = TScriptSlotKind::Global;
                s.slot = static_cast<int>(prog_.globalTypes.size());
                prog_.globalTypes.push_back(type);
                s.uses = global ? 1 : 0;
            }
            if (!current_) {
                // The sum runs over all global sections and is checked at each name, so the error
                // points at the variable that goes over the limit.
                globalCells_ += StaticCells(type);
                if (globalCells_ > kMaxScriptBlockCells)
                    Fail("Global variables are larger than " + std::to_string(kMaxScriptBlockCells) + " cells", at);
            }
            if (init) {
                // The initial value is set where the declaration stands.
                auto assign = std::make_unique<TScriptAssignStmt>();
                assign->pos = at;
                assign->target = VarNode(s, at);
                TScriptValue v;
                // The expression has to fold to a constant, and each name gets a node of its own
                // made from the result. In a routine the assignment goes into the body ahead of
                // its statements, so it runs again at each call.
                if (!Fold(init, v)) Fail("Constant expression expected", at);
                assign->value = Constant(v, type, at);
                if (current_) current_->body.push_back(std::move(assign));
                else prog_.main.body.push_back(std::move(assign));
            }
            Define(std::move(s), AsciiKey(name));
        }
        Expect(T::Semicolon, "';'");
    } while (DeclarationGoesOn(T::Colon, T::Comma));
}

TScriptSignature TScriptParser::TImpl::ParseParams(bool isFunction) {
    TScriptSignature sig;
    if (Accept(T::LParen)) {
        if (!Accept(T::RParen)) {
            do {
                TScriptParamMode mode = TScriptParamMode::Value;
                if (AcceptWord("var")) mode = TScriptParamMode::Var;
                else if (AcceptWord("const")) mode = TScriptParamMode::Const;
                else if (AcceptWord("out")) mode = TScriptParamMode::Out;
                std::vector<std::string> names;
                do {
                    names.push_back(ExpectName());
                } while (Accept(T::Comma));
                Expect(T::Colon, "':'");
                const TScriptType* type = nullptr;
                if (IsWord("array")) {
                    Next();
                    ExpectWord("of");
                    TScriptType open;
                    if (AcceptWord("const")) {
                        type = types_.arrayOfConst;
                    } else {
                        open.kind = TK::OpenArray;
                        open.element = ParseType();
                        type = NewType(std::move(open));
                    }
                } else {
                    type = ParseType();
                }
                for (std::string& n : names) sig.params.push_back({std::move(n), type, mode});
            } while (Accept(T::Semicolon));
            Expect(T::RParen, "')'");
        }
    }
    if (isFunction) {
        Expect(T::Colon, "':'");
        sig.result = ParseType();
    }
    return sig;
}

void TScriptParser::TImpl::ParseRoutine(bool isFunction) {
    TNest nest(*this);  // routines nested in routines count as nesting too
    const TScriptPos at = Pos();
    const std::string name = ExpectName();
    const std::string key = AsciiKey(name);
    TScriptSignature sig = ParseParams(isFunction);
    Expect(T::Semicolon, "';'");
    bool forward = false;
    // Directives may come in any number and order, each with its semicolon. Only forward has an
    // effect; overload does not allow two routines of one name in a scope.
    for (;;) {
        if (AcceptWord("forward")) forward = true;
        else if (!AcceptWord("overload") && !AcceptWord("stdcall") && !AcceptWord("register")) break;
        Expect(T::Semicolon, "';'");
    }
    TScriptRoutine* r = nullptr;
    TScriptSymbols& scope = locals_ ? *locals_ : prog_.globals;
    auto found = scope.find(key);
    if (found != scope.end() && found->second.kind == Sym::Kind::Routine && !found->second.routine->host &&
        !found->second.routine->defined) {
        // The body has to repeat the full header: after a forward F(a: Integer): Integer, a bare
        // function F; already fails at the missing colon. Symbol, number and pointer stay those of
        // the forward declaration, so calls compiled in between reach this body.
        r = found->second.routine;  // the body of a forward declaration
        TScriptType a, b;
        a.kind = b.kind = TK::Procedural;
        a.signature = r->signature;
        b.signature = sig;
        if (!SameScriptType(&a, &b)) Fail("Declaration of '" + name + "' differs from its forward declaration", at);
        if (forward) Fail("Duplicate identifier '" + name + "'", at);
    } else {
        auto owned = std::make_unique<TScriptRoutine>();
        r = owned.get();
        r->name = name;
        r->key = key;
        r->signature = sig;
        r->declaredAt = at;
        r->level = level_ + 1;
        // Counted before the routine is added, so the first gets 1 and 0 stays with the main
        // block.
        r->number = static_cast<int>(prog_.scriptRoutines.size()) + 1;
        TScriptType pt;
        pt.kind = TK::Procedural;
        pt.signature = sig;
        r->procType = NewType(std::move(pt));
        prog_.scriptRoutines.push_back(r);
        prog_.routines.push_back(std::move(owned));
        Sym s;
        s.kind = Sym::Kind::Routine;
        s.name = name;
        s.pos = at;
        s.routine = r;
        // Defined before the body is read, so that the routine can call itself.
        Define(std::move(s), key);
    }
    if (forward) return;
    r->defined = true;
    // A nested routine sees the scopes of the routines around it.
    TScriptSymbols* outerLocals = locals_;
    TScriptRoutine* outerRoutine = current_;
    const int outerLevel = level_;
    if (outerLocals) outerScopes_.push_back(outerLocals);
    level_ = r->level;
    ParseRoutineBody(r, at);
    if (outerLocals) outerScopes_.pop_back();
    // ParseRoutineBody leaves locals_ pointing at a map that ended with it, so the outer values go
    // back before anything is looked up or defined.
    locals_ = outerLocals;
    current_ = outerRoutine;
    level_ = outerLevel;
}

void TScriptParser::TImpl::ParseRoutineBody(TScriptRoutine* r, TScriptPos at) {
    const std::string& name = r->name;
    TScriptSymbols locals;
    locals_ = &locals;
    current_ = r;
    // Slots follow the order parameters, Result, then locals and temporaries: function F(a, b:
    // Integer): Integer with a local c gives a 0, b 1, Result 2 and c 3.
    r->frameSize = 0;
    r->slotTypes.clear();
    for (const TScriptParam& p : r->signature.params) {
        Sym s;
        s.kind = Sym::Kind::Var;
        s.name = p.name;
        s.pos = at;
        s.type = p.type;
        s.slotKind = p.ByRef() ? TScriptSlotKind::VarParam : TScriptSlotKind::Local;
        s.slot = r->frameSize++;
        s.level = level_;
        s.uses = 1;
        r->slotTypes.push_back(p.type);
        Define(std::move(s), AsciiKey(p.name));
    }
    if (r->signature.result) {
        Sym s;
        s.kind = Sym::Kind::Var;
        s.name = "Result";
        s.pos = at;
        s.type = r->signature.result;
        s.slotKind = TScriptSlotKind::Local;
        s.slot = r->resultSlot = r->frameSize++;
        s.level = level_;
        s.uses = 1;
        r->slotTypes.push_back(r->signature.result);
        locals.emplace("result", std::move(s));
    }
    while (ParseDeclarationSection(false)) {
    }
    ExpectWord("begin");
    ParseStatementList(r->body, {"end"}, false);
    ExpectWord("end");
    Expect(T::Semicolon, "';'");
    r->frameCells = 0;
    // Summed after the statements, because NewTempVar may have added slots while they were read.
    for (const TScriptType* t : r->slotTypes) r->frameCells += StaticCells(t);
    if (r->frameCells > kMaxScriptBlockCells)
        Fail("Variables of '" + name + "' are larger than " + std::to_string(kMaxScriptBlockCells) + " cells", at);
    for (const auto& [k, s] : locals) {
        if (s.kind == Sym::Kind::Var && s.uses == 0)
            messages_.push_back({TScriptMessageKind::Hint, s.pos, "Variable '" + s.name + "' never used"});
        if (s.kind == Sym::Kind::Routine && !s.routine->defined)
            Fail("Unsatisfied forward declaration '" + s.name + "'", s.pos);
    }
    auto result = locals.find("result");
    // Result began with a count of 1, so 1 still there means that reading the body added no use.
    // This is a warning only; the routine compiles.
    if (result != locals.end() && result->second.uses <= 1)
        messages_.push_back({TScriptMessageKind::Warning, at, "Return value of function '" + name + "' might be undefined"});
}

}  // namespace kx
