#pragma once
// The host objects a script holds. An object enters a script as an entry of
// the engine's table, never as a bare address: the entry knows when the
// object dies (its alive test, or the owner's notice Died), so a script
// that uses a dead object gets a script error instead of a crash. Objects
// the script made (TStringList.Create) are freed by Free or with the table.
// Numbers that scripts pass back (tree nodes) are handles into the same
// table: an unknown or dead number resolves to nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "common/script/script_value.h"

namespace kx {

struct TScriptHostEntry {
    void* object = nullptr;            // nullptr once dead or freed
    std::function<bool()> alive;       // empty: alive until Died or Free
    std::function<void()> destroy;     // what Free does (empty: nothing but forget it)
    bool owned = false;                // the table destroys it at its end
    // The program's own (a form the host shows and runs the script of):
    // a script's Free of it is a script error, and it stays.
    bool fixed = false;
    // The C++ type it was entered as: a script's cast to another class
    // never makes a helper take it for an object of another type.
    const std::type_info* type = nullptr;
    uint32_t handle = 0;
    void* Get() {
        if (object && alive && !alive()) object = nullptr;
        return object;
    }
};

class TScriptObjectTable {
public:
    TScriptObjectTable() = default;
    ~TScriptObjectTable();
    TScriptObjectTable(const TScriptObjectTable&) = delete;
    TScriptObjectTable& operator=(const TScriptObjectTable&) = delete;

    // The object as a script value (nil for nullptr); the same object gives
    // the same entry while it lives. destroy is what the script's Free does;
    // an owned object is destroyed with the table too.
    TScriptValue Value(void* object, std::function<bool()> alive = {}, std::function<void()> destroy = {},
                       bool owned = true);
    // The same for an object of a known C++ type, which ScriptHostAs checks.
    template <class T>
    TScriptValue ValueOf(T* object, std::function<bool()> alive = {}, std::function<void()> destroy = {},
                         bool owned = true) {
        TScriptValue v = Value(object, std::move(alive), std::move(destroy), owned);
        if (v.box && v.box->host) v.box->host->type = &typeid(T);
        return v;
    }
    // The object's handle number (0 for nullptr).
    uint32_t Handle(void* object, std::function<bool()> alive = {});
    // The living object of a handle; nullptr when the number is unknown or
    // its object is dead.
    void* Resolve(uint32_t handle);
    // The owner's notice: the object is gone.
    void Died(void* object);
    // Free of a script: an owned object is destroyed; either way the entry
    // is dead from now on. False when the value holds no living object.
    bool Free(const TScriptValue& value);
    size_t Count() const { return byHandle_.size(); }

private:
    std::shared_ptr<TScriptHostEntry> Enter(void* object, std::function<bool()> alive, std::function<void()> destroy,
                                            bool owned);
    void Drop(const std::shared_ptr<TScriptHostEntry>& entry);

    std::map<uint32_t, std::shared_ptr<TScriptHostEntry>> byHandle_;
    std::unordered_map<void*, uint32_t> byObject_;
    uint32_t next_ = 1;
};

// The living host object behind a value; nullptr for nil, a dead object or
// a value of another kind.
void* ScriptHostPointer(const TScriptValue& v);
// The living object behind a value when it was entered as a T (or without
// a type); nullptr otherwise.
template <class T>
T* ScriptHostAs(const TScriptValue& value) {
    const TScriptValue& v = value.kind == TScriptValueKind::Reference ? *value.ref : value;
    if (v.kind != TScriptValueKind::Object || !v.box || !v.box->host) return nullptr;
    const TScriptHostEntry& e = *v.box->host;
    if (e.type && *e.type != typeid(T)) return nullptr;
    return static_cast<T*>(v.box->host->Get());
}
// True when the value is a host object that is dead or freed.
bool ScriptHostDead(const TScriptValue& v);
// True when the value is a host object that scripts may not free.
bool ScriptHostFixed(const TScriptValue& v);

}  // namespace kx
