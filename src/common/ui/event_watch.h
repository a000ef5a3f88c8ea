#pragma once
// Runs a handler on every event of one type a widget receives, for code that
// follows a widget it does not own (a panel's moves, a page's resizes).
#include <QEvent>

#include <functional>

class QObject;

namespace kx {

// The watch lives as long as owner; the handler never consumes the event.
void WatchEvents(QObject* watched, QEvent::Type type, QObject* owner, std::function<void(QEvent&)> handler);

}  // namespace kx
