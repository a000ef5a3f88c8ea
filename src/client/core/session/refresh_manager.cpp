#include "client/core/session/refresh_manager.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

#include "client/core/options/app_exception.h"

namespace kx {

namespace {
TRefreshManager* gMainRefreshManager = nullptr;
}  // namespace

bool SameDataKey(const TDataKey& a, const TDataKey& b) {
    return a.Connection == b.Connection && a.Kind == b.Kind && a.AllKeys == b.AllKeys && a.Keys == b.Keys;
}

bool SameRefreshEvent(const TRefreshEvent& a, const TRefreshEvent& b) {
    return a.Listener == b.Listener && a.Sender == b.Sender && a.SenderType == b.SenderType &&
           SameDataKey(a.Key, b.Key);
}

TRefreshManager::TRefreshManager(TRefreshManager* parent)
    : parent_(parent && parent == gMainRefreshManager ? nullptr : parent),
      underMain_(parent && parent == gMainRefreshManager) {}

TRefreshManager::~TRefreshManager() {
    if (gMainRefreshManager == this) gMainRefreshManager = nullptr;
}

TRefreshManager* TRefreshManager::Parent() const {
    if (underMain_) return gMainRefreshManager != this ? gMainRefreshManager : nullptr;
    return parent_;
}

TRefreshManager& TRefreshManager::Root() {
    TRefreshManager* parent = Parent();
    return parent ? parent->Root() : *this;
}

const TRefreshManager& TRefreshManager::Root() const {
    const TRefreshManager* parent = Parent();
    return parent ? parent->Root() : *this;
}

void TRefreshManager::AddListener(const void* form, TRefreshHandler handler) {
    TRefreshManager& root = Root();
    root.listeners_.push_back({root.nextListenerId_++, form, std::move(handler)});
}

void TRefreshManager::RemoveListener(const void* form) {
    std::erase_if(Root().listeners_, [form](const Listener& l) { return l.Form == form; });
}

const TRefreshManager::Listener* TRefreshManager::FindListener(uint64_t id) const {
    for (const auto& l : listeners_)
        if (l.Id == id) return &l;
    return nullptr;
}

bool TRefreshManager::Broadcast(const TRefreshEvent& event) {
    if (TRefreshManager* parent = Parent()) return parent->Broadcast(event);
    Enqueue(event);
    // Busy listeners become free through window messages: wait for those
    // between passes rather than spinning.
    while (!DispatchPass()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

void TRefreshManager::Enqueue(const TRefreshEvent& event) {
    ++counter_;
    for (const auto& l : listeners_) {
        if (l.Form == event.Sender) continue;
        auto copy = std::make_shared<Copy>();
        copy->Event = event.Clone();
        copy->Event.Listener = l.Id;
        copy->Event.EventId = counter_;
        queue_.push_back(std::move(copy));
    }
}

// Drops copies of gone listeners and every later copy equal to one that
// stays. A copy whose handler runs takes no part: an equal copy queued
// meanwhile announces a change its handler may not have seen.
void TRefreshManager::CollapseQueue() {
    for (auto it = queue_.begin(); it != queue_.end();) {
        const CopyPtr copy = *it;
        if (!FindListener(copy->Event.Listener)) {
            it = queue_.erase(it);
            continue;
        }
        if (!copy->InFlight) {
            for (auto later = std::next(it); later != queue_.end();) {
                if (!(*later)->InFlight && SameRefreshEvent((*later)->Event, copy->Event))
                    later = queue_.erase(later);
                else
                    ++later;
            }
        }
        ++it;
    }
}

void TRefreshManager::Remove(const CopyPtr& copy) {
    queue_.remove(copy);
}

void TRefreshManager::Deliver(const CopyPtr& copy) {
    const Listener* listener = FindListener(copy->Event.Listener);
    if (!listener) {
        Remove(copy);
        return;
    }
    // The handler may add or remove listeners: call a copy of it.
    const TRefreshHandler handler = listener->Handler;
    const void* form = listener->Form;
    int status = 2;
    copy->InFlight = true;
    try {
        handler(copy->Event, counter_, status);
    } catch (const std::exception& e) {
        status = 0;
        HandleAppException(e, form);
    }
    copy->InFlight = false;
    if (status <= 1) Remove(copy);
}

// One pass over the copies queued at its start; copies that nested passes
// delivered meanwhile are no longer queued and are skipped.
bool TRefreshManager::DispatchPass() {
    if (queue_.empty()) return true;
    CollapseQueue();
    const std::vector<CopyPtr> snapshot(queue_.begin(), queue_.end());
    for (const CopyPtr& copy : snapshot) {
        if (copy->InFlight || std::find(queue_.begin(), queue_.end(), copy) == queue_.end()) continue;
        Deliver(copy);
    }
    return std::none_of(queue_.begin(), queue_.end(), [](const CopyPtr& c) { return !c->InFlight; });
}

TRefreshManager* MainRefreshManager() { return gMainRefreshManager; }
void SetMainRefreshManager(TRefreshManager* manager) { gMainRefreshManager = manager; }

}  // namespace kx
