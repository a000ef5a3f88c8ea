#pragma once
// The nodes of host class members: a property read or written through its
// helpers, and the object a host helper hands back.
#include "common/script/script_expr_nodes.h"
#include "common/script/script_program.h"

namespace kx {

// A property of a host object, with its index values.
class TScriptPropertyExpr : public TScriptExpr {
public:
    const TScriptMember* member = nullptr;
    TScriptExprPtr self;
    std::vector<TScriptExprPtr> indexes;
    TScriptValue Eval(TScriptRun& run) const override;
    void Store(TScriptRun& run, TScriptValue value) const override;
    bool IsLValue() const override { return true; }
};

// A host object value of class type: an object a helper gives without its
// class gets the declared one, so that ClassName and casts know it.
TScriptValue ScriptTypedObject(TScriptValue v, const TScriptType* declared);

}  // namespace kx
