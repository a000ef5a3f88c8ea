/*
 * Provides the application object and the deadline loops on which the Qt test helpers wait.
 */
#include "support/qt/qt_wait.h"

#include <QDeadlineTimer>
#include <QEventLoop>

#include "client/core/net/event_wait.h"

namespace kx::test {

QCoreApplication& QtApp() {
    if (auto* app = QCoreApplication::instance()) return *app;
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "kx_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QtApp();
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        // One last look, since done() may have become true during the final wait.
        if (deadline.hasExpired()) return done();
        // Blocks until an event arrives (at most the remaining time).
        WaitForEvents(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 100)));
    }
    return true;
}

void DrainEvents(int rounds) {
    QtApp();
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

}  // namespace kx::test
