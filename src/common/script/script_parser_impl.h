#pragma once
// The inside of the parser, shared by its files: declarations and
// statements (script_parser.cpp), expressions (script_parser_expr.cpp) and
// the standard routines that the compile pass types itself
// (script_parser_builtins.cpp).
#include <memory>
#include <string>
#include <unordered_map>

#include "common/script/script_parser.h"
#include "common/script/script_stmt_nodes.h"
#include "common/text/text_case.h"

namespace kx {

// Names are compared lower-cased.
inline std::string AsciiKey(std::string_view name) { return AsciiLowerCase(name); }

class TScriptParser::TImpl {
public:
    TImpl(TScriptProgram& program, const TScriptOptions& options, TScriptMessages& messages);

    void Declare(const TScriptHostDecl& decl, bool system);
    void ParseProgram(std::string_view text);

    // ---- tokens ----
    const TScriptToken& Tok() const { return lex_->Current(); }
    TScriptTok Kind() const { return Tok().kind; }
    TScriptPos Pos() const { return Tok().pos; }
    bool IsWord(const char* word) const { return Kind() == TScriptTok::Name && Tok().key == word; }
    bool IsKeyword() const;
    void Next() { lex_->Advance(); }
    // The kind of the token after the current one.
    TScriptTok PeekKind() const {
        TScriptLexer ahead = *lex_;
        ahead.Advance();
        return ahead.Current().kind;
    }
    // A name that goes on a declaration section (followed by one of the two).
    bool DeclarationGoesOn(TScriptTok a, TScriptTok b) const {
        if (Kind() != TScriptTok::Name || IsKeyword()) return false;
        const TScriptTok k = PeekKind();
        return k == a || k == b;
    }
    bool Accept(TScriptTok kind);
    bool AcceptWord(const char* word);
    void Expect(TScriptTok kind, const char* what);
    void ExpectWord(const char* word);
    std::string ExpectName();
    [[noreturn]] void Fail(const std::string& message, TScriptPos at) const;
    [[noreturn]] void Fail(const std::string& message) const { Fail(message, Pos()); }
    [[noreturn]] void Unexpected(const char* expected) const;

    // One level of nesting for as long as it lives.
    class TNest {
    public:
        explicit TNest(TImpl& p);
        ~TNest() { --depth_; }
        TNest(const TNest&) = delete;
        TNest& operator=(const TNest&) = delete;

    private:
        int& depth_;
    };

    // One level more for each operator of a chain (a + b + c ...), so that
    // the tree it builds stays as shallow as the nesting limit.
    class TChain {
    public:
        explicit TChain(TImpl& p) : p_(p) {}
        ~TChain() { p_.depth_ -= added_; }
        TChain(const TChain&) = delete;
        TChain& operator=(const TChain&) = delete;
        void Add() {
            ++added_;
            if (++p_.depth_ > kMaxScriptNesting) p_.Fail("Nested deeper than " + std::to_string(kMaxScriptNesting) + " levels");
        }

    private:
        TImpl& p_;
        int added_ = 0;
    };

    // ---- symbols ----
    TScriptSymbol* Find(const std::string& key);
    void Define(TScriptSymbol symbol, const std::string& key);
    // A hidden variable of the block being compiled (the E of "on E:").
    TScriptExprPtr NewTempVar(const TScriptType* type, TScriptPos pos);
    TScriptExprPtr VarNode(const TScriptSymbol& s, TScriptPos pos);

    // ---- declarations (script_parser.cpp) ----
    void ParseTopLevel();
    bool ParseDeclarationSection(bool global);
    void ParseConstSection();
    // The value of a typed constant: arrays as (a, b, ...), records as (Field: v; ...).
    TScriptValue ParseTypedConst(const TScriptType* type);
    void ParseTypeSection();
    void ParseVarSection(bool global);
    void ParseRoutine(bool isFunction);
    bool ParseMethodDirectives();
    TScriptSignature ParseParams(bool isFunction);
    const TScriptType* ParseType();
    const TScriptType* ParseSubrange();
    const TScriptType* ParseRecord();
    const TScriptType* ParseArray();
    const TScriptType* NewType(TScriptType type);
    int64_t StaticCells(const TScriptType* t) const;

    // ---- statements (script_parser.cpp) ----
    TScriptStmtPtr ParseStatement();
    void ParseStatementList(std::vector<TScriptStmtPtr>& out, std::initializer_list<const char*> enders, bool mainBlock);
    TScriptStmtPtr ParseCompound();
    TScriptStmtPtr ParseIf();
    TScriptStmtPtr ParseWhile();
    TScriptStmtPtr ParseRepeat();
    TScriptStmtPtr ParseFor();
    TScriptStmtPtr ParseCase();
    TScriptStmtPtr ParseTry();
    TScriptStmtPtr ParseRaise();
    TScriptStmtPtr ParseWith();
    // A field or member of a record or object a "with" opened (the name is
    // the current token); nullptr when none has that name.
    TScriptExprPtr WithMember(TScriptPos at, bool statement);
    // The routine's body: its declarations, then begin ... end.
    void ParseRoutineBody(TScriptRoutine* r, TScriptPos at);
    TScriptStmtPtr ParseFlow();
    TScriptStmtPtr ParseSimpleStatement();
    // s := s + text as an append in place; nullptr when the assignment is another.
    TScriptStmtPtr AppendStatement(TScriptExprPtr& target, TScriptExprPtr& value, TScriptPos at);

