/*
 * Ties the foundation routines to the running GUI and remembers the main window. InstallGuiHooks
 * registers two callbacks: one waits for a child process inside a nested event loop, the other
 * maps system colour indexes to the application palette. The main window is held weakly, so
 * MainForm gives null again once that window is destroyed.
 */
#include "common/ui/gui_hooks.h"

#include <QApplication>
#include <QEventLoop>
#include <QPalette>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include "common/text/colour_utils.h"
#include "common/files/process_utils.h"
#include "common/ui/controls/colour_drawing.h"

namespace kx {

namespace {

QPointer<QWidget>& MainFormRef() {
    static QPointer<QWidget> form;
    return form;
}

TColor PaletteColor(int index) {
    const QPalette p = QApplication::palette();
    switch (index) {
        case 5: return FromQColor(p.color(QPalette::Base));
        case 7:
        case 8:
        case 18: return FromQColor(p.color(QPalette::WindowText));
        case 13:
        case 29: return FromQColor(p.color(QPalette::Highlight));
        case 14: return FromQColor(p.color(QPalette::HighlightedText));
        case 4:
        case 15:
        case 30: return FromQColor(p.color(QPalette::Button));
        case 16: return FromQColor(p.color(QPalette::Mid));
        case 17: return FromQColor(p.color(QPalette::PlaceholderText));
        case 20: return FromQColor(p.color(QPalette::Light));
        case 21: return FromQColor(p.color(QPalette::Shadow));
        case 22: return FromQColor(p.color(QPalette::Midlight));
        case 23: return FromQColor(p.color(QPalette::ToolTipText));
        case 24: return FromQColor(p.color(QPalette::ToolTipBase));
        default: {
            // The resolver is taken out for this lookup, so that ColorToRGB cannot come back here
            // with the same index, and is put back before returning.
            SetSystemColorResolver(nullptr);
            const TColor c = ColorToRGB(SystemColor(index));
            SetSystemColorResolver(PaletteColor);
            return c;
        }
    }
}

// Runs the event loop until the child ends or cancel fires; off the GUI
// thread it simply sleeps on the child.
bool WaitWithEvents(TChildProcess& child, const TCancelToken* cancel) {
    if (!qApp || QThread::currentThread() != qApp->thread() || child.WaitFd() < 0) return child.Wait(cancel);
    // A child that has already ended needs no event loop.
    if (child.TryReap()) return true;
    QEventLoop loop;
    QSocketNotifier ended(child.WaitFd(), QSocketNotifier::Read);
    QObject::connect(&ended, &QSocketNotifier::activated, &loop, [&] { loop.exit(0); });
    std::unique_ptr<QSocketNotifier> cancelled;
    if (cancel) {
        cancelled = std::make_unique<QSocketNotifier>(cancel->Fd(), QSocketNotifier::Read);
        QObject::connect(cancelled.get(), &QSocketNotifier::activated, &loop, [&] { loop.exit(1); });
    }
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, [&] { loop.exit(1); });
    // Checked after the notifiers are connected, so a cancel that came earlier ends the wait
    // without starting the loop.
    if (cancel && cancel->IsCancelled()) return false;
    // Exit code 0 means the child ended; 1 means a cancel or the application quitting, and the
    // child is then not waited for here.
    if (loop.exec() != 0) return false;
    return child.Wait(nullptr);
}

}  // namespace

void InstallGuiHooks() {
    SetProcessWaitHook(WaitWithEvents);
    SetSystemColorResolver(PaletteColor);
}

void SetMainForm(QWidget* form) { MainFormRef() = form; }

QWidget* MainForm() { return MainFormRef().data(); }

}  // namespace kx
