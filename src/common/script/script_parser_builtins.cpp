// The standard routines whose types depend on their arguments (Length of a
// string or an array, Inc of any ordinal, SetLength of any dynamic array,
// ...): the compile pass checks and types them itself.
#include <algorithm>
#include <cmath>
#include <random>

#include "common/script/script_convert.h"
#include "common/script/script_parser_impl.h"
#include "common/script/script_stdlib.h"
#include "common/text/format_text.h"
#include "common/text/utf8_iter.h"

namespace kx {
namespace {

using T = TScriptTok;
using TK = TScriptTypeKind;
using Sym = TScriptSymbol;
using Impl = TScriptParser::TImpl;
using Args = std::vector<TScriptExprPtr>;

// Each value is the index of its routine's name in kBuiltinNames, and DeclareBuiltins stores that
// index in the symbol that later reaches the switch in ParseBuiltin. Both lists must therefore
// keep the same order: bSetLength is 3 and so is the place of "SetLength". A new routine needs an
// entry at the same place in both and a case in the switch.
enum TBuiltin {
    bLength, bHigh, bLow, bSetLength, bInc, bDec, bOrd, bChr, bSucc, bPred, bAbs, bSqr, bMin, bMax,
    bAssigned, bRandom, bInclude, bExclude, bOdd, bSizeOf, bBoolToStr,
};

constexpr const char* kBuiltinNames[] = {
    "Length", "High", "Low", "SetLength", "Inc", "Dec", "Ord", "Chr", "Succ", "Pred", "Abs", "Sqr", "Min", "Max",
    "Assigned", "Random", "Include", "Exclude", "Odd", "SizeOf", "BoolToStr",
};

// A Char value is held as a string, so its ordinal is the code of that character; the other
// ordinal kinds keep their number in i. OfOrdinal is the way back.
int64_t OrdOf(const TScriptValue& v) {
    return v.kind == TScriptValueKind::String ? static_cast<int64_t>(ScriptCharCode(v.s)) : v.i;
}

// Turns a computed number back into a value of type t, in the form OrdOf can read again. Integers
// are wrapped for their type, a Boolean is True for any number but 0, and the remaining kinds keep
// the number as it is.
TScriptValue OfOrdinal(int64_t v, const TScriptType* t) {
    switch (t->kind) {
        case TK::Char: return TScriptValue::Str(ScriptCharOf(static_cast<char32_t>(v)));
        case TK::Boolean: return TScriptValue::Bool(v != 0);
        case TK::Integer: return TScriptValue::Int(WrapScriptInteger(v, t));
        default: return TScriptValue::Int(v);
    }
}

// The dynamic array value resized along its dimensions, made its own
// first when another variable shares it. Each element is charged its cells
// (cells of the innermost ones; one for the arrays of outer dimensions).
void Resize(TScriptRun& run, TScriptValue& arr, const TScriptType* t, const std::vector<int64_t>& dims, size_t k,
            int64_t cells) {
    // A value that holds no array yet starts as the default of its type, because the lines below
    // use the box without a further test.
    if (arr.kind != TScriptValueKind::Array || !arr.box) arr = DefaultScriptValue(t);
    // The copy is shallow: rows of a nested array still share their boxes with the old one. The
    // recursion below separates them level by level, but only as deep as dims goes.
    if (arr.box.use_count() > 1) arr.box = std::make_shared<TScriptBox>(*arr.box);
    std::vector<TScriptValue>& items = arr.box->items;
    const size_t n = static_cast<size_t>(dims[k]);
    // An outer level pays one cell per row, and the innermost level pays the cells of its element
    // type. Dims 3 and 4 with 2 cells, starting from empty, charge 3 cells for the rows and 3 * 4
    // * 2 = 24 for the elements.
    const int64_t each = static_cast<int64_t>(sizeof(TScriptValue)) * (k + 1 < dims.size() ? 1 : std::max<int64_t>(cells, 1));
    // The refund covers the slot and the payload of each dropped element, so it has to be summed
    // before resize destroys them.
    if (items.size() > n) {
        int64_t freed = 0;
        for (size_t i = n; i < items.size(); ++i) freed += each + TScriptRun::Payload(items[i]);
        items.resize(n);
        run.Charge(*arr.box, -freed);
    }
    // The charge comes before the growth, so if it raises, no element has been added.
    if (items.size() < n) {
        run.Charge(*arr.box, static_cast<int64_t>(n - items.size()) * each);
        while (items.size() < n) items.push_back(DefaultScriptValue(t->element));
    }
    // Rows that were already there are resized too, not just the new ones: lengths 2 and 5 applied
    // to two rows of 3 elements leave both rows with 5.
    if (k + 1 < dims.size()) {
        for (TScriptValue& item : items) Resize(run, item, t->element, dims, k + 1, cells);
    }
}

}  // namespace

// Fills system_ with one symbol per name, keyed by AsciiKey as the name lookups are. The loop
// index becomes the TBuiltin value.
void Impl::DeclareBuiltins() {
    for (size_t n = 0; n < std::size(kBuiltinNames); ++n) {
        Sym s;
        s.kind = Sym::Kind::Builtin;
        s.name = kBuiltinNames[n];
        s.builtin = static_cast<int>(n);
        system_[AsciiKey(s.name)] = s;
    }
}

// A missing list and an empty "()" both give no arguments, so "Random" and "Random()" are the same
// call. Arguments are parsed with no expected type; the cases of ParseBuiltin check and coerce
// them afterwards. A call of a procedure is refused here because it has no value to pass on.
std::vector<TScriptExprPtr> Impl::ParseArgList() {
    std::vector<TScriptExprPtr> args;
    if (!Accept(T::LParen)) return args;
    if (Accept(T::RParen)) return args;
    do {
        args.push_back(ParseExpr());
        if (args.back()->type->kind == TK::Void) Fail("A procedure gives no value", args.back()->pos);
    } while (Accept(T::Comma));
    Expect(T::RParen, "')'");
    return args;
}

// Reads the arguments, then checks and types them per routine. The result is either a constant or
// a node whose fn does the work at run time. The fn closures receive the arguments as a parameter
// and capture only values and type pointers; count, lvalue and integer capture by reference and
// serve the parse alone.
TScriptExprPtr Impl::ParseBuiltin(int builtin, TScriptPos at, const std::string& name) {
    auto b = std::make_unique<TScriptBuiltinExpr>();
    b->pos = at;
    // High and Low also take a type name.
    if ((builtin == bHigh || builtin == bLow) && Kind() == T::LParen) {
        Next();
        // The name is looked up before it is consumed, so when it is no type the token is still
        // there for ParseExpr to read as an expression.
        TScriptSymbol* s = Kind() == T::Name ? Find(Tok().key) : nullptr;
        if (s && s->kind == Sym::Kind::Type) {
            Next();
            Expect(T::RParen, "')'");
            const TScriptType* t = s->type;
            if (!Ordinal(t) && t->kind != TK::StaticArray) Fail("Ordinal type expected", at);
            // A static array answers with the bounds of its index: for array[1..5], High gives 5
            // and Low gives 1, typed as the index type and not as the element type.
            return Constant(OfOrdinal(builtin == bHigh ? t->high : t->low, t->kind == TK::StaticArray ? t->index : t),
                            t->kind == TK::StaticArray ? t->index : t, at);
        }
        b->args.push_back(ParseExpr());
        Expect(T::RParen, "')'");
    } else if (builtin == bSizeOf) {
        // SizeOf has its own parser because it accepts a type name and needs only the type of an
        // expression, not its value.
        return ParseSizeOf(at);
    } else if (builtin == bAssigned) {
        Expect(T::LParen, "'('");
        b->args.push_back(ParseExpr(types_.nil));
        Expect(T::RParen, "')'");
    } else {
        b->args = ParseArgList();
    }
    // A reference to the node's own list: an argument replaced by its coerced form below is the
    // one that fn sees at run time.
    Args& a = b->args;
    auto count = [&](size_t low, size_t high) {
        if (a.size() < low || a.size() > high) Fail("Wrong number of arguments for '" + name + "'", at);
    };
    auto lvalue = [&](size_t n) {
        if (!a[n]->IsLValue()) Fail("Variable expected as argument of '" + name + "'", a[n]->pos);
    };
    // After this coercion a closure can read the argument's i directly.
    auto integer = [&](size_t n) { a[n] = Coerce(std::move(a[n]), types_.int64, "Argument"); };
    switch (builtin) {
        case bLength:
        case bHigh:
        case bLow: {
            // The count has to be checked before a[0] is touched, since "Length" without
            // parentheses arrives here with an empty list.
            count(1, 1);
            const TScriptType* t = a[0]->type;
            // The bounds of a static array are part of its type, so the answer is folded and the
            // argument expression is dropped without being evaluated. For array[1..5], Length is
            // 5, High 5 and Low 1.
            if (t->kind == TK::StaticArray) {
                const int64_t v = builtin == bLength ? t->Count() : (builtin == bHigh ? t->high : t->low);
                return Constant(OfOrdinal(v, builtin == bLength ? types_.integer : t->index),
                                builtin == bLength ? types_.integer : t->index, at);
            }
            // High and Low of an ordinal expression give the limits of its type, whatever its
            // value is. Length is left out and goes on to the string and array check.
            if (Ordinal(t) && builtin != bLength)
                return Constant(OfOrdinal(builtin == bHigh ? t->high : t->low, t), t, at);
            if (t->kind == TK::Variant) a[0] = Coerce(std::move(a[0]), types_.string, "Argument");
            else if (t->kind == TK::Char) a[0] = Coerce(std::move(a[0]), types_.string, "Argument");
            // Read from a[0] and not from t, because the coercion above may have turned a Variant
            // or a Char into a string while t still names the old type.
            const bool text = a[0]->type->kind == TK::String;
            if (!text && !t->IsArray()) Fail("String or array expected in '" + name + "'", a[0]->pos);
            b->type = types_.integer;
            // Arrays count from 0 and strings from 1. An array of 3 has High 2 and Low 0, while
            // the string 'abc' has High 3 and Low 1, which is why the string branch below ignores
            // the shift. An empty array gives High -1, so a loop from 0 to High runs no turn.
            const int64_t shift = builtin == bHigh ? -1 : 0;
            if (builtin == bLow) return Constant(TScriptValue::Int(text ? 1 : 0), types_.integer, at);
            b->fn = [text, shift](TScriptRun& run, const Args& x) {
                const TScriptValue v = x[0]->Eval(run);
                if (text) return TScriptValue::Int(static_cast<int64_t>(Utf8Length(v.s)));
                // An array value without a box counts as empty.
                const int64_t n = v.box ? static_cast<int64_t>(v.box->items.size()) : 0;
                return TScriptValue::Int(n + shift);
            };
            return b;
        }
        case bSetLength: {
            if (a.size() < 2) Fail("Wrong number of arguments for 'SetLength'", at);
            lvalue(0);
            const TScriptType* t = a[0]->type;
            if (t->kind == TK::String) {
                count(2, 2);
                integer(1);
                b->type = types_.voidType;
                b->fn = [](TScriptRun& run, const Args& x) {
                    const int64_t n = x[1]->Eval(run).i;
                    // The test has to come before the casts to size_t, where a negative length
                    // would turn into a huge one.
                    if (n < 0) run.Fail("String length is negative");
                    run.CheckString(static_cast<size_t>(n));
                    TScriptValue s = x[0]->Eval(run);
                    const size_t have = Utf8Length(s.s);
                    // Lengths count characters while the string is held as UTF-8, so the cut is
                    // made at the byte where the character ends: 'über' set to length 1 keeps 2
                    // bytes. Growing pads with spaces.
                    if (have > static_cast<size_t>(n)) s.s.resize(Utf8PrefixBytes(s.s, static_cast<size_t>(n)));
                    else s.s.append(static_cast<size_t>(n) - have, ' ');
                    x[0]->Store(run, std::move(s));
                    return TScriptValue();
                };
                return b;
            }
            // Each length argument descends one array level. SetLength(A, 3, 4) on an array of
            // array of Integer steps down twice and leaves d at Integer; a third length would
            // fail, as Integer is no dynamic array.
            const TScriptType* d = t;
            for (size_t n = 1; n < a.size(); ++n) {
                if (!d || d->kind != TK::DynArray) Fail("Dynamic array expected in 'SetLength'", a[0]->pos);
                integer(n);
                d = d->element;
            }
            b->type = types_.voidType;
            const int64_t cells = StaticCells(d);  // of each innermost element
            b->fn = [t, cells](TScriptRun& run, const Args& x) {
                std::vector<int64_t> dims;
                int64_t total = 1;
                for (size_t n = 1; n < x.size(); ++n) {
                    // All lengths are evaluated and checked before the array is touched, so a
                    // failing one leaves it unchanged. With lengths 3 and 4 and 2 cells per
                    // element, CheckArray sees 3, 3, 4, 12 and finally 24. Testing the running
                    // product at each step stops it before the next multiplication can build on a
                    // product over the limit. A zero length keeps the product at 0.
                    dims.push_back(x[n]->Eval(run).i);
                    run.CheckArray(dims.back());
                    total = dims.back() == 0 ? 0 : total * dims.back();
                    run.CheckArray(total);
                }
                run.CheckArray(total * cells);
                // A stable target is resized in place through its reference. Otherwise a copy of
                // the value is resized and stored back; if that copy shares its box with the
                // variable, Resize first gives it a box of its own.
                if (TScriptValue* target = x[0]->IsStable() ? x[0]->Ref(run) : nullptr) {
                    Resize(run, *target, t, dims, 0, cells);
                } else {
                    TScriptValue v = x[0]->Eval(run);
                    Resize(run, v, t, dims, 0, cells);
                    x[0]->Store(run, std::move(v));
                }
                return TScriptValue();
            };
            return b;
        }
        case bInc:
        case bDec: {
            count(1, 2);
            lvalue(0);
            const TScriptType* t = a[0]->type;
            if (!Ordinal(t)) Fail("Ordinal variable expected in '" + name + "'", a[0]->pos);
            if (a.size() == 2) integer(1);
            const int64_t sign = builtin == bInc ? 1 : -1;
            b->type = types_.voidType;
            b->fn = [t, sign](TScriptRun& run, const Args& x) {
                // The step is evaluated before the variable is read, so a step expression that
                // changes the variable has its effect counted.
                const int64_t by = x.size() > 1 ? x[1]->Eval(run).i : 1;
                const int64_t v = OrdOf(x[0]->Eval(run));
                // The sum is done unsigned, where overflow wraps instead of being undefined.
                // Dec(X, 3) adds 2^64 - 3, which is the same as taking 3 away, and even the
                // smallest int64 can be negated this way. OfOrdinal then fits the result to the
                // variable's type.
                const uint64_t delta = sign > 0 ? static_cast<uint64_t>(by) : 0 - static_cast<uint64_t>(by);
                x[0]->Store(run, OfOrdinal(static_cast<int64_t>(static_cast<uint64_t>(v) + delta), t));
                return TScriptValue();
            };
            return b;
        }
        case bOrd:
        case bSucc:
        case bPred:
        case bOdd: {
            count(1, 1);
            const TScriptType* t = a[0]->type;
            // t has to follow the coercion, since the ordinal check and the result type below are
            // taken from it.
            if (t->kind == TK::Variant) a[0] = Coerce(std::move(a[0]), types_.int64, "Argument"), t = types_.int64;
            if (!Ordinal(t)) Fail("Ordinal value expected in '" + name + "'", a[0]->pos);
            const int64_t step = builtin == bSucc ? 1 : (builtin == bPred ? -1 : 0);
            const bool odd = builtin == bOdd;
            // Succ and Pred keep the argument's type, so Succ('a') goes from code 97 to 98 and
            // comes back as the Char 'b'. Ord gives an int64 and Odd a Boolean.
            b->type = odd ? types_.boolean : (builtin == bOrd ? types_.int64 : t);
            const TScriptType* rt = b->type;
            const bool constant = a[0]->Constant() != nullptr;
            b->fn = [step, odd, rt](TScriptRun& run, const Args& x) {
                const int64_t v = OrdOf(x[0]->Eval(run));
                if (odd) return TScriptValue::Bool((v & 1) != 0);
                return OfOrdinal(static_cast<int64_t>(static_cast<uint64_t>(v) + static_cast<uint64_t>(step)), rt);
            };
            // With a constant argument the same fn is run once during the compile pass, on a
            // scratch run with invariant settings, so folded and run-time results follow one rule.
            // Ord('A') becomes the constant 65.
            if (constant) {
                TScriptValue v;
                TScriptRun run(scratchGlobals_, scratchLimits_, InvariantSettings(), types_);
                v = b->Eval(run);
                return Constant(std::move(v), rt, at);
            }
            return b;
        }
        case bChr: {
            count(1, 1);
            integer(0);
            b->type = types_.character;
            b->fn = [](TScriptRun& run, const Args& x) {
                return TScriptValue::Str(ScriptCharOf(static_cast<char32_t>(x[0]->Eval(run).i)));
            };
            // Folded like Ord above: Chr(65) becomes the Char constant 'A'.
            if (a[0]->Constant()) {
                TScriptRun run(scratchGlobals_, scratchLimits_, InvariantSettings(), types_);
                return Constant(b->Eval(run), types_.character, at);
            }
            return b;
        }
        case bAbs:
        case bSqr: {
            count(1, 1);
            const TScriptType* t = a[0]->type;
            // A Variant is taken as a floating-point number, so Abs and Sqr of one give an
            // extended result even when it holds an integer.
            if (t->kind == TK::Variant) a[0] = Coerce(std::move(a[0]), types_.extended, "Argument"), t = types_.extended;
            if (!t->IsNumeric()) Fail("Number expected in '" + name + "'", a[0]->pos);
            const bool isInt = t->kind == TK::Integer;
            const bool sqr = builtin == bSqr;
            b->type = isInt ? types_.int64 : types_.extended;
            b->fn = [isInt, sqr](TScriptRun& run, const Args& x) {
                const TScriptValue v = x[0]->Eval(run);
                if (isInt) {
                    // Unsigned arithmetic keeps overflow defined: a square too large for 64 bits
                    // wraps, and Abs of the smallest int64 gives that same number back.
                    const uint64_t u = static_cast<uint64_t>(v.i);
                    if (sqr) return TScriptValue::Int(static_cast<int64_t>(u * u));
                    return TScriptValue::Int(v.i < 0 ? static_cast<int64_t>(0 - u) : v.i);
                }
                // The type of the expression is not an integer here, but its value may still be
                // held as one, so the kind decides which field is read.
                const double d = v.kind == TScriptValueKind::Integer ? static_cast<double>(v.i) : v.f;
                return TScriptValue::Float(sqr ? d * d : std::fabs(d));
            };
            return b;
        }
        case bMin:
        case bMax: {
            count(2, 2);
            for (TScriptExprPtr& x : a) {
                if (x->type->kind == TK::Variant) x = Coerce(std::move(x), types_.extended, "Argument");
                if (!x->type->IsNumeric()) Fail("Number expected in '" + name + "'", x->pos);
            }
            // Taken after the coercions, so a Variant never counts as an integer. One
            // floating-point argument makes the whole result extended: Max(3, 2.5) gives 3 as a
            // float.
            const bool isInt = a[0]->type->kind == TK::Integer && a[1]->type->kind == TK::Integer;
            const bool max = builtin == bMax;
            b->type = isInt ? types_.int64 : types_.extended;
            b->fn = [isInt, max](TScriptRun& run, const Args& x) {
                const TScriptValue l = x[0]->Eval(run), r = x[1]->Eval(run);
                if (isInt) return TScriptValue::Int(max ? std::max(l.i, r.i) : std::min(l.i, r.i));
                const double p = l.kind == TScriptValueKind::Integer ? static_cast<double>(l.i) : l.f;
                const double q = r.kind == TScriptValueKind::Integer ? static_cast<double>(r.i) : r.f;
                return TScriptValue::Float(max ? std::max(p, q) : std::min(p, q));
            };
            return b;
        }
        case bAssigned: {
            // No count check is needed, as exactly one argument was parsed above for this routine.
            const TScriptType* t = a[0]->type;
            if (t->kind != TK::Class && t->kind != TK::Procedural && t->kind != TK::Nil && !t->IsArray())
                Fail("Object or procedural value expected in 'Assigned'", a[0]->pos);
            b->type = types_.boolean;
            b->fn = [](TScriptRun& run, const Args& x) {
                const TScriptValue v = x[0]->Eval(run);
                // An array counts as assigned when it has at least one element; other values do
                // when they are neither Null nor Unassigned.
                if (v.kind == TScriptValueKind::Array) return TScriptValue::Bool(v.box && !v.box->items.empty());
                return TScriptValue::Bool(v.kind != TScriptValueKind::Null && v.kind != TScriptValueKind::Unassigned);
            };
            return b;
        }
        case bRandom: {
            count(0, 1);
            if (a.size() == 1) integer(0);
            // The presence of the argument picks the result type: a fraction without it, an
            // integer with it.
            b->type = a.empty() ? types_.extended : types_.int64;
            b->fn = [](TScriptRun& run, const Args& x) {
                // Each thread has one engine, seeded at its first use. Scripts that run on the
                // same thread draw from the same sequence.
                static thread_local std::mt19937_64 engine{std::random_device{}()};
                if (x.empty()) return TScriptValue::Float(std::uniform_real_distribution<double>(0, 1)(engine));
                const int64_t n = x[0]->Eval(run).i;
                // The distribution requires its lower bound not to exceed the upper one, so zero
                // and negative limits are answered with 0 here. Random(6) gives 0 to 5.
                if (n <= 0) return TScriptValue::Int(0);
                return TScriptValue::Int(std::uniform_int_distribution<int64_t>(0, n - 1)(engine));
            };
            return b;
        }
        case bBoolToStr: {
            // BoolToStr(B) gives '-1' or '0'; BoolToStr(B, True) 'True' or 'False'.
            count(1, 2);
            a[0] = Coerce(std::move(a[0]), types_.boolean, "Argument");
            if (a.size() == 2) a[1] = Coerce(std::move(a[1]), types_.boolean, "Argument");
            b->type = types_.string;
            b->fn = [](TScriptRun& run, const Args& x) {
                const bool v = x[0]->Eval(run).i != 0;
                // A second argument of False gives the same '-1' or '0' as leaving it out.
                if (x.size() == 2 && x[1]->Eval(run).i != 0) return TScriptValue::Str(v ? "True" : "False");
                return TScriptValue::Str(v ? "-1" : "0");
            };
            return b;
        }
        case bInclude:
        case bExclude: {
            count(2, 2);
            lvalue(0);
            const TScriptType* t = a[0]->type;
            if (t->kind != TK::Set) Fail("Set variable expected in '" + name + "'", a[0]->pos);
            a[1] = Coerce(std::move(a[1]), t->element, "Set element");
            const bool add = builtin == bInclude;
            b->type = types_.voidType;
            b->fn = [add](TScriptRun& run, const Args& x) {
                const int64_t m = OrdOf(x[1]->Eval(run));
                TScriptValue s = x[0]->Eval(run);
                // The change is made in a fresh box, so other values that share the old set keep
                // their contents. A set without a box starts empty.
                auto box = NewScriptSet();
                if (s.box) box->bits = s.box->bits;
                // The set has room for the members 0 to 255. An element outside that range, such
                // as 300, leaves the contents unchanged.
                if (m >= 0 && m < 256) box->bits.set(static_cast<size_t>(m), add);
                x[0]->Store(run, TScriptValue::Boxed(TScriptValueKind::Set, std::move(box)));
                return TScriptValue();
            };
            return b;
        }
        default: break;
    }
    // Reached by an enumerator that has no case of its own, which makes the script fail to compile
    // instead of yielding a node without fn.
    Fail("Unknown standard routine '" + name + "'", at);
}

// The result is folded, and an expression given as argument is parsed for its type but never
// evaluated, so a call inside it does not run.
TScriptExprPtr Impl::ParseSizeOf(TScriptPos at) {
    Expect(T::LParen, "'('");
    TScriptSymbol* s = Kind() == T::Name ? Find(Tok().key) : nullptr;
    int64_t size = -1;
    // A type name counts as the whole argument only when ')' follows it; otherwise it begins an
    // expression, as in SizeOf(Integer(X)).
    if (s && s->kind == Sym::Kind::Type && PeekKind() == T::RParen) {
        // The size known for the spelled name goes first, and the size of the type is used when
        // the name has none. The key has to be read before Next moves past the token.
        size = ScriptTypeNameSize(Tok().key);
        if (size < 0) size = ScriptTypeSize(s->type);
        Next();
    } else {
        TScriptExprPtr e = ParseExpr();
        if (e->type->kind == TK::Void) Fail("A procedure gives no value", e->pos);
        size = ScriptTypeSize(e->type);
    }
    Expect(T::RParen, "')'");
    return Constant(TScriptValue::Int(size), types_.integer, at);
}

// Handles a member named on a class itself. Declared host members win; after them, classes that
// inherit from the exception type also offer Create and CreateFmt, with no declaration needed.
// Names are compared in the lower-case form AsciiKey gives.
TScriptExprPtr Impl::ParseClassMember(const TScriptType* cls, TScriptPos at) {
    const TScriptPos mat = Pos();
    const std::string member = AsciiKey(ExpectName());
    if (const TScriptMember* m = cls->FindMember(member)) return ParseHostConstructor(cls, m, mat);
    if (!cls->InheritsFrom(types_.exception) || (member != "create" && member != "createfmt"))
        Fail("Unknown member '" + member + "' of " + cls->Display(), mat);
    auto b = std::make_unique<TScriptBuiltinExpr>();
    b->pos = at;
    b->type = cls;
    Expect(T::LParen, "'('");
    b->args.push_back(Coerce(ParseExpr(types_.string), types_.string, "Message"));
    const bool fmt = member == "createfmt";
    if (fmt) {
        Expect(T::Comma, "','");
        b->args.push_back(Coerce(ParseExpr(types_.arrayOfConst), types_.arrayOfConst, "Arguments"));
    }
    Expect(T::RParen, "')'");
    // The message is built when the expression is evaluated, so CreateFmt('%d left', [N]) shows
    // the value N has at that moment.
    b->fn = [cls, fmt](TScriptRun& run, const Args& x) {
        std::string message = x[0]->Eval(run).s;
        if (fmt) {
            message = ScriptFormat(run, message, x[1]->Eval(run));
        }
        return run.NewException(cls, message);
    };
    return b;
}

}  // namespace kx
