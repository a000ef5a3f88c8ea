/*
 * Turns reads and writes of a host property into calls of its helper routines, and gives objects
 * that come back without a class the declared one.
 */
#include "common/script/script_member_nodes.h"

#include "common/script/script_convert.h"

namespace kx {

TScriptValue ScriptTypedObject(TScriptValue v, const TScriptType* declared) {
    if (declared && declared->kind == TScriptTypeKind::Class && v.kind == TScriptValueKind::Object && v.box &&
        !v.box->classType)
        v.box->classType = declared;
    return v;
}

TScriptValue TScriptPropertyExpr::Eval(TScriptRun& run) const {
    TScriptValues args;
    args.reserve(indexes.size() + 1);
    args.push_back(self->Eval(run));
    for (const TScriptExprPtr& i : indexes) args.push_back(i->Eval(run));
    return ScriptTypedObject(run.Call(*member->read, args), member->valueType);
}

void TScriptPropertyExpr::Store(TScriptRun& run, TScriptValue value) const {
    TScriptValues args;
    args.reserve(indexes.size() + 2);
    args.push_back(self->Eval(run));
    // The write helper takes object, value, then indexes, so P[2] := 5 passes (object, 5, 2); the
    // value is converted before any index expression is evaluated.
    args.push_back(ScriptConvert(run, std::move(value), member->valueType));
    for (const TScriptExprPtr& i : indexes) args.push_back(i->Eval(run));
    run.Call(*member->write, args);
}

}  // namespace kx
