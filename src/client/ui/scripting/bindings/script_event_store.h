#pragma once
// Event properties of the bound controls: the script's procedure per control
// and event, called with the arguments the control's signal hands over.
//
//   auto events = TScriptEventStore::Make(engine);
//   events->Declare(unit, "TAdvStringGrid", "OnClickCell", "TClickCellEvent", Grid,
//                   [](QObject* o, QObject* context, TScriptEventStore::TFire fire, TScriptObjectTable&) {
//                       ... connect a signal of o to context: fire(args) ...
//                   });
//
// A control's signal is connected once, for as long as the store lives (the
// declarations of one compile); nil takes the procedure away.
#include <QEvent>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "common/script/script_binding.h"
#include "common/script/script_engine.h"

namespace kx {

// Calls call for every event of type that target receives, for as long as
// context lives; the event goes on to the target.
void WatchEvents(QObject* target, QObject* context, QEvent::Type type, std::function<void(QEvent*)> call);

class TScriptEventStore : public std::enable_shared_from_this<TScriptEventStore> {
public:
    // Calls the procedure assigned to the event with the control as Sender
    // and args after it (var arguments come back changed); false when none
    // is assigned or it failed.
    using TFire = std::function<bool(TScriptValues& args)>;
    // The control a bound call is made on; the helper fails the script when
    // the object is of another kind.
    using TObjectOf = std::function<QObject*(TScriptCall&)>;
    // Connects the control's signal of the event for as long as context
    // lives; fire calls the procedure; objects makes the script values of
    // what the event hands over.
    using TConnect = std::function<void(QObject* control, QObject* context, TFire fire, TScriptObjectTable& objects)>;

    static std::shared_ptr<TScriptEventStore> Make(TScriptEngine& engine);
    ~TScriptEventStore();

    // The read-write event property cls.name of the procedural type.
    void Declare(TScriptBinding& unit, const char* cls, const char* name, const char* type, TObjectOf objectOf,
                 TConnect connect);
private:
    explicit TScriptEventStore(TScriptEngine& engine) : engine_(engine), guard_(std::make_unique<QObject>()) {}
    bool Fire(QObject* o, const std::string& key, TScriptValues& args);

    TScriptEngine& engine_;
    std::unique_ptr<QObject> guard_;  // the connections die with the store
    std::map<std::pair<QObject*, std::string>, TScriptValue> routines_;
    std::set<std::pair<QObject*, std::string>> connected_;
};

}  // namespace kx
