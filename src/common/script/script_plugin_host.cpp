// The C table behind the engine handle that script plug-ins receive.
#include "common/script/script_plugin_abi.h"

#include <stdexcept>
#include <string>

#include "common/script/script_engine.h"

// One call as the plug-in function holds it, made on the stack of the lambda in AddFunction. A
// failure is kept here as text, because a C++ exception must not pass through the plug-in's C
// frames.
struct KxScriptCall {
    kx::TScriptCall& call;
    std::string failure;
    bool failed = false;
};

namespace kx {

namespace {

// Null for a null call or an index outside the arguments; the readers below turn that into 0 or an
// empty text.
const TScriptValue* ArgOf(const KxScriptCall* c, int index) {
    if (!c || index < 0 || static_cast<size_t>(index) >= c->call.Count()) return nullptr;
    return &c->call.Arg(static_cast<size_t>(index));
}

int AddFunction(KxScriptEngineHandle* handle, const char* declaration, KxScriptFunction fn, void* user) {
    if (!handle || !handle->host || !declaration || !fn) return 0;
    auto* engine = static_cast<TScriptEngine*>(handle->host);
    // fn and user are captured as plain pointers, so what they point to must outlive every call
    // the engine may still make.
    engine->AddFunction(declaration, [fn, user](TScriptCall& call) {
        KxScriptCall c{call, {}, false};
        fn(&c, user);
        // Thrown only after the plug-in function has returned; TScriptRun::Call turns it into a
        // script exception with this message.
        if (c.failed) throw std::runtime_error(c.failure);
    });
    return 1;
}

int ArgCount(const KxScriptCall* c) { return c ? static_cast<int>(c->call.Count()) : 0; }

int64_t ArgInt(const KxScriptCall* c, int index) {
    const TScriptValue* v = ArgOf(c, index);
    if (!v) return 0;
    // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    if (v->kind == TScriptValueKind::Float) return static_cast<int64_t>(v->f);
    return v->kind == TScriptValueKind::Integer || v->kind == TScriptValueKind::Boolean ? v->i : 0;
}

double ArgFloat(const KxScriptCall* c, int index) {
    const TScriptValue* v = ArgOf(c, index);
    if (!v) return 0;
    if (v->kind == TScriptValueKind::Float) return v->f;
    return v->kind == TScriptValueKind::Integer ? static_cast<double>(v->i) : 0;
}

const char* ArgString(const KxScriptCall* c, int index) {
    const TScriptValue* v = ArgOf(c, index);
    // Points into the argument's own string, so it holds only while that argument is unchanged.
    return v && v->kind == TScriptValueKind::String ? v->s.c_str() : "";
}

void ResultInt(KxScriptCall* c, int64_t value) {
    if (c) c->call.Result() = TScriptValue::Int(value);
}
void ResultFloat(KxScriptCall* c, double value) {
    if (c) c->call.Result() = TScriptValue::Float(value);
}
void ResultString(KxScriptCall* c, const char* value) {
    if (c) c->call.Result() = TScriptValue::Str(value ? value : "");
}
void Fail(KxScriptCall* c, const char* message) {
    if (!c) return;
    // The flag is separate from the text, so an empty message still fails the call; a second Fail
    // replaces the first message.
    c->failed = true;
    c->failure = message ? message : "";
}

// Filled by position, so the order must follow the fields of KxScriptApi.
constexpr KxScriptApi kApi = {sizeof(KxScriptApi), 1, AddFunction, ArgCount, ArgInt, ArgFloat, ArgString,
                              ResultInt, ResultFloat, ResultString, Fail};

}  // namespace

const KxScriptApi& ScriptPlugInApi() { return kApi; }

}  // namespace kx
