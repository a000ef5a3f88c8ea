#pragma once
// A wait in the event loop that sleeps until something happens.
// QCoreApplication::processEvents(flags, ms) drops WaitForMoreEvents and
// returns at once when nothing is pending, so a loop around it alone keeps a
// core busy while the server it waits for works on the same machine.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace kx {

// Waits for the next event at most maxMs, then handles what is pending (and
// what those events post) for at most maxMs more: a burst of work, such as a
// web page loading, goes on at full speed between two checks of the caller.
inline void WaitForEvents(int maxMs) {
    const int ms = maxMs < 1 ? 1 : maxMs;
    {
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(ms);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
}

}  // namespace kx