    // ---- expressions (script_parser_expr.cpp) ----
    TScriptExprPtr ParseExpr(const TScriptType* expected = nullptr);
    TScriptExprPtr ParseSimple(const TScriptType* expected);
    TScriptExprPtr ParseTerm(const TScriptType* expected);
    TScriptExprPtr ParseFactor(const TScriptType* expected);
    TScriptExprPtr ParseDesignator(const TScriptType* expected, bool statement);
    TScriptExprPtr ParsePostfix(TScriptExprPtr base, bool statement);
    void CheckProcValue(const TScriptRoutine* r, TScriptPos at) const;
    TScriptExprPtr ParseSetOrArray(const TScriptType* expected);
    TScriptExprPtr ParseCallArgs(const TScriptRoutine* routine, TScriptExprPtr target, const TScriptSignature& sig,
                                 TScriptPos at, const std::string& name);
    TScriptExprPtr ParseTypeCast(const TScriptType* to, TScriptPos at);
    // The type integer arithmetic on the two gives.
    const TScriptType* IntResult(const TScriptType* a, const TScriptType* b) const;
    TScriptExprPtr Binary(TScriptOp op, TScriptExprPtr left, TScriptExprPtr right, TScriptPos at);
    // The expression as a value of type to: converted, or a type mismatch.
    TScriptExprPtr Coerce(TScriptExprPtr e, const TScriptType* to, const char* what);
    TScriptExprPtr Constant(TScriptValue v, const TScriptType* type, TScriptPos pos);
    // Folds a tree of constants to its value; false when it is no constant.
    bool Fold(const TScriptExprPtr& e, TScriptValue& out);
    TScriptValue ParseConstValue(const TScriptType*& type);
    bool Ordinal(const TScriptType* t) const { return t && t->IsOrdinal(); }
    void CheckBoolean(const TScriptExprPtr& e, const char* what);

    // ---- standard routines the compile pass types (script_parser_builtins.cpp) ----
    TScriptExprPtr ParseBuiltin(int builtin, TScriptPos at, const std::string& name);
    // SizeOf of a type name or of an expression's type: a constant.
    TScriptExprPtr ParseSizeOf(TScriptPos at);
    void DeclareBuiltins();
    // Class.Create(...) of an exception class.
    TScriptExprPtr ParseClassMember(const TScriptType* cls, TScriptPos at);
    std::vector<TScriptExprPtr> ParseArgList();

    // ---- host classes (script_parser_classes.cpp) ----
    void DeclareHostItem(const TScriptHostDecl& decl);
    TScriptType* HostClass(const std::string& name, bool mustExist);
    const TScriptType* KnownClass(const std::string& name);
    const TScriptRoutine* HostRoutine(const std::string& name, TScriptSignature sig, TScriptHostFunction fn);
    void AddMember(TScriptType* cls, std::unique_ptr<TScriptMember> member);
    TScriptExprPtr ParseHostMember(TScriptExprPtr self, const TScriptMember* member, TScriptPos at, bool statement);
    // A property's index values (in brackets unless the default property's
    // bracket is read already) and the check of its access.
    TScriptExprPtr ParsePropertyIndexes(TScriptExprPtr self, const TScriptMember* member, TScriptPos at,
                                        bool statement, bool needBracket);
    TScriptExprPtr ParseHostConstructor(const TScriptType* cls, const TScriptMember* member, TScriptPos at);

    TScriptProgram& prog_;
    const TScriptOptions& options_;
    TScriptMessages& messages_;
    std::unique_ptr<TScriptLexer> lex_;
    TScriptTypeTable& types_;
    TScriptSymbols system_;
    std::unordered_map<std::string, TScriptType*> hostClasses_;  // lower-cased names
    TScriptSymbols* locals_ = nullptr;
    // The scopes of the routines around a nested one, outermost first.
    std::vector<TScriptSymbols*> outerScopes_;
    TScriptRoutine* current_ = nullptr;  // the routine being compiled; nullptr the main block
    int level_ = 0;                      // its level (0 the main block)
    // The records and objects that "with" statements around the statement
    // being compiled open, innermost last: their type and the hidden
    // variable that holds them.
    struct TWithScope {
        const TScriptType* type = nullptr;
        TScriptSymbol holder;
    };
    std::vector<TWithScope> withs_;
    int depth_ = 0;
    int64_t globalCells_ = 0;
    int loops_ = 0;        // loops around the statement being compiled (Break, Continue)
    int handlers_ = 0;     // exception handlers around it (raise;)
    // What constant folding runs on.
    std::vector<TScriptValue> scratchGlobals_;
    TScriptLimits scratchLimits_;
};

}  // namespace kx
