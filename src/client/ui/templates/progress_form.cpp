/*
 * Keeps one shared progress window that is created on first show, reused by later shows and
 * deleted on close. A show either starts a timer, whose ticks move the strip and the hidden bar,
 * or leaves the plain bar for the caller to advance. Pending events are processed after showing
 * and on each tick, so other handlers can run inside these calls.
 */
#include "client/ui/templates/progress_form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace kx {

namespace {

// The strip image is 26 pixels wide, so it starts just out of sight on the left. A restart lies
// one 13 pixel move further back, and the next tick brings it to -26 again.
constexpr int kStripStart = -26;
constexpr int kStripRestart = -39;
constexpr int kStripMove = 13;

// The guarded pointer turns null by itself if the window is destroyed elsewhere, so a later show
// creates a new one.
QPointer<TfrmProgress>& ProgressWindow() {
    static QPointer<TfrmProgress> window;
    return window;
}

void CentreProgressWindow(TfrmProgress& window, QWidget* control) {
    // The size must be settled for the new texts before it is halved below. A 300 by 100 window
    // centred on (960, 540) lands at (810, 490).
    window.adjustSize();
    QPoint centre;
    if (control) {
        centre = control->mapToGlobal(control->rect().center());
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        centre = screen->availableGeometry().center();
    }
    window.move(centre - QPoint(window.width() / 2, window.height() / 2));
}

}  // namespace

TfrmProgress::TfrmProgress(bool stayOnTop) : QWidget(nullptr), stayOnTop_(stayOnTop) {
    setObjectName("frmProgress");
    Qt::WindowFlags flags = Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (stayOnTop) flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    lbStatus = new QLabel(this);
    lbStatus->setObjectName("lbStatus");
    lbStatus->setTextFormat(Qt::PlainText);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    pProgress = new QWidget(this);
    pProgress->setObjectName("pProgress");
    pProgress->setFixedHeight(16);
    imgBack = new QLabel(pProgress);
    imgBack->setObjectName("imgBack");
    imgBack->setFrameShape(QFrame::Panel);
    imgBack->setFrameShadow(QFrame::Sunken);
    imProgress = new QLabel(imgBack);
    imProgress->setObjectName("imProgress");
    imProgress->setAutoFillBackground(true);
    imProgress->setBackgroundRole(QPalette::Highlight);
    imProgress->setGeometry(kStripStart, 2, 26, 12);
    pProgress->hide();
    layout->addWidget(lbStatus);
    layout->addWidget(ProgressBar);
    layout->addWidget(pProgress);
    setMinimumWidth(300);
    TimerRepeat = new QTimer(this);
    TimerRepeat->setObjectName("TimerRepeat");
    connect(TimerRepeat, &QTimer::timeout, this, [this] {
        Tick();
        QCoreApplication::processEvents();
    });
}

void TfrmProgress::StartAnimation(int intervalMs, int step) {
    step_ = step;
    ProgressBar->hide();
    pProgress->show();
    // No layout manages this label, so it is fitted to its parent by hand at each start.
    imgBack->setGeometry(0, 0, std::max(pProgress->width(), 1), pProgress->height());
    imProgress->move(kStripStart, imProgress->y());
    TimerRepeat->start(intervalMs);
}

void TfrmProgress::StopAnimation() {
    TimerRepeat->stop();
    pProgress->hide();
    ProgressBar->show();
}

void TfrmProgress::Tick() {
    int position = ProgressBar->value() + step_;
    // With a step of 30 the bar runs 30, 60, 90 and then 0, since 120 is past the end.
    ProgressBar->setValue(position >= 100 ? 0 : position);
    int x = imProgress->x() + kStripMove;
    // On a track 300 wide the strip reaches 299, and the next move to 312 sends it back to -39.
    imProgress->move(x > imgBack->width() ? kStripRestart : x, imProgress->y());
    // A stay-on-top window is raised once, on its first tick.
    if (stayOnTop_ && !raised_) {
        raised_ = true;
        raise();
    }
}

void ShowProgressForm(const std::string& caption, const std::string& status, QWidget* control, bool stayOnTop,
                      int intervalMs, int step) {
    QPointer<TfrmProgress>& window = ProgressWindow();
    if (!window) {
        window = new TfrmProgress(stayOnTop);
        // The window may be created many times, but the exit routine that deletes it before the
        // application object is gone is added once.
        static bool cleanupAdded = false;
        if (!cleanupAdded) {
            cleanupAdded = true;
            qAddPostRoutine(CloseProgressForm);
        }
    }
    window->setWindowTitle(QString::fromStdString(caption));
    window->lbStatus->setText(QString::fromStdString(status));
    window->ProgressBar->setValue(0);
    CentreProgressWindow(*window, control);
    window->show();
    // The other branch also returns a reused window from an earlier animation to the plain bar.
    if (step != -1 && intervalMs > 0)
        window->StartAnimation(intervalMs, step);
    else
        window->StopAnimation();
    QCoreApplication::processEvents();
}

void CloseProgressForm() {
    QPointer<TfrmProgress>& window = ProgressWindow();
    if (!window) return;
    window->TimerRepeat->stop();
    delete window.data();
    window = nullptr;
}

TfrmProgress* ProgressFormWindow() { return ProgressWindow().data(); }

}  // namespace kx
