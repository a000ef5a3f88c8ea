/*
 * Keeps one entry per host object in two maps, by number and by address. Enter finds or makes the
 * entry; Value wraps it in a boxed script value and Handle gives out its number. Died, Free and
 * the reuse of an address all end in Drop, which clears the entry's pointer. Values that still
 * share the entry then see a dead object, because they reach the pointer through Get.
 */
#include "common/script/script_objects.h"

namespace kx {

TScriptObjectTable::~TScriptObjectTable() {
    // Entries may outlive the table in values a host kept: they die here.
    // The alive tests of the others may name what is gone already.
    for (auto& [handle, entry] : byHandle_) {
        void* object = entry->owned ? entry->Get() : nullptr;
        entry->object = nullptr;
        if (object && entry->destroy) entry->destroy();
    }
}

std::shared_ptr<TScriptHostEntry> TScriptObjectTable::Enter(void* object, std::function<bool()> alive,
                                                            std::function<void()> destroy, bool owned) {
    auto known = byObject_.find(object);
    if (known != byObject_.end()) {
        std::shared_ptr<TScriptHostEntry> entry = byHandle_.at(known->second);
        // The first entry wins while its object lives: the alive test, destroy and owned passed
        // now are ignored.
        if (entry->Get()) return entry;
        // A new object at a dead one's address is another object.
        Drop(entry);
    }
    auto entry = std::make_shared<TScriptHostEntry>();
    entry->object = object;
    entry->alive = std::move(alive);
    entry->destroy = std::move(destroy);
    // An entry without a destroy function is not owned.
    entry->owned = owned && entry->destroy;
    // Numbers count up from 1, which leaves 0 for nullptr in Handle.
    entry->handle = next_++;
    byHandle_[entry->handle] = entry;
    byObject_[object] = entry->handle;
    return entry;
}

void TScriptObjectTable::Drop(const std::shared_ptr<TScriptHostEntry>& entry) {
    auto known = byObject_.find(entry->object);
    if (known != byObject_.end() && known->second == entry->handle) byObject_.erase(known);
    // When an alive test has just failed, Get has already cleared entry->object and the lookup by
    // address finds nothing. The scan by number then removes the stale address, which would
    // otherwise point to a number missing from byHandle_.
    for (auto it = byObject_.begin(); it != byObject_.end(); ++it) {
        if (it->second == entry->handle) {
            byObject_.erase(it);
            break;
        }
    }
    entry->object = nullptr;
    byHandle_.erase(entry->handle);
}

TScriptValue TScriptObjectTable::Value(void* object, std::function<bool()> alive, std::function<void()> destroy,
                                      bool owned) {
    if (!object) return TScriptValue::NullValue();  // nil
    auto box = std::make_shared<TScriptBox>();
    box->host = Enter(object, std::move(alive), std::move(destroy), owned);
    return TScriptValue::Boxed(TScriptValueKind::Object, std::move(box));
}

uint32_t TScriptObjectTable::Handle(void* object, std::function<bool()> alive) {
    return object ? Enter(object, std::move(alive), {}, false)->handle : 0;
}

void* TScriptObjectTable::Resolve(uint32_t handle) {
    auto it = byHandle_.find(handle);
    return it == byHandle_.end() ? nullptr : it->second->Get();
}

void TScriptObjectTable::Died(void* object) {
    auto known = byObject_.find(object);
    if (known == byObject_.end()) return;
    // The copy keeps the entry alive while Drop erases the table's own pointer.
    std::shared_ptr<TScriptHostEntry> entry = byHandle_.at(known->second);
    Drop(entry);
}

bool TScriptObjectTable::Free(const TScriptValue& value) {
    const TScriptValue& v = value.kind == TScriptValueKind::Reference ? *value.ref : value;
    if (v.kind != TScriptValueKind::Object || !v.box || !v.box->host) return false;
    std::shared_ptr<TScriptHostEntry> entry = v.box->host;
    void* object = entry->Get();
    if (!object) return false;
    std::function<void()> destroy = entry->destroy;
    // Dropping comes first, so a destroy that reports Died for the object finds no address and
    // returns without touching the entry again.
    Drop(entry);
    if (destroy) destroy();
    return true;
}

void* ScriptHostPointer(const TScriptValue& value) {
    const TScriptValue& v = value.kind == TScriptValueKind::Reference ? *value.ref : value;
    return v.kind == TScriptValueKind::Object && v.box && v.box->host ? v.box->host->Get() : nullptr;
}

bool ScriptHostDead(const TScriptValue& value) {
    const TScriptValue& v = value.kind == TScriptValueKind::Reference ? *value.ref : value;
    return v.kind == TScriptValueKind::Object && v.box && v.box->host && !v.box->host->Get();
}

bool ScriptHostFixed(const TScriptValue& value) {
    const TScriptValue& v = value.kind == TScriptValueKind::Reference ? *value.ref : value;
    return v.kind == TScriptValueKind::Object && v.box && v.box->host && v.box->host->fixed;
}

}  // namespace kx
