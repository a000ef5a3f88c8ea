#include "common/ui/close_signals.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace kx {

namespace {

int g_signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_signalPipe[1], &byte, 1);
}

void SetHandlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool IsModal(const QWidget* widget) {
    return widget->isWindow() && widget->windowModality() != Qt::NonModal;
}

void Dismiss(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
    else window->close();
}

}  // namespace

TCloseOnSignals::TCloseOnSignals(std::function<void()> close, QObject* parent)
    : QObject(parent), close_(std::move(close)), baseLoopLevel_(QThread::currentThread()->loopLevel()) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return;
    notifier_ = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t got = read(g_signalPipe[0], &byte, 1);
        SignalArrived();
    });
    SetHandlers(OnSignal);
}

TCloseOnSignals::~TCloseOnSignals() {
    if (g_signalPipe[0] < 0) return;
    SetHandlers(SIG_DFL);
    delete notifier_;
    for (int& fd : g_signalPipe) {
        ::close(fd);
        fd = -1;
    }
}

void TCloseOnSignals::SignalArrived() {
    if (!closing_) qApp->installEventFilter(this);
    closing_ = true;
    DismissModalWindows();
    // The handler that opened a box goes on first; the closing comes after.
    QTimer::singleShot(0, this, [this] { CloseWhenUnwound(); });
}

void TCloseOnSignals::CloseWhenUnwound() {
    // A window that waits in a loop of its own (a box's, a request's) is
    // still on the stack: it is closed, and perhaps freed, only once every
    // such loop has returned to the program's own.
    if (QThread::currentThread()->loopLevel() > baseLoopLevel_ + 1) {
        QTimer::singleShot(10, this, [this] { CloseWhenUnwound(); });
        return;
    }
    if (close_) close_();
}

bool TCloseOnSignals::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (IsModal(widget))
            QTimer::singleShot(0, widget, [window = QPointer<QWidget>(widget)] {
                if (window && window->isVisible()) Dismiss(window);
            });
    }
    return QObject::eventFilter(watched, event);
}

void DismissModalWindows() {
    // A window that refuses to close is not asked twice.
    std::set<QWidget*> asked;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!asked.insert(modal).second) break;
        Dismiss(modal);
    }
}

}  // namespace kx
