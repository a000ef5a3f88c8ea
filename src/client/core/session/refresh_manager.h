#pragma once
// The refresh-event bus. Every window's manager passes its calls up to the
// main window's manager (the root), which queues one copy of an
// announcement per listener and delivers the copies on the GUI thread,
// again and again to busy listeners until they accept. Equal copies still
// waiting collapse into the oldest. Re-entrant: a handler may broadcast.
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "client/core/session/refresh_event.h"

namespace kx {

// Status: 0 not interested, 1 handled, 2 busy (deliver again).
using TRefreshHandler = std::function<void(const TRefreshEvent& event, int eventId, int& status)>;

class TRefreshManager {
public:
    // A manager made under the main one follows the main one only while it
    // lives: windows freed after the main window never reach a freed manager.
    explicit TRefreshManager(TRefreshManager* parent = nullptr);
    TRefreshManager(const TRefreshManager&) = delete;
    TRefreshManager& operator=(const TRefreshManager&) = delete;
    ~TRefreshManager();

    TRefreshManager* Parent() const;
    void AddListener(const void* form, TRefreshHandler handler);
    // Removes every registration of form; its queued copies are never delivered.
    void RemoveListener(const void* form);
    // True when the queue has been delivered completely.
    bool Broadcast(const TRefreshEvent& event);
    int Counter() const { return Root().counter_; }

private:
    struct Listener {
        uint64_t Id;
        const void* Form;
        TRefreshHandler Handler;
    };
    struct Copy {
        TRefreshEvent Event;
        bool InFlight = false;  // its handler runs; nested passes leave it alone
    };
    using CopyPtr = std::shared_ptr<Copy>;

    TRefreshManager& Root();
    const TRefreshManager& Root() const;
    const Listener* FindListener(uint64_t id) const;
    void Enqueue(const TRefreshEvent& event);
    void CollapseQueue();
    void Deliver(const CopyPtr& copy);
    void Remove(const CopyPtr& copy);
    bool DispatchPass();

    TRefreshManager* parent_;
    bool underMain_ = false;
    int counter_ = 0;
    uint64_t nextListenerId_ = 1;
    std::vector<Listener> listeners_;
    std::list<CopyPtr> queue_;
};

TRefreshManager* MainRefreshManager();
void SetMainRefreshManager(TRefreshManager* manager);

}  // namespace kx
