/*
 * Repeats the receive cycle at a fixed interval while the dialog is open. The timer starts when
 * the dialog is first shown, and tick runs the cycle and then either starts the timer again or
 * closes the dialog.
 */
#include "terminal/beamget/ui/progress_dlg.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kx::beamget {

TProgressDlg::TProgressDlg(int intervalSeconds, bool startMinimized, std::function<int()> cycle, QWidget* parent)
    : QDialog(parent), cycle_(std::move(cycle)), startMinimized_(startMinimized) {
    setObjectName("ProgressDlg");
    setWindowTitle("Online pro příjem dat");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Připojování...", this));
    auto* minimize = new QPushButton("&Minimalizovat", this);
    minimize->setObjectName("1");
    layout->addWidget(minimize);
    connect(minimize, &QPushButton::clicked, this, &QWidget::showMinimized);
    timer_ = new QTimer(this);
    timer_->setObjectName("901");
    timer_->setInterval(intervalSeconds * 1000);
    connect(timer_, &QTimer::timeout, this, &TProgressDlg::tick);
    connect(this, &QDialog::finished, timer_, &QTimer::stop);
}

void TProgressDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring a minimized window can bring another show event, which must not restart the timer.
    if (started_) return;
    started_ = true;
    if (startMinimized_) QTimer::singleShot(0, this, &QWidget::showMinimized);
    timer_->start();
}

void TProgressDlg::tick() {
    // The interval is counted from the end of a cycle, and message boxes shown during it cannot
    // let a second tick in.
    timer_->stop();
    if (cycle_() < 0) {
        reject();
        return;
    }
    timer_->start();
}

}  // namespace kx::beamget
