#pragma once
// Named-event notifier: a publisher owns a notifier whose class declares the
// event names that exist; listeners register a handler for one event name on
// behalf of an owner and remove all their registrations when they go away.
// Used on the user-interface thread only; nothing is locked.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "common/logging/class_name.h"
#include "common/logging/errors.h"
#include "common/logging/kx_assert.h"

namespace kx {

// Announcing an event that the notifier does not declare.
class ENotifierError : public EKxError {
public:
    using EKxError::EKxError;
};

// A handler takes the sender of the announcement (may be null).
using TNotifyEvent = std::function<void(void* sender)>;

// One registration.
struct TQV_NotifyListener {
    const void* Owner = nullptr;  // on whose behalf; RemoveListeners(Owner) ends it
    std::string ListenerName;
    std::string EventName;
    TNotifyEvent Handler;
    // Identifies the handler's code, so that registering the same handler
    // twice keeps one registration: the member function and its class, the
    // function pointer, or the type of the callable (each lambda expression
    // has its own).
    std::string HandlerCode;
};

class TQV_Notifier {
public:
    TQV_Notifier() = default;
    virtual ~TQV_Notifier() = default;
    TQV_Notifier(const TQV_Notifier&) = delete;
    TQV_Notifier& operator=(const TQV_Notifier&) = delete;

    // The declared event names, each followed by CR LF.
    virtual std::string GetEventNames() const = 0;
    // The notifier's class name, for error texts.
    virtual std::string ClassName() const { return ClassNameOfObject(*this); }

    // Registers handler for eventName. EAssertionFailed "Unknown Event <name>"
    // when the event is not declared (as a whole name).
    template <class F>
    void AddListener(const void* owner, std::string listenerName, F handler, std::string eventName) {
        std::string code = CodeOf(handler);
        InsertListener(std::make_unique<TQV_NotifyListener>(TQV_NotifyListener{
            owner, std::move(listenerName), std::move(eventName), TNotifyEvent(std::move(handler)), std::move(code)}));
    }
    template <class C>
    void AddListener(const void* owner, std::string listenerName, C* target, void (C::*method)(void*),
                     std::string eventName) {
        std::string code = std::string(typeid(C).name()) + "::";
        code.append(reinterpret_cast<const char*>(&method), sizeof method);
        InsertListener(std::make_unique<TQV_NotifyListener>(
            TQV_NotifyListener{owner, std::move(listenerName), std::move(eventName),
                               [target, method](void* sender) { (target->*method)(sender); }, std::move(code)}));
    }
    // Adds a registration unless an equal one (owner, listener name, event
    // name and handler code) exists; a null listener is ignored.
    void InsertListener(std::unique_ptr<TQV_NotifyListener> listener);
    // Removes every registration of owner; with null, all registrations.
    void RemoveListeners(const void* owner);

    // Calls the handlers registered for eventName (exact case), in
    // registration order; registrations added meanwhile wait for the next
    // announcement, and ones removed meanwhile are not called. ENotifierError
    // "Unregistered Event <name> for <notifier class>, sender is <sender
    // class>" when the event name does not occur in GetEventNames(). An
    // exception of a handler passes out; later handlers are not called.
    template <class S>
    void Notify(S* sender, std::string_view eventName) {
        NotifyFrom(const_cast<void*>(static_cast<const void*>(sender)), sender ? ClassNameOfObject(*sender) : "",
                   eventName);
    }
    void Notify(std::nullptr_t, std::string_view eventName) { NotifyFrom(nullptr, "", eventName); }
    // A sender of unknown class: the error text names none.
    void Notify(void* sender, std::string_view eventName) { NotifyFrom(sender, "", eventName); }
    void NotifyFrom(void* sender, std::string_view senderClass, std::string_view eventName);

    size_t ListenerCount() const { return listeners_.size(); }
    const TQV_NotifyListener& Listener(size_t index) const { return *listeners_.at(index); }

private:
    template <class F>
    static std::string CodeOf(const F& handler) {
        std::string code = typeid(F).name();
        if constexpr (std::is_pointer_v<F>) code.append(reinterpret_cast<const char*>(&handler), sizeof handler);
        return code;
    }
    bool Declares(std::string_view eventName) const;

    std::vector<std::shared_ptr<TQV_NotifyListener>> listeners_;
};

// The notifiers of the system's publishers, by the events they declare.
class TProgressNotifier : public TQV_Notifier {
public:
    std::string GetEventNames() const override { return "ProgressChange\r\nProgressCreate\r\nProgressDestroy\r\n"; }
};
class TKODNotifier : public TQV_Notifier {
public:
    std::string GetEventNames() const override { return "AfterLoadExInfo\r\n"; }
};
class TKODReminderNotifier : public TQV_Notifier {
public:
    std::string GetEventNames() const override { return "AfterLoadReminders\r\nAfterChangedReminders\r\n"; }
};
class TKODListNotifier : public TQV_Notifier {
public:
    std::string GetEventNames() const override {
        return "BeforeDelete\r\nAfterChange\r\nAfterLoadExInfo\r\nAfterSolutionChange\r\n";
    }
};
class TKX_SolutionListNotifier : public TQV_Notifier {
public:
    std::string GetEventNames() const override {
        return "AfterInitList\r\nBeforeReleaseList\r\nAfterChange\r\nAfterSolutionChange\r\n";
    }
};
class TShortCutListNotifier : public TQV_Notifier {
public:
    std::string GetEventNames() const override { return "AfterChange\r\n"; }
};
class TExInfoListNotifier : public TQV_Notifier {
public:
    std::string GetEventNames() const override { return "AfterChange\r\n"; }
};
class TQVC_Notifier : public TQV_Notifier {
public:
    std::string GetEventNames() const override { return "ShowForm\r\nCloseForm\r\n"; }
};
class TUFDForm_Notifier : public TQVC_Notifier {
public:
    std::string GetEventNames() const override {
        return TQVC_Notifier::GetEventNames() + "BeforePostForm\r\nAfterPostForm\r\nAfterCancelForm\r\n";
    }
};
// Declares nothing: every registration and every announcement fails.
class TKX_SolutionNotifier : public TQV_Notifier {
public:
    std::string GetEventNames() const override { return ""; }
};

}  // namespace kx
