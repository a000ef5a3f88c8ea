#pragma once
// Waiting until an embedded web browser has loaded far enough to be driven:
// its ready state is interactive (3) or complete (4), it is gone, or the
// time-out since the waiter's creation has passed. The browser keeps loading
// on the GUI thread, so the wait runs a local event loop that checks about
// every millisecond instead of blocking on a thread.
#include <QElapsedTimer>
#include <QPointer>

class QObject;

namespace kx {

// What a browser control tells the waiter; the document frames' browser
// implements it.
class IBrowserReadyState {
public:
    virtual ~IBrowserReadyState() = default;
    // 0 uninitialised, 1 loading, 2 loaded, 3 interactive, 4 complete.
    virtual int ReadyState() const = 0;
};

enum class TBrowserWaitEnd : uint8_t { Ready, Gone, TimedOut, Aborted };

class TWebBrowserReady {
public:
    // The clock starts here, as the caller's time-out counts from creation.
    TWebBrowserReady(QObject* browser, int timeoutMs);

    // Checks until the browser is ready or gone, the time-out passes or a
    // check raises the silent abort; other errors of a check are ignored.
    TBrowserWaitEnd WaitFor();

private:
    bool Check(TBrowserWaitEnd& end) const;

    QPointer<QObject> browser_;
    int timeoutMs_;
    QElapsedTimer started_;
};

}  // namespace kx
