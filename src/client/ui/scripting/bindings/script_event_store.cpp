/*
 * Script procedures are stored per control and event, and run when the control's signal or a
 * watched Qt event arrives. Declare makes a property whose setter stores the routine and, the
 * first time, connects the control; the connection then leads through Fire to the engine. The
 * property closures own the store, while the connections hold it weakly and hang on guard_, so
 * they end with it.
 */
#include "client/ui/scripting/bindings/script_event_store.h"

#include <algorithm>

#include "common/text/text_case.h"

namespace kx {

namespace {

class TEventWatch : public QObject {
public:
    TEventWatch(QObject* target, QObject* context, QEvent::Type type, std::function<void(QEvent*)> call)
        : QObject(target), context_(context), type_(type), call_(std::move(call)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // A QPointer guards against a context that has died: the filter stays on the target until
        // that goes, but calls nothing more.
        if (watched == parent() && e->type() == type_ && context_) call_(e);
        return false;
    }

private:
    QPointer<QObject> context_;
    QEvent::Type type_;
    std::function<void(QEvent*)> call_;
};

}  // namespace

void WatchEvents(QObject* target, QObject* context, QEvent::Type type, std::function<void(QEvent*)> call) {
    new TEventWatch(target, context, type, std::move(call));
}

std::shared_ptr<TScriptEventStore> TScriptEventStore::Make(TScriptEngine& engine) {
    return std::shared_ptr<TScriptEventStore>(new TScriptEventStore(engine));
}

TScriptEventStore::~TScriptEventStore() = default;

void TScriptEventStore::Declare(TScriptBinding& unit, const char* cls, const char* name, const char* type,
                                TObjectOf objectOf, TConnect connect) {
    const std::string key = AsciiLowerCase(name);
    // The declarations hold the store; the connections only look it up.
    std::shared_ptr<TScriptEventStore> self = shared_from_this();
    std::weak_ptr<TScriptEventStore> weak = self;
    unit.Property(
        cls, name, type, TScriptPropertyAccess::ReadWrite,
        [self, key, objectOf](TScriptCall& c) {
            QObject* o = objectOf(c);
            TScriptEventStore* store = self.get();
            c.Result() = TScriptValue::NullValue();
            const auto it = store->routines_.find({o, key});
            if (it != store->routines_.end()) c.Result() = it->second;
        },
        [self, weak, key, objectOf, connect](TScriptCall& c) {
            QObject* o = objectOf(c);
            TScriptEventStore* store = self.get();
            const bool set = c.Arg(1).kind == TScriptValueKind::Routine;
            if (!set) {
                store->routines_.erase({o, key});
                return;
            }
            store->routines_[{o, key}] = c.Arg(1);
            // Taking a routine away leaves the pair in connected_, so assigning another one later
            // reuses the connection and the event does not fire twice.
            if (!store->connected_.insert({o, key}).second) return;
            // Both entries go with the control; otherwise a new control at the same address would
            // inherit its routine and count as connected.
            QObject::connect(o, &QObject::destroyed, store->guard_.get(), [weak, o, key] {
                if (auto s = weak.lock()) {
                    s->routines_.erase({o, key});
                    s->connected_.erase({o, key});
                }
            });
            QPointer<QObject> p(o);
            connect(
                o, store->guard_.get(),
                [weak, p, key](TScriptValues& args) {
                    auto s = weak.lock();
                    return s && p && s->Fire(p, key, args);
                },
                store->engine_.Objects());
        });
}

bool TScriptEventStore::Fire(QObject* o, const std::string& key, TScriptValues& args) {
    const auto it = routines_.find({o, key});
    if (it == routines_.end()) return false;
    // A copy, because the routine may reassign or clear its own event while it runs, which would
    // invalidate the map entry.
    const TScriptValue routine = it->second;
    QPointer<QObject> p(o);
    TScriptValues all{engine_.Objects().ValueOf<QObject>(o, [p] { return !p.isNull(); }, {}, false)};
    all.insert(all.end(), args.begin(), args.end());
    const bool ok = engine_.CallRoutine(routine, all);
    // Skips Sender: args {3, 4} went in as {Sender, 3, 4}, and the last two come back, even when
    // the call failed.
    std::copy(all.begin() + 1, all.end(), args.begin());
    return ok;
}

}  // namespace kx
