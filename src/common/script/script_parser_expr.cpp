// Expressions: precedence climbing over relations, adding operators,
// multiplying operators and factors; each node gets its type here, and
// operators over constants are folded at once.
#include "common/script/script_convert.h"
#include "common/script/script_objects.h"
#include "common/script/script_parser_impl.h"
#include "common/text/text_case.h"
#include "common/text/utf8_iter.h"

namespace kx {
namespace {

using T = TScriptTok;
using TK = TScriptTypeKind;
using Sym = TScriptSymbol;
using Impl = TScriptParser::TImpl;

// The literal [] has its own kind, EmptySet, until a target type is known, so set checks must
// accept both kinds.
bool IsSetType(const TScriptType* t) { return t->kind == TK::Set || t->kind == TK::EmptySet; }
bool IsVariant(const TScriptType* t) { return t->kind == TK::Variant; }
bool IsInt(const TScriptType* t) { return t->kind == TK::Integer; }

// The message is read from the first item of the exception's box; an exception with no box, or
// with an empty one, is reported as plain "Exception".
std::string ExceptionMessage(const EScriptRaise& e) {
    if (e.object.box && !e.object.box->items.empty()) return e.object.box->items[0].s;
    return "Exception";
}

// Symbols are matched by token and word operators by their lower-case key. Whatever matches
// nothing comes back as In, so a caller must first make sure that the token is an operator, as the
// three parsing loops do.
TScriptOp OpOf(TScriptTok tok, const std::string& word) {
    switch (tok) {
        case T::Plus: return TScriptOp::Add;
        case T::Minus: return TScriptOp::Sub;
        case T::Star: return TScriptOp::Mul;
        case T::Slash: return TScriptOp::Divide;
        case T::Equal: return TScriptOp::Eq;
        case T::NotEqual: return TScriptOp::Ne;
        case T::Less: return TScriptOp::Lt;
        case T::LessEqual: return TScriptOp::Le;
        case T::Greater: return TScriptOp::Gt;
        case T::GreaterEqual: return TScriptOp::Ge;
        default: break;
    }
    if (word == "div") return TScriptOp::IntDiv;
    if (word == "mod") return TScriptOp::Mod;
    if (word == "and") return TScriptOp::And;
    if (word == "or") return TScriptOp::Or;
    if (word == "xor") return TScriptOp::Xor;
    if (word == "shl") return TScriptOp::Shl;
    if (word == "shr") return TScriptOp::Shr;
    return TScriptOp::In;
}

// This is a range test, so the six relations must stay together in TScriptOp, with Eq first and Ge
// last. In is not covered and is handled before this is asked in Binary.
bool IsRelation(TScriptOp op) { return op >= TScriptOp::Eq && op <= TScriptOp::Ge; }

}  // namespace

TScriptExprPtr Impl::Constant(TScriptValue v, const TScriptType* type, TScriptPos pos) {
    auto e = std::make_unique<TScriptConstExpr>(std::move(v));
    e->type = type;
    e->pos = pos;
    return e;
}

// On false, out is left untouched; on true it receives a copy and the node stays usable.
bool Impl::Fold(const TScriptExprPtr& e, TScriptValue& out) {
    if (!e->Constant()) return false;
    out = *e->Constant();
    return true;
}

// The type argument works both ways: a given type converts the value, null lets the expression
// decide, and on return it holds the type of the resulting node.
TScriptValue Impl::ParseConstValue(const TScriptType*& type) {
    const TScriptPos at = Pos();
    // Starting at ParseSimple leaves a relation such as '=' unread after the constant, unless it
    // stands inside parentheses.
    TScriptExprPtr e = ParseSimple(type);
    if (type) e = Coerce(std::move(e), type, "Constant");
    TScriptValue v;
    if (!Fold(e, v)) Fail("Constant expression expected", at);
    type = e->type;
    return v;
}

// Evaluates a node over constants now and gives its constant.
static TScriptExprPtr FoldNow(Impl& p, TScriptExprPtr e) {
    // Folding runs the node's ordinary Eval against scratch globals and limits, so an operator has
    // one implementation whether it is folded here or evaluated in a running script.
    TScriptRun run(p.scratchGlobals_, p.scratchLimits_, InvariantSettings(), p.types_);
    try {
        TScriptValue v = e->Eval(run);
        return p.Constant(std::move(v), e->type, e->pos);
    } catch (const EScriptRaise& raised) {
        // An exception raised while folding becomes a parse error at the node's position. There is
        // no return after it, so Fail must not come back.
        p.Fail(ExceptionMessage(raised), e->pos);
    }
}

// Takes the node over and gives back one that fits the target type: the same node, the same node
// with a new type, a convert node around it, or a folded constant. The what text only names the
// place in error messages.
TScriptExprPtr Impl::Coerce(TScriptExprPtr e, const TScriptType* to, const char* what) {
    const TScriptType* from = e->type;
    if (from->kind == TK::Void) Fail(std::string(what) + ": a procedure gives no value", e->pos);
    // Integers do not leave here even when the types match, because the comparison of bounds
    // further down decides whether they need a convert node.
    if (SameScriptType(to, from) && to->kind != TK::Integer) return e;
    // A one-character literal is already a Char, but 'a' + '' folds to a String constant of length
    // one. Such a constant still fits a Char target and only needs its type changed.
    if (to->kind == TK::Char && from->kind == TK::String && e->Constant() && Utf8Length(e->Constant()->s) == 1) {
        e->type = to;
        return e;
    }
    if (to->kind == TK::Procedural && from->kind == TK::Procedural && SameScriptType(to, from)) return e;
    if (!ScriptAssignable(to, from))
        Fail("Type mismatch: " + std::string(what) + " needs " + to->Display() + ", not " + from->Display(), e->pos);
    // No convert node is needed when both types share a root and the target's bounds enclose the
    // source's. A 0..10 value goes into 0..100 as it is, since 0 <= 0 and 100 >= 10; the other way
    // round it is wrapped in a convert node.
    if (to->kind == TK::Integer && from->kind == TK::Integer &&
        (to->base ? to->base : to) == (from->base ? from->base : from) && to->low <= from->low &&
        to->high >= from->high)
        return e;
    if (to->kind == TK::DynArray || to->kind == TK::OpenArray || to->kind == TK::Set || to->kind == TK::Class ||
        to->kind == TK::Procedural) {
        // nil and [] take on the target type here, so that later code sees a real class or set
        // type instead of the placeholder. Other sources keep their own type, and only a Variant
        // goes on to get a convert node.
        e->type = from->kind == TK::Nil || from->kind == TK::EmptySet ? to : e->type;
        if (from->kind != TK::Variant) return e;
    }
    auto c = std::make_unique<TScriptConvertExpr>();
    c->pos = e->pos;
    c->type = to;
    // This has to be asked before the move below, which leaves e empty.
    const bool constant = e->Constant() != nullptr;
    c->inner = std::move(e);
    if (constant) return FoldNow(*this, std::move(c));
    return c;
}

// The expected type is only a hint for the leftmost operand: it settles what a bracket literal or
// a bare routine name means. The result may have another type, and callers that need an exact one
// use Coerce.
TScriptExprPtr Impl::ParseExpr(const TScriptType* expected) {
    TNest nest(*this);
    TScriptExprPtr left = ParseSimple(expected);
    TChain chain(*this);
    for (;;) {
        const TScriptTok k = Kind();
        const bool rel = k == T::Equal || k == T::NotEqual || k == T::Less || k == T::LessEqual || k == T::Greater ||
                         k == T::GreaterEqual || IsWord("in");
        if (!rel) return left;
        const TScriptPos at = Pos();
        const TScriptOp op = OpOf(k, Tok().key);
        Next();
        chain.Add();
        // The right side is read with the left side's type as hint, so in p = Foo with a
        // procedural p, Foo is taken as a value and not called. For 'in' the left type is an
        // element, not a set, so no hint is given.
        TScriptExprPtr right = ParseSimple(op == TScriptOp::In ? nullptr : left->type);
        // The result becomes the new left side, so relations group to the left: a < b = c is (a <
        // b) = c.
        left = Binary(op, std::move(left), std::move(right), at);
    }
}

TScriptExprPtr Impl::ParseSimple(const TScriptType* expected) {
    TScriptExprPtr left = ParseTerm(expected);
    TChain chain(*this);
    for (;;) {
        const TScriptTok k = Kind();
        if (k != T::Plus && k != T::Minus && !IsWord("or") && !IsWord("xor")) return left;
        const TScriptPos at = Pos();
        const TScriptOp op = OpOf(k, Tok().key);
        Next();
        // While the left side is constant the tree does not deepen: two constants fold into one
        // node. In 1 + 2 + x + y only the last '+' is counted, since 1 + 2 is already the constant
        // 3 when x is read.
        if (!left->Constant()) chain.Add();
        TScriptExprPtr right = ParseTerm(left->type);
        left = Binary(op, std::move(left), std::move(right), at);
    }
}

TScriptExprPtr Impl::ParseTerm(const TScriptType* expected) {
    TScriptExprPtr left = ParseFactor(expected);
    TChain chain(*this);
    for (;;) {
        const TScriptTok k = Kind();
        if (k != T::Star && k != T::Slash && !IsWord("div") && !IsWord("mod") && !IsWord("and") && !IsWord("shl") &&
            !IsWord("shr"))
            return left;
        const TScriptPos at = Pos();
        const TScriptOp op = OpOf(k, Tok().key);
        Next();
        // Counted by the same rule as in ParseSimple: a constant left side adds no depth.
        if (!left->Constant()) chain.Add();
        TScriptExprPtr right = ParseFactor(left->type);
        left = Binary(op, std::move(left), std::move(right), at);
    }
}

const TScriptType* Impl::IntResult(const TScriptType* a, const TScriptType* b) const {
    // As Delphi computes: in 32 bits (Integer, or Cardinal of two Cardinals)
    // unless an operand is 64 bits wide or signed meets Cardinal.
    auto root = [](const TScriptType* t) { return t->base ? t->base : t; };
    // A subrange counts with the width and sign of its base type, not with its own bounds.
    const TScriptType* x = root(a);
    const TScriptType* y = root(b);
    if (x->bits > 32 || y->bits > 32) return types_.int64;
    const bool ux = x->bits == 32 && !x->isSigned, uy = y->bits == 32 && !y->isSigned;
    if (ux && uy) return types_.cardinal;
    // One unsigned 32-bit operand next to anything that is not one gives Int64. Cardinal + 1 is
    // therefore Int64, because the literal 1 is typed Integer, while Cardinal + Cardinal stays
    // Cardinal.
    if (ux || uy) return types_.int64;
    return types_.integer;
}

// Picks the evaluation mode and the result type from the operand types. The order of the branches
// matters: 'in' comes first, then Variant, which overrides the static rules, then relations, and
// last the computing operators.
TScriptExprPtr Impl::Binary(TScriptOp op, TScriptExprPtr left, TScriptExprPtr right, TScriptPos at) {
    const TScriptType* lt = left->type;
    const TScriptType* rt = right->type;
    if (lt->kind == TK::Void || rt->kind == TK::Void) Fail("A procedure gives no value", at);
    auto node = std::make_unique<TScriptBinaryExpr>();
    node->pos = at;
    // Each node carries the short-circuit option itself, so evaluation does not have to look it
    // up.
    node->shortCircuit = options_.shortCircuit;
    auto fail = [&] {
        Fail("Operator not applicable to " + lt->Display() + " and " + rt->Display(), at);
    };
    node->op = op;
    if (op == TScriptOp::In) {
        // [] is accepted on the right as well, since IsSetType also covers the empty literal.
        if (!IsSetType(rt) && !IsVariant(rt)) Fail("Set expected on the right of 'in'", right->pos);
        if (!Ordinal(lt) && !IsVariant(lt)) Fail("Ordinal value expected on the left of 'in'", left->pos);
        node->mode = IsVariant(lt) ? TScriptOpMode::Variant : TScriptOpMode::Set;
        node->type = types_.boolean;
    } else if (IsVariant(lt) || IsVariant(rt)) {
        // With two Variants, other is the right one and passes the test. With one, the statically
        // typed side is checked now, because records, arrays, sets and procedural values cannot
        // take part in Variant operators.
        const TScriptType* other = IsVariant(lt) ? rt : lt;
        if (other->kind == TK::Record || other->IsArray() || IsSetType(other) || other->kind == TK::Procedural)
            fail();
        node->mode = TScriptOpMode::Variant;
        node->type = IsRelation(op) ? types_.boolean : types_.variant;
    } else if (IsRelation(op)) {
        node->type = types_.boolean;
        // Integer is tried before Float, so only a pair of integers compares as integers and a
        // mixed pair compares as Float. Enums must be of the same type, sets have no '<' or '>',
        // and classes, nil and procedural values know only '=' and '<>'.
        if (IsInt(lt) && IsInt(rt)) node->mode = TScriptOpMode::Integer;
        else if (lt->IsNumeric() && rt->IsNumeric()) node->mode = TScriptOpMode::Float;
        else if (lt->IsStringLike() && rt->IsStringLike()) node->mode = TScriptOpMode::String;
        else if (lt->kind == TK::Boolean && rt->kind == TK::Boolean) node->mode = TScriptOpMode::Boolean;
        else if (lt->kind == TK::Enum && SameScriptType(lt, rt)) node->mode = TScriptOpMode::Ordinal;
        else if (IsSetType(lt) && IsSetType(rt) && op != TScriptOp::Lt && op != TScriptOp::Gt)
            node->mode = TScriptOpMode::Set;
        else if ((op == TScriptOp::Eq || op == TScriptOp::Ne) &&
                 (lt->kind == TK::Class || lt->kind == TK::Nil || lt->kind == TK::Procedural) &&
                 (rt->kind == TK::Class || rt->kind == TK::Nil || rt->kind == TK::Procedural))
            node->mode = TScriptOpMode::Identity;
        else fail();
    } else {
        switch (op) {
            case TScriptOp::Add:
            case TScriptOp::Sub:
            case TScriptOp::Mul:
                if (IsInt(lt) && IsInt(rt)) {
                    node->mode = TScriptOpMode::Integer;
                    // The result type follows from the operand types, not from their values:
                    // 2147483647 + 1 is typed Integer because both literals are.
                    node->type = IntResult(lt, rt);
                } else if (lt->IsNumeric() && rt->IsNumeric()) {
                    node->mode = TScriptOpMode::Float;
                    node->type = types_.extended;
                } else if (op == TScriptOp::Add && lt->IsStringLike() && rt->IsStringLike()) {
                    node->mode = TScriptOpMode::String;
                    node->type = types_.string;
                } else if (IsSetType(lt) && IsSetType(rt)) {
                    node->mode = TScriptOpMode::Set;
                    // The type comes from the side that has an element type: in [] + s it is that
                    // of s. Two empty literals stay EmptySet.
                    node->type = lt->kind == TK::Set ? lt : rt;
                } else {
                    fail();
                }
                break;
            case TScriptOp::Divide:
                // '/' gives Extended even for two integers, so 7 / 2 is not an integer expression;
                // 'div' is handled in the default branch.
                if (!lt->IsNumeric() || !rt->IsNumeric()) fail();
                node->mode = TScriptOpMode::Float;
                node->type = types_.extended;
                break;
            case TScriptOp::And:
            case TScriptOp::Or:
            case TScriptOp::Xor:
                // With two Booleans these operators are logical. Any other pair falls through and
                // must be two integers, which makes them bitwise; a Boolean with an integer is
                // refused there.
                if (lt->kind == TK::Boolean && rt->kind == TK::Boolean) {
                    node->mode = TScriptOpMode::Boolean;
                    node->type = types_.boolean;
                    break;
                }
                [[fallthrough]];
            default:
                if (!IsInt(lt) || !IsInt(rt)) fail();
                node->mode = TScriptOpMode::Integer;
                node->type = IntResult(lt, rt);
                break;
        }
    }
    // Only integer results narrower than Int64 are marked with wrap. The Boolean test is needed
    // because a comparison of two integers also runs in Integer mode, yet its result is no
    // integer.
    if (node->mode == TScriptOpMode::Integer && node->type != types_.int64 && node->type != types_.boolean)
        node->wrap = node->type;
    // Both sides must be constant to fold, and the question has to come before the moves. A single
    // constant side leaves the node for run time.
    const bool constant = left->Constant() && right->Constant();
    node->left = std::move(left);
    node->right = std::move(right);
    if (constant) return FoldNow(*this, std::move(node));
    return node;
}

// Signs, 'not' and parentheses come back into this method, so each level is entered through TNest.
TScriptExprPtr Impl::ParseFactor(const TScriptType* expected) {
    TNest nest(*this);
    const TScriptPos at = Pos();
    switch (Kind()) {
        case T::Integer: {
            const int64_t v = Tok().integer;
            Next();
            // The sign is not part of the literal. In -2147483648 the number 2147483648 is read
            // first, is above the limit and becomes Int64, so the negated value is Int64 too,
            // whereas -2147483647 is an Integer.
            return Constant(TScriptValue::Int(v), v > 2147483647 ? types_.int64 : types_.integer, at);
        }
        case T::Real: {
            const double v = Tok().real;
            Next();
            return Constant(TScriptValue::Float(v), types_.extended, at);
        }
        case T::String: {
            std::string s = Tok().text;
            Next();
            // A literal of exactly one character is a Char; the empty literal and longer ones are
            // Strings.
            const bool one = Utf8Length(s) == 1;
            return Constant(TScriptValue::Str(std::move(s)), one ? types_.character : types_.string, at);
        }
        case T::LParen: {
            Next();
            TScriptExprPtr e = ParseExpr(expected);
            Expect(T::RParen, "')'");
            // Postfixes may follow the parenthesis, as in (a)[1]. Passing false keeps a procedural
            // value in parentheses from being called without an argument list.
            return ParsePostfix(std::move(e), false);
        }
        case T::LBracket: return ParseSetOrArray(expected);
        case T::Plus:
        case T::Minus: {
            const bool neg = Kind() == T::Minus;
            Next();
            // The operand is a single factor, so the sign binds before any binary operator: -a mod
            // b negates a first.
            TScriptExprPtr operand = ParseFactor(expected);
            const TScriptType* t = operand->type;
            if (!t->IsNumeric() && !IsVariant(t)) Fail("Number expected after the sign", at);
            // A plus sign leaves no node behind; it only demands a number or a Variant.
            if (!neg) return operand;
            auto u = std::make_unique<TScriptUnaryExpr>();
            u->pos = at;
            u->op = TScriptUnaryOp::Neg;
            u->mode = IsVariant(t) ? TScriptOpMode::Variant : (IsInt(t) ? TScriptOpMode::Integer : TScriptOpMode::Float);
            // Pairing the operand with Integer widens small types to Integer and turns Cardinal
            // into Int64, which can hold its negative values. Float and Variant operands keep
            // their type.
            u->type = IsInt(t) ? IntResult(t, types_.integer) : t;
            if (IsInt(t) && u->type != types_.int64) u->wrap = u->type;
            const bool constant = operand->Constant() != nullptr;
            u->operand = std::move(operand);
            if (constant) return FoldNow(*this, std::move(u));
            return u;
        }
        case T::At: {
            Next();
            const TScriptPos nat = Pos();
            const std::string name = ExpectName();
            TScriptSymbol* s = Find(AsciiKey(name));
            // The error points at the name, not at the '@', while the constant built below takes
            // the position of the '@'.
            if (!s || s->kind != Sym::Kind::Routine) Fail("Routine expected after '@'", nat);
            CheckProcValue(s->routine, nat);
            ++s->uses;
            return Constant(TScriptValue::RoutineValue(s->routine), s->routine->procType, at);
        }
        case T::Name:
            if (IsWord("not")) {
                Next();
                // 'not' takes one factor only, so not a = b compares (not a) with b; negating the
                // comparison needs parentheses.
                TScriptExprPtr operand = ParseFactor(expected);
                const TScriptType* t = operand->type;
                auto u = std::make_unique<TScriptUnaryExpr>();
                u->pos = at;
                u->op = TScriptUnaryOp::Not;
                if (t->kind == TK::Boolean) u->mode = TScriptOpMode::Boolean;
                else if (IsInt(t)) u->mode = TScriptOpMode::Integer;
                else if (IsVariant(t)) u->mode = TScriptOpMode::Variant;
                else Fail("Operator 'not' not applicable to " + t->Display(), at);
                u->type = t->kind == TK::Boolean ? types_.boolean : (IsInt(t) ? types_.int64 : t);
                const bool constant = operand->Constant() != nullptr;
                u->operand = std::move(operand);
                if (constant) return FoldNow(*this, std::move(u));
                return u;
            }
            if (IsWord("nil")) {
                Next();
                return Constant(DefaultScriptValue(types_.nil), types_.nil, at);
            }
            // Names that are not keywords start a designator. Any other keyword leaves the switch
            // and is reported as unexpected.
            if (!IsKeyword()) return ParseDesignator(expected, false);
            break;
        default: break;
    }
    Unexpected("Expression");
}

// The same brackets write an array or a set, and only the expected type tells them apart: with one
// of the three array kinds expected it is an array, otherwise a set.
TScriptExprPtr Impl::ParseSetOrArray(const TScriptType* expected) {
    const TScriptPos at = Pos();
    Expect(T::LBracket, "'['");
    if (expected && (expected->kind == TK::ArrayOfConst || expected->kind == TK::OpenArray ||
                     expected->kind == TK::DynArray)) {
        auto a = std::make_unique<TScriptArrayExpr>();
        a->pos = at;
        a->type = expected;
        // An array of const has no single element type, so its items keep their own types and are
        // not converted.
        const TScriptType* el = expected->kind == TK::ArrayOfConst ? nullptr : expected->element;
        a->elementType = el;
        if (!Accept(T::RBracket)) {
            do {
                TScriptExprPtr item = ParseExpr(el);
                // Checked here because items of an array of const do not pass through Coerce,
                // which would otherwise refuse a procedure call.
                if (item->type->kind == TK::Void) Fail("A procedure gives no value", item->pos);
                a->items.push_back(el ? Coerce(std::move(item), el, "Array element") : std::move(item));
                // The test follows the insertion, so 65536 items are accepted and the next one
                // fails.
                if (a->items.size() > (1u << 16)) Fail("Too many array elements", at);
            } while (Accept(T::Comma));
            Expect(T::RBracket, "']'");
        }
        return a;
    }
    auto s = std::make_unique<TScriptSetExpr>();
    s->pos = at;
    // The element type comes from the expected set, or else from the first element read; it stays
    // null only for [] without an expected set.
    const TScriptType* el = expected && expected->kind == TK::Set ? expected->element : nullptr;
    bool constant = true;
    if (!Accept(T::RBracket)) {
        do {
            TScriptExprPtr first = ParseExpr(el);
            if (!Ordinal(first->type)) Fail("Set element must be an ordinal value", first->pos);
            if (!el) el = first->type;
            // Integers of different types may be mixed, since only the kind is compared, but enum
            // values must also belong to the same enum type.
            if (el->kind != first->type->kind || (el->kind == TK::Enum && !SameScriptType(el, first->type)))
                Fail("Set elements must be of one type", first->pos);
            TScriptExprPtr last;
            if (Accept(T::DotDot)) {
                last = ParseExpr(el);
                if (last->type->kind != el->kind) Fail("Set elements must be of one type", last->pos);
            }
            // Has to be worked out before the next statement moves both nodes away. A missing
            // upper bound, null for a single element, does not stop the folding.
            constant = constant && first->Constant() && (!last || last->Constant());
            s->items.emplace_back(std::move(first), std::move(last));
        } while (Accept(T::Comma));
        Expect(T::RBracket, "']'");
    }
    if (!el) {
        // The literal has no element type yet; Coerce or a set operator supplies one from the
        // other side.
        s->type = types_.emptySet;
    } else if (expected && expected->kind == TK::Set) {
        s->type = expected;
    } else {
        TScriptType st;
        st.kind = TK::Set;
        // Using the base type keeps the new set type from being limited to the subrange of its
        // first element.
        st.element = el->base ? el->base : el;
        s->type = NewType(std::move(st));
    }
    if (constant) return FoldNow(*this, std::move(s));
    return s;
}

// Both ways of making a value from a routine, '@Name' in ParseFactor and a bare name in
// ParseDesignator, pass through this check.
void Impl::CheckProcValue(const TScriptRoutine* r, TScriptPos at) const {
    // A nested routine runs only inside the routine around it, whose
    // variables it uses: it never leaves as a value.
    if (r->level > 1) Fail("Nested routine '" + r->name + "' cannot be used as a procedural value", at);
}

// The statement flag says that the designator stands at the start of a statement. It is handed on
// to the postfixes, where a procedural variable may then be called without parentheses.
TScriptExprPtr Impl::ParseDesignator(const TScriptType* expected, bool statement) {
    const TScriptPos at = Pos();
    if (Kind() != T::Name || IsKeyword()) Unexpected("Identifier");
    // Members opened by 'with' are tried before the symbol table, so they hide variables and
    // routines of the same name.
    if (TScriptExprPtr member = WithMember(at, statement)) return ParsePostfix(std::move(member), statement);
    // The text is copied because Next replaces the current token, while later error messages still
    // need the name.
    const std::string name = Tok().text;
    TScriptSymbol* s = Find(Tok().key);
    if (!s) Fail("Unknown identifier '" + name + "'", at);
    ++s->uses;
    Next();
    TScriptExprPtr e;
    switch (s->kind) {
        // A named constant becomes an ordinary constant node, so expressions that use it can be
        // folded.
        case Sym::Kind::Const: e = Constant(s->value, s->type, at); break;
        case Sym::Kind::Var:
        case Sym::Kind::Live: e = VarNode(*s, at); break;
        case Sym::Kind::Type:
            // A type name is only usable as a cast, T(x), or, for a class, as the prefix of a
            // member, T.Name.
            if (Kind() == T::LParen) {
                e = ParseTypeCast(s->type, at);
                break;
            }
            if (s->type->kind == TK::Class && Accept(T::Dot)) {
                e = ParseClassMember(s->type, at);
                break;
            }
            Fail("Type '" + name + "' is not a value", at);
        case Sym::Kind::Routine: {
            const TScriptRoutine* r = s->routine;
            // A bare routine name is a value only where a procedural type is expected. Elsewhere
            // it is a call without arguments, and with a parenthesis it is a call even here.
            if (Kind() != T::LParen && expected && expected->kind == TK::Procedural) {
                CheckProcValue(r, at);
                e = Constant(TScriptValue::RoutineValue(r), r->procType, at);
                break;
            }
            e = ParseCallArgs(r, nullptr, r->signature, at, r->name);
            break;
        }
        case Sym::Kind::Builtin: e = ParseBuiltin(s->builtin, at, name); break;
    }
    return ParsePostfix(std::move(e), statement);
}

// Each pass wraps e in one more node and looks at the new type, so chains such as a[1].b(2) are
// built from left to right.
TScriptExprPtr Impl::ParsePostfix(TScriptExprPtr e, bool statement) {
    for (;;) {
        const TScriptPos at = Pos();
        if (Kind() == T::LBracket && e->type->kind == TK::Class && e->type->DefaultProperty()) {
            Next();
            // The member is fetched before e is handed over, since e is empty after the move.
            const TScriptMember* m = e->type->DefaultProperty();
            e = ParsePropertyIndexes(std::move(e), m, at, statement, false);
            continue;
        }
        if (Kind() == T::LBracket) {
            Next();
            // Every index wraps e again, so a[i, j] builds the same nodes as a[i][j], and the
            // second index is checked against the element type of the first.
            do {
                TNest nest(*this);
                const TScriptType* t = e->type;
                if (t->kind == TK::String) {
                    auto c = std::make_unique<TScriptCharExpr>();
                    c->pos = at;
                    c->type = types_.character;
                    c->index = Coerce(ParseExpr(types_.integer), types_.int64, "Index");
                    c->base = std::move(e);
                    e = std::move(c);
                } else if (t->IsArray()) {
                    auto ix = std::make_unique<TScriptIndexExpr>();
                    ix->pos = at;
                    ix->type = t->element;
                    // A static array wants an index of the same kind as its declared index type,
                    // or a Variant, which is converted to that type. Other arrays take whatever
                    // converts to Int64, and their low bound is 0.
                    const TScriptType* it = t->kind == TK::StaticArray ? t->index : types_.int64;
                    TScriptExprPtr index = ParseExpr(it);
                    if (t->kind == TK::StaticArray && !(Ordinal(index->type) && index->type->kind == it->kind) &&
                        !IsVariant(index->type))
                        Fail("Index of type " + it->Display() + " expected", index->pos);
                    if (IsVariant(index->type) || t->kind != TK::StaticArray)
                        index = Coerce(std::move(index), t->kind == TK::StaticArray ? it : types_.int64, "Index");
                    ix->index = std::move(index);
                    ix->low = t->kind == TK::StaticArray ? t->low : 0;
                    ix->base = std::move(e);
                    e = std::move(ix);
                } else {
                    Fail("Array or string expected before '['", at);
                }
            } while (Accept(T::Comma));
            Expect(T::RBracket, "']'");
            continue;
        }
        if (Kind() == T::Dot) {
            Next();
            const TScriptPos mat = Pos();
            const std::string member = ExpectName();
            const std::string key = AsciiKey(member);
            const TScriptType* t = e->type;
            if (t->kind == TK::Class) {
                // Class members are looked up before fields and before the built-in names below,
                // so a member called ClassName or Free takes precedence.
                if (const TScriptMember* m = t->FindMember(key)) {
                    e = ParseHostMember(std::move(e), m, mat, statement);
                    continue;
                }
            }
            if (t->kind == TK::Record || t->kind == TK::Class) {
                // A negative index means that there is no such field. The type has to be read
                // before e moves into the new node.
                const int index = t->FieldIndex(key);
                if (index >= 0) {
                    auto f = std::make_unique<TScriptFieldExpr>();
                    f->pos = mat;
                    f->type = t->fields[static_cast<size_t>(index)].type;
                    f->index = index;
                    f->base = std::move(e);
                    e = std::move(f);
                    continue;
                }
                if (t->kind == TK::Class && key == "classname") {
                    auto b = std::make_unique<TScriptBuiltinExpr>();
                    b->pos = mat;
                    b->type = types_.string;
                    b->args.push_back(std::move(e));
                    // The object expression is kept as the only argument and evaluated when the
                    // call runs, so nil is found at run time and not while parsing.
                    b->fn = [](TScriptRun& run, const std::vector<TScriptExprPtr>& a) {
                        const TScriptValue v = a[0]->Eval(run);
                        if (!v.box || !v.box->classType) run.Fail("Object is nil");
                        return TScriptValue::Str(v.box->classType->name);
                    };
                    e = std::move(b);
                    continue;
                }
                if (t->kind == TK::Class && key == "free") {
                    auto b = std::make_unique<TScriptBuiltinExpr>();
                    b->pos = mat;
                    b->type = types_.voidType;
                    b->args.push_back(std::move(e));
                    b->fn = [](TScriptRun& run, const std::vector<TScriptExprPtr>& a) {
                        // Exceptions of the script need no freeing; a host
                        // object's entry dies, and an object the script made
                        // is destroyed.
                        const TScriptValue v = a[0]->Eval(run);
                        if (ScriptHostDead(v)) run.Fail("Invalid object: it was freed or deleted");
                        if (ScriptHostFixed(v)) run.Fail("Invalid object: a form is not freed by a script");
                        // A run without an object table skips this step, and Free then has no
                        // effect.
                        if (run.objects) run.objects->Free(v);
                        return TScriptValue();
                    };
                    e = std::move(b);
                    continue;
                }
            }
            Fail("Unknown member '" + member + "' of " + t->Display(), mat);
        }
        if (Kind() == T::LParen && e->type->kind == TK::Procedural) {
            // The signature is taken out first because e is moved in the same call, and the order
            // in which arguments are evaluated is not fixed.
            const TScriptSignature sig = e->type->signature;
            e = ParseCallArgs(nullptr, std::move(e), sig, at, "procedural variable");
            continue;
        }
        break;
    }
    // A procedural variable standing alone as a statement is called. It is left alone when ':='
    // follows, since it is then the target of the assignment. No parenthesis can follow here, so
    // parameters lead to "Not enough arguments".
    if (statement && e->type->kind == TK::Procedural && Kind() != T::Assign && e->IsLValue()) {
        const TScriptSignature sig = e->type->signature;
        const TScriptPos at = e->pos;
        return ParseCallArgs(nullptr, std::move(e), sig, at, "procedural variable");
    }
    return e;
}

// Serves both kinds of call: a known routine comes with a null target, a call through a value with
// a null routine and the expression as target.
TScriptExprPtr Impl::ParseCallArgs(const TScriptRoutine* routine, TScriptExprPtr target, const TScriptSignature& sig,
                                   TScriptPos at, const std::string& name) {
    auto call = std::make_unique<TScriptCallExpr>();
    call->pos = at;
    call->routine = routine;
    call->target = std::move(target);
    call->type = sig.result ? sig.result : types_.voidType;
    size_t n = 0;
    // F and F() both leave n at 0; the argument loop runs only when something stands between the
    // parentheses.
    if (Accept(T::LParen) && !Accept(T::RParen)) {
        do {
            // The count is checked before the parameter is looked up, which keeps the index within
            // the list.
            if (n >= sig.params.size()) Fail("Too many arguments for '" + name + "'", Pos());
            const TScriptParam& p = sig.params[n];
            // The parameter type serves as hint, so [1, 2] becomes an array for an array parameter
            // and a set for a set parameter.
            TScriptExprPtr arg = ParseExpr(p.type);
            TScriptArg a;
            a.byRef = p.ByRef();
            a.type = p.type;
            if (a.byRef) {
                if (!arg->IsLValue()) Fail("Variable expected for the var parameter '" + p.name + "'", arg->pos);
                // A var argument is not converted, so its type must match exactly. The one
                // exception is an open array parameter, which takes any array with the same
                // element type.
                if (!SameScriptType(p.type, arg->type) &&
                    !(p.type->kind == TK::OpenArray && arg->type->IsArray() &&
                      SameScriptType(p.type->element, arg->type->element)))
                    Fail("Type of the var parameter '" + p.name + "' is " + p.type->Display() + ", not " +
                             arg->type->Display(),
                         arg->pos);
                a.expr = std::move(arg);
            } else {
                a.expr = Coerce(std::move(arg), p.type, "Argument");
            }
            call->args.push_back(std::move(a));
            ++n;
        } while (Accept(T::Comma));
        Expect(T::RParen, "')'");
    }
    // There are no default values: each parameter needs an argument. The error points at the call,
    // not at the closing parenthesis.
    if (n < sig.params.size()) Fail("Not enough arguments for '" + name + "'", at);
    return call;
}

// Casts between ordinals, or from a Variant to an ordinal, go by the ordinal number; the remaining
// permitted casts become a convert node.
TScriptExprPtr Impl::ParseTypeCast(const TScriptType* to, TScriptPos at) {
    Expect(T::LParen, "'('");
    TScriptExprPtr e = ParseExpr();
    Expect(T::RParen, "')'");
    const TScriptType* from = e->type;
    if (from->kind == TK::Void) Fail("A procedure gives no value", e->pos);
    if (Ordinal(to) && (Ordinal(from) || IsVariant(from))) {
        auto b = std::make_unique<TScriptBuiltinExpr>();
        b->pos = at;
        b->type = to;
        const bool constant = e->Constant() != nullptr;
        b->args.push_back(std::move(e));
        // The lambda keeps the bare pointer to the target type, so that type must live as long as
        // the node.
        b->fn = [to](TScriptRun& run, const std::vector<TScriptExprPtr>& a) {
            const TScriptValue v = a[0]->Eval(run);
            // Char values are held as strings, so their character code serves as the number:
            // Integer('A') gives 65, and Char(65) leads back to 'A'.
            const int64_t ord = v.kind == TScriptValueKind::String ? static_cast<int64_t>(ScriptCharCode(v.s))
                                                                 : ScriptValueInt(run, v);
            switch (to->kind) {
                case TK::Boolean: return TScriptValue::Bool(ord != 0);
                case TK::Char: return TScriptValue::Str(ScriptCharOf(static_cast<char32_t>(ord)));
                case TK::Integer: return TScriptValue::Int(WrapScriptInteger(ord, to));
                default: return TScriptValue::Int(ord);
            }
        };
        // Folding lets an ordinal cast of a constant stand where a constant expression is
        // required.
        if (constant) return FoldNow(*this, std::move(b));
        return b;
    }
    // Each line names one permitted target with its sources. The last one lets a value be cast to
    // its own type, which also covers kinds not listed, such as records.
    const bool ok = (to->kind == TK::Float && (from->IsNumeric() || IsVariant(from))) ||
                    (to->kind == TK::String && (from->IsStringLike() || IsVariant(from))) ||
                    (IsVariant(to) && ScriptAssignable(to, from)) ||
                    (to->kind == TK::Class && (from->kind == TK::Class || from->kind == TK::Nil)) ||
                    SameScriptType(to, from);
    if (!ok) Fail("Invalid type cast of " + from->Display() + " to " + to->Display(), at);
    auto c = std::make_unique<TScriptConvertExpr>();
    c->pos = at;
    c->type = to;
    c->inner = std::move(e);
    return c;
}

}  // namespace kx
