#pragma once
// ProgressDlg: the online mode. A cycle runs on every tick of timer 901,
// which is stopped while it runs; a failure after the terminal answered
// ends the online mode.
#include <QDialog>

#include <functional>

class QTimer;

namespace kx::beamget {

class TProgressDlg : public QDialog {
    Q_OBJECT
public:
    // cycle returns the result of one receive cycle.
    TProgressDlg(int intervalSeconds, bool startMinimized, std::function<int()> cycle, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tick();

    std::function<int()> cycle_;
    QTimer* timer_;
    bool startMinimized_;
    bool started_ = false;
};

}  // namespace kx::beamget
