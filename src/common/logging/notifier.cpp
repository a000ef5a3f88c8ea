#include "common/logging/notifier.h"

#include <algorithm>

namespace kx {

bool TQV_Notifier::Declares(std::string_view eventName) const {
    // A whole declared name: "Change" is not declared by "AfterChange".
    const std::string names = "\r\n" + GetEventNames();
    return names.find("\r\n" + std::string(eventName) + "\r\n") != std::string::npos;
}

void TQV_Notifier::InsertListener(std::unique_ptr<TQV_NotifyListener> listener) {
    if (!listener) return;
    KxAssert(Declares(listener->EventName), "Unknown Event " + listener->EventName);
    for (const auto& l : listeners_) {
        if (l->Owner == listener->Owner && l->ListenerName == listener->ListenerName &&
            l->EventName == listener->EventName && l->HandlerCode == listener->HandlerCode) {
            return;
        }
    }
    listeners_.push_back(std::move(listener));
}

void TQV_Notifier::RemoveListeners(const void* owner) {
    if (!owner) {
        listeners_.clear();
        return;
    }
    std::erase_if(listeners_, [owner](const auto& l) { return l->Owner == owner; });
}

void TQV_Notifier::NotifyFrom(void* sender, std::string_view senderClass, std::string_view eventName) {
    if (GetEventNames().find(eventName) == std::string::npos) {
        std::string text = "Unregistered Event " + std::string(eventName) + " for " + ClassName();
        if (sender) text += ", sender is " + std::string(senderClass);
        throw ENotifierError(text);
    }
    // The registrations as they stand now; a handler that removes some makes
    // them drop out of this round instead of shifting the list under us.
    const std::vector<std::shared_ptr<TQV_NotifyListener>> round = listeners_;
    for (const auto& listener : round) {
        if (listener->EventName != eventName) continue;
        const bool stillRegistered = std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
        if (stillRegistered && listener->Handler) listener->Handler(sender);
    }
}

}  // namespace kx
