/*
 * Passes each event of one type that a watched object receives to a handler, through a filter
 * object parented to the owner.
 */
#include "common/ui/event_watch.h"

#include <QObject>

namespace kx {

namespace {

class TEventWatch : public QObject {
public:
    TEventWatch(QObject* owner, QEvent::Type type, std::function<void(QEvent&)> handler)
        : QObject(owner), type_(type), handler_(std::move(handler)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        // Runs before the watched object's own handling, which still follows because the filter
        // returns false.
        if (event->type() == type_) handler_(*event);
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void(QEvent&)> handler_;
};

}  // namespace

void WatchEvents(QObject* watched, QEvent::Type type, QObject* owner, std::function<void(QEvent&)> handler) {
    watched->installEventFilter(new TEventWatch(owner, type, std::move(handler)));
}

}  // namespace kx
