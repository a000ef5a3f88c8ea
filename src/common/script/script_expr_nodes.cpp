/*
 * Evaluates the expression nodes of a script's tree: operators, fields, elements, characters,
 * calls, and set and array constructors. Eval yields a value and Ref the address of its storage,
 * or null when there is none. Store writes through that address or, without one, changes a copy of
 * the whole and stores it back through the base. A binary node's mode picks the helper for its
 * operands, and Variant mode decides by the kinds found at run time. Errors leave through the
 * run's Fail and Raise, and the code after those calls relies on them not returning.
 */
#include "common/script/script_expr_nodes.h"

#include <cmath>

#include "common/script/script_convert.h"
#include "common/text/utf8_iter.h"

namespace kx {
namespace {

using VK = TScriptValueKind;
using Op = TScriptOp;

TScriptBox& BoxOf(TScriptRun& run, const TScriptValue& v, const char* what) {
    // The what text only names the thing in the message; callers get a reference that lives as
    // long as a value holds the box.
    if (!v.box) run.Fail(std::string(what) + " is nil");
    return *v.box;
}

size_t ElementIndex(TScriptRun& run, const TScriptBox& box, int64_t index, int64_t low) {
    int64_t at = 0;
    // Turns a script index into a position from 0: with low 5, index 7 is position 2, and index 4
    // gives -1 and raises. The overflow check covers an index so far from low that the difference
    // would not fit.
    if (__builtin_sub_overflow(index, low, &at) || at < 0 || static_cast<uint64_t>(at) >= box.items.size())
        run.Raise(run.NewException(run.types.rangeError, "Index " + std::to_string(index) + " is out of range"));
    return static_cast<size_t>(at);
}

// The byte range of character number index (from 1) of the text.
std::pair<size_t, size_t> CharBytes(TScriptRun& run, const std::string& s, int64_t index) {
    if (index >= 1) {
        // Characters differ in byte length, so the text is walked from its start and the cost
        // grows with the index. In "aéb" character 2 is found at byte 1 with length 2. Index 0, a
        // negative one and one past the last character raise a range error.
        size_t pos = 0;
        int64_t n = 1;
        while (pos < s.size()) {
            const Utf8Char c = NextUtf8Char(s, pos);
            if (n == index) return {pos, c.len};
            pos += c.len;
            ++n;
        }
    }
    run.Raise(run.NewException(run.types.rangeError, "Character index " + std::to_string(index) + " is out of range"));
}

double AsFloat(const TScriptValue& v) { return v.kind == VK::Integer ? static_cast<double>(v.i) : v.f; }

// c is the sign of a three-way comparison, negative when the left side is smaller; the default
// case stands for "greater or equal".
TScriptValue CompareResult(Op op, int c) {
    switch (op) {
        case Op::Eq: return TScriptValue::Bool(c == 0);
        case Op::Ne: return TScriptValue::Bool(c != 0);
        case Op::Lt: return TScriptValue::Bool(c < 0);
        case Op::Le: return TScriptValue::Bool(c <= 0);
        case Op::Gt: return TScriptValue::Bool(c > 0);
        default: return TScriptValue::Bool(c >= 0);
    }
}

template <typename T>
int Cmp(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

[[noreturn]] void DivByZero(TScriptRun& run) {
    run.Raise(run.NewException(run.types.divByZero, "Division by zero"));
}

// Integer operators whose result is an integer or a Boolean (0 or 1).
int64_t IntOpRaw(TScriptRun& run, Op op, int64_t a, int64_t b) {
    // Add, subtract, multiply and shift left work on unsigned copies, because unsigned overflow
    // wraps around while signed overflow is undefined in C++.
    const uint64_t ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
    switch (op) {
        case Op::Add: return static_cast<int64_t>(ua + ub);
        case Op::Sub: return static_cast<int64_t>(ua - ub);
        case Op::Mul: return static_cast<int64_t>(ua * ub);
        case Op::IntDiv:
            if (b == 0) DivByZero(run);
            // The lowest 64-bit integer divided by -1 does not fit and would be undefined.
            // Negating the unsigned copy gives the same quotient for other values and wraps the
            // lowest one back to itself.
            return b == -1 ? static_cast<int64_t>(0 - ua) : a / b;
        case Op::Mod:
            if (b == 0) DivByZero(run);
            // A remainder by -1 is 0 by definition; computing it for the lowest integer would be
            // undefined as well.
            return b == -1 ? 0 : a % b;
        case Op::And: return a & b;
        case Op::Or: return a | b;
        case Op::Xor: return a ^ b;
        // C++ leaves shifts of 64 and more undefined, so only the low six bits of the count are
        // used: a shift by 65 moves one bit.
        case Op::Shl: return static_cast<int64_t>(ua << (ub & 63));
        // Shifts zeros in from the left whatever the sign: -1 shifted right by 60 is 15.
        case Op::Shr: return static_cast<int64_t>(ua >> (ub & 63));
        case Op::Eq: return a == b;
        case Op::Ne: return a != b;
        case Op::Lt: return a < b;
        case Op::Le: return a <= b;
        case Op::Gt: return a > b;
        default: return a >= b;
    }
}

TScriptValue IntOp(TScriptRun& run, Op op, int64_t a, int64_t b) {
    // Divide yields a Float even for two integers, 7 / 2 being 3.5, so it is handled before the
    // integer operators.
    if (op == Op::Divide) {
        if (b == 0) DivByZero(run);
        return TScriptValue::Float(static_cast<double>(a) / static_cast<double>(b));
    }
    const int64_t v = IntOpRaw(run, op, a, b);
    // Relies on the order of TScriptOp: the comparisons start at Eq, and the operators before it
    // that arrive here give integers. An operator inserted in the enumeration has to keep that.
    return op >= Op::Eq ? TScriptValue::Bool(v != 0) : TScriptValue::Int(v);
}

TScriptValue FloatOp(TScriptRun& run, Op op, double a, double b) {
    switch (op) {
        case Op::Add: return TScriptValue::Float(a + b);
        case Op::Sub: return TScriptValue::Float(a - b);
        case Op::Mul: return TScriptValue::Float(a * b);
        case Op::Divide:
            if (b == 0) DivByZero(run);
            return TScriptValue::Float(a / b);
        default: return CompareResult(op, Cmp(a, b));
    }
}

TScriptValue StringOp(TScriptRun& run, Op op, const TScriptValue& a, const TScriptValue& b) {
    if (op == Op::Add) {
        // The length is checked before the joined string is allocated, so a text over the limit
        // fails without taking the memory.
        run.CheckString(a.s.size() + b.s.size());
        return TScriptValue::Str(a.s + b.s);
    }
    // Compares byte by byte, so upper and lower case differ; for UTF-8 this is also the order of
    // the code points.
    return CompareResult(op, a.s.compare(b.s));
}

TScriptValue SetOp(TScriptRun& run, Op op, const TScriptValue& a, const TScriptValue& b) {
    const std::bitset<256>& x = BoxOf(run, a, "Set").bits;
    const std::bitset<256>& y = BoxOf(run, b, "Set").bits;
    // Results go into a new box, because the operands' boxes may be held by script variables that
    // must not change.
    auto make = [](std::bitset<256> bits) {
        auto box = NewScriptSet();
        box->bits = bits;
        return TScriptValue::Boxed(VK::Set, std::move(box));
    };
    switch (op) {
        case Op::Add: return make(x | y);
        case Op::Sub: return make(x & ~y);
        case Op::Mul: return make(x & y);
        case Op::Eq: return TScriptValue::Bool(x == y);
        case Op::Ne: return TScriptValue::Bool(x != y);
        // Subset test: nothing of x may lie outside y. {1,2} <= {1,2,3} holds, {1,4} <= {1,2,3}
        // does not, since 4 is left over. Ge is the same with the sides swapped.
        case Op::Le: return TScriptValue::Bool((x & ~y).none());
        case Op::Ge: return TScriptValue::Bool((y & ~x).none());
        default: run.Fail("Invalid set operation");
    }
}

bool IsComparison(Op op) { return op >= Op::Eq && op <= Op::Ge; }

// The rules are tried in order: Null, two strings, a string against something else, two Booleans,
// integers, floats. Each step relies on the earlier ones having taken their cases away, so moving
// one changes results.
TScriptValue VariantOp(TScriptRun& run, Op op, TScriptValue a, TScriptValue b) {
    if (a.kind == VK::Null || b.kind == VK::Null) {
        const bool both = a.kind == b.kind;
        // Null equals only Null, is neither less nor greater than anything, and turns other
        // operators' results into Null: Null + 1 is Null.
        if (op == Op::Eq) return TScriptValue::Bool(both);
        if (op == Op::Ne) return TScriptValue::Bool(!both);
        if (IsComparison(op)) return TScriptValue::Bool(false);
        return TScriptValue::NullValue();
    }
    const bool as = a.kind == VK::String, bs = b.kind == VK::String;
    if (as && bs && (op == Op::Add || IsComparison(op))) return StringOp(run, op, a, b);
    // A string that reads as a number is compared as one, so "10" > 9 is true. If it does not read
    // as a number, both sides are compared as texts. When both are numeric the code falls through
    // to the number rules below.
    if ((as || bs) && IsComparison(op)) {
        double x = 0, y = 0;
        const bool nx = !as || ScriptTextToFloat(a.s, x, run.settings);
        const bool ny = !bs || ScriptTextToFloat(b.s, y, run.settings);
        if (!(nx && ny)) return CompareResult(op, ScriptValueText(run, a).compare(ScriptValueText(run, b)));
    }
    if (a.kind == VK::Boolean && b.kind == VK::Boolean &&
        (op == Op::And || op == Op::Or || op == Op::Xor || IsComparison(op))) {
        const bool x = a.i != 0, y = b.i != 0;
        if (op == Op::And) return TScriptValue::Bool(x && y);
        if (op == Op::Or) return TScriptValue::Bool(x || y);
        if (op == Op::Xor) return TScriptValue::Bool(x != y);
        return CompareResult(op, Cmp(x, y));
    }
    // Strings that read as whole numbers join the integers here, so "5" + 3 is the integer 8. Two
    // strings get this far only for operators other than Add and the comparisons: "3" * "4" is 12.
    const bool ints = (a.kind == VK::Integer || a.kind == VK::Boolean || a.kind == VK::Unassigned ||
                       (as && ScriptTextToInt(a.s, a.i))) &&
                      (b.kind == VK::Integer || b.kind == VK::Boolean || b.kind == VK::Unassigned ||
                       (bs && ScriptTextToInt(b.s, b.i)));
    if (ints && op != Op::Divide) return IntOp(run, op, ScriptValueInt(run, a), ScriptValueInt(run, b));
    // These operators have no float form, so operands that are not integers are converted first,
    // and a value that does not convert raises an error.
    if (op == Op::IntDiv || op == Op::Mod || op == Op::And || op == Op::Or || op == Op::Xor || op == Op::Shl ||
        op == Op::Shr)
        return IntOp(run, op, ScriptValueInt(run, a), ScriptValueInt(run, b));
    return FloatOp(run, op, ScriptValueFloat(run, a), ScriptValueFloat(run, b));
}

bool SetHas(TScriptRun& run, int64_t member, const TScriptValue& set) {
    // A number outside 0 to 255 is simply not a member. The range is tested first, as bitset::test
    // throws beyond its size.
    return member >= 0 && member < 256 && BoxOf(run, set, "Set").bits.test(static_cast<size_t>(member));
}

int64_t OrdinalOf(const TScriptValue& v) {
    // A character is held as a one-character string, and its code point serves as its number: "A"
    // gives 65.
    if (v.kind == VK::String) return static_cast<int64_t>(ScriptCharCode(v.s));
    return v.i;
}

}  // namespace

std::shared_ptr<TScriptBox> NewScriptSet() { return std::make_shared<TScriptBox>(); }

void TScriptLiveExpr::Store(TScriptRun& run, TScriptValue value) const { set(value); }

TScriptValue* TScriptFieldExpr::Ref(TScriptRun& run) const {
    // Without storage of its own the base is stored back whole (Store).
    TScriptValue* b = base->Ref(run);
    if (!b) return nullptr;
    TScriptBox& box = BoxOf(run, *b, "Object");
    // The cast turns a negative index into a huge one, so this one test covers both ends.
    if (static_cast<size_t>(index) >= box.items.size()) run.Fail("Field is out of range");
    return &box.items[static_cast<size_t>(index)];
}

void TScriptFieldExpr::Store(TScriptRun& run, TScriptValue value) const {
    if (TScriptValue* b = base->Ref(run)) {
        TScriptBox& box = BoxOf(run, *b, "Object");
        if (static_cast<size_t>(index) >= box.items.size()) run.Fail("Field is out of range");
        TScriptValue& target = box.items[static_cast<size_t>(index)];
        // Has to come before the move: it is given the old content of the target and the new
        // value, and the move would leave value emptied.
        run.ChargeStore(box, target, value);
        target = std::move(value);
        return;
    }
    // Clone keeps the change out of other values that share the box. The base's own Store may take
    // this path again, so a nested field works its way outwards until some base can take the
    // whole.
    TScriptValue whole = base->Eval(run).Clone();
    TScriptBox& box = BoxOf(run, whole, "Object");
    if (static_cast<size_t>(index) >= box.items.size()) run.Fail("Field is out of range");
    box.items[static_cast<size_t>(index)] = std::move(value);
    base->Store(run, std::move(whole));
}

TScriptValue TScriptFieldExpr::Eval(TScriptRun& run) const {
    const TScriptValue b = base->Eval(run);
    TScriptBox& box = BoxOf(run, b, "Object");
    if (static_cast<size_t>(index) >= box.items.size()) run.Fail("Field is out of range");
    return box.items[static_cast<size_t>(index)];
}

TScriptValue* TScriptIndexExpr::Ref(TScriptRun& run) const {
    // The index comes before the base's address, because evaluating it may call a routine that
    // changes the array and would leave an address taken earlier dangling.
    const int64_t at = OrdinalOf(index->Eval(run));
    TScriptValue* b = base->Ref(run);
    if (!b) return nullptr;
    if (b->kind != VK::Array || !b->box) run.Raise(run.NewException(run.types.rangeError, "Array is empty"));
    TScriptBox& box = *b->box;
    return &box.items[ElementIndex(run, box, at, low)];
}

void TScriptIndexExpr::Store(TScriptRun& run, TScriptValue value) const {
    const int64_t at = OrdinalOf(index->Eval(run));
    if (TScriptValue* target = base->Ref(run)) {
        if (target->kind != VK::Array || !target->box)
            run.Raise(run.NewException(run.types.rangeError, "Array is empty"));
        TScriptBox& box = *target->box;
        // The reference points into the box, so nothing that could resize the array may come
        // between this line and the assignment.
        TScriptValue& element = box.items[ElementIndex(run, box, at, low)];
        run.ChargeStore(box, element, value);
        element = std::move(value);
        return;
    }
    // The base has no address to write through: a private copy takes the new element and then
    // replaces the whole array.
    TScriptValue whole = base->Eval(run).Clone();
    if (whole.kind != VK::Array || !whole.box) run.Raise(run.NewException(run.types.rangeError, "Array is empty"));
    whole.box->items[ElementIndex(run, *whole.box, at, low)] = std::move(value);
    base->Store(run, std::move(whole));
}

TScriptValue TScriptIndexExpr::Eval(TScriptRun& run) const {
    // Evaluating the base first does no harm here, as b holds on to its box while the index is
    // worked out.
    const TScriptValue b = base->Eval(run);
    const int64_t at = OrdinalOf(index->Eval(run));
    if (b.kind != VK::Array || !b.box) run.Raise(run.NewException(run.types.rangeError, "Array is empty"));
    return b.box->items[ElementIndex(run, *b.box, at, low)];
}

TScriptValue TScriptCharExpr::Eval(TScriptRun& run) const {
    const TScriptValue b = base->Eval(run);
    const int64_t at = index->Eval(run).i;
    const auto [offset, len] = CharBytes(run, b.s, at);
    return TScriptValue::Str(b.s.substr(offset, len));
}

void TScriptCharExpr::Store(TScriptRun& run, TScriptValue value) const {
    const int64_t at = index->Eval(run).i;
    TScriptValue* target = base->Ref(run);
    TScriptValue copy;
    // Without an address the string is edited in a local copy, which the last line hands back to
    // the base.
    if (!target) {
        copy = base->Eval(run);
        target = &copy;
    }
    if (target->kind != VK::String) run.Fail("Not a string");
    const auto [offset, len] = CharBytes(run, target->s, at);
    // The new text may differ in byte length from the old character: putting "é" in place of "e"
    // makes the string one byte longer and moves what follows.
    target->s.replace(offset, len, value.s);
    if (target == &copy) base->Store(run, std::move(copy));
}

TScriptValue TScriptConvertExpr::Eval(TScriptRun& run) const { return ScriptConvert(run, inner->Eval(run), type); }

TScriptValue TScriptBinaryExpr::Eval(TScriptRun& run) const {
    // The right side is left unevaluated once the left decides: false for And, true for Or.
    // Without shortCircuit both sides are evaluated below, so calls on the right still take
    // effect.
    if (mode == TScriptOpMode::Boolean && shortCircuit && (op == Op::And || op == Op::Or)) {
        const bool l = left->Eval(run).i != 0;
        if (op == Op::And ? !l : l) return TScriptValue::Bool(l);
        return TScriptValue::Bool(right->Eval(run).i != 0);
    }
    TScriptValue a = left->Eval(run);
    TScriptValue b = right->Eval(run);
    switch (mode) {
        case TScriptOpMode::Integer: {
            TScriptValue v = IntOp(run, op, a.i, b.i);
            // Only integer results are wrapped; Divide has made a Float and a comparison a
            // Boolean. With an unsigned 8-bit type 250 + 10 is 260 and becomes 4.
            if (wrap && v.kind == VK::Integer) v.i = WrapScriptInteger(v.i, wrap);
            return v;
        }
        case TScriptOpMode::Float: return FloatOp(run, op, AsFloat(a), AsFloat(b));
        case TScriptOpMode::String: return StringOp(run, op, a, b);
        case TScriptOpMode::Boolean: {
            const bool x = a.i != 0, y = b.i != 0;
            if (op == Op::And) return TScriptValue::Bool(x && y);
            if (op == Op::Or) return TScriptValue::Bool(x || y);
            if (op == Op::Xor) return TScriptValue::Bool(x != y);
            return CompareResult(op, Cmp(x, y));
        }
        case TScriptOpMode::Set:
            if (op == Op::In) return TScriptValue::Bool(SetHas(run, OrdinalOf(a), b));
            return SetOp(run, op, a, b);
        case TScriptOpMode::Ordinal: return CompareResult(op, Cmp(OrdinalOf(a), OrdinalOf(b)));
        case TScriptOpMode::Identity: {
            // Different kinds are never the same. Routines compare by address and objects by box
            // or host object; for other kinds an equal kind is enough.
            bool same = a.kind == b.kind;
            if (same && a.kind == VK::Routine) same = a.routine == b.routine;
            // Two values of one host object are the same object: each hand-over makes a box of its own.
            if (same && a.kind == VK::Object)
                same = a.box == b.box || (a.box && b.box && a.box->host && a.box->host == b.box->host);
            return TScriptValue::Bool(op == Op::Eq ? same : !same);
        }
        case TScriptOpMode::Variant:
            if (op == Op::In) return TScriptValue::Bool(SetHas(run, ScriptValueInt(run, a), b));
            return VariantOp(run, op, std::move(a), std::move(b));
    }
    return {};
}

int64_t TScriptBinaryExpr::EvalInt(TScriptRun& run) const {
    // Works on bare integers without building a TScriptValue for each operand. It has to agree
    // with Eval, so a change to the rules there belongs here too.
    if (mode == TScriptOpMode::Integer) {
        const int64_t v = IntOpRaw(run, op, left->EvalInt(run), right->EvalInt(run));
        return wrap ? WrapScriptInteger(v, wrap) : v;
    }
    if (mode == TScriptOpMode::Boolean && (op == Op::And || op == Op::Or)) {
        const bool l = left->EvalInt(run) != 0;
        if (shortCircuit && (op == Op::And ? !l : l)) return l;
        // Evaluated into a variable first, since && and || in the return would skip the right side
        // and its effects when short circuit is off.
        const bool r = right->EvalInt(run) != 0;
        return op == Op::And ? (l && r) : (l || r);
    }
    return Eval(run).i;
}

TScriptValue TScriptUnaryExpr::Eval(TScriptRun& run) const {
    TScriptValue v = operand->Eval(run);
    // Null stays Null. Not is logical for a Boolean and bitwise for the rest, so not 5 is -6. A
    // negated string becomes a Float, "2" giving -2.0.
    if (mode == TScriptOpMode::Variant) {
        if (v.kind == VK::Null) return v;
        if (op == TScriptUnaryOp::Not) {
            if (v.kind == VK::Boolean) return TScriptValue::Bool(v.i == 0);
            return TScriptValue::Int(~ScriptValueInt(run, v));
        }
        if (v.kind == VK::Float) return TScriptValue::Float(-v.f);
        if (v.kind == VK::String) return TScriptValue::Float(-ScriptValueFloat(run, v));
        return TScriptValue::Int(static_cast<int64_t>(0 - static_cast<uint64_t>(ScriptValueInt(run, v))));
    }
    if (op == TScriptUnaryOp::Not) {
        if (mode == TScriptOpMode::Boolean) return TScriptValue::Bool(v.i == 0);
        return TScriptValue::Int(~v.i);
    }
    if (mode == TScriptOpMode::Float) return TScriptValue::Float(-AsFloat(v));
    // Negates in unsigned arithmetic so that the lowest integer wraps to itself. The type's width
    // is applied afterwards: with an unsigned 8-bit type, -1 is stored as 255.
    const int64_t neg = static_cast<int64_t>(0 - static_cast<uint64_t>(v.i));
    return TScriptValue::Int(wrap ? WrapScriptInteger(neg, wrap) : neg);
}

// Arguments are prepared from left to right in one of three ways: converted by value, by reference
// to the variable itself, or by reference to a copy. For a procedural variable the routine is
// looked up after that, so the arguments' effects come first.
TScriptValue TScriptCallExpr::Eval(TScriptRun& run) const {
    TScriptValues values;
    values.reserve(args.size());
    // Copies of var arguments that have no storage of their own for the
    // whole call (array elements, characters, host variables); written back
    // after the call.
    std::vector<TScriptValue> copies(args.size());
    bool anyCopy = false;
    for (size_t n = 0; n < args.size(); ++n) {
        const TScriptArg& a = args[n];
        if (!a.byRef) {
            values.push_back(a.type ? ScriptConvert(run, a.expr->Eval(run), a.type) : a.expr->Eval(run));
        } else if (a.expr->IsStable()) {
            values.push_back(TScriptValue::Ref(a.expr->Ref(run)));
        } else {
            copies[n] = a.expr->Eval(run);
            // copies got its full size at the start and does not grow, so these addresses hold
            // through the call.
            values.push_back(TScriptValue::Ref(&copies[n]));
            anyCopy = true;
        }
    }
    const TScriptRoutine* r = routine;
    if (!r) {
        const TScriptValue p = target->Eval(run);
        if (p.kind != VK::Routine || !p.routine) run.Fail("Procedural variable is nil");
        r = p.routine;
    }
    TScriptValue result = run.Call(*r, values);
    if (anyCopy) {
        // Reached only when the call returns normally: after an exception the copies are dropped
        // and their sources keep their old values. Write-back goes from left to right, so of two
        // copies of one element the later wins.
        for (size_t n = 0; n < args.size(); ++n) {
            if (args[n].byRef && !args[n].expr->IsStable()) args[n].expr->Store(run, std::move(copies[n]));
        }
    }
    return result;
}

TScriptValue TScriptSetExpr::Eval(TScriptRun& run) const {
    auto box = NewScriptSet();
    for (const auto& [first, last] : items) {
        const int64_t from = OrdinalOf(first->Eval(run));
        const int64_t to = last ? OrdinalOf(last->Eval(run)) : from;
        // Members are clamped to 0 to 255: -3..2 sets 0, 1 and 2, while 250..300 stops at 255. A
        // range written backwards such as 5..3 adds nothing, and a single member runs as a range
        // of one.
        for (int64_t v = from < 0 ? 0 : from; v <= to && v < 256; ++v) box->bits.set(static_cast<size_t>(v));
    }
    return TScriptValue::Boxed(VK::Set, std::move(box));
}

TScriptValue TScriptArrayExpr::Eval(TScriptRun& run) const {
    auto box = std::make_shared<TScriptBox>();
    box->items.reserve(items.size());
    for (const TScriptExprPtr& item : items) {
        TScriptValue v = item->Eval(run);
        // With an element type each item is converted as it is added, so a failing conversion
        // raises before the array exists for the script. Without one the items keep their own
        // kinds.
        box->items.push_back(elementType ? ScriptConvert(run, std::move(v), elementType) : std::move(v));
    }
    return TScriptValue::Boxed(VK::Array, std::move(box));
}

}  // namespace kx
