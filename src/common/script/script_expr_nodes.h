#pragma once
// The expression nodes of the compiled tree.
#include <functional>

#include "common/script/script_nodes.h"

namespace kx {

class TScriptConstExpr : public TScriptExpr {
public:
    explicit TScriptConstExpr(TScriptValue v) : value(std::move(v)) {}
    TScriptValue Eval(TScriptRun&) const override { return value; }
    int64_t EvalInt(TScriptRun&) const override { return value.i; }
    const TScriptValue* Constant() const override { return &value; }
    TScriptValue value;
};

// A global variable, a local variable or parameter, or a var parameter.
enum class TScriptSlotKind : uint8_t { Global, Local, VarParam };

// Variables of the routine itself at level 0; those of an enclosing
// routine (a nested routine's view) in the frame of that routine's level.
class TScriptVarExpr : public TScriptExpr {
public:
    TScriptVarExpr(TScriptSlotKind k, int s, int outerLevel = 0) : kind(k), slot(s), level(outerLevel) {}
    TScriptValue* Ref(TScriptRun& run) const override {
        TScriptValue* frame = level ? run.display[static_cast<size_t>(level)] : run.frame;
        switch (kind) {
            case TScriptSlotKind::Global: return &run.globals[static_cast<size_t>(slot)];
            case TScriptSlotKind::Local: return &frame[slot];
            default: return frame[slot].ref;
        }
    }
    TScriptValue Eval(TScriptRun& run) const override { return *Ref(run); }
    int64_t EvalInt(TScriptRun& run) const override { return Ref(run)->i; }
    bool IsLValue() const override { return true; }
    bool IsStable() const override { return true; }
    TScriptSlotKind kind;
    int slot;
    int level;  // 0: the running routine's own frame
};

// A host variable bound to the host's own storage.
class TScriptLiveExpr : public TScriptExpr {
public:
    std::function<TScriptValue()> get;
    std::function<void(const TScriptValue&)> set;
    TScriptValue Eval(TScriptRun&) const override { return get(); }
    void Store(TScriptRun& run, TScriptValue value) const override;
    bool IsLValue() const override { return true; }
};

// A field of a record or of an object.
class TScriptFieldExpr : public TScriptExpr {
public:
    TScriptExprPtr base;
    int index = 0;
    TScriptValue* Ref(TScriptRun& run) const override;
    TScriptValue Eval(TScriptRun& run) const override;
    void Store(TScriptRun& run, TScriptValue value) const override;
    bool IsLValue() const override { return base->IsLValue(); }
};

// An element of an array; low is the first index of a static array.
class TScriptIndexExpr : public TScriptExpr {
public:
    TScriptExprPtr base, index;
    int64_t low = 0;
    TScriptValue* Ref(TScriptRun& run) const override;
    TScriptValue Eval(TScriptRun& run) const override;
    void Store(TScriptRun& run, TScriptValue value) const override;
    bool IsLValue() const override { return base->IsLValue(); }
};

// A character of a string, counted in characters from 1.
class TScriptCharExpr : public TScriptExpr {
public:
    TScriptExprPtr base, index;
    TScriptValue Eval(TScriptRun& run) const override;
    void Store(TScriptRun& run, TScriptValue value) const override;
    bool IsLValue() const override { return base->IsLValue(); }
};

// An implicit or explicit conversion to the node's type.
class TScriptConvertExpr : public TScriptExpr {
public:
    TScriptExprPtr inner;
    TScriptValue Eval(TScriptRun& run) const override;
};

enum class TScriptOp : uint8_t {
    Add, Sub, Mul, Divide, IntDiv, Mod, And, Or, Xor, Shl, Shr,
    Eq, Ne, Lt, Le, Gt, Ge, In,
};

// How the operands are combined, decided by the compile pass.
enum class TScriptOpMode : uint8_t { Integer, Float, String, Boolean, Set, Variant, Ordinal, Identity };

class TScriptBinaryExpr : public TScriptExpr {
public:
    TScriptOp op = TScriptOp::Add;
    TScriptOpMode mode = TScriptOpMode::Integer;
    bool shortCircuit = true;
    // Integer arithmetic narrower than 64 bits wraps to this type's width.
    const TScriptType* wrap = nullptr;
    TScriptExprPtr left, right;
    TScriptValue Eval(TScriptRun& run) const override;
    int64_t EvalInt(TScriptRun& run) const override;
};

enum class TScriptUnaryOp : uint8_t { Neg, Not };

class TScriptUnaryExpr : public TScriptExpr {
public:
    TScriptUnaryOp op = TScriptUnaryOp::Neg;
    TScriptOpMode mode = TScriptOpMode::Integer;
    const TScriptType* wrap = nullptr;  // as the binary node's
    TScriptExprPtr operand;
    TScriptValue Eval(TScriptRun& run) const override;
};

// How an argument reaches its parameter.
struct TScriptArg {
    TScriptExprPtr expr;
    bool byRef = false;  // a var or out parameter
    const TScriptType* type = nullptr;  // the parameter's type
};

// A call of a routine known at compile time, or of a procedural value.
class TScriptCallExpr : public TScriptExpr {
public:
    const TScriptRoutine* routine = nullptr;
    TScriptExprPtr target;  // a procedural value, when routine is none
    std::vector<TScriptArg> args;
    TScriptValue Eval(TScriptRun& run) const override;
};

// A set built from elements and ranges.
class TScriptSetExpr : public TScriptExpr {
public:
    std::vector<std::pair<TScriptExprPtr, TScriptExprPtr>> items;  // second empty: one element
    TScriptValue Eval(TScriptRun& run) const override;
};

// An open array or "array of const" built from its elements.
class TScriptArrayExpr : public TScriptExpr {
public:
    std::vector<TScriptExprPtr> items;
    const TScriptType* elementType = nullptr;  // nullptr: array of const (variants)
    TScriptValue Eval(TScriptRun& run) const override;
};

// A standard routine whose arguments it evaluates itself.
class TScriptBuiltinExpr : public TScriptExpr {
public:
    std::vector<TScriptExprPtr> args;
    std::function<TScriptValue(TScriptRun&, const std::vector<TScriptExprPtr>&)> fn;
    TScriptValue Eval(TScriptRun& run) const override { return fn(run, args); }
};

// The members of a set as a box.
std::shared_ptr<TScriptBox> NewScriptSet();

}  // namespace kx
