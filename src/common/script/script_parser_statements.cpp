// Statements: each is checked and turned into its node as it is read.
#include "common/script/script_parser_impl.h"

namespace kx {
namespace {

using T = TScriptTok;
using TK = TScriptTypeKind;
using Sym = TScriptSymbol;

}  // namespace

// Reads statements separated by semicolons into out and stops in front of one of the enders. The
// ender stays the current token, so the caller has to take it. A semicolon before the ender is
// fine: in "a; b; end" the check at the top of the loop sees "end" after the second semicolon and
// leaves. The end of the text also stops the loop, so a block cut short cannot keep it running.
void TScriptParser::TImpl::ParseStatementList(std::vector<TScriptStmtPtr>& out, std::initializer_list<const char*> enders,
                                              bool mainBlock) {
    auto atEnd = [&] {
        if (Kind() == T::End) return true;
        for (const char* w : enders) {
            if (IsWord(w)) return true;
        }
        return false;
    };
    while (!atEnd()) {
        out.push_back(ParseStatement());
        if (atEnd()) break;
        if (mainBlock && Kind() == T::End) break;
        Expect(T::Semicolon, "';'");
    }
    // Only the main block may run out of text. The first ender picks the wording, so the list must
    // hold at least one. It is compared through std::string because two char pointers would
    // compare addresses, not letters.
    if (Kind() == T::End && !mainBlock) Unexpected(*enders.begin() == std::string("until") ? "'until'" : "'end'");
}

// Every nested statement comes back through here, so the TNest is what bounds the recursion on
// deeply nested scripts. Words with a statement form of their own are tried first; what is left
// must be an assignment or a call.
TScriptStmtPtr TScriptParser::TImpl::ParseStatement() {
    TNest nest(*this);
    // An empty statement takes no token: the semicolon or closing word is left for the construct
    // around it. So "if a then else b" gets an empty then branch, and "begin end" or ";;" need no
    // special case elsewhere.
    if (Kind() == T::Semicolon || IsWord("end") || IsWord("else") || IsWord("until") || IsWord("except") ||
        IsWord("finally") || Kind() == T::End) {
        auto s = std::make_unique<TScriptEmptyStmt>();
        s->pos = Pos();
        return s;
    }
    if (IsWord("begin")) return ParseCompound();
    if (IsWord("if")) return ParseIf();
    if (IsWord("while")) return ParseWhile();
    if (IsWord("repeat")) return ParseRepeat();
    if (IsWord("for")) return ParseFor();
    if (IsWord("case")) return ParseCase();
    if (IsWord("try")) return ParseTry();
    if (IsWord("raise")) return ParseRaise();
    if (IsWord("with")) return ParseWith();
    if (IsWord("goto")) Fail("'goto' is not supported");
    // These three words are not reserved. A script that declares its own symbol named exit, break
    // or continue gets that symbol, and the flow statement is used only when the name is unknown
    // or still the builtin.
    if (Kind() == T::Name && (Tok().key == "exit" || Tok().key == "break" || Tok().key == "continue")) {
        TScriptSymbol* s = Find(Tok().key);
        if (!s || s->kind == Sym::Kind::Builtin) return ParseFlow();
    }
    return ParseSimpleStatement();
}

TScriptStmtPtr TScriptParser::TImpl::ParseCompound() {
    auto s = std::make_unique<TScriptBlockStmt>();
    s->pos = Pos();
    ExpectWord("begin");
    ParseStatementList(s->body, {"end"}, false);
    ExpectWord("end");
    return s;
}

// Unlike Coerce this converts nothing: a type that is not Boolean is an error at the position of
// the expression.
void TScriptParser::TImpl::CheckBoolean(const TScriptExprPtr& e, const char* what) {
    if (e->type->kind != TK::Boolean) Fail(std::string(what) + " must be Boolean, not " + e->type->Display(), e->pos);
}

TScriptStmtPtr TScriptParser::TImpl::ParseIf() {
    auto s = std::make_unique<TScriptIfStmt>();
    s->pos = Pos();
    ExpectWord("if");
    s->condition = Coerce(ParseExpr(types_.boolean), types_.boolean, "Condition");
    ExpectWord("then");
    s->then = ParseStatement();
    // The innermost "if" still being read sees the "else" first, so in "if a then if b then x else
    // y" the else belongs to "if b".
    if (AcceptWord("else")) s->otherwise = ParseStatement();
    return s;
}

TScriptStmtPtr TScriptParser::TImpl::ParseWhile() {
    auto s = std::make_unique<TScriptWhileStmt>();
    s->pos = Pos();
    ExpectWord("while");
    s->condition = Coerce(ParseExpr(types_.boolean), types_.boolean, "Condition");
    ExpectWord("do");
    // The count is raised for the body only. ParseFlow accepts Break and Continue while it is
    // above zero, so each loop must lower it again once its body is read.
    ++loops_;
    s->body = ParseStatement();
    --loops_;
    return s;
}

TScriptStmtPtr TScriptParser::TImpl::ParseRepeat() {
    auto s = std::make_unique<TScriptRepeatStmt>();
    s->pos = Pos();
    ExpectWord("repeat");
    ++loops_;
    // The body is a whole list, without begin and end, and may be empty. The condition comes after
    // it, when this loop no longer counts as open.
    ParseStatementList(s->body, {"until"}, false);
    --loops_;
    ExpectWord("until");
    s->condition = Coerce(ParseExpr(types_.boolean), types_.boolean, "Condition");
    return s;
}

TScriptStmtPtr TScriptParser::TImpl::ParseFor() {
    auto s = std::make_unique<TScriptForStmt>();
    s->pos = Pos();
    ExpectWord("for");
    const TScriptPos at = Pos();
    // The variable is read first because its type is the expected type of both bounds, which are
    // then converted to it.
    s->variable = ParseDesignator(nullptr, false);
    // A field, an array element or a property is refused even when its type is ordinal: the node
    // has to be a plain variable.
    if (!dynamic_cast<TScriptVarExpr*>(s->variable.get()) || !Ordinal(s->variable->type))
        Fail("For loop variable must be a simple variable of an ordinal type", at);
    Expect(T::Assign, "':='");
    s->from = Coerce(ParseExpr(s->variable->type), s->variable->type, "Start value");
    if (AcceptWord("downto")) s->down = true;
    else ExpectWord("to");
    s->to = Coerce(ParseExpr(s->variable->type), s->variable->type, "End value");
    // Set for the Integer kind only; a loop over a Char, Boolean or enumeration variable leaves it
    // false.
    s->intVariable = s->variable->type->kind == TK::Integer;
    ExpectWord("do");
    ++loops_;
    s->body = ParseStatement();
    --loops_;
    return s;
}

TScriptStmtPtr TScriptParser::TImpl::ParseCase() {
    auto s = std::make_unique<TScriptCaseStmt>();
    s->pos = Pos();
    ExpectWord("case");
    s->selector = ParseExpr();
    const TScriptType* st = s->selector->type;
    // The type of a Variant is not known while compiling, so the selector is converted to a string
    // and the labels must convert to strings too. This has to come before the labels are read,
    // since st decides their type.
    if (st->kind == TK::Variant) {
        s->selector = Coerce(std::move(s->selector), types_.string, "Selector");
        st = types_.string;
    }
    s->text = st->kind == TK::String;
    if (!s->text && !Ordinal(st)) Fail("Case selector must be an ordinal or a string", s->selector->pos);
    ExpectWord("of");
    while (!IsWord("else") && !IsWord("end")) {
        TScriptCaseBranch b;
        do {
            const TScriptPos at = Pos();
            // Reads one label, converts it to the selector's type and folds it to a value. The
            // conversion comes first so that the stored value already has the type it is compared
            // with. A label that uses a variable does not fold and is an error.
            auto label = [&] {
                TScriptExprPtr e = Coerce(ParseSimple(st), st, "Case label");
                TScriptValue v;
                if (!Fold(e, v)) Fail("Constant expression expected", at);
                return v;
            };
            TScriptValue low = label();
            // labels and ranges run in parallel and must grow together. "1, 3..5:" gives the
            // labels (1, empty) and (3, 5) with the ranges false and true; the second value of a
            // pair means something only where its range flag is true.
            if (Accept(T::DotDot)) {
                b.labels.emplace_back(std::move(low), label());
                b.ranges.push_back(true);
            } else {
                b.labels.emplace_back(std::move(low), TScriptValue());
                b.ranges.push_back(false);
            }
        } while (Accept(T::Comma));
        Expect(T::Colon, "':'");
        b.body = ParseStatement();
        s->branches.push_back(std::move(b));
        // The semicolon after the last branch is optional. Without one the branches are over, and
        // only "else" or "end" may follow.
        if (!Accept(T::Semicolon)) break;
    }
    // An "else" right after a branch that ends in an "if" has gone to that "if" already. It
    // reaches this line when a semicolon stands before it, as in "1: if a then b; else c end".
    if (AcceptWord("else")) ParseStatementList(s->otherwise, {"end"}, false);
    ExpectWord("end");
    return s;
}

TScriptStmtPtr TScriptParser::TImpl::ParseTry() {
    const TScriptPos at = Pos();
    ExpectWord("try");
    // Which node to build is known only after the body, at "except" or "finally", so the
    // statements wait here and are moved into the node chosen.
    std::vector<TScriptStmtPtr> body;
    ParseStatementList(body, {"except", "finally"}, false);
    if (AcceptWord("finally")) {
        auto s = std::make_unique<TScriptTryFinallyStmt>();
        s->pos = at;
        s->body = std::move(body);
        ParseStatementList(s->final, {"end"}, false);
        ExpectWord("end");
        return s;
    }
    if (!AcceptWord("except")) Unexpected("'except' or 'finally'");
    auto s = std::make_unique<TScriptTryExceptStmt>();
    s->pos = at;
    s->body = std::move(body);
    // Raised after the try body is read, so a bare "raise;" is not made legal by the try's own
    // body, only by its handlers and its else part.
    ++handlers_;
    if (IsWord("on")) {
        while (AcceptWord("on")) {
            TScriptHandler h;
            const TScriptPos hat = Pos();
            // The first name may be the variable or the class: "on E: EError do" names both, "on
            // EError do" only the class. It is taken as the class until a colon shows otherwise,
            // and classAt follows so that the error points at the class name.
            std::string first = ExpectName();
            std::string className = first;
            TScriptPos classAt = hat;
            bool named = false;
            if (Accept(T::Colon)) {
                classAt = Pos();
                className = ExpectName();
                named = true;
            }
            TScriptSymbol* cs = Find(AsciiKey(className));
            if (!cs || cs->kind != Sym::Kind::Type || cs->type->kind != TK::Class)
                Fail("Exception class expected", classAt);
            h.cls = cs->type;
            ExpectWord("do");
            TScriptSymbols* outer = locals_;
            TScriptSymbols scope;
            if (named) {
                // The variable lives in a scope of its own for the handler.
                h.variable = NewTempVar(h.cls, hat);
                auto* v = static_cast<TScriptVarExpr*>(h.variable.get());
                Sym vs;
                vs.kind = Sym::Kind::Var;
                vs.name = first;
                vs.pos = hat;
                vs.type = h.cls;
                vs.slotKind = v->kind;
                vs.slot = v->slot;
                // Counts as used from the start, whether or not the handler's body mentions it.
                vs.uses = 1;
                // The scope is a copy of the routine's variables plus this one, which hides a
                // variable of the same name while the handler is read. With no outer scope it
                // holds the handler's variable alone.
                if (outer) scope = *outer;
                scope[AsciiKey(first)] = vs;
                locals_ = &scope;
            }
            // locals_ points at an object on this stack frame, so it has to be set back before an
            // exception leaves, or it would point at a destroyed scope.
            try {
                h.body = ParseStatement();
            } catch (...) {
                locals_ = outer;
                throw;
            }
            if (named && outer) {
                // Uses counted in the copy belong to the routine's own variables.
                for (auto& [k, sym] : *outer) {
                    auto it = scope.find(k);
                    // Assigned rather than added, because the copy started from the outer count: a
                    // variable with 2 uses before the handler and 1 inside it has 3 in the copy.
                    if (it != scope.end()) sym.uses = it->second.uses;
                }
            }
            locals_ = outer;
            s->handlers.push_back(std::move(h));
            if (!Accept(T::Semicolon)) break;
        }
        if (AcceptWord("else")) {
            s->hasOtherwise = true;
            ParseStatementList(s->otherwise, {"end"}, false);
        }
    } else {
        s->hasOtherwise = true;
        ParseStatementList(s->otherwise, {"end"}, false);
    }
    --handlers_;
    ExpectWord("end");
    return s;
}

// Turns the statement into a block: one bind for each record or object, then the body. Each scope
// is opened before the next expression is read, so in "with a, b do" the b may be a member of a.
TScriptStmtPtr TScriptParser::TImpl::ParseWith() {
    auto block = std::make_unique<TScriptBlockStmt>();
    block->pos = Pos();
    ExpectWord("with");
    // The scopes open on entry. Both ways out cut the list back to this size, so the names opened
    // here are not found by statements that follow.
    const size_t opened = withs_.size();
    do {
        TScriptExprPtr e = ParseExpr();
        const TScriptType* t = e->type;
        if (t->kind != TK::Record && t->kind != TK::Class) Fail("Record or object expected after 'with'", e->pos);
        // The hidden variable shares the record's storage (or holds the
        // object), so the members read and write the record itself.
        TScriptExprPtr holder = NewTempVar(t, e->pos);
        auto bind = std::make_unique<TScriptWithBindStmt>();
        bind->pos = e->pos;
        bind->value = std::move(e);
        TWithScope scope;
        scope.type = t;
        const auto* v = static_cast<const TScriptVarExpr*>(holder.get());
        scope.holder.kind = Sym::Kind::Var;
        scope.holder.type = t;
        scope.holder.slotKind = v->kind;
        scope.holder.slot = v->slot;
        // The main block is level 0; inside a routine the holder belongs to that routine's level,
        // which lets nested code refer to it as to any other variable.
        scope.holder.level = current_ ? level_ : 0;
        bind->target = std::move(holder);
        block->body.push_back(std::move(bind));
        withs_.push_back(std::move(scope));
    } while (Accept(T::Comma));
    ExpectWord("do");
    try {
        block->body.push_back(ParseStatement());
    } catch (...) {
        withs_.resize(opened);
        throw;
    }
    withs_.resize(opened);
    return block;
}

// Searches from the innermost "with" outwards, so a name in two opened records means the inner
// one. The token is taken only on a match; on nullptr it is still current and the caller can look
// the name up elsewhere.
TScriptExprPtr TScriptParser::TImpl::WithMember(TScriptPos at, bool statement) {
    const std::string key = Tok().key;
    for (auto w = withs_.rbegin(); w != withs_.rend(); ++w) {
        const TScriptType* t = w->type;
        const TScriptMember* m = t->kind == TK::Class ? t->FindMember(key) : nullptr;
        // For a class its members are tried before its fields. A negative index means that there
        // is no such field.
        const int field = m ? -1 : t->FieldIndex(key);
        if (!m && field < 0) continue;
        Next();
        // The base is the hidden variable, not the expression after "with", which is therefore not
        // computed again for each member.
        TScriptExprPtr self = VarNode(w->holder, at);
        if (m) return ParseHostMember(std::move(self), m, at, statement);
        auto f = std::make_unique<TScriptFieldExpr>();
        f->pos = at;
        f->type = t->fields[static_cast<size_t>(field)].type;
        f->index = field;
        f->base = std::move(self);
        return f;
    }
    return nullptr;
}

TScriptStmtPtr TScriptParser::TImpl::ParseRaise() {
    auto s = std::make_unique<TScriptRaiseStmt>();
    s->pos = Pos();
    ExpectWord("raise");
    // Nothing after the word means raising the current exception again. object then stays null,
    // which is how the node tells the two forms apart.
    if (Kind() == T::Semicolon || IsWord("end") || IsWord("else") || Kind() == T::End) {
        if (handlers_ == 0) Fail("'raise' without an exception is allowed only in an exception handler", s->pos);
        return s;
    }
    s->object = ParseExpr();
    if (s->object->type->kind != TK::Class) Fail("Exception object expected", s->object->pos);
    return s;
}

// Called with one of the three words as the current token; what is neither break nor continue is
// taken as exit.
TScriptStmtPtr TScriptParser::TImpl::ParseFlow() {
    auto s = std::make_unique<TScriptFlowStmt>();
    s->pos = Pos();
    const std::string key = Tok().key;
    Next();
    if (key == "break" || key == "continue") {
        if (loops_ == 0) Fail("'" + std::string(key == "break" ? "Break" : "Continue") + "' outside of a loop", s->pos);
        s->flow = key == "break" ? TScriptFlow::Break : TScriptFlow::Continue;
        return s;
    }
    s->flow = TScriptFlow::Exit;
    // "Exit" and "Exit()" give the same node, with no result. "Exit(x)" needs a function around
    // it, and x is converted to the type the function returns.
    if (Accept(T::LParen)) {
        if (!Accept(T::RParen)) {
            if (!current_ || !current_->signature.result) Fail("Exit with a value outside of a function", s->pos);
            s->result = Coerce(ParseExpr(current_->signature.result), current_->signature.result, "Result");
            // Exit with a value sets the result without naming it, so the use is counted here by
            // hand.
            if (TScriptSymbol* result = Find("result")) ++result->uses;
            s->resultSlot = current_->resultSlot;
            Expect(T::RParen, "')'");
        }
    }
    return s;
}

namespace {

// An expression that reads variables and constants only: computing it
// changes nothing.
bool ReadsOnly(const TScriptExpr* e) {
    if (e->Constant() || dynamic_cast<const TScriptVarExpr*>(e)) return true;
    if (const auto* c = dynamic_cast<const TScriptConvertExpr*>(e)) return ReadsOnly(c->inner.get());
    if (const auto* b = dynamic_cast<const TScriptBinaryExpr*>(e))
        return ReadsOnly(b->left.get()) && ReadsOnly(b->right.get());
    if (const auto* f = dynamic_cast<const TScriptFieldExpr*>(e)) return ReadsOnly(f->base.get());
    if (const auto* i = dynamic_cast<const TScriptIndexExpr*>(e))
        return ReadsOnly(i->base.get()) && ReadsOnly(i->index.get());
    if (const auto* c = dynamic_cast<const TScriptCharExpr*>(e))
        return ReadsOnly(c->base.get()) && ReadsOnly(c->index.get());
    // Any other node, a call for one, is taken as able to change something. A new kind of node is
    // therefore refused until it is listed above.
    return false;
}

}  // namespace

// Both expressions come by reference and are moved from only after all the checks have passed, so
// on nullptr the caller still owns them and can build an ordinary assignment.
TScriptStmtPtr TScriptParser::TImpl::AppendStatement(TScriptExprPtr& target, TScriptExprPtr& value, TScriptPos at) {
    const auto* var = dynamic_cast<const TScriptVarExpr*>(target.get());
    auto* add = dynamic_cast<TScriptBinaryExpr*>(value.get());
    if (!var || target->type->kind != TK::String || !add || add->op != TScriptOp::Add ||
        add->mode != TScriptOpMode::String)
        return nullptr;
    const auto* left = dynamic_cast<const TScriptVarExpr*>(add->left.get());
    // Slot numbers can repeat between kinds of storage and between routines, so kind, slot and
    // level must all match for the two to be one variable. The text added may only read: a call
    // there could change the variable between reading it and adding to it.
    if (!left || left->kind != var->kind || left->slot != var->slot || left->level != var->level ||
        !ReadsOnly(add->right.get()))
        return nullptr;
    auto s = std::make_unique<TScriptAppendStmt>();
    s->pos = at;
    s->target = std::move(target);
    s->text = std::move(add->right);
    return s;
}

TScriptStmtPtr TScriptParser::TImpl::ParseSimpleStatement() {
    const TScriptPos at = Pos();
    TScriptExprPtr target;
    // The function's own name on the left of := is its result.
    if (current_ && current_->signature.result && Kind() == T::Name && Tok().key == current_->key &&
        PeekKind() == T::Assign) {
        Next();
        // Relies on every function having "result" declared in its scope. The use is counted
        // because the script wrote the function's name instead.
        TScriptSymbol* result = Find("result");
        ++result->uses;
        target = VarNode(*result, at);
    } else {
        target = ParseDesignator(nullptr, true);
    }
    if (Accept(T::Assign)) {
        if (!target->IsLValue()) Fail("Left side cannot be assigned to", at);
        // The value is converted before a node is chosen, so the tests below see the type that is
        // really stored.
        TScriptExprPtr value = Coerce(ParseExpr(target->type), target->type, "Assignment");
        if (TScriptStmtPtr append = AppendStatement(target, value, at)) return append;
        // Only a plain variable of the Integer kind gets this node. An integer field or array
        // element takes the general assignment below.
        if (dynamic_cast<TScriptVarExpr*>(target.get()) && target->type->kind == TK::Integer &&
            value->type->kind == TK::Integer) {
            auto s = std::make_unique<TScriptIntAssignStmt>();
            s->pos = at;
            s->value = std::move(value);
            s->target = std::move(target);
            return s;
        }
        auto s = std::make_unique<TScriptAssignStmt>();
        s->pos = at;
        s->value = std::move(value);
        s->target = std::move(target);
        return s;
    }
    // Without := only a call can stand as a statement; a variable or a constant on its own is an
    // error.
    if (!dynamic_cast<TScriptCallExpr*>(target.get()) && !dynamic_cast<TScriptBuiltinExpr*>(target.get()))
        Fail("Statement expected", at);
    auto s = std::make_unique<TScriptExprStmt>();
    s->pos = at;
    s->expr = std::move(target);
    return s;
}

}  // namespace kx
