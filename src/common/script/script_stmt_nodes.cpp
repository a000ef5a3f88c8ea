#include "common/script/script_stmt_nodes.h"

#include "common/script/script_convert.h"

namespace kx {
namespace {

void Enter(TScriptRun& run, const TScriptStmt& s) {
    run.pos = s.pos;
    run.Step();
}

int64_t Ordinal(const TScriptValue& v) {
    return v.kind == TScriptValueKind::String ? static_cast<int64_t>(ScriptCharCode(v.s)) : v.i;
}

// Ends one turn of a loop: false when the loop ends.
bool LoopGoesOn(TScriptRun& run) {
    if (run.flow == TScriptFlow::Continue) run.flow = TScriptFlow::Normal;
    if (run.flow == TScriptFlow::Break) {
        run.flow = TScriptFlow::Normal;
        return false;
    }
    return run.flow == TScriptFlow::Normal;
}

// Keeps the list of exceptions being handled while a handler runs.
class THandling {
public:
    THandling(TScriptRun& run, TScriptValue object) : run_(run) {
        run_.lastException = object;
        run_.handling.push_back(std::move(object));
    }
    ~THandling() { run_.handling.pop_back(); }
    THandling(const THandling&) = delete;
    THandling& operator=(const THandling&) = delete;

private:
    TScriptRun& run_;
};

}  // namespace

void TScriptEmptyStmt::Exec(TScriptRun& run) const { Enter(run, *this); }

void TScriptAssignStmt::Exec(TScriptRun& run) const {
    Enter(run, *this);
    // The value first: computing it may move the target (SetLength in a function).
    TScriptValue v = ScriptConvert(run, value->Eval(run), target->type);
    target->Store(run, std::move(v));
}

void TScriptIntAssignStmt::Exec(TScriptRun& run) const {
    Enter(run, *this);
    const int64_t v = WrapScriptInteger(value->EvalInt(run), target->type);
    TScriptValue* slot = target->Ref(run);
    if (slot->kind == TScriptValueKind::Integer) {
        slot->i = v;
    } else {
        *slot = TScriptValue::Int(v);
    }
}

void TScriptAppendStmt::Exec(TScriptRun& run) const {
    Enter(run, *this);
    const TScriptValue add = text->Eval(run);
    TScriptValue* slot = target->Ref(run);
    if (slot->kind != TScriptValueKind::String) *slot = TScriptValue::Str(std::string());
    run.CheckString(slot->s.size() + add.s.size());
    slot->s += add.s;
}

void TScriptWithBindStmt::Exec(TScriptRun& run) const {
    Enter(run, *this);
    TScriptValue v = value->Eval(run);
    if (v.kind == TScriptValueKind::Reference) v = *v.ref;
    *target->Ref(run) = std::move(v);
}

void TScriptExprStmt::Exec(TScriptRun& run) const {
    Enter(run, *this);
    expr->Eval(run);
}

void TScriptBlockStmt::Exec(TScriptRun& run) const {
    Enter(run, *this);
    ExecBlock(run, body);
}

void TScriptIfStmt::Exec(TScriptRun& run) const {
    Enter(run, *this);
    if (condition->EvalInt(run) != 0) {
        then->Exec(run);
    } else if (otherwise) {
        otherwise->Exec(run);
    }
}

void TScriptWhileStmt::Exec(TScriptRun& run) const {
    Enter(run, *this);
    while (condition->EvalInt(run) != 0) {
        body->Exec(run);
        if (!LoopGoesOn(run)) return;
        Enter(run, *this);
    }
}

void TScriptRepeatStmt::Exec(TScriptRun& run) const {
    Enter(run, *this);
    for (;;) {
        ExecBlock(run, body);
        if (!LoopGoesOn(run)) return;
        Enter(run, *this);
        if (condition->EvalInt(run) != 0) return;
    }
}

void TScriptForStmt::Exec(TScriptRun& run) const {
    Enter(run, *this);
    const TScriptValue a = from->Eval(run);
    const TScriptValue b = to->Eval(run);
    const bool chars = a.kind == TScriptValueKind::String;
    const int64_t first = Ordinal(a), last = Ordinal(b);
    if (down ? first < last : first > last) return;
    auto valueOf = [&](int64_t v) {
        if (chars) return TScriptValue::Str(ScriptCharOf(static_cast<char32_t>(v)));
        if (variable->type->kind == TScriptTypeKind::Boolean) return TScriptValue::Bool(v != 0);
        return TScriptValue::Int(v);
    };
    TScriptValue* slot = intVariable ? variable->Ref(run) : nullptr;
    for (int64_t v = first;; down ? --v : ++v) {
        if (slot) {
            slot->kind = TScriptValueKind::Integer;
            slot->i = v;
        } else {
            variable->Store(run, valueOf(v));
        }
        body->Exec(run);
        if (!LoopGoesOn(run) || v == last) return;
        Enter(run, *this);
    }
}

void TScriptCaseStmt::Exec(TScriptRun& run) const {
    Enter(run, *this);
    const TScriptValue v = selector->Eval(run);
    for (const TScriptCaseBranch& b : branches) {
        for (size_t n = 0; n < b.labels.size(); ++n) {
            const auto& [low, high] = b.labels[n];
            bool hit;
            if (text) {
                hit = b.ranges[n] ? (v.s >= low.s && v.s <= high.s) : v.s == low.s;
            } else {
                const int64_t x = Ordinal(v);
                hit = b.ranges[n] ? (x >= Ordinal(low) && x <= Ordinal(high)) : x == Ordinal(low);
            }
            if (hit) return b.body->Exec(run);
        }
    }
    ExecBlock(run, otherwise);
}

void TScriptTryExceptStmt::Exec(TScriptRun& run) const {
    Enter(run, *this);
    try {
        ExecBlock(run, body);
        return;
    } catch (EScriptRaise& raised) {
        const TScriptType* cls = raised.object.box ? raised.object.box->classType : nullptr;
        for (const TScriptHandler& h : handlers) {
            if (cls && cls->InheritsFrom(h.cls)) {
                THandling handling(run, raised.object);
                if (h.variable) h.variable->Store(run, raised.object);
                h.body->Exec(run);
                return;
            }
        }
        if (!handlers.empty() && !hasOtherwise) throw;
        THandling handling(run, raised.object);
        ExecBlock(run, otherwise);
    }
}

void TScriptTryFinallyStmt::Exec(TScriptRun& run) const {
    Enter(run, *this);
    try {
        ExecBlock(run, body);
    } catch (EScriptRaise&) {
        const TScriptFlow saved = run.flow;
        run.flow = TScriptFlow::Normal;
        ExecBlock(run, final);
        if (run.flow == TScriptFlow::Normal) run.flow = saved;
        throw;
    }
    const TScriptFlow saved = run.flow;
    run.flow = TScriptFlow::Normal;
    ExecBlock(run, final);
    if (run.flow == TScriptFlow::Normal) run.flow = saved;
}

void TScriptRaiseStmt::Exec(TScriptRun& run) const {
    Enter(run, *this);
    if (!object) {
        if (run.handling.empty()) run.Fail("raise without an exception outside of a handler");
        run.Raise(run.handling.back());
    }
    TScriptValue v = object->Eval(run);
    if (v.kind != TScriptValueKind::Object || !v.box) run.Fail("Exception object is nil");
    run.Raise(std::move(v));
}

void TScriptFlowStmt::Exec(TScriptRun& run) const {
    Enter(run, *this);
    if (result) run.frame[resultSlot] = result->Eval(run);
    run.flow = flow;
}

}  // namespace kx
